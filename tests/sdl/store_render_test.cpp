// The purchase service's confirmation sheet drawn by the window backend
// off-screen, over the open store of the Classic Seven screen.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/World.h"
#include "sdl/RenderShot.h"
#include "store/CSGameStore.h"
#include "store/CSIAPManager.h"

namespace slots {
namespace {

class StoreRender : public SceneRenderTest {};

TEST_F(StoreRender, TheSheetShowsTheProductAndItsPriceOverTheStore) {
  ASSERT_NO_FATAL_FAILURE(Open("SevenSlots"));
  _world->FindPath("Canvas/Store")->GetComponent<CSGameStore>()->Appear();
  Run(0.6);
  ASSERT_TRUE(CSIAPManager::instance && CSIAPManager::instance->IsInitialized());
  CSIAPManager::instance->Purchase(Application::identifier() + ".coins150000");
  Run(0.1);
  ASSERT_TRUE(_world->FindPath("PurchaseSheet"));
  auto shot = Capture("purchase-sheet.png");
  // The flat Buy and Cancel buttons, beside their words.
  const Vec2 buy = Pixel("PurchaseSheet/Board/Buy");
  const Vec2 cancel = Pixel("PurchaseSheet/Board/Cancel");
  EXPECT_TRUE(Near(shot->at(static_cast<int>(buy.x) - 80, static_cast<int>(buy.y)), {0, 122, 255}))
      << shot->at(static_cast<int>(buy.x) - 80, static_cast<int>(buy.y));
  EXPECT_TRUE(
      Near(shot->at(static_cast<int>(cancel.x) - 80, static_cast<int>(cancel.y)), {142, 142, 150}))
      << shot->at(static_cast<int>(cancel.x) - 80, static_cast<int>(cancel.y));
  // The price is written on the sheet: dark green strokes on the light board.
  const Vec2 price = Pixel("PurchaseSheet/Board/Price");
  bool green = false;
  for (int dx = -60; dx <= 60 && !green; ++dx)
    for (int dy = -12; dy <= 12 && !green; ++dy) {
      const Rgb p = shot->at(static_cast<int>(price.x) + dx, static_cast<int>(price.y) + dy);
      green = p.g > p.r + 40 && p.g > p.b + 40;
    }
  EXPECT_TRUE(green);
}

}  // namespace
}  // namespace slots
