/*
 * Feeds hand-built record streams to the reader and checks the resulting document or the text of
 * the error. Valid streams cover the record kinds, primitive types and array shapes, with
 * references kept as ids that are looked up through doc.Get. Broken streams come from a table,
 * from cutting a valid stream at every length and from random bytes, and they must end in a
 * FormatError. The small stream from Simple is the shared starting point for several of these
 * tests.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/serial/Nrbf.h"
#include "tests/platform/NrbfBytes.h"

namespace slots::nrbf {
namespace {

using testing::Bytes;

// Returns the reader's message, or an empty string when the stream is accepted. Other exception
// types are not caught, so they fail the calling test.
std::string ErrorOf(const std::vector<uint8_t>& bytes) {
  try {
    Read(bytes);
  } catch (const FormatError& e) {
    return e.what();
  }
  return "";
}

// A root of two primitives and a string member, as a user-library class.
Bytes Simple() {
  Bytes s;
  s.header(1).library(2, "Any.Library, Version=9.9.9.9");
  s.u8(5).i32(1).str("Point").i32(3).str("x").str("y").str("label");
  // The first three bytes give the member kinds: two primitives and a string. Only the primitives
  // carry a further type byte, 8 for Int32 and 11 for Single, so the second list is shorter.
  s.raw({0, 0, 1}).raw({8, 11});
  s.i32(2);
  s.i32(-7);
  s.raw({0x00, 0x00, 0xC0, 0x3F});  // 1.5f
  // The string record stands where the member's value belongs. It has its own id, 3, and the
  // document holds it as an object of its own.
  s.u8(6).i32(3).str("h\xC3\xA9llo");
  return s.end();
}

TEST(NrbfReader, ReadsClassMembersByTheirDeclaredTypes) {
  const Document doc = Read(Simple().b);
  ASSERT_EQ(doc.rootId, 1);
  EXPECT_EQ(doc.libraries.at(2), "Any.Library, Version=9.9.9.9");
  const ClassObject* root = doc.Get(1)->AsClass();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "Point");
  EXPECT_EQ(root->libraryId, 2);
  EXPECT_EQ(root->Find("x")->value.AsInt32(), -7);
  EXPECT_FLOAT_EQ(root->Find("y")->value.AsSingle(), 1.5f);
  const Value& label = root->Find("label")->value;
  // Even a string written inline is reached by reference, so a value has to be looked up in the
  // document before its text can be read.
  ASSERT_TRUE(label.IsReference());
  EXPECT_EQ(doc.Get(label.ref)->AsString()->value, "h\xC3\xA9llo");
}

TEST(NrbfReader, IgnoresBytesAfterTheEndRecord) {
  Bytes s = Simple();
  s.raw({0xde, 0xad, 0xbe, 0xef, 5, 5, 5});
  // Compares whole documents, so trailing bytes may not add an object or change a value.
  EXPECT_EQ(Read(s.b), Read(Simple().b));
}

// Objects in any order, ids of any sign, forward and backward references,
// metadata reused by id, untyped classes, boxed primitives and null runs.
TEST(NrbfReader, ReadsAnyValidOrderOfRecords) {
  Bytes s;
  s.header(-5);
  // A referenced string and an object array come before the root.
  s.u8(6).i32(40).str("shared");
  s.u8(16).i32(41).i32(6);              // object[6]
  s.u8(9).i32(40);                      // backward reference
  // A run record stands for several elements at once. The six slots are filled by 1 + 2 + 1 + 1 +
  // 1.
  s.u8(13).u8(2);                       // two nulls
  s.u8(8).u8(9).i64(-123456789012345);  // boxed Int64
  s.u8(9).i32(-5);                      // forward reference to the root
  s.u8(10);                             // one null
  // The root: a system class without member types, whose values are records.
  s.u8(2).i32(-5).str("System.Holder").i32(2).str("items").str("other");
  s.u8(9).i32(41);
  // A class record written directly as a member's value. Its layout is remembered under id 50 for
  // the later record that reuses it.
  s.u8(4).i32(50).str("Inner").i32(1).str("v").u8(0).u8(8).i32(7);  // nested, typed
  // Here the run length takes four bytes, where kind 13 above uses one. One reference and two
  // nulls fill the three slots.
  s.u8(17).i32(42).i32(3).u8(9).i32(40).u8(14).i32(2);              // top-level string[3]
  // Gives only a new id, the id whose layout it borrows, and the values. The name and member types
  // must come from object 50.
  s.u8(1).i32(51).i32(50).i32(8);                                   // metadata of 50, reused
  s.end();

  const Document doc = Read(s.b);
  EXPECT_EQ(doc.rootId, -5);
  const ClassObject* root = doc.Get(-5)->AsClass();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->typed);
  const ArrayObject* items = doc.Get(41)->AsArray();
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->items.size(), 6u);
  EXPECT_EQ(items->items[0], Value::Reference(40));
  EXPECT_TRUE(items->items[1].IsNull() && items->items[2].IsNull());
  EXPECT_EQ(items->items[3].AsInt64(), -123456789012345);
  EXPECT_EQ(items->items[4], Value::Reference(-5));
  EXPECT_TRUE(items->items[5].IsNull());
  const Value& other = root->Find("other")->value;
  ASSERT_TRUE(other.IsReference());
  // The inline object is stored under its own id like the others, and the flag keeps the fact that
  // it was written inside another record.
  EXPECT_TRUE(doc.Get(other.ref)->nested);
  EXPECT_EQ(doc.Get(other.ref)->AsClass()->Find("v")->value.AsInt32(), 7);
  const ClassObject* reused = doc.Get(51)->AsClass();
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->name, "Inner");
  EXPECT_EQ(reused->Find("v")->value.AsInt32(), 8);
  EXPECT_EQ(doc.Get(42)->AsArray()->items.size(), 3u);
}

TEST(NrbfReader, ReadsEveryPrimitiveAndArrayShape) {
  Bytes s;
  s.header(1);
  // The sixteen names, the kind bytes, the type bytes and the values follow in the same member
  // order. A change to one list must be made in the others too.
  s.u8(4).i32(1).str("All").i32(16);
  const char* names[] = {"b",  "u8", "c",  "dec", "d",   "i16", "i32", "i64",
                         "s8", "f",  "ts", "dt",  "u16", "u32", "u64", "arr"};
  for (const char* n : names) s.str(n);
  for (int i = 0; i < 15; ++i) s.u8(0);
  s.u8(7);  // arr: primitive array
  // Type code 4 is skipped because the format does not use it.
  for (uint8_t t : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) s.u8(t);
  s.u8(8);  // arr of Int32
  // A char is stored as its UTF-8 bytes, here E2 82 AC for 0x20AC, and a decimal as text with a
  // length prefix.
  s.u8(1).u8(200).raw({0xE2, 0x82, 0xAC}).str("79228162514264337593543950335");
  s.raw({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});                                 // 1.0
  s.raw({0xFE, 0xFF}).i32(-2).i64(-3).u8(0xFD).raw({0, 0, 0x80, 0x7F});  // +inf
  // Ticks are 100 ns, so 36,000,000,000 of them make one hour. In the date, the top two bits hold
  // the kind, 2 for local, and the other 62 hold the ticks.
  s.i64(36'000'000'000).i64(static_cast<int64_t>(0x8000000000000000ULL | 630822816000000000ULL));
  s.raw({0xFF, 0xFF}).i32(-1).i64(-1);
  s.u8(9).i32(2);
  // Two dimensions: first the lengths 2 and 3, then the lower bounds 1 and 1, then the element
  // type. The shape with offsets is what makes the lower bounds present.
  s.u8(7).i32(2).u8(5).i32(2).i32(2).i32(3).i32(1).i32(1).u8(0).u8(8);  // rectangular offset
  for (int i = 0; i < 6; ++i) s.i32(i * 10);
  s.end();

  const Document doc = Read(s.b);
  const ClassObject& all = *doc.Get(1)->AsClass();
  EXPECT_TRUE(all.Find("b")->value.AsBoolean());
  EXPECT_EQ(all.Find("u8")->value.bits, 200u);
  EXPECT_EQ(all.Find("c")->value.bits, 0x20ACu);
  EXPECT_EQ(all.Find("dec")->value.text, "79228162514264337593543950335");
  EXPECT_EQ(all.Find("d")->value.AsDouble(), 1.0);
  // Raw bits are kept at the width of the type. The value -2 is 0xFFFE here, not extended to 64
  // bits.
  EXPECT_EQ(all.Find("i16")->value.bits, 0xFFFEu);
  EXPECT_EQ(all.Find("i64")->value.AsInt64(), -3);
  EXPECT_TRUE(std::isinf(all.Find("f")->value.AsSingle()));
  EXPECT_EQ(all.Find("ts")->value.AsTimeSpan(), TimeSpan::FromHours(1));
  const DateTime dt = all.Find("dt")->value.AsDateTime();
  EXPECT_EQ(dt.kind, DateTimeKind::Local);
  EXPECT_EQ(dt, DateTime::FromCivil(2000, 1, 1));
  EXPECT_EQ(all.Find("u64")->value.bits, ~0ULL);
  const ArrayObject& arr = *doc.Get(2)->AsArray();
  EXPECT_EQ(arr.shape, ArrayShape::RectangularOffset);
  EXPECT_EQ(arr.lengths, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(arr.lowerBounds, (std::vector<int32_t>{1, 1}));
  ASSERT_EQ(arr.items.size(), 6u);
  // The six elements lie in one flat list, and the last one written was 5 * 10.
  EXPECT_EQ(arr.items[5].AsInt32(), 50);
}

TEST(NrbfReader, ReplacesMalformedTextAsDotNetDoes) {
  Bytes s;
  // The byte FF cannot occur in valid UTF-8, so it turns into U+FFFD. The literal is split because
  // the hex escape would otherwise take in the b.
  s.header(1)
      .u8(6)
      .i32(1)
      .str(
          "a\xFF"
          "b")
      .end();
  EXPECT_EQ(Read(s.b).Get(1)->AsString()->value,
            "a\xEF\xBF\xBD"
            "b");
}

// A reference cycle is a valid graph: reading it must terminate.
TEST(NrbfReader, ReadsACycleWithoutFollowingIt) {
  Bytes s;
  s.header(1);
  // Object 1 points to object 2, which is defined after it and points back. References stay as
  // ids, so nothing is followed while reading.
  s.u8(16).i32(1).i32(1).u8(9).i32(2);
  s.u8(16).i32(2).i32(1).u8(9).i32(1);
  s.end();
  const Document doc = Read(s.b);
  EXPECT_EQ(doc.Get(2)->AsArray()->items[0], Value::Reference(1));
}

struct Hostile {
  const char* name;
  Bytes stream;
  const char* error;  // a part of the message
};

// Each stream breaks one rule, and the expected text names that rule, so a stream rejected for
// some other reason still fails its case. Many are cut off right after the bad field, which means
// the error has to come before the reader runs out of data.
std::vector<Hostile> HostileStreams() {
  std::vector<Hostile> cases;
  auto add = [&](const char* name, Bytes s, const char* error) {
    cases.push_back({name, std::move(s), error});
  };
  add("empty", Bytes{}, "empty stream");
  add("no header", Bytes{}.u8(11), "no stream header");
  add("version 2", Bytes{}.u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "version 2.0");
  add("no end record", Bytes{}.header(1).u8(6).i32(1).str("x"), "before its end-of-message");
  add("unknown record kind", Bytes{}.header(1).u8(0x20), "unknown record kind 32");
  add("method call record", Bytes{}.header(1).u8(21), "unknown record kind 21");
  // The last length byte adds 8 << 28, which is 2^31, one more than a signed 32-bit length can
  // hold.
  add("string of 2^31 bytes", Bytes{}.header(1).u8(6).i32(1).raw({0x80, 0x80, 0x80, 0x80, 0x08}),
      "out of range");
  // The bytes FF 7F claim 127 + 127 * 128 = 16383 bytes, and none follow.
  add("string longer than the stream", Bytes{}.header(1).u8(6).i32(1).raw({0xFF, 0x7F}),
      "exceeds the 0 bytes left");
  add("array of 2^31-1 elements", Bytes{}.header(1).u8(16).i32(1).i32(0x7FFFFFFF), "too large");
  // A thousand Int64 values need 8000 bytes. The length has to be compared with the remaining data
  // before memory is set aside.
  add("primitive array longer than the stream",
      Bytes{}.header(1).u8(15).i32(1).i32(1000).u8(9).i64(1), "exceeds the 8 bytes left");
  add("negative array length", Bytes{}.header(1).u8(16).i32(1).i32(-1), "negative");
  add("member count 2^31-1", Bytes{}.header(1).u8(4).i32(1).str("C").i32(0x7FFFFFFF).str("a"),
      "exceeds");
  add("rank 2^31-1", Bytes{}.header(1).u8(7).i32(1).u8(2).i32(0x7FFFFFFF), "exceeds");
  // The product 65536 * 65536 is 2^32, which wraps to zero in 32 bits. The element count has to be
  // worked out in a wider type.
  add("huge rectangular array",
      Bytes{}.header(1).u8(7).i32(1).u8(2).i32(2).i32(65536).i32(65536).u8(2), "too large");
  add("reference to a missing object", Bytes{}.header(1).u8(16).i32(1).i32(1).u8(9).i32(99).end(),
      "reference to missing object 99");
  add("missing root", Bytes{}.header(7).u8(6).i32(1).str("x").end(), "root object 7 is missing");
  add("duplicate object id", Bytes{}.header(1).u8(6).i32(1).str("x").u8(6).i32(1).str("y").end(),
      "defined twice");
  add("string member holding a class",
      Bytes{}.header(1).u8(4).i32(1).str("C").i32(1).str("s").u8(1).u8(4).i32(2).str("D").i32(0),
      "class object where another type is declared");
  // The reference comes before its target, so its type can only be checked once object 2 has been
  // read.
  add("string member referring to an array",
      Bytes{}
          .header(1)
          .u8(4)
          .i32(1)
          .str("C")
          .i32(1)
          .str("s")
          .u8(1)
          .u8(9)
          .i32(2)
          .u8(16)
          .i32(2)
          .i32(0)
          .end(),
      "reference to object 2 of the wrong type");
  add("boxed primitive in a class member",
      Bytes{}.header(1).u8(4).i32(1).str("C").i32(1).str("o").u8(3).str("T").u8(8).u8(8).i32(1),
      "primitive value where an object is declared");
  // The member is declared as a nullable Double, but the boxed value has type code 8, Int32.
  add("boxed primitive of another type than the declared Nullable",
      Bytes{}
          .header(1)
          .u8(4)
          .i32(1)
          .str("C")
          .i32(1)
          .str("o")
          .u8(3)
          .str("System.Nullable`1[[System.Double, mscorlib]]")
          .u8(8)
          .u8(8)
          .i32(1),
      "primitive value where an object is declared");
  // Both the member type and the class name library 2, and no library record has come before them.
  add("member type naming a library defined after it",
      Bytes{}.header(1).u8(5).i32(1).str("C").i32(1).str("m").u8(4).str("D").i32(2).i32(2).u8(10),
      "type D names library id 2 before it is defined");
  add("array element type naming a library defined after it",
      Bytes{}.header(1).u8(7).i32(1).u8(0).i32(1).i32(1).u8(4).str("D").i32(2).u8(10),
      "type D names library id 2 before it is defined");
  // Type code 18 is String, which is not allowed as the element type of a primitive array.
  add("string primitive type", Bytes{}.header(1).u8(15).i32(1).i32(1).u8(18), "invalid primitive");
  add("null run in a member", Bytes{}.header(1).u8(2).i32(1).str("C").i32(1).str("a").u8(13).u8(3),
      "null run outside");
  // Five nulls are announced for an array of two.
  add("null run overflowing the array", Bytes{}.header(1).u8(16).i32(1).i32(2).u8(13).u8(5),
      "overflows");
  add("metadata of an unknown class", Bytes{}.header(1).u8(1).i32(1).i32(77), "unknown metadata");
  add("unknown library", Bytes{}.header(1).classOfPrimitives(1, "C", {{"a", 8}}, 3).i32(0).end(),
      "unknown library id 3");
  // All 62 tick bits are set, about 4.6e18, while the year 9999 ends near 3.2e18.
  add("date past year 9999",
      Bytes{}.header(1).classOfPrimitives(1, "C", {{"d", 13}}, 2).i64(0x3FFFFFFFFFFFFFFF),
      "date out of range");
  add("invalid member type", Bytes{}.header(1).u8(4).i32(1).str("C").i32(1).str("a").u8(9),
      "invalid member type 9");
  {
    // Each array is allowed; together they pass what one stream may hold.
    Bytes many;
    many.header(1);
    // Each array costs 14 bytes because one run record fills it with nulls. Three of them make
    // 300000 values, over the 262144 limit, so comparing lengths with the bytes left would not
    // catch this.
    for (int i = 0; i < 3; ++i) many.u8(16).i32(i + 1).i32(100000).u8(14).i32(100000);
    add("values beyond the stream's budget", many, "more than 262144 values");
  }
  {
    Bytes deep;
    deep.header(1);
    // Each array has one slot, and the next array record fills it, so the depth grows by one per
    // turn with only nine bytes spent.
    for (int i = 0; i < 200; ++i) deep.u8(16).i32(i + 1).i32(1);
    add("arrays nested 200 deep", deep, "nested too deeply");
  }
  return cases;
}

TEST(NrbfReader, RejectsHostileStreamsWithAClearError) {
  for (const Hostile& h : HostileStreams()) {
    SCOPED_TRACE(h.name);
    // An accepted stream gives an empty message, which contains none of the expected texts, so it
    // fails here as well.
    EXPECT_NE(ErrorOf(h.stream.b).find(h.error), std::string::npos) << ErrorOf(h.stream.b);
  }
}

TEST(NrbfReader, RejectsEveryTruncationOfAValidStream) {
  const std::vector<uint8_t> full = Simple().b;
  // Stops one short of the full length, which is the only length that is valid. The empty prefix
  // is included.
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<long>(n));
    EXPECT_NE(ErrorOf(part), "") << "prefix of " << n << " bytes";
  }
}

// Random bytes and random corruptions of a valid stream: a FormatError or a
// document, nothing else.
TEST(NrbfReader, SurvivesRandomAndCorruptedInput) {
  // The fixed seed makes a failing round repeat on the next run.
  std::mt19937 rng(1234);
  const std::vector<uint8_t> valid = Simple().b;
  int rejected = 0;
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> b;
    if (i % 2 == 0) {
      b.resize(rng() % 200);
      for (auto& c : b) c = static_cast<uint8_t>(rng());
      // Half of the random inputs start with the header's record kind, so they get past the first
      // check and reach later code.
      if (!b.empty() && i % 4 == 0) b[0] = 0;
    } else {
      b = valid;
      // Up to three bytes change, since the same position may be picked twice. Some results are
      // still valid streams, so acceptance is no failure here.
      for (int k = 0; k < 3; ++k) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    }
    try {
      Read(b);
    } catch (const FormatError&) {
      ++rejected;
    }
  }
  // The purely random inputs number 1500, so passing this bound takes some rejected corruptions of
  // the valid stream as well.
  EXPECT_GT(rejected, 1500);
}

}  // namespace
}  // namespace slots::nrbf
