#include "accounts/Router.h"

#include "accounts/Routes.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace accounts {
namespace {

using nlohmann::json;

// dump() throws when a string is not valid UTF-8. Handle calls this inside its try block, so such
// data gives a 500 reply instead of an escaping exception.
Reply Json(const json& j, int status = 200) {
  return Reply{status, j.dump(), "application/json"};
}

json UserJson(const User& u) {
  return {{"uid", u.uid},
          {"email", u.email},
          {"phoneNumber", u.phoneNumber},
          {"displayName", u.displayName},
          {"photoUrl", u.photoUrl},
          {"providerId", u.provider},
          {"emailVerified", u.emailVerified}};
}

Reply SessionReply(const Result<Session>& r) {
  if (!r.ok()) return ErrorReply(r.error());
  const Session& s = r.value();
  json out = {
      {"user", UserJson(s.user)}, {"idToken", s.idToken}, {"expiresIn", s.expiresInMs / 1000}};
  // None after a refresh that crossed another: the client keeps the one it has.
  if (!s.refreshToken.empty()) out["refreshToken"] = s.refreshToken;
  return Json(out);
}

// The request's JSON object, or why not.
struct Body {
  json j;
  // Once set, it stays: Text returns early and never replaces it, so the client hears about the
  // first bad member.
  std::optional<Error> error;

  // A text member: missing reads as "", anything else but text is refused.
  std::string Text(const char* name, size_t max) {
    if (error) return {};
    const auto it = j.find(name);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string()) {
      error = Error{"InvalidArgument", std::string(name) + " must be text.", name, 400};
      return {};
    }
    std::string v = it->get<std::string>();
    // No store keeps a NUL in text alike (PostgreSQL refuses it): refused here for both.
    if (v.find('\0') != std::string::npos)
      error = Error{"InvalidArgument", std::string(name) + " must not contain NUL.", name, 400};
    else if (v.size() > max)
      error = Error{"InvalidArgument",
                    std::string(name) + " is longer than " + std::to_string(max) + " bytes.", name,
                    400};
    return v;
  }
};

Body ParseBody(const Request& r) {
  Body b;
  // Checked before parsing, so an oversized body costs no parse. 16384 bytes pass, 16385 are
  // refused.
  if (r.body.size() > Router::kMaxJsonBody) {
    b.error = Error{"RequestTooLarge", "The request body is too large.", "", 413};
    return b;
  }
  // An empty body stands for {}, so its members simply read as missing. The last argument turns
  // parse exceptions off: malformed text yields a discarded value, which fails the object test
  // below with a 400.
  b.j = json::parse(r.body.empty() ? std::string("{}") : r.body, nullptr, false);
  if (!b.j.is_object())
    b.error = Error{"InvalidArgument", "The request body must be a JSON object.", "", 400};
  return b;
}

// The size is a fixed 100 by 100, not measured. A user without a picture address is reported as a
// silhouette.
json PictureJson(const SocialUser& u) {
  return {{"data",
           {{"height", 100},
            {"width", 100},
            {"is_silhouette", u.pictureUrl.empty()},
            {"url", u.pictureUrl}}}};
}

// Matches a whole name or a name followed by a dot: "id,picture.type" wants picture, "pictures"
// does not. Blanks aren't trimmed, so "id, email" does not want email.
bool Wants(const std::string& fields, const std::string& name) {
  std::stringstream ss(fields);
  std::string f;
  while (std::getline(ss, f, ','))
    if (f == name || f.rfind(name + ".", 0) == 0) return true;
  return false;
}

}  // namespace

Reply ErrorReply(const Error& e) {
  json err = {{"code", e.code}, {"message", e.message}};
  // The field member is left out, not sent empty, when the error concerns no particular input.
  if (!e.field.empty()) err["field"] = e.field;
  return Json({{"error", err}}, e.status);
}

namespace {

Reply UserReply(const Result<User>& u) {
  return u.ok() ? Json({{"user", UserJson(u.value())}}) : ErrorReply(u.error());
}

Reply NoSuchOperation() {
  return ErrorReply({"NotFound", "No such operation.", "", 404});
}

}  // namespace

Reply Router::Health(const Request&) const {
  // A balancer takes a server whose store does not answer out of turn.
  try {
    _service.store().Ping();
  } catch (const std::exception&) {
    return Json({{"ok", false}, {"store", "unavailable"}}, 503);
  }
  return Json({{"ok", true}, {"store", "ok"}});
}

Reply Router::SignUpOrIn(const Request& r) const {
  Body b = ParseBody(r);
  const std::string email = b.Text("email", 320);
  const std::string password = b.Text("password", 1024);
  if (b.error) return ErrorReply(*b.error);
  return SessionReply(r.path == routes::kSignUp.path ? _service.SignUp(email, password, r.address)
                                                     : _service.SignIn(email, password, r.address));
}

Reply Router::SignInWithSocial(const Request& r) const {
  Body b = ParseBody(r);
  const std::string token = b.Text("accessToken", 256);
  if (b.error) return ErrorReply(*b.error);
  return SessionReply(_service.SignInWithSocial(token, r.address));
}

Reply Router::SendVerificationCode(const Request& r) const {
  Body b = ParseBody(r);
  const std::string phone = b.Text("phoneNumber", 32);
  const std::string resend = b.Text("resendToken", 128);
  if (b.error) return ErrorReply(*b.error);
  auto a = _service.SendCode(phone, resend, r.address);
  if (!a.ok()) return ErrorReply(a.error());
  json out = {{"verificationId", a.value().verificationId}};
  if (a.value().verified) {
    out["result"] = "verified";
    out["code"] = a.value().code;
  } else {
    out["result"] = "codeSent";
    out["resendToken"] = a.value().resendToken;
  }
  return Json(out);
}

Reply Router::SignInWithPhone(const Request& r) const {
  Body b = ParseBody(r);
  const std::string id = b.Text("verificationId", 128);
  const std::string code = b.Text("code", 16);
  if (b.error) return ErrorReply(*b.error);
  return SessionReply(_service.SignInWithPhone(id, code, r.address));
}

Reply Router::Refresh(const Request& r) const {
  Body b = ParseBody(r);
  const std::string token = b.Text("refreshToken", 256);
  if (b.error) return ErrorReply(*b.error);
  return SessionReply(_service.Refresh(token));
}

Reply Router::SignOut(const Request& r) const {
  Body b = ParseBody(r);
  const std::string token = b.Text("refreshToken", 256);
  if (b.error) return ErrorReply(*b.error);
  _service.SignOut(token);
  return Json({{"ok", true}});
}

Reply Router::Me(const Request& r) const {
  return UserReply(_service.Verify(r.bearer));
}

Reply Router::Update(const Request& r) const {
  Body b = ParseBody(r);
  // A member left out keeps its value; null or "" clears it.
  auto given = [&b](const char* name, size_t max) -> std::optional<std::string> {
    if (!b.j.is_object() || !b.j.contains(name)) return std::nullopt;
    return b.Text(name, max);
  };
  const auto name = given("displayName", 1024);
  const auto photo = given("photoUrl", 4096);
  if (b.error) return ErrorReply(*b.error);
  return UserReply(_service.UpdateProfile(r.bearer, name, photo));
}

Reply Router::ChangePassword(const Request& r) const {
  Body b = ParseBody(r);
  const std::string old = b.Text("password", 1024);
  const std::string fresh = b.Text("newPassword", 1024);
  if (b.error) return ErrorReply(*b.error);
  return SessionReply(_service.ChangePassword(r.bearer, old, fresh, r.address));
}

Reply Router::SignOutEverywhere(const Request& r) const {
  auto done = _service.SignOutEverywhere(r.bearer);
  return done.ok() ? Json({{"ok", true}}) : ErrorReply(done.error());
}

Reply Router::DeleteAccount(const Request& r) const {
  Body b = ParseBody(r);
  const std::string password = b.Text("password", 1024);
  if (b.error) return ErrorReply(*b.error);
  auto done = _service.DeleteAccount(r.bearer, password, r.address);
  return done.ok() ? Json({{"ok", true}}) : ErrorReply(done.error());
}

Reply Router::SendPasswordReset(const Request& r) const {
  Body b = ParseBody(r);
  const std::string email = b.Text("email", 320);
  if (b.error) return ErrorReply(*b.error);
  auto done = _service.SendPasswordReset(email, r.address);
  return done.ok() ? Json({{"ok", true}}) : ErrorReply(done.error());
}

Reply Router::ResetPassword(const Request& r) const {
  Body b = ParseBody(r);
  const std::string email = b.Text("email", 320);
  const std::string code = b.Text("code", 16);
  const std::string fresh = b.Text("newPassword", 1024);
  if (b.error) return ErrorReply(*b.error);
  return SessionReply(_service.ResetPassword(email, code, fresh, r.address));
}

Reply Router::SendEmailVerification(const Request& r) const {
  auto done = _service.SendEmailVerification(r.bearer);
  return done.ok() ? Json({{"ok", true}}) : ErrorReply(done.error());
}

Reply Router::VerifyEmail(const Request& r) const {
  Body b = ParseBody(r);
  const std::string code = b.Text("code", 16);
  if (b.error) return ErrorReply(*b.error);
  return UserReply(_service.VerifyEmail(r.bearer, code));
}

// --- the social network's stand-in

Reply Router::SocialLogin(const Request& r) const {
  Body b = ParseBody(r);
  const std::string email = b.Text("email", 320);
  const std::string password = b.Text("password", 1024);
  const std::string name = b.Text("name", 1024);
  const std::string picture = b.Text("picture", 2048);
  if (b.error) return ErrorReply(*b.error);
  auto l = _social.Login(email, password, name, picture, r.address);
  if (!l.ok()) return ErrorReply(l.error());
  return Json({{"accessToken", l.value().accessToken},
               {"userId", l.value().userId},
               {"expiresIn", l.value().expiresInMs / 1000}});
}

Reply Router::SocialLogout(const Request& r) const {
  _social.Logout(r.bearer);
  return Json({{"ok", true}});
}

Reply Router::Graph(const Request& r, GraphHandler handler) const {
  auto who = _social.Owner(r.bearer);
  if (!who.ok()) return ErrorReply(who.error());
  return (this->*handler)(r, who.value());
}

Reply Router::GraphMe(const Request& r, const SocialUser& me) const {
  const auto f = r.query.find("fields");
  const std::string fields = f == r.query.end() ? "id,name" : f->second;
  json out = {{"id", me.id}};
  if (Wants(fields, "name")) out["name"] = me.name;
  if (Wants(fields, "email")) out["email"] = me.email;
  if (Wants(fields, "picture")) out["picture"] = PictureJson(me);
  return Json(out);
}

Reply Router::GraphFriends(const Request&, const SocialUser& me) const {
  json data = json::array();
  const auto friends = _social.Friends(me);
  for (const auto& f : friends) data.push_back({{"id", f.id}});
  return Json({{"data", data}, {"summary", {{"total_count", friends.size()}}}});
}

Reply Router::GraphPicture(const Request&, const SocialUser& me) const {
  return Json(PictureJson(me));
}

Reply Router::GraphPhotos(const Request& r, const SocialUser& me) const {
  const auto image = r.form.find("image");
  const auto message = r.form.find("message");
  auto id = _social.PostPhoto(me, message == r.form.end() ? "" : message->second.content,
                              image == r.form.end() ? "" : image->second.content);
  if (!id.ok()) return ErrorReply(id.error());
  const std::string n = std::to_string(id.value());
  return Json({{"id", n}, {"post_id", me.id + "_" + n}});
}

Reply Router::GraphFeed(const Request& r, const SocialUser& me) const {
  Body b = ParseBody(r);
  const std::string link = b.Text("link", 2048);
  const std::string title = b.Text("name", 500);
  const std::string description = b.Text("description", 2000);
  const std::string picture = b.Text("picture", 2048);
  if (b.error) return ErrorReply(*b.error);
  auto id = _social.PostLink(me, link, title, description, picture);
  if (!id.ok()) return ErrorReply(id.error());
  return Json({{"id", me.id + "_" + std::to_string(id.value())}});
}

Reply Router::GraphAppRequests(const Request& r, const SocialUser& me) const {
  Body b = ParseBody(r);
  const std::string title = b.Text("title", 500);
  const std::string message = b.Text("message", 2000);
  if (b.error) return ErrorReply(*b.error);
  std::vector<std::string> to;
  const auto list = b.j.find("to");
  if (list != b.j.end()) {
    if (!list->is_array())
      return ErrorReply({"InvalidArgument", "to must be a list of ids.", "to"});
    if (list->size() > SocialService::kMaxRecipients)
      return ErrorReply({"InvalidArgument", "to lists more than 50 people.", "to"});
    for (const auto& id : *list) {
      if (!id.is_string())
        return ErrorReply({"InvalidArgument", "to names someone unknown.", "to"});
      to.push_back(id.get<std::string>());
    }
  }
  auto id = _social.Invite(me, title, message, to);
  if (!id.ok()) return ErrorReply(id.error());
  return Json({{"request", std::to_string(id.value())}, {"to", to}});
}

// --- dispatch

const std::vector<Router::Entry>& Router::Table() {
  // Each route of Routes.h with its handler; a route without one is a fault
  // that the route table's test finds.
  static const std::vector<Entry> table = {
      {routes::kHealth, &Router::Health},
      {routes::kSignUp, &Router::SignUpOrIn},
      {routes::kSignIn, &Router::SignUpOrIn},
      {routes::kSignInWithSocial, &Router::SignInWithSocial},
      {routes::kSendVerificationCode, &Router::SendVerificationCode},
      {routes::kSignInWithPhone, &Router::SignInWithPhone},
      {routes::kRefresh, &Router::Refresh},
      {routes::kSignOut, &Router::SignOut},
      {routes::kMe, &Router::Me},
      {routes::kUpdate, &Router::Update},
      {routes::kChangePassword, &Router::ChangePassword},
      {routes::kSignOutEverywhere, &Router::SignOutEverywhere},
      {routes::kDeleteAccount, &Router::DeleteAccount},
      {routes::kSendPasswordReset, &Router::SendPasswordReset},
      {routes::kResetPassword, &Router::ResetPassword},
      {routes::kSendEmailVerification, &Router::SendEmailVerification},
      {routes::kVerifyEmail, &Router::VerifyEmail},
      {routes::kSocialLogin, &Router::SocialLogin},
      {routes::kSocialLogout, &Router::SocialLogout},
      {routes::kGraphMe, nullptr, &Router::GraphMe},
      {routes::kGraphFriends, nullptr, &Router::GraphFriends},
      {routes::kGraphPicture, nullptr, &Router::GraphPicture},
      {routes::kGraphPhotos, nullptr, &Router::GraphPhotos},
      {routes::kGraphFeed, nullptr, &Router::GraphFeed},
      {routes::kGraphAppRequests, nullptr, &Router::GraphAppRequests},
  };
  return table;
}

bool Router::Serves(const Route& route) {
  for (const Entry& e : Table())
    if (e.route.method == route.method && e.route.path == route.path) return true;
  return false;
}

size_t Router::BodyLimit(std::string_view path) {
  return path == routes::kGraphPhotos.path ? kMaxImage + 64 * 1024 : kMaxJsonBody;
}

bool Router::Hashes(std::string_view path) {
  for (const Route& r : {routes::kSignUp, routes::kSignIn, routes::kSocialLogin,
                         routes::kChangePassword, routes::kDeleteAccount, routes::kResetPassword})
    if (r.path == path) return true;
  return false;
}

Reply Router::Handle(const Request& r) const {
  try {
    for (const Entry& e : Table()) {
      if (e.route.path != r.path || e.route.method != r.method) continue;
      return e.handler ? (this->*e.handler)(r) : Graph(r, e.graph);
    }
    return NoSuchOperation();
  } catch (const std::exception& e) {
    // Storage failures; the reason stays in the server's log, never in the
    // answer. Its first line only: a database's detail lines may quote values.
    if (_log) {
      const std::string why = e.what();
      _log(r.method + " " + r.path + " failed: " + why.substr(0, why.find('\n')));
    }
    return ErrorReply({"InternalError", "The service failed. Try again.", "", 500});
  }
}

}  // namespace accounts
