/*
 * Runs line-based scripts that play and check a World. ScriptRunner::Run passes each line to
 * Execute, which acts through PointerInput, DeviceClock and the host, or tests state through Check
 * and OnScreen. What a script reads goes through Resolve, which tries objects, registered values,
 * built-in names and then object properties. Game code extends this through ScriptValues, whose
 * entries sit in one registry behind a mutex; callbacks are copied out under the lock and called
 * after it is released. A failing line returns false with its reason in `error`, and Run stops
 * there.
 */
#include "platform/script/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <map>
#include <mutex>
#include <ostream>
#include <vector>

#include "platform/Audio.h"
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace slots {
namespace {

// The transparent comparator lets the maps be searched with a string_view without building a
// string. Hold `mutex` for any access to the three containers.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::function<std::string()>, std::less<>> values;
  std::vector<ScriptValues::PropertyReader> readers;
  std::map<std::string, ScriptValues::Action, std::less<>> actions;
};

// Built on first use, so code that registers during static initialisation finds it ready whatever
// the order of the files.
Registry& registry() {
  static Registry r;
  return r;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return is stripped at the end because getline leaves it there when a script has
  // Windows line ends.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Takes off one pair of quotes after trimming, so spaces inside the quotes survive. There are no
// escapes, and a lone quote character stays as it is.
std::string Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// Within 0.0001 of a whole number it prints as that number, so 2.00004 gives "2". Otherwise it has
// three decimals less the trailing zeros: 0.25 goes through "0.250" to "0.25".
std::string Num(double v) {
  if (std::abs(v - std::round(v)) < 1e-4) {
    const double r = std::round(v);
    return std::to_string(static_cast<long long>(r == 0 ? 0 : r));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  return s;
}

std::string Pair(float x, float y) {
  return Num(x) + "," + Num(y);
}

// Built by appending: GCC 12 warns wrongly on chains of + with short literals.
std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

std::string Bool(bool b) {
  return b ? "true" : "false";
}

template <class T>
T* Find(GameObject& go) {
  return go.GetComponent<T>();
}

// The whole text has to be a number: for "2s" strtod stops at the "s" and the result is false.
// `out` may have been written even then, so use it after a true result. The copy is there because
// strtod needs a terminated string.
bool ParseNumber(std::string_view s, double& out) {
  s = Trim(s);
  if (s.empty()) return false;
  const std::string text(s);
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);  // "inf" and "nan" are no amounts
}

// By the Gregorian rule 1900 is no leap year and 2000 is one.
bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// `m` indexes the table, so it must be 1 to 12; the clock command checks that before calling.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// "1,2.5" against "1,2.50001": numbers compare with a small tolerance.
bool SameValue(const std::string& got, const std::string& want) {
  // Words such as "true" match here as text; what differs as text gets a second chance as a list
  // of numbers.
  if (got == want) return true;
  std::vector<double> a, b;
  auto split = [](const std::string& s, std::vector<double>& out) {
    size_t start = 0;
    while (true) {
      const size_t comma = s.find(',', start);
      double v;
      // For the last part `comma` is npos, and the huge count this gives is cut by substr to the
      // end of the text.
      if (!ParseNumber(std::string_view(s).substr(start, comma - start), v)) return false;
      out.push_back(v);
      if (comma == std::string::npos) return true;
      start = comma + 1;
    }
  };
  // One part that is no number, or a different count of parts, makes the values differ: "1,2" is
  // not "1".
  if (!split(got, a) || !split(want, b) || a.size() != b.size()) return false;
  // The tolerance is 0.001 for wanted values up to 1 and grows with them above that: 250.1 passes
  // for 250, since 0.1 is below 0.25.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) > 1e-3 * std::max(1.0, std::abs(b[i]))) return false;
  return true;
}

// True for the same object or when one is an ancestor of the other. A tap aimed at a label inside
// a button, which the button handles, therefore counts as a hit.
bool Related(const GameObject* a, const GameObject* b) {
  for (const GameObject* g = a; g; g = g->parent())
    if (g == b) return true;
  for (const GameObject* g = b; g; g = g->parent())
    if (g == a) return true;
  return false;
}

// Resolve asks here after the registered values, so a value registered under one of these names
// hides the built-in one.
std::optional<std::string> Builtin(std::string_view name, World& world) {
  if (name == "scene") return world.activeScene();
  if (name == "time") return Num(world.time().unscaledTime);
  if (name == "gameTime") return Num(world.time().time);
  if (name == "timeScale") return Num(world.time().timeScale);
  if (name == "frame") return std::to_string(world.time().frameCount);
  if (name == "clock") return DeviceClock::Now().ToString();
  if (name == "window") {
    const auto& input = world.system<PointerInput>();
    return std::to_string(input.screenWidth()) + "x" + std::to_string(input.screenHeight());
  }
  return std::nullopt;
}

}  // namespace

// Default for a host with no window: the new size goes straight to the pointer input, whose screen
// size the canvas conversions and checks read.
bool ScriptHost::Resize(int w, int h, std::string&) {
  world().system<PointerInput>().SetScreenSize(w, h);
  return true;
}

// False means that there is no frame to compare, not that the object is hidden. OnScreen then
// prints the note and accepts the rectangle check alone.
bool ScriptHost::ChangedWithout(GameObject&, Changed&, std::string& note) {
  note = "no frame to read without a window: only the rectangle was checked";
  return false;
}

// --- values

void ScriptValues::Register(const std::string& name, std::function<std::string()> get) {
  std::lock_guard lock(registry().mutex);
  // Registering a name again replaces the earlier getter.
  registry().values[name] = std::move(get);
}

void ScriptValues::Unregister(const std::string& name) {
  std::lock_guard lock(registry().mutex);
  registry().values.erase(name);
}

std::optional<std::string> ScriptValues::Get(std::string_view name) {
  std::function<std::string()> get;
  {
    std::lock_guard lock(registry().mutex);
    auto it = registry().values.find(name);
    if (it == registry().values.end()) return std::nullopt;
    // The getter is copied so that it runs without the lock. It may then register or read values
    // itself; under this non-recursive mutex that would deadlock.
    get = it->second;
  }
  return get();
}

void ScriptValues::RegisterAction(const std::string& name, Action action) {
  std::lock_guard lock(registry().mutex);
  registry().actions[name] = std::move(action);
}

void ScriptValues::UnregisterAction(const std::string& name) {
  std::lock_guard lock(registry().mutex);
  registry().actions.erase(name);
}

void ScriptValues::RegisterProperty(PropertyReader reader) {
  std::lock_guard lock(registry().mutex);
  // Readers are kept for the rest of the run, so whatever one captures must live as long. They are
  // asked in the order of registration.
  registry().readers.push_back(std::move(reader));
}

// Looks through the built-in names first. When the component a name needs is absent, the search
// goes on instead of failing, so a registered reader can still answer for "text" or "value" on
// such an object.
std::optional<std::string> ReadProperty(GameObject& go, std::string_view p) {
  const Transform& t = go.transform();
  if (p == "active") return Bool(go.activeSelf());
  if (p == "activeInHierarchy") return Bool(go.activeInHierarchy());
  if (p == "name") return go.name();
  if (p == "tag") return go.tag();
  if (p == "layer") return std::to_string(go.layer());
  if (p == "childCount") return std::to_string(go.childCount());
  if (p == "position") return Pair(t.position().x, t.position().y);
  if (p == "localPosition") return Pair(t.localPosition().x, t.localPosition().y);
  if (p == "size") return Pair(t.size().x, t.size().y);
  if (p == "scale") return Pair(t.localScale().x, t.localScale().y);
  if (p == "rotation") return Num(t.localRotation());
  // The order of the lookups decides when several components fit: an input field's content first,
  // then rich text as plain text, then a label. "markup" below gives the label's text() instead.
  if (p == "text") {
    if (auto* f = Find<InputField>(go)) return f->text();
    if (auto* r = Find<RichLabel>(go)) return r->plainText();
    if (auto* l = Find<Label>(go)) return l->text();
  }
  if (p == "markup")
    if (auto* l = Find<Label>(go)) return l->text();
  if (p == "isOn")
    if (auto* t = Find<Toggle>(go)) return Bool(t->isOn());
  if (p == "value") {
    if (auto* s = Find<Slider>(go)) return Num(s->value());
    if (auto* d = Find<Dropdown>(go)) return std::to_string(d->value());
  }
  if (p == "expanded")
    if (auto* d = Find<Dropdown>(go)) return Bool(d->isExpanded());
  if (p == "page")
    if (auto* v = Find<PagedScrollView>(go)) return std::to_string(v->currentPage());
  if (p == "color") {
    // The four channels are joined by commas, so SameValue compares each with its tolerance.
    if (auto* g = Find<Graphic>(go)) {
      const Color c = g->color();
      return Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a);
    }
  }
  if (auto* image = Find<Image>(go)) {
    // An image without a sprite reads as empty text, so a script can test for that; nullopt would
    // report an unknown property.
    if (p == "sprite") return image->sprite() ? image->sprite()->name : std::string();
    if (p == "fillAmount") return Num(image->fillAmount());
  }
  if (p == "interactable")
    if (auto* s = Find<Selectable>(go)) return Bool(s->IsInteractable());
  if (p == "alpha")
    if (auto* g = Find<CanvasGroup>(go)) return Num(g->alpha());
  if (p == "playing") {
    if (auto* ps = Find<ParticleSystem>(go)) return Bool(ps->isPlaying());
    if (auto* a = Find<AudioSource>(go)) return Bool(a->isPlaying());
  }
  // Copied for the same reason as in ScriptValues::Get: a reader may use the registry itself.
  std::vector<ScriptValues::PropertyReader> readers;
  {
    std::lock_guard lock(registry().mutex);
    readers = registry().readers;
  }
  for (const auto& read : readers)
    if (auto v = read(go, p)) return v;
  return std::nullopt;
}

// --- runner

int ScriptRunner::Run(std::istream& in, const std::string& sourceName) {
  // Returns 0 when the script ran to its end and 1 otherwise. Blank and comment lines are counted
  // too, so the number in a message matches the script's own line.
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string error;
    if (!Execute(line, error)) {
      _err << sourceName << ":" << number << ": " << error << "\n";
      _err.flush();
      return 1;
    }
  }
  // getline stops at the end of the script and on a read error alike; bad() tells the second from
  // the first.
  if (in.bad()) {
    // A script that stops being readable half way has not run.
    _err << sourceName << ":" << number + 1 << ": cannot read the script\n";
    _err.flush();
    return 1;
  }
  return 0;
}

// Runs frames until the time is up or `done` holds, and returns true in both cases; false means
// the host ended the run. `done` is asked before each frame and not after the last, so a caller
// that cares must ask once more.
bool ScriptRunner::RunFor(double seconds, const std::function<bool()>& done) {
  World& world = _host.world();
  if (const double frame = _host.fixedFrame(); frame > 0) {
    // With a fixed frame the time becomes a count of frames: 0.5 s at 1/60 s is 30. Counting
    // avoids the drift of summed frame times. A time under half a frame rounds to none.
    const auto frames = static_cast<long long>(std::llround(seconds / frame));
    for (long long i = 0; i < frames; ++i) {
      if (done && done()) return true;
      if (!_host.Frame()) return false;
    }
    return true;
  }
  // The microsecond taken off keeps rounding in the clock from costing one more frame. Since the
  // test is at the bottom of the loop, even 0 seconds runs one frame here unless `done` already
  // holds.
  const double until = world.time().unscaledTime + seconds - 1e-6;
  do {
    if (done && done()) return true;
    if (!_host.Frame()) return false;
  } while (world.time().unscaledTime < until);
  return true;
}

bool ScriptRunner::Check(std::string_view condition, const char* command, std::string& error) {
  // The spaces around the operator are part of it, so a value such as "a==b" does not split the
  // condition. Both operators are four characters long, which is the 4 skipped below.
  size_t op = condition.find(" == ");
  bool equal = true;
  if (op == std::string_view::npos) {
    op = condition.find(" != ");
    equal = false;
  }
  if (op == std::string_view::npos) {
    error = std::string(command) + " PATH[.property] == VALUE (or !=)";
    return false;
  }
  const std::string_view target = Trim(condition.substr(0, op));
  const std::string want = Unquote(condition.substr(op + 4));
  std::string got;
  if (!Resolve(target, got, error)) return false;
  // One comparison serves both operators: `equal` says which outcome was asked for, and any other
  // outcome is the failure.
  if (SameValue(got, want) != equal) {
    error = std::string(command) + " " + std::string(target) + (equal ? " == " : " != ") + "\"" +
            want + "\" failed: it is \"" + got + "\"";
    return false;
  }
  return true;
}

// Checks in steps, from cheap to costly: the object is active, its rectangle lies inside the
// window less the covered edges, no enabled mask on it or above it cuts it, and last, where the
// host can tell, it leaves a mark in the drawn frame. The first failing step gives the message.
bool ScriptRunner::OnScreen(std::string_view path, std::string& error) {
  World& world = _host.world();
  GameObject* go = world.FindPath(path);
  if (!go) {
    error = "no object at " + Quoted(path);
    return false;
  }
  const std::string name = "onscreen " + std::string(path);
  if (!go->activeInHierarchy()) {
    error = name + ": it is not shown";
    return false;
  }
  // Its rectangle as drawn, in window pixels.
  const auto& input = world.system<PointerInput>();
  const Transform& t = go->transform();
  const Affine2 m = t.LocalToWorld();
  const Vec2 a = t.rectMin(), b = t.rectMax();
  // Starts inside out, so the first corner sets all four bounds.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  // All four corners are converted because for a rotated object the extremes need not lie at
  // rectMin and rectMax.
  for (const Vec2 corner : {a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}}) {
    const Vec2 p = input.CanvasToScreen(m.Apply(corner));
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  const int w = input.screenWidth(), h = input.screenHeight();
  auto box = [](float l, float t, float r, float b) {
    return std::to_string(std::lround(l)) + "," + std::to_string(std::lround(t)) + " to " +
           std::to_string(std::lround(r)) + "," + std::to_string(std::lround(b));
  };
  const std::string window = std::to_string(w) + "x" + std::to_string(h);
  // Inside the window less the edges a phone covers.
  const PointerInput::Insets safe = input.safeArea();
  // Half a pixel of slack allows for rounding. In a window 844 wide with 44 covered on the right,
  // the right edge may reach 800.5.
  if (x0 < safe.left - 0.5f || y0 < safe.top - 0.5f || x1 > w - safe.right + 0.5f ||
      y1 > h - safe.bottom + 0.5f) {
    const bool covered = safe.left > 0 || safe.top > 0 || safe.right > 0 || safe.bottom > 0;
    error = name + ": drawn at " + box(x0, y0, x1, y1) + ", not inside the " + window + " window" +
            (covered ? " clear of its covered edges (" +
                           box(safe.left, safe.top, safe.right, safe.bottom) + ")"
                     : std::string());
    return false;
  }
  // Nor cut by the view it scrolls in.
  for (const GameObject* g = go; g; g = g->parent()) {
    // The walk begins at the object itself, so its own mask counts as well. A disabled mask cuts
    // nothing and is passed over.
    const auto* mask = g->GetComponent<RectMask>();
    if (!mask || !mask->enabled()) continue;
    // A mask may cut to the rectangle of another object; without one it uses its own.
    const Transform& v = mask->area ? mask->area->transform() : g->transform();
    const Affine2 vm = v.LocalToWorld();
    const Vec2 p = input.CanvasToScreen(vm.Apply(v.rectMin()));
    const Vec2 q = input.CanvasToScreen(vm.Apply(v.rectMax()));
    if (x0 < std::min(p.x, q.x) - 0.5f || x1 > std::max(p.x, q.x) + 0.5f ||
        y0 < std::min(p.y, q.y) - 0.5f || y1 > std::max(p.y, q.y) + 0.5f) {
      error = name + ": drawn at " + box(x0, y0, x1, y1) + ", cut by " + g->name() + "'s view at " +
              box(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
      return false;
    }
  }
  ScriptHost::Changed changed;
  std::string note;
  // `changed` is read below after a true result, when the host has compared frames with and
  // without the object.
  if (!_host.ChangedWithout(*go, changed, note)) {
    if (!note.empty()) _err << "note: " << note << "\n";
    return true;
  }
  if (changed.count == 0) {
    error = name + ": nothing of it shows in the frame (covered, or drawn clear)";
    return false;
  }
  // A picture shows across most of its rectangle; something over half of it hides it.
  if (go->GetComponent<Image>()) {
    // Width and height are tested apart: a picture 200 by 100 that changes an area 90 by 100
    // fails, since 90 is under half of 200. Objects without an Image pass with any change at all.
    const float cw = static_cast<float>(changed.x1 - changed.x0),
                ch = static_cast<float>(changed.y1 - changed.y0);
    if (cw < 0.5f * (x1 - x0) || ch < 0.5f * (y1 - y0)) {
      error = name + ": only " +
              box(static_cast<float>(changed.x0), static_cast<float>(changed.y0),
                  static_cast<float>(changed.x1), static_cast<float>(changed.y1)) +
              " of " + box(x0, y0, x1, y1) + " shows (covered or cut)";
      return false;
    }
  }
  return true;
}

// Turns a name into text, trying the most direct reading first. The whole target is looked up as a
// path before any dot is split off, so an object with a dot in its name is found. An object
// without a property gives a one-line summary.
bool ScriptRunner::Resolve(std::string_view target, std::string& value, std::string& error) {
  World& world = _host.world();
  if (GameObject* go = world.FindPath(target)) {
    value = go->name() + " active=" + Bool(go->activeSelf()) +
            " position=" + Pair(go->transform().position().x, go->transform().position().y);
    return true;
  }
  if (auto v = ScriptValues::Get(target)) {
    value = *v;
    return true;
  }
  if (auto v = Builtin(target, world)) {
    value = *v;
    return true;
  }
  const size_t slash = target.rfind('/');
  const size_t dot = target.rfind('.');
  // The dot must come after the last slash; one in an earlier part of the path belongs to an
  // object's name. In "A/b.c/D" there is no property, in "A/D.text" it is "text".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const std::string_view path = target.substr(0, dot), property = target.substr(dot + 1);
    if (GameObject* go = world.FindPath(path)) {
      if (auto v = ReadProperty(*go, property)) {
        value = *v;
        return true;
      }
      // The object exists, so the message names the property rather than falling through to "no
      // object".
      error = Quoted(path);
      error += " has no property ";
      error += Quoted(property);
      return false;
    }
  }
  error = "no object or value at ";
  error += Quoted(target);
  return false;
}

// Carries out one line: the first word picks the command and the trimmed remainder is its
// argument. Blank lines and those beginning with # succeed without doing anything.
bool ScriptRunner::Execute(std::string_view raw, std::string& error) {
  std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#') return true;
  const size_t space = line.find_first_of(" \t");
  const std::string_view command = line.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? "" : Trim(line.substr(space));
  World& world = _host.world();
  auto& input = world.system<PointerInput>();

  auto object = [&](std::string_view path) -> GameObject* {
    GameObject* go = world.FindPath(path);
    if (!go) {
      error = "no object at ";
      error += Quoted(path);
    }
    return go;
  };
  // Besides malformed and negative numbers it refuses waits above kMaxWaitSeconds, so a mistyped
  // amount cannot hang a script.
  auto seconds = [&](std::string_view text, double& out) {
    if (!ParseNumber(text, out) || out < 0) {
      error = Quoted(text);
      error += " is not a number of seconds";
      return false;
    }
    if (out > kMaxWaitSeconds) {
      error = std::string(Trim(text)) + " seconds is longer than the longest wait (" +
              std::to_string(static_cast<int>(kMaxWaitSeconds)) + " s)";
      return false;
    }
    return true;
  };

  if (command == "tap" || command == "press") {
    std::string_view path = rest;
    double hold = 0;
    if (command == "press") {
      // The seconds are the last word, so the path may contain spaces: "A/Big Button 0.5" gives
      // the path "A/Big Button" and 0.5.
      const size_t last = rest.find_last_of(" \t");
      if (last == std::string_view::npos) {
        error = "press needs a path and seconds";
        return false;
      }
      path = Trim(rest.substr(0, last));
      if (!seconds(rest.substr(last + 1), hold)) return false;
    }
    GameObject* go = object(path);
    if (!go) return false;
    const Vec2 p = go->transform().WorldCenter();
    // Something else under the pointer gives a note and not a failure: the press goes to that
    // point regardless, as a finger would, and later checks show its effect.
    if (auto* h = input.HandlerAt(p); !h || !Related(h->gameObject(), go))
      _err << "note: " << command << " " << path
           << ": something else takes the pointer there (covered, hidden or not a control)\n";
    input.PointerDown(p);
    // If the host ends the run during the hold, the line finishes without an error and without the
    // release. A tap has no hold, so down and up follow with no frame between them.
    if (hold > 0 && !RunFor(hold)) return true;
    input.PointerUp(p);
    return true;
  }
  if (command == "drag") {
    // drag PATH DX DY SECONDS: from the object's centre, by (DX, DY) canvas units.
    const std::string text(rest);
    // The three numbers are found from the right so that the path may hold spaces. For "A/B 30 -10
    // 0.5" the gaps are a = 10, b = 6 and c = 3, giving "30", "-10" and "0.5", with "A/B" left in
    // front.
    const size_t a = text.find_last_of(" \t");
    const size_t b = a == std::string::npos ? a : text.find_last_of(" \t", a - 1);
    const size_t c =
        b == std::string::npos || b == 0 ? std::string::npos : text.find_last_of(" \t", b - 1);
    double dx, dy, secs;
    if (c == std::string::npos || !ParseNumber(text.substr(c + 1, b - c - 1), dx) ||
        !ParseNumber(text.substr(b + 1, a - b - 1), dy) || !seconds(text.substr(a + 1), secs)) {
      error = "drag PATH DX DY SECONDS";
      return false;
    }
    GameObject* go = object(Trim(std::string_view(text).substr(0, c)));
    if (!go) return false;
    const Vec2 from = go->transform().WorldCenter();
    const Vec2 to{from.x + static_cast<float>(dx), from.y + static_cast<float>(dy)};
    input.PointerDown(from);
    // Without a fixed frame the moves are counted as if at 60 frames a second: 0.5 s makes 30
    // moves with one frame after each. At least one move is made, so a drag of 0 seconds still
    // reaches its end.
    const double frame = _host.fixedFrame() > 0 ? _host.fixedFrame() : 1.0 / 60;
    const long steps = std::max(1L, std::lround(secs / frame));
    for (long i = 1; i <= steps; ++i) {
      // At the last step t is exactly 1, so the pointer has arrived, and a frame has seen it
      // there, before it is released.
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      input.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      if (!_host.Frame()) return true;
    }
    input.PointerUp(to);
    return true;
  }
  if (command == "type") {
    input.TypeText(Unquote(rest));
    return true;
  }
  if (command == "key") {
    if (rest == "backspace") {
      input.Backspace();
    } else if (rest == "enter") {
      input.Submit();
    } else if (rest == "tab") {
      input.Tab();
    } else if (rest == "f3") {
      input.KeyDown(rest);
    } else {
      error = "unknown key \"" + std::string(rest) + "\" (backspace, enter, tab, f3)";
      return false;
    }
    return true;
  }
  if (command == "wait") {
    const size_t until = rest.find(" until ");
    double s;
    if (!seconds(until == std::string_view::npos ? rest : Trim(rest.substr(0, until)), s))
      return false;
    if (until == std::string_view::npos) {
      if (!RunFor(s)) {
        error = "the game was closed";
        return false;
      }
      return true;
    }
    // Skips the seven characters of " until ", spaces included.
    const std::string_view condition = Trim(rest.substr(until + 7));
    // A malformed condition is refused before any frame runs.
    if (condition.find(" == ") == std::string_view::npos &&
        condition.find(" != ") == std::string_view::npos) {
      error = "wait SECONDS until PATH[.property] == VALUE (or !=)";
      return false;
    }
    // What is not there yet (an object of a scene still loading) is waited for too.
    bool held = false;
    // `held` keeps apart the two ways RunFor returns true: the condition came to hold, or the time
    // ran out.
    if (!RunFor(s, [&] { return held = Check(condition, "wait until", error); })) {
      error = "the game was closed";
      return false;
    }
    // Checks once more because the last frame may have made the condition true. If it did not,
    // this call also leaves the current reason in `error` for the message below.
    if (held || Check(condition, "wait until", error)) return true;
    error = "after " + std::string(Trim(rest.substr(0, until))) + " s: " + error;
    return false;
  }
  if (command == "clock") {
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
      // A signed amount moves the clock; anything else is read further down as a full date and
      // time. The unit is the last letter: "+2h" becomes 2 times 3600 seconds.
      std::string_view amount = rest.substr(1);
      double unit = 1;
      if (!amount.empty()) {
        switch (amount.back()) {
          case 's':
            unit = 1;
            break;
          case 'm':
            unit = 60;
            break;
          case 'h':
            unit = 3600;
            break;
          case 'd':
            unit = 86400;
            break;
          default:
            // Zero marks that there was no unit letter: the last character then stays in the
            // amount, which counts as seconds. So "+90" is 90 seconds, and "+5x" fails as a
            // number.
            unit = 0;
            break;
        }
        if (unit != 0) amount.remove_suffix(1);
        if (unit == 0) unit = 1;
      }
      double v;
      if (!ParseNumber(amount, v) || v < 0) {
        error = "clock +SECONDS (or +Nm, +Nh, +Nd): \"" + std::string(rest) + "\" is not one";
        return false;
      }
      // Checked in ticks before anything is converted: the clock stays in years 1 to 9999.
      const double move =
          (rest.front() == '-' ? -v : v) * unit * static_cast<double>(TimeSpan::kTicksPerSecond);
      const double to = static_cast<double>(DeviceClock::Now().ticks) + move;
      // Written as a negated range so that a value that compares with nothing is refused too. A
      // product that overflowed to infinity also stops here, before the cast to int64_t below,
      // which is undefined for numbers out of range.
      if (!(to >= 0 && to <= static_cast<double>(DateTime::kMaxTicks))) {
        error = "clock " + std::string(rest) + " moves the clock out of the years 1 to 9999";
        return false;
      }
      DeviceClock::Advance(TimeSpan{static_cast<int64_t>(move)});
      return true;
    }
    int y, mo, d, h, mi, s;
    char tail;
    const std::string text(rest);
    // `tail` catches trailing text: a clean date fills six fields, while one with an extra
    // character fills seven and is refused. The ranges also keep the month within DaysInMonth's
    // table.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6 ||
        mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59 || y < 1 || y > 9999) {
      error = "clock YYYY-MM-DD HH:MM:SS or clock +SECONDS";
      return false;
    }
    // The range test above lets 31 pass for any month; this one knows the month, so 2023-02-29 is
    // refused and 2024-02-29 is not.
    if (d > DaysInMonth(y, mo)) {
      error = "clock " + text + ": there is no day " + std::to_string(d) + " in " +
              std::to_string(y) + "-" + (mo < 10 ? "0" : "") + std::to_string(mo);
      return false;
    }
    DeviceClock::Set(DateTime::FromCivil(y, mo, d, h, mi, s));
    return true;
  }
  if (command == "print") {
    std::string value;
    if (!Resolve(rest, value, error)) return false;
    _out << value << "\n";
    // Flushed at once, so that a program reading the output sees each value as the script gets to
    // it.
    _out.flush();
    return true;
  }
  if (command == "assert") return Check(rest, "assert", error);
  if (command == "screenshot") {
    const std::string path = Unquote(rest);
    if (path.empty()) {
      error = "screenshot FILE.png";
      return false;
    }
    std::string note;
    // The host's reason is put behind the file name in the message; a note after success goes to
    // the error stream, apart from printed values.
    if (!_host.Screenshot(path, error, note)) {
      error = "screenshot " + path + ": " + error;
      return false;
    }
    if (!note.empty()) _err << "note: " << note << "\n";
    return true;
  }
  if (command == "scene") {
    const std::string name(rest);
    if (!world.HasScene(name)) {
      error = "no scene \"" + name + "\"";
      return false;
    }
    world.LoadScene(name);
    // One frame runs after the request, so the next line does not act on the frame from before it.
    // Objects that take longer to appear can be waited for with "wait ... until".
    _host.Frame();
    return true;
  }
  if (command == "window") {
    int w = 0, h = 0;
    char tail;
    const std::string text(rest);
    // The same use of `tail` as for the clock: "844x390" fills two fields, "844x390px" three.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 100 || h < 100 ||
        w > 8192 || h > 8192) {
      error = "window WIDTHxHEIGHT, each 100 to 8192, e.g. window 844x390";
      return false;
    }
    if (!_host.Resize(w, h, error)) return false;
    _host.Frame();
    return true;
  }
  if (command == "onscreen") return OnScreen(rest, error);
  if (command == "do") {
    const std::string text(rest);
    // Splits at the first space: the name is one word and the rest goes to the action as a single
    // string, which it takes apart itself.
    const size_t space = text.find(' ');
    const std::string name = text.substr(0, space);
    const std::string args = space == std::string::npos ? "" : text.substr(space + 1);
    ScriptValues::Action action;
    {
      std::lock_guard lock(registry().mutex);
      auto it = registry().actions.find(name);
      if (it != registry().actions.end()) action = it->second;
    }
    // Covers an unknown name and an entry registered with an empty function, which would throw
    // when called.
    if (!action) {
      error = "no action \"" + name + "\" (the game registers them for tests)";
      return false;
    }
    // Called without the lock, so an action may register or remove values and actions, even
    // itself: `action` is a copy.
    if (!action(args, error)) {
      error = "do " + name + ": " + error;
      return false;
    }
    _host.Frame();
    return true;
  }
  // The list in this message is written by hand and has to be extended with each command added
  // above.
  error = "unknown command \"" + std::string(command) +
          "\" (tap, press, drag, type, key, wait, clock, print, assert, screenshot, scene, window, "
          "onscreen, do)";
  return false;
}

}  // namespace slots
