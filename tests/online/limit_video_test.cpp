#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "core/CSTimerManager.h"
#include "online/CSGameLimitVideoAd.h"
#include "platform/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace slots {
namespace {

// The free coin pack's lock as a store shows it, over the save file of a
// device that may be restarted.
class VideoLock : public testing::Test {
 protected:
  void SetUp() override { CSSaveFile(SavePath()).Delete(); }

  // A fresh start of the game, `later` after the first one began.
  void Launch(TimeSpan later = {}) {
    game.reset();
    game = std::make_unique<HeadlessGame>();
    game->AdvanceClock(later);
    game->world().Build([&] {
      GameObject* services = GameObject::Create("Services");
      settings = services->AddComponent<CSGameSettings>();
      timers = services->AddComponent<CSTimerManager>();
      GameObject* pack = GameObject::Create("FreePack");
      toggle = pack->AddComponent<Toggle>();
      label = GameObject::Create("Label", pack)->AddComponent<Label>("FREE PACK");
      lock = pack->AddComponent<CSGameLimitVideoAd>();
      lock->label = Ref<Label>(label);
      lock->hours = 4;
    });
  }
  void Step() { game->Step(); }
  bool Locked() const { return !toggle->interactable(); }

  std::unique_ptr<HeadlessGame> game;
  CSGameSettings* settings = nullptr;
  CSTimerManager* timers = nullptr;
  Toggle* toggle = nullptr;
  Label* label = nullptr;
  CSGameLimitVideoAd* lock = nullptr;
};

TEST_F(VideoLock, FreeUntilAnAdHasPaidThenCountsDown) {
  Launch();
  EXPECT_FALSE(Locked());
  EXPECT_EQ(label->text(), "Free");

  lock->CreateTimer();
  Step();  // the manager registers it
  EXPECT_TRUE(Locked());
  ASSERT_NE(timers->TimerForKey("limitvideo"), nullptr);
  Step();
  EXPECT_EQ(label->text(), "03:59:59");
  game->AdvanceClock(TimeSpan::FromMinutes(90));
  Step();
  EXPECT_EQ(label->text(), "02:29:59");

  // A second lock while one runs does not restart it.
  lock->CreateTimer();
  Step();
  Step();
  EXPECT_EQ(label->text(), "02:29:59");

  game->AdvanceClock(TimeSpan::FromHours(3));
  Step();
  EXPECT_FALSE(Locked());
  EXPECT_EQ(label->text(), "Free");
  Step();
  EXPECT_EQ(timers->TimerForKey("limitvideo"), nullptr) << "the ended lock is removed";
  EXPECT_EQ(CSSaveFile(SavePath()).Load().data->timers.count("limitvideo"), 0u);

  // And it can be locked again.
  lock->CreateTimer();
  Step();
  Step();
  EXPECT_TRUE(Locked());
  EXPECT_EQ(label->text(), "03:59:59");
}

TEST_F(VideoLock, TheLockSurvivesARestart) {
  Launch();
  lock->CreateTimer();
  Step();
  ASSERT_TRUE(Locked());

  // Back an hour later: locked from the first frame, with the time that is left.
  Launch(TimeSpan::FromHours(1));
  EXPECT_TRUE(Locked()) << "locked before any tick";
  EXPECT_EQ(label->text(), "04:00:00") << "the full length until the first tick";
  Step();
  EXPECT_TRUE(Locked());
  EXPECT_EQ(label->text(), "02:59:59");

  // Back after the lock has run out.
  Launch(TimeSpan::FromHours(5));
  Step();
  EXPECT_FALSE(Locked());
  EXPECT_EQ(label->text(), "Free");
  Step();
  Launch(TimeSpan::FromHours(5));
  Step();
  EXPECT_FALSE(Locked());
  EXPECT_EQ(settings->data.timers.count("limitvideo"), 0u);
}

TEST_F(VideoLock, HiddenItStopsWatching) {
  Launch();
  lock->CreateTimer();
  Step();
  Step();
  lock->gameObject()->SetActive(false);
  EXPECT_EQ(label->text(), "03:59:59") << "already locked: hiding changes nothing";
  EXPECT_TRUE(Locked());
  game->AdvanceClock(TimeSpan::FromMinutes(10));
  Step();
  EXPECT_EQ(label->text(), "03:59:59") << "no ticks while hidden";
  lock->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(label->text(), "03:49:59");

  // Other timers leave it alone.
  timers->CreateTimerHour(1, "wheel");
  Step();
  EXPECT_TRUE(Locked());
  EXPECT_NE(label->text(), "Free");
}

}  // namespace
}  // namespace slots
