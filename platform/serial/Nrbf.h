#pragma once
// MS-NRBF, the binary object stream of .NET's binary formatter: a document
// model that mirrors the records, a reader that parses any valid stream of the
// supported record kinds and a writer that emits one a .NET reader accepts.
// The model knows nothing of the types it carries; callers map it to their own.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/DateTime.h"

namespace slots::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

const char* Name(PrimitiveType t);

enum class ArrayShape : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// The declared type of a class member or of an array's elements.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  int32_t libraryId = 0;                          // Class

  static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
  static MemberType SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), 0};
  }
  static MemberType Class(std::string name, int32_t library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), library};
  }
  bool operator==(const MemberType&) const = default;
};

// A member or array element: null, a primitive (raw little-endian bits, or
// text for Decimal), or a reference to an object of the document by id.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };

  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  uint64_t bits = 0;  // Char holds its code point
  int32_t ref = 0;
  std::string text;  // Decimal

  static Value Null() { return {}; }
  static Value Reference(int32_t id) { return {Kind::Reference, PrimitiveType::None, 0, id, {}}; }
  static Value Boolean(bool v) { return Raw(PrimitiveType::Boolean, v ? 1 : 0); }
  static Value Int32(int32_t v) { return Raw(PrimitiveType::Int32, static_cast<uint32_t>(v)); }
  static Value UInt32(uint32_t v) { return Raw(PrimitiveType::UInt32, v); }
  static Value Int64(int64_t v) { return Raw(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
  static Value Single(float v);
  static Value Double(double v);
  static Value Date(DateTime v);  // ticks with the kind in the top two bits
  static Value Span(TimeSpan v) {
    return Raw(PrimitiveType::TimeSpan, static_cast<uint64_t>(v.ticks));
  }
  static Value Raw(PrimitiveType t, uint64_t bits) { return {Kind::Primitive, t, bits, 0, {}}; }

  bool IsNull() const { return kind == Kind::Null; }
  bool IsReference() const { return kind == Kind::Reference; }
  bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }

  bool AsBoolean() const { return bits != 0; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  uint32_t AsUInt32() const { return static_cast<uint32_t>(bits); }
  int64_t AsInt64() const { return static_cast<int64_t>(bits); }
  float AsSingle() const;
  double AsDouble() const;
  DateTime AsDateTime() const;
  TimeSpan AsTimeSpan() const { return {static_cast<int64_t>(bits)}; }

  bool operator==(const Value&) const = default;
};

struct Member {
  std::string name;
  MemberType type;  // Object when the record carried no types
  Value value;
  bool operator==(const Member&) const = default;
};

struct ClassObject {
  std::string name;
  std::optional<int32_t> libraryId;  // none: a system class
  bool typed = true;                 // whether the record carries member types
  std::vector<Member> members;

  const Member* Find(std::string_view member) const;
  bool operator==(const ClassObject&) const = default;
};

struct ArrayObject {
  RecordType record = RecordType::BinaryArray;  // or one of the ArraySingle* kinds
  ArrayShape shape = ArrayShape::Single;
  std::vector<int32_t> lengths;      // one per rank
  std::vector<int32_t> lowerBounds;  // for the offset shapes
  MemberType elementType;
  std::vector<Value> items;  // row-major
  bool operator==(const ArrayObject&) const = default;
};

struct StringObject {
  std::string value;  // UTF-8
  bool operator==(const StringObject&) const = default;
};

struct Object {
  // Nested objects are written inside the record that refers to them, as .NET
  // does for value types; others are written after the root and referenced.
  // Strings go where they are first used, whatever this says.
  bool nested = false;
  std::variant<ClassObject, ArrayObject, StringObject> body;

  const ClassObject* AsClass() const { return std::get_if<ClassObject>(&body); }
  const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&body); }
  const StringObject* AsString() const { return std::get_if<StringObject>(&body); }
  bool operator==(const Object&) const = default;
};

struct Document {
  int32_t rootId = 0;
  std::map<int32_t, std::string> libraries;
  std::map<int32_t, Object> objects;

  const Object* Get(int32_t id) const;
  bool operator==(const Document&) const = default;
};

// Everything the reader rejects, and documents the writer cannot express.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits that keep a hostile stream from exhausting memory or the stack.
struct Limits {
  size_t maxValues = 1 << 18;  // members and array elements in the whole document
  int maxDepth = 64;           // records nested inside records
};

// Parses one stream up to its end-of-message record; bytes after it are ignored
// (`end`, when given, receives where they start). Throws FormatError with the
// offset and the reason.
Document Read(std::span<const uint8_t> bytes, const Limits& limits = {}, size_t* end = nullptr);

// Throws FormatError for a document with a missing root or a dangling reference.
std::vector<uint8_t> Write(const Document& doc);

}  // namespace slots::nrbf
