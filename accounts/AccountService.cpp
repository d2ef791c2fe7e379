/*
 * Signs people up and in by e-mail and password, by a code texted to a phone, or through a social
 * network, and manages the sessions, codes and profiles that follow. The sign-in paths meet in
 * OpenSession, which stores a session and returns an identity token and a refresh token; Verified
 * later checks the first against the store, and Refresh trades in the second. Users, sessions,
 * code digests and attempt counts live in the store, while the object holds the keys, the settings
 * and the slots that limit password hashing. The guarded paths share an order that must hold:
 * validate the input, count the attempt, compare the secret, then refund or clear the count on
 * success.
 */
#include "accounts/AccountService.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace accounts {
namespace {

// The field names the input a form should mark; empty means the error belongs to no single input.
// The status is an HTTP code, 400 unless the caller gives another.
Error Err(std::string code, std::string message, std::string field = "", int status = 400) {
  return Error{std::move(code), std::move(message), std::move(field), status};
}

Error TooMany() {
  return Err("TooManyRequests", "Too many attempts. Try again later.", "", 429);
}

// Answered when no hashing slot came free in time. Nothing was learned about the password then, so
// the sign-in paths refund the attempt before returning this.
Error Busy() {
  return Err("Unavailable", "The server is busy. Try again shortly.", "", 503);
}

// One answer whichever of the two was wrong, so that sign-in tells nobody
// which addresses have accounts.
Error WrongCredentials() {
  return Err("WrongPassword", "The email address or password is wrong.", "", 401);
}

// Taking the characters as unsigned char matters: tolower is undefined for negative values, which
// bytes of 0x80 and up would be where char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // Text of nothing but white space becomes empty here. Without this return, substr would be
  // called with npos and throw.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Characters, not bytes: every byte but UTF-8's continuation bytes.
size_t Characters(const std::string& text) {
  // A continuation byte has the form 10xxxxxx, so masking with 0xC0 leaves 0x80. For "né", the
  // bytes 6E C3 A9 give a count of 2, since A9 is skipped.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool Common(const std::string& password) {
  // The set is built on the first call and kept; initialisation of a static local runs once even
  // when several threads arrive together.
  static const std::set<std::string> list = [] {
    static constexpr const char* kText =
#include "CommonPasswords.inc"
        ;
    std::set<std::string> out;
    std::istringstream in(kText);
    std::string line;
    // Blank lines and lines starting with # are not entries. The rest are stored as written, so an
    // entry must be in lower case to match the lowered password below.
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '#') out.insert(line);
    return out;
  }();
  return list.count(Lower(password)) > 0;
}

// With creating false only presence and the upper limit are tested, so an existing password that
// would fail the newer-password rules can still be compared. The errors name the field "password";
// callers whose form calls it otherwise rename it.
std::optional<Error> CheckPassword(const std::string& password, bool creating) {
  if (password.empty()) return Err("MissingPassword", "A password is required.", "password");
  const size_t n = Characters(password);
  if (n > 128)
    return Err("InvalidPassword", "The password is longer than 128 characters.", "password");
  if (!creating) return std::nullopt;
  if (n < 8)
    return Err("WeakPassword", "The password must be 8 characters long or more.", "password");
  if (Common(password))
    return Err("WeakPassword", "This password is among the most common ones. Choose another.",
               "password");
  return std::nullopt;
}

std::optional<Error> EmailError(const std::string& email) {
  if (email.empty()) return Err("MissingEmail", "An email address is required.", "email");
  if (!AccountService::ValidEmail(email))
    return Err("InvalidEmail", "The email address is badly formatted.", "email");
  return std::nullopt;
}

}  // namespace

// Leaves out the password hash, the social id and the creation time, so a record passes through
// here before it goes to a client. The values are matched by position and must follow the order of
// User's members.
User PublicUser(const UserRecord& u) {
  return User{u.uid, u.email, u.phone, u.displayName, u.photoUrl, u.provider, u.emailVerified};
}

// Expects text already trimmed, as a space fails the character test. It checks shape only; whether
// the mailbox exists is proven by a mailed code.
bool AccountService::ValidEmail(const std::string& email) {
  if (email.size() > 254) return false;
  const auto at = email.find('@');
  // Exactly one @ is allowed, and something must stand before it.
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
    return false;
  const std::string domain = email.substr(at + 1);
  const auto dot = domain.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= domain.size()) return false;
  // Reading the bytes as unsigned lets those of 0x80 and up through, so addresses with UTF-8
  // letters are accepted; as negative values they would fail the first comparison.
  for (unsigned char c : email)
    if (c <= ' ' || c == 0x7f || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' ||
        c == ';' || c == ':' || c == '\\' || c == '"' || c == '[' || c == ']')
      return false;
  return domain.find("..") == std::string::npos;
}

std::string AccountService::Normalized(const std::string& text, bool lower) {
  return lower ? Lower(Trim(text)) : Trim(text);
}

// Does no trimming of its own, so the text should have been through Normalized first.
std::optional<Error> AccountService::CheckEmail(const std::string& email) {
  return EmailError(email);
}

std::optional<Error> AccountService::CheckNewPassword(const std::string& password) {
  return CheckPassword(password, true);
}

// Decodes the name as UTF-8 one character at a time and copies over the acceptable ones, so the
// result is well-formed whatever came in. Unacceptable characters are dropped rather than refused,
// and the result may be empty.
std::string AccountService::CleanName(const std::string& name) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const size_t n = name.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    // The lead byte tells the length of the sequence. A length of 0 marks a byte that cannot lead
    // one, such as a continuation byte on its own.
    const size_t len = c < 0x80           ? 1
                       : (c >> 5) == 0x6  ? 2
                       : (c >> 4) == 0xE  ? 3
                       : (c >> 3) == 0x1E ? 4
                                          : 0;
    // The length is checked against the end of the text first, so the loop never reads past it
    // when a sequence is cut short.
    bool valid = len > 0 && i + len <= n;
    for (size_t k = 1; valid && k < len; ++k) valid = (p[i + k] & 0xC0) == 0x80;
    if (!valid) {
      // Only one byte is skipped, since the next may start a good character: in E2 41 the E2 goes
      // and the "A" stays.
      ++i;  // a stray byte: dropped
      continue;
    }
    // The shifted mask keeps the payload bits of the lead byte. For "é", bytes C3 A9: length 2
    // gives the mask 1F, C3 becomes 3, and 3 shifted by 6 with 29 added gives E9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    // Covers line breaks and tabs as well, so a name always stays on one line; "a", tab, "b"
    // becomes "ab".
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
    // Invisible marks that set or override the direction of text. Left in, they could make a name
    // reorder the text displayed around it.
    const bool direction = cp == 0x061C || cp == 0x200E || cp == 0x200F ||
                           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
    // Refuses characters written in more bytes than they need, such as C0 AF for "/", along with
    // UTF-16 surrogates and values beyond the end of Unicode.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                          (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                          (cp >= 0xD800 && cp <= 0xDFFF);
    if (!control && !direction && !overlong) out.append(name, i, len);
    // A refused character is skipped whole, since its bytes did form one sequence.
    i += len;
  }
  // Trimming comes last because dropping characters can expose spaces at the ends.
  return Trim(out);
}

// Brings the usual ways of writing a number to one form, so that one phone maps to one account and
// one limit key. It does not judge the result; ValidPhone does that afterwards.
std::string AccountService::E164(const std::string& number) {
  std::string out;
  for (char c : number)
    if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')') out += c;
  // The international prefix 00 stands for the plus. "0044 (0)7700 900123" is "004407700900123"
  // after the loop and "+4407700900123" after this line.
  if (out.rfind("00", 0) == 0) out = "+" + out.substr(2);
  // Where the national trunk prefix is 0, it is written after the country
  // code by habit ("+44 07700 ...") but is no part of the number.
  static constexpr const char* kTrunkZero[] = {
      "20", "27", "31", "32", "33",  "41",  "43",  "44",  "46",  "49",  "54",  "55",
      "60", "61", "62", "63", "64",  "66",  "81",  "82",  "84",  "86",  "90",  "91",
      "92", "94", "95", "98", "234", "254", "353", "358", "380", "966", "971", "972"};
  // No entry in the table is the beginning of another, so at most one can match and their order
  // does not matter. A new entry must keep this true.
  for (const char* cc : kTrunkZero) {
    const std::string prefix = std::string("+") + cc + "0";
    // Erases the last character of the matched prefix, the zero: "+4407700900123" matches "+440",
    // loses index 3 and becomes "+447700900123". One zero at most is removed.
    if (out.rfind(prefix, 0) == 0) return out.erase(prefix.size() - 1, 1);
  }
  return out;
}

bool AccountService::ValidPhone(const std::string& phone) {
  // A plus and 7 to 15 digits, 15 being the most that E.164 allows. The length test must stay
  // first, as it makes reading the first two characters valid. No country code starts with 0.
  if (phone.size() < 8 || phone.size() > 16 || phone[0] != '+' || phone[1] == '0') return false;
  return std::all_of(phone.begin() + 1, phone.end(),
                     [](unsigned char c) { return std::isdigit(c); });
}

AccountService::AccountService(AccountStore& store, TextSender& sender, const Clock& clock,
                               ServiceSettings settings)
    : _store(store),
      _sender(sender),
      _clock(clock),
      _settings(settings),
      _keys(settings.keys ? *settings.keys : KeyRing::FromStore(store)),
      _hashing(std::clamp(settings.concurrentHashes, 1, 64)) {
  // The clamp above keeps at least one hashing slot: with none, each hash would wait out its time
  // and be answered as busy.
  CryptoInit();
}

// Writes one line of JSON to the event callback, if one is set. An empty uid or address is left
// out rather than logged as empty, so readers of the log must treat both as optional.
void AccountService::Event(const char* event, const char* outcome, const std::string& uid,
                           const std::string& address) const {
  if (!_events) return;
  // The ordered type keeps keys as they were added, so a line begins with its event and outcome.
  nlohmann::ordered_json line = {{"event", event}, {"outcome", outcome}};
  if (!uid.empty()) line["uid"] = uid;
  if (!address.empty()) line["address"] = address;
  _events("security " + line.dump());
}

// --- limits

std::optional<Error> AccountService::Take(
    std::initializer_list<std::pair<std::string, const Limit*>> keys) {
  // One reading of the clock serves all the keys, so they are judged at the same moment.
  const int64_t now = _clock.NowMs();
  std::vector<std::string> taken;
  // All or nothing: the keys are counted in the order given, and the first refusal gives back
  // those counted before it. If the account key passes and the address key is refused, the account
  // is not charged for an attempt that never took place.
  for (const auto& [key, limit] : keys) {
    if (_store.Take(key, now, *limit)) {
      taken.push_back(key);
      continue;
    }
    for (const auto& k : taken) _store.Refund(k);
    return TooMany();
  }
  return std::nullopt;
}

// --- passwords

std::string AccountService::Hash(const std::string& password) {
  // Slots bound how many hashes run at once, as each is costly by design. An empty result means no
  // slot came free within hashWaitMs; callers must test for it and never store it as a password.
  if (!_hashing.try_acquire_for(std::chrono::milliseconds(_settings.hashWaitMs))) return {};
  std::string h = HashPassword(password, _settings.cost);
  _hashing.release();
  return h;
}

// Three answers: nothing when no hashing slot came free, otherwise whether the password is right.
// An empty hash stands for no such user, or for an account without a password.
std::optional<bool> AccountService::Check(const std::string& encoded, const std::string& password) {
  if (encoded.empty())
    std::call_once(_dummyOnce, [this] {
      _dummyHash = HashPassword("not a password of anyone", _settings.cost);
    });
  if (!_hashing.try_acquire_for(std::chrono::milliseconds(_settings.hashWaitMs)))
    return std::nullopt;
  const bool ok = VerifyPassword(encoded.empty() ? _dummyHash : encoded, password);
  _hashing.release();
  // The second test keeps the dummy's own text from signing anyone in. It also means that true is
  // returned only for a real stored hash, which SignIn relies on.
  return ok && !encoded.empty();
}

// --- tokens

// Identity tokens: "v2.<key id>.<payload>.<mac>", the mac by the token key
// of that id over all before it.
std::string AccountService::IdToken(const std::string& sid, const std::string& uid, int64_t now,
                                    int64_t expiresAt) const {
  // "v" leads, so the token's first characters say nothing of the session.
  const nlohmann::ordered_json payload = {
      {"v", 2}, {"sid", sid}, {"sub", uid}, {"iat", now}, {"exp", expiresAt}};
  const Key& key = _keys.Active("token");
  // The key id lies inside the part the mac covers, so it cannot be swapped for another. It must
  // contain no dot, since Verified finds it between the first two.
  const std::string head = "v2." + key.id + "." + Base64Url(payload.dump());
  return head + "." + Base64Url(HmacSha256(key.secret, head));
}

// Refresh tokens: "rt2.<session id>.<key id>.<random>.<mac>". Only the
// digest is stored; the mac tells a token we issued from a made-up one, so
// that knowing a session's id (it is in every identity token) is not enough
// to end it as a reused token would.
std::string AccountService::NewRefresh(const std::string& sid) const {
  const Key& key = _keys.Active("refresh");
  // The session id, key id and random part must be free of dots: RefreshSession splits on them and
  // accepts exactly five parts.
  const std::string head = "rt2." + sid + "." + key.id + "." + RandomToken("", 32);
  return head + "." + Base64Url(HmacSha256(key.secret, head));
}

// Keyed rather than a plain hash: six digits allow only a million codes, which anyone holding a
// plain digest could try in moments.
std::string AccountService::CodeDigest(const std::string& key, const std::string& text) const {
  return HmacSha256Hex(key, text);
}

bool AccountService::CodeMatches(const std::string& digest, const std::string& text) const {
  // Any code key: a code sent just before a rotation still works.
  bool match = false;
  // Each key is tried without stopping at a match, so the time taken does not show which key
  // fitted.
  for (const Key& k : _keys.All("code"))
    match |= ConstantTimeEqual(digest, CodeDigest(k.secret, text));
  return match;
}

// The caller must have proven who the user is; nothing is checked here. The record passed in is
// what the client gets back, so it has to be up to date.
Session AccountService::OpenSession(const UserRecord& user) {
  const int64_t now = _clock.NowMs();
  SessionRecord s;
  s.sid = RandomToken("", 18);
  const std::string refresh = NewRefresh(s.sid);
  // The store gets only the digest, so the returned Session is the one place where the refresh
  // token's text appears.
  s.refreshHash = Sha256Hex(refresh);
  s.uid = user.uid;
  s.expiresAt = now + _settings.refreshTokenMs;
  // Stored before the tokens are handed out, because Verified looks the session up and would
  // refuse a token whose session is not there yet.
  _store.InsertSession(s);
  return Session{PublicUser(user), IdToken(s.sid, user.uid, now, now + _settings.idTokenMs),
                 refresh, _settings.idTokenMs};
}

Result<User> AccountService::Verify(const std::string& idToken) {
  auto v = Verified(idToken);
  if (!v.ok()) return v.error();
  return v.value().first;
}

// Checks the token's mac, then its contents, then the session and user in the store. Because of
// that last step a revoked session stops its identity tokens at once, before they expire. The
// second value returned is the session id.
Result<std::pair<User, std::string>> AccountService::Verified(const std::string& idToken) {
  const Error bad = Err("InvalidUserToken", "The identity token is not valid.", "", 401);
  if (idToken.size() > 1024 || idToken.rfind("v2.", 0) != 0) return bad;
  // For "v2.k1.PAY.MAC", idEnd is 5 and dot is 9: the key id is "k1", the signed head is
  // "v2.k1.PAY" and the payload starts at 6. A token with only two dots has both at the same place
  // and is refused.
  const auto idEnd = idToken.find('.', 3);
  const auto dot = idToken.rfind('.');
  if (idEnd == std::string::npos || dot <= idEnd) return bad;
  const Key* key = _keys.Find("token", idToken.substr(3, idEnd - 3));
  if (!key) return bad;  // a key retired, or never ours
  const std::string head = idToken.substr(0, dot);
  std::string mac;
  if (!FromBase64Url(std::string_view(idToken).substr(dot + 1), mac) ||
      !ConstantTimeEqual(mac, HmacSha256(key->secret, head)))
    return bad;
  // The payload is decoded and parsed only after the mac has matched, so the JSON parser sees
  // nothing but text signed with one of our keys.
  std::string payload;
  if (!FromBase64Url(std::string_view(head).substr(idEnd + 1), payload)) return bad;
  // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object test
  // below.
  const auto j = nlohmann::json::parse(payload, nullptr, false);
  if (!j.is_object() || !j.contains("sid") || !j["sid"].is_string() || !j.contains("exp") ||
      !j["exp"].is_number_integer() || !j.contains("sub") || !j["sub"].is_string())
    return bad;
  const Error expired = Err("SessionExpired", "The session has expired. Sign in again.", "", 401);
  const int64_t now = _clock.NowMs();
  if (j["exp"].get<int64_t>() <= now) return expired;
  const auto s = _store.SessionById(j["sid"].get<std::string>());
  if (!s || s->revoked || s->expiresAt <= now || s->uid != j["sub"].get<std::string>())
    return expired;
  const auto u = _store.UserByUid(s->uid);
  if (!u) return Err("UserNotFound", "There is no user record for this identity.", "", 404);
  return std::pair{PublicUser(*u), s->sid};
}

// --- account basics

Result<std::pair<UserRecord, std::string>> AccountService::Reauthenticated(
    const std::string& idToken, const std::string& password, const std::string& address) {
  // Asks for more than a token before a sensitive change: a password account must give its
  // password as well. Phone and social accounts have none and pass on the token alone, so callers
  // must check the provider where it matters.
  auto who = Verified(idToken);
  if (!who.ok()) return who.error();
  auto u = _store.UserByUid(who.value().first.uid);
  if (!u) return Err("UserNotFound", "There is no user record for this identity.", "", 404);
  if (u->provider != "password") return std::pair{*u, who.value().second};
  if (auto e = CheckPassword(password, false)) return *e;
  // A stolen token guessing the password is limited as a sign-in is.
  const std::string accountKey = "signin:account:" + u->email + ":" + address;
  const std::string addressKey = "signin:address:" + address;
  if (auto e = Take(
          {{accountKey, &_settings.signInPerAccount}, {addressKey, &_settings.signInPerAddress}}))
    return *e;
  const auto ok = Check(u->passwordHash, password);
  if (!ok) {
    _store.Refund(accountKey);
    _store.Refund(addressKey);
    return Busy();
  }
  if (!*ok) return Err("WrongPassword", "The password is wrong.", "password", 401);
  // Success wipes the account's count but takes back only this one attempt from the address, whose
  // other attempts may concern other accounts.
  _store.Clear(accountKey);
  _store.Refund(addressKey);
  return std::pair{*u, who.value().second};
}

Result<Session> AccountService::ChangePassword(const std::string& idToken,
                                               const std::string& password,
                                               const std::string& newPassword,
                                               const std::string& address) {
  auto who = Reauthenticated(idToken, password, address);
  if (!who.ok()) return who.error();
  UserRecord u = who.value().first;
  if (u.provider != "password")
    return Err("OperationNotAllowed", "This account signs in without a password.", "", 400);
  if (auto e = CheckPassword(newPassword, true)) {
    Error weak = *e;
    // CheckPassword blames "password", which in this form is the current one, so the error is
    // pointed at the new one. The copy leaves the rest as it was.
    weak.field = "newPassword";
    return weak;
  }
  u.passwordHash = Hash(newPassword);
  // Stops before anything is written, so a busy server leaves the old password and the sessions in
  // force.
  if (u.passwordHash.empty()) return Busy();
  // False means the account has gone since it was read above.
  if (!_store.SetPassword(u.uid, u.passwordHash))
    return Err("UserNotFound", "There is no user record for this identity.", "", 404);
  // Whoever knew the old password is signed out everywhere, this device too:
  // it carries on with the fresh session.
  _store.RevokeSessionsOf(u.uid, "");
  Event("passwordChanged", "otherSessionsEnded", u.uid, address);
  // Must come after the revocation, which would otherwise end the new session too.
  return OpenSession(u);
}

int64_t AccountService::RemoveExpired() {
  // The widest limit window sets how long attempts are kept. With windows of ten minutes and an
  // hour, the cutoff is an hour ago, so no limit loses attempts it still has to count. A new limit
  // must be added to this list.
  int64_t window = 0;
  for (const Limit* l :
       {&_settings.signInPerAccount, &_settings.signInPerAddress, &_settings.signUpPerAddress,
        &_settings.codePerPhone, &_settings.codePerAddress, &_settings.mailPerAccount,
        &_settings.photosPerPoster})
    window = std::max(window, l->windowMs);
  const int64_t now = _clock.NowMs();
  return _store.RemoveExpired(now, now - window);
}

// The token is enough here, with no password asked, as the call only takes access away.
Result<bool> AccountService::SignOutEverywhere(const std::string& idToken) {
  auto who = Verified(idToken);
  if (!who.ok()) return who.error();
  _store.RevokeSessionsOf(who.value().first.uid, "");
  return true;
}

Result<bool> AccountService::DeleteAccount(const std::string& idToken, const std::string& password,
                                           const std::string& address) {
  // The password is checked again for a password account, so a token alone cannot delete one.
  auto who = Reauthenticated(idToken, password, address);
  if (!who.ok()) return who.error();
  _store.DeleteUser(who.value().first.uid);
  Event("accountDeleted", "done", who.value().first.uid, address);
  return true;
}

// Finds the session a refresh token belongs to, even if that token has since been replaced.
// Refresh needs this to notice reuse, so the caller must itself compare the digest and check for
// revocation and expiry.
std::optional<SessionRecord> AccountService::RefreshSession(const std::string& refreshToken) {
  if (refreshToken.rfind("rt2.", 0) != 0)  // issued before tokens were rotated
    return _store.SessionByRefresh(Sha256Hex(refreshToken));
  // rt2.<sid>.<key id>.<random>.<mac>
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t dot = refreshToken.find('.', at);
    // In the last round dot is npos, and the large length that results is cut by substr to the end
    // of the text.
    parts.push_back(refreshToken.substr(at, dot - at));
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  if (parts.size() != 5) return std::nullopt;
  const Key* key = _keys.Find("refresh", parts[2]);
  std::string mac;
  // The mac covers all before the last dot, the session id included, so parts[1] can be relied on
  // once it matches.
  const std::string head = refreshToken.substr(0, refreshToken.rfind('.'));
  if (!key || !FromBase64Url(parts[4], mac) ||
      !ConstantTimeEqual(mac, HmacSha256(key->secret, head)))
    return std::nullopt;  // not one of ours: nothing to end
  return _store.SessionById(parts[1]);
}

// Trades a refresh token for a new identity token and, as a rule, a new refresh token, making each
// refresh token good for one use.
Result<Session> AccountService::Refresh(const std::string& refreshToken) {
  const Error expired = Err("SessionExpired", "The session has expired. Sign in again.", "", 401);
  if (refreshToken.empty() || refreshToken.size() > 256) return expired;
  const std::string hash = Sha256Hex(refreshToken);
  const std::optional<SessionRecord> s = RefreshSession(refreshToken);
  const int64_t now = _clock.NowMs();
  if (!s || s->revoked || s->expiresAt <= now) return expired;
  std::string next = NewRefresh(s->sid);
  // The old digest goes along with the new one so that the store can refuse if another request has
  // rotated first. Such a refusal is handled just like a token that was already out of date.
  if (!ConstantTimeEqual(hash, s->refreshHash) ||
      !_store.RotateRefresh(s->sid, hash, Sha256Hex(next), now)) {
    // Not the session's token now. The one it replaced a moment ago is a
    // client's two refreshes crossing: a fresh identity token, and the
    // client keeps the refresh token the other answer gave it. Any older
    // one is a copy in someone else's hands: the session ends for both.
    const auto current = _store.SessionById(s->sid);
    // With a grace of 10000 ms and a rotation at 50000, the replaced token is accepted at 58000,
    // being 8000 late, and ends the session at 61000. A token older than the previous one fails on
    // its digest whatever the time.
    if (!current || current->previousHash != hash ||
        now - current->rotatedAt > _settings.refreshGraceMs) {
      _store.RevokeSession(s->sid);
      Event("refreshTokenReused", "sessionEnded", s->uid);
      return expired;
    }
    // An empty refresh token in the answer means the client should keep the one it has. The token
    // made above was never stored and would not work.
    next.clear();
  }
  const auto u = _store.UserByUid(s->uid);
  if (!u) return Err("UserNotFound", "There is no user record for this identity.", "", 404);
  // The identity token never outlives its session: with an hour's token life and ten minutes of
  // session left, it gets ten minutes.
  return Session{PublicUser(*u),
                 IdToken(s->sid, u->uid, now, std::min(now + _settings.idTokenMs, s->expiresAt)),
                 next, _settings.idTokenMs};
}

// Answers true even for a token that is unknown or malformed, so signing out can be repeated and
// tells nothing about the token.
Result<bool> AccountService::SignOut(const std::string& refreshToken) {
  if (refreshToken.empty() || refreshToken.size() > 256) return true;
  // Any token of the session, the latest or one it replaced, ends it.
  if (const auto s = RefreshSession(refreshToken)) _store.RevokeSession(s->sid);
  return true;
}

// --- e-mail and password

Result<Session> AccountService::SignUp(const std::string& rawEmail, const std::string& password,
                                       const std::string& address) {
  const std::string email = Lower(Trim(rawEmail));
  // The input is checked before the attempt is counted, so a mistyped form costs nothing.
  if (auto e = EmailError(email)) return *e;
  if (auto e = CheckPassword(password, true)) return *e;
  if (auto e = Take({{"signup:address:" + address, &_settings.signUpPerAddress}})) return *e;
  const Error inUse = Err("EmailAlreadyInUse",
                          "The email address is already in use by another account.", "email", 409);
  if (auto owner = _store.UserByEmail(email)) {
    // As long as a new account takes, and counted as a guess at the owner's
    // password: the owner signing up again is signed in, as a new account
    // would be; anyone else learns no more than sign-in would tell them, and
    // the owner is told by mail.
    const std::string accountKey = "signin:account:" + email + ":" + address;
    if (auto e = Take({{accountKey, &_settings.signInPerAccount}})) return *e;
    const auto ok = Check(owner->passwordHash, password);
    if (!ok) {
      _store.Refund(accountKey);
      return Busy();
    }
    if (*ok) {
      _store.Clear(accountKey);
      return OpenSession(*owner);
    }
    Event("signUpWithTakenAddress", "refusedOwnerMailed", owner->uid, address);
    Mail(owner->uid, email,
         "Someone tried to create an account with this address. If it was you, sign in, or "
         "reset your password from the sign-in panel. If not, nothing has changed.");
    return inUse;
  }
  UserRecord u;
  // The uid is random, not derived from the address, so it gives nothing away when it appears in
  // tokens and logs.
  u.uid = RandomToken("", 21);
  u.email = email;
  u.passwordHash = Hash(password);
  if (u.passwordHash.empty()) return Busy();
  u.provider = "password";
  u.createdAt = _clock.NowMs();
  // The unique e-mail decides between sign-ups that raced past the check above.
  if (_store.InsertUser(u) == Insert::Exists) return inUse;
  Session session = OpenSession(u);
  // The account works at once; the address is proven when its code comes back.
  const std::string code = RandomDigits(6);
  // The digest covers the uid and the purpose too, so a code for verifying cannot serve to reset a
  // password. The text must be built exactly as TryEmailCode builds it.
  _store.PutEmailCode({u.uid, "verify",
                       CodeDigest(_keys.Active("code").secret, u.uid + ":verify:" + code),
                       _clock.NowMs() + _settings.emailCodeMs});
  // The result is ignored on purpose: the account exists already, and a new code can be asked for
  // through SendEmailVerification.
  Mail(u.uid, email, "Your e-mail verification code is " + code);
  return session;
}

// --- codes by mail

bool AccountService::Mail(const std::string& uid, const std::string& email,
                          const std::string& text) {
  // However often it is asked for, a mailbox gets a few an hour at most.
  if (!_store.Take("mail:account:" + uid, _clock.NowMs(), _settings.mailPerAccount)) return false;
  return _sender.Send(email, text);
}

// Checks a mailed code but does not use it up on success; the caller does that once the rest of
// its work can go through. Missing, used, expired and wrong codes get the same answer.
std::optional<Error> AccountService::TryEmailCode(const std::string& uid,
                                                  const std::string& purpose,
                                                  const std::string& code) {
  const Error wrong = Err("InvalidVerificationCode",
                          "The code is wrong or has expired. Ask for a new one.", "code");
  const auto c = _store.EmailCode(uid, purpose);
  if (!c || c->used || c->expiresAt <= _clock.NowMs()) return wrong;
  // Counted before it is compared, so tries sent at once are counted too.
  const int tries = _store.CountEmailCodeAttempt(uid, purpose);
  // With codeAttempts at 5, a count of 5 is still compared, while 6 retires the code even if the
  // digits are right. A negative count is treated the same way.
  if (tries < 0 || tries > _settings.codeAttempts) {
    _store.UseEmailCode(uid, purpose);
    return TooMany();
  }
  if (!CodeMatches(c->codeHash, uid + ":" + purpose + ":" + code)) return wrong;
  return std::nullopt;
}

Result<bool> AccountService::SendPasswordReset(const std::string& rawEmail,
                                               const std::string& address) {
  const std::string email = Lower(Trim(rawEmail));
  if (auto e = EmailError(email)) return *e;
  // This count is not given back on success, as each request may send a mail.
  if (auto e = Take({{"mail:address:" + address, &_settings.codePerAddress}})) return *e;
  // Alike from here whatever the address: no account, another kind of
  // account, or the mailbox's share spent, the answer is "sent".
  const auto u = _store.UserByEmail(email);
  if (!u || u->provider != "password") return true;
  const std::string code = RandomDigits(6);
  _store.PutEmailCode({u->uid, "reset",
                       CodeDigest(_keys.Active("code").secret, u->uid + ":reset:" + code),
                       _clock.NowMs() + _settings.emailCodeMs});
  // The 15 minutes are written into the text, so it has to be kept in step with emailCodeMs.
  Mail(u->uid, email,
       "Your password reset code is " + code +
           ". It works once, for 15 minutes. If you did not ask for it, ignore this mail.");
  return true;
}

Result<Session> AccountService::ResetPassword(const std::string& rawEmail, const std::string& code,
                                              const std::string& newPassword,
                                              const std::string& address) {
  const std::string email = Lower(Trim(rawEmail));
  if (auto e = EmailError(email)) return *e;
  if (code.size() != 6 ||
      !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); }))
    return Err("InvalidVerificationCode", "The code is wrong or has expired. Ask for a new one.",
               "code");
  // Tested before the code is tried, so a weak new password does not use up one of the code's
  // attempts.
  if (auto e = CheckPassword(newPassword, true)) {
    Error weak = *e;
    weak.field = "newPassword";
    return weak;
  }
  const std::string addressKey = "reset:address:" + address;
  if (auto e = Take({{addressKey, &_settings.signInPerAddress}})) return *e;
  const auto u = _store.UserByEmail(email);
  // The same answer as for a wrong code, so the form does not show which addresses have accounts.
  if (!u || u->provider != "password")
    return Err("InvalidVerificationCode", "The code is wrong or has expired. Ask for a new one.",
               "code");
  if (auto e = TryEmailCode(u->uid, "reset", code)) return *e;
  UserRecord fresh = *u;
  fresh.passwordHash = Hash(newPassword);
  if (fresh.passwordHash.empty()) return Busy();  // the code stays good for another try
  // Decides between two requests that both brought the right code: the store lets one use it, and
  // the other stops before changing the password.
  if (!_store.UseEmailCode(u->uid, "reset"))
    return Err("InvalidVerificationCode", "The code is wrong or has expired. Ask for a new one.",
               "code");
  if (!_store.SetPassword(u->uid, fresh.passwordHash))
    return Err("UserNotFound", "There is no user record for this identity.", "", 404);
  // Whoever had the old password is out; the mailbox's owner has proven it
  // is theirs, and this address's lockout on the account is lifted.
  _store.RevokeSessionsOf(u->uid, "");
  _store.SetEmailVerified(u->uid);
  // The record was read before these changes, and OpenSession builds its answer from it, so the
  // copy is brought up to date by hand.
  fresh.emailVerified = true;
  _store.Clear("signin:account:" + email + ":" + address);
  _store.Refund(addressKey);
  Event("passwordReset", "sessionsEnded", u->uid, address);
  return OpenSession(fresh);
}

Result<bool> AccountService::SendEmailVerification(const std::string& idToken) {
  auto who = Verified(idToken);
  if (!who.ok()) return who.error();
  const auto u = _store.UserByUid(who.value().first.uid);
  if (!u) return Err("UserNotFound", "There is no user record for this identity.", "", 404);
  if (u->provider != "password" || u->email.empty())
    return Err("OperationNotAllowed", "This account has no e-mail address.", "", 400);
  // Nothing is left to prove, so no code is made and none of the mailbox's share is spent.
  if (u->emailVerified) return true;
  const std::string code = RandomDigits(6);
  _store.PutEmailCode({u->uid, "verify",
                       CodeDigest(_keys.Active("code").secret, u->uid + ":verify:" + code),
                       _clock.NowMs() + _settings.emailCodeMs});
  // Unlike the reset, this caller is signed in and asks about their own account, so a failure can
  // be told openly.
  if (!Mail(u->uid, u->email, "Your e-mail verification code is " + code))
    return Err("NetworkRequestFailed", "The mail could not be sent now. Try again later.", "", 503);
  return true;
}

Result<User> AccountService::VerifyEmail(const std::string& idToken, const std::string& code) {
  auto who = Verified(idToken);
  if (!who.ok()) return who.error();
  User u = who.value().first;
  if (code.size() != 6 ||
      !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); }))
    return Err("InvalidVerificationCode", "The code is wrong or has expired. Ask for a new one.",
               "code");
  if (auto e = TryEmailCode(u.uid, "verify", code)) return *e;
  _store.UseEmailCode(u.uid, "verify");
  _store.SetEmailVerified(u.uid);
  Event("emailVerified", "done", u.uid);
  // The user was read before the change, so the answer is corrected here to match the store.
  u.emailVerified = true;
  return u;
}

Result<Session> AccountService::SignIn(const std::string& rawEmail, const std::string& password,
                                       const std::string& address) {
  const std::string email = Lower(Trim(rawEmail));
  if (auto e = EmailError(email)) return *e;
  if (auto e = CheckPassword(password, false)) return *e;
  // Every attempt is counted before its hash, so guesses sent all at once
  // are counted too; a success takes its count back.
  const std::string accountKey = "signin:account:" + email + ":" + address;
  const std::string addressKey = "signin:address:" + address;
  if (auto e = Take(
          {{accountKey, &_settings.signInPerAccount}, {addressKey, &_settings.signInPerAddress}})) {
    // The lookup serves only the log line, so it is skipped when nobody listens.
    if (_events) {
      const auto u = _store.UserByEmail(email);
      Event("signInLimited", "refused", u ? u->uid : "", address);
    }
    return *e;
  }
  const auto u = _store.UserByEmail(email);
  // An unknown address passes an empty hash, which makes Check do the same work and answer false.
  const auto ok = Check(u ? u->passwordHash : std::string(), password);
  if (!ok) {
    _store.Refund(accountKey);
    _store.Refund(addressKey);
    return Busy();
  }
  // One answer for both cases. Past this line u is known to hold a user, because Check says true
  // only for a stored hash; that is what makes the dereference below valid.
  if (!*ok) return WrongCredentials();
  _store.Clear(accountKey);
  _store.Refund(addressKey);
  return OpenSession(*u);
}

// --- phone

Result<PhoneAnswer> AccountService::SendCode(const std::string& rawPhone,
                                             const std::string& resendToken,
                                             const std::string& address) {
  // Brought to one form before the limits are taken, so writing a number differently does not earn
  // more codes.
  const std::string phone = E164(rawPhone);
  if (!ValidPhone(phone))
    return Err("InvalidPhoneNumber",
               "The phone number must be a + and the country code followed by the number.",
               "phoneNumber");
  // Every code sent counts.
  if (auto e = Take({{"code:phone:" + phone, &_settings.codePerPhone},
                     {"code:address:" + address, &_settings.codePerAddress}}))
    return *e;
  if (!resendToken.empty()) {
    // A re-send retires the earlier code; a token of another number is a new request.
    const auto old = _store.VerificationByResend(Sha256Hex(resendToken));
    // The number is compared so that a resend token can retire only a code sent to the same phone.
    if (old && old->phone == phone) _store.UseVerification(old->idHash);
  }

  PhoneAnswer answer;
  answer.verificationId = RandomToken("vf.", 24);
  answer.resendToken = RandomToken("rs.", 24);
  const std::string code = RandomDigits(6);
  VerificationRecord v;
  // Both tokens are stored as digests, so the record alone does not yield an identifier the client
  // could present.
  v.idHash = Sha256Hex(answer.verificationId);
  v.resendHash = Sha256Hex(answer.resendToken);
  v.phone = phone;
  // Ties the code to this one verification: the same six digits under another identifier give
  // another digest.
  v.codeHash = CodeDigest(_keys.Active("code").secret, answer.verificationId + ":" + code);
  v.expiresAt = _clock.NowMs() + _settings.codeMs;
  // Stored before the text is sent, so the code can be used as soon as it arrives.
  _store.PutVerification(v);
  if (!_sender.Send(phone, "Your verification code is " + code))
    return Err("NetworkRequestFailed", "The text message could not be sent.", "", 503);
  // With this setting the answer carries the code itself, so the client can go on to
  // SignInWithPhone without anyone typing it. No resend is needed then, hence the cleared token.
  if (_settings.phoneAutoVerify) {
    answer.verified = true;
    answer.code = code;
    answer.resendToken.clear();
  }
  return answer;
}

Result<Session> AccountService::SignInWithPhone(const std::string& verificationId,
                                                const std::string& code,
                                                const std::string& address) {
  if (verificationId.empty() || verificationId.size() > 128)
    return Err("InvalidVerificationId", "The verification identifier is not valid.",
               "verificationId");
  if (code.size() != 6 ||
      !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); }))
    return Err("InvalidVerificationCode", "The verification code is not valid.", "code");
  const std::string addressKey = "signin:address:" + address;
  if (auto e = Take({{addressKey, &_settings.signInPerAddress}})) return *e;
  const std::string idHash = Sha256Hex(verificationId);
  const auto v = _store.VerificationById(idHash);
  if (!v)
    return Err("InvalidVerificationId", "The verification identifier is not valid.",
               "verificationId");
  const Error expired = Err("SessionExpired", "The code has expired. Ask for a new one.", "code");
  if (v->used || v->expiresAt <= _clock.NowMs()) return expired;
  // Counted before the comparison, as with mailed codes, so many guesses sent together cannot slip
  // under the limit.
  const int attempts = _store.CountCodeAttempt(idHash);
  if (attempts < 0 || attempts > _settings.codeAttempts) {
    _store.UseVerification(idHash);
    return TooMany();
  }
  if (!CodeMatches(v->codeHash, verificationId + ":" + code))
    return Err("InvalidVerificationCode", "The verification code is not valid.", "code");
  // The store lets one request use the code, so two sent together with the right digits cannot
  // both sign in.
  if (!_store.UseVerification(idHash)) return expired;  // another request used it first
  _store.Refund(addressKey);
  // Two rounds settle a race: if another request creates the account between the lookup and the
  // insert, the insert reports that it exists and the second lookup finds it.
  for (int tries = 0; tries < 2; ++tries) {
    if (auto u = _store.UserByPhone(v->phone)) return OpenSession(*u);
    UserRecord u;
    u.uid = RandomToken("", 21);
    u.phone = v->phone;
    u.provider = "phone";
    u.createdAt = _clock.NowMs();
    if (_store.InsertUser(u) == Insert::Done) return OpenSession(u);
  }
  return Err("InternalError", "The account could not be made.", "", 500);
}

// --- the social network

Result<UserRecord> AccountService::UserForSocial(const SocialUser& social) {
  // Looks up and creates in two rounds, as SignInWithPhone does. The name and picture are copied
  // only when the account is made; an existing account is returned as stored, so a profile edited
  // here is not overwritten at the next sign-in.
  for (int tries = 0; tries < 2; ++tries) {
    if (auto u = _store.UserBySocialId(social.id)) return *u;
    UserRecord u;
    u.uid = RandomToken("", 21);
    u.socialId = social.id;
    u.displayName = social.name;
    u.photoUrl = social.pictureUrl;
    u.provider = "social";
    u.createdAt = _clock.NowMs();
    if (_store.InsertUser(u) == Insert::Done) return u;
  }
  return Err("InternalError", "The account could not be made.", "", 500);
}

Result<Session> AccountService::SignInWithSocial(const std::string& accessToken,
                                                 const std::string& address) {
  const std::string addressKey = "signin:address:" + address;
  // Counted before the network is asked, so made-up tokens cannot cause unlimited calls to it. A
  // token that proves good gives the attempt back.
  if (auto e = Take({{addressKey, &_settings.signInPerAddress}})) return *e;
  auto social = _social.Owner(accessToken);
  if (!social.ok()) {
    return Error{"InvalidCredential", "The social network's access token is not valid.",
                 "accessToken", 401};
  }
  _store.Refund(addressKey);
  auto user = UserForSocial(social.value());
  if (!user.ok()) return user.error();
  return OpenSession(user.value());
}

// An absent value leaves that field as it was, while an empty one clears it. Both are checked
// before anything is written, so a bad photo address does not let the name change alone.
Result<User> AccountService::UpdateProfile(const std::string& idToken,
                                           const std::optional<std::string>& displayName,
                                           const std::optional<std::string>& photoUrl) {
  auto who = Verify(idToken);
  if (!who.ok()) return who.error();
  User u = who.value();
  if (displayName) {
    const std::string name = CleanName(*displayName);
    // Counted after cleaning, so characters that were dropped do not count towards the 100.
    if (Characters(name) > 100)
      return Err("InvalidDisplayName", "The display name is longer than 100 characters.",
                 "displayName");
    u.displayName = name;
  }
  if (photoUrl) {
    // Only http and https addresses are taken, which keeps out schemes such as javascript: or
    // data: that a page showing the photo might act on. The prefixes are matched in lower case.
    if (photoUrl->size() > 2048 || (!photoUrl->empty() && photoUrl->rfind("https://", 0) != 0 &&
                                    photoUrl->rfind("http://", 0) != 0))
      return Err("InvalidPhotoUrl", "The photo address must be an http(s) address.", "photoUrl");
    u.photoUrl = *photoUrl;
  }
  // Both fields are written together; one that was not given goes back with the value just read.
  _store.UpdateProfile(u.uid, u.displayName, u.photoUrl);
  return u;
}

}  // namespace accounts
