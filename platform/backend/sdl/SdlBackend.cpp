/*
 * Runs the game in an SDL window: events become pointer, wheel and key input, the world is stepped
 * by the measured time, and the result is drawn and paced. Open() builds window, renderer, painter
 * and scene renderer in that order, and the destructor takes them down in reverse. Frame() is one
 * turn of the loop, and DrawIfChanged() decides by a signature whether the picture needs painting
 * at all. Screenshots, captures and ReadFrame() read the renderer's back buffer, so they draw
 * first and read before anything is presented.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <filesystem>
#include <string_view>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlPainter.h"
#include "platform/backend/sdl/SdlSceneRenderer.h"
#include "platform/backend/sdl/WebPage.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/FrameSignature.h"
#include "platform/ui/Graphic.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace slots {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Whether an executable of that name lies on PATH.
bool HasProgram(std::string_view name) {
  // An unset PATH becomes an empty view, so the loop is skipped and the program counts as missing.
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    // With "/usr/bin:/bin" the first pass takes "/usr/bin" and leaves "/bin". The second finds no
    // colon, takes the rest and empties `dirs`, which ends the loop.
    const size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    if (dir.empty()) continue;
    std::error_code ec;
    const auto file = std::filesystem::path(dir) / name;
    // The error_code overloads turn an unreadable or missing directory into a plain mismatch
    // instead of an exception.
    if (std::filesystem::is_regular_file(file, ec) &&
        (std::filesystem::status(file, ec).permissions() & std::filesystem::perms::others_exec) !=
            std::filesystem::perms::none)
      return true;
  }
  return false;
}
#endif

#ifdef __EMSCRIPTEN__
// The page's canvas fills the browser window (its style says so): the window follows
// the canvas's size and orientation, and each frame draws at the new size.
void FitCanvas(SDL_Window* window) {
  double w = 0, h = 0;
  // A canvas without a layout can measure zero; the window then keeps the size it has.
  if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1 &&
      h >= 1)
    SDL_SetWindowSize(window, static_cast<int>(w), static_cast<int>(h));
}

EM_BOOL OnBrowserResize(int, const EmscriptenUiEvent*, void* window) {
  // `window` is the user data given when Open() registers this callback. EM_FALSE leaves the event
  // unconsumed for the browser.
  FitCanvas(static_cast<SDL_Window*>(window));
  return EM_FALSE;
}
#endif

// Passed to PointerAt() as a plain int, because the header does not know this enum.
enum PointerKind { kDown, kMove, kUp };

std::string NoDisplay(const std::string& what) {
  // SDL_GetHint also sees the environment variable, so the message names the driver whichever way
  // it was chosen.
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return "cannot open a window: " + what +
         (driver ? " (SDL_VIDEODRIVER=" + std::string(driver) + ")" : std::string()) +
         ".\nNo display? Run with --headless to play without a window, or choose a video "
         "driver with SDL_VIDEODRIVER (x11, wayland; dummy or offscreen draw without one).";
}

}  // namespace

// Once `b` exists, an early return hands the cleanup to its destructor, which skips the members
// still null. Failures of icon, fonts or sound do not stop the window from opening.
std::unique_ptr<SdlBackend> SdlBackend::Open(const Options& options, std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches are handled as touches
  // SDL reads this hint when a texture is created, so it has to be set before the painter makes
  // its first ones.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = NoDisplay(SDL_GetError());
    return nullptr;
  }
  // With no display SDL falls back to drawing off-screen; unless that was asked
  // for, a window nobody can see is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  // A driver named through SDL_VIDEODRIVER counts as asked for: "dummy" set there goes on, while
  // the same driver reached by fallback is refused below.
  const bool asked = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
  if (!asked && driver &&
      (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
    // No backend object exists yet whose destructor would shut SDL down.
    SDL_Quit();
    error = NoDisplay("no display was found");
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b->_window) {
    error = NoDisplay(SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(b->_window, 320, 180);
#ifdef __EMSCRIPTEN__
  FitCanvas(b->_window);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, b->_window, EM_FALSE,
                                 OnBrowserResize);
#endif
  // The icon is optional: a missing sprite, file or failed load just leaves the default one.
  if (Sprite coin = Assets::LoadSprite("common/coin"); coin && !coin->file.empty()) {
    if (SDL_RWops* rw = SDL_RWFromFile(coin->file.c_str(), "rb")) {
      if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64)) {
        SDL_SetWindowIcon(b->_window, icon);
        // SDL keeps its own copy of the icon. The sized SVG loader leaves the stream open, so it
        // is closed separately below.
        SDL_FreeSurface(icon);
      }
      SDL_RWclose(rw);
    }
  }
  const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // A 1280x720 window with ratio 2 gets a 2560x1440 surface, and the software renderer draws into
  // that instead of the window. Ratios up to 1, the default 0 included, draw into the window
  // itself.
  if (options.pixelRatio > 1) {
    b->_target = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(std::lround(static_cast<float>(options.width) * options.pixelRatio)),
        static_cast<int>(std::lround(static_cast<float>(options.height) * options.pixelRatio)), 32,
        SDL_PIXELFORMAT_ARGB8888);
    if (b->_target) b->_renderer = SDL_CreateSoftwareRenderer(b->_target);
  } else {
    b->_renderer = SDL_CreateRenderer(b->_window, -1, flags);
    // The second attempt asks for no vsync; `_vsync` then stays false and WaitForNextFrame()
    // sleeps instead.
    if (!b->_renderer) b->_renderer = SDL_CreateRenderer(b->_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!b->_renderer) {
    error = "cannot draw into the window: " + std::string(SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(b->_renderer, &info);
  // The software renderer reports vsync but its present never waits for the display.
  b->_vsync =
      (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::string_view(info.name) != "software";
  SDL_SetRenderDrawBlendMode(b->_renderer, SDL_BLENDMODE_BLEND);
  // Not fatal: the painter tries to start the font library once more when it first needs a font.
  if (TTF_Init() != 0) Debug::LogError(std::string("cannot start fonts: ") + TTF_GetError());
  b->_painter = std::make_unique<Painter>(b->_renderer);
  b->_scene = std::make_unique<SceneRenderer>(*b->_painter);
  Debug::Log(std::string("window ") + std::to_string(options.width) + "x" +
             std::to_string(options.height) + " (" + SDL_GetCurrentVideoDriver() + "), renderer " +
             info.name + (b->_vsync ? ", vsync" : ""));

  if (options.audio) {
    if (auto audio = SdlAudio::Open()) {
      Audio::SetBackend(std::move(audio));
      // Remembers that this object installed the sound backend, so the destructor removes it only
      // in that case.
      b->_audio = true;
    }
  }
  // These hooks capture nothing, so they hold no pointer to this backend and may outlive it.
  Application::Install({
      .deviceModel = [] { return std::string("Desktop ") + SDL_GetPlatform(); },
      .openUrl =
          [](const std::string& url) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
            // SDL hands the link to xdg-open and cannot see it fail: without the
            // helper nothing can open it.
            if (!HasProgram("xdg-open")) {
              Debug::LogWarning("cannot open the link: no xdg-open");
              return false;
            }
#endif
            if (SDL_OpenURL(url.c_str()) == 0) return true;
            Debug::LogWarning("cannot open the link");
            return false;
          },
      .quit = {},
  });
  // SDL delivers SDL_TEXTINPUT events only while text input is on; PumpEvents() relies on them for
  // typing.
  SDL_StartTextInput();
  // Set at the end of the setup, so the first step does not count the time spent opening the
  // window and sound.
  b->_lastFrame = SDL_GetPerformanceCounter();
  ScreenCapture::Install(b.get());
  return b;
}

// The order matters: textures and fonts go with the painter before the renderer and the font
// library they depend on, the software renderer goes before the surface it draws into, and SDL
// itself goes last.
SdlBackend::~SdlBackend() {
  ScreenCapture::Uninstall(this);
  if (_audio) Audio::SetBackend(nullptr);  // back to the silent recorder
  _scene.reset();
  _painter.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_target) SDL_FreeSurface(_target);
  if (_window) SDL_DestroyWindow(_window);
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

// The size in output pixels, which exceeds the window's size in points on a high-DPI display or
// with a faked pixel ratio.
int SdlBackend::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int SdlBackend::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

// Takes output pixels. The screen size is refreshed before the conversion, so a resize handled
// earlier in the same batch of events already counts.
void SdlBackend::PointerAt(World& world, int kind, float x, float y) {
  auto& input = world.system<PointerInput>();
  input.SetScreenSize(pixelWidth(), pixelHeight());
  const Vec2 p = input.ScreenToCanvas({x, y});
  if (kind == kDown)
    input.PointerDown(p);
  else if (kind == kMove)
    input.PointerMove(p);
  else
    input.PointerUp(p);
}

// Empties the whole queue even after a close request. `_quit` is not reset here, so later calls
// keep returning false.
bool SdlBackend::PumpEvents(World& world) {
  // Mouse positions are in window points; drawing is in output pixels (high DPI).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(_window, &ww, &wh);
  // A 640 point wide window with 1280 output pixels gives sx = 2, so a click at x = 100 is passed
  // on as 200. The max() avoids dividing by zero.
  const float sx = static_cast<float>(pixelWidth()) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(pixelHeight()) / static_cast<float>(std::max(wh, 1));
  auto& input = world.system<PointerInput>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        _quit = true;
        break;
      case SDL_WINDOWEVENT:
        // What was on screen may be gone (covered, resized, restored): draw it again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          Redraw();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes up from touches are dropped, since the finger events below
        // already carry them.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          _mouseDown = true;
          PointerAt(world, kDown, e.button.x * sx, e.button.y * sy);
        }
        break;
      case SDL_MOUSEMOTION:
        // Motion passes with no button held too, so the pointer can hover, but not while a finger
        // drives it.
        if (e.motion.which != SDL_TOUCH_MOUSEID && _touchFinger < 0)
          PointerAt(world, kMove, e.motion.x * sx, e.motion.y * sy);
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only after a press seen here, so one whose press was ignored does not
        // reach the input.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
            _mouseDown) {
          _mouseDown = false;
          PointerAt(world, kUp, e.button.x * sx, e.button.y * sy);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
          const int mx = e.wheel.mouseX, my = e.wheel.mouseY;  // where it turned
#else
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
#endif
          // The wheel does not pass through PointerAt(), so the size has to be refreshed here as
          // well.
          input.SetScreenSize(pixelWidth(), pixelHeight());
          // A flipped wheel reports the opposite sign; a y of 1 becomes -1 line.
          const float lines = static_cast<float>(e.wheel.y) *
                              (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
          input.Wheel(input.ScreenToCanvas({mx * sx, my * sy}), lines);
        }
        break;
      case SDL_FINGERDOWN:
        // One pointer at a time: the first finger takes it, further fingers are ignored until it
        // lifts, and a held mouse button keeps touches out.
        if (_touchFinger < 0 && !_mouseDown) {
          _touchFinger = static_cast<long long>(e.tfinger.fingerId);
          // Finger positions run from 0 to 1 across the window, so they are multiplied by the
          // output size and not by sx and sy: 0.5 of 1280 pixels is 640.
          PointerAt(world, kDown, e.tfinger.x * pixelWidth(), e.tfinger.y * pixelHeight());
        }
        break;
      case SDL_FINGERMOTION:
        if (static_cast<long long>(e.tfinger.fingerId) == _touchFinger)
          PointerAt(world, kMove, e.tfinger.x * pixelWidth(), e.tfinger.y * pixelHeight());
        break;
      case SDL_FINGERUP:
        if (static_cast<long long>(e.tfinger.fingerId) == _touchFinger) {
          // Frees the pointer for the next finger that goes down; fingers still resting on the
          // screen do not take it over.
          _touchFinger = -1;
          PointerAt(world, kUp, e.tfinger.x * pixelWidth(), e.tfinger.y * pixelHeight());
        }
        break;
      case SDL_TEXTINPUT:
        input.TypeText(e.text.text);
        break;
      case SDL_KEYDOWN:
        // These keys give no text event, so they are forwarded by key code. Repeats pass, so
        // holding Backspace goes on deleting.
        if (e.key.keysym.sym == SDLK_BACKSPACE) input.Backspace();
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) input.Submit();
        if (e.key.keysym.sym == SDLK_TAB) input.Tab();
        // Without the repeat check, holding the key would flip the window back and forth.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        // Only noted here: the picture is drawn and saved in Frame(), after the world has been
        // stepped.
        if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) _screenshotRequested = true;
        if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) input.KeyDown("f3");
        break;
      default:
        break;
    }
  }
  return !_quit;
}

// Leaves the signature in `_shown` untouched, so DrawIfChanged() still judges the picture by its
// own last draw.
void SdlBackend::Render(World& world) {
  _scene->Draw(world, pixelWidth(), pixelHeight());
}

void SdlBackend::Resize(int w, int h) {
  if (_target) return;  // a faked pixel ratio draws into a frame of a fixed size
  SDL_SetWindowSize(_window, w, h);
  Redraw();
}

// Draws into the back buffer without presenting it. Pixel (x, y) ends up at index y * w + x.
bool SdlBackend::ReadFrame(World& world, const GameObject* hidden, std::vector<uint32_t>& pixels,
                           std::string& error) {
  const int w = pixelWidth(), h = pixelHeight();
  // Comes before the draw order is collected, so the canvases are laid out for this output size.
  world.system<PointerInput>().SetScreenSize(w, h);
  std::vector<UIDrawItem> items = CollectDrawOrder(world);
  if (hidden)
    std::erase_if(items, [&](const UIDrawItem& item) {
      // The walk starts at the graphic's own object, so `hidden` itself is left out along with its
      // descendants.
      for (const GameObject* g = item.graphic->gameObject(); g; g = g->parent())
        if (g == hidden) return true;
      return false;
    });
  _scene->Draw(world, w, h, items);
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // The buffer has no padding between rows: four bytes a pixel make a row w * 4 bytes long.
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) !=
      0) {
    error = SDL_GetError();
    return false;
  }
  Redraw();  // what is on screen is not this
  return true;
}

// SDL does not keep the back buffer's contents past this call, so reading pixels has to happen
// before it.
void SdlBackend::Present() {
  SDL_RenderPresent(_renderer);
}

bool SdlBackend::SavePng(const std::string& path, std::string& error) {
  const int w = pixelWidth(), h = pixelHeight();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  // The surface's own pitch is passed because its rows may be padded beyond w * 4 bytes.
  bool ok =
      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (!ok) error = SDL_GetError();
  if (ok) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // The error code is not looked at: if the folder cannot be made, the save below fails and
    // reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
  }
  SDL_FreeSurface(s);
  return ok;
}

namespace {

// An SDL stream that appends what is written to a string.
size_t AppendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  // EncodePng() stores the address of its output string in this field.
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  // Anything less than `count` would tell the encoder that the write had failed.
  return count;
}

}  // namespace

// Reads the frame as RGB without alpha, so the picture is opaque whatever alpha the back buffer
// holds. `png` is left as it was if the read fails.
bool SdlBackend::EncodePng(std::string& png, std::string& error) {
  const int w = pixelWidth(), h = pixelHeight();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  bool ok =
      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
  if (!ok) error = SDL_GetError();
  if (ok) {
    SDL_RWops* rw = SDL_AllocRW();
    ok = rw != nullptr;
    if (!ok) error = SDL_GetError();
    if (ok) {
      png.clear();
      rw->hidden.unknown.data1 = &png;
      rw->write = AppendToString;
      // The 0 keeps the encoder from closing the stream, which has no close function set;
      // SDL_FreeRW then releases just the structure.
      ok = IMG_SavePNG_RW(s, rw, 0) == 0;
      if (!ok) error = IMG_GetError();
      SDL_FreeRW(rw);
    }
  }
  SDL_FreeSurface(s);
  return ok;
}

// An empty callback is ignored. The others wait until Frame() next draws, so they are not called
// from inside this function.
void SdlBackend::CapturePng(Done done) {
  if (done) _captures.push_back(std::move(done));
}

#ifdef __EMSCRIPTEN__
// The page draws only when control goes back to the browser: wait for its next
// animation frame, which also paces the loop to the display.
// Each frame's own work (from the browser handing control back to the game until
// the game hands it back) is kept for the page's frame-time figures.
// clang-format off
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
  var now = performance.now();
  if (Module.slotsFrameStart !== undefined) {
    var work = Module.slotsFrameWork || (Module.slotsFrameWork = []);
    // Each entry pairs the time the work ended with its length in milliseconds. The cap stops the
    // list from growing through a long session.
    if (work.length < 20000) work.push([now, now - Module.slotsFrameStart]);
    if (Module.slotsFrameDone) Module.slotsFrameDone(now - Module.slotsFrameStart);
  }
  Module.slotsFirstFrame = true;
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
  Module.slotsFrameStart = performance.now();
});
// clang-format on
#endif

// On the desktop it sleeps towards a running deadline, unless a present with vsync has already
// done the waiting.
void SdlBackend::WaitForNextFrame(int fps, bool presented) {
#ifdef __EMSCRIPTEN__
  (void)fps;
  (void)presented;
  WaitForAnimationFrame();
#else
  // A kept frame presents nothing, so no display waits for it: sleep instead.
  const bool vsync = _vsync && presented;
  // No target rate: the display's pace is used if there is one, otherwise 60.
  if (fps <= 0) {
    if (vsync) return;  // the display paces the frames
    fps = 60;
  }
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 period = freq / static_cast<Uint64>(fps);
  Uint64 now = SDL_GetPerformanceCounter();
  if (vsync) {
    // Presenting already waits for the display; pace only a faster one.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    // At a target of 60, a 60 Hz display needs no further wait, while a 144 Hz one goes on to the
    // sleep below. The extra 1 allows for rates reported slightly off.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 &&
        mode.refresh_rate <= fps + 1)
      return;
  }
  // Deadlines advance by whole periods from the last one, so a late wake-up does not shift later
  // frames. On the first call, or more than a period late, counting restarts from now instead of
  // rushing frames to catch up.
  if (_nextDeadline == 0 || now > _nextDeadline + period) _nextDeadline = now;  // fell behind
  _nextDeadline += period;
  // SDL_Delay takes whole milliseconds: with 16.67 ms left it sleeps 16, and a remainder under one
  // millisecond is let go. The condition also keeps the unsigned subtraction from wrapping.
  while (now + freq / 1000 <= _nextDeadline) {
    SDL_Delay(static_cast<Uint32>((_nextDeadline - now) * 1000 / freq));
    now = SDL_GetPerformanceCounter();
  }
#endif
}

// Input is handled before the step so the world reacts to it in the same frame, and drawing comes
// after the step so it shows the result.
bool SdlBackend::Frame(World& world) {
  if (!PumpEvents(world)) return false;
#ifdef __EMSCRIPTEN__
  int ww = 1, wh = 1;
  SDL_GetWindowSize(_window, &ww, &wh);
  // Window points per output pixel, the inverse of the factor PumpEvents() uses.
  SyncWebPage(world, static_cast<float>(ww) / static_cast<float>(std::max(pixelWidth(), 1)));
#endif
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt =
      static_cast<double>(now - _lastFrame) / static_cast<double>(SDL_GetPerformanceFrequency());
  _lastFrame = now;
  // A pinned clock does not follow real time, so it is moved by the same dt the world is about to
  // get.
  if (DeviceClock::IsPinned()) DeviceClock::Advance(TimeSpan::FromSeconds(dt));
  world.Step(dt);
  if (Application::quitRequested()) return false;
  // Returning here leaves a requested screenshot and waiting captures in place until the window is
  // shown again. Nothing was presented, so the wait has to sleep.
  if (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) {  // nothing to show: keep time only
    WaitForNextFrame(world.time().targetFrameRate, false);
    return true;
  }
  if (_screenshotRequested) {
    Render(world);
    // Cleared before the save is tried, so a failure is logged once and not repeated every frame.
    _screenshotRequested = false;
    const auto dir = std::filesystem::path(Application::persistentDataPath()) / "screenshots";
    const std::string file =
        (dir / ("frame-" + std::to_string(world.time().frameCount) + ".png")).string();
    std::string error;
    if (SavePng(file, error))
      Debug::Log("screenshot " + file);
    else
      Debug::LogWarning("cannot save the screenshot: " + error);
    Present();
  }
  if (!_captures.empty()) {
    // Drawn in full, then read, before it is shown.
    Render(world);
    // Taken out before the callbacks run: one that asks for another capture adds to the emptied
    // list for a later frame, not to the list being walked.
    auto waiting = std::move(_captures);
    _captures.clear();
    std::string png, error;
    const bool ok = EncodePng(png, error);
    Present();
    // All waiting callers share one encoding; on failure they get an empty string and the error.
    for (Done& done : waiting) done(ok, ok ? png : std::string(), error);
  }
  const bool presented = DrawIfChanged(world);
  WaitForNextFrame(world.time().targetFrameRate, presented);
  return true;
}

void SdlBackend::Redraw() {
  _redraw = true;
}

// Draws on a new signature, on a redraw request, or while the painter still has inexact textures
// and the picture is at rest.
bool SdlBackend::DrawIfChanged(World& world) {
  const int w = pixelWidth(), h = pixelHeight();
  world.system<PointerInput>().SetScreenSize(w, h);  // sizes a new scene's canvases first
  const std::vector<UIDrawItem> items = CollectDrawOrder(world);
  // The output size is mixed in, so a resize counts as a change even if the world draws the same
  // items.
  const uint64_t now =
      FrameSignature(world, items) ^ (static_cast<uint64_t>(w) << 32) ^ static_cast<uint64_t>(h);
  if (now != _shown || _redraw) {
    _shown = now;
    _unchanged = 0;
    _redraw = false;
  } else {
    // Capped at 6 + 8 + 1 = 15, one past the last settling frame, so a long still picture can
    // neither overflow the count nor start settling again.
    _unchanged = std::min(_unchanged + 1, kSettleDelay + kSettleFrames + 1);
    // Unchanged frames 7 to 14 may be drawn again. settled() speaks of the last frame painted, so
    // the redraws stop as soon as one used exact textures throughout.
    const bool settling = !_painter->settled() && _unchanged > kSettleDelay &&
                          _unchanged <= kSettleDelay + kSettleFrames;
    if (!settling) {
      ++_framesKept;
      return false;
    }
  }
  _scene->Draw(world, w, h, items);
  Present();
  ++_framesDrawn;
  return true;
}

}  // namespace slots
