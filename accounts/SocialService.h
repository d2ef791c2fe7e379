#pragma once
// The social network's stand-in: its accounts, access tokens, friends and
// posts, and the rules for them, as the account service is for the game's
// accounts. The router reaches its records only through here. It hashes its
// passwords and counts its failures through the account service, so both
// share one bounded hashing queue and one way of limiting.
#include <string>
#include <vector>

#include "accounts/Store.h"

namespace accounts {

class AccountService;
struct Error;
template <class T>
class Result;

struct SocialLogin {
  std::string accessToken;
  std::string userId;
  int64_t expiresInMs = 0;
};

class SocialService {
 public:
  static constexpr size_t kMaxImage = 8 * 1024 * 1024;
  static constexpr size_t kMaxRecipients = 50;

  explicit SocialService(AccountService& accounts);

  // The first login with an e-mail makes the network account.
  Result<SocialLogin> Login(const std::string& email, const std::string& password,
                            const std::string& name, const std::string& pictureUrl,
                            const std::string& address);
  // The network account a live access token belongs to.
  Result<SocialUser> Owner(const std::string& accessToken);
  void Logout(const std::string& accessToken);

  std::vector<SocialUser> Friends(const SocialUser& me);
  // A PNG posted with its message; the post's id.
  Result<int64_t> PostPhoto(const SocialUser& me, const std::string& message,
                            const std::string& image);
  // A shared link; the post's id.
  Result<int64_t> PostLink(const SocialUser& me, const std::string& link, const std::string& title,
                           const std::string& description, const std::string& picture);
  // Invitations to `to` (network ids); the stand-in accepts them at once, so
  // each recipient becomes a friend. The request's id.
  Result<int64_t> Invite(const SocialUser& me, const std::string& title, const std::string& message,
                         const std::vector<std::string>& to);

  static bool WebAddress(const std::string& url);

 private:
  AccountService& _accounts;
  AccountStore& _store;
};

}  // namespace accounts
