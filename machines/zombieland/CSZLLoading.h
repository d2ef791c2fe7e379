#pragma once
// Zombieland's loading screen: the shared one.
#include "machines/lucky_farm/CSLFLoading.h"

namespace slots {

class CSZLLoading final : public CSLFLoading {};

}  // namespace slots
