#pragma once
// A one-line text field. A click focuses it; typed text then goes into it,
// filtered by its content type and cut at the character limit. Passwords are
// shown masked; the field itself never logs what it holds.
#include <string>
#include <string_view>

#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"

namespace slots {

class Label;

class InputField : public Selectable {
 public:
  // Pin: digits only (a national phone number, a verification code).
  enum class ContentType { Standard, Password, Email, Phone, Integer, Pin };

  const std::string& text() const { return _text; }
  // Cut at the character limit; raises onValueChanged when it changes.
  void text(std::string v);
  void SetTextWithoutNotify(std::string v);
  // What the player sees: the text, or one mask character per character for a password.
  std::string displayText() const;

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // characters (not bytes); 0 = no limit
  char asteriskChar = '*';
  // The labels that show the text and, while it is empty, the placeholder.
  Ref<Label> textComponent;
  Ref<Label> placeholder;

  Event<const std::string&> onValueChanged;
  // Editing ended: enter, or focus moved away.
  Event<const std::string&> onEndEdit;
  // Enter was pressed in the field (after onEndEdit).
  Event<const std::string&> onSubmit;
  // Where tab moves the focus (a form's next field); none keeps it here.
  Ref<InputField> next;

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  // Keyboard input while focused (PointerInput routes it here).
  void InsertText(std::string_view utf8);
  void DeleteBackward();

  // Whether `c` may follow `before` under the content type (code point).
  static bool Accepts(ContentType type, const std::string& before, char32_t c);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent&) override;
  void OnDeselect() override;

 private:
  void Changed(bool notify);
  std::string _text;
};

}  // namespace slots
