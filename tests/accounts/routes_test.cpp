// The one list of routes: every route on it has a handler, none is listed
// twice, and anything off the list is answered as unknown.
#include <gtest/gtest.h>

#include <set>

#include "accounts/Routes.h"
#include "accounts/StoreBackends.h"

namespace accounts {
namespace {

TEST(Routes, EveryListedRouteIsServedAndNoneTwice) {
  // The pair is the key, so one path may be listed for GET and again for POST; emplace reports
  // false when the same pair comes a second time.
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (const Route& r : routes::kAll) {
    EXPECT_TRUE(Router::Serves(r)) << r.method << " " << r.path;
    EXPECT_TRUE(seen.emplace(r.method, r.path).second) << r.path << " listed twice";
    EXPECT_TRUE(r.method == "GET" || r.method == "POST") << r.path;
  }
}

TEST(Routes, AnythingOffTheListIsNotFoundAndTheWrongMethodToo) {
  // Requests go straight to Router::Handle with no HTTP client in between, so paths such as
  // /me/../v1/accounts/me and the empty one arrive exactly as written here.
  InProcessService<> f;
  Router& router = f.router;
  struct Case {
    const char* method;
    const char* path;
  };
  for (const Case& c : std::vector<Case>{{"POST", "/v1/accounts/me"},
                                         {"GET", "/v1/accounts/signIn"},
                                         {"POST", "/v1/accounts/nothing"},
                                         {"GET", "/v1/accounts/"},
                                         {"GET", "/me/../v1/accounts/me"},
                                         {"POST", "/health"},
                                         {"GET", "/me/friends/"},
                                         {"GET", ""}}) {
    Request r;
    r.method = c.method;
    r.path = c.path;
    EXPECT_EQ(router.Handle(r).status, 404) << c.method << " " << c.path;
  }
  // A router that knew no route would pass the loop above. No token is set here, so 401 instead of
  // 404 shows that the path was matched.
  Request me = RequestTo(routes::kMe);
  EXPECT_EQ(router.Handle(me).status, 401) << "a listed route reaches its handler";
}

}  // namespace
}  // namespace accounts
