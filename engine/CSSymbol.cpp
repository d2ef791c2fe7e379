#include "engine/CSSymbol.h"

#include <string>

#include "engine/CSMachineData.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace slots {

CSSymbolDesign CSSymbolDesign::Of(const CSMachineData& machine) {
  return {machine.data, machine.wildExpand, machine.wildExpandStay, machine.percents};
}

CSSymbol::CSSymbol(CSSymbolDesign design)
    : data(std::move(design.data)),
      wildExpand(std::move(design.wildExpand)),
      wildExpandStay(std::move(design.wildExpandStay)),
      percents(std::move(design.percents)) {}

CSSymbol::~CSSymbol() = default;

void CSSymbol::Awake() {
  _image = gameObject()->GetComponent<Image>();
  if (!_image) _image = gameObject()->AddComponent<Image>();
  dictionaryData.fill(nullptr);
  for (const CSSymbolData& d : data) {
    if (!IsDeclared(d.type) || dictionaryData[static_cast<size_t>(d.type)]) {
      // A design error: the kinds before it stay usable, the rest are not set up.
      Debug::LogError(gameObject()->name() + ": " + std::string(ToString(d.type)) +
                      " named twice in the symbol data");
      return;
    }
    dictionaryData[static_cast<size_t>(d.type)] = &d;
    if (!d.sprite.empty()) _sprites[static_cast<size_t>(d.type)] = Assets::LoadSprite(d.sprite);
  }
}

void CSSymbol::StartWith(CSSymbolType t, CSCell at, Vec3 position) {
  cell = at;
  transform().localPosition(position);
  SetType(t);
}

void CSSymbol::SetType(CSSymbolType t) {
  if (t == CSSymbolType::SymbolNone) {
    if (_image) _image->sprite(nullptr);
    transform().size({0, 0});
    return;
  }
  type = t;
  transform().pivot({0.5f, 0.5f});  // undoes the expanding wild's pivot
  replacement = nullptr;
  curr = IsDeclared(t) ? dictionaryData[static_cast<size_t>(t)] : nullptr;
  if (!curr) {
    // A kind the data does not describe: a design error; it shows nothing and pays nothing.
    Debug::LogError(gameObject()->name() + ": " + std::string(ToString(t)) +
                    " is not described in the symbol data");
    if (_image) _image->sprite(nullptr);
    transform().size({0, 0});
    return;
  }
  if (!_image) return;
  _image->sprite(_sprites[static_cast<size_t>(t)]);
  if (_image->sprite())
    _image->SetNativeSize();
  else
    transform().size({0, 0});
}

void CSSymbol::AddParticle(const CSPayline&, float) {}
void CSSymbol::DestroyParticle() {}
void CSSymbol::StartAnimation(const CSPayline&, float) {}
void CSSymbol::StopAnimation() {}

}  // namespace slots
