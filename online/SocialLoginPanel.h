#pragma once
// The social network's login screen, which its SDK would show: a panel of the
// game's own over everything, with the network account's e-mail and password.
// "Log In" answers with what was typed; "Cancel" answers nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/SocialNetwork.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class InputField;
class Label;

class SocialLoginPanel : public Component {
 public:
  static constexpr int kSortingOrder = 900;

  // Opens the panel in the current world; `answer` runs once, when it closes.
  static SocialLoginPanel* Open(const std::vector<std::string>& permissions,
                                std::function<void(std::optional<SocialLoginForm>)> answer);

  Ref<InputField> email;
  Ref<InputField> password;
  Ref<Label> message;

  void OnLogIn();
  void OnCancel();

 private:
  void Close(std::optional<SocialLoginForm> form);
  std::function<void(std::optional<SocialLoginForm>)> _answer;
};

}  // namespace slots
