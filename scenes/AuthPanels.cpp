/*
 * Builds the sign-in panels and connects them to the settings overlay. BuildAuthPanels first makes
 * the e-mail and phone forms, the reward alert, the waiting screen and the message box, then the
 * settings button, and only then hands button, waiting screen and alert to each panel through
 * Wire, because those must exist by that time. Form supplies the frame that both forms share, and
 * Field their text inputs. The Facebook panel has no board, so the switch buttons can lead to it
 * but none can be placed on it.
 */
#include "scenes/AuthPanels.h"

#include <string>
#include <string_view>

#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSGameLoadingScreen.h"
#include "lobby/CSMessageBox.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichLabel.h"
#include "scenes/AlertKit.h"
#include "scenes/SceneKit.h"
#include "ui/CSAuth.h"
#include "ui/CSAuthFacebook.h"
#include "ui/CSAuthPhone.h"
#include "ui/CSInterfaceHelpers.h"
#include "ui/CSSettingsAuthButton.h"
#include "ui/CSSettingsPanel.h"

namespace slots {
namespace {

using namespace kit;

// Typed text and hint use the same rectangle, 60 units narrower than the plate, so the hint stands
// exactly where the text will appear.
InputField* Field(const std::string& name, GameObject* parent, Vec2 at, const std::string& hint,
                  InputField::ContentType type, float width = 640) {
  GameObject* go = Make(name, parent, at, {width, 84});
  // The plate is what a tap hits, so it has to take raycasts. It is also stretched freely, since
  // fields range from 300 to 640 wide on the same picture.
  AddImage(go, "common/value_plate")->raycastTarget = true;
  go->GetComponent<Image>()->preserveAspect = false;
  auto* field = go->AddComponent<InputField>();
  field->contentType = type;
  // A general limit; the code and number fields lower it after this call.
  field->characterLimit = 64;
  field->textComponent = AddLabel(Make("Text", go, {0, 2}, {width - 60, 64}), "", 34, kText,
                                  TextAnchor::MiddleLeft, false);
  field->placeholder = AddLabel(Make("Placeholder", go, {0, 2}, {width - 60, 64}), hint, 32, kDim,
                                TextAnchor::MiddleLeft, false);
  return field;
}

// A sign-in form: its method's icon and title, the promotion line and Close.
template <class P>
P* Form(GameObject* canvas, const std::string& name, std::string_view icon, std::string title,
        float promoY) {
  // P has to offer a label and an OnClose. The component sits on the overlay itself, not on the
  // board, which is why callers look up "Board" again from the panel's object.
  GameObject* overlay = Overlay(name, canvas, {900, 700}, "common/panel");
  GameObject* b = overlay->Find("Board");
  Picture("Icon", b, icon, {-300, 280}, {90, 90});
  Text("Title", b, std::move(title), {30, 280}, {620, 70}, 46, kGold);
  auto* promo = Text<RichLabel>("Promo", b, "", {0, promoY}, {800, 50}, 30, kText);
  Button* close = MakeButton("Close", b, "common/close", {390, 290}, {88, 88});
  auto* panel = overlay->AddComponent<P>();
  panel->label = Ref<RichLabel>(promo);
  close->onClick.Add(panel, &P::OnClose);
  return panel;
}

// Called once for each of the three panels, all with the same button, waiting screen and alert, so
// they share these instead of owning copies.
void Wire(CSAuth* panel, CSSettingsAuthButton* button, CSGameLoadingScreen* loading,
          CSAlertRewardAnim* alert) {
  panel->authButton = Ref<CSSettingsAuthButton>(button);
  panel->loadingSceen = Ref<CSGameLoadingScreen>(loading);
  panel->alert = Ref<CSAlertRewardAnim>(alert);
  panel->duration = 0.3f;
}

// Two states share one board: e-mail with password and its two buttons, or the reset pieces laid
// over the same places. Both sets are built here, and the reset set is switched off at the end.
CSAuthEmail* EmailPanel(GameObject* canvas) {
  auto* panel =
      Form<CSAuthEmail>(canvas, "AuthEmail", "common/icon_mail", "SIGN IN WITH E-MAIL", 190);
  GameObject* b = panel->gameObject()->Find("Board");
  InputField* email = Field("Email", b, {0, 95}, "E-mail", InputField::ContentType::Email);
  InputField* password =
      Field("Password", b, {0, -15}, "Password", InputField::ContentType::Password);
  // The two fields point at each other, so stepping on from the last one returns to the first.
  email->next = Ref<InputField>(password);
  password->next = Ref<InputField>(email);
  Button* reg = PlateButton("Register", b, {-170, -150}, {320, 92}, "REGISTER", 34);
  Button* signIn = PlateButton("SignIn", b, {170, -150}, {320, 92}, "SIGN IN", 34);
  Text("Hint", b, "New here? Register. Been here? Sign in.", {0, -250}, {800, 44}, 26, kDim,
       TextAnchor::MiddleCenter, false);
  panel->email = Ref<InputField>(email);
  panel->password = Ref<InputField>(password);
  reg->onClick.Add(panel, &CSAuthEmail::OnRegister);
  signIn->onClick.Add(panel, &CSAuthEmail::OnSignIn);
  panel->signInButtons = {Ref<Button>(reg), Ref<Button>(signIn)};

  // The reset: a link under the password, then in its place the mailed code and
  // the new password.
  GameObject* link = Make("Forgot", b, {200, -80}, {260, 44});
  Label* linkText = AddLabel(link, "Forgot password?", 26, kGold, TextAnchor::MiddleRight, false);
  // The link has no picture behind it, so the text itself must take the taps for the Button added
  // next.
  linkText->raycastTarget = true;
  Button* forgot = link->AddComponent<Button>();
  // Mailed code and new password together fill the password field's span: -320 to -20 and 0 to
  // 320, against -320 to 320. The password field therefore has to be hidden while they show.
  InputField* code =
      Field("ResetCode", b, {-170, -15}, "Mailed code", InputField::ContentType::Pin, 300);
  code->characterLimit = 6;
  InputField* fresh =
      Field("NewPassword", b, {160, -15}, "New password", InputField::ContentType::Password, 320);
  // Centred at the height of Register and SignIn, it covers parts of both, so those two and Reset
  // must not show at once. signInButtons gives the panel the pair to switch.
  Button* reset = PlateButton("Reset", b, {0, -150}, {320, 92}, "RESET", 34);
  Label* sent =
      Text("ResetSent", b, "", {0, -80}, {800, 40}, 24, kGold, TextAnchor::MiddleCenter, false);
  code->next = Ref<InputField>(fresh);
  fresh->next = Ref<InputField>(code);
  panel->forgot = Ref<Button>(forgot);
  panel->resetCode = Ref<InputField>(code);
  panel->newPassword = Ref<InputField>(fresh);
  panel->reset = Ref<Button>(reset);
  panel->resetSent = Ref<Label>(sent);
  forgot->onClick.Add(panel, &CSAuthEmail::OnForgotPassword);
  reset->onClick.Add(panel, &CSAuthEmail::OnResetPassword);
  // Enter in the new password does the same as a click on Reset.
  fresh->onSubmit.Add(panel, &CSAuthEmail::OnResetPassword);
  // The reset pieces start switched off, after their wiring is complete, so the panel opens as a
  // plain sign-in.
  for (GameObject* go :
       {code->gameObject(), fresh->gameObject(), reset->gameObject(), sent->gameObject()})
    go->SetActive(false);
  // Enter in the e-mail moves on to the password; enter there signs in.
  email->onSubmit.Add(password, &InputField::ActivateInputField);
  password->onSubmit.Add(panel, &CSAuthEmail::OnSignIn);
  return panel;
}

// The phone panel: the country, then the number and its code request, then
// the code and the sign-in.
CSAuthPhone* PhonePanel(GameObject* canvas) {
  auto* panel =
      Form<CSAuthPhone>(canvas, "AuthPhone", "common/icon_phone", "SIGN IN WITH PHONE", 200);
  GameObject* b = panel->gameObject()->Find("Board");

  GameObject* country = Make("Country", b, {0, 110}, {780, 84});
  AddImage(country, "common/select_plate")->raycastTarget = true;
  country->GetComponent<Image>()->preserveAspect = false;
  auto* dropdown = country->AddComponent<Dropdown>();
  // Shifted left and narrower than the 780-wide plate: the text ends at 310 while the plate ends
  // at 390, which keeps its right end free.
  dropdown->captionText = AddLabel(Make("Caption", country, {-30, 2}, {680, 64}), "", 34, kText,
                                   TextAnchor::MiddleLeft, false);
  dropdown->itemHeight = 72;
  dropdown->itemFontSize = 32;
  dropdown->maxVisibleItems = 7;  // the world's countries: a column to drag
  dropdown->itemColor = Color::Rgb(58, 48, 100);
  dropdown->itemTextColor = kText;
  // The event hands over the opened list, and the sorting component goes on that list, not on the
  // drop-down box.
  dropdown->onShowList.Add([](GameObject& list) { list.AddComponent<DropDownLayerSorting>(); });

  GameObject* prefix = Picture("Prefix", b, "common/value_plate", {-330, 10}, {120, 84});
  prefix->GetComponent<Image>()->preserveAspect = false;
  Label* code = AddLabel(Make("Text", prefix, {0, 2}, {100, 64}), "", 34, kGold);
  // Prefix, number and button fill the same 780 units as the country above: -390 to -270, -250 to
  // 140 and 160 to 390, with gaps of 20. The code row below ends its field and starts its button
  // at the same x.
  InputField* number =
      Field("Number", b, {-55, 10}, "Phone number", InputField::ContentType::Pin, 390);
  number->characterLimit = 15;  // the longest national number
  Button* send = PlateButton("SendCode", b, {275, 10}, {230, 84}, "GET CODE", 30);

  InputField* typed =
      Field("Code", b, {-125, -95}, "Code from the text", InputField::ContentType::Pin, 530);
  typed->characterLimit = 8;
  Button* signIn = PlateButton("SignIn", b, {275, -95}, {230, 84}, "SIGN IN", 30);
  Label* sent =
      Text("Sent", b, "", {0, -190}, {800, 44}, 28, kGold, TextAnchor::MiddleCenter, false);
  // Hidden at first; the panel holds it as codeSent and decides when it appears.
  sent->gameObject()->SetActive(false);
  Text("Hint", b, "We text you a code: type it and sign in.", {0, -250}, {800, 44}, 26, kDim,
       TextAnchor::MiddleCenter, false);
  panel->phoneNumber = Ref<InputField>(number);
  panel->verficationCode = Ref<InputField>(typed);
  panel->codeSent = Ref<Label>(sent);
  auto* countries = country->AddComponent<CSCountriesDropdown>();
  countries->authPhone = Ref<CSAuthPhone>(panel);
  // Copies the caption reference, so the drop-down's captionText has to be assigned before this
  // line.
  countries->text = dropdown->captionText;
  countries->code = Ref<Label>(code);

  number->next = Ref<InputField>(typed);
  typed->next = Ref<InputField>(number);
  send->onClick.Add(panel, &CSAuthPhone::OnGetVerificationNumber);
  signIn->onClick.Add(panel, &CSAuthPhone::OnRegister);
  // Enter in the number asks for the code; enter in the code signs in.
  number->onSubmit.Add(panel, &CSAuthPhone::OnGetVerificationNumber);
  typed->onSubmit.Add(panel, &CSAuthPhone::OnRegister);
  return panel;
}

// A round button at the foot of `from` that swaps it for the panel of another method:
// at the right or the left corner.
void SwitchTo(CSAuth* from, CSAuth* to, const std::string& name, std::string_view icon,
              bool left = false) {
  GameObject* b = from->gameObject()->Find("Board");
  Button* button = MakeButton(name, b, icon, {left ? -360.0f : 360.0f, -250}, {80, 80});
  // The click comes long after this function has returned, so the handler keeps its own copy of
  // the reference. It runs on the panel being left, which is told which one to open.
  const Ref<CSAuth> target(to);
  button->onClick.Add(from, [target](CSAuth& p) { p.OnOpenOtherAuthPanel(target.get()); });
}

CSGameLoadingScreen* LoadingScreen(GameObject* canvas) {
  GameObject* overlay = Overlay("AuthLoading", canvas, {560, 220}, "common/panel");
  GameObject* b = overlay->Find("Board");
  Label* text = Text("Label", b, "PLEASE WAIT...", {0, 0}, {480, 80}, 44, kGold);
  auto* screen = overlay->AddComponent<CSGameLoadingScreen>();
  // The panel's label is this CanvasGroup, not the text, so the words can fade apart from the
  // overlay around them.
  screen->label = Ref<CanvasGroup>(text->gameObject()->AddComponent<CanvasGroup>());
  screen->duration = 0.2f;
  return screen;
}

CSMessageBox* MessageBox(GameObject* canvas) {
  GameObject* overlay = Overlay("MessageBox", canvas, {900, 440}, "common/panel");
  // BuildAuthPanels does not keep the returned pointer, so the tag is what remains to find the box
  // by.
  overlay->tag("MessageBox");
  // Over the other panels and alerts: it answers what was done on one of them.
  overlay->GetComponent<Canvas>()->sortingOrder = kModalSortingOrder + 1;
  GameObject* b = overlay->Find("Board");
  Label* title = Text("Title", b, "", {0, 150}, {760, 70}, 48, kGold);
  Label* body = Text("Body", b, "", {0, 30}, {780, 150}, 32, kText);
  // Message texts vary in length; wrapping keeps long ones within the 780-wide body.
  body->wrap = true;
  Button* ok = PlateButton("Ok", b, {0, -140}, {260, 90}, "OK", 36);
  auto* box = overlay->AddComponent<CSMessageBox>();
  box->title = Ref<Label>(title);
  box->body = Ref<Label>(body);
  box->duration = 0.25f;
  ok->onClick.Add(box, &CSMessageBox::OnClose);
  return box;
}

}  // namespace

// Expects a settings panel that already exists, as its object is searched and may be extended.
// Returns the settings button, through which the three panels can be reached.
CSSettingsAuthButton* BuildAuthPanels(GameObject* canvas, CSSettingsPanel* settings,
                                      CSBankCoinPanel* coins) {
  CSAuthEmail* email = EmailPanel(canvas);
  CSAuthPhone* phone = PhonePanel(canvas);
  SwitchTo(email, phone, "Phone", "common/icon_phone");
  SwitchTo(phone, email, "Email", "common/icon_mail");
  AlertParts a = AlertLayout("AuthReward", canvas, "common/title_you_win");
  auto* alert = WireAlert<CSAlertRewardAnim>(a, coins);
  alert->overlay = true;  // the sign-in's reward, over the panel it was made from
  CSGameLoadingScreen* loading = LoadingScreen(canvas);
  MessageBox(canvas);

  // A settings board that already has an Auth place keeps its own position and size; otherwise one
  // is made on the settings object.
  GameObject* slot = settings->gameObject()->Find("Board/Auth");
  if (!slot) slot = Make("Auth", settings->gameObject(), {0, -300}, {640, 96});
  slot->tag("AuthButton");
  auto* button = slot->AddComponent<CSSettingsAuthButton>();
  button->settings = Ref<CSSettingsPanel>(settings);
  // Pairs each button's name with the address of the field that will hold it, so one loop can both
  // create and store the three.
  const struct {
    const char* name;
    Ref<Button>* field;
  } buttons[] = {
      {"Email", &button->email}, {"Facebook", &button->facebook}, {"Phone", &button->phone}};
  for (const auto& entry : buttons) {
    // All three lie on the same spot at full slot size with no text, so they would cover each
    // other if shown together. Which one shows, and its wording, is left to the component.
    Button* b = PlateButton<RichLabel>(entry.name, slot, {0, 0}, {640, 96}, "", 34);
    *entry.field = Ref<Button>(b);
  }
  button->emailPanel = Ref<CSAuth>(email);
  Wire(email, button, loading, alert);
  button->phonePanel = Ref<CSAuth>(phone);
  Wire(phone, button, loading, alert);
  // No board: the social network's own login screen is what the player sees.
  auto* facebook = Make("AuthFacebook", canvas, {0, 0}, {10, 10})->AddComponent<CSAuthFacebook>();
  button->facebookPanel = Ref<CSAuth>(facebook);
  Wire(facebook, button, loading, alert);
  // These wait until here because the Facebook panel has only just been made. They take the left
  // corner, as the right one already holds the switch between e-mail and phone.
  SwitchTo(email, facebook, "Facebook", "common/icon_set_3", true);
  SwitchTo(phone, facebook, "Facebook", "common/icon_set_3", true);
  return button;
}

}  // namespace slots
