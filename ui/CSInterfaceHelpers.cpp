/*
 * Gives screen elements small behaviours through components that find their target on their own
 * object and do nothing when it is absent. AddTapSounds walks a tree and attaches the tap
 * components, which connect to their control in Start and disconnect in OnDestroy. The other two
 * adjust a canvas or its scaler.
 */
#include "ui/CSInterfaceHelpers.h"

#include "core/CSSoundManager.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Toggle.h"

namespace slots {
namespace {

void Tap() {
  if (CSSoundManager::instance) CSSoundManager::instance->Tap();
}

// Visits the object and then its children, to any depth. An object that already has the tap
// component is passed over, so a second walk over the same tree does not double the sound.
void AddTo(GameObject* go) {
  if (go->GetComponent<Button>() && !go->GetComponent<CSButtonTap>())
    go->AddComponent<CSButtonTap>();
  if (go->GetComponent<Toggle>() && !go->GetComponent<CSToggleTap>())
    go->AddComponent<CSToggleTap>();
  for (size_t i = 0; i < go->childCount(); ++i) AddTo(go->child(i));
}

}  // namespace

void CSButtonTap::Start() {
  _button = gameObject()->GetComponent<Button>();
  if (_button) _click = _button->onClick.Add(Tap);
}

// The control may have gone first, hence the test before removing the handler.
void CSButtonTap::OnDestroy() {
  if (_button) _button->onClick.Remove(_click);
}

void CSToggleTap::Start() {
  _toggle = gameObject()->GetComponent<Toggle>();
  if (_toggle) _change = _toggle->onValueChanged.Add([](bool) { Tap(); });
}

void CSToggleTap::OnDestroy() {
  if (_toggle) _toggle->onValueChanged.Remove(_change);
}

void AddTapSounds(GameObject* root) {
  if (root) AddTo(root);
}

void CSGameScaler::Awake() {
  auto* scaler = gameObject()->GetComponent<CanvasScaler>();
  if (!scaler) return;
  const std::string model = Application::deviceModel();
  if (model.find("iPad") != std::string::npos) {
    scaler->matchWidthOrHeight(0);
  } else if (model.find("iPhone") != std::string::npos) {
    scaler->matchWidthOrHeight(1);
  }
}

void DropDownLayerSorting::OnEnable() {
  if (auto* canvas = gameObject()->GetComponent<Canvas>()) canvas->sortingLayerName(kLayer);
}

}  // namespace slots
