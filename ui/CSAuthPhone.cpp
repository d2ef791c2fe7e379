/*
 * Signs in by phone in two requests, and fills the country list that goes with the number.
 * CSCountriesDropdown puts the chosen country into selectedCountry; OnGetVerificationNumber joins
 * it with the typed digits and asks for a code. When the code has been sent, the panel moves to
 * the code field, and OnRegister sends what was typed there. The result then takes the common path
 * in CSAuth.
 */
#include "ui/CSAuthPhone.h"

#include "online/CSFirebaseAuth.h"
#include "online/CSFirebaseRemoteConfig.h"
#include "platform/GameObject.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace slots {

// Drops the domestic leading digits before adding the country's prefix. With trunks "8" and "0",
// prefix "+44" and "0123" typed, "8" changes nothing, "0" leaves "123", and the result is
// "+44123". A repeated trunk digit goes whole: "00123" gives the same.
std::string CSAuthPhone::FullNumber(const CSCountryCode& country, const std::string& typed) {
  std::string number = typed;
  for (const std::string& trunk : country.trunks) {
    const size_t keep = number.find_first_not_of(trunk);
    if (keep == 0) continue;
    // npos means that the number holds nothing but trunk digits, so all of it goes and only the
    // prefix remains.
    number.erase(0, keep == std::string::npos ? number.size() : keep);
    break;  // the first trunk that changed the number
  }
  return country.phone_prefix + number;
}

void CSAuthPhone::Appear() {
  CSAuth::Appear();
  if (phoneNumber) phoneNumber->text("");
  if (verficationCode) verficationCode->text("");
  if (codeSent) codeSent->gameObject()->SetActive(false);
  if (phoneNumber) phoneNumber->ActivateInputField();
}

void CSAuthPhone::OnGetVerificationNumber() {
  if (!phoneNumber) return;
  // Kept before the request is made: VerificationCodeSended shows this number and ignores the
  // event while it is empty.
  _requested = FullNumber(selectedCountry, phoneNumber->text());
  if (auto* auth = CSFirebaseAuth::instance) auth->GetVerificationIdNumber(_requested, 6000);
}

void CSAuthPhone::OnRegister() {
  if (!verficationCode) return;
  if (auto* auth = CSFirebaseAuth::instance)
    auth->SignInWithVerificationCodeNumberAsync(verficationCode->text());
}

void CSAuthPhone::EnableHook() {
  CSAuth::EnableHook();
  Ref<CSAuthPhone> self(this);
  _codeSentHandle =
      CSFirebaseAuth::VerificationCodeSendedEvent.Add(self, &CSAuthPhone::VerificationCodeSended);
}

void CSAuthPhone::DisableHook() {
  CSAuth::DisableHook();
  CSFirebaseAuth::VerificationCodeSendedEvent.Remove(_codeSentHandle);
}

void CSAuthPhone::VerificationCodeSended() {
  // Only the open panel that asked: the code is typed next.
  if (!active() || _requested.empty()) return;
  if (codeSent) {
    codeSent->text("We sent a code to " + _requested);
    codeSent->gameObject()->SetActive(true);
  }
  if (verficationCode) verficationCode->ActivateInputField();
}

void CSCountriesDropdown::Awake() {
  dropdown = Ref<Dropdown>(gameObject()->GetComponent<Dropdown>());
}

void CSCountriesDropdown::Start() {
  // A list the remote configuration chose is used as it stands; otherwise the
  // world's calling codes, the device's country first.
  const auto* config = CSFirebaseRemoteConfig::instance;
  // The configuration counts as chosen only when its text differs from the built-in default, so an
  // untouched default gives the world list.
  const bool chosen = config && config->GetValue("config_country_codes").stringValue() !=
                                    CSCountryCodes::DefaultText();
  countries = chosen ? config->GetCountryCodes().countries
                     : CSCountryCodes::World().WithFirst(CSCountryCodes::DeviceCountry()).countries;
  if (!dropdown) return;
  dropdown->ClearOptions();
  std::vector<std::string> names;
  // Options are added in the order of countries, so an option's index is also the country's index;
  // the lookups below and in onValueChanged rely on that.
  for (const CSCountryCode& c : countries) names.push_back(c.country_name);
  dropdown->AddOptions(names);
  const Ref<CSCountriesDropdown> self(this);
  dropdown->onValueChanged.Add(self, &CSCountriesDropdown::onValueChanged);
  // No country: the drop-down shows nothing and the number goes as typed.
  if (countries.empty()) return;
  // The handler runs on later changes, so the initial selection is copied to the labels and the
  // panel by hand. Without this, selectedCountry would stay unset until the player picked a
  // country.
  const int selected = dropdown->value();
  if (text) text->text(dropdown->options[static_cast<size_t>(selected)].text);
  if (code) code->text(countries[static_cast<size_t>(selected)].phone_prefix);
  if (authPhone) authPhone->selectedCountry = countries[static_cast<size_t>(selected)];
}

void CSCountriesDropdown::onValueChanged(int option) {
  // Ignores an index outside the list, so the last valid country stays selected.
  if (option < 0 || static_cast<size_t>(option) >= countries.size()) return;
  if (code) code->text(countries[static_cast<size_t>(option)].phone_prefix);
  if (authPhone) authPhone->selectedCountry = countries[static_cast<size_t>(option)];
}

}  // namespace slots
