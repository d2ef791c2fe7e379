// What is left of a game after a lost, damaged or unreadable save: the backup is
// never thrown away, a file the game may not read is never written over, and
// values no game writes count as damage.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "Coins.h"
#include "HeadlessGame.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "platform/Application.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SaveRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear();
    game = std::make_unique<HeadlessGame>();
  }
  void TearDown() override {
    game.reset();
    Clear();
  }
  static void Clear() {
    for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
      if (e.path().filename().string().starts_with("settings.dat")) {
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(e.path());
      }
  }
  static std::string Path() {
    return (fs::path(Application::persistentDataPath()) / "settings.dat").string();
  }
  static std::string Backup() { return Path() + ".bak"; }
  static bool IsFile(const std::string& p) { return fs::is_regular_file(fs::symlink_status(p)); }
  // Starts (or restarts) the game on the same device.
  CSGameSettings* Start() {
    game.reset();
    game = std::make_unique<HeadlessGame>();
    return GameObject::Create("Settings")->AddComponent<CSGameSettings>();
  }
  // Two saves: the file holds 200 coins, its backup 100.
  void TwoSaves() {
    Start();
    Balance(100);
    Balance(200);
  }

  std::unique_ptr<HeadlessGame> game;
};

TEST_F(SaveRecovery, AFolderHoldingOnlyTheBackupRestoresItAndKeepsIt) {
  TwoSaves();
  fs::remove(Path());
  CSGameSettings* s = Start();
  EXPECT_EQ(s->coins(), 100);
  EXPECT_EQ(CSSaveFile::Read(Path()).coins, 100) << "written back as the file";
  ASSERT_TRUE(IsFile(Backup()));
  EXPECT_EQ(CSSaveFile::Read(Backup()).coins, 100);
}

TEST_F(SaveRecovery, ABackupRestoredOnAFullDiskSurvivesTheNextStart) {
  TwoSaves();
  std::ofstream(Path(), std::ios::trunc) << "garbage";
  fs::create_directories(Path() + ".tmp");  // every save now fails, as on a full disk
  CSGameSettings* s = Start();
  EXPECT_EQ(s->coins(), 100) << "restored in memory";
  EXPECT_FALSE(s->saveProblem().empty());
  fs::remove_all(Path() + ".tmp");
  s = Start();
  EXPECT_EQ(s->coins(), 100) << "the backup was kept";
  EXPECT_TRUE(s->saveProblem().empty());
}

TEST_F(SaveRecovery, ANewRecordNeverRemovesTheBackup) {
  TwoSaves();
  fs::remove(Path());
  CSSaveFile(Path()).RemoveFile();
  std::ofstream(Backup(), std::ios::trunc) << "garbage";  // a backup that is no good either
  CSGameSettings* s = Start();
  EXPECT_EQ(s->coins(), 0);
  bool kept = false;
  for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
    kept |= e.path().filename().string().starts_with("settings.dat.bak.damaged-");
  EXPECT_TRUE(kept) << "the damaged backup is moved aside, not deleted";
}

// A file the game may not read is the player's game all the same: it is left
// byte for byte, nothing is saved over it, and the player is told.
struct Unreadable {
  const char* name;
  std::function<void()> make;  // replaces settings.dat (which holds 200 coins)
};

TEST_F(SaveRecovery, AFileThatMayNotBeReadIsLeftAsItIsAndThePlayerIsTold) {
  const Unreadable cases[] = {
      {"a named pipe", [] { ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0); }},
      {"a folder", [] { fs::create_directory(Path()); }},
      {"no read permission",
       [] {
         std::ofstream(Path(), std::ios::binary) << ReadAll(Backup());
         fs::permissions(Path(), fs::perms::none);
       }},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "no read permission" && ::geteuid() == 0) continue;  // root reads
    TwoSaves();
    const std::string backupBefore = ReadAll(Backup());
    fs::remove(Path());
    c.make();
    const auto type = fs::symlink_status(Path()).type();
    CSGameSettings* s = Start();  // a pipe would block here for ever
    EXPECT_TRUE(s->savesHeld());
    EXPECT_NE(s->saveProblem().find("cannot be read"), std::string::npos) << s->saveProblem();
    Balance(5000);
    s->Save();
    EXPECT_EQ(fs::symlink_status(Path()).type(), type) << "never replaced";
    EXPECT_EQ(ReadAll(Backup()), backupBefore);
    for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
      EXPECT_FALSE(e.path().filename().string().find("damaged") != std::string::npos)
          << "not damaged: " << e.path();
    game.reset();
    Clear();
  }
}

// Values that no game writes: the record is damaged and the backup stands in.
TEST_F(SaveRecovery, ARecordWithImpossibleValuesIsDamaged) {
  struct Case {
    const char* name;
    std::function<void(CSGameData&)> spoil;
    const char* says;
  };
  const Case cases[] = {
      {"NaN coins", [](CSGameData& d) { d.coins = std::nanf(""); }, "coins is NaN"},
      {"infinite coins", [](CSGameData& d) { d.coins = INFINITY; }, "coins is infinite"},
      {"NaN experience", [](CSGameData& d) { d.xp = std::nanf(""); }, "xp is NaN"},
      {"infinite experience", [](CSGameData& d) { d.xp = -INFINITY; }, "xp is infinite"},
      {"negative level", [](CSGameData& d) { d.level = -3; }, "level is -3, below 1"},
      {"level 0", [](CSGameData& d) { d.level = 0; }, "level is 0, below 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoSaves();
    CSGameData spoiled = CSSaveFile::Read(Path());
    c.spoil(spoiled);
    CSSaveFile file(Path());
    file.sync = false;
    ASSERT_TRUE(file.Save(spoiled));  // the good record (200) becomes the backup
    Debug::ClearCaptured();
    CSGameSettings* s = Start();
    EXPECT_EQ(s->coins(), 200) << "the backup";
    EXPECT_TRUE(Debug::Contains("save restored from the backup settings.dat.bak"));
    bool said = false;
    for (const auto& line : Debug::Captured())
      said |=
          line.text.find(std::string("settings.dat: ") + c.says + "; kept as") != std::string::npos;
    EXPECT_TRUE(said) << "the log names the value";
    game.reset();
    Clear();
  }
}

TEST_F(SaveRecovery, AFailedSaveTellsThePlayerAndIsTriedAgainUntilItWorks) {
  CSGameSettings* s = Start();
  std::string told;
  int changes = 0;
  s->SaveProblemChangedEvent.Add([&](const std::string& why) {
    told = why;
    ++changes;
  });
  fs::create_directories(Path() + ".tmp");
  Balance(300);
  EXPECT_NE(told.find("cannot be saved"), std::string::npos) << told;
  Balance(310);
  EXPECT_EQ(changes, 1) << "told once, not at every failed save";
  fs::remove_all(Path() + ".tmp");
  game->RunFor(CSGameSettings::kRetrySeconds - 0.5);
  EXPECT_NE(CSSaveFile::Read(Path()).coins, 310) << "not yet";
  game->RunFor(1.0);
  EXPECT_EQ(CSSaveFile::Read(Path()).coins, 310) << "the retry wrote it";
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace slots
