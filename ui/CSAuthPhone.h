#pragma once
// The phone sign-in panel and its country choice. The player picks a country,
// types the national number and asks for a code; the code comes by text
// message and is typed into the second field.
//
// The scene sets, beside CSAuth's parts: phoneNumber and verficationCode
// (digit fields), codeSent (a line shown once a code is on its way, may be
// unset); the country drop-down sets selectedCountry.
#include <string>
#include <vector>

#include "online/CSCountryCodes.h"
#include "platform/Component.h"
#include "ui/CSAuth.h"

namespace slots {

class Dropdown;
class Label;

class CSAuthPhone : public CSAuth {
 public:
  using CSAuth::Appear;

  Ref<InputField> phoneNumber;
  Ref<InputField> verficationCode;
  Ref<Label> codeSent;
  CSCountryCode selectedCountry;

  void Appear() override;
  // Signs in with the typed code. The panel stays open until the answer: it
  // closes on success, and a wrong code leaves it open under the message.
  void OnRegister() override;
  // Sends a code to the typed number.
  void OnGetVerificationNumber();

  // `typed` without the country's trunk prefix, after the country's own prefix.
  static std::string FullNumber(const CSCountryCode& country, const std::string& typed);

 protected:
  void Create() override { _authType = CSAuthType::PhoneNumber; }
  void EnableHook() override;
  void DisableHook() override;

 private:
  void VerificationCodeSended();
  EventHandle _codeSentHandle;
  std::string _requested;  // the full number of the last code asked for
};

// The country choice of the phone panel, on the drop-down's own object.
// The scene sets authPhone, text (the chosen country's name) and code (its prefix).
class CSCountriesDropdown : public Component {
 public:
  Ref<CSAuthPhone> authPhone;
  Ref<Label> text;
  Ref<Label> code;
  Ref<Dropdown> dropdown;
  std::vector<CSCountryCode> countries;

  void onValueChanged(int option);

 protected:
  void Awake() override;
  // Fills the choice from the remote configuration's country list.
  void Start() override;
};

}  // namespace slots
