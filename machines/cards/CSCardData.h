#pragma once
// The design data of one card: its face picture and the card it shows.
#include "machines/cards/CSCardValue.h"
#include "platform/Assets.h"

namespace slots {

struct CSCardData {
  Sprite sprite;
  CSCardValue value;
};

}  // namespace slots
