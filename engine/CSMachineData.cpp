/*
 * Turns a machine's JSON text into a checked CSMachineData, or into one message that names the
 * file. Load reads the file and hands its text to Parse, which measures the nesting, lets the JSON
 * library build a document and has a Reader copy it out. The reader's checks return false on
 * failure and their callers pass that up, so reading ends at the first fault. Sections are read in
 * a fixed order because later ones are checked against earlier ones: weights against the symbol
 * data, flags against the weights, pays against the bets and lines.
 */
#include "engine/CSMachineData.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace slots {
namespace {
// The most one spin may pay at the largest bet: far below where a float balance
// stops being a number, with room for free-game multipliers and bonus coins.
constexpr double kMostWin = 1e12;

using json = nlohmann::json;

// Builds the dotted path used in messages: data[2] and type give data[2].type, while at the top,
// where the path is empty, the key stands alone without a leading dot.
std::string Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string At(const std::string& path, size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

std::string FormatFloat(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Walks the document; the first failure is kept and every later read gives up.
class Reader {
 public:
  explicit Reader(std::string file) : _file(std::move(file)) {}

  const std::string& error() const { return _error; }

  // An empty path, used for the document itself, drops out together with its colon. The constant
  // false lets a check report and give up in one return statement.
  bool Fail(const std::string& path, const std::string& message) {
    if (_error.empty()) _error = _file + ": " + (path.empty() ? "" : path + ": ") + message;
    return false;
  }

  // Null means the key is absent; a key written as null still gives a pointer, to a JSON null. The
  // pointer refers into the document, so it lasts only as long as the parsed root does.
  static const json* Get(const json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  bool Require(const json& object, std::string_view key, const std::string& path,
               const json*& out) {
    out = Get(object, key);
    return out ? true : Fail(Join(path, key), "missing");
  }

  bool Object(const json& v, const std::string& path) {
    return v.is_object() ? true : Fail(path, "expected an object");
  }
  bool Array(const json& v, const std::string& path) {
    return v.is_array() ? true : Fail(path, "expected a list");
  }

  bool Int(const json& v, const std::string& path, int32_t& out) {
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    // Unsigned goes first because the library's is_number_integer is true for unsigned values as
    // well, and reading one above the int64_t range as signed would wrap it, perhaps into range:
    // 18446744073709551615 would arrive as -1. Here it is compared as uint64_t and refused.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(kMax)) return Fail(path, "number out of range");
      out = static_cast<int32_t>(u);
      return true;
    }
    if (v.is_number_integer()) {
      const auto i = v.get<int64_t>();
      if (i < kMin || i > kMax) return Fail(path, "number out of range");
      out = static_cast<int32_t>(i);
      return true;
    }
    return Fail(path, "expected a whole number");
  }

  // A 32-bit float that is finite and not negative.
  bool Amount(const json& v, const std::string& path, float& out, const char* what) {
    if (!v.is_number()) return Fail(path, std::string("expected a number (") + what + ")");
    const double d = v.get<double>();
    const float f = static_cast<float>(d);
    // Both widths are tested because a number may fit a double and not a float: 1e39 is finite as
    // read but infinite once narrowed.
    if (!std::isfinite(d) || !std::isfinite(f))
      return Fail(path, std::string(what) + " must be finite, got " + FormatFloat(d));
    if (f < 0.0f)
      return Fail(path, std::string(what) + " must not be negative, got " + FormatFloat(d));
    out = f;
    return true;
  }

  bool String(const json& v, const std::string& path, std::string& out) {
    if (!v.is_string()) return Fail(path, "expected a text");
    out = v.get<std::string>();
    return true;
  }

  // An absent key and an explicit null both succeed and leave out as it was, so the field keeps
  // its default; other non-text values fail.
  bool OptionalString(const json& object, std::string_view key, const std::string& path,
                      std::string& out) {
    const json* v = Get(object, key);
    if (!v || v->is_null()) return true;
    return String(*v, Join(path, key), out);
  }

  bool Kind(const json& v, const std::string& path, CSSymbolType& out) {
    if (!v.is_string()) return Fail(path, "expected a kind name such as \"Symbol_3\"");
    const auto name = v.get<std::string>();
    const auto kind = ParseSymbolType(name);
    if (!kind) return Fail(path, "unknown kind \"" + name + "\"");
    out = *kind;
    return true;
  }

  bool Flag(const json& v, const std::string& path, bool& out) {
    if (v.is_boolean()) {
      out = v.get<bool>();
      return true;
    }
    // 0 and 1 are taken as flags only when written as whole numbers: 1.0 is stored as floating
    // point and falls through to the failure.
    if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1)) {
      out = v.get<int64_t>() == 1;
      return true;
    }
    return Fail(path, "expected true or false");
  }

  // The column is stored before the row is read, so a failure can leave out half set.
  bool Cell(const json& v, const std::string& path, CSCell& out) {
    if (v.is_array()) {
      if (v.size() != 2) return Fail(path, "expected a cell [column, row]");
      return Int(v[0], path, out.column) && Int(v[1], path, out.row);
    }
    if (v.is_object()) {
      const json *c, *r;
      return Require(v, "column", path, c) && Int(*c, Join(path, "column"), out.column) &&
             Require(v, "row", path, r) && Int(*r, Join(path, "row"), out.row);
    }
    return Fail(path, "expected a cell [column, row]");
  }

  // Appends to out.line, so out must come in with no cells: the duplicate check relies on
  // out.line[j] being the cell read from index j.
  bool Line(const json& v, const std::string& path, CSLine& out) {
    const json *number, *cells;
    if (!Object(v, path) || !Require(v, "number", path, number) ||
        !Int(*number, Join(path, "number"), out.number) ||
        !OptionalString(v, "sprite", path, out.sprite) || !Require(v, "line", path, cells))
      return false;
    const std::string cellsPath = Join(path, "line");
    if (!Array(*cells, cellsPath)) return false;
    if (cells->empty()) return Fail(cellsPath, "empty line");
    for (size_t i = 0; i < cells->size(); ++i) {
      CSCell cell;
      if (!Cell((*cells)[i], At(cellsPath, i), cell)) return false;
      if (!OnVisibleGrid(cell))
        return Fail(At(cellsPath, i), "cell " + cell.ToString() + " is off the " +
                                          std::to_string(kGridColumns) + "x" +
                                          std::to_string(kGridRows) + " grid");
      for (size_t j = 0; j < i; ++j)
        if (out.line[j] == cell)
          return Fail(At(cellsPath, i), "cell " + cell.ToString() + " is already in the line at [" +
                                            std::to_string(j) + "]");
      out.line.push_back(cell);
    }
    return true;
  }

  // Both parts are optional and keep out's defaults when absent, but unlike the optional texts a
  // null is not taken as absent: it fails the list or number check.
  bool Animation(const json& v, const std::string& path, CSAnimationData& out) {
    if (!Object(v, path)) return false;
    if (const json* frames = Get(v, "frames")) {
      const std::string framesPath = Join(path, "frames");
      if (!Array(*frames, framesPath)) return false;
      for (size_t i = 0; i < frames->size(); ++i) {
        std::string frame;
        if (!String((*frames)[i], At(framesPath, i), frame)) return false;
        out.frames.push_back(std::move(frame));
      }
    }
    if (const json* duration = Get(v, "duration"))
      return Amount(*duration, Join(path, "duration"), out.duration, "duration");
    return true;
  }

  bool Rule(const json& v, const std::string& path, CSRule& out) {
    if (!Object(v, path)) return false;
    const json* reward = Get(v, "reward");
    if (!reward) return true;
    const std::string rewardPath = Join(path, "reward");
    if (!Array(*reward, rewardPath)) return false;
    for (size_t i = 0; i < reward->size(); ++i) {
      float pay = 0;
      if (!Amount((*reward)[i], At(rewardPath, i), pay, "reward")) return false;
      out.reward.push_back(pay);
    }
    return true;
  }

  // `kindRequired` is false for the expanding wild's pictures, which are wilds.
  bool SymbolData(const json& v, const std::string& path, CSSymbolData& out, bool kindRequired) {
    if (!Object(v, path)) return false;
    const json* type = Get(v, "type");
    if (type) {
      if (!Kind(*type, Join(path, "type"), out.type)) return false;
    } else if (kindRequired) {
      return Fail(Join(path, "type"), "missing");
    } else {
      out.type = CSSymbolType::SymbolWild;
    }
    if (!OptionalString(v, "sprite", path, out.sprite) ||
        !OptionalString(v, "particle", path, out.particle))
      return false;
    if (const json* anim = Get(v, "animationData"))
      if (!Animation(*anim, Join(path, "animationData"), out.animationData)) return false;
    if (const json* rule = Get(v, "rule"))
      if (!Rule(*rule, Join(path, "rule"), out.rule)) return false;
    return true;
  }

  bool Percent(const json& v, const std::string& path, CSSymbolPercent& out) {
    const json *type, *percent;
    return Object(v, path) && Require(v, "type", path, type) &&
           Kind(*type, Join(path, "type"), out.type) && Require(v, "percent", path, percent) &&
           Amount(*percent, Join(path, "percent"), out.percent, "weight");
  }

  // Appends to m's lists, so m must be new, and after a false return it is only partly filled.
  bool Machine(const json& root, CSMachineData& m) {
    if (!root.is_object()) return Fail("", "expected a JSON object at the top");

    const json* lines;
    if (!Require(root, "lines", "", lines) || !Array(*lines, "lines")) return false;
    // An empty list has to be refused here because the pay check further down divides the largest
    // bet by the number of lines.
    if (lines->empty()) return Fail("lines", "a machine needs at least one line");
    for (size_t i = 0; i < lines->size(); ++i) {
      CSLine line;
      if (!Line((*lines)[i], At("lines", i), line)) return false;
      m.lines.push_back(std::move(line));
    }

    const json* data;
    if (!Require(root, "data", "", data) || !Array(*data, "data")) return false;
    for (size_t i = 0; i < data->size(); ++i) {
      CSSymbolData d;
      if (!SymbolData((*data)[i], At("data", i), d, true)) return false;
      m.data.push_back(std::move(d));
    }
    // A result of 0 or more is the index of the repeated entry. Build must run before the weights
    // are read, which look their kinds up in this dictionary.
    if (const int twice = m.dictionary.Build(m.data); twice >= 0)
      return Fail(At("data", static_cast<size_t>(twice)) + ".type",
                  std::string(ToString(m.data[static_cast<size_t>(twice)].type)) + " named twice");

    // Both pictures are optional, with null read as absent. They go to fields of their own after
    // Build has run, so a wild here does not clash with the one in data.
    for (const char* key : {"wildExpand", "wildExpandStay"}) {
      const json* v = Get(root, key);
      if (!v || v->is_null()) continue;
      CSSymbolData& target =
          std::string_view(key) == "wildExpand" ? m.wildExpand : m.wildExpandStay;
      if (!SymbolData(*v, key, target, false)) return false;
    }

    const json* percents;
    if (!Require(root, "percents", "", percents) || !Array(*percents, "percents")) return false;
    // The order of entries matters: row i of enabled belongs to percents[i]. One kind may have
    // several entries.
    for (size_t i = 0; i < percents->size(); ++i) {
      CSSymbolPercent p;
      if (!Percent((*percents)[i], At("percents", i), p)) return false;
      // A blank entry needs no data: it never comes out of the weighted draw.
      if (p.type != CSSymbolType::SymbolNone && !m.dictionary.Contains(p.type))
        return Fail(At("percents", i) + ".type",
                    std::string(ToString(p.type)) + " is not described in data");
      m.percents.push_back(p);
    }

    const json* enabled;
    if (!Require(root, "enabled", "", enabled) || !Array(*enabled, "enabled")) return false;
    // An exact count is demanded because CS2DBoolArray::Get reads a missing element as false: a
    // short table would otherwise switch off the last entries without a word.
    if (enabled->size() != m.percents.size())
      return Fail("enabled", "expected one row per weight-table entry (" +
                                 std::to_string(m.percents.size()) + "), got " +
                                 std::to_string(enabled->size()));
    for (size_t i = 0; i < enabled->size(); ++i) {
      const json& row = (*enabled)[i];
      const std::string rowPath = At("enabled", i);
      if (!Array(row, rowPath)) return false;
      if (row.size() != static_cast<size_t>(kGridColumns))
        return Fail(rowPath, "expected " + std::to_string(kGridColumns) +
                                 " flags, one per reel, got " + std::to_string(row.size()));
      for (size_t c = 0; c < row.size(); ++c) {
        bool on = false;
        if (!Flag(row[c], At(rowPath, c), on)) return false;
        m.enabled.Set(i, c, on);
      }
    }
    // Flags and weights can each be valid and still leave a reel with nothing to draw, so every
    // reel is built once here and tested. An entry counts only with a weight above zero and a kind
    // other than SymbolNone.
    for (int column = 0; column < kGridColumns; ++column) {
      const CSReelRandom reel = m.ReelRandom(column);
      bool drawable = false;
      for (const auto& entry : reel.symbols())
        drawable |= entry.percent > 0.0f && entry.type != CSSymbolType::SymbolNone;
      if (!drawable)
        return Fail("enabled",
                    "reel " + std::to_string(column) + " has no enabled entry of non-zero weight");
      // Finite weights can still have an infinite sum: two entries of 3e38 together pass the
      // largest float, about 3.4e38.
      if (!std::isfinite(reel.totalWeight()))
        return Fail("enabled", "reel " + std::to_string(column) + "'s total weight overflows");
    }

    // An absent key leaves its field untouched. Unlike for the pictures above, a null is an error
    // here.
    for (const char* key : {"minBet", "maxStep"}) {
      const json* v = Get(root, key);
      if (!v) continue;
      int32_t value = 0;
      if (!Int(*v, key, value)) return false;
      if (value < 1) return Fail(key, "must be at least 1, got " + std::to_string(value));
      (std::string_view(key) == "minBet" ? m.minBet : m.maxStep) = value;
    }
    // Every bet is a 32-bit number: the largest must not wrap.
    if (const int64_t largest = int64_t{m.MinBet()} * m.MaxStep();
        largest > std::numeric_limits<int32_t>::max())
      return Fail(m.maxStep ? "maxStep" : "minBet",
                  "the largest bet, minBet " + std::to_string(m.MinBet()) + " x maxStep " +
                      std::to_string(m.MaxStep()) + " = " + std::to_string(largest) +
                      ", is more than a bet can be (" +
                      std::to_string(std::numeric_limits<int32_t>::max()) + ")");

    // The most a spin can pay (every line at the largest pay, at the largest bet)
    // must leave room in a balance: a pay that overflows it would make the
    // balance infinite.
    const double lineBet = static_cast<double>(int64_t{m.MinBet()} * m.MaxStep()) /
                           static_cast<double>(m.lines.size());
    // With 20 lines and a largest bet of 1000, lineBet is 50; a reward of 2e9 gives 2e9 * 50 * 20
    // = 2e12 and is refused, while 5e8 gives 5e11 and passes. Each reward is tried alone, as if
    // all lines paid it at once.
    for (size_t i = 0; i < m.data.size(); ++i)
      for (size_t j = 0; j < m.data[i].rule.reward.size(); ++j) {
        const double most = static_cast<double>(m.data[i].rule.reward[j]) * lineBet *
                            static_cast<double>(m.lines.size());
        if (most > kMostWin)
          return Fail(At(At("data", i) + ".rule.reward", j),
                      "pays " + FormatFloat(m.data[i].rule.reward[j]) +
                          " times the line bet: on every line at the largest bet that is more "
                          "than a spin may pay (1e+12 coins)");
      }

    // Only the outer shape is checked: the section is copied as it is, whatever its keys hold.
    if (const json* machine = Get(root, "machine")) {
      if (!Object(*machine, "machine")) return false;
      m.machine = *machine;
    }
    return true;
  }

 private:
  std::string _file;
  std::string _error;
};

// The deepest nesting of lists and objects, outside texts and comments, and the
// line where it first passes `limit` (0 when it never does). The parser and the
// document's copies recurse once per level.
size_t TooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  size_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '"') {
      // Brackets inside a text must not count. A backslash skips the character after it, so an
      // escaped quote does not end the text early.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      // Steps back so that the loop's own increment lands on the newline, which the first branch
      // must see to count the line.
      --i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
        line += text[i] == '\n';
      ++i;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, the third bracket of [[[ takes depth to 3 and its line is returned; a
      // depth equal to the limit is still allowed.
      if (++depth > limit) return line;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

std::string FileName(std::string_view path) {
  return std::filesystem::path(std::string(path)).filename().string();
}

}  // namespace

// The depth test comes before json::parse because too deep a document could use up the stack
// during recursion, which no catch clause can turn into a message.
CSMachineLoad CSMachineData::Parse(std::string_view text, std::string_view fileName) {
  const std::string file(fileName);
  if (const size_t line = TooDeepAt(text, kMaxDepth))
    return CSMachineLoad::Failure(file + ": malformed JSON: nested deeper than " +
                                  std::to_string(kMaxDepth) + " levels at line " +
                                  std::to_string(line));
  json root;
  try {
    root = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    if (const auto end = what.find("] "); what.rfind("[json.", 0) == 0 && end != std::string::npos)
      what = what.substr(end + 2);
    return CSMachineLoad::Failure(file + ": malformed JSON: " + what);
  }
  Reader reader(file);
  CSMachineData m;
  // The name comes from the file name, not from the document: fruit.json gives fruit.
  m.name = std::filesystem::path(file).stem().string();
  if (!reader.Machine(root, m)) return CSMachineLoad::Failure(reader.error());
  return m;
}

CSMachineLoad CSMachineData::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return CSMachineLoad::Failure(FileName(path) + ": cannot be read (" + std::strerror(errno) +
                                  ")");
  std::ostringstream text;
  // An empty file is no read error: text stays empty and Parse then reports it as malformed JSON.
  text << in.rdbuf();
  if (in.bad()) return CSMachineLoad::Failure(FileName(path) + ": cannot be read");
  return Parse(text.str(), FileName(path));
}

}  // namespace slots
