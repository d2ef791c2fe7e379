/*
 * Checks that reordering children keeps their parent and path: from A, B, C, moving C to the front
 * gives C, A, B, then moving A last gives C, B, A, leaving B at index 1.
 */
#include <gtest/gtest.h>

#include "HeadlessGame.h"

namespace slots {
namespace {

TEST(SiblingOrder, MovingAChildKeepsItUnderItsParent) {
  HeadlessGame game;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* a = GameObject::Create("A", parent);
  GameObject* b = GameObject::Create("B", parent);
  GameObject* c = GameObject::Create("C", parent);
  c->SetSiblingIndex(0);
  EXPECT_EQ(c->parent(), parent);
  EXPECT_EQ(parent->child(0), c);
  EXPECT_EQ(parent->child(1), a);
  a->SetAsLastSibling();
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(parent->child(2), a);
  EXPECT_EQ(b->siblingIndex(), 1);
  EXPECT_EQ(game.Find("Parent/A"), a);
}

}  // namespace
}  // namespace slots
