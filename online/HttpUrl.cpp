#include <algorithm>
#include <cctype>

#include "online/HttpGet.h"

namespace slots {

bool IsHttpUrl(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return head.starts_with("http://") || head.starts_with("https://");
}

}  // namespace slots
