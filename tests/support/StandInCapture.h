#pragma once
// The window's screen capture for runs without a window: installed while it
// lives, it answers at once with `png`, or fails with `error` when that is set.
#include <string>

#include "platform/ScreenCapture.h"

namespace slots {

class StandInCapture : public ScreenCapture {
 public:
  explicit StandInCapture(std::string image = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels")
      : png(std::move(image)) {
    Install(this);
  }
  ~StandInCapture() override { Uninstall(this); }
  StandInCapture(const StandInCapture&) = delete;
  StandInCapture& operator=(const StandInCapture&) = delete;

  void CapturePng(Done done) override {
    ++asked;
    if (error.empty())
      done(true, png, "");
    else
      done(false, "", error);
  }

  std::string png;
  std::string error;
  int asked = 0;
};

}  // namespace slots
