#pragma once
// Lucky Farm's bet panel: the shared one (its step is kept in the machine's own
// save field, set from the catalog).
#include "panels/CSBottomPanel.h"

namespace slots {

class CSLFBottomPanel final : public CSBottomPanel {};

}  // namespace slots
