/*
 * Turns a Document into a byte stream in the .NET binary serialization format (NRBF). Validate
 * checks references and library ids first; Run then writes the header, drains a queue of objects
 * that starts with the root, and closes with an end marker. WriteObject and RecordValue call each
 * other: a referenced object is either written in place or left as a reference and queued for
 * later. Shared sets and a map remember which objects, libraries and class descriptions are
 * already out, so none is written twice. A failure throws FormatError, so no partial stream is
 * returned.
 */
#include <deque>
#include <set>

#include "platform/serial/Nrbf.h"

namespace slots::nrbf {
namespace {

// Bounds the recursion between WriteObject and RecordValue, so a long chain of inlined objects
// cannot exhaust the stack. Past it, objects are referenced and queued.
constexpr int kMaxInlineDepth = 64;

// State of a single run: Run moves the buffer out at the end, so a Writer is used once. It holds
// the document by reference, so the document must outlive it and stay unchanged meanwhile.
class Writer {
 public:
  explicit Writer(const Document& doc) : doc_(doc) {}

  std::vector<uint8_t> Run() {
    // Must come first: later code dereferences doc_.Get() and calls libraries.at() without
    // checking, relying on this pass.
    Validate();
    U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    I32(doc_.rootId);
    I32(-1);  // header id, as .NET writes it
    // Major version 1 and minor version 0 complete the header.
    I32(1);
    I32(0);
    queue_.push_back(doc_.rootId);
    // Objects the root does not reach still belong to the document: they follow.
    auto orphan = doc_.objects.begin();
    for (;;) {
      // An orphan is queued only when nothing else waits, so whatever one orphan leads to is
      // written before the next is considered.
      while (queue_.empty() && orphan != doc_.objects.end()) {
        if (!written_.count(orphan->first)) queue_.push_back(orphan->first);
        ++orphan;
      }
      if (queue_.empty()) break;
      const int32_t id = queue_.front();
      queue_.pop_front();
      // A queued object may have been written inline by another one before its turn came.
      if (!written_.count(id)) WriteObject(id, 0);
    }
    U8(static_cast<uint8_t>(RecordType::MessageEnd));
    return std::move(out_);
  }

 private:
  [[noreturn]] static void Fail(const std::string& why) { throw FormatError(why); }

  void Validate() {
    if (!doc_.Get(doc_.rootId)) Fail("root object " + std::to_string(doc_.rootId) + " is missing");
    auto checkRef = [&](const Value& v, int32_t owner) {
      if (v.IsReference() && !doc_.Get(v.ref))
        Fail("object " + std::to_string(owner) + " refers to missing object " +
             std::to_string(v.ref));
    };
    auto checkLib = [&](int32_t lib) {
      if (!doc_.libraries.count(lib)) Fail("unknown library id " + std::to_string(lib));
    };
    for (const auto& [id, obj] : doc_.objects) {
      if (const auto* cls = obj.AsClass()) {
        if (cls->libraryId) checkLib(*cls->libraryId);
        for (const auto& m : cls->members) {
          checkRef(m.value, id);
          // Untyped classes never write their member types, so a library id there does not matter.
          if (cls->typed && m.type.binaryType == BinaryType::Class) checkLib(m.type.libraryId);
        }
      } else if (const auto* arr = obj.AsArray()) {
        if (arr->elementType.binaryType == BinaryType::Class) checkLib(arr->elementType.libraryId);
        for (const auto& v : arr->items) checkRef(v, id);
      }
    }
  }

  void U8(uint8_t v) { out_.push_back(v); }
  // Writes the low n bytes of v, lowest first: 0x0102 with n = 2 gives 02 01.
  void Le(uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
  // The length in bytes goes first, seven bits at a time from the low end, with the high bit set
  // while more follow: 300 gives AC 02. An empty string still writes one zero byte, hence the
  // do-while.
  static void String(std::vector<uint8_t>& out, std::string_view s) {
    size_t n = s.size();
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      out.push_back(b);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
  }
  void String(std::string_view s) { String(out_, s); }

  void Primitive(PrimitiveType t, const Value& v) {
    // The bytes that follow carry no type of their own, so a value of another width would shift
    // everything a reader sees after it.
    if (!v.Is(t))
      Fail(std::string("value of type ") + (v.kind == Value::Kind::Primitive ? Name(v.type) : "?") +
           " where " + Name(t) + " is declared");
    switch (t) {
      case PrimitiveType::Decimal:
        String(v.text);
        return;
      // A Char is written as UTF-8 without a length, since the first byte tells how many follow:
      // 0x20AC gives E2 82 AC.
      case PrimitiveType::Char: {
        const auto cp = static_cast<uint32_t>(v.bits);
        if (cp < 0x80) {
          U8(static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
          U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
          U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
          U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
          U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
          U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
          U8(static_cast<uint8_t>(0xF0 | (cp >> 18)));
          U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
          U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
          U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
        return;
      }
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte:
        Le(v.bits, 1);
        return;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        Le(v.bits, 2);
        return;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        Le(v.bits, 4);
        return;
      // Everything not listed above takes eight bytes, so a new narrower type needs its own case.
      default:
        Le(v.bits, 8);
        return;
    }
  }

  // Appends only the extra data a type needs beyond its BinaryType byte; kinds in the default
  // branch need none. It takes the target buffer because WriteClass builds its description aside,
  // while WriteArray writes straight to out_.
  static void TypeInfo(std::vector<uint8_t>& out, const MemberType& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        out.push_back(static_cast<uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        String(out, t.className);
        break;
      case BinaryType::Class:
        String(out, t.className);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t.libraryId >> (8 * i)));
        break;
      default:
        break;
    }
  }

  void Library(int32_t id) {
    // Every use of a library may call this; only the first one writes the record.
    if (!librariesWritten_.insert(id).second) return;
    U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
    I32(id);
    String(doc_.libraries.at(id));
  }

  void WriteObject(int32_t id, int depth) {
    // Marked before the contents are written, so an object that refers back to itself, directly or
    // through others, gets a MemberReference instead of endless recursion.
    written_.insert(id);
    const Object& obj = *doc_.Get(id);
    if (const auto* s = obj.AsString()) {
      U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
      I32(id);
      String(s->value);
    } else if (const auto* cls = obj.AsClass()) {
      WriteClass(id, *cls, depth);
    } else {
      WriteArray(id, *obj.AsArray(), depth);
    }
  }

  void WriteClass(int32_t id, const ClassObject& cls, int depth) {
    // Library records must precede the class record, which mentions their ids; they cannot be
    // placed inside it.
    if (cls.libraryId) Library(*cls.libraryId);
    if (cls.typed)
      for (const auto& m : cls.members)
        if (m.type.binaryType == BinaryType::Class) Library(m.type.libraryId);

    // The class description, without the object id: equal descriptions are
    // written once and reused by later objects of the class.
    std::vector<uint8_t> info;
    RecordType kind = cls.libraryId ? (cls.typed ? RecordType::ClassWithMembersAndTypes
                                                 : RecordType::ClassWithMembers)
                                    : (cls.typed ? RecordType::SystemClassWithMembersAndTypes
                                                 : RecordType::SystemClassWithMembers);
    // The record type is part of the description, so a typed and an untyped class of the same name
    // never share one.
    info.push_back(static_cast<uint8_t>(kind));
    String(info, cls.name);
    const auto count = static_cast<uint32_t>(cls.members.size());
    for (int i = 0; i < 4; ++i) info.push_back(static_cast<uint8_t>(count >> (8 * i)));
    for (const auto& m : cls.members) String(info, m.name);
    if (cls.typed) {
      // All the type bytes come first, then all the extra data. An Int32 member followed by a
      // String member gives two type bytes and then one primitive code, as String adds nothing.
      for (const auto& m : cls.members) info.push_back(static_cast<uint8_t>(m.type.binaryType));
      for (const auto& m : cls.members) TypeInfo(info, m.type);
    }
    if (cls.libraryId)
      for (int i = 0; i < 4; ++i) info.push_back(static_cast<uint8_t>(*cls.libraryId >> (8 * i)));

    // Registered before the members are written, so a nested object of the same class can already
    // refer to this description.
    auto [it, fresh] = metadata_.emplace(std::string(info.begin(), info.end()), id);
    if (fresh) {
      // The object id belongs between the record type and the rest of the description, so the
      // stored bytes are split after the first one.
      U8(static_cast<uint8_t>(it->first[0]));
      I32(id);
      out_.insert(out_.end(), it->first.begin() + 1, it->first.end());
    } else {
      U8(static_cast<uint8_t>(RecordType::ClassWithId));
      I32(id);
      // Names the earlier object whose record carried the full description.
      I32(it->second);
    }
    for (const auto& m : cls.members) {
      // A declared primitive is written bare, because the description already gives its type. In
      // an untyped class the same value goes through RecordValue, which adds the type.
      if (cls.typed && m.type.binaryType == BinaryType::Primitive) {
        Primitive(m.type.primitive, m.value);
      } else {
        RecordValue(m.value, depth);
      }
    }
  }

  void WriteArray(int32_t id, const ArrayObject& arr, int depth) {
    // The lengths multiply to the number of items: {2, 3} needs exactly 6. Without this check a
    // reader would take too few or too many records for the array.
    size_t total = 1;
    for (int32_t len : arr.lengths) total *= static_cast<size_t>(len < 0 ? 0 : len);
    if (arr.lengths.empty() || total != arr.items.size())
      Fail("array " + std::to_string(id) + " holds " + std::to_string(arr.items.size()) +
           " items for its lengths");
    const bool offsets = arr.shape == ArrayShape::SingleOffset ||
                         arr.shape == ArrayShape::JaggedOffset ||
                         arr.shape == ArrayShape::RectangularOffset;
    // Only the offset shapes carry lower bounds, one per dimension; other shapes must have none,
    // as a reader would not expect them.
    if (arr.record == RecordType::BinaryArray &&
        arr.lowerBounds.size() != (offsets ? arr.lengths.size() : 0))
      Fail("array " + std::to_string(id) + " has lower bounds that do not match its shape");
    // As for class members: a reader must know the library before the type that names it.
    if (arr.record == RecordType::BinaryArray && arr.elementType.binaryType == BinaryType::Class)
      Library(arr.elementType.libraryId);
    U8(static_cast<uint8_t>(arr.record));
    I32(id);
    if (arr.record == RecordType::BinaryArray) {
      U8(static_cast<uint8_t>(arr.shape));
      I32(static_cast<int32_t>(arr.lengths.size()));
      for (int32_t len : arr.lengths) I32(len);
      for (int32_t lb : arr.lowerBounds) I32(lb);
      U8(static_cast<uint8_t>(arr.elementType.binaryType));
      TypeInfo(out_, arr.elementType);
    } else {
      // These shorter records have room for one length only and no rank.
      if (arr.lengths.size() != 1) Fail("a single-dimension array record with several ranks");
      I32(arr.lengths[0]);
      if (arr.record == RecordType::ArraySinglePrimitive)
        U8(static_cast<uint8_t>(arr.elementType.primitive));
    }
    if (arr.elementType.binaryType == BinaryType::Primitive) {
      for (const auto& v : arr.items) Primitive(arr.elementType.primitive, v);
      return;
    }
    // Runs of nulls are merged into one record: null, null, null, x becomes a count of 3 and then
    // x. Class members are not merged this way; each gets its own record.
    for (size_t i = 0; i < arr.items.size();) {
      if (!arr.items[i].IsNull()) {
        RecordValue(arr.items[i++], depth);
        continue;
      }
      size_t run = 1;
      while (i + run < arr.items.size() && arr.items[i + run].IsNull()) ++run;
      if (run == 1) {
        U8(static_cast<uint8_t>(RecordType::ObjectNull));
      } else if (run < 256) {
        // The count is a single byte here, so 255 is the longest run this form can hold.
        U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        U8(static_cast<uint8_t>(run));
      } else {
        U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        I32(static_cast<int32_t>(run));
      }
      i += run;
    }
  }

  // Writes a value that needs a record of its own, as no declared type covers it.
  void RecordValue(const Value& v, int depth) {
    switch (v.kind) {
      case Value::Kind::Null:
        U8(static_cast<uint8_t>(RecordType::ObjectNull));
        return;
      case Value::Kind::Primitive:
        U8(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
        U8(static_cast<uint8_t>(v.type));
        Primitive(v.type, v);
        return;
      case Value::Kind::Reference: {
        const Object& target = *doc_.Get(v.ref);
        // Strings and nested objects go in place the first time they are met, while the depth
        // allows; anything else becomes a reference.
        if (!written_.count(v.ref) && (target.AsString() || target.nested) &&
            depth < kMaxInlineDepth) {
          WriteObject(v.ref, depth + 1);
          return;
        }
        U8(static_cast<uint8_t>(RecordType::MemberReference));
        I32(v.ref);
        // A reference may point forward in the stream. queued_ keeps a target that many objects
        // share from entering the queue more than once.
        if (!written_.count(v.ref) && queued_.insert(v.ref).second) queue_.push_back(v.ref);
        return;
      }
    }
  }

  const Document& doc_;
  std::vector<uint8_t> out_;
  std::set<int32_t> written_, queued_, librariesWritten_;
  std::deque<int32_t> queue_;
  // Description bytes, starting with the record type, to the id of the first object written with
  // them.
  std::map<std::string, int32_t> metadata_;
};

}  // namespace

std::vector<uint8_t> Write(const Document& doc) {
  return Writer(doc).Run();
}

}  // namespace slots::nrbf
