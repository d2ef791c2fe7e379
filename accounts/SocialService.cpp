#include "accounts/SocialService.h"

#include <nlohmann/json.hpp>

#include "accounts/AccountService.h"

namespace accounts {
namespace {

Error Invalid(std::string message, std::string field) {
  return Error{"InvalidArgument", std::move(message), std::move(field), 400};
}

}  // namespace

// Both references are borrowed, so the AccountService must outlive this object.
SocialService::SocialService(AccountService& accounts)
    : _accounts(accounts), _store(accounts.store()) {}

bool SocialService::WebAddress(const std::string& url) {
  return url.size() <= 2048 && (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0);
}

Result<SocialLogin> SocialService::Login(const std::string& rawEmail, const std::string& password,
                                         const std::string& rawName, const std::string& pictureUrl,
                                         const std::string& address) {
  const std::string email = AccountService::Normalized(rawEmail);
  if (auto e = AccountService::CheckEmail(email)) return *e;
  // This runs on each login, not just the first, since any call may turn out to make the account.
  if (auto e = AccountService::CheckNewPassword(password)) return *e;
  if (!pictureUrl.empty() && !WebAddress(pictureUrl))
    return Invalid("picture must be an http(s) address.", "picture");
  const std::string trimmed = AccountService::CleanName(rawName);
  const std::string name = trimmed.empty() ? email.substr(0, email.find('@')) : trimmed;
  if (name.size() > 100)
    return Error{"InvalidName", "The name is longer than 100 bytes.", "name", 400};
  // Keyed on the account and the address together, as the game's sign-in.
  const std::string accountKey = "social:account:" + email + ":" + address;
  const std::string addressKey = "social:address:" + address;
  const ServiceSettings& s = _accounts.settings();
  // Charged before the lookup and the costly hashing, so wrong guesses count while malformed
  // input, refused above, does not.
  if (auto e =
          _accounts.Take({{accountKey, &s.signInPerAccount}, {addressKey, &s.signInPerAddress}}))
    return *e;
  auto social = _store.SocialUserByEmail(email);
  if (!social) {
    // The stand-in makes a network account on its first login.
    SocialUser fresh;
    fresh.id = "1" + RandomDigits(15);
    fresh.email = email;
    fresh.name = name;
    fresh.passwordHash = _accounts.Hash(password);
    fresh.pictureUrl = pictureUrl;
    // An empty hash means the hashing did not run; it must not reach the store as a password.
    if (fresh.passwordHash.empty())
      return Error{"Unavailable", "The server is busy. Try again shortly.", "", 503};
    if (_store.InsertSocialUser(fresh) == Insert::Done)
      social = fresh;
    else
      social = _store.SocialUserByEmail(email);
    if (!social) return Error{"InternalError", "The account could not be made.", "", 500};
  } else {
    // Two layers: no value means the check could not run (503), while false means it ran and the
    // password differs (401).
    const auto ok = _accounts.Check(social->passwordHash, password);
    if (!ok) return Error{"Unavailable", "The server is busy. Try again shortly.", "", 503};
    if (!*ok) return Error{"WrongPassword", "The password is invalid.", "password", 401};
  }
  _store.Clear(accountKey);
  // The address is shared by other accounts, so it only gets this attempt back. Clearing it would
  // let one good login wipe out the failures counted against the rest.
  _store.Refund(addressKey);
  SocialLogin login;
  login.accessToken = RandomToken("sn.", 32);
  login.userId = social->id;
  login.expiresInMs = s.socialTokenMs;
  _store.InsertSocialToken(Sha256Hex(login.accessToken), social->id,
                           _accounts.Now() + s.socialTokenMs);
  return login;
}

// Every failure gives the same error, so a caller cannot tell an unknown token from an expired
// one. The length cap bounds what gets hashed.
Result<SocialUser> SocialService::Owner(const std::string& accessToken) {
  const Error bad{"InvalidAccessToken", "The access token is not valid or has expired.", "", 401};
  if (accessToken.empty() || accessToken.size() > 256) return bad;
  const auto owner = _store.SocialTokenOwner(Sha256Hex(accessToken), _accounts.Now());
  if (!owner) return bad;
  auto user = _store.SocialUserById(*owner);
  if (!user) return bad;
  return *user;
}

void SocialService::Logout(const std::string& accessToken) {
  if (!accessToken.empty() && accessToken.size() <= 256)
    _store.RevokeSocialToken(Sha256Hex(accessToken));
}

std::vector<SocialUser> SocialService::Friends(const SocialUser& me) {
  return _store.Friends(me.id);
}

Result<int64_t> SocialService::PostPhoto(const SocialUser& me, const std::string& message,
                                         const std::string& image) {
  if (image.empty()) return Invalid("The form has no image file.", "image");
  if (image.size() > kMaxImage)
    return Error{"RequestTooLarge", "The image is too large.", "image", 413};
  // Only the eight-byte PNG signature is compared; the rest of the image is not decoded.
  if (image.rfind("\x89PNG\r\n\x1a\n", 0) != 0)
    return Invalid("The image is not a PNG file.", "image");
  const ServiceSettings& s = _accounts.settings();
  if (auto e = _accounts.Take({{"photo:" + me.id, &s.photosPerPoster}})) return *e;
  const int64_t now = _accounts.Now();
  // A sliding window of 86,400,000 ms, not a calendar day. With a limit of 100 bytes and 70
  // already posted, an image of 30 passes and one of 31 is refused.
  if (_store.PostedBytes(me.id, now - 24LL * 60 * 60 * 1000) + static_cast<int64_t>(image.size()) >
      s.photoBytesPerDay) {
    // A photo refused for its size posts nothing, so it does not use up the poster's count either.
    _store.Refund("photo:" + me.id);
    return Error{"QuotaExceeded", "Today's share of photo uploads is used up.", "image", 429};
  }
  SocialPost post;
  post.socialId = me.id;
  post.kind = "photo";
  post.message = message.substr(0, 2000);
  post.image = image;
  post.createdAt = _accounts.Now();
  return _store.InsertPost(post);
}

Result<int64_t> SocialService::PostLink(const SocialUser& me, const std::string& link,
                                        const std::string& title, const std::string& description,
                                        const std::string& picture) {
  // The link is required, as an empty one fails here, while the picture may be empty.
  if (!WebAddress(link)) return Invalid("link must be an http(s) address.", "link");
  // Shown as an image by whoever reads the feed: a web address or nothing.
  if (!picture.empty() && !WebAddress(picture))
    return Invalid("picture must be an http(s) address.", "picture");
  SocialPost post;
  post.socialId = me.id;
  post.kind = "link";
  post.link = link;
  post.title = title;
  post.description = description;
  post.picture = picture;
  post.createdAt = _accounts.Now();
  return _store.InsertPost(post);
}

Result<int64_t> SocialService::Invite(const SocialUser& me, const std::string& title,
                                      const std::string& message,
                                      const std::vector<std::string>& to) {
  if (to.size() > kMaxRecipients) return Invalid("to lists more than 50 people.", "to");
  // Every recipient is checked before anything is written, so one bad id leaves neither a post nor
  // a friendship behind.
  for (const std::string& id : to)
    if (id == me.id || !_store.SocialUserById(id))
      return Invalid("to names someone unknown.", "to");
  SocialPost post;
  post.socialId = me.id;
  post.kind = "request";
  post.title = title;
  post.message = message;
  // A request keeps its recipients in the link column as a JSON array, such as ["12","34"], so
  // link is not a web address for this kind.
  post.link = nlohmann::json(to).dump();
  post.createdAt = _accounts.Now();
  const int64_t id = _store.InsertPost(post);
  // The stand-in's invitations are accepted at once: the two become friends.
  for (const std::string& friendId : to) _store.AddFriends(me.id, friendId);
  return id;
}

}  // namespace accounts
