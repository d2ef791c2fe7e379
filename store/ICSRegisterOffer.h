#pragma once
// What the store and the welcome alert ask of the object tagged "AuthButton"
// (the settings sign-in button): open the sign-in panel of the promoted method.
namespace slots {

class ICSRegisterOffer {
 public:
  static constexpr const char* kTag = "AuthButton";
  virtual ~ICSRegisterOffer() = default;
  virtual void LunchRegisterPanel() = 0;
};

}  // namespace slots
