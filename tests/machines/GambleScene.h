#pragma once
// A machine screen with the card gamble, for the gamble tests: the coin bank,
// the bet panel holding the pending win, the gamble panel and its alert from
// the screen's own builder, and deals scripted card by card.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "machines/cards/CSCSGamble.h"
#include "machines/cards/CSCard.h"
#include "machines/cards/CSZLGambleAlert.h"
#include "machines/cards/CSZLGambleContent.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "panels/PanelTestScene.h"
#include "platform/Random.h"
#include "scenes/GamblePanel.h"

namespace slots::testing {

// One deal as it should come out: the face-up first card and the four face-down ones.
struct ScriptedDeal {
  CSCardValue first;
  std::array<CSCardValue, 4> down;
};

// The raw draw that makes Range(0, span) give `k`.
inline uint32_t RawFor(int k, int span) {
  return static_cast<uint32_t>(((2 * static_cast<uint64_t>(k) + 1) << 32) /
                               (2 * static_cast<uint64_t>(span)));
}

// The draws of the given deals, in the order a deal makes them.
inline std::vector<uint32_t> DrawsFor(const std::vector<ScriptedDeal>& deals) {
  std::vector<uint32_t> raw;
  for (const ScriptedDeal& d : deals) {
    raw.push_back(RawFor(d.first.suitIndex(), kSuitCount));
    raw.push_back(RawFor(d.first.rankIndex() - static_cast<int>(CSRank::Three),
                         static_cast<int>(CSRank::King) - static_cast<int>(CSRank::Three)));
    std::vector<CSCardValue> deck = CSZLGambleContent::FullDeck();
    for (const CSCardValue& v : d.down) {
      int at = 0;
      while (deck[static_cast<size_t>(at)] != v) ++at;
      raw.push_back(RawFor(at, static_cast<int>(deck.size())));
      deck.erase(deck.begin() + at);
    }
  }
  return raw;
}

class GambleTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    sound->sounds.push_back({"card_place", false, 1.0f, {}});
    sound->sounds.back().AddSource(sound->gameObject()->AddComponent<AudioSource>());
    Build([&] {
      GameObject* canvas = Make("Canvas");
      canvas->transform().size({1920, 1080});
      bank = Make<CSBankCoinPanel>("Coins", canvas);
      bank->text = Make<Label>("Text", bank->gameObject());
      GameObject* bottom = Make("BottomPanel", canvas);
      bottomPanel = bottom->AddComponent<CSBottomPanel>();
      bottomPanel->coins = bank;
      spin = Make<Button>("Spin", bottom);
      bottomPanel->spinButton = spin;
      auto* spinImage = spin->gameObject()->AddComponent<Image>();
      spinImage->raycastTarget = true;
      spin->gameObject()->transform().size({200, 200});
      panel = BuildGamblePanel(canvas, bottomPanel, bank);
    });
    game.Step();
  }

  void Script(const std::vector<ScriptedDeal>& deals) {
    Random::SetSource(std::make_unique<ScriptedRandom>(DrawsFor(deals)));
  }
  void TearDown() override { Random::SetSource(nullptr); }

  // Opens the gamble with `stake` as the machine's pending win, until the first deal takes input.
  void Open(float stake) {
    bottomPanel->win(stake);
    panel.gamble->Appear(stake, nullptr);
    ASSERT_TRUE(WaitForDeal());
  }
  bool WaitForDeal() {
    return game.RunUntil(
        [&] { return panel.gamble->content() && panel.gamble->content()->enable(); }, 5);
  }
  CSCard* Card(size_t i) const {
    return panel.gamble->content() ? panel.gamble->content()->card(i) : nullptr;
  }
  bool TapCard(size_t i) {
    return game.Tap("Canvas/Gamble/Board/Cards/Deal/Card " + std::to_string(i));
  }

  CSBankCoinPanel* bank = nullptr;
  CSBottomPanel* bottomPanel = nullptr;
  Button* spin = nullptr;
  GamblePanel panel;
};

}  // namespace slots::testing
