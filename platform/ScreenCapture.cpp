/*
 * Holds one process-wide pointer to the installed capture and sends PNG requests through it, or
 * answers them on the spot with an error.
 */
#include "platform/ScreenCapture.h"

namespace slots {
namespace {

ScreenCapture*& Slot() {
  static ScreenCapture* capture = nullptr;
  return capture;
}

}  // namespace

ScreenCapture* ScreenCapture::Current() {
  return Slot();
}

void ScreenCapture::Install(ScreenCapture* capture) {
  Slot() = capture;
}

void ScreenCapture::Uninstall(ScreenCapture* capture) {
  if (Slot() == capture) Slot() = nullptr;
}

void CaptureScreenPng(ScreenCapture::Done done) {
  // Calling an empty std::function would throw, so such a request ends here.
  if (!done) return;
  if (ScreenCapture* capture = ScreenCapture::Current()) {
    capture->CapturePng(std::move(done));
    return;
  }
  done(false, {}, "there is no screen to capture");
}

}  // namespace slots
