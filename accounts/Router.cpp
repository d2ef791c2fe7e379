#include "accounts/Router.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace accounts {
namespace {

using nlohmann::json;

Reply Json(const json& j, int status = 200) {
  return Reply{status, j.dump(), "application/json"};
}

json UserJson(const User& u) {
  return {{"uid", u.uid},
          {"email", u.email},
          {"phoneNumber", u.phoneNumber},
          {"displayName", u.displayName},
          {"photoUrl", u.photoUrl},
          {"providerId", u.provider}};
}

Reply SessionReply(const Result<Session>& r) {
  if (!r.ok()) return ErrorReply(r.error());
  const Session& s = r.value();
  return Json({{"user", UserJson(s.user)},
               {"idToken", s.idToken},
               {"refreshToken", s.refreshToken},
               {"expiresIn", s.expiresInMs / 1000}});
}

// The request's JSON object, or why not.
struct Body {
  json j;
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
    if (v.size() > max)
      error = Error{"InvalidArgument",
                    std::string(name) + " is longer than " + std::to_string(max) + " bytes.", name,
                    400};
    return v;
  }
};

Body ParseBody(const Request& r) {
  Body b;
  if (r.body.size() > Router::kMaxJsonBody) {
    b.error = Error{"RequestTooLarge", "The request body is too large.", "", 413};
    return b;
  }
  b.j = json::parse(r.body.empty() ? std::string("{}") : r.body, nullptr, false);
  if (!b.j.is_object())
    b.error = Error{"InvalidArgument", "The request body must be a JSON object.", "", 400};
  return b;
}

json PictureJson(const SocialUser& u) {
  return {{"data",
           {{"height", 100},
            {"width", 100},
            {"is_silhouette", u.pictureUrl.empty()},
            {"url", u.pictureUrl}}}};
}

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
  if (!e.field.empty()) err["field"] = e.field;
  return Json({{"error", err}}, e.status);
}

Reply Router::Handle(const Request& r) const {
  const bool post = r.method == "POST";
  const std::string& p = r.path;
  try {
    if (p == "/health") {
      // A balancer takes a server whose store does not answer out of turn.
      try {
        _service.store().Ping();
      } catch (const std::exception&) {
        return Json({{"ok", false}, {"store", "unavailable"}}, 503);
      }
      return Json({{"ok", true}, {"store", "ok"}});
    }
    if (p.rfind("/v1/accounts/", 0) == 0) {
      const std::string op = p.substr(13);
      if (op == "me" && r.method == "GET") {
        auto u = _service.Verify(r.bearer);
        return u.ok() ? Json({{"user", UserJson(u.value())}}) : ErrorReply(u.error());
      }
      if (!post) return ErrorReply({"NotFound", "No such operation.", "", 404});
      Body b = ParseBody(r);
      if (b.error) return ErrorReply(*b.error);
      if (op == "signUp" || op == "signIn") {
        const std::string email = b.Text("email", 320);
        const std::string password = b.Text("password", 1024);
        if (b.error) return ErrorReply(*b.error);
        return SessionReply(op == "signUp" ? _service.SignUp(email, password, r.address)
                                           : _service.SignIn(email, password, r.address));
      }
      if (op == "signInWithSocial") {
        const std::string token = b.Text("accessToken", 256);
        if (b.error) return ErrorReply(*b.error);
        return SessionReply(_service.SignInWithSocial(token, r.address));
      }
      if (op == "sendVerificationCode") {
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
      if (op == "signInWithPhone") {
        const std::string id = b.Text("verificationId", 128);
        const std::string code = b.Text("code", 16);
        if (b.error) return ErrorReply(*b.error);
        return SessionReply(_service.SignInWithPhone(id, code, r.address));
      }
      if (op == "refresh") {
        const std::string token = b.Text("refreshToken", 256);
        if (b.error) return ErrorReply(*b.error);
        return SessionReply(_service.Refresh(token));
      }
      if (op == "signOut") {
        const std::string token = b.Text("refreshToken", 256);
        if (b.error) return ErrorReply(*b.error);
        _service.SignOut(token);
        return Json({{"ok", true}});
      }
      if (op == "update") {
        const std::string name = b.Text("displayName", 1024);
        const std::string photo = b.Text("photoUrl", 4096);
        if (b.error) return ErrorReply(*b.error);
        auto u = _service.UpdateProfile(r.bearer, name, photo);
        return u.ok() ? Json({{"user", UserJson(u.value())}}) : ErrorReply(u.error());
      }
      return ErrorReply({"NotFound", "No such operation.", "", 404});
    }

    // The social network.
    if (p == "/social/login" && post) {
      Body b = ParseBody(r);
      const std::string email = b.Text("email", 320);
      const std::string password = b.Text("password", 1024);
      const std::string name = b.Text("name", 1024);
      const std::string picture = b.Text("picture", 2048);
      if (b.error) return ErrorReply(*b.error);
      if (!picture.empty() && picture.rfind("https://", 0) != 0 && picture.rfind("http://", 0) != 0)
        return ErrorReply({"InvalidArgument", "picture must be an http(s) address.", "picture"});
      auto l = _service.SocialSignIn(email, password, name, picture, r.address);
      if (!l.ok()) return ErrorReply(l.error());
      return Json({{"accessToken", l.value().accessToken},
                   {"userId", l.value().userId},
                   {"expiresIn", l.value().expiresInMs / 1000}});
    }
    if (p == "/social/logout" && post) {
      _service.SocialSignOut(r.bearer);
      return Json({{"ok", true}});
    }
    if (p == "/me" || p.rfind("/me/", 0) == 0) {
      auto who = _service.SocialOwner(r.bearer);
      if (!who.ok()) return ErrorReply(who.error());
      const SocialUser& me = who.value();
      AccountStore& store = _service.store();
      if (p == "/me" && !post) {
        const auto f = r.query.find("fields");
        const std::string fields = f == r.query.end() ? "id,name" : f->second;
        json out = {{"id", me.id}};
        if (Wants(fields, "name")) out["name"] = me.name;
        if (Wants(fields, "email")) out["email"] = me.email;
        if (Wants(fields, "picture")) out["picture"] = PictureJson(me);
        return Json(out);
      }
      if (p == "/me/friends" && !post) {
        json data = json::array();
        const auto friends = store.Friends(me.id);
        for (const auto& f : friends) data.push_back({{"id", f.id}});
        return Json({{"data", data}, {"summary", {{"total_count", friends.size()}}}});
      }
      if (p == "/me/picture" && !post) return Json(PictureJson(me));
      if (p == "/me/photos" && post) {
        const auto image = r.form.find("image");
        if (image == r.form.end() || image->second.content.empty())
          return ErrorReply({"InvalidArgument", "The form has no image file.", "image"});
        if (image->second.content.size() > kMaxImage)
          return ErrorReply({"RequestTooLarge", "The image is too large.", "image", 413});
        if (image->second.content.rfind("\x89PNG\r\n\x1a\n", 0) != 0)
          return ErrorReply({"InvalidArgument", "The image is not a PNG file.", "image"});
        const auto message = r.form.find("message");
        SocialPost post;
        post.socialId = me.id;
        post.kind = "photo";
        post.message = message == r.form.end() ? "" : message->second.content.substr(0, 2000);
        post.image = image->second.content;
        post.createdAt = _service.Now();
        const int64_t id = store.InsertPost(post);
        return Json({{"id", std::to_string(id)}, {"post_id", me.id + "_" + std::to_string(id)}});
      }
      if ((p == "/me/feed" || p == "/me/apprequests") && post) {
        Body b = ParseBody(r);
        SocialPost post;
        post.socialId = me.id;
        post.createdAt = _service.Now();
        if (p == "/me/feed") {
          post.kind = "link";
          post.link = b.Text("link", 2048);
          post.title = b.Text("name", 500);
          post.description = b.Text("description", 2000);
          post.picture = b.Text("picture", 2048);
          if (b.error) return ErrorReply(*b.error);
          if (post.link.rfind("https://", 0) != 0 && post.link.rfind("http://", 0) != 0)
            return ErrorReply({"InvalidArgument", "link must be an http(s) address.", "link"});
          const int64_t id = store.InsertPost(post);
          return Json({{"id", me.id + "_" + std::to_string(id)}});
        }
        post.kind = "request";
        post.title = b.Text("title", 500);
        post.message = b.Text("message", 2000);
        if (b.error) return ErrorReply(*b.error);
        json to = json::array();
        const auto list = b.j.find("to");
        if (list != b.j.end() && !list->is_array())
          return ErrorReply({"InvalidArgument", "to must be a list of ids.", "to"});
        if (list != b.j.end()) {
          if (list->size() > 50)
            return ErrorReply({"InvalidArgument", "to lists more than 50 people.", "to"});
          for (const auto& id : *list) {
            if (!id.is_string() || !store.SocialUserById(id.get<std::string>()) ||
                id.get<std::string>() == me.id)
              return ErrorReply({"InvalidArgument", "to names someone unknown.", "to"});
            to.push_back(id);
          }
        }
        post.link = to.dump();
        const int64_t id = store.InsertPost(post);
        // The stand-in's invitations are accepted at once: the two become friends.
        for (const auto& friendId : to) store.AddFriends(me.id, friendId.get<std::string>());
        return Json({{"request", std::to_string(id)}, {"to", to}});
      }
    }
    return ErrorReply({"NotFound", "No such operation.", "", 404});
  } catch (const std::exception&) {
    // Storage failures; the reason stays in the server, never in the answer.
    return ErrorReply({"InternalError", "The service failed. Try again.", "", 500});
  }
}

}  // namespace accounts
