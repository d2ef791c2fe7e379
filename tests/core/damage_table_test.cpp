// Damaged files, each alone and all together, truncated, with a flipped bit,
// overwritten with garbage or missing: what the game keeps, what it tells the
// player, and that the damaged files are kept aside. The save holds 200 coins, its
// backup 100, and the journal owes a level's reward of 500 with the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Coins.h"
#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSJournal.h"
#include "core/CSSaveFile.h"
#include "platform/Application.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

enum class Target { Save, Backup, Checksum, Tail, TailAlone, Journal, All };
enum class Damage { Truncated, FlippedBit, Garbage, Missing };

const char* Name(Target t) {
  switch (t) {
    case Target::Save:
      return "save";
    case Target::Backup:
      return "backup";
    case Target::Checksum:
      return "checksum";
    case Target::Tail:
      return "tail";
    case Target::TailAlone:
      return "tail without backup";
    case Target::Journal:
      return "journal";
    case Target::All:
      return "all";
  }
  return "?";
}
const char* Name(Damage d) {
  switch (d) {
    case Damage::Truncated:
      return "truncated";
    case Damage::FlippedBit:
      return "flipped bit";
    case Damage::Garbage:
      return "garbage";
    case Damage::Missing:
      return "missing";
  }
  return "?";
}

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void Put(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Where the save's tail (ledger and checksum) starts.
size_t Tail(const std::string& bytes) {
  const size_t at = bytes.rfind("SLOTLED1");
  return at == std::string::npos ? bytes.size() : at;
}

// Damages `file`; `tail` aims at the save's checksum (its last 20 bytes), `ledger`
// at the whole tail from the ledger on, `slots` at each of the journal's two slots.
void Harm(const std::string& file, Damage d, bool tail, bool slots = false, bool ledger = false) {
  std::string bytes = Slurp(file);
  // Garbage over the tail's length, checksum and end mark, or all of it.
  const size_t from = ledger ? Tail(bytes) : tail ? bytes.size() - 20 : 0;
  if (ledger && d == Damage::Truncated) {
    bytes.resize(Tail(bytes) + 12);
    Put(file, bytes);
    return;
  }
  switch (d) {
    case Damage::Truncated:
      bytes.resize(tail ? bytes.size() - 10 : bytes.size() / 2);
      break;
    case Damage::FlippedBit:
      if (slots) {
        for (size_t at = 40; at < bytes.size(); at += CSJournalStore::kSlot) bytes[at] ^= 0x10;
      } else {
        bytes[tail ? bytes.size() - 14 : bytes.size() / 3] ^= 0x10;
      }
      break;
    case Damage::Garbage: {
      std::mt19937 rng(7);
      for (size_t i = from; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
      break;
    }
    case Damage::Missing:
      if (tail) {
        bytes.resize(Tail(bytes));  // as .NET would have written it
      } else {
        fs::remove(file);
        return;
      }
      break;
  }
  Put(file, bytes);
}

struct Row {
  Target target;
  Damage damage;
  float coins;         // the balance the game starts with
  bool levelOwed;      // the journal's level reward is still owed
  const char* notice;  // in what the player is told; empty: nothing is told
  bool keptAside;      // a damaged file was moved aside
};

// The table. The backup is read only when the save cannot be; a save without its
// tail reads as one written by .NET or an older game, but one whose tail is
// garbage does not. A flipped bit in the journal is one at the same place in each
// of its two slots: the one written is made good from its second copy, the one
// never written is damage that may have held the newest state.
const Row kTable[] = {
    {Target::Save, Damage::Truncated, 100, false, "went back to the save before it: 100", true},
    {Target::Save, Damage::FlippedBit, 100, false, "does not match its checksum", true},
    {Target::Save, Damage::Garbage, 100, false, "went back to the save before it: 100", true},
    {Target::Save, Damage::Missing, 100, false, "the saved game is missing", false},
    {Target::Backup, Damage::Truncated, 200, true, "", false},
    {Target::Backup, Damage::FlippedBit, 200, true, "", false},
    {Target::Backup, Damage::Garbage, 200, true, "", false},
    {Target::Backup, Damage::Missing, 200, true, "", false},
    {Target::Checksum, Damage::Truncated, 100, false, "went back to the save before it", true},
    {Target::Checksum, Damage::FlippedBit, 100, false, "does not match its checksum", true},
    {Target::Checksum, Damage::Garbage, 100, false, "went back to the save before it", true},
    {Target::Checksum, Damage::Missing, 200, true, "", false},
    // The whole tail, ledger keys and all: not to be taken for a file without one.
    {Target::Tail, Damage::Truncated, 100, false, "went back to the save before it", true},
    {Target::Tail, Damage::Garbage, 100, false, "went back to the save before it", true},
    {Target::TailAlone, Damage::Garbage, 200, true, "had no backup. Its record still reads", true},
    {Target::Journal, Damage::Truncated, 200, false, "could not be read and is lost", true},
    {Target::Journal, Damage::FlippedBit, 200, false, "could not be read and is lost", true},
    {Target::Journal, Damage::Garbage, 200, false, "could not be read and is lost", true},
    {Target::Journal, Damage::Missing, 200, false, "", false},
    {Target::All, Damage::Truncated, 0, false, "Nothing of them could be kept", true},
    {Target::All, Damage::FlippedBit, 0, false, "Nothing of them could be kept", true},
    {Target::All, Damage::Garbage, 0, false, "Nothing of them could be kept", true},
    {Target::All, Damage::Missing, 0, false, "", false},
};

class DamagedFiles : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    game.reset();
    Clear();
  }
  static void Clear() {
    for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
      if (e.path().filename().string().starts_with("settings.")) fs::remove_all(e.path());
  }
  CSGameSettings* Start() {
    game.reset();
    game = std::make_unique<HeadlessGame>();
    return GameObject::Create("Settings")->AddComponent<CSGameSettings>();
  }
  std::unique_ptr<HeadlessGame> game;
};

TEST_P(DamagedFiles, KeepWhatCanBeKeptAndSaySo) {
  const Row row = GetParam();
  const std::string where = std::string(Name(row.target)) + ", " + Name(row.damage);
  CSGameSettings* s = Start();
  Balance(100);
  Balance(200);
  ASSERT_TRUE(s->journal.LevelRewardOwed(2, 500));
  s->JournalChanged();
  s->FlushJournal();
  game.reset();

  const std::string save = SavePath();
  const std::string journal = save + ".journal";
  const bool all = row.target == Target::All;
  if (all || row.target == Target::Save) Harm(save, row.damage, false);
  if (all || row.target == Target::Backup) Harm(save + ".bak", row.damage, false);
  if (row.target == Target::Checksum) Harm(save, row.damage, true);
  if (row.target == Target::Tail || row.target == Target::TailAlone)
    Harm(save, row.damage, true, false, true);
  if (row.target == Target::TailAlone) fs::remove(save + ".bak");
  if (all || row.target == Target::Journal) Harm(journal, row.damage, false, true);

  s = Start();
  EXPECT_EQ(s->coins(), row.coins) << where;
  EXPECT_EQ(s->journal.levelReward().has_value(), row.levelOwed) << where;
  const std::string told = s->recoveryNotice();
  if (*row.notice) {
    EXPECT_NE(told.find(row.notice), std::string::npos) << where << ": " << told;
  } else {
    EXPECT_EQ(told, "") << where;
  }
  if (*row.notice && row.coins == 100) {
    EXPECT_NE(told.find("500 coins owed"), std::string::npos)
        << where << ": what the journal owed with the lost save is named: " << told;
  }
  bool aside = false;
  for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
    aside |= e.path().filename().string().find(".damaged-") != std::string::npos;
  EXPECT_EQ(aside, row.keptAside) << where;
  if (row.keptAside) {
    EXPECT_NE(told.find("kept as settings.dat"), std::string::npos) << told;
  }
  // The start's record is on disk, whole, and is read again as it is; it is checked
  // from the first save on (a file without its tail is left as it is until then).
  if (!(row.target == Target::Checksum && row.damage == Damage::Missing)) {
    EXPECT_TRUE(CSSaveFile::ReadContents(save).checked) << where;
  }
  s = Start();
  EXPECT_EQ(s->coins(), row.coins) << where;
  EXPECT_EQ(s->recoveryNotice(), "") << where << ": told once";
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFiles, ::testing::ValuesIn(kTable), [](const auto& info) {
  std::string name = std::string(Name(info.param.target)) + "_" + Name(info.param.damage);
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

// The journal's newest state damaged alone, the state before it whole and going
// with the same save (the level's reward owed single, then doubled by the video):
// the one before is never taken for it unsaid.
TEST_F(DamagedFiles, TheNewestJournalStateDamagedAloneIsToldAndNotTakenForTheOneBefore) {
  constexpr size_t kSecondCopy = (CSJournalStore::kSlot - 32) / 2;
  struct Case {
    const char* what;
    std::vector<size_t> flips;  // in the newest slot
    bool owed;                  // the doubled reward is still owed
    const char* notice;
  };
  const Case cases[] = {
      {"one copy", {60}, true, "its second copy was whole and is used: nothing is lost"},
      {"both copies", {60, kSecondCopy + 60}, false, "could not be read and is lost"},
  };
  for (const Case& c : cases) {
    Clear();
    CSGameSettings* s = Start();
    Balance(200);
    ASSERT_TRUE(s->journal.LevelRewardOwed(2, 500));
    s->JournalChanged();
    s->FlushJournal();  // slot 1
    ASSERT_TRUE(s->journal.AlertDoubled(CSJournal::Due::LevelReward));
    s->JournalChanged();
    s->FlushJournal();  // slot 0, the newest
    game.reset();
    const std::string journal = SavePath() + ".journal";
    std::string bytes = Slurp(journal);
    for (size_t at : c.flips) bytes[at] ^= 0x10;
    Put(journal, bytes);

    s = Start();
    EXPECT_EQ(s->coins(), 200) << c.what;
    ASSERT_EQ(s->journal.levelReward().has_value(), c.owed) << c.what;
    if (c.owed) {
      EXPECT_EQ(s->journal.levelReward()->coins, 1000) << c.what;
    }
    EXPECT_NE(s->recoveryNotice().find(c.notice), std::string::npos)
        << c.what << ": " << s->recoveryNotice();
    EXPECT_NE(s->recoveryNotice().find("kept as settings.dat.journal.damaged-"), std::string::npos)
        << c.what << ": " << s->recoveryNotice();
    s = Start();
    EXPECT_EQ(s->recoveryNotice(), "") << c.what << ": told once";
    EXPECT_EQ(s->journal.levelReward().has_value(), c.owed) << c.what;
  }
}

}  // namespace
}  // namespace slots
