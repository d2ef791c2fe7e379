/*
 * Keeps the web page and the game's input fields in step, once per call of SyncWebPage. Data from
 * the page goes in first: covered edges and keyboard height to PointerInput, then queued events to
 * the fields. After that the list of reachable fields is rebuilt and sent to the page as JSON. An
 * event names its field by index in the list built by the previous call, so events must be taken
 * before Shown() is cleared. Without Emscripten the call does nothing.
 */
#include "platform/backend/sdl/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandler.h"

namespace slots {
namespace {

// clang-format off
EM_JS(void, PublishFields, (const char* json), {
  if (Module.slotsFields) Module.slotsFields(JSON.parse(UTF8ToString(json)));
});
EM_JS(double, SafeInset, (int side), {
  return Module.slotsSafeArea ? Number(Module.slotsSafeArea()[side]) || 0 : 0;
});
EM_JS(double, KeyboardHeight, (), {
  return Module.slotsKeyboardHeight ? Number(Module.slotsKeyboardHeight()) || 0 : 0;
});
// Takes the queue and leaves an empty one, so an event is delivered once. The returned string is
// on the heap and the caller frees it; 0 means there was nothing.
EM_JS(char*, TakeFieldEvents, (), {
  var events = Module.slotsFieldEvents;
  if (!events || !events.length) return 0;
  Module.slotsFieldEvents = [];
  return stringToNewUTF8(JSON.stringify(events));
});
// clang-format on

const char* Kind(InputField::ContentType type) {
  switch (type) {
    case InputField::ContentType::Password:
      return "password";
    case InputField::ContentType::Email:
      return "email";
    case InputField::ContentType::Phone:
      return "tel";
    case InputField::ContentType::Integer:
    case InputField::ContentType::Pin:
      return "digits";
    case InputField::ContentType::Standard:
      break;
  }
  return "text";
}

std::vector<Ref<InputField>>& Shown() {
  static std::vector<Ref<InputField>> fields;
  return fields;
}

void TakeEvents(PointerInput& input) {
  char* raw = TakeFieldEvents();
  if (!raw) return;
  // With exceptions off, malformed JSON gives a discarded value, which the is_array test turns
  // away.
  const nlohmann::json events = nlohmann::json::parse(raw, nullptr, false);
  std::free(raw);
  if (!events.is_array()) return;
  const auto& shown = Shown();
  for (const auto& e : events) {
    if (!e.is_object()) continue;
    const int i = e.value("field", -1);
    // A missing index (-1) or one past the list gives null, and the event is dropped.
    InputField* field = i >= 0 && static_cast<size_t>(i) < shown.size() ? shown[i].get() : nullptr;
    const std::string type = e.value("type", "");
    if (!field) continue;
    if (type == "focus") {
      field->ActivateInputField();
    } else if (type == "text" && e.contains("text") && e["text"].is_string()) {
      if (!field->isFocused()) field->ActivateInputField();
      if (!field->isFocused()) continue;
      // The element holds the whole text: the field takes it again through its filter.
      field->SetTextWithoutNotify("");
      field->InsertText(e["text"].get<std::string>());
    } else if (type == "enter" && field->isFocused()) {
      input.Submit();
    } else if (type == "tab" && field->isFocused()) {
      input.Tab();
    }
  }
}

}  // namespace

void SyncWebPage(World& world, float cssPerPixel) {
  auto& input = world.system<PointerInput>();
  if (cssPerPixel > 0) {
    // Page pixels to drawn pixels: an inset of 44 at 0.5 page pixels per drawn pixel becomes 88.
    // The guard above keeps the divisor positive.
    auto px = [&](int side) { return static_cast<float>(SafeInset(side)) / cssPerPixel; };
    input.SetSafeArea({px(0), px(1), px(2), px(3)});  // left, top, right, bottom
    input.SetKeyboardHeight(static_cast<float>(KeyboardHeight()) / cssPerPixel);
  }
  TakeEvents(input);
  auto& shown = Shown();
  shown.clear();
  nlohmann::json fields = nlohmann::json::array();
  for (GameObject* root : world.roots())
    for (InputField* f : root->GetComponentsInChildren<InputField>()) {
      if (!f->isActiveAndEnabled() || !f->interactable()) continue;
      const Transform& t = f->transform();
      // Only a field the pointer reaches: an element over a covered one would take
      // the taps meant for what covers it.
      if (input.HandlerAt(t.WorldCenter()) != static_cast<PointerHandler*>(f)) continue;
      const Affine2 m = t.LocalToWorld();
      const Vec2 a = input.CanvasToScreen(m.Apply(t.rectMin()));
      const Vec2 b = input.CanvasToScreen(m.Apply(t.rectMax()));
      // Appended together with the JSON entry below, so a field's place in both lists is the same.
      shown.emplace_back(f);
      fields.push_back({{"x", std::min(a.x, b.x) * cssPerPixel},
                        {"y", std::min(a.y, b.y) * cssPerPixel},
                        {"w", std::abs(b.x - a.x) * cssPerPixel},
                        {"h", std::abs(b.y - a.y) * cssPerPixel},
                        {"kind", Kind(f->contentType)},
                        {"text", f->text()},
                        {"focused", f->isFocused()}});
    }
  static std::string last;
  std::string json = fields.dump();
  // Text and focus are part of the comparison, so typing publishes again even when no field moved.
  if (json == last) return;
  last = std::move(json);
  PublishFields(last.c_str());
}

}  // namespace slots

#else

namespace slots {

void SyncWebPage(World&, float) {}

}  // namespace slots

#endif
