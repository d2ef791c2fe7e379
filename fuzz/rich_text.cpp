// Any text as a rich label's markup, at any size and weight: it parses into runs
// that merge what is alike, and the plain text of text without '<' is the text itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/RichLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slots;
  if (size < 1) return 0;
  const float fontSize = static_cast<float>(data[0] % 96) + 1;
  const bool bold = data[0] & 0x80;
  const std::string_view markup(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<RichRun> runs = RichText::Parse(markup, fontSize, bold);
  for (size_t i = 0; i < runs.size(); ++i) {
    const RichRun& r = runs[i];
    if (!std::isfinite(r.size) || r.size < 0) std::abort();
    if (r.kind == RichRun::Kind::Sprite && r.sprite.empty()) std::abort();
    if (r.kind == RichRun::Kind::Text && r.text.empty()) std::abort();
  }
  const std::string plain = RichText::Plain(runs);
  if (markup.find('<') == std::string_view::npos && plain != markup) std::abort();
  return 0;
}
