#pragma once
// The scriptable driver: one command a line, run against the headless stepper
// or a window, for playing through the game from a file.
//
//   tap PATH                   press and release at the object's centre
//   press PATH SECONDS         hold the press for that long (a long press)
//   drag PATH DX DY SECONDS    press at the centre, move by (DX, DY) canvas units, release
//   type TEXT                  keys for the focused input field
//   key backspace|enter
//   wait SECONDS               run frames for that much frame time
//   wait SECONDS until PATH[.property] == VALUE (or !=)
//                              run frames until it holds; fails after SECONDS of frame time
//   clock +SECONDS             move the device clock (suffix m, h or d for minutes, hours, days)
//   clock YYYY-MM-DD HH:MM:SS  set the device clock
//   print PATH[.property]      a value of an object, or of the game ("scene", "coins", ...)
//   assert PATH[.property] == VALUE   (or !=); stops the run when it does not hold
//   screenshot FILE.png        the frame as drawn (window only; skipped headless)
//   scene NAME                 load a scene
//   window WxH                 the window takes that size, as a turned phone or a dragged edge
//   onscreen PATH              the object is drawn whole inside the window: its rectangle in
//                              window pixels, and (with a window) where hiding it changes the frame
//   do NAME ARGS               an action the game registered for tests
//   # comment
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace slots {

class GameObject;
class World;

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual World& world() = 0;
  // One frame; false once the game is closing (the window was closed).
  virtual bool Frame() = 0;
  // Seconds of real time one Frame() stands for when stepping (headless), 0 for real frames.
  virtual double fixedFrame() const = 0;
  // False with a reason when it could not be saved; a host without a screen
  // returns true and says so in `note`.
  virtual bool Screenshot(const std::string& path, std::string& error, std::string& note) = 0;
  // The window takes w x h pixels; false with a reason when it cannot. Without a
  // window, the layout follows a screen of that size.
  virtual bool Resize(int w, int h, std::string& error);
  // The box of window pixels that change when `go` and what lies under it are left out
  // of the frame, and how many change; false with `note` when there is no frame to read.
  struct Changed {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last
    long count = 0;
  };
  virtual bool ChangedWithout(GameObject& go, Changed& changed, std::string& note);
};

// Values a script can read beyond the built-in ones, registered by game code.
class ScriptValues {
 public:
  // A value of the game by name: `print coins`.
  static void Register(const std::string& name, std::function<std::string()> get);
  static void Unregister(const std::string& name);
  static std::optional<std::string> Get(std::string_view name);
  // Further properties of objects: the first reader that knows one answers.
  using PropertyReader =
      std::function<std::optional<std::string>(GameObject&, std::string_view property)>;
  static void RegisterProperty(PropertyReader reader);
  // An action a script runs with `do NAME ARGS`: false with `error` when it cannot.
  using Action = std::function<bool(const std::string& args, std::string& error)>;
  static void RegisterAction(const std::string& name, Action action);
  static void UnregisterAction(const std::string& name);
};

// A property of an object as text: active, activeInHierarchy, name, tag, position,
// localPosition, size, scale, rotation, childCount, text (a rich label's without markup),
// markup, color, sprite, fillAmount, interactable, isOn, value (slider, drop-down), expanded,
// page (paged view), alpha, playing; nullopt when the object has no such property.
std::optional<std::string> ReadProperty(GameObject& go, std::string_view property);

class ScriptRunner {
 public:
  ScriptRunner(ScriptHost& host, std::ostream& out, std::ostream& err)
      : _host(host), _out(out), _err(err) {}

  // The longest `wait` or press: an hour of frames. Longer is a slip of the pen
  // (1e12), and would run for ever.
  static constexpr double kMaxWaitSeconds = 3600;

  // Runs the lines in order; 0 when every line ran and held, 1 at the first that
  // did not (reported on `err` with its line number).
  int Run(std::istream& in, const std::string& sourceName);
  // One line; false with a message when it failed.
  bool Execute(std::string_view line, std::string& error);

 private:
  // Runs frames for `seconds`, or until `done` holds (checked before each frame).
  bool RunFor(double seconds, const std::function<bool()>& done = {});
  // "TARGET == VALUE" (or !=): false with an error when it is not one or does not hold.
  bool Check(std::string_view condition, const char* command, std::string& error);
  bool Resolve(std::string_view target, std::string& value, std::string& error);
  bool OnScreen(std::string_view path, std::string& error);

  ScriptHost& _host;
  std::ostream& _out;
  std::ostream& _err;
};

}  // namespace slots
