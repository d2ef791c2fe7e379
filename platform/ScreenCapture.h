#pragma once
// The frame as the player sees it, as PNG bytes. The window installs one; a
// run without a window has none, and a capture then fails with a reason.
#include <functional>
#include <string>

namespace slots {

class ScreenCapture {
 public:
  // `png` holds the image when `ok`; otherwise `error` says why there is none.
  using Done = std::function<void(bool ok, std::string png, std::string error)>;

  virtual ~ScreenCapture() = default;
  // Answers once the current frame has been drawn completely, on the main thread.
  virtual void CapturePng(Done done) = 0;

  static ScreenCapture* Current();
  // Not owned; null removes it. Removing another's leaves that one in place.
  static void Install(ScreenCapture* capture);
  static void Uninstall(ScreenCapture* capture);
};

// Through the installed capture, or a failure at once when there is none.
void CaptureScreenPng(ScreenCapture::Done done);

}  // namespace slots
