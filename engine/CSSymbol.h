#pragma once
// The symbol object of one cell: which kind it shows, the design data and pay rule
// that go with it, and where it stands on the grid. Each machine derives its own;
// the win presentation fills in the animation and particle hooks.
#include <array>
#include <vector>

#include "engine/CSCell.h"
#include "engine/CSPayline.h"
#include "engine/CSSymbolData.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"

namespace slots {

struct CSMachineData;

// The design data a symbol template carries and every copy of it shares.
struct CSSymbolDesign {
  std::vector<CSSymbolData> data;
  CSSymbolData wildExpand;
  CSSymbolData wildExpandStay;
  std::vector<CSSymbolPercent> percents;

  static CSSymbolDesign Of(const CSMachineData& machine);
};

class CSSymbol : public Component {
 public:
  // Design data of the template; read when the symbol is created.
  std::vector<CSSymbolData> data;
  const CSSymbolData* curr = nullptr;  // the data of the kind now shown
  std::array<const CSSymbolData*, kSymbolTypeCount> dictionaryData{};  // by kind, from data
  CSSymbolType type = CSSymbolType::SymbolNone;
  CSCell cell;
  CSSymbolData wildExpand;
  CSSymbolData wildExpandStay;
  Ref<CSSymbol> replacement;              // the expanded wild standing for this cell
  std::vector<CSSymbolPercent> percents;  // the machine's weight table

  explicit CSSymbol(CSSymbolDesign design = {});
  ~CSSymbol() override = 0;  // each machine has its own symbol

  // The design data, for making copies of this symbol.
  CSSymbolDesign Design() const { return {data, wildExpand, wildExpandStay, percents}; }

  // Called once by the reel that creates the symbol.
  void StartWith(CSSymbolType t, CSCell at, Vec3 position);
  // Shows kind t. SymbolNone blanks the picture and leaves type, curr and replacement.
  void SetType(CSSymbolType t);
  const CSRule& Rule() const { return curr ? curr->rule : kNoRule; }

  // The win presentation's hooks, in slot order.
  virtual void AddParticle(const CSPayline& payline, float mult);
  virtual void DestroyParticle();
  virtual void StartAnimation(const CSPayline& payline, float multiplier);
  virtual void StopAnimation();

  // This expanded wild's stay loop, once over its duration x multiplier, on its
  // own picture; the tween's id.
  int ExpandWildStayAnimation(float multiplier);
  // Starts the grow animation over the whole reel; its duration in seconds.
  float SetExpand();

  Image* picture() const { return _image.get(); }
  int animation() const { return _animation; }
  GameObject* particle() const { return _particle.get(); }

 protected:
  void Awake() override;

 private:
  Ref<Image> _image;
  std::array<Sprite, kSymbolTypeCount> _sprites;  // curr.sprite of each kind, loaded once
  int _animation = 0;                             // the running win animation's tween
  Ref<GameObject> _particle;                      // the effect last started for this symbol
};

}  // namespace slots
