/*
 * Places two box colliders in a headless game and checks which one a point query returns for a
 * given layer mask. One box follows its object's rectangle, the other carries its own size and
 * offset. A table probes positions and masks first; the later steps change rotation, active state,
 * enabled flag and layer on the same objects, so their order matters.
 */
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "platform/Physics2D.h"

namespace slots {
namespace {

TEST(UiPhysics2D, OverlapPointFindsBoxesOnTheMaskedLayersOnly) {
  HeadlessGame game;
  LayerMask::Define(8, "MenuPanel");
  const int menuLayer = LayerMask::NameToLayer("MenuPanel");
  ASSERT_EQ(menuLayer, 8);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::GetMask({"MenuPanel", "Nope", "UI"}), (1u << 8) | (1u << 5));

  GameObject* menu = GameObject::Create("Menu");
  menu->layer(menuLayer);
  menu->transform().localPosition({500, 300});
  menu->transform().size({200, 400});
  auto* menuBox = menu->AddComponent<BoxCollider2D>();  // the object's rectangle
  GameObject* other = GameObject::Create("Other");
  // This rectangle covers the origin, but the box set below spans only x 250 to 350 and y -50 to
  // 50, so the miss at the origin shows that an explicit size wins.
  other->transform().size({2000, 2000});
  auto* otherBox = other->AddComponent<BoxCollider2D>();
  otherBox->size = {100, 100};
  otherBox->offset = {300, 0};

  const uint32_t menuMask = LayerMask::GetMask({"MenuPanel"});
  struct Case {
    Vec2 point;
    uint32_t mask;
    BoxCollider2D* hit;
  };
  const Case cases[] = {
      {{500, 300}, menuMask, menuBox},        {{599, 499}, menuMask, menuBox},
      {{601, 300}, menuMask, nullptr},        {{0, 0}, menuMask, nullptr},
      {{0, 0}, LayerMask::kAll, nullptr},  // Other's box sits 300 to the right
      {{300, 40}, LayerMask::kAll, otherBox}, {{500, 300}, 1u << 0, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Physics2D::OverlapPoint(c.point, c.mask), c.hit) << c.point.x << "," << c.point.y;

  // The right edge moves from x 600 to 700, so x 690 hits only if the rotation is applied.
  menu->transform().localRotation(90);  // now 400 wide, 200 high
  EXPECT_EQ(Physics2D::OverlapPoint({690, 300}, menuMask), menuBox);
  menu->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({500, 300}, menuMask), nullptr)
      << "inactive objects are skipped";
  menu->SetActive(true);
  menuBox->enabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({500, 300}, menuMask), nullptr);
  other->layer(2);  // "Ignore Raycast" is left out of the default mask
  EXPECT_EQ(Physics2D::OverlapPoint({300, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({300, 0}, LayerMask::kAll), otherBox);
}

}  // namespace
}  // namespace slots
