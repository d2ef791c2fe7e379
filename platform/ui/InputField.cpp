/*
 * Holds the text of an input field as UTF-8 and keeps its labels in step. Typed text passes
 * through InsertText, which decodes it, filters it with Accepts and applies the limit, while code
 * that sets the text directly is held to the limit alone. Each path that alters the text ends in
 * Changed, which refreshes the labels before listeners hear of it. Lengths are counted in code
 * points, not bytes.
 */
#include "platform/ui/InputField.h"

#include "platform/Input.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  // The caller must make sure that i is inside the string.
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, C3 & 1F gives 3, and (3 <<
  // 6) | 29 gives E9, the letter é.
  char32_t cp = b & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks a sequence is not consumed, so the next call starts on it and a valid
    // character there is kept.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t CountCodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    NextCodePoint(s, i);
    ++n;
  }
  return n;
}

// Cuts after whole code points, so a multi-byte character is not split; a limit of 0 or less
// returns the text as it is.
std::string Truncate(std::string_view s, int limit) {
  if (limit <= 0) return std::string(s);
  size_t i = 0;
  for (int n = 0; n < limit && i < s.size(); ++n) NextCodePoint(s, i);
  return std::string(s.substr(0, i));
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Judges a character only by the text before it, which suits a field that grows and shrinks at its
// end. It does not tell whether the finished text is valid: an Integer field may hold just "-".
bool InputField::Accepts(ContentType type, const std::string& before, char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;  // control characters, newlines
  switch (type) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::Integer:
      return IsDigit(c) || (c == '-' && before.empty());
    case ContentType::Phone:
      return IsDigit(c) || (c == '+' && before.empty());
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Email: {
      if (IsAsciiLetter(c) || IsDigit(c)) return true;
      if (c == '@') return before.find('@') == std::string::npos && !before.empty();
      if (c == '.') return !before.empty() && before.back() != '.' && before.back() != '@';
      static constexpr std::string_view kSpecials = "!#$%&'*+-/=?^_`{|}~";
      // The range check must come before the cast: U+0121 narrowed to a char would become 0x21 and
      // pass as "!".
      return c < 0x80 && kSpecials.find(static_cast<char>(c)) != std::string_view::npos;
    }
  }
  return false;
}

void InputField::text(std::string v) {
  v = Truncate(v, characterLimit);
  // Setting the same text again raises no event, so a listener that writes back the value it was
  // given does not loop.
  if (v == _text) return;
  _text = std::move(v);
  Changed(true);
}

void InputField::SetTextWithoutNotify(std::string v) {
  _text = Truncate(v, characterLimit);
  Changed(false);
}

std::string InputField::displayText() const {
  if (contentType != ContentType::Password) return _text;
  return std::string(CountCodePoints(_text), asteriskChar);
}

bool InputField::isFocused() const {
  // There may be no current world or pointer system, and then nothing is focused.
  World* w = World::TryCurrent();
  return w && w->findSystem<PointerInput>() && w->findSystem<PointerInput>()->focused() == this;
}

void InputField::ActivateInputField() {
  if (IsInteractable() && isActiveAndEnabled()) PointerInput::Current().Focus(this);
}

void InputField::DeactivateInputField() {
  // The check keeps this field from clearing the focus of another one.
  if (isFocused()) PointerInput::Current().Focus(nullptr);
}

void InputField::InsertText(std::string_view utf8) {
  if (!IsInteractable()) return;
  std::string next = _text;
  size_t count = CountCodePoints(next);
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    // Tested against the text built so far, including earlier characters of the same insert: "1-2"
    // put into an empty Integer field becomes "12". Refused characters are skipped and do not use
    // up the limit.
    if (!Accepts(contentType, next, c)) continue;
    AppendUtf8(next, c);
    ++count;
  }
  if (next == _text) return;
  _text = std::move(next);
  Changed(true);
}

void InputField::DeleteBackward() {
  if (!IsInteractable() || _text.empty()) return;
  size_t cut = _text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
  _text.erase(cut);
  Changed(true);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Brings the labels up to date with text or settings given earlier, without raising
  // onValueChanged.
  Changed(false);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerClick(const PointerEvent&) {
  ActivateInputField();
}

void InputField::OnDeselect() {
  onEndEdit.Invoke(_text);
}

void InputField::Changed(bool notify) {
  if (Label* l = textComponent.get()) l->text(displayText());
  if (Label* p = placeholder.get()) p->enabled(_text.empty());
  // Listeners get the real text, even when the label shows a mask.
  if (notify) onValueChanged.Invoke(_text);
}

}  // namespace slots
