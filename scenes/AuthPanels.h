#pragma once
// The sign-in panels as every screen with the settings overlay carries them.
//
//   AuthEmail        the e-mail panel (CSAuthEmail): Board/Title, Board/Promo,
//                    Board/Email, Board/Password (text fields), Board/Register,
//                    Board/SignIn, Board/Close; the reset: Board/Forgot, then
//                    Board/ResetCode, Board/NewPassword, Board/Reset, Board/ResetSent
//   AuthPhone        the phone panel (CSAuthPhone): Board/Country (the drop-down,
//                    CSCountriesDropdown), Board/Prefix/Text, Board/Number,
//                    Board/SendCode, Board/Code, Board/SignIn, Board/Sent, Board/Close
//                    Both have at their foot's corners the other methods' switches:
//                    Board/Phone or Board/Email at the right, Board/Facebook at the left.
//   AuthFacebook     the Facebook sign-in (CSAuthFacebook), nothing drawn
//   AuthLoading      the waiting screen (CSGameLoadingScreen): Board/Label
//   AuthReward       the sign-in reward alert (CSAlertRewardAnim), as the other alerts
//   MessageBox       the error box (CSMessageBox, tagged "MessageBox"): Board/Title,
//                    Board/Body, Board/Ok
//   Settings/Board/Auth/Button   the sign-in button (CSSettingsAuthButton, tagged
//                    "AuthButton" on Settings/Board/Auth): Email, Facebook, Phone
namespace slots {

class CSBankCoinPanel;
class CSSettingsAuthButton;
class CSSettingsPanel;
class GameObject;

CSSettingsAuthButton* BuildAuthPanels(GameObject* canvas, CSSettingsPanel* settings,
                                      CSBankCoinPanel* coins);

}  // namespace slots
