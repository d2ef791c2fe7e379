#pragma once
// Classic Seven's loading screen: the shared one.
#include "machines/lucky_farm/CSLFLoading.h"

namespace slots {

class CSCSLoading final : public CSLFLoading {};

}  // namespace slots
