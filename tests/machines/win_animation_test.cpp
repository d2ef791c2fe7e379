// Every symbol of every machine plays a win animation of its own: several
// pictures, all of them drawn, ending on the symbol's still picture so that
// the reel looks as before once it has played.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"
#include "platform/Assets.h"

namespace slots {
namespace {

class WinAnimation : public ::testing::TestWithParam<std::string> {};

TEST_P(WinAnimation, EverySymbolPlaysFramesOfItsOwnAndEndsStill) {
  const CSMachineLoad load = MachineCatalog::Load(GetParam());
  ASSERT_TRUE(load) << load.error();
  std::set<std::string> seen;
  for (const CSSymbolData& d : load->data) {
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

std::vector<std::string> Machines() {
  std::vector<std::string> names;
  for (const MachineRow& row : MachineCatalog::All()) names.push_back(row.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Catalog, WinAnimation, ::testing::ValuesIn(Machines()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace slots
