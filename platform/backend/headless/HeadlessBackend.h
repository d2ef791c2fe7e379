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
};

}  // namespace slots
