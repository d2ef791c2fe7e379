// The general codec against streams .NET's binary formatter (mono) writes beyond the
// save record: each is read, written back, and .NET reads ours to the same objects.
#include <gtest/gtest.h>

#include "platform/serial/Nrbf.h"
#include "tests/interop/SaveFiles.h"

namespace slots {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

class DotNetStreams : public ::testing::TestWithParam<const char*> {};

TEST_P(DotNetStreams, ReadWriteBackAndDotNetReadsOursAlike) {
  const fs::path theirs = Folder() / (std::string(GetParam()) + ".nrbf");
  const fs::path ours = Folder() / (std::string(GetParam()) + ".ours.nrbf");
  std::string written;
  ASSERT_TRUE(RunDotNet(std::string("write ") + GetParam() + " " + Quote(theirs.string()), written,
                        SLOTS_NRBF_INTEROP_EXE));
  ASSERT_FALSE(written.empty());

  nrbf::Document doc;
  ASSERT_NO_THROW(doc = nrbf::Read(Bytes(Slurp(theirs.string()))));
  const std::vector<uint8_t> again = nrbf::Write(doc);
  EXPECT_EQ(nrbf::Read(again), doc);
  {
    FILE* f = std::fopen(ours.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(again.data(), 1, again.size(), f);
    std::fclose(f);
  }
  std::string read;
  EXPECT_TRUE(RunDotNet("dump " + Quote(ours.string()), read, SLOTS_NRBF_INTEROP_EXE));
  EXPECT_EQ(read, written);
}

// items: an array of a user class as the root, whose library no record has named yet;
// boxed: such arrays held in object members, sharing elements; nullable: Nullable<T>
// members and elements, which .NET writes as bare primitives.
INSTANTIATE_TEST_SUITE_P(Cases, DotNetStreams, ::testing::Values("items", "boxed", "nullable"),
                         [](const auto& info) { return std::string(info.param); });

// What the nullable case holds, as the game's reader sees it.
TEST(DotNetStreamsRead, NullableMembersAreTheirValuesOrNull) {
  const fs::path file = Folder() / "nullable-values.nrbf";
  std::string written;
  ASSERT_TRUE(RunDotNet("write nullable " + Quote(file.string()), written, SLOTS_NRBF_INTEROP_EXE));
  const nrbf::Document doc = nrbf::Read(Bytes(Slurp(file.string())));
  const nrbf::ClassObject* root = doc.Get(doc.rootId)->AsClass();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Find("count")->value, nrbf::Value::Int32(5));
  EXPECT_TRUE(root->Find("none")->value.IsNull());
  EXPECT_EQ(root->Find("ratio")->value, nrbf::Value::Double(-2.5));
  EXPECT_EQ(root->Find("price")->value.text, "12.34");
  const nrbf::Value& ratios = root->Find("ratios")->value;
  ASSERT_TRUE(ratios.IsReference());
  const nrbf::ArrayObject* array = doc.Get(ratios.ref)->AsArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->items,
            (std::vector<nrbf::Value>{nrbf::Value::Double(1.5), nrbf::Value::Null(),
                                      nrbf::Value::Null(), nrbf::Value::Double(-0.25)}));
}

}  // namespace
}  // namespace slots
