// A seeded storm of taps at random places and moments on every screen: whatever
// it opens, the game must always come back to a state where Spin (on a machine)
// or a machine tile (in the lobby) takes a tap, by answering what is on screen.
// SLOTS_STORM_SEED replays a seed; SLOTS_STORM_TAPS sets the taps per screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "SavedGame.h"
#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "platform/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/Selectable.h"

namespace slots {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kTaps = 600;  // the same storm, shorter, under the sanitizers
#else
constexpr int kTaps = 2500;
#endif

int Taps() {
  if (const char* s = std::getenv("SLOTS_STORM_TAPS")) return std::atoi(s);
  return kTaps;
}

uint64_t Seed(uint64_t fallback) {
  if (const char* s = std::getenv("SLOTS_STORM_SEED")) return std::strtoull(s, nullptr, 10);
  return fallback;
}

bool IsMachine(const std::string& scene) {
  return scene == "SevenSlots" || scene == "LuckyFarm" || scene == "Zombieland";
}

void Collect(GameObject* go, std::vector<Selectable*>& out) {
  if (!go->activeInHierarchy()) return;
  if (auto* s = go->GetComponent<Selectable>(); s && s->IsInteractable()) out.push_back(s);
  for (size_t i = 0; i < go->childCount(); ++i) Collect(go->child(i), out);
}

bool Under(const GameObject* go, const GameObject* root) {
  for (; go; go = go->parent())
    if (go == root) return true;
  return false;
}

class Storm {
 public:
  Storm(const std::string& scene, uint64_t seed) : _rng(seed) {
    CSGameData data;
    data.coins = 250000;
    data.firstLunch = 2;  // the welcome is played by its own tests
    EXPECT_TRUE(CSSaveFile(SavePath()).Save(data));
    game = HeadlessGame::Open(scene, seed);
    game->Step();
  }

  // What a tap at its centre would reach, and only those.
  std::vector<Selectable*> Reachable(const GameObject* under = nullptr) {
    std::vector<Selectable*> all, out;
    for (GameObject* root : game->world().roots()) Collect(root, all);
    PointerInput& input = game->pointer();
    for (Selectable* s : all) {
      if (under && !Under(s->gameObject(), under)) continue;
      const Vec2 c = s->gameObject()->transform().WorldCenter();
      if (input.HandlerAt(c) == static_cast<PointerHandler*>(s)) out.push_back(s);
    }
    return out;
  }

  bool Works(const char* path) {
    GameObject* go = game->Find(path);
    auto* s = go ? go->GetComponent<Selectable>() : nullptr;
    if (!s || !s->IsInteractable()) return false;
    return game->pointer().HandlerAt(go->transform().WorldCenter()) ==
           static_cast<PointerHandler*>(s);
  }

  // The way on: Spin or the lobby on a machine, a tile in the lobby, with nothing open.
  bool WayOn() {
    if (!ModalQueue::Current().Idle()) return false;
    const std::string& scene = game->world().activeScene();
    if (IsMachine(scene)) return Works("Canvas/BottomPanel/Spin") || Works("Canvas/TopPanel/Lobby");
    if (scene == "GameLobby") return Works("Canvas/Themes/SevenSlots");
    return false;
  }

  // Answers what is on screen, as a player would, until there is a way on.
  bool Recover(double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += 0.25) {
      if (WayOn()) return true;
      GameObject* top = ModalQueue::Current().top();
      std::vector<Selectable*> choices = Reachable(top);
      // What lies over the modal (an open list's cover) is tapped too.
      if (choices.empty() && (top || !IsMachine(game->world().activeScene())))
        choices = Reachable();
      if (!choices.empty() && Pick(3) == 0) {
        Selectable* s = choices[Pick(choices.size())];
        game->TapAt(s->gameObject()->transform().WorldCenter());
      }
      game->RunFor(0.25);
    }
    return WayOn();
  }

  void Act() {
    const size_t kind = Pick(100);
    if (kind < 45) {
      std::vector<Selectable*> choices = Reachable();
      if (!choices.empty()) {
        game->TapAt(choices[Pick(choices.size())]->gameObject()->transform().WorldCenter());
        ++taps;
      }
    } else if (kind < 85) {
      game->TapAt(RandomPoint());
      ++taps;
    } else if (kind < 90) {
      // Two quick taps at one place.
      const Vec2 p = RandomPoint();
      game->TapAt(p);
      game->TapAt(p);
      taps += 2;
    } else if (kind < 95) {
      // A long press: autospin on a Spin button.
      PointerInput& input = game->pointer();
      const Vec2 p = RandomPoint();
      input.PointerDown(p);
      game->RunFor(0.2 + 1.5 * Unit());
      input.PointerUp(p);
      ++taps;
    } else if (kind < 97) {
      game->AdvanceClock(TimeSpan::FromMinutes(static_cast<double>(Pick(24 * 60))));
    }
    const size_t wait = Pick(10);
    game->RunFor(wait < 7 ? Pick(12) / 60.0 : wait < 9 ? Unit() * 2 : 3 + Unit() * 5);
  }

  // For a failure: what the player could tap on the modal on top.
  std::string OnTop() {
    GameObject* top = ModalQueue::Current().top();
    if (!top) return "none";
    std::string out = top->name() + " [";
    for (Selectable* s : Reachable(top)) out += s->gameObject()->name() + " ";
    std::vector<Selectable*> all;
    Collect(top, all);
    out += "] of [";
    for (Selectable* s : all) {
      out += s->gameObject()->name();
      Graphic* hit = game->pointer().Raycast(s->gameObject()->transform().WorldCenter());
      if (hit) out += "(under " + hit->gameObject()->name() + ")";
      out += " ";
    }
    return out + "]";
  }

  std::unique_ptr<HeadlessGame> game;
  int taps = 0;

 private:
  size_t Pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(_rng) : 0; }
  double Unit() { return std::uniform_real_distribution<double>(0, 1)(_rng); }
  Vec2 RandomPoint() {
    return {static_cast<float>(Unit() * 1920 - 960), static_cast<float>(Unit() * 1080 - 540)};
  }
  std::mt19937_64 _rng;
};

class TapStorm : public ::testing::TestWithParam<const char*> {};

TEST_P(TapStorm, AlwaysComesBackToAWayOn) {
  const std::string scene = GetParam();
  const uint64_t seed = Seed(std::hash<std::string>{}(scene) % 100000);
  std::cout << scene << ": storm seed " << seed << " (SLOTS_STORM_SEED=" << seed << " replays it), "
            << Taps() << " taps\n";
  Storm storm(scene, seed);
  int checks = 0;
  while (storm.taps < Taps()) {
    storm.Act();
    const float coins = CSGameSettings::instance->coins();
    ASSERT_TRUE(std::isfinite(coins) && coins >= 0) << "after " << storm.taps << " taps";
    // Every few hundred taps, and at the end: the way on is always there to find.
    if (storm.taps / 250 > checks || storm.taps >= Taps()) {
      checks = storm.taps / 250;
      ASSERT_TRUE(storm.Recover(240))
          << "no way on after " << storm.taps << " taps, in " << storm.game->world().activeScene()
          << ", top modal " << storm.OnTop() << ", waiting " << ModalQueue::Current().waiting();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TapStorm,
                         ::testing::Values("GameLobby", "SevenSlots", "LuckyFarm", "Zombieland"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace slots
