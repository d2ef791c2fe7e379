#pragma once
// Every route of the account server, in one list: the server dispatches on
// it and the game's clients name their requests from it, so a path is
// written once. A new route is a line here, a handler in Router.cpp and a
// caller.
#include <string_view>

namespace accounts {

struct Route {
  std::string_view method;  // "GET" or "POST"
  std::string_view path;
};

namespace routes {

inline constexpr Route kHealth{"GET", "/health"};

// The account service.
inline constexpr Route kSignUp{"POST", "/v1/accounts/signUp"};
inline constexpr Route kSignIn{"POST", "/v1/accounts/signIn"};
inline constexpr Route kSignInWithSocial{"POST", "/v1/accounts/signInWithSocial"};
inline constexpr Route kSendVerificationCode{"POST", "/v1/accounts/sendVerificationCode"};
inline constexpr Route kSignInWithPhone{"POST", "/v1/accounts/signInWithPhone"};
inline constexpr Route kRefresh{"POST", "/v1/accounts/refresh"};
inline constexpr Route kSignOut{"POST", "/v1/accounts/signOut"};
inline constexpr Route kMe{"GET", "/v1/accounts/me"};
inline constexpr Route kUpdate{"POST", "/v1/accounts/update"};
inline constexpr Route kChangePassword{"POST", "/v1/accounts/changePassword"};
inline constexpr Route kSignOutEverywhere{"POST", "/v1/accounts/signOutEverywhere"};
inline constexpr Route kDeleteAccount{"POST", "/v1/accounts/delete"};
inline constexpr Route kSendPasswordReset{"POST", "/v1/accounts/sendPasswordReset"};
inline constexpr Route kResetPassword{"POST", "/v1/accounts/resetPassword"};
inline constexpr Route kSendEmailVerification{"POST", "/v1/accounts/sendEmailVerification"};
inline constexpr Route kVerifyEmail{"POST", "/v1/accounts/verifyEmail"};

// The social network's stand-in.
inline constexpr Route kSocialLogin{"POST", "/social/login"};
inline constexpr Route kSocialLogout{"POST", "/social/logout"};
inline constexpr Route kGraphMe{"GET", "/me"};
inline constexpr Route kGraphFriends{"GET", "/me/friends"};
inline constexpr Route kGraphPicture{"GET", "/me/picture"};
inline constexpr Route kGraphPhotos{"POST", "/me/photos"};
inline constexpr Route kGraphFeed{"POST", "/me/feed"};
inline constexpr Route kGraphAppRequests{"POST", "/me/apprequests"};

inline constexpr Route kAll[] = {
    kHealth,
    kSignUp,
    kSignIn,
    kSignInWithSocial,
    kSendVerificationCode,
    kSignInWithPhone,
    kRefresh,
    kSignOut,
    kMe,
    kUpdate,
    kChangePassword,
    kSignOutEverywhere,
    kDeleteAccount,
    kSendPasswordReset,
    kResetPassword,
    kSendEmailVerification,
    kVerifyEmail,
    kSocialLogin,
    kSocialLogout,
    kGraphMe,
    kGraphFriends,
    kGraphPicture,
    kGraphPhotos,
    kGraphFeed,
    kGraphAppRequests,
};

}  // namespace routes
}  // namespace accounts
