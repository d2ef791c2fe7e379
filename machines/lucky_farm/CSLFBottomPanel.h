#pragma once
// Lucky Farm's bet panel: the bet step is saved as the machine's own.
#include "panels/CSBottomPanel.h"

namespace slots {

class CSLFBottomPanel final : public CSBottomPanel {
 public:
  void Loaded() override;
  void OnChangeMultipiler(int32_t val) override;
  void OnBetMax() override;

 private:
  void SaveStep();
};

}  // namespace slots
