#pragma once
// The evaluation record of one pay line, or of all scatters, for one spin.
//
// The records are templates over the symbol class so that the reels' CSSymbol
// components and the headless grid of the tools (CSGridSymbol) go through the very
// same matching and paying code. A symbol class offers:
//   CSSymbolType type;             the kind it counts as now
//   const CSRule& Rule() const;    the rule of the data it shows
//   replacement (optional)         the expanded wild standing for it, pointer-like
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CSLine.h"
#include "engine/CSPooledAllocator.h"
#include "engine/CSRule.h"
#include "engine/CSSymbolType.h"

namespace slots {

template <class S>
concept CSSymbolLike = requires(const S& s) {
  { s.type } -> std::convertible_to<CSSymbolType>;
  { s.Rule() } -> std::convertible_to<const CSRule&>;
};

// The rule that pays for a matched symbol. A cell covered by an expanded wild still
// shows its old kind's data; it pays as the wild that covers it, so a run made only
// of wilds always pays by the wild's rule.
template <class S>
const CSRule& PayRule(const S& s) {
  if constexpr (requires { s.replacement->Rule(); }) {
    if (s.replacement) return s.replacement->Rule();
  }
  return s.Rule();
}

// The matched symbols of one record. A record never holds the same symbol twice and
// evaluation only looks at the 15 visible cells, so the list stays inline; it spills
// to the heap only for lookups that hand out more distinct symbols than that.
template <class S>
class CSSymbolList {
 public:
  static constexpr size_t kInline = 15;

  CSSymbolList() = default;
  // Only the filled part is copied; records are made per line of every spin.
  CSSymbolList(const CSSymbolList& other) { *this = other; }
  CSSymbolList& operator=(const CSSymbolList& other) {
    if (this == &other) return *this;
    _size = other._size;
    _spill = other._spill ? std::make_unique<std::vector<S*>>(*other._spill) : nullptr;
    std::copy(other._inline, other._inline + std::min(_size, kInline), _inline);
    return *this;
  }

  size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  S* operator[](size_t i) const { return data()[i]; }
  S* const* begin() const { return data(); }
  S* const* end() const { return data() + _size; }

  bool contains(const S* s) const {
    if (_size > kInline) return std::find(begin(), end(), s) != end();
    bool held = false;  // no early exit: the loop is short and its end is known
    for (size_t i = 0; i < _size; ++i) held |= _inline[i] == s;
    return held;
  }

  void push_back(S* s) {
    if (_size < kInline) {
      _inline[_size++] = s;
      return;
    }
    if (!_spill) _spill = std::make_unique<std::vector<S*>>(_inline, _inline + kInline);
    _spill->push_back(s);
    ++_size;
  }

 private:
  S* const* data() const { return _size > kInline ? _spill->data() : _inline; }

  S* _inline[kInline];  // the first min(_size, kInline) are set
  size_t _size = 0;
  std::unique_ptr<std::vector<S*>> _spill;  // every symbol, once there are more than kInline
};

// The evaluation of one line, without the virtual interface of the records that the
// rest of the game passes around: the matching loop builds one per line of every spin
// and lets the compiler keep it flat. BasicPayline is the same record behind
// AddSymbol.
template <class S>
class BasicLineMatch {
 public:
  using Symbol = S;

  const CSLine* line = nullptr;  // null for the scatter record
  CSSymbolType type = CSSymbolType::SymbolNone;
  CSSymbolList<S> symbols;
  float win = 0.0f;  // in line bets, set by isWin

  explicit BasicLineMatch(const CSLine* evaluated = nullptr) : line(evaluated) {}
  BasicLineMatch(const CSLine* evaluated, CSSymbolType kind) : line(evaluated), type(kind) {}

  int count() const { return static_cast<int>(symbols.size()); }

  // The line's rule: true when the symbol matched and the line goes on to the next cell.
  bool Match(S* symbol) {
    if (symbol == nullptr) return false;  // a cell with nothing in it ends the line
    const CSSymbolType kind = symbol->type;
    if (kind == CSSymbolType::SymbolScatter) return false;
    // The line takes its first symbol's kind, and while only wilds matched it
    // follows the next symbol.
    if (symbols.empty() || type == CSSymbolType::SymbolWild) type = kind;
    if (kind != type && kind != CSSymbolType::SymbolWild) return false;
    // A symbol already held is taken again without being added twice. Looked for
    // only now: a held symbol is of the line's kind or wild, so the two steps above
    // change nothing for it, and most symbols that end a line skip the search.
    if (symbols.contains(symbol)) return true;
    symbols.push_back(symbol);
    return true;
  }

  // The rule of the first matched symbol of the line's kind; null when none matched.
  const CSRule* GetRule() const {
    for (S* s : symbols)
      if (s->type == type) return &PayRule(*s);
    return nullptr;
  }

  bool isWin() {
    if (type == CSSymbolType::SymbolNone) return false;
    const CSRule* rule = GetRule();
    win = rule ? rule->Win(count()) : 0.0f;
    return win > 0.0f;
  }
};

template <class S>
class BasicPayline : public BasicLineMatch<S> {
 public:
  explicit BasicPayline(const CSLine* evaluated = nullptr) : BasicLineMatch<S>(evaluated) {}
  explicit BasicPayline(const BasicLineMatch<S>& evaluated) : BasicLineMatch<S>(evaluated) {}
  BasicPayline(const BasicPayline&) = default;
  BasicPayline& operator=(const BasicPayline&) = default;
  virtual ~BasicPayline() = default;

  // True when the symbol matched and evaluation goes on to the next cell.
  virtual bool AddSymbol(S* symbol) { return this->Match(symbol); }

 protected:
  BasicPayline(const CSLine* evaluated, CSSymbolType kind) : BasicLineMatch<S>(evaluated, kind) {}
};

// Every scatter on the grid. Scatters pay nothing through the lines (win stays 0);
// three or more start the machine's bonus game.
template <class S>
class BasicScatterPlayLine final : public BasicPayline<S> {
 public:
  bool runned = false;  // the presentation has started the bonus game for it

  BasicScatterPlayLine() : BasicPayline<S>(nullptr, CSSymbolType::SymbolScatter) {}

  bool AddSymbol(S* symbol) override {
    if (symbol == nullptr || symbol->type != CSSymbolType::SymbolScatter) return false;
    if (this->symbols.contains(symbol)) return false;
    this->symbols.push_back(symbol);
    return true;
  }
};

// The winning records of one spin, the scatter record first if there is one. Shared
// so the presentation's copy and the controller see the same `runned` flag.
template <class S>
using BasicPaylineList = std::vector<std::shared_ptr<BasicPayline<S>>,
                                     CSListAllocator<std::shared_ptr<BasicPayline<S>>>>;

class CSSymbol;
using CSPayline = BasicPayline<CSSymbol>;
using CSScatterPlayLine = BasicScatterPlayLine<CSSymbol>;
using CSPaylineList = BasicPaylineList<CSSymbol>;

}  // namespace slots
