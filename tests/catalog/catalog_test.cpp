// The machine catalog: every shipped design file is a row's, every row has what the
// game reads of it, and a name the catalog does not know is an error everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/SoundClips.h"
#include "machines/MachineCatalog.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Random.h"
#include "scenes/MachineScenes.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

// Checks the machine catalog from both ends. Each row is followed to the design, scenes, art,
// music and bonus rule it names, and the shipped design files are followed back to a row. The
// loops run over the rows the program holds, so a newly added machine is checked with no change
// here. The last two tests cover refusals: an unknown name gives an error listing the known ones,
// and a name already taken adds no row.
TEST(MachineCatalog, EveryShippedDesignFileIsARowsAndEveryRowsFileLoads) {
  std::set<std::string> listed;
  for (const MachineRow& row : MachineCatalog::All()) {
    SCOPED_TRACE(row.name);
    const CSMachineLoad load = MachineCatalog::Load(row.name);
    ASSERT_TRUE(load) << load.error();
    EXPECT_EQ(load->name, row.name) << "the design file is named after the machine";
    // Both sides are made canonical before they are compared as strings, so two spellings of one
    // path still match.
    listed.insert(fs::weakly_canonical(MachineCatalog::DesignPath(row)).string());
  }
  const fs::path shipped = fs::path(Application::assetsPath()) / "machines";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    EXPECT_TRUE(listed.count(fs::weakly_canonical(entry.path()).string()))
        << entry.path() << " has no row in machines/MachineCatalog.cpp";
  }
  // An empty directory would let the loop above pass without checking a single file.
  EXPECT_GE(files, 3);
}

TEST(MachineCatalog, EveryRowHasItsScenesArtMusicAndBonus) {
  std::set<std::string> names, scenes;
  // Pointers to members, not values: two rows clash when they name the same field of CSGameData.
  std::vector<int32_t CSGameData::*> steps;
  const auto& clips = SoundClips::Names();
  for (const MachineRow& row : MachineCatalog::All()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "named twice";
    // Scenes and loading scenes share one set, so a loading scene may not reuse another row's
    // scene name either.
    EXPECT_TRUE(scenes.insert(row.scene).second) << "scene taken";
    EXPECT_TRUE(scenes.insert(row.loadingScene).second) << "loading scene taken";
    EXPECT_FALSE(row.title.empty());
    // Rows without a bet step field are left out, or two of them would count as sharing one.
    if (row.betStep) {
      EXPECT_EQ(std::find(steps.begin(), steps.end(), row.betStep), steps.end())
          << "bet step field shared";
      steps.push_back(row.betStep);
    }
    const MachineSceneBuilders* builders = FindMachineScenes(row.name);
    ASSERT_NE(builders, nullptr) << "no scene file handed its builders over";
    EXPECT_TRUE(builders->screen && builders->loading);
    for (const std::string& sprite : {row.tile, row.art + "/background", row.art + "/logo"})
      EXPECT_TRUE(Assets::LoadSprite(sprite)) << sprite;
    EXPECT_NE(std::find(clips.begin(), clips.end(), row.music), clips.end()) << row.music;
    EXPECT_FALSE(SoundClips::Make(row.music).samples.empty()) << row.music;

    const CSMachineLoad load = MachineCatalog::Load(row.name);
    ASSERT_TRUE(load) << load.error();
    const Result<BonusRule> rule = BonusRuleFor(*load);
    ASSERT_TRUE(rule) << rule.error();
    SeededRandom source(1);
    // The two prizes are summed because a bonus may pay in just one of them: Lucky Sevens gives 8
    // free spins and 0 coins for three scatters.
    EXPECT_GT((*rule)(3, source).freeSpins + (*rule)(3, source).coins, 0) << "three scatters win";
  }
}

TEST(MachineCatalog, AnUnknownNameIsAnErrorNamingTheKnownOnes) {
  std::string known;
  // Joined in the catalog's order, since the error text below must match to the letter.
  for (const MachineRow& row : MachineCatalog::All())
    known += (known.empty() ? "" : ", ") + row.name;
  EXPECT_EQ(MachineCatalog::Find("lucky_stars"), nullptr);
  const CSMachineLoad load = MachineCatalog::Load("lucky_stars");
  EXPECT_FALSE(load);
  EXPECT_EQ(load.error(), "no machine \"lucky_stars\": the machines are " + known);
  EXPECT_FALSE(MachineCatalog::Load("../machines/classic_seven")) << "never a path";

  // A shipped design under a name of its own is no machine: no bonus rule is guessed.
  CSMachineLoad copy = MachineCatalog::Load(MachineCatalog::All().front().name);
  ASSERT_TRUE(copy) << copy.error();
  // Only the name changes, so the failure below comes from the name and not from the data.
  copy->name = "lucky_stars";
  const Result<BonusRule> rule = BonusRuleFor(*copy);
  EXPECT_FALSE(rule);
  EXPECT_EQ(rule.error(), load.error());
}

TEST(MachineCatalog, ANameIsTakenOnce) {
  MachineRow twice = MachineCatalog::All().front();
  // Counted before the attempt, to show that a refused row leaves the list as it was.
  const size_t rows = MachineCatalog::All().size();
  EXPECT_FALSE(MachineCatalog::Add(twice));
  EXPECT_EQ(MachineCatalog::All().size(), rows);
}

}  // namespace
}  // namespace slots
