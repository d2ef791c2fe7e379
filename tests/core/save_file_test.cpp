#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/CSSaveFile.h"
#include "platform/Application.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as empty.
std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// Writes around CSSaveFile, so no backup is made and the contents need not be a record.
void Spit(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Files in the folder named like `prefix` followed by anything.
std::vector<std::string> Named(const std::string& prefix) {
  // Directory order is unspecified, so callers rely on the count, or on an entry only when there
  // is exactly one.
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::path(prefix).parent_path()))
    if (e.path().string().starts_with(prefix)) out.push_back(e.path().string());
  return out;
}

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name becomes the folder name, so files set aside by another test are not counted
    // here. Clearing it first removes what an earlier run left.
    dir = fs::path(Application::persistentDataPath()) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = std::make_unique<CSSaveFile>((dir / "settings.dat").string());
    DeviceClock::Set(DateTime::FromCivil(2026, 5, 5, 12, 0, 0));
    Debug::ClearCaptured();
  }
  void TearDown() override { DeviceClock::UseSystemClock(); }

  // The install date comes from the pinned clock, so two records built with the same coins compare
  // equal.
  CSGameData Record(float coins) {
    CSGameData d;
    d.coins = coins;
    return d;
  }

  fs::path dir;
  std::unique_ptr<CSSaveFile> file;
};

TEST_F(SaveFile, AMissingFileStartsANewRecord) {
  const auto r = file->Load();
  // Missing is a separate result from Damaged, though neither supplies a record.
  EXPECT_EQ(r.source, CSSaveFile::Source::Missing);
  EXPECT_FALSE(r.data);
  EXPECT_TRUE(Debug::Contains("no save file: starting a new record"));
}

TEST_F(SaveFile, ASaveReadsBackAndKeepsThePreviousFileAsBackup) {
  ASSERT_TRUE(file->Save(Record(10)));
  ASSERT_TRUE(file->Save(Record(20)));
  const auto r = file->Load();
  EXPECT_EQ(r.source, CSSaveFile::Source::File);
  EXPECT_EQ(r.data->coins, 20);
  EXPECT_EQ(CSSaveFile::Read(file->backupPath()).coins, 10);
  // The temporary file must not outlive a successful save.
  EXPECT_FALSE(fs::exists(file->path() + ".tmp"));
}

TEST_F(SaveFile, AShorterRecordOverALongerFileReadsBack) {
  CSGameData many = Record(1);
  for (int i = 0; i < 50; ++i) many.timers[std::to_string(i) + "t"] = {many.installDate, {}, "x"};
  ASSERT_TRUE(file->Save(many));
  const auto longSize = fs::file_size(file->path());
  ASSERT_TRUE(file->Save(Record(2)));
  // Confirms that the second record really is shorter. The smaller size also shows that no tail of
  // the old file was left behind it.
  EXPECT_LT(fs::file_size(file->path()), longSize);
  // The loaded data is optional; if it were empty, the comparison would fail without reading
  // through it.
  EXPECT_EQ(file->Load().data, Record(2));
}

TEST_F(SaveFile, ADamagedFileIsMovedAsideAndTheBackupRestored) {
  ASSERT_TRUE(file->Save(Record(10)));
  ASSERT_TRUE(file->Save(Record(20)));
  std::string bytes = Slurp(file->path());
  // Half of a valid file stands for a write that was cut short: the start is sound but the record
  // does not end.
  bytes.resize(bytes.size() / 2);
  Spit(file->path(), bytes);

  const auto r = file->Load();
  EXPECT_EQ(r.source, CSSaveFile::Source::Backup);
  EXPECT_EQ(r.data->coins, 10);
  // The damaged file is kept, byte for byte, under a name that says so.
  const auto aside = Named(file->path() + ".damaged-20260505-120000");
  // Stops the test here if the count is wrong, because the next line reads the first entry.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Slurp(aside[0]), bytes);
  // The restored record is the file again.
  EXPECT_EQ(CSSaveFile::Read(file->path()).coins, 10);
  EXPECT_TRUE(Debug::Contains("save restored from the backup settings.dat.bak"));
}

TEST_F(SaveFile, WhenFileAndBackupAreDamagedBothAreKeptAndANewRecordStarts) {
  // Each round moves both files away, so the next one can plant new ones. The clock does not
  // advance, so the second round meets the same timestamp and still has to find unused names.
  for (int round = 0; round < 2; ++round) {  // the second round finds the first one's leftovers
    Spit(file->path(), "not a save");
    // An empty backup counts as damaged, not as missing, and is set aside as well.
    Spit(file->backupPath(), "");
    Debug::ClearCaptured();
    const auto r = file->Load();
    EXPECT_EQ(r.source, CSSaveFile::Source::Damaged);
    EXPECT_FALSE(r.data);
    EXPECT_TRUE(Debug::Contains("starting a new record"));
  }
  EXPECT_EQ(Named(file->path() + ".damaged-").size(), 2u);
  EXPECT_EQ(Named(file->backupPath() + ".damaged-").size(), 2u);
  // Loading only reports that a new record is needed; writing one is left to the caller.
  EXPECT_FALSE(fs::exists(file->path()));
}

TEST_F(SaveFile, ADamagedFileWithoutBackupSaysSo) {
  // The length is passed because the data begins with a zero byte, where a plain C string would
  // end.
  Spit(file->path(), std::string("\0\1\0\0\0\xff\xff\xff\xff\1\0\0\0\0\0\0\0\x20", 18));
  const auto r = file->Load();
  EXPECT_EQ(r.source, CSSaveFile::Source::Damaged);
  bool said = false;
  for (const auto& line : Debug::Captured())
    said |= line.text.find("unknown record kind 32") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_TRUE(Debug::Contains("no backup to restore"));
}

TEST_F(SaveFile, AFailedSaveLeavesTheOldFileAndSaysSo) {
  ASSERT_TRUE(file->Save(Record(10)));
  // A directory cannot be opened as a file for writing, so the save fails before it reaches the
  // real file.
  fs::create_directories(file->path() + ".tmp");  // in the way of the temporary file
  EXPECT_FALSE(file->Save(Record(20)));
  EXPECT_EQ(CSSaveFile::Read(file->path()).coins, 10);
  bool said = false;
  // Level and text are checked on the same line, so a matching message logged at a lower level
  // does not count.
  for (const auto& line : Debug::Captured())
    said |= line.level == LogLevel::Error && line.text.starts_with("save failed");
  EXPECT_TRUE(said);
}

TEST_F(SaveFile, ReadNamesTheFileAndTheReason) {
  try {
    // The folder is empty, so the file does not exist. Unlike Load, which returns a missing file
    // as a result, Read throws, and the message must say which file it was.
    CSSaveFile::Read(file->path());
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("settings.dat"), std::string::npos);
  }
}

// A file without a checksum is either one that never had it (written by .NET or an
// older game, maybe over a longer stream) or one of the game's that lost it. The
// second kind also lost the keys of what the ledger paid, so it never counts as
// the first: the backup's record and keys are used, or with no backup the record
// as it reads, said so.
TEST_F(SaveFile, AFileWithoutItsTailIsToldFromOneThatNeverHadIt) {
  CSLedgerRecord paid;
  paid.applied[CSCoinReason::Purchase] = {"tx-1"};
  CSLedgerRecord paidMore = paid;
  paidMore.applied[CSCoinReason::Purchase].push_back("tx-2");
  // The end of a longer stream, as a .NET writer leaves it over an older file.
  const std::string oldEnd = std::string("\x06\x07\x00\x00\x00", 5) + "more" + '\x0B';
  struct Case {
    const char* what;
    bool backup;        // an earlier save of the game's beside it
    std::string after;  // what follows the last save's stream in place of its tail
    CSSaveFile::Source source;
    float coins;
    bool keysKept;  // tx-1 is still known as paid
  };
  const Case cases[] = {
      {"garbage, a backup", true, std::string(48, '\x5a'), CSSaveFile::Source::Backup, 10, true},
      {"garbage ending as a stream does, a backup", true, std::string(40, '\x5a') + '\x0B',
       CSSaveFile::Source::Backup, 10, true},
      {"garbage, no backup", false, std::string(48, '\x5a'), CSSaveFile::Source::Salvaged, 20,
       false},
      {"nothing, a backup", true, "", CSSaveFile::Source::File, 20, true},
      {"a longer stream's end, no backup", false, oldEnd, CSSaveFile::Source::File, 20, false},
      {"nothing, no backup", false, "", CSSaveFile::Source::File, 20, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.backup) {
      ASSERT_TRUE(file->Save(Record(10), paid));
    }
    ASSERT_TRUE(file->Save(Record(20), paidMore));
    if (!c.backup) fs::remove(file->backupPath());
    std::string bytes = Slurp(file->path());
    bytes.resize(bytes.rfind("SLOTLED1"));
    Spit(file->path(), bytes + c.after);

    const auto r = file->Load();
    EXPECT_EQ(r.source, c.source) << c.what;
    ASSERT_TRUE(r.data) << c.what;
    EXPECT_EQ(r.data->coins, c.coins) << c.what;
    const auto& keys = r.ledger.applied;
    const bool kept =
        keys.count(CSCoinReason::Purchase) && keys.at(CSCoinReason::Purchase).front() == "tx-1";
    EXPECT_EQ(kept, c.keysKept) << c.what;
    // tx-2 was paid with the record that lost its tail; where that record is
    // not used its key is not either, so a delivery again pays it once.
    if (c.source == CSSaveFile::Source::Backup) {
      EXPECT_EQ(keys.at(CSCoinReason::Purchase).size(), 1u) << c.what;
    }
    const bool damaged = c.source != CSSaveFile::Source::File;
    EXPECT_EQ(!Named(file->path() + ".damaged-").empty(), damaged) << c.what;
    if (damaged) {
      EXPECT_EQ(r.error, "the end of the file, with its checksum, is damaged") << c.what;
      // What the start goes on with is checked from now on.
      EXPECT_TRUE(CSSaveFile::ReadContents(file->path()).checked) << c.what;
    }
  }
}

// What a write by another hand (slots-save write) keeps of the ledger: the file's
// own keys, or its backup's when the file lost its tail.
TEST_F(SaveFile, ARewriteKeepsTheKeysOfTheLastFileThatHadThem) {
  CSLedgerRecord paid;
  paid.applied[CSCoinReason::Purchase] = {"tx-1"};
  ASSERT_TRUE(file->Save(Record(10), paid));
  EXPECT_EQ(CSSaveFile::LedgerToKeep(file->path()), paid) << "its own";
  ASSERT_TRUE(file->Save(Record(20), paid));
  std::string bytes = Slurp(file->path());
  Spit(file->path(), bytes.substr(0, bytes.rfind("SLOTLED1")) + std::string(30, '\x33'));
  EXPECT_EQ(CSSaveFile::LedgerToKeep(file->path()), paid) << "the backup's";
  fs::remove(file->backupPath());
  EXPECT_EQ(CSSaveFile::LedgerToKeep(file->path()), CSLedgerRecord{}) << "none left";
}

}  // namespace
}  // namespace slots
