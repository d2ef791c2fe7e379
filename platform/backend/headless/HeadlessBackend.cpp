/*
 * Supplies the application hooks without a window, keeping each opened link in one process-wide
 * list that Install empties, so openedUrls covers the latest Install.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/Application.h"

namespace slots {
namespace {
std::vector<std::string> g_urls;
}

void HeadlessBackend::Install() {
  g_urls.clear();
  Application::Install({
      .deviceModel = [] { return std::string("Headless"); },
      .openUrl = [](const std::string& url) { g_urls.push_back(url); },
      .quit = {},
  });
}

const std::vector<std::string>& HeadlessBackend::openedUrls() {
  return g_urls;
}

}  // namespace slots
