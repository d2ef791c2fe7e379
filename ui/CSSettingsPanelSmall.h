#pragma once
// The small drop-down menu under the menu toggle: a quick sound switch, the
// way to the full settings and an e-mail to support. It closes when the
// player presses anywhere outside it.
//
// The scene sets: settings, duration; puts a CanvasGroup on the menu and a
// child switch "Sound"; and binds the switch and the buttons to the handlers.
// The menu toggle (CSMenuToggle) sits on its own object; the menu and the
// toggle carry BoxCollider2Ds on the "MenuPanel" layer.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;
class CSSettingsPanel;
class Toggle;

class CSSettingsPanelSmall : public Component {
 public:
  static constexpr const char* kContactTitle = "CONTACT US";

  Ref<CSSettingsPanel> settings;
  float duration = 0.25f;

  bool show() const { return _show; }
  void show(bool value);

  void OnSound(Toggle* toggle);
  void OnSettings();
  // Hands the support e-mail to the mail program and tells the player whether
  // one took it (the message box, or the log without one).
  void OnContactUs();

  // The support e-mail: "mailto:ADDRESS?subject=Hi&body=", subject and body escaped.
  static std::string SupportMailUrl(const std::string& address);
  // Form escaping, then every "+" as "%20", so blanks reach the mail program as %20.
  static std::string Escape(const std::string& text);

 protected:
  void Start() override;

 private:
  void Animate(bool open);
  void ShowSound();
  Ref<CanvasGroup> _canvas;
  bool _show = false;
};

// The toggle that opens and closes the menu.
class CSMenuToggle : public Component {
 public:
  static constexpr const char* kMenuLayer = "MenuPanel";
  static constexpr int kMenuLayerIndex = 8;

  Ref<CSSettingsPanelSmall> miniSettings;

  void OnMiniSettings(bool value);
  // Makes the "MenuPanel" layer known; its index.
  static int MenuLayer();

 protected:
  void Awake() override;
  void Update() override;

 private:
  Ref<Toggle> _toggle;
  int _layer = -1;
};

}  // namespace slots
