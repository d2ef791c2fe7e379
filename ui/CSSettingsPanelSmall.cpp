/*
 * Runs the small menu, the toggle that opens it and the support e-mail. The toggle's state reaches
 * show through OnMiniSettings; show then animates the scale and switches input on the CanvasGroup.
 * CSMenuToggle::Update turns the toggle off on a press outside the menu layer's colliders.
 * OnContactUs builds a mailto link with SupportMailUrl and reports the outcome in a message box.
 */
#include "ui/CSSettingsPanelSmall.h"

#include "lobby/CSMessageBox.h"

#include <cstdio>

#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "ui/CSSettingsPanel.h"

namespace slots {

std::string CSSettingsPanelSmall::Escape(const std::string& text) {
  std::string out;
  // Works on bytes, so a UTF-8 "é" becomes %C3%A9. The unsigned type matters: a negative char
  // would be sign-extended and print as FFFFFFC3.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      // Room for the percent sign, two hex digits and the closing null.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  std::string spaced;
  // A typed plus is already %2B by now, so each "+" left stands for a blank: "a b+c" becomes
  // "a+b%2Bc", then "a%20b%2Bc".
  for (char c : out) spaced += c == '+' ? std::string("%20") : std::string(1, c);
  return spaced;
}

std::string CSSettingsPanelSmall::SupportMailUrl(const std::string& address) {
  return "mailto:" + address + "?subject=" + Escape("Hi") + "&body=" + Escape("");
}

void CSSettingsPanelSmall::ShowSound() {
  if (GameObject* sound = gameObject()->Find("Sound"))
    if (auto* toggle = sound->GetComponent<Toggle>(); toggle && CSGameSettings::instance)
      toggle->SetIsOnWithoutNotify(CSGameSettings::instance->sound());
}

void CSSettingsPanelSmall::Start() {
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  ShowSound();
  // Closed, at once.
  _show = false;
  // Closed by hand because show(false) would return early with _show already false. Running tweens
  // go first, or they would overwrite the zero scale.
  Tween::KillAll(gameObject());
  transform().localScale({0, 0, 0});
  if (_canvas) {
    _canvas->interactable = false;
    _canvas->blocksRaycasts = false;
  }
}

void CSSettingsPanelSmall::show(bool value) {
  if (_show == value) return;
  _show = value;
  // The full settings may have changed the sound since the menu was last open.
  if (value) ShowSound();
  Animate(value);
  // Input follows the new state at once, not the end of the animation, so a shrinking menu no
  // longer takes presses.
  if (_canvas) {
    _canvas->interactable = value;
    _canvas->blocksRaycasts = value;
  }
}

void CSSettingsPanelSmall::Animate(bool open) {
  // Stops an unfinished opening or closing, so a quick second press does not leave two tweens
  // pulling the scale both ways.
  Tween::KillAll(gameObject());
  if (open) {
    Tween::Scale(gameObject(), 1.0f, duration).Ease(Ease::OutBack);
  } else {
    // Ignores the time scale so that the menu can still shrink away while the full settings freeze
    // the game.
    Tween::Scale(gameObject(), 0.0f, duration).Ease(Ease::InBack).IgnoreTimeScale();
  }
}

void CSSettingsPanelSmall::OnSound(Toggle* toggle) {
  if (toggle && CSGameSettings::instance) CSGameSettings::instance->sound(toggle->isOn());
}

void CSSettingsPanelSmall::OnSettings() {
  if (settings) settings->Appear();
}

void CSSettingsPanelSmall::OnContactUs() {
  // The address is the game manager's setting; without it there is no one to write to.
  if (!CSGameManager::instance || CSGameManager::instance->supportEmail.empty()) {
    CSMessageBox::Tell(kContactTitle, "Support cannot be reached from this game right now.");
    return;
  }
  const std::string& address = CSGameManager::instance->supportEmail;
  // The game only hands the message on: it cannot know that a mail program opened it
  // (a desktop hands links to a helper) nor that it was sent.
  if (Application::OpenURL(SupportMailUrl(address)))
    CSMessageBox::Tell(kContactTitle, "A message to " + address +
                                          " was handed to your mail program: send it from "
                                          "there. If none opened, write to that address.");
  else
    CSMessageBox::Tell(
        kContactTitle,
        "No mail program could be opened, so nothing was sent. Write to us at " + address + ".");
}

// --- the toggle

int CSMenuToggle::MenuLayer() {
  // A negative index means the name is not defined yet. A layer already defined under this name
  // keeps its own index, so use the returned value, not kMenuLayerIndex.
  int layer = LayerMask::NameToLayer(kMenuLayer);
  if (layer < 0) {
    LayerMask::Define(kMenuLayerIndex, kMenuLayer);
    layer = kMenuLayerIndex;
  }
  return layer;
}

void CSMenuToggle::Awake() {
  _toggle = gameObject()->GetComponent<Toggle>();
  _layer = MenuLayer();
}

void CSMenuToggle::OnMiniSettings(bool value) {
  if (miniSettings) miniSettings->show(value);
}

void CSMenuToggle::Update() {
  const PointerInput& input = PointerInput::Current();
  if (!input.pressedThisFrame() || !_toggle) return;
  // One bit per layer: index 8 gives the mask 256.
  const uint32_t mask = 1u << static_cast<uint32_t>(_layer);
  // Switches the toggle, not the menu, so the two stay in step. The toggle's own collider must be
  // on this layer too, or a press on it would count as outside and turn it off before its click is
  // handled.
  if (!Physics2D::OverlapPoint(input.position(), mask)) _toggle->isOn(false);
}

}  // namespace slots
