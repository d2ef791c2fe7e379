#pragma once
// The card gamble as a machine screen drops it in: the gamble panel with its
// deals and the alert that pays a collected stake, drawn with the game's art.
//
// Objects made under `parent` (the screen's canvas), in this order:
//   Gamble                      CSCSGamble + CanvasGroup; rests at scale 0, closed
//     Background                the dimming backdrop (black, alpha 0 when closed), takes taps
//     Board                     the panel picture
//       Title, Hint             "gamble" and "higher wins" titles
//       Slots/Slot 0..4         the empty places of the row; Slot 0 glows (Slot 0/Glow)
//       Cards                   cardParent: each deal is a "Deal" here with "Card 0".."Card 4"
//                               (Card 0 the face-up first card)
//       Stake/Text              betText
//       Collect                 the collect button
//   GambleAlert                 CSZLGambleAlert: Ribbon, Title/Title, Board/Panel/Reward,
//                               Board/Panel/Layout/Collect, Board/Panel/Layout/Double
//
// Tap paths for a screen whose canvas is "Canvas": "Canvas/Gamble/Board/Cards/Deal/Card 2",
// "Canvas/Gamble/Board/Collect", "Canvas/GambleAlert/Board/Panel/Layout/Collect".
#include <memory>

namespace slots {

class CSBankCoinPanel;
class CSBottomPanel;
class CSCSGamble;
class CSZLGambleAlert;
class GameObject;
struct CSCardList2D;

struct GamblePanel {
  CSCSGamble* gamble = nullptr;
  CSZLGambleAlert* alert = nullptr;
};

// `bottomPanel` gives the stake and loses it on close; `coins` receives a
// collected stake. Either may be null (then nothing is cleared or paid).
// Call it inside World::Build, as the rest of the screen is built.
GamblePanel BuildGamblePanel(GameObject* parent, CSBottomPanel* bottomPanel,
                             CSBankCoinPanel* coins);

// The card the gamble deals: an Image (the back to start with), a Button and a
// CSCard with `faces`; awake when it returns.
class CSCard;
CSCard* MakeGambleCard(GameObject* parent, std::shared_ptr<const CSCardList2D> faces);

}  // namespace slots
