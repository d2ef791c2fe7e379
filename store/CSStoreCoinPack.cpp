/*
 * Shows a pack's price and converts its coin amount to label text and back: TotalText groups the
 * digits with blanks, and Total strips them again.
 */
#include "store/CSStoreCoinPack.h"

#include <charconv>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace slots {

void CSStoreCoinPack::SetPrice(const std::string& text) {
  if (price) price->text(text);
}

int32_t CSStoreCoinPack::Total() const {
  if (!total) return 0;
  std::string digits;
  for (char c : total->text())
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') digits += c;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be a number that fits: "10 000" gives 10000, while "10k", an empty label
  // or anything above 2147483647 gives 0.
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

Toggle* CSStoreCoinPack::toggle() const {
  return gameObject()->GetComponent<Toggle>();
}

std::string CSStoreCoinPack::TotalText(float coins) {
  const auto whole = static_cast<long long>(std::llround(std::max(0.0f, coins)));
  std::string digits = std::to_string(whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A blank goes in wherever a multiple of three digits remains: 1234567 becomes "1 234 567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

}  // namespace slots
