#pragma once
// The window backend: an SDL2 window and renderer, mouse, touch and keyboard
// through the pointer routing, sound through SDL2_mixer, frames paced to the
// target frame rate, and the drawn frame readable as a PNG (also as the
// screen capture that sharing uses). F11 switches to
// full screen and back; F12 saves the frame under the data folder's screenshots/.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScreenCapture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace slots {

class World;
class GameObject;
class Painter;
class SceneRenderer;
class SdlAudio;

class SdlBackend : public ScreenCapture {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    std::string title = "Slots";
    bool vsync = true;
    bool audio = true;
    // Tests: draw into an off-screen frame this many times the window's size, as a
    // high-DPI display's output is, with events still in window points (the dummy video
    // driver has no high-DPI of its own). The size is then fixed at open.
    float pixelRatio = 0;
  };

  // Null, with the reason in `error`, when no window can be opened (no display).
  static std::unique_ptr<SdlBackend> Open(const Options& options, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Window and input events; false once the window was closed.
  bool PumpEvents(World& world);
  // Draws the world into the back buffer (not yet shown).
  void Render(World& world);
  void Present();
  // Saves the frame last rendered (before Present) as a PNG.
  bool SavePng(const std::string& path, std::string& error);
  // The same frame as PNG bytes.
  bool EncodePng(std::string& png, std::string& error);
  // The next frame the loop draws, read after it is drawn (ScreenCapture).
  void CapturePng(Done done) override;
  // Sleeps (does not spin) until the next frame is due at `fps`; `presented`
  // false when the frame drew nothing (a present with vsync would have waited).
  void WaitForNextFrame(int fps, bool presented = true);
  // One whole frame: events, the world stepped by the real time since the last
  // frame, drawing when the picture changed, pacing. False once the game should end.
  bool Frame(World& world);
  // Renders and presents only when what the world draws differs from the frame
  // on screen (or the window asked to be drawn again), and for a few frames
  // after a change while the painter settles its textures. True when it drew.
  bool DrawIfChanged(World& world);
  // The next frames are drawn whatever changed (the window was exposed or resized).
  void Redraw();
  int64_t framesDrawn() const { return _framesDrawn; }
  int64_t framesKept() const { return _framesKept; }

  // A picture that drew a sprite from a texture of another size (a size still changing)
  // is drawn again once it has held still for kSettleDelay frames, for at most
  // kSettleFrames frames, so the sizes that stopped get their exact textures before it
  // is kept. A picture that changes on the idle ticks (Tween::Idle) is not drawn again
  // between them, and one drawn exactly is kept at once.
  static constexpr int kSettleDelay = 6;
  static constexpr int kSettleFrames = 8;

  // The window takes w x h window points (a turned phone, a dragged edge).
  void Resize(int w, int h);
  // The frame as the world draws it now, leaving out `hidden` and what lies under it
  // (null: nothing), as 0xAARRGGBB pixels row by row. Not shown.
  bool ReadFrame(World& world, const GameObject* hidden, std::vector<uint32_t>& pixels,
                 std::string& error);

  int pixelWidth() const;
  int pixelHeight() const;
  Painter& painter() { return *_painter; }
  bool hasAudio() const { return _audio; }

 private:
  SdlBackend() = default;
  void PointerAt(World& world, int kind, float x, float y);

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _target = nullptr;  // the frame of a faked pixel ratio
  std::unique_ptr<Painter> _painter;
  std::unique_ptr<SceneRenderer> _scene;
  bool _audio = false;
  bool _vsync = false;
  bool _quit = false;
  bool _mouseDown = false;
  bool _screenshotRequested = false;  // F12
  std::vector<Done> _captures;        // waiting for the next frame drawn
  long long _touchFinger = -1;        // the finger that drives the pointer
  unsigned long long _lastFrame = 0;  // performance counter
  unsigned long long _nextDeadline = 0;
  uint64_t _shown = 0;  // fingerprint of the frame on screen
  int _unchanged = 0;   // frames since it last changed
  bool _redraw = true;
  int64_t _framesDrawn = 0, _framesKept = 0;
};

}  // namespace slots
