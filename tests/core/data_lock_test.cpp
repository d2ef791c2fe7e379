// Two copies of the game on one data folder, as two real processes: the second
// says so and does not start, the save tool does not write under a running game,
// and the first copy's coins are what it saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "HeadlessGame.h"
#include "core/CSDataLock.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "platform/Application.h"

extern char** environ;

namespace slots {
namespace {

namespace fs = std::filesystem;

std::string FileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Process {
  pid_t pid = -1;
  int input = -1;  // its standard input: closing it ends a `--script -` game
};

// Starts `argv` with SLOTS_DATA_DIR=folder and its output in `out`.
Process Spawn(std::vector<std::string> argv, const std::string& folder, const std::string& out) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> env = {"SLOTS_DATA_DIR=" + folder, "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e)
    if (!std::string(*e).starts_with("SLOTS_DATA_DIR=")) env.push_back(*e);
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  Process p;
  if (posix_spawn(&p.pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) p.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  p.input = fds[1];
  return p;
}

int Wait(Process& p) {
  if (p.input >= 0) ::close(p.input);
  p.input = -1;
  int status = 0;
  if (::waitpid(p.pid, &status, 0) != p.pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether some process holds the folder's lock, asked without taking it for long.
bool Locked(const std::string& folder) {
  const int fd = ::open((fs::path(folder) / CSDataLock::kFileName).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

class TwoCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (fs::path(Application::persistentDataPath()) / "shared").string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    CSGameData d;
    d.coins = 5000;
    d.firstLunch = 2;
    ASSERT_TRUE(CSSaveFile(Save()).Save(d));
  }
  void TearDown() override {
    if (first.pid > 0) {
      ::kill(first.pid, SIGKILL);
      Wait(first);
    }
    fs::remove_all(folder);
  }
  std::string Save() const { return (fs::path(folder) / CSGameSettings::kFileName).string(); }
  std::string Out(const char* name) const { return (fs::path(folder) / name).string(); }
  // The first copy: started, holding the folder, waiting for commands.
  void StartFirst() {
    first = Spawn({SLOTS_GAME_BINARY, "--headless", "--script", "-"}, folder, Out("first.out"));
    ASSERT_GT(first.pid, 0);
    for (int i = 0; i < 2000 && !Locked(folder); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a real process starting up
    ASSERT_TRUE(Locked(folder)) << FileText(Out("first.out"));
  }

  std::string folder;
  Process first;
};

TEST_F(TwoCopies, TheSecondCopySaysSoAndDoesNotStart) {
  StartFirst();
  Process second =
      Spawn({SLOTS_GAME_BINARY, "--headless", "--frames", "30"}, folder, Out("second.out"));
  ASSERT_GT(second.pid, 0);
  EXPECT_EQ(Wait(second), 4);
  const std::string said = FileText(Out("second.out"));
  EXPECT_NE(said.find("already running (process " + std::to_string(first.pid) + ")"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("ran 30 frames"), std::string::npos) << "it did not run";
  EXPECT_EQ(CSSaveFile::Read(Save()).coins, 5000);

  // Once the first copy is gone (however it went) the folder is free again.
  ::kill(first.pid, SIGKILL);
  Wait(first);
  first = {};
  EXPECT_FALSE(Locked(folder));
  Process third =
      Spawn({SLOTS_GAME_BINARY, "--headless", "--frames", "30"}, folder, Out("third.out"));
  EXPECT_EQ(Wait(third), 0) << FileText(Out("third.out"));
  EXPECT_EQ(CSSaveFile::Read(Save()).coins, 5000);
}

TEST_F(TwoCopies, TheSaveToolDoesNotWriteUnderARunningGame) {
  StartFirst();
  const std::string before = FileText(Save());
  std::ofstream(Out("record.json")) << R"({"coins": 999999})";
  const std::string cmd = std::string(SLOTS_SAVE_BINARY) + " write '" + Save() + "' < '" +
                          Out("record.json") + "' 2> '" + Out("tool.err") + "'";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_NE(FileText(Out("tool.err")).find("the game is running"), std::string::npos)
      << FileText(Out("tool.err"));
  EXPECT_EQ(FileText(Save()), before);
  ::kill(first.pid, SIGKILL);
  Wait(first);
  first = {};
  EXPECT_EQ(std::system(cmd.c_str()), 0) << FileText(Out("tool.err"));
  EXPECT_EQ(CSSaveFile::Read(Save()).coins, 999999);
}

// Whatever else loads the settings while another process plays: it reads the
// record, says why it keeps nothing, and never writes.
TEST_F(TwoCopies, ASettingsServiceUnderAnotherCopyReadsButNeverSaves) {
  StartFirst();
  const std::string before = FileText(Save());
  setenv("SLOTS_DATA_DIR", folder.c_str(), 1);
  {
    HeadlessGame game;
    auto* s = GameObject::Create("Settings")->AddComponent<CSGameSettings>();
    EXPECT_EQ(s->coins(), 5000);
    EXPECT_TRUE(s->savesHeld());
    EXPECT_NE(s->saveProblem().find("already running"), std::string::npos) << s->saveProblem();
    EXPECT_TRUE(s->ledger.Apply(s->ledger.Fresh(CSCoinReason::Reward, 100)));
    s->music(!s->music());
  }
  const std::string own = (fs::path(folder).parent_path()).string();
  setenv("SLOTS_DATA_DIR", own.c_str(), 1);
  EXPECT_EQ(FileText(Save()), before) << "nothing written over the other copy's save";
}

}  // namespace
}  // namespace slots
