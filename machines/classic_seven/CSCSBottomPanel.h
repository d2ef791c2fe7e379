#pragma once
// Classic Seven's bottom bar: starts from the bet step saved for this machine
// and saves every change of it.
#include "panels/CSBottomPanel.h"

namespace slots {

class CSCSBottomPanel : public CSBottomPanel {
 public:
  void Loaded() override;
  void OnChangeMultipiler(int32_t val) override;
  void OnBetMax() override;

 private:
  void SaveStep();
};

}  // namespace slots
