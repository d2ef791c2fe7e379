// The journal's file: two slots written in place; a torn or foreign slot is as
// good as none, and the state that goes with the save is the one used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/CSJournal.h"
#include "platform/Application.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

CSJournalEntry Entry(float coins, float pending) {
  CSJournalEntry e{{coins, 10, 2}, {}};
  e.state.pendingWin = pending;
  e.state.spin = CSJournal::Spin{"classic_seven", 100, 42, false, {}};
  e.state.spin->shown[1] = {3, 4, 5};
  return e;
}

class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    path = (fs::path(Application::persistentDataPath()) / "test.journal").string();
    fs::remove_all(path);
  }
  std::string path;
};

TEST_F(Journal, TheLastTwoStatesReadBackAndTheOneThatGoesWithTheSaveIsPicked) {
  {
    CSJournalStore store(path);
    ASSERT_TRUE(store.Write(Entry(100, 5)));
    ASSERT_TRUE(store.Write(Entry(200, 6)));
    ASSERT_TRUE(store.Write(Entry(300, 7)));
  }
  CSJournalStore store(path);
  const CSJournalFile file = store.Read();
  ASSERT_TRUE(file.current && file.previous);
  EXPECT_EQ(file.current->state, Entry(300, 7).state);
  EXPECT_EQ(file.previous->state, Entry(200, 6).state);
  EXPECT_EQ(file.Pick({300, 10, 2})->pendingWin, 7);
  EXPECT_EQ(file.Pick({200, 10, 2})->pendingWin, 6);
  EXPECT_FALSE(file.Pick({100, 10, 2})) << "older than both: gone";
  EXPECT_FALSE(file.Pick({300, 10, 3})) << "another level: not this save's";
  // The sequence goes on from what was read: the next write replaces the older slot.
  ASSERT_TRUE(store.Write(Entry(400, 8)));
  const CSJournalFile next = CSJournalStore(path).Read();
  EXPECT_EQ(next.current->state.pendingWin, 8);
  EXPECT_EQ(next.previous->state.pendingWin, 7);
}

TEST_F(Journal, ATornOrForeignSlotIsAsGoodAsNone) {
  {
    CSJournalStore store(path);
    ASSERT_TRUE(store.Write(Entry(100, 5)));  // slot 1
    ASSERT_TRUE(store.Write(Entry(200, 6)));  // slot 0
  }
  {  // a kill half way through the write of slot 0
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(40);
    f.put('#');
  }
  CSJournalFile file = CSJournalStore(path).Read();
  ASSERT_TRUE(file.current);
  EXPECT_EQ(file.current->state.pendingWin, 5);
  EXPECT_FALSE(file.previous);

  std::ofstream(path, std::ios::trunc) << "{\"current\": \"not ours\"}";
  file = CSJournalStore(path).Read();
  EXPECT_FALSE(file.current || file.previous);

  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  file = CSJournalStore(path).Read();  // a pipe would block for ever
  EXPECT_FALSE(file.current || file.previous);
  CSJournalStore store(path);
  EXPECT_FALSE(store.Write(Entry(1, 1))) << "only a regular file is written";
  fs::remove(path);
}

TEST_F(Journal, AnEntryTooLargeForASlotIsRefused) {
  CSJournalEntry e = Entry(1, 1);
  e.state.spin->machine = std::string(5000, 'x');
  EXPECT_FALSE(CSJournalStore(path).Write(e));
}

}  // namespace
}  // namespace slots
