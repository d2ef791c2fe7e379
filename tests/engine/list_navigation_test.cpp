/*
 * Checks a list with a cursor that starts on the first element: Next and Previous move it, and it
 * wraps at both ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/CSListNavigation.h"

namespace slots {
namespace {

CSListNavigation<std::string> Three() {
  return CSListNavigation<std::string>({"a", "b", "c"});
}

TEST(ListNavigation, NextAndPreviousWrapAtTheEnds) {
  auto list = Three();
  list.idx(2);
  EXPECT_EQ(list.Next(), "a");
  EXPECT_EQ(list.idx(), 0);
  EXPECT_EQ(list.Previous(), "c");
  EXPECT_EQ(list.idx(), 2);
  EXPECT_EQ(list.Previous(), "b");
  EXPECT_EQ(list.Current(), "b");
}

TEST(ListNavigation, WrittenCursorWrapsWithoutARemainder) {
  struct Case {
    int32_t written, stored;
  };
  // Past the end goes to the first element and below zero to the last, whatever the distance: 7
  // gives 0, where a remainder would give 1.
  for (const Case c : {Case{7, 0}, Case{3, 0}, Case{-1, 2}, Case{-5, 2}, Case{1, 1}, Case{0, 0}}) {
    auto list = Three();
    list.idx(c.written);
    EXPECT_EQ(list.idx(), c.stored) << "written " << c.written;
  }
}

TEST(ListNavigation, AListOfOneAlwaysGivesItsElement) {
  CSListNavigation<int> list({42});
  EXPECT_EQ(list.Next(), 42);
  EXPECT_EQ(list.Previous(), 42);
  EXPECT_EQ(list.idx(), 0);
}

TEST(ListNavigation, KeepsACopyInOrder) {
  std::vector<int> source = {1, 2, 3};
  CSListNavigation<int> list(source);
  // Written after construction, so a list that shared the vector would give 9.
  source[0] = 9;
  EXPECT_EQ(list.Current(), 1);
  EXPECT_EQ(list.Next(), 2);
  EXPECT_EQ(list.Next(), 3);
}

}  // namespace
}  // namespace slots
