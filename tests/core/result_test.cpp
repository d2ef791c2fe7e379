// A value or why there is none: what the design-data loads and the tools hand back.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Result.h"

namespace slots {
namespace {

TEST(Result, HoldsItsValueOrItsError) {
  Result<std::vector<int>> good = std::vector<int>{1, 2, 3};
  ASSERT_TRUE(good);
  EXPECT_EQ(good->size(), 3u);
  EXPECT_EQ((*good)[2], 3);
  // Empty text means success here, which is why a failure may not have an empty message.
  EXPECT_EQ(good.error(), "");

  const auto bad = Result<std::vector<int>>::Failure("m.json: lines[2]: not a list");
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error(), "m.json: lines[2]: not a list");
}

TEST(Result, AFailureAlwaysSaysSomethingAndNeverHandsOutAValue) {
  // An empty reason is replaced by some text, so code that tests only error() still sees the
  // failure.
  const auto bad = Result<int>::Failure("");
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(bad.error().empty()) << "a failure that says nothing reads as a success";
  const auto named = Result<int>::Failure("zombieland.json: machine.hands: missing");
  // Asking a failure for its value throws a logic_error that carries the original message, so the
  // log still names the file and field.
  try {
    (void)named.value();
    ADD_FAILURE() << "a failure handed out a value";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("zombieland.json: machine.hands: missing"),
              std::string::npos)
        << e.what();
  }
}

TEST(Result, AValueCanBeMovedOut) {
  Result<std::unique_ptr<int>> r = std::make_unique<int>(7);
  // A unique_ptr cannot be copied, so this compiles only because value() on an rvalue moves its
  // content out.
  std::unique_ptr<int> taken = std::move(r).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace slots
