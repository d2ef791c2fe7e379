// Every symbol of every machine plays a win animation of its own: several
// pictures, all of them drawn, ending on the symbol's still picture so that
// the reel looks as before once it has played.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/CSMachineData.h"
#include "platform/Assets.h"

namespace slots {
namespace {

class WinAnimation : public ::testing::TestWithParam<const char*> {};

TEST_P(WinAnimation, EverySymbolPlaysFramesOfItsOwnAndEndsStill) {
  const CSMachineLoad load = CSMachineData::LoadMachine(GetParam());
  ASSERT_TRUE(load) << load.error;
  std::set<std::string> seen;
  for (const CSSymbolData& d : load.data->data) {
    SCOPED_TRACE(d.sprite);
    const auto& frames = d.animationData.frames;
    ASSERT_GE(frames.size(), 4u) << "a moving picture, not a still";
    EXPECT_EQ(frames.back(), d.sprite) << "ends on the still picture";
    for (const std::string& frame : frames) {
      EXPECT_TRUE(Assets::LoadSprite(frame)) << frame;
      if (frame != d.sprite) {
        EXPECT_TRUE(seen.insert(frame).second) << frame << " shared";
      }
    }
    EXPECT_GT(d.animationData.duration, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, WinAnimation,
                         ::testing::Values("classic_seven", "lucky_farm", "zombieland"));

}  // namespace
}  // namespace slots
