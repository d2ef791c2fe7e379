/*
 * Checks that Write turns a Document into bytes that Read turns back into an equal Document. One
 * hand-built graph, made by Rich(), feeds every test: it is written and read back, its bytes are
 * searched for repeated text, and damaged copies of it must make Write throw FormatError. Rich()
 * builds a new Document on each call, so a test can break its own copy without touching the
 * others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/serial/Nrbf.h"

namespace slots::nrbf {
namespace {

// Sets the third field to true because these members carry declared types. The "Untyped" object
// below sets it to false and leaves its member types empty. The lib number is a key into
// doc.libraries.
ClassObject Typed(std::string name, std::optional<int32_t> lib, std::vector<Member> members) {
  return ClassObject{std::move(name), lib, true, std::move(members)};
}

// A graph that uses every kind of record the writer can emit.
Document Rich() {
  // Objects are keyed by id and refer to each other by id, so an entry may name one that is added
  // later, as the root does with 20 and 30.
  Document doc;
  doc.rootId = 1;
  doc.libraries[2] = "Some.Lib, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
  doc.libraries[3] = "Other";
  // Holds a two-byte and a three-byte UTF-8 sequence. Four places refer to id 10: two root
  // members, the list and the untyped object.
  doc.objects[10] = Object{false, StringObject{"sh\xC3\xA4red \xE2\x82\xAC"}};
  doc.objects[1] = Object{
      false,
      Typed("Root", 2,
            {{"flag", MemberType::Of(PrimitiveType::Boolean), Value::Boolean(true)},
             {"count", MemberType::Of(PrimitiveType::UInt32), Value::UInt32(4000000000u)},
             {"big", MemberType::Of(PrimitiveType::Single),
              Value::Single(std::numeric_limits<float>::max())},
             {"neg", MemberType::Of(PrimitiveType::Double), Value::Double(-1e300)},
             {"when", MemberType::Of(PrimitiveType::DateTime),
              Value::Date(DateTime::FromCivil(2026, 12, 23, 1, 2, 3, DateTimeKind::Utc))},
             {"span", MemberType::Of(PrimitiveType::TimeSpan), Value::Span(TimeSpan{-5})},
             {"dec", MemberType::Of(PrimitiveType::Decimal), [] {
                // A Decimal carries its value in text, which is set after construction, hence the
                // lambda inside the initializer.
                Value v = Value::Raw(PrimitiveType::Decimal, 0);
                v.text = "-1.5";
                return v;
              }()},
             {"ch", MemberType::Of(PrimitiveType::Char), Value::Raw(PrimitiveType::Char, 0x1F600)},
             {"text", MemberType::String(), Value::Reference(10)},
             {"again", MemberType::String(), Value::Reference(10)},
             {"none", MemberType::String(), Value::Null()},
             {"a", MemberType::Class("Pair", 3), Value::Reference(20)},
             {"b", MemberType::Class("Pair", 3), Value::Reference(21)},
             {"list", MemberType{BinaryType::ObjectArray, {}, {}, 0}, Value::Reference(30)},
             {"ints", MemberType{BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0},
              Value::Reference(31)},
             {"names", MemberType{BinaryType::StringArray, {}, {}, 0}, Value::Reference(32)},
             {"grid", MemberType::Of(PrimitiveType::Int32), Value::Int32(0)},
             {"cells", MemberType::SystemClass("Cell[]"), Value::Reference(33)}})};
  // Two objects of one class: the second reuses the first one's metadata.
  doc.objects[20] = Object{
      true,
      Typed("Pair", 3,
            {{"k", MemberType::Of(PrimitiveType::Int16), Value::Raw(PrimitiveType::Int16, 0xFFFF)},
             {"back", MemberType::Class("Root", 2), Value::Reference(1)}})};  // a cycle
  // Name, library and member list match object 20, which lets the class description appear once in
  // the output. Only the values differ, and the null here leaves object 20 as the one that closes
  // the cycle.
  doc.objects[21] = Object{
      true, Typed("Pair", 3,
                  {{"k", MemberType::Of(PrimitiveType::Int16), Value::Raw(PrimitiveType::Int16, 7)},
                   {"back", MemberType::Class("Root", 2), Value::Null()}})};
  ArrayObject list;
  list.record = RecordType::ArraySingleObject;
  // One reference, one null, two primitives, 300 nulls and one reference make 305. The sum must
  // equal the number of items pushed below, since Write refuses an array whose length and items
  // disagree.
  list.lengths = {1 + 1 + 2 + 300 + 1};
  list.items.push_back(Value::Reference(10));
  list.items.push_back(Value::Null());
  list.items.push_back(Value::Int64(-9));
  list.items.push_back(Value::Raw(PrimitiveType::Byte, 255));
  // A run of 300 nulls is more than a one-byte count can hold (255), so it needs the record with
  // the wider count.
  list.items.insert(list.items.end(), 300, Value::Null());
  list.items.push_back(Value::Reference(40));
  doc.objects[30] = Object{false, list};
  ArrayObject ints;
  ints.record = RecordType::ArraySinglePrimitive;
  ints.lengths = {3};
  ints.elementType = MemberType::Of(PrimitiveType::Int32);
  ints.items = {Value::Int32(1), Value::Int32(-1), Value::Int32(1 << 30)};
  doc.objects[31] = Object{false, ints};
  ArrayObject names;
  names.record = RecordType::ArraySingleString;
  names.lengths = {3};
  names.elementType = MemberType::String();
  // The two nulls in a row form a run short enough for a one-byte count. This array is also the
  // only place that refers to object 41, which the dangling reference test relies on.
  names.items = {Value::Reference(41), Value::Null(), Value::Null()};
  doc.objects[32] = Object{false, names};
  doc.objects[41] = Object{false, StringObject{""}};
  ArrayObject cells;
  cells.record = RecordType::BinaryArray;
  cells.shape = ArrayShape::Rectangular;
  // Items lie in one flat list, so its size is the product of the lengths: 2 * 2 = 4.
  cells.lengths = {2, 2};
  cells.elementType = MemberType::Class("Pair", 3);
  cells.items = {Value::Reference(21), Value::Null(), Value::Null(), Value::Reference(20)};
  doc.objects[33] = Object{false, cells};
  doc.objects[40] = Object{false, ClassObject{"Untyped",
                                              std::nullopt,
                                              false,
                                              {{"x", {}, Value::Int32(3)},
                                               {"y", {}, Value::Reference(10)},
                                               {"z", {}, Value::Null()}}}};
  // The writer must emit this object although no reference leads to it, otherwise the document
  // read back would lack it and compare unequal.
  doc.objects[98] = Object{false, StringObject{"nobody refers to this"}};
  return doc;
}

TEST(NrbfWriter, WhatItWritesReadsBackUnchanged) {
  const Document doc = Rich();
  const std::vector<uint8_t> bytes = Write(doc);
  EXPECT_EQ(Read(bytes), doc);
  // The second write must give the same bytes, so the output cannot depend on anything that
  // reading loses.
  EXPECT_EQ(Write(Read(bytes)), bytes);
}

TEST(NrbfWriter, WritesEachStringAndClassDescriptionOnce) {
  const std::vector<uint8_t> raw = Write(Rich());
  const std::string bytes(raw.begin(), raw.end());
  auto count = [&](std::string_view s) {
    int n = 0;
    // The search resumes one byte after the start of each match, so overlapping matches would
    // count too. The step runs only after a match, so it never moves past the end.
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), s.begin(), s.end())) != bytes.end(); ++it)
      ++n;
    return n;
  };
  EXPECT_EQ(count("sh\xC3\xA4red"), 1);
  EXPECT_EQ(count("back"), 1);  // a member name of the class of two objects
  EXPECT_EQ(count("Some.Lib"), 1);
}

TEST(NrbfWriter, RefusesDocumentsItCannotExpress) {
  Document dangling = Rich();
  // Leaves the first item of the names array pointing at an id that has no object.
  dangling.objects.erase(41);
  EXPECT_THROW(Write(dangling), FormatError);

  Document wrongType = Rich();
  // Member 0 is "flag", declared Boolean, so an Int32 value contradicts its declared type.
  std::get<ClassObject>(wrongType.objects[1].body).members[0].value = Value::Int32(1);
  EXPECT_THROW(Write(wrongType), FormatError);

  Document noRoot = Rich();
  // No object in Rich() has id 99.
  noRoot.rootId = 99;
  EXPECT_THROW(Write(noRoot), FormatError);

  Document shortArray = Rich();
  // Leaves two items while lengths still says three.
  std::get<ArrayObject>(shortArray.objects[31].body).items.pop_back();
  EXPECT_THROW(Write(shortArray), FormatError);

  Document noBounds = Rich();
  // An array with offsets needs a lower bound for each dimension, and Rich() gives this one none.
  std::get<ArrayObject>(noBounds.objects[33].body).shape = ArrayShape::RectangularOffset;
  EXPECT_THROW(Write(noBounds), FormatError);
}

}  // namespace
}  // namespace slots::nrbf
