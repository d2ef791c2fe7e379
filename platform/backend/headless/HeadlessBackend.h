#pragma once
// The backend without a window: tests, tools and CI.
#include <string>
#include <vector>

namespace slots {

class HeadlessBackend {
 public:
  // Installs the application hooks; links opened are recorded, not opened.
  static void Install();
  static const std::vector<std::string>& openedUrls();
  // As a device with no handler for links (no mail program): every link is refused.
  // Install() ends it.
  static void RefuseUrls(bool value);
};

}  // namespace slots
