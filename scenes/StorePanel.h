#pragma once
// The coin store and the settings as every screen with a BUY button carries
// them, and the services they need.
//
//   Store                      the dimmed overlay (CSGameStore): Board/Title, Board/Coins,
//                              Board/Packs/Pack 0 .. Pack 5 (toggles: Art, Total, Price;
//                              Pack 0 is the free pack, tagged "FreeCoinsForAds"), Board/Close
//   Menu                       the menu toggle (CSMenuToggle)
//   MenuPanel                  the drop-down (CSSettingsPanelSmall): Sound, Settings, Contact
//   Settings                   the full overlay (CSSettingsPanel): Board/Content/Effects/
//                              Sound/Toggle, .../Music/Toggle, Board/Content/Volume/Slider,
//                              Board/Content/Restore, Board/Close
#include "platform/Math.h"

namespace slots {

class CSBankCoinPanel;
class CSGameStore;
class CSSettingsPanel;
class GameObject;

// The purchase manager with the packs of assets/store/products.json, on the
// kept services object; the frame-time display.
void AddStoreServices(GameObject* services);

CSGameStore* BuildStorePanel(GameObject* canvas, CSBankCoinPanel* coins);

// The menu toggle at `toggleAt` under `bar`, its drop-down below it, and the
// full overlay on the canvas.
CSSettingsPanel* BuildSettingsPanels(GameObject* canvas, GameObject* bar, Vec2 toggleAt);

}  // namespace slots
