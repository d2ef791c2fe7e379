/*
 * Turns a markup string into a flat list of styled text and sprite runs, and caches that list per
 * label. Parsing walks the string once: a bracketed tag that Tag accepts changes the style stacks
 * or appends a sprite, and the rest is appended as text in the style of the moment. The sprite
 * table and the named-sprite folder are shared by the whole process, so setting them affects later
 * parses, while a label with cached runs keeps its old sprite names until its text, size or weight
 * changes.
 */
#include "platform/ui/RichLabel.h"

#include <cctype>
#include <optional>
#include "platform/NumberText.h"

namespace slots {
namespace {

// A function-local static is built on first use, so the table is ready even when another static's
// initialiser asks for it. It starts with one entry, so index 0 works before SetIndexSprites
// replaces the table.
std::vector<std::string>& indexTable() {
  static std::vector<std::string> t{"common/coin"};
  return t;
}

std::string& namedFolder() {
  static std::string f = "common/";
  return f;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // The size check keeps a lone quote character from counting as both the opening and the closing
  // one.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

std::optional<Color> ParseColor(std::string_view v) {
  v = Unquote(v);
  // Length alone selects the hex form, so a colour name of 7 or 9 letters added below would never
  // be reached; the present names have 3 to 6.
  if (v.size() == 7 || v.size() == 9) {
    if (v[0] != '#') return std::nullopt;
    int parts[4] = {0, 0, 0, 255};
    // Pair i starts at offset 1 + 2i: "#601D00" gives 96, 29 and 0, and the loop ends before the
    // fourth part, which keeps its default alpha of 255.
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
      const char* b = v.data() + 1 + i * 2;
      auto [p, ec] = std::from_chars(b, b + 2, parts[i], 16);
      // The check on p refuses a pair such as "1G", where from_chars stops after one good digit
      // and reports no error.
      if (ec != std::errc() || p != b + 2) return std::nullopt;
    }
    return Color::Rgb(parts[0], parts[1], parts[2], static_cast<float>(parts[3]) / 255.f);
  }
  const std::string name = Lower(v);
  if (name == "white") return Color::Rgb(255, 255, 255);
  if (name == "black") return Color::Rgb(0, 0, 0);
  if (name == "red") return Color::Rgb(255, 0, 0);
  if (name == "green") return Color::Rgb(0, 255, 0);
  if (name == "blue") return Color::Rgb(0, 0, 255);
  if (name == "yellow") return Color::Rgb(255, 255, 0);
  if (name == "orange") return Color::Rgb(255, 128, 0);
  return std::nullopt;
}

std::optional<float> ParseNumber(std::string_view v) {
  v = Unquote(v);
  float out = 0;
  // The negated comparison also refuses NaN, for which out >= 0 is false; a plain out < 0 would
  // let it through.
  if (!ParseFloat(v, out) || !(out >= 0) || out > 10000) return std::nullopt;
  return out;
}

// "name=icon_set_1 color=#601D00" -> pairs; values may be quoted.
std::vector<std::pair<std::string, std::string>> Attributes(std::string_view s) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const size_t keyStart = i;
    while (i < s.size() && s[i] != '=' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::string key = Lower(s.substr(keyStart, i - keyStart));
    std::string value;
    if (i < s.size() && s[i] == '=') {
      ++i;
      if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        const char q = s[i++];
        const size_t end = s.find(q, i);
        // An unclosed quote throws away the pairs read so far as well, so SpriteTag finds no name
        // and the tag is shown as text.
        if (end == std::string_view::npos) return {};
        value = std::string(s.substr(i, end - i));
        i = end + 1;
      } else {
        const size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        value = std::string(s.substr(start, i - start));
      }
    }
    // A word without '=' is kept with an empty value. An empty key, as left by trailing spaces or
    // a bare "=x", is dropped.
    if (!key.empty()) out.emplace_back(std::move(key), std::move(value));
  }
  return out;
}

// Colours and sizes are stacks so that a closing tag brings back the enclosing value; bold and
// italic are on or off, so a nesting depth is enough.
struct Style {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0;
};

class Parser {
 public:
  Parser(float size, bool bold) : _base(size), _baseBold(bold) {}

  std::vector<RichRun> Run(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '<') {
        const size_t end = s.find('>', i + 1);
        // When Tag refuses, just the '<' becomes text and the scan resumes one character later, so
        // in "a<<b>c" the second '<' still opens bold.
        if (end != std::string_view::npos && Tag(s.substr(i + 1, end - i - 1))) {
          i = end + 1;
          continue;
        }
      }
      // Goes byte by byte; AddText joins equal neighbours, so a multi-byte UTF-8 character ends up
      // whole inside one run.
      AddText(s.substr(i, 1));
      ++i;
    }
    // The runs are moved out, so a Parser is good for a single Run.
    return std::move(_runs);
  }

 private:
  RichRun Current() const {
    RichRun r;
    if (!_style.colors.empty()) {
      r.color = _style.colors.back();
      r.hasColor = true;
    }
    r.size = _style.sizes.empty() ? _base : _style.sizes.back();
    r.bold = _baseBold || _style.bold > 0;
    r.italic = _style.italic > 0;
    return r;
  }

  void AddText(std::string_view t) {
    RichRun r = Current();
    if (!_runs.empty()) {
      RichRun& last = _runs.back();
      // Style is compared when text arrives, not when tags change it, so "a<b></b>c" stays one
      // run. A sprite always ends the run before it.
      if (last.kind == RichRun::Kind::Text && last.color == r.color &&
          last.hasColor == r.hasColor && last.size == r.size && last.bold == r.bold &&
          last.italic == r.italic) {
        last.text += t;
        return;
      }
    }
    r.text = std::string(t);
    _runs.push_back(std::move(r));
  }

  void AddSprite(std::string asset, std::optional<Color> tint) {
    RichRun r = Current();
    r.kind = RichRun::Kind::Sprite;
    r.sprite = std::move(asset);
    // A sprite is drawn in its own colours unless the tag tints it.
    r.hasColor = tint.has_value();
    r.color = tint.value_or(Color::White());
    _runs.push_back(std::move(r));
  }

  // True when the tag was understood (and applied).
  bool Tag(std::string_view body) {
    // Tags are matched on a lowered copy, but values are cut from the original body so that sprite
    // names keep their case. Lowering keeps the length, so the same offsets fit both.
    const std::string lower = Lower(Trim(body));
    if (lower == "b") return ++_style.bold, true;
    // Stopping at zero keeps a stray closing tag from cancelling a later opening one.
    if (lower == "/b") return _style.bold = std::max(0, _style.bold - 1), true;
    if (lower == "i") return ++_style.italic, true;
    if (lower == "/i") return _style.italic = std::max(0, _style.italic - 1), true;
    if (lower == "/color") {
      if (!_style.colors.empty()) _style.colors.pop_back();
      return true;
    }
    if (lower == "/size") {
      if (!_style.sizes.empty()) _style.sizes.pop_back();
      return true;
    }
    if (lower.rfind("color=", 0) == 0) {
      auto c = ParseColor(Trim(body).substr(6));
      if (!c) return false;
      _style.colors.push_back(*c);
      return true;
    }
    if (lower.rfind("size=", 0) == 0) {
      std::string_view v = Trim(body).substr(5);
      const bool percent = !v.empty() && v.back() == '%';
      if (percent) v.remove_suffix(1);
      auto n = ParseNumber(v);
      if (!n) return false;
      // A percentage applies to the enclosing size, so nesting compounds: with a base of 40, 150%
      // gives 60, and 50% inside that gives 30.
      const float current = _style.sizes.empty() ? _base : _style.sizes.back();
      _style.sizes.push_back(percent ? current * *n / 100 : *n);
      return true;
    }
    if (lower.rfind("sprite", 0) == 0) return SpriteTag(Trim(body).substr(6));
    return false;
  }

  bool SpriteTag(std::string_view rest) {
    if (!rest.empty() && rest.front() == '=') {
      // <sprite=3>
      const std::string_view v = Trim(rest.substr(1));
      int index = -1;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
      // The whole value has to be digits, so "3x" is refused, and an index past the table is
      // refused below; either way the tag appears as text.
      if (ec != std::errc() || p != v.data() + v.size() || index < 0) return false;
      const auto& table = indexTable();
      if (static_cast<size_t>(index) >= table.size()) return false;
      AddSprite(table[index], std::nullopt);
      return true;
    }
    if (rest.empty() || !std::isspace(static_cast<unsigned char>(rest.front()))) return false;
    std::string name;
    std::optional<Color> tint;
    for (auto& [k, v] : Attributes(rest)) {
      if (k == "name") {
        name = v;
      } else if (k == "color") {
        tint = ParseColor(v);
        if (!tint) return false;
      }
    }
    if (name.empty()) return false;
    // Appended only after all the attributes have been accepted, so a refused tag does not leave a
    // sprite beside its own text.
    AddSprite(RichText::SpriteAssetForName(name), tint);
    return true;
  }

  float _base;
  bool _baseBold;
  Style _style;
  std::vector<RichRun> _runs;
};

}  // namespace

std::vector<RichRun> RichText::Parse(std::string_view markup, float fontSize, bool bold) {
  return Parser(fontSize, bold).Run(markup);
}

std::string RichText::Plain(const std::vector<RichRun>& runs) {
  std::string out;
  for (const auto& r : runs) out += r.kind == RichRun::Kind::Text ? r.text : "\xEF\xBF\xBC";
  return out;
}

void RichText::SetIndexSprites(std::vector<std::string> assetNames) {
  indexTable() = std::move(assetNames);
}

const std::vector<std::string>& RichText::indexSprites() {
  return indexTable();
}

std::string RichText::SpriteAssetForName(std::string_view name) {
  return namedFolder() + std::string(name);
}

void RichText::SetNamedSpriteFolder(std::string folder) {
  namedFolder() = std::move(folder);
}

// The reference points at the cache itself, so a later call that parses again replaces what the
// caller sees. The starting _parsedSize of -1 differs from any real font size, which forces the
// first parse.
const std::vector<RichRun>& RichLabel::runs() const {
  if (_parsedSize != fontSize || _parsedBold != bold || _parsedText != text()) {
    _runs = RichText::Parse(text(), static_cast<float>(fontSize), bold);
    _parsedText = text();
    _parsedSize = fontSize;
    _parsedBold = bold;
  }
  return _runs;
}

}  // namespace slots
