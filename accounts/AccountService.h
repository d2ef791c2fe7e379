#pragma once
// The account service and the social network's stand-in: the rules, apart
// from how requests arrive (Router.h) and where records live (Store.h). It
// keeps nothing between calls but in the store, so any number of servers on
// one store answer alike. Thread-safe.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "accounts/Clock.h"
#include "accounts/Crypto.h"
#include "accounts/KeyRing.h"
#include "accounts/SocialService.h"
#include "accounts/Store.h"
#include "accounts/TextSender.h"

namespace accounts {

// A refused request: a camel-case code ("WrongPassword"), a sentence, the
// request field it is about (may be empty) and the HTTP status it maps to.
struct Error {
  std::string code;
  std::string message;
  std::string field;
  int status = 400;
};

template <class T>
class Result {
 public:
  Result(T value) : _v(std::move(value)) {}
  Result(Error error) : _v(std::move(error)) {}
  bool ok() const { return _v.index() == 0; }
  const T& value() const { return std::get<0>(_v); }
  T& value() { return std::get<0>(_v); }
  const Error& error() const { return std::get<1>(_v); }

 private:
  std::variant<T, Error> _v;
};

struct ServiceSettings {
  HashCost cost = HashCost::Default();
  int concurrentHashes = 4;   // bounds memory: each hash takes cost.memLimit
  int64_t hashWaitMs = 2000;  // for a hashing slot; longer: "busy, try again"
  int64_t idTokenMs = 60 * 60 * 1000;
  int64_t refreshTokenMs = 30LL * 24 * 60 * 60 * 1000;
  int64_t socialTokenMs = 60LL * 24 * 60 * 60 * 1000;
  int64_t codeMs = 5 * 60 * 1000;
  int codeAttempts = 5;
  // Codes mailed for a password reset or to verify an address.
  int64_t emailCodeMs = 15 * 60 * 1000;
  Limit mailPerAccount{3, 5, 60 * 60 * 1000};
  // How long a refresh token just replaced is still taken (two refreshes of
  // one client that crossed); later it is a stolen copy, and ends its session.
  int64_t refreshGraceMs = 10 * 1000;
  // What one poster may upload: photos an hour, counted as they come, and
  // bytes a day.
  Limit photosPerPoster{20, 40, 60 * 60 * 1000};
  int64_t photoBytesPerDay = 64LL * 1024 * 1024;
  // None: the keys live in the store (the game's own service on its device).
  std::optional<KeyRing> keys;
  // Keyed on the account and the address together: guesses from elsewhere
  // never lock the owner out; a reset by e-mail lifts them all.
  Limit signInPerAccount{5, 10, 15 * 60 * 1000};
  Limit signInPerAddress{20, 100, 15 * 60 * 1000};
  Limit signUpPerAddress{10, 30, 60 * 60 * 1000};
  Limit codePerPhone{3, 5, 60 * 60 * 1000};
  Limit codePerAddress{10, 30, 60 * 60 * 1000};
  // The stand-in's "verified automatically on the device" answer.
  bool phoneAutoVerify = false;
};

struct User {
  std::string uid;
  std::string email;
  std::string phoneNumber;
  std::string displayName;
  std::string photoUrl;
  std::string provider;
  bool emailVerified = false;
};

struct Session {
  User user;
  std::string idToken;
  std::string refreshToken;
  int64_t expiresInMs = 0;
};

struct PhoneAnswer {
  bool verified = false;  // read on the device: `code` holds what it read
  std::string verificationId;
  std::string resendToken;
  std::string code;
};

// At most a number of password hashes at once; a caller waits a while at most for its
// turn. A mutex and a condition rather than std::counting_semaphore, whose timed wait the
// browser build's C library does not have.
class HashSlots {
 public:
  explicit HashSlots(int count) : _free(count) {}
  bool try_acquire_for(std::chrono::milliseconds wait) {
    std::unique_lock lock(_mutex);
    if (!_freed.wait_for(lock, wait, [this] { return _free > 0; })) return false;
    --_free;
    return true;
  }
  void release() {
    {
      std::lock_guard lock(_mutex);
      ++_free;
    }
    _freed.notify_one();
  }

 private:
  std::mutex _mutex;
  std::condition_variable _freed;
  int _free;
};

class AccountService {
 public:
  AccountService(AccountStore& store, TextSender& sender, const Clock& clock,
                 ServiceSettings settings = {});

  Result<Session> SignUp(const std::string& email, const std::string& password,
                         const std::string& address);
  Result<Session> SignIn(const std::string& email, const std::string& password,
                         const std::string& address);
  Result<Session> SignInWithSocial(const std::string& accessToken, const std::string& address);
  Result<PhoneAnswer> SendCode(const std::string& phoneNumber, const std::string& resendToken,
                               const std::string& address);
  Result<Session> SignInWithPhone(const std::string& verificationId, const std::string& code,
                                  const std::string& address);
  // A fresh identity token for a live session.
  Result<Session> Refresh(const std::string& refreshToken);
  Result<bool> SignOut(const std::string& refreshToken);
  // Checks signature, expiry and that the session is live; the user it names.
  Result<User> Verify(const std::string& idToken);
  // A new password for a password account, the old one checked; every other
  // session of the account ends. A fresh session for the caller.
  Result<Session> ChangePassword(const std::string& idToken, const std::string& password,
                                 const std::string& newPassword, const std::string& address);
  // Mails a code that resets the password of the account of `email`. The
  // answer is the same whether there is one or not.
  Result<bool> SendPasswordReset(const std::string& email, const std::string& address);
  // A new password with the mailed code; every session ends, and a fresh
  // one is opened.
  Result<Session> ResetPassword(const std::string& email, const std::string& code,
                                const std::string& newPassword, const std::string& address);
  // Mails a code that proves the account's address is its owner's.
  Result<bool> SendEmailVerification(const std::string& idToken);
  Result<User> VerifyEmail(const std::string& idToken, const std::string& code);
  // Ends every session of the token's account, this one too.
  Result<bool> SignOutEverywhere(const std::string& idToken);
  // Removes the account and its sessions; a password account's password is
  // asked again.
  Result<bool> DeleteAccount(const std::string& idToken, const std::string& password,
                             const std::string& address);
  // Removes expired sessions, codes and tokens, and limits past their
  // longest window; run now and then (slots-server: every 10 minutes).
  int64_t RemoveExpired();
  // Changes only what is given: a missing field keeps its value.
  Result<User> UpdateProfile(const std::string& idToken,
                             const std::optional<std::string>& displayName,
                             const std::optional<std::string>& photoUrl);

  // Where security events go, one JSON line each: the event, its outcome,
  // the account's id and the client's address where known, never a secret
  // or an address of mail. Set before the first request.
  void SetEvents(std::function<void(const std::string&)> events) { _events = std::move(events); }

  // The social network's stand-in, on the same store.
  SocialService& social() { return _social; }

  AccountStore& store() { return _store; }
  const ServiceSettings& settings() const { return _settings; }
  int64_t Now() const { return _clock.NowMs(); }

  static bool ValidEmail(const std::string& email);
  static bool ValidPhone(const std::string& phone);
  // A number as typed ("+44 (0)7700-900 123", "0044 07700 900123") in E.164
  // ("+447700900123"): spacing gone, 00 read as +, a trunk 0 after the
  // country code dropped. Not checked: ValidPhone does that.
  static std::string E164(const std::string& number);
  // `name` without control characters (C0, DEL, C1), text-direction controls
  // or malformed UTF-8, trimmed: what is shown to other players.
  static std::string CleanName(const std::string& name);
  // Shared with the social network's stand-in: trimmed (and lower-cased).
  static std::string Normalized(const std::string& text, bool lower = true);
  static std::optional<Error> CheckEmail(const std::string& email);
  static std::optional<Error> CheckNewPassword(const std::string& password);

 private:
  friend class SocialService;  // hashes and limits through the same queue and counters

  // Counts an attempt under every key, or under none when one refuses.
  std::optional<Error> Take(std::initializer_list<std::pair<std::string, const Limit*>> keys);
  // Empty when no hashing slot came free in time.
  std::string Hash(const std::string& password);
  // Nothing when no hashing slot came free in time.
  std::optional<bool> Check(const std::string& encoded, const std::string& password);
  Session OpenSession(const UserRecord& user);
  // The token's user and session id, checked as Verify does.
  Result<std::pair<User, std::string>> Verified(const std::string& idToken);
  // The token's password account with its password checked, limited as a sign-in.
  Result<std::pair<UserRecord, std::string>> Reauthenticated(const std::string& idToken,
                                                             const std::string& password,
                                                             const std::string& address);
  // A signed identity token for the session.
  std::string IdToken(const std::string& sid, const std::string& uid, int64_t now,
                      int64_t expiresAt) const;
  // A refresh token of the session: its id and our mark, so that an old
  // one shown again is known for what it is.
  std::string NewRefresh(const std::string& sid) const;
  // The session a refresh token we issued names, live or not.
  std::optional<SessionRecord> RefreshSession(const std::string& refreshToken);
  std::string CodeDigest(const std::string& key, const std::string& text) const;
  bool CodeMatches(const std::string& digest, const std::string& text) const;
  // The account's code for `purpose`, tried: nothing, or why not.
  std::optional<Error> TryEmailCode(const std::string& uid, const std::string& purpose,
                                    const std::string& code);
  void Event(const char* event, const char* outcome, const std::string& uid,
             const std::string& address = "") const;
  // Through the outbox, within the mailbox's share; false when not sent.
  bool Mail(const std::string& uid, const std::string& email, const std::string& text);
  Result<UserRecord> UserForSocial(const SocialUser& social);

  AccountStore& _store;
  TextSender& _sender;
  const Clock& _clock;
  ServiceSettings _settings;
  KeyRing _keys;
  std::function<void(const std::string&)> _events;
  std::string _dummyHash;  // checked for unknown accounts, so they take as long
  std::once_flag _dummyOnce;
  HashSlots _hashing;
  SocialService _social{*this};
};

User PublicUser(const UserRecord& u);

}  // namespace accounts
