#pragma once
// Clips the graphics beneath to this object's rectangle, for drawing and for
// the pointer (a scroll view's viewport).
#include "platform/Component.h"

namespace slots {

class RectMask : public Component {};

}  // namespace slots
