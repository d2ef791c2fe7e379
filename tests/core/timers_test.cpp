/*
 * Drives the countdown timers with a clock the tests move by hand, and compares the timer table
 * with the save file. Creating or destroying a timer only queues the change; the next frame
 * applies it, stores it and announces a new timer. Watchers subscribed to a timer get the seconds
 * left on each frame and one stop at the end. Most tests therefore follow the same order: request,
 * step one frame, then look. Starting the game again on the same files shows what survives a
 * restart.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessGame.h"
#include "core/CSGameSettings.h"
#include "core/CSTime.h"
#include "core/CSTimerManager.h"
#include "platform/Application.h"

namespace slots {
namespace {

namespace fs = std::filesystem;

// Keeps what a timer reports. The percentage is read inside the tick, so percents[i] always
// belongs to ticks[i].
struct Watcher : ICSTimer {
  std::vector<double> ticks, stops;
  std::vector<float> percents;
  void TimerTick(CSTimer* t, double s) override {
    ticks.push_back(s);
    percents.push_back(t->percent);
  }
  void TimerStop(CSTimer*, double s) override { stops.push_back(s); }
};

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removes by prefix, so files kept beside the save, such as its backup, cannot bring back
    // timers from an earlier test.
    for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
      if (e.path().filename().string().starts_with("settings.dat")) fs::remove_all(e.path());
    Boot();
  }
  void TearDown() override { game.reset(); }

  // The start-up scene: settings first, then the timer manager.
  void Boot() {
    // The old game is destroyed first; a plain assignment would build the new one while the old
    // still exists. The save file stays, which makes a second call a restart. Timer pointers taken
    // from the manager before the call must not be used after it.
    game.reset();
    game = std::make_unique<HeadlessGame>();
    GameObject* services = GameObject::Create("Services");
    settings = services->AddComponent<CSGameSettings>();
    timers = services->AddComponent<CSTimerManager>();
  }
  std::string Path() const { return settings->FilePath(); }
  // Reads the file afresh on each call, so it shows what was really written and not what the
  // settings hold in memory.
  CSGameData OnDisk() const { return CSSaveFile::Read(Path()); }

  std::unique_ptr<HeadlessGame> game;
  CSGameSettings* settings = nullptr;
  CSTimerManager* timers = nullptr;
};

TEST_F(Timers, ANewTimerIsRegisteredAndStoredAtTheNextFrame) {
  std::vector<std::string> created;
  // The event is static and outlives the game, while the listener refers to a local vector, so it
  // has to be removed before the test returns.
  auto handle = CSTimerManager::TimerCreatedEvent.Add(
      [&](CSTimer*, const std::string& key) { created.push_back(key); });
  auto timer = timers->CreatePresentTimer(30);
  ASSERT_TRUE(timer);
  // The caller already holds the timer, but until the next frame neither the table nor the file
  // knows it.
  EXPECT_EQ(timers->GetPresentTimer(), nullptr);
  EXPECT_TRUE(OnDisk().timers.empty());
  game->Step();
  EXPECT_EQ(timers->GetPresentTimer(), timer.get());
  EXPECT_EQ(created, std::vector<std::string>{"present"});
  const CSTimerData stored = OnDisk().timers.at("present");
  EXPECT_EQ(stored.startDate, HeadlessGame::DefaultStart());
  EXPECT_EQ(stored.time, TimeSpan::FromMinutes(30));
  EXPECT_EQ(stored.key, "present");
  EXPECT_FALSE(timers->CreatePresentTimer(30)) << "the key is registered";
  CSTimerManager::TimerCreatedEvent.Remove(handle);
}

TEST_F(Timers, OnlyTheFirstOfTwoCreationsInAFrameIsKept) {
  // Neither key is registered yet, so both calls return a timer. The frame then keeps the first,
  // and 24 hours are stored, not 1.
  auto a = timers->CreateWheelTimer(24);
  auto b = timers->CreateWheelTimer(1);
  ASSERT_TRUE(a && b);
  game->Step();
  EXPECT_EQ(timers->GetWheelTimer(), a.get());
  EXPECT_EQ(OnDisk().timers.at("wheel").time, TimeSpan::FromHours(24));
}

TEST_F(Timers, WatchersSeeTheRemainingTimeAndOneStop) {
  timers->CreateTimerMinutes(10, "limitvideo");
  game->Step();
  Watcher w;
  EXPECT_TRUE(timers->SubsricbeToTimer(&w, "limitvideo"));
  EXPECT_TRUE(timers->TimerForKey("limitvideo")->running());
  game->Step();
  ASSERT_EQ(w.ticks.size(), 1u);
  // The timer starts when it is created. One frame registered it and a second one ticked it, so
  // two frames are gone from the 600 seconds.
  EXPECT_NEAR(w.ticks[0], 600 - 2 * HeadlessGame::kFrame, 1e-6);
  EXPECT_NEAR(w.percents[0], 0, 1e-4);

  // Taking off the two frames already spent brings the elapsed time to 300 of 600 seconds, and a
  // step of length 0 adds nothing, so the share is one half.
  game->AdvanceClock(TimeSpan::FromMinutes(5) - TimeSpan::FromSeconds(2 * HeadlessGame::kFrame));
  game->Step(0);
  EXPECT_NEAR(w.percents.back(), 0.5, 1e-4);

  game->AdvanceClock(TimeSpan::FromMinutes(5));  // past the end
  game->Step();
  // A second frame past the end would show a repeated stop.
  game->Step();
  EXPECT_EQ(w.stops, std::vector<double>{0.0}) << "stopped once, then detached";
  CSTimer* t = timers->TimerForKey("limitvideo");
  ASSERT_NE(t, nullptr) << "an ended timer stays registered until destroyed";
  EXPECT_FALSE(t->running());
  EXPECT_EQ(t->percent, 1);
  EXPECT_TRUE(OnDisk().timers.count("limitvideo"));

  timers->DestroyTimer(t);
  game->Step();
  EXPECT_EQ(timers->TimerForKey("limitvideo"), nullptr);
  EXPECT_FALSE(OnDisk().timers.count("limitvideo"));
}

TEST_F(Timers, AnUnwatchedTimerIsNeverTickedButItsEndStillPasses) {
  auto t = timers->CreatePresentTimer(1);
  game->Step();
  game->AdvanceClock(TimeSpan::FromMinutes(2));
  game->Step();
  // The share is worked out only in a tick, and without a watcher there is none, so it stays 0
  // even after the end.
  EXPECT_EQ(t->percent, 0) << "never ticked";
  Watcher w;
  timers->SubsricbeToPresentTimer(&w);
  game->Step();
  EXPECT_TRUE(w.ticks.empty());
  EXPECT_EQ(w.stops, std::vector<double>{0.0});
}

TEST_F(Timers, SettingTheClockBackLengthensTheWait) {
  timers->CreatePresentTimer(30);
  game->Step();
  Watcher w;
  timers->SubsricbeToPresentTimer(&w);
  game->Step();
  const double before = w.ticks.back();
  // The remaining time is the end date minus the clock, so one hour back adds 3600 seconds with no
  // upper limit. The tolerance covers the frame that passes meanwhile.
  game->AdvanceClock(-TimeSpan::FromHours(1));
  game->Step();
  EXPECT_NEAR(w.ticks.back(), before + 3600, 0.1);
  EXPECT_EQ(w.percents.back(), 0) << "clamped at the start";
}

TEST_F(Timers, ARunningTimerSurvivesARestartAndAWaitThatEndedWhileClosed) {
  timers->CreatePresentTimer(30);
  game->Step();
  const DateTime end = timers->GetPresentTimer()->endDate;

  Boot();
  ASSERT_NE(timers->GetPresentTimer(), nullptr) << "rebuilt from the save at once";
  EXPECT_EQ(timers->GetPresentTimer()->endDate, end);
  // Watchers are not saved. The rebuilt timer keeps its end date but counts as running only after
  // someone subscribes again.
  EXPECT_FALSE(timers->GetPresentTimer()->running());

  Boot();  // an hour later
  // The wait is 30 minutes, so the clock is past its end before the first frame, and the watcher
  // gets the stop without a tick.
  game->AdvanceClock(TimeSpan::FromHours(1));
  Watcher w;
  timers->SubsricbeToPresentTimer(&w);
  game->Step();
  EXPECT_TRUE(w.ticks.empty());
  EXPECT_EQ(w.stops, std::vector<double>{0.0});
}

TEST_F(Timers, DestroyAndCreateOfOneKeyInAFrameLeavesNoTimer) {
  timers->CreatePresentTimer(30);
  game->Step();
  timers->DestroyPresentTimer();
  EXPECT_TRUE(timers->CreatePresentTimer(30) == nullptr) << "still registered this frame";
  // Hands a timer with the same key straight to the manager after the create call has refused. The
  // pending destroy still wins, in the table and in the file.
  timers->AddTimer(std::make_shared<CSTimer>(CSTime::Now(), TimeSpan::FromMinutes(5), "present"));
  game->Step();
  EXPECT_EQ(timers->GetPresentTimer(), nullptr);
  EXPECT_FALSE(OnDisk().timers.count("present"));
}

TEST_F(Timers, UnknownKeysChangeNothing) {
  Watcher w;
  EXPECT_FALSE(timers->SubsricbeToTimer(&w, "nothing"));
  timers->UnsubsricbeFromTimer(&w, "nothing");
  timers->DestroyTimerForKey("nothing");
  // Carries a known key but was never given to the manager, so destroying it must change nothing.
  CSTimer stray(CSTime::Now(), TimeSpan::FromMinutes(1), "present");
  timers->DestroyTimer(&stray);
  // With the file gone, any save during the step would create it again and be noticed.
  fs::remove(Path());
  game->Step();
  EXPECT_FALSE(fs::exists(Path())) << "nothing was stored, nothing written";
}

// Callbacks may create and destroy timers; the table changes at the next frame.
TEST_F(Timers, CallbacksMayCreateAndDestroyTimers) {
  // Calls back into the manager from inside its own tick and stop, which works only because the
  // table is not changed while timers are being ticked.
  struct Chain : ICSTimer {
    CSTimerManager* m;
    int stops = 0;
    void TimerTick(CSTimer*, double) override { m->CreateTimerMinutes(1, "next"); }
    void TimerStop(CSTimer* t, double) override {
      ++stops;
      m->DestroyTimer(t);
    }
  } chain;
  chain.m = timers;
  // Runs for every timer registered, including those it asked for itself: "next" leads to "next+",
  // which leads to "next++" a frame later.
  auto handle = CSTimerManager::TimerCreatedEvent.Add(
      [&](CSTimer*, const std::string& key) { timers->CreateTimerMinutes(2, key + "+"); });
  timers->CreatePresentTimer(1);
  game->Step();
  timers->SubsricbeToPresentTimer(&chain);
  game->Step();  // ticks: "next" queued
  game->Step();  // "next" registered; its listener queues "next+"
  EXPECT_NE(timers->TimerForKey("next"), nullptr);
  game->Step();
  EXPECT_NE(timers->TimerForKey("next+"), nullptr);
  game->AdvanceClock(TimeSpan::FromMinutes(1));
  // This frame delivers the stop, whose callback queues the destroy; the following one removes the
  // timer.
  game->Step();
  game->Step();
  EXPECT_EQ(chain.stops, 1);
  EXPECT_EQ(timers->GetPresentTimer(), nullptr);
  CSTimerManager::TimerCreatedEvent.Remove(handle);
}

TEST(Timer, SubscribeAndUnsubscribeMarkItRunning) {
  // The clock is shared by the whole program. It is fixed here so that repeated readings of the
  // time agree, and handed back to the system at the end.
  DeviceClock::Set(HeadlessGame::DefaultStart());
  CSTimer t(CSTime::Now(), 2, "wheel");
  EXPECT_EQ(t.endDate, CSTime::Now() + TimeSpan::FromHours(2));
  EXPECT_EQ(t.TotalSeconds(), 7200);
  Watcher a, b;
  t.Subscribe(nullptr);
  EXPECT_FALSE(t.running());
  t.Subscribe(&a);
  t.Subscribe(&b);
  // One watcher of two remains, so the timer still counts as running; removing the last one ends
  // that, and further ticks reach nobody.
  t.Unsubscribe(&a);
  EXPECT_TRUE(t.running());
  t.Tick();
  EXPECT_TRUE(a.ticks.empty());
  EXPECT_EQ(b.ticks.size(), 1u);
  t.Unsubscribe(&b);
  EXPECT_FALSE(t.running());
  t.Tick();
  EXPECT_EQ(b.ticks.size(), 1u);
  DeviceClock::UseSystemClock();
}

}  // namespace
}  // namespace slots
