#pragma once
// The settings sign-in button (the object tagged "AuthButton") as the welcome
// flow sees it: it opens the sign-in panel of the promoted method.
namespace slots {

class CSAppear;

class ICSAuthButton {
 public:
  static constexpr const char* kTag = "AuthButton";
  virtual ~ICSAuthButton() = default;
  // Opens the panel and returns it; null when there is none to open.
  virtual CSAppear* LunchRegisterPanel() = 0;
};

}  // namespace slots
