/*
 * Turns a byte stream of .NET's binary formatter into a Document in one forward pass, and holds
 * the lookups and bit conversions of the document model. Read hands the bytes to a one-shot
 * Reader, whose loop takes top-level records one at a time and descends recursively into records
 * written inside members and array elements. A shared cursor advances as counts, strings and
 * primitives are checked and consumed. References may point forward, so they are queued with the
 * kind of object expected and checked against the finished object table at the end record. A
 * failed check throws FormatError and abandons the whole parse.
 */
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/NumberText.h"
#include "platform/serial/Nrbf.h"

namespace slots::nrbf {

// BoxedPrimitive compares these spellings with .NET type names after "System.", so changing one
// changes which nullable members are accepted, not just the error texts.
const char* Name(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::None:
      return "None";
    case PrimitiveType::Boolean:
      return "Boolean";
    case PrimitiveType::Byte:
      return "Byte";
    case PrimitiveType::Char:
      return "Char";
    case PrimitiveType::Decimal:
      return "Decimal";
    case PrimitiveType::Double:
      return "Double";
    case PrimitiveType::Int16:
      return "Int16";
    case PrimitiveType::Int32:
      return "Int32";
    case PrimitiveType::Int64:
      return "Int64";
    case PrimitiveType::SByte:
      return "SByte";
    case PrimitiveType::Single:
      return "Single";
    case PrimitiveType::TimeSpan:
      return "TimeSpan";
    case PrimitiveType::DateTime:
      return "DateTime";
    case PrimitiveType::UInt16:
      return "UInt16";
    case PrimitiveType::UInt32:
      return "UInt32";
    case PrimitiveType::UInt64:
      return "UInt64";
  }
  // Reached for a number the enum does not list, such as 4.
  return "?";
}

// Keeps the exact bit pattern, with the upper 32 bits zero: 1.0f becomes 0x3F800000. Since Value
// compares `bits`, 0.0 and -0.0 count as different, and a NaN equals another with the same bits.
Value Value::Single(float v) {
  return Raw(PrimitiveType::Single, BitCast<uint32_t>(v));
}
Value Value::Double(double v) {
  return Raw(PrimitiveType::Double, BitCast<uint64_t>(v));
}
float Value::AsSingle() const {
  return BitCast<float>(static_cast<uint32_t>(bits));
}
double Value::AsDouble() const {
  return BitCast<double>(bits);
}

// The number of `v.kind` goes into the top two bits as it is, so it has to agree with the numbers
// AsDateTime decodes. Ticks are cut to the low 62 bits to keep them from spilling into the kind.
Value Value::Date(DateTime v) {
  const uint64_t kind = static_cast<uint64_t>(v.kind) & 3;
  return Raw(PrimitiveType::DateTime,
             (static_cast<uint64_t>(v.ticks) & ((1ULL << 62) - 1)) | (kind << 62));
}

DateTime Value::AsDateTime() const {
  const int64_t ticks = static_cast<int64_t>(bits & ((1ULL << 62) - 1));
  // Kind 3 is .NET's local time inside an ambiguous daylight-saving hour.
  const uint64_t kind = bits >> 62;
  // Kinds 2 and 3 both come out as Local, so the difference survives only in the raw `bits`; a
  // value that must be written back unchanged should not go through DateTime.
  return {ticks, kind == 0   ? DateTimeKind::Unspecified
                 : kind == 1 ? DateTimeKind::Utc
                             : DateTimeKind::Local};
}

// Linear search; the first member wins if a name occurs twice, and null means there is none. The
// pointer leads into `members` and dies when that vector reallocates.
const Member* ClassObject::Find(std::string_view member) const {
  for (const auto& m : members)
    if (m.name == member) return &m;
  return nullptr;
}

const Object* Document::Get(int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

namespace {

// Class metadata kept for later ClassWithId records.
struct Metadata {
  // `names` and `types` run in parallel: entry i of one belongs to entry i of the other.
  // ReadMembers indexes both by the same i, so they must have equal length, also for records
  // without types.
  std::string name;
  std::optional<int32_t> libraryId;
  bool typed = true;
  std::vector<std::string> names;
  std::vector<MemberType> types;
};

// What a reference found in a member must point at.
enum class Expect : uint8_t { Any, String, ClassOrArray, Array };

// `offset` is where the reference record starts, kept so that a failure found at the end of the
// stream can still name the right byte.
struct PendingRef {
  int32_t id;
  Expect expect;
  size_t offset;
};

// Fixed wire size of a primitive, 0 for the variable ones (Char, Decimal).
size_t FixedSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      // Callers must treat 0 as a special case: Le(0) would consume nothing and return 0.
      // Primitive therefore handles Char and Decimal before it asks for a size.
      return 0;
  }
}

// The numbering has a gap at 4, and 0 (None) is not a type a value can have.
bool ValidPrimitive(uint8_t t) {
  return (t >= 1 && t <= 16 && t != 4);
}

// Replaces malformed UTF-8 with U+FFFD, as .NET's decoder does.
std::string SanitizeUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    }
    // A length still 0 here means a stray continuation byte or an impossible lead byte. The size
    // test also keeps the loop below from reading past the end on a sequence cut short.
    bool ok = len != 0 && i + len <= in.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(in[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok) {
      // Rejects overlong forms, values past U+10FFFF and surrogates. C0 80, for example, decodes
      // to 0, which is below the two-byte minimum of 0x80.
      const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      ok = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (ok) {
      out.append(in.substr(i, len));
      i += len;
    } else {
      // Only one byte is skipped, so decoding resumes at the very next one. E2 82 41 fails on its
      // third byte and gives U+FFFD for E2, U+FFFD for the lone 82, then "A". A bad byte grows to
      // three, so the result can be longer than the input.
      out.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return out;
}

// Recursive-descent parser for a single stream. The Read* methods expect the cursor just past a
// record's kind byte and leave it just past the record; `at` is the offset of that kind byte,
// passed along for error messages.
class Reader {
 public:
  Reader(std::span<const uint8_t> in, const Limits& limits) : in_(in), limits_(limits) {}
  size_t end() const { return end_; }

  // Can be called once per Reader, since the document is moved out at the end. `end()` has a
  // meaning only after this returns.
  Document Run() {
    if (in_.empty()) Fail("empty stream");
    if (U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      Fail("not a serialized stream: no stream header", 0);
    doc_.rootId = I32();
    I32();  // header id
    const int32_t major = I32(), minor = I32();
    if (major != 1 || minor != 0)
      Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));

    for (;;) {
      if (pos_ >= in_.size()) Fail("stream ends before its end-of-message record");
      const size_t at = pos_;
      const uint8_t type = U8();
      switch (static_cast<RecordType>(type)) {
        case RecordType::MessageEnd:
          // References and library uses are checked here because only now is every object and
          // library known.
          Finish();
          end_ = pos_;
          return std::move(doc_);
        case RecordType::BinaryLibrary:
          ReadLibrary();
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          // Objects met here stand on their own, hence depth 0 and not nested. Those found inside
          // a member or element come through ReadRecordValue instead, which marks them nested.
          ReadObject(static_cast<RecordType>(type), at, 0, false);
          break;
        default:
          // Nulls, references and typed primitives land here too: they are values and mean
          // something only inside a class or an array.
          FailRecord(type, at, "at the top level");
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& why) { Fail(why, pos_); }
  [[noreturn]] void Fail(const std::string& why, size_t at) {
    throw FormatError(why + " (at byte " + std::to_string(at) + ")");
  }
  // Separates numbers above 17, which are no record kind at all, from known kinds found in the
  // wrong place.
  [[noreturn]] void FailRecord(uint8_t type, size_t at, const char* where) {
    if (type > static_cast<uint8_t>(RecordType::ArraySingleString))
      Fail("unknown record kind " + std::to_string(type), at);
    Fail("unexpected record kind " + std::to_string(type) + " " + where, at);
  }

  // Relies on `pos_` never exceeding the input size, so the subtraction cannot wrap. Comparing
  // what is left, rather than `pos_ + n`, also avoids overflow for a large n. Code that moves the
  // cursor has to check first, here or against Left().
  void Need(size_t n) {
    if (in_.size() - pos_ < n)
      Fail("truncated: needs " + std::to_string(n) + " more bytes, " +
           std::to_string(in_.size() - pos_) + " left");
  }
  size_t Left() const { return in_.size() - pos_; }

  // Assembles the bytes lowest first, whatever the host's byte order: 2C 01 00 00 gives 0x12C, or
  // 300. n may be at most 8, the width of the result.
  uint64_t Le(size_t n) {
    Need(n);
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Le(4))); }

  // A count that must be 0 or more and fit in what is left, each item taking
  // at least `itemBytes` bytes.
  int32_t Count(const char* what, size_t itemBytes) {
    // The offset is taken before the number is read, so errors point at the count itself, while
    // Left() below counts only the bytes after it. With `itemBytes` 0 the size test passes for any
    // n of 0 or more; array lengths use that, as a short null run can stand for many elements.
    const size_t at = pos_;
    const int32_t n = I32();
    if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), at);
    if (static_cast<uint64_t>(n) * itemBytes > Left())
      Fail(std::string(what) + " " + std::to_string(n) + " exceeds the " + std::to_string(Left()) +
               " bytes left",
           at);
    return n;
  }

  std::string String() {
    // The length prefix holds seven bits a byte, lowest group first, with the top bit set while
    // more follow: AC 02 is 0x2C + (2 << 7) = 300. Five bytes is the most allowed, and the fifth
    // can push the value past 31 bits, hence the range check after the loop.
    const size_t at = pos_;
    uint64_t len = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail("malformed string length", at);
      const uint8_t b = U8();
      len |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (len > 0x7FFFFFFF) Fail("string length " + std::to_string(len) + " out of range", at);
    if (len > Left())
      Fail("string length " + std::to_string(len) + " exceeds the " + std::to_string(Left()) +
               " bytes left",
           at);
    std::string_view raw(reinterpret_cast<const char*>(in_.data() + pos_), len);
    pos_ += len;
    // Cleaning happens after the cursor has moved by the raw length, so a result of another length
    // does not disturb the position.
    return SanitizeUtf8(raw);
  }

  // Charged before the memory is reserved, so an oversized document fails before it allocates.
  // `values_` never passes the limit, which keeps the subtraction from wrapping.
  void Budget(size_t n) {
    if (n > limits_.maxValues - values_)
      Fail("more than " + std::to_string(limits_.maxValues) + " values in one stream");
    values_ += n;
  }

  PrimitiveType PrimitiveTypeByte(bool allowNullString = false) {
    const size_t at = pos_;
    const uint8_t t = U8();
    if (!ValidPrimitive(t) && !(allowNullString && (t == 17 || t == 18)))
      Fail("invalid primitive type " + std::to_string(t), at);
    return static_cast<PrimitiveType>(t);
  }

  Value Primitive(PrimitiveType t) {
    const size_t at = pos_;
    if (t == PrimitiveType::Decimal) {
      // A decimal travels as a string; its text is kept as read, with `bits` 0, and turning it
      // into a number is left to the caller.
      Value v = Value::Raw(t, 0);
      v.text = String();
      return v;
    }
    if (t == PrimitiveType::Char) {
      // One UTF-8 encoded character.
      Need(1);
      const uint8_t lead = in_[pos_];
      const size_t len = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
      if (len == 0) Fail("malformed character", at);
      Need(len);
      std::string_view raw(reinterpret_cast<const char*>(in_.data() + pos_), len);
      const std::string clean = SanitizeUtf8(raw);
      // Any change made by the cleaning means the bytes were malformed. Strings get a replacement
      // character, but a single character is refused. A genuine U+FFFD (EF BF BD) passes, as it
      // comes back unchanged.
      if (clean != raw) Fail("malformed character", at);
      pos_ += len;
      // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or
      // four bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
      uint32_t cp = len == 1 ? lead : lead & (0x7F >> len);
      for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<uint8_t>(raw[k]) & 0x3F);
      return Value::Raw(t, cp);
    }
    const uint64_t bits = Le(FixedSize(t));
    // Only the low 62 bits are ticks; the kind above them is masked off, or any UTC or local date
    // would look out of range.
    if (t == PrimitiveType::DateTime &&
        (bits & ((1ULL << 62) - 1)) > static_cast<uint64_t>(DateTime::kMaxTicks))
      Fail("date out of range", at);
    return Value::Raw(t, bits);
  }

  // Reads what follows a type's kind byte in the stream, which differs by kind. Skipping or
  // misjudging it would shift everything read afterwards.
  MemberType AdditionalInfo(BinaryType bt) {
    MemberType m;
    m.binaryType = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        m.primitive = PrimitiveTypeByte();
        break;
      case BinaryType::SystemClass:
        m.className = String();
        break;
      case BinaryType::Class: {
        m.className = String();
        const size_t at = pos_;
        m.libraryId = I32();
        // .NET writes a library before any record that names it.
        if (!doc_.libraries.count(m.libraryId))
          Fail("type " + m.className + " names library id " + std::to_string(m.libraryId) +
                   " before it is defined",
               at);
        break;
      }
      default:
        // String, Object, ObjectArray and StringArray carry no further information.
        break;
    }
    return m;
  }

  BinaryType BinaryTypeByte() {
    const size_t at = pos_;
    const uint8_t b = U8();
    if (b > 7) Fail("invalid member type " + std::to_string(b), at);
    return static_cast<BinaryType>(b);
  }

  // Called from the main loop and from within members and arrays, since a library may be defined
  // right before the value that needs it.
  void ReadLibrary() {
    const size_t at = pos_;
    const int32_t id = I32();
    std::string name = String();
    if (!doc_.libraries.emplace(id, std::move(name)).second)
      Fail("library id " + std::to_string(id) + " defined twice", at);
  }

  // Runs after an object's contents have been read, so nested objects enter the table before the
  // one that holds them. A member that refers back to its own holder is therefore not found yet
  // and waits in `pending_`.
  void Insert(int32_t id, Object obj, size_t at) {
    if (!doc_.objects.emplace(id, std::move(obj)).second)
      Fail("object id " + std::to_string(id) + " defined twice", at);
  }

  // Reads one object record whose kind byte is already consumed; returns its id.
  int32_t ReadObject(RecordType type, size_t at, int depth, bool nested) {
    // The guard for the recursion: with the default limit, depth 64 is still read and 65 is
    // refused.
    if (depth > limits_.maxDepth) Fail("records nested too deeply", at);
    switch (type) {
      case RecordType::BinaryObjectString: {
        const int32_t id = I32();
        // Strings have no place of their own: a writer puts each where it is first used.
        Object obj{false, StringObject{String()}};
        Insert(id, std::move(obj), at);
        return id;
      }
      case RecordType::ClassWithId:
        return ReadClassWithId(at, depth, nested);
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ReadClass(type, at, depth, nested);
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return ReadArray(type, at, depth, nested);
      default:
        FailRecord(static_cast<uint8_t>(type), at, "where an object was expected");
    }
  }

  int32_t ReadClass(RecordType type, size_t at, int depth, bool nested) {
    // A system class has no library id at the end of its header, and an untyped record has no type
    // block; these two flags decide which bytes are there to read.
    const bool system = type == RecordType::SystemClassWithMembers ||
                        type == RecordType::SystemClassWithMembersAndTypes;
    const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                       type == RecordType::ClassWithMembersAndTypes;
    const int32_t id = I32();
    Metadata meta;
    meta.name = String();
    // A name takes at least its one length byte, so a count above the bytes left is impossible and
    // is refused before anything is reserved.
    const int32_t count = Count("member count", 1);
    meta.names.reserve(count);
    for (int32_t i = 0; i < count; ++i) meta.names.push_back(String());
    if (typed) {
      std::vector<BinaryType> kinds;
      kinds.reserve(count);
      // The stream lists all the kind bytes first and then all the additional information, so the
      // two loops cannot be merged.
      for (int32_t i = 0; i < count; ++i) kinds.push_back(BinaryTypeByte());
      for (int32_t i = 0; i < count; ++i) meta.types.push_back(AdditionalInfo(kinds[i]));
    } else {
      // The default type is Object, which makes ReadValue expect a full record for every member.
      meta.types.assign(count, MemberType{});
    }
    meta.typed = typed;
    if (!system) {
      meta.libraryId = I32();
      // Unlike a library named by a member type, this one may be defined later in the stream;
      // Finish checks it.
      libraryUses_.push_back({*meta.libraryId, at});
    }
    // Stored before the members are read, because a nested object of the same class may already
    // refer to it: in a linked list, node 1 can hold node 2 as a ClassWithId record with metadata
    // id 1.
    if (!metadata_.emplace(id, meta).second)
      Fail("object id " + std::to_string(id) + " defined twice", at);
    return ReadMembers(id, meta, at, depth, nested);
  }

  int32_t ReadClassWithId(size_t at, int depth, bool nested) {
    // The new object's id is not added to `metadata_`, so later records must name the id of the
    // record that spelled the class out, not that of an object made here.
    const int32_t id = I32();
    const int32_t metaId = I32();
    auto it = metadata_.find(metaId);
    if (it == metadata_.end())
      Fail("class record refers to unknown metadata id " + std::to_string(metaId), at);
    // A reference into a std::map stays valid while nested records add to it.
    const Metadata& meta = it->second;
    return ReadMembers(id, meta, at, depth, nested);
  }

  int32_t ReadMembers(int32_t id, const Metadata& meta, size_t at, int depth, bool nested) {
    // Counted per object rather than per class, since a short ClassWithId record repeats the full
    // list of member names in memory.
    Budget(meta.names.size());
    ClassObject cls;
    cls.name = meta.name;
    cls.libraryId = meta.libraryId;
    cls.typed = meta.typed;
    cls.members.reserve(meta.names.size());
    for (size_t i = 0; i < meta.names.size(); ++i) {
      // The depth goes down unchanged; ReadRecordValue adds one when the value turns out to be a
      // record holding an object.
      Value v = ReadValue(meta.types[i], depth, "member '" + meta.names[i] + "'");
      cls.members.push_back({meta.names[i], meta.types[i], std::move(v)});
    }
    Insert(id, Object{nested, std::move(cls)}, at);
    return id;
  }

  // A coarse check: class names are not compared with the object found. Primitive falls under the
  // default, but ReadValue and ReadArray deal with it before asking.
  static Expect ExpectFor(const MemberType& t) {
    switch (t.binaryType) {
      case BinaryType::String:
        return Expect::String;
      case BinaryType::SystemClass:
      case BinaryType::Class:
        return Expect::ClassOrArray;
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
      case BinaryType::PrimitiveArray:
        return Expect::Array;
      default:
        return Expect::Any;
    }
  }

  // A value type that .NET declares as a system class but writes as a bare primitive:
  // Nullable<T> of a primitive T, which mono declares by T's own name instead.
  static std::optional<PrimitiveType> BoxedPrimitive(const MemberType& t) {
    if (t.binaryType != BinaryType::SystemClass) return std::nullopt;
    std::string_view name = t.className;
    constexpr std::string_view kNullable = "System.Nullable`1[[";
    if (name.starts_with(kNullable)) {
      name.remove_prefix(kNullable.size());
      // Cuts the type argument off at its assembly name: "System.Nullable`1[[System.Int32,
      // mscorlib" leaves "System.Int32", which matches Int32 below. A plain "System.Int32" skips
      // this step and ends the same way.
      const size_t end = name.find_first_of(",]");
      if (end == std::string_view::npos) return std::nullopt;
      name = name.substr(0, end);
    }
    if (!name.starts_with("System.")) return std::nullopt;
    name.remove_prefix(7);
    for (uint8_t b = 1; b <= 16; ++b)
      if (ValidPrimitive(b) && name == Name(static_cast<PrimitiveType>(b)))
        return static_cast<PrimitiveType>(b);
    return std::nullopt;
  }

  // A member or element value of the declared type.
  Value ReadValue(const MemberType& type, int depth, const std::string& what) {
    // Declared primitives are written bare, with no kind byte, so they must not go through
    // ReadRecordValue.
    if (type.binaryType == BinaryType::Primitive) return Primitive(type.primitive);
    size_t nulls = 0;
    Value v = ReadRecordValue(ExpectFor(type), BoxedPrimitive(type), depth, what, false, nulls);
    return v;
  }

  // Reads a value written as a record. In arrays a null run sets `nulls`. A
  // primitive is taken where an object is declared only as `boxed`.
  Value ReadRecordValue(Expect expect, std::optional<PrimitiveType> boxed, int depth,
                        const std::string& what, bool inArray, size_t& nulls) {
    for (;;) {
      const size_t at = pos_;
      const uint8_t type = U8();
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          // A library record yields no value, so the loop goes on to the record that does.
          continue;
        case RecordType::ObjectNull:
          // `nulls` stays 0 for a single null, and ReadArray then appends this value like any
          // other.
          return Value::Null();
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!inArray) Fail("null run outside an array in " + what, at);
          const int64_t n = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)
                                ? U8()
                                : static_cast<int64_t>(I32());
          // A run of 0 must not pass, because `nulls` 0 tells ReadArray that there was no run; a
          // negative count would turn into a huge size.
          if (n < 1) Fail("null run of " + std::to_string(n) + " in " + what, at);
          nulls = static_cast<size_t>(n);
          return Value::Null();
        }
        case RecordType::MemberReference: {
          const int32_t id = I32();
          // The target may come later in the stream, so both its existence and its kind are left
          // to Finish.
          pending_.push_back({id, expect, at});
          return Value::Reference(id);
        }
        case RecordType::MemberPrimitiveTyped: {
          const PrimitiveType t = PrimitiveTypeByte();
          // An empty `boxed` equals no type, so a member declared as an ordinary class refuses
          // every primitive, while a nullable int takes an Int32 and nothing else.
          if (expect != Expect::Any && boxed != t)
            Fail("primitive value where an object is declared: " + what, at);
          return Primitive(t);
        }
        case RecordType::BinaryObjectString:
          if (expect != Expect::Any && expect != Expect::String)
            Fail("string where another type is declared: " + what, at);
          return Value::Reference(ReadObject(RecordType::BinaryObjectString, at, depth + 1, true));
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          if (expect != Expect::Any && expect != Expect::ClassOrArray)
            Fail("class object where another type is declared: " + what, at);
          return Value::Reference(ReadObject(static_cast<RecordType>(type), at, depth + 1, true));
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          if (expect == Expect::String) Fail("array where a string is declared: " + what, at);
          return Value::Reference(ReadObject(static_cast<RecordType>(type), at, depth + 1, true));
        default:
          FailRecord(type, at, ("in " + what).c_str());
      }
    }
  }

  int32_t ReadArray(RecordType type, size_t at, int depth, bool nested) {
    ArrayObject arr;
    arr.record = type;
    const int32_t id = I32();
    uint64_t total = 0;
    if (type == RecordType::BinaryArray) {
      const size_t shapeAt = pos_;
      const uint8_t shape = U8();
      if (shape > 5) Fail("invalid array shape " + std::to_string(shape), shapeAt);
      arr.shape = static_cast<ArrayShape>(shape);
      // Each rank has a four-byte length still to come, so the rank is checked against the bytes
      // left.
      const int32_t rank = Count("array rank", 4);
      if (rank < 1 || rank > 32) Fail("array rank " + std::to_string(rank) + " out of range", at);
      total = 1;
      for (int32_t i = 0; i < rank; ++i) {
        const int32_t len = Count("array length", 0);
        arr.lengths.push_back(len);
        total *= static_cast<uint64_t>(len);
        // Tested after every factor, so the product stays small: with the default limit it is at
        // most 2^18 before the next 31-bit length, which fits easily in 64 bits.
        if (total > limits_.maxValues)
          Fail("array of " + std::to_string(total) + " elements is too large", at);
      }
      if (arr.shape == ArrayShape::SingleOffset || arr.shape == ArrayShape::JaggedOffset ||
          arr.shape == ArrayShape::RectangularOffset) {
        // The lower bounds come after all the lengths and before the element type; the other
        // shapes leave the vector empty.
        for (int32_t i = 0; i < rank; ++i) arr.lowerBounds.push_back(I32());
      }
      arr.elementType = AdditionalInfo(BinaryTypeByte());
    } else {
      const int32_t len = Count("array length", 0);
      arr.lengths.push_back(len);
      total = static_cast<uint64_t>(len);
      if (type == RecordType::ArraySinglePrimitive) {
        arr.elementType = MemberType::Of(PrimitiveTypeByte());
      } else if (type == RecordType::ArraySingleString) {
        arr.elementType = MemberType::String();
      } else {
        arr.elementType = MemberType{};
      }
    }
    // Needed for the single-dimension records, which skip the loop above.
    if (total > limits_.maxValues)
      Fail("array of " + std::to_string(total) + " elements is too large", at);
    const auto n = static_cast<size_t>(total);

    if (arr.elementType.binaryType == BinaryType::Primitive) {
      const size_t size = FixedSize(arr.elementType.primitive);
      // Char and Decimal count as one byte, the least they can take, so an impossible length fails
      // before memory is set aside.
      if (n * std::max<size_t>(size, 1) > Left())
        Fail("array of " + std::to_string(n) + " elements exceeds the " + std::to_string(Left()) +
                 " bytes left",
             at);
      Budget(n);
      arr.items.reserve(n);
      for (size_t i = 0; i < n; ++i) arr.items.push_back(Primitive(arr.elementType.primitive));
    } else {
      Budget(n);
      // A null run of five bytes can stand for thousands of elements, so n may rightly exceed the
      // bytes left. Reserving the smaller number ties the first allocation to the input; the
      // vector grows if runs fill it further.
      arr.items.reserve(std::min(n, Left()));
      const std::string what = "array " + std::to_string(id);
      while (arr.items.size() < n) {
        size_t nulls = 0;
        Value v = ReadRecordValue(ExpectFor(arr.elementType), BoxedPrimitive(arr.elementType),
                                  depth, what, true, nulls);
        if (nulls > 0) {
          // A run may fill the array but not pass its end: with 7 of 10 elements read, 3 nulls fit
          // and 4 fail.
          if (nulls > n - arr.items.size())
            Fail("null run of " + std::to_string(nulls) + " overflows " + what, at);
          arr.items.insert(arr.items.end(), nulls, Value::Null());
        } else {
          arr.items.push_back(std::move(v));
        }
      }
    }
    Insert(id, Object{nested, std::move(arr)}, at);
    return id;
  }

  void Finish() {
    for (const auto& [lib, at] : libraryUses_)
      if (!doc_.libraries.count(lib))
        Fail("class refers to unknown library id " + std::to_string(lib), at);
    for (const auto& p : pending_) {
      const Object* obj = doc_.Get(p.id);
      if (!obj) Fail("reference to missing object " + std::to_string(p.id), p.offset);
      // ClassOrArray accepts anything but a string; the kinds are told apart by what the object
      // holds, not by its declared name.
      const bool ok = p.expect == Expect::Any || (p.expect == Expect::String && obj->AsString()) ||
                      (p.expect == Expect::Array && obj->AsArray()) ||
                      (p.expect == Expect::ClassOrArray && !obj->AsString());
      if (!ok) Fail("reference to object " + std::to_string(p.id) + " of the wrong type", p.offset);
    }
    // Any kind of object may be the root, as only its presence is checked.
    if (!doc_.Get(doc_.rootId))
      Fail("root object " + std::to_string(doc_.rootId) + " is missing", 0);
  }

  // A view, not a copy: the caller's bytes must outlive the Reader.
  std::span<const uint8_t> in_;
  Limits limits_;
  size_t pos_ = 0;
  size_t end_ = 0;
  size_t values_ = 0;
  Document doc_;
  // Keyed by the object id of the record that defined the class.
  std::map<int32_t, Metadata> metadata_;
  std::vector<PendingRef> pending_;
  // Library id and the offset of the class record that named it.
  std::vector<std::pair<int32_t, size_t>> libraryUses_;
};

}  // namespace

Document Read(std::span<const uint8_t> bytes, const Limits& limits, size_t* end) {
  Reader reader(bytes, limits);
  Document doc = reader.Run();
  // Reached only after a complete parse; when Run throws, `*end` keeps its old value and no
  // partial document gets out.
  if (end) *end = reader.end();
  return doc;
}

}  // namespace slots::nrbf
