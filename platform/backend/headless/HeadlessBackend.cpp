/*
 * Records links in file-wide state rather than opening them: openedUrls() returns a reference to
 * that one list, which the next Install() empties, and a refused link is reported as failed
 * without being recorded.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/Application.h"

namespace slots {
namespace {
std::vector<std::string> g_urls;
bool g_refuseUrls = false;
}  // namespace

void HeadlessBackend::Install() {
  g_urls.clear();
  g_refuseUrls = false;
  Application::Install({
      .deviceModel = [] { return std::string("Headless"); },
      .openUrl =
          [](const std::string& url) {
            if (g_refuseUrls) return false;
            g_urls.push_back(url);
            return true;
          },
      .quit = {},
  });
}

const std::vector<std::string>& HeadlessBackend::openedUrls() {
  return g_urls;
}

void HeadlessBackend::RefuseUrls(bool value) {
  g_refuseUrls = value;
}

}  // namespace slots
