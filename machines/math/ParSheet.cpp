#include "machines/math/ParSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "engine/CSFindMatchManager.h"
#include "engine/CSGrid.h"
#include "machines/CSFreeGameMultiplier.h"
#include "machines/cards/CSZLGambleContent.h"
#include "machines/math/LineTable.h"

namespace slots::math {
namespace {

constexpr int kCells = kGridColumns * kGridRows;
using Odds = std::array<double, kSymbolTypeCount>;
using State = LineTable::State;

// The weighted draw's chance of each kind. The draw walks the entries subtracting
// their weights in float from r, uniform over [0, total] (the float sum in the same
// order), so entry i takes r from the float sum of the weights before it up to the
// sum with it, and the chances add up to 1. A blank entry's share goes to the next
// entry that can come out (to the last one when it trails).
Odds ReelOdds(const CSReelRandom& reel) {
  Odds odds{};
  const double total = reel.totalWeight();
  if (total <= 0) return odds;
  float sum = 0.0f;
  double carried = 0, below = 0;
  int last = -1;
  for (const auto& e : reel.symbols()) {
    sum += e.percent;
    carried += (static_cast<double>(sum) - below) / total;
    below = sum;
    if (e.type == CSSymbolType::SymbolNone || !IsDeclared(e.type)) continue;
    odds[static_cast<size_t>(e.type)] += carried;
    carried = 0;
    last = static_cast<int>(e.type);
  }
  if (last >= 0) odds[static_cast<size_t>(last)] += carried;
  return odds;
}

int CellIndex(CSCell c) {
  return c.column * kGridRows + c.row;
}

// What the whole computation shares: the table, the cells of each line, the cells in
// an order that every line follows, and each reel's odds.
struct Model {
  const CSMachineData& machine;
  LineTable table;
  std::vector<std::vector<int>> lines;  // cell indices in line order
  std::vector<int> order;               // every cell, each line's cells in its order
  std::array<Odds, kGridColumns> odds{};
  std::array<double, kCells> scatter{};  // chance of a scatter per cell
  std::vector<int> kinds;                // kinds that can come out somewhere
  // Smallest and largest pay that a run in state s can still end with, r cells to go.
  std::vector<std::vector<float>> minPay, maxPay;

  explicit Model(const CSMachineData& m) : machine(m), table(m) {}

  const Odds& CellOdds(int cell) const { return odds[static_cast<size_t>(cell / kGridRows)]; }
};

std::string Prepare(Model& model) {
  const CSMachineData& m = model.machine;
  if (m.lines.empty()) return "the machine has no lines";
  if (!model.table.ok()) return "the lines' runs have more states than the table can hold";
  for (int c = 0; c < kGridColumns; ++c)
    model.odds[static_cast<size_t>(c)] = ReelOdds(m.ReelRandom(c));
  for (int cell = 0; cell < kCells; ++cell)
    model.scatter[static_cast<size_t>(cell)] =
        model.CellOdds(cell)[static_cast<size_t>(CSSymbolType::SymbolScatter)];
  for (int k = 0; k < kSymbolTypeCount; ++k)
    for (const Odds& o : model.odds)
      if (o[static_cast<size_t>(k)] > 0) {
        model.kinds.push_back(k);
        break;
      }

  // The lines' cells; precedence edges between each line's consecutive cells.
  std::array<std::vector<int>, kCells> after;
  std::array<int, kCells> before{};
  for (const CSLine& line : m.lines) {
    std::vector<int> cells;
    for (const CSCell& c : line.line) {
      if (!OnVisibleGrid(c)) return "line " + std::to_string(line.number) + " leaves the grid";
      const int cell = CellIndex(c);
      if (std::find(cells.begin(), cells.end(), cell) != cells.end())
        return "line " + std::to_string(line.number) +
               " visits a cell twice; the exact figures need distinct cells";
      if (!cells.empty()) {
        after[static_cast<size_t>(cells.back())].push_back(cell);
        ++before[static_cast<size_t>(cell)];
      }
      cells.push_back(cell);
    }
    model.lines.push_back(std::move(cells));
  }
  // Kahn's order, lowest cell first among the ready ones.
  std::vector<bool> done(kCells, false);
  for (int n = 0; n < kCells; ++n) {
    int next = -1;
    for (int cell = 0; cell < kCells && next < 0; ++cell)
      if (!done[static_cast<size_t>(cell)] && before[static_cast<size_t>(cell)] == 0) next = cell;
    if (next < 0) return "the lines cross each other's cells in opposite orders";
    done[static_cast<size_t>(next)] = true;
    model.order.push_back(next);
    for (int a : after[static_cast<size_t>(next)]) --before[static_cast<size_t>(a)];
  }

  // Bounds of what a run can still pay, over the kinds that can come out anywhere.
  const size_t states = model.table.size();
  const int longest = model.table.maxLength();
  model.minPay.assign(static_cast<size_t>(longest + 1), std::vector<float>(states));
  model.maxPay = model.minPay;
  for (size_t s = 0; s < states; ++s)
    model.minPay[0][s] = model.maxPay[0][s] = model.table.Pay(static_cast<State>(s));
  for (int r = 1; r <= longest; ++r)
    for (size_t s = 0; s < states; ++s) {
      float lo = std::numeric_limits<float>::max(), hi = 0;
      for (int k : model.kinds) {
        const State n = model.table.Next(static_cast<State>(s), static_cast<CSSymbolType>(k));
        const float plo = n == LineTable::kEnd ? model.table.Pay(static_cast<State>(s))
                                               : model.minPay[static_cast<size_t>(r - 1)][n];
        const float phi = n == LineTable::kEnd ? model.table.Pay(static_cast<State>(s))
                                               : model.maxPay[static_cast<size_t>(r - 1)][n];
        lo = std::min(lo, plo);
        hi = std::max(hi, phi);
      }
      if (model.kinds.empty()) lo = hi = model.table.Pay(static_cast<State>(s));
      model.minPay[static_cast<size_t>(r)][s] = lo;
      model.maxPay[static_cast<size_t>(r)][s] = hi;
    }
  return {};
}

// Chance of n scatters among the given cells, n = 0..count.
std::vector<double> ScatterDistribution(const Model& model, const std::vector<bool>& include) {
  std::vector<double> counts{1.0};
  for (int cell = 0; cell < kCells; ++cell) {
    if (!include[static_cast<size_t>(cell)]) continue;
    const double p = model.scatter[static_cast<size_t>(cell)];
    std::vector<double> next(counts.size() + 1, 0.0);
    for (size_t n = 0; n < counts.size(); ++n) {
      next[n] += counts[n] * (1 - p);
      next[n + 1] += counts[n] * p;
    }
    counts = std::move(next);
  }
  return counts;
}

// One line: E[pay^power; k scatters on the line's own cells], k = 0..length.
std::vector<double> LineMoments(const Model& model, const std::vector<int>& cells, int power) {
  const size_t states = model.table.size();
  const size_t length = cells.size();
  // (state, stopped, scatters so far) -> chance
  auto index = [&](size_t s, bool stopped, size_t k) {
    return (k * 2 + (stopped ? 1 : 0)) * states + s;
  };
  std::vector<double> dist(states * 2 * (length + 1), 0.0), next;
  dist[index(LineTable::kStart, false, 0)] = 1;
  for (size_t i = 0; i < length; ++i) {
    next.assign(dist.size(), 0.0);
    const Odds& odds = model.CellOdds(cells[i]);
    for (size_t k = 0; k <= i; ++k)
      for (int stopped = 0; stopped < 2; ++stopped)
        for (size_t s = 0; s < states; ++s) {
          const double p = dist[index(s, stopped, k)];
          if (p == 0) continue;
          for (int kind : model.kinds) {
            const double q = odds[static_cast<size_t>(kind)];
            if (q == 0) continue;
            const size_t k2 = k + (kind == static_cast<int>(CSSymbolType::SymbolScatter));
            if (stopped) {
              next[index(s, true, k2)] += p * q;
              continue;
            }
            const State n =
                model.table.Next(static_cast<State>(s), static_cast<CSSymbolType>(kind));
            if (n == LineTable::kEnd)
              next[index(s, true, k2)] += p * q;
            else
              next[index(n, false, k2)] += p * q;
          }
        }
    dist.swap(next);
  }
  std::vector<double> out(length + 1, 0.0);
  for (size_t k = 0; k <= length; ++k)
    for (int stopped = 0; stopped < 2; ++stopped)
      for (size_t s = 0; s < states; ++s)
        out[k] += dist[index(s, stopped, k)] *
                  std::pow(static_cast<double>(model.table.Pay(static_cast<State>(s))), power);
  return out;
}

// A dense table of chances that is nearly all zeros, with the entries in use listed.
// It is used over and over (the par sheet asks for thousands of pair moments), so it
// keeps its memory and is zero again after Clear; walking the listed entries in
// ascending order adds the same numbers in the same order as a scan of the whole table.
class SparseChances {
 public:
  void Size(size_t n) {
    if (_p.size() >= n) return;
    _p.resize(n, 0.0);
    _listed.resize(n, 0);
  }
  void Add(size_t i, double x) {
    if (!_listed[i]) {
      _listed[i] = 1;
      _used.push_back(static_cast<uint32_t>(i));
    }
    _p[i] += x;
  }
  // The entries in use, in ascending order.
  const std::vector<uint32_t>& Used() {
    std::sort(_used.begin(), _used.end());
    return _used;
  }
  double operator[](size_t i) const { return _p[i]; }
  void Clear() {
    for (uint32_t i : _used) {
      _p[i] = 0.0;
      _listed[i] = 0;
    }
    _used.clear();
  }
  void Swap(SparseChances& o) {
    _p.swap(o._p);
    _listed.swap(o._listed);
    _used.swap(o._used);
  }

 private:
  std::vector<double> _p;
  std::vector<uint8_t> _listed;
  std::vector<uint32_t> _used;
};

// E[pay of line a * pay of line b] over their cells, in the shared order.
double PairMoment(const Model& model, const std::vector<int>& a, const std::vector<int>& b) {
  const size_t states = model.table.size();
  const size_t codes = 2 * states;  // s alive, states + s stopped in s
  thread_local SparseChances dist, next;
  dist.Size(codes * codes);
  next.Size(codes * codes);
  dist.Add(LineTable::kStart * codes + LineTable::kStart, 1);
  const auto step = [&](size_t code, int kind) -> size_t {
    if (code >= states) return code;
    const State n = model.table.Next(static_cast<State>(code), static_cast<CSSymbolType>(kind));
    return n == LineTable::kEnd ? states + code : n;
  };
  for (int cell : model.order) {
    const bool inA = std::find(a.begin(), a.end(), cell) != a.end();
    const bool inB = std::find(b.begin(), b.end(), cell) != b.end();
    if (!inA && !inB) continue;
    const Odds& odds = model.CellOdds(cell);
    for (uint32_t i : dist.Used()) {
      const double p = dist[i];
      if (p == 0) continue;
      const size_t ca = i / codes, cb = i % codes;
      for (int kind : model.kinds) {
        const double q = odds[static_cast<size_t>(kind)];
        if (q == 0) continue;
        const size_t na = inA ? step(ca, kind) : ca;
        const size_t nb = inB ? step(cb, kind) : cb;
        next.Add(na * codes + nb, p * q);
      }
    }
    dist.Clear();
    dist.Swap(next);
  }
  double sum = 0;
  for (uint32_t i : dist.Used()) {
    const double p = dist[i];
    if (p == 0) continue;
    sum += p * model.table.Pay(static_cast<State>(i / codes % states)) *
           model.table.Pay(static_cast<State>(i % codes % states));
  }
  dist.Clear();
  return sum;
}

// The joint state of every line's run, and a scatter count, as one key.
constexpr size_t kKeyBytes = 32;
constexpr size_t kMaxLines = kKeyBytes - 1;
using Key = std::array<uint8_t, kKeyBytes>;
struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t w[4];
    std::memcpy(w, k.data(), sizeof w);
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint64_t x : w) h = (h ^ x) * 0xFF51AFD7ED558CCDull, h ^= h >> 29;
    return static_cast<size_t>(h);
  }
};
constexpr uint8_t kDead = 0xFE;  // a line that is over (its pay already counted)

// The walk's states: open addressing, as the walk makes millions of short-lived keys.
// The flags live apart from the keys, so emptying the map for the next step touches
// one byte a slot rather than the whole table; the memory stays for the next step.
template <class V>
class StateMap {
 public:
  V& operator[](const Key& key) {
    if ((_size + 1) * 2 > _used.size()) Grow();
    const size_t mask = _used.size() - 1;
    size_t i = KeyHash{}(key)&mask;
    while (_used[i] && _keys[i] != key) i = (i + 1) & mask;
    if (!_used[i]) {
      _used[i] = 1;
      _keys[i] = key;
      _values[i] = V{};
      ++_size;
    }
    return _values[i];
  }
  void clear() {
    std::fill(_used.begin(), _used.end(), uint8_t{0});
    _size = 0;
  }
  void reserve(size_t n) {
    while (_used.size() < 2 * n) Grow();
  }
  size_t size() const { return _size; }
  void swap(StateMap& other) {
    _keys.swap(other._keys);
    _values.swap(other._values);
    _used.swap(other._used);
    std::swap(_size, other._size);
  }
  class Iterator {
   public:
    Iterator(const StateMap& map, size_t at) : _map(map), _at(at) { Skip(); }
    std::pair<const Key&, const V&> operator*() const {
      return {_map._keys[_at], _map._values[_at]};
    }
    Iterator& operator++() {
      ++_at;
      Skip();
      return *this;
    }
    bool operator!=(const Iterator& o) const { return _at != o._at; }

   private:
    void Skip() {
      while (_at != _map._used.size() && !_map._used[_at]) ++_at;
    }
    const StateMap& _map;
    size_t _at;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, _used.size()}; }

 private:
  // Twice the slots; the keys go back in slot order, as before.
  void Grow() {
    std::vector<Key> keys = std::move(_keys);
    std::vector<V> values = std::move(_values);
    std::vector<uint8_t> used = std::move(_used);
    const size_t slots = used.empty() ? 1024 : used.size() * 2;
    _keys.assign(slots, Key{});
    _values.assign(slots, V{});
    _used.assign(slots, 0);
    _size = 0;
    for (size_t i = 0; i < used.size(); ++i)
      if (used[i]) (*this)[keys[i]] = values[i];
  }
  std::vector<Key> _keys;
  std::vector<V> _values;
  std::vector<uint8_t> _used;
  size_t _size = 0;
};

// Which lines run through each step of the order, at which position.
struct Through {
  std::vector<std::vector<std::pair<int, int>>> lines;  // per step: (line, position)
};
Through LinesThrough(const Model& model) {
  Through t;
  t.lines.resize(model.order.size());
  for (size_t step = 0; step < model.order.size(); ++step)
    for (size_t l = 0; l < model.lines.size(); ++l) {
      const auto& cells = model.lines[l];
      const auto it = std::find(cells.begin(), cells.end(), model.order[step]);
      if (it != cells.end())
        t.lines[step].push_back({static_cast<int>(l), static_cast<int>(it - cells.begin())});
    }
  return t;
}

// Chance that the lines pay, and that they pay or the bonus starts. Lines that can
// only pay from here on count at once; lines that can no longer pay drop out. Once
// every run still going is decided by its cell in the next column (it pays or ends
// unpaid whatever comes after), the column's cells act independently and the rest
// is a product over them.
void HitFrequency(const Model& model, int scatterCap, double& lineHit, double& hitOrBonus) {
  const Through through = LinesThrough(model);
  const size_t lineCount = model.lines.size();
  // Cells of each line already walked before each step.
  std::vector<std::vector<int>> walked(model.order.size() + 1, std::vector<int>(lineCount, 0));
  for (size_t step = 0; step < model.order.size(); ++step) {
    walked[step + 1] = walked[step];
    for (const auto& [l, position] : through.lines[step])
      ++walked[step + 1][static_cast<size_t>(l)];
  }
  constexpr uint8_t kPaid = 0xFD;
  // What a run in state s becomes with `kind` at its cell, `left` cells after it.
  const auto outcome = [&](uint8_t s, int kind, size_t left) -> uint8_t {
    const State n = model.table.Next(s, static_cast<CSSymbolType>(kind));
    float lo, hi;
    if (n == LineTable::kEnd) {
      lo = hi = model.table.Pay(s);
    } else {
      lo = model.minPay[left][n];
      hi = model.maxPay[left][n];
    }
    if (lo > 0) return kPaid;
    return hi > 0 ? n : kDead;
  };
  const auto leftAfter = [&](int l, int position) {
    return model.lines[static_cast<size_t>(l)].size() - static_cast<size_t>(position) - 1;
  };

  StateMap<double> states, next;
  Key start{};
  for (size_t l = 0; l < lineCount; ++l) start[l] = LineTable::kStart;
  states[start] = 1;
  double hit = 0, bonusWithoutHit = 0;
  for (size_t step = 0; step < model.order.size(); ++step) {
    const int column = model.order[step] / kGridRows;
    size_t columnEnd = step;
    while (columnEnd < model.order.size() && model.order[columnEnd] / kGridRows == column)
      ++columnEnd;
    const bool columnStart = step == 0 || model.order[step - 1] / kGridRows != column;
    if (columnStart) {
      // Is every run still going decided in this column?
      std::vector<std::array<bool, 256>> seen(lineCount);
      for (auto& s : seen) s.fill(false);
      for (const auto& [key, p] : states)
        for (size_t l = 0; l < lineCount; ++l)
          if (key[l] != kDead) seen[l][key[l]] = true;
      bool decided = true;
      for (size_t l = 0; l < lineCount && decided; ++l) {
        const int position = walked[step][l];
        bool any = false;
        for (bool b : seen[l]) any |= b;
        if (!any) continue;
        if (position >= static_cast<int>(model.lines[l].size())) continue;
        const int cell = model.lines[l][static_cast<size_t>(position)];
        if (cell / kGridRows != column) {
          decided = false;
          break;
        }
        for (int s = 0; s < 256 && decided; ++s) {
          if (!seen[l][static_cast<size_t>(s)]) continue;
          for (int kind : model.kinds) {
            if (model.CellOdds(cell)[static_cast<size_t>(kind)] == 0) continue;
            const uint8_t o =
                outcome(static_cast<uint8_t>(s), kind, leftAfter(static_cast<int>(l), position));
            if (o != kPaid && o != kDead) decided = false;
          }
        }
      }
      if (decided) {
        // Scatters among the cells after this column: tail[m] = chance of m or more.
        std::vector<bool> later(kCells, false);
        for (size_t t = columnEnd; t < model.order.size(); ++t)
          later[static_cast<size_t>(model.order[t])] = true;
        const auto rest = ScatterDistribution(model, later);
        std::vector<double> tail(rest.size() + 1, 0.0);
        for (size_t m = rest.size(); m-- > 0;) tail[m] = tail[m + 1] + rest[m];
        // Per cell of the column: for each line through it and each state, the kinds
        // that make it pay; and the chance of every set of kinds, plain and scatter.
        constexpr int kScatter = static_cast<int>(CSSymbolType::SymbolScatter);
        struct CellPays {
          std::vector<std::pair<int, std::array<uint16_t, 256>>> lines;
          std::vector<double> plain, scatter;  // chance of the kinds outside a set
        };
        std::vector<CellPays> cells;
        for (size_t t = step; t < columnEnd; ++t) {
          CellPays c;
          const Odds& odds = model.CellOdds(model.order[t]);
          for (const auto& [l, position] : through.lines[t]) {
            std::array<uint16_t, 256> masks{};
            for (int st = 0; st < 256; ++st) {
              if (!seen[static_cast<size_t>(l)][static_cast<size_t>(st)]) continue;
              for (int kind : model.kinds)
                if (odds[static_cast<size_t>(kind)] > 0 &&
                    outcome(static_cast<uint8_t>(st), kind, leftAfter(l, position)) == kPaid)
                  masks[static_cast<size_t>(st)] |= static_cast<uint16_t>(1u << kind);
            }
            c.lines.emplace_back(l, masks);
          }
          c.plain.assign(size_t{1} << kSymbolTypeCount, 0.0);
          c.scatter.assign(size_t{1} << kSymbolTypeCount, 0.0);
          for (size_t mask = 0; mask < c.plain.size(); ++mask)
            for (int kind = 0; kind < kSymbolTypeCount; ++kind)
              if (!(mask & (size_t{1} << kind)))
                (kind == kScatter ? c.scatter : c.plain)[mask] += odds[static_cast<size_t>(kind)];
          cells.push_back(std::move(c));
        }
        std::vector<double> miss, grown;
        for (const auto& [key, p] : states) {
          miss.assign(1, 1.0);  // by scatters in this column
          for (const CellPays& c : cells) {
            uint32_t paying = 0;
            for (const auto& [l, masks] : c.lines)
              if (key[static_cast<size_t>(l)] != kDead)
                paying |= masks[key[static_cast<size_t>(l)]];
            const double plain = c.plain[paying], scatter = c.scatter[paying];
            grown.assign(miss.size() + 1, 0.0);
            for (size_t j = 0; j < miss.size(); ++j) {
              grown[j] += miss[j] * plain;
              grown[j + 1] += miss[j] * scatter;
            }
            miss.swap(grown);
          }
          double missed = 0;
          for (size_t j = 0; j < miss.size(); ++j) {
            missed += miss[j];
            const int need = scatterCap - key[kMaxLines] - static_cast<int>(j);
            bonusWithoutHit +=
                p * miss[j] *
                tail[static_cast<size_t>(std::clamp(need, 0, static_cast<int>(rest.size())))];
          }
          hit += p * (1 - missed);
        }
        lineHit = hit;
        hitOrBonus = hit + bonusWithoutHit;
        return;
      }
    }
    const Odds& odds = model.CellOdds(model.order[step]);
    next.clear();
    next.reserve(states.size() * 4);
    for (const auto& [key, p] : states)
      for (int kind : model.kinds) {
        const double q = odds[static_cast<size_t>(kind)];
        if (q == 0) continue;
        Key k = key;
        bool paid = false;
        for (const auto& [l, position] : through.lines[step]) {
          const uint8_t s = k[static_cast<size_t>(l)];
          if (s == kDead) continue;
          const uint8_t o = outcome(s, kind, leftAfter(l, position));
          if (o == kPaid) {
            paid = true;
            break;
          }
          k[static_cast<size_t>(l)] = o;
        }
        if (paid) {
          hit += p * q;
          continue;
        }
        if (kind == static_cast<int>(CSSymbolType::SymbolScatter) && k[kMaxLines] < scatterCap)
          ++k[kMaxLines];
        next[k] += p * q;
      }
    states.swap(next);
  }
  for (const auto& [key, p] : states)
    if (key[kMaxLines] >= scatterCap) bonusWithoutHit += p;
  lineHit = hit;
  hitOrBonus = hit + bonusWithoutHit;
}

// The largest line pay of one spin and its chance: the walk keeps, per joint state of
// the runs still going, the best pay so far and the chance of reaching it, and drops
// every state that cannot reach `floor` (a pay some grid is known to give).
void LargestWin(const Model& model, double floor, double& largest, double& chance) {
  const Through through = LinesThrough(model);
  struct Best {
    double pays = -1;
    double chance = 0;
  };
  // Cells of each line still to come after each step.
  std::vector<std::vector<int>> left(model.order.size() + 1,
                                     std::vector<int>(model.lines.size(), 0));
  for (size_t l = 0; l < model.lines.size(); ++l)
    left[0][l] = static_cast<int>(model.lines[l].size());
  for (size_t step = 0; step < model.order.size(); ++step) {
    left[step + 1] = left[step];
    for (const auto& [l, position] : through.lines[step]) --left[step + 1][static_cast<size_t>(l)];
  }
  StateMap<Best> states, next;
  Key start{};
  for (size_t l = 0; l < model.lines.size(); ++l) start[l] = LineTable::kStart;
  states[start] = {0, 1};
  for (size_t step = 0; step < model.order.size(); ++step) {
    const Odds& odds = model.CellOdds(model.order[step]);
    next.clear();
    for (const auto& [key, best] : states)
      for (int kind : model.kinds) {
        const double q = odds[static_cast<size_t>(kind)];
        if (q == 0) continue;
        Key k = key;
        double pays = best.pays;
        for (const auto& [l, position] : through.lines[step]) {
          const uint8_t s = k[static_cast<size_t>(l)];
          if (s == kDead) continue;
          const State n = model.table.Next(s, static_cast<CSSymbolType>(kind));
          const size_t rest = left[step + 1][static_cast<size_t>(l)];
          if (n == LineTable::kEnd) {
            pays += model.table.Pay(s);
            k[static_cast<size_t>(l)] = kDead;
          } else if (rest == 0 || model.minPay[rest][n] == model.maxPay[rest][n]) {
            pays += model.minPay[rest][n];
            k[static_cast<size_t>(l)] = kDead;
          } else {
            k[static_cast<size_t>(l)] = n;
          }
        }
        double bound = pays;
        for (size_t l = 0; l < model.lines.size(); ++l)
          if (k[l] != kDead) bound += model.maxPay[static_cast<size_t>(left[step + 1][l])][k[l]];
        if (bound < floor) continue;
        Best& b = next[k];
        if (pays > b.pays) {
          b = {pays, best.chance * q};
        } else if (pays == b.pays) {
          b.chance += best.chance * q;
        }
      }
    states.swap(next);
  }
  largest = 0;
  chance = 0;
  for (const auto& [key, best] : states) {
    if (best.pays > largest) {
      largest = best.pays;
      chance = best.chance;
    } else if (best.pays == largest) {
      chance += best.chance;
    }
  }
}

// E[(sum of the lines' pays)^2], from each line's mean.
double SquareOfPays(const Model& model, const std::vector<double>& lineMeans) {
  double square = 0;
  for (size_t a = 0; a < model.lines.size(); ++a) {
    const auto squares = LineMoments(model, model.lines[a], 2);
    for (double s : squares) square += s;
    for (size_t b = a + 1; b < model.lines.size(); ++b) {
      bool shared = false;
      for (int c : model.lines[a])
        shared |=
            std::find(model.lines[b].begin(), model.lines[b].end(), c) != model.lines[b].end();
      square += 2 * (shared ? PairMoment(model, model.lines[a], model.lines[b])
                            : lineMeans[a] * lineMeans[b]);
    }
  }
  return square;
}

// A spin's line pays while the expanding wild is on: a reel with a wild among its
// three cells turns into three wilds; one without is three draws that gave no
// wild, each then drawn from the reel's odds without it. Over the 32 ways the
// reels can turn, every cell is again independent, so each way is a model of its
// own, weighed by its chance.
void ExpandedMoments(const Model& model, double& mean, double& square) {
  constexpr auto kWild = static_cast<size_t>(CSSymbolType::SymbolWild);
  mean = square = 0;
  std::array<double, kGridColumns> turns{};  // chance that reel c turns wild
  for (size_t c = 0; c < kGridColumns; ++c)
    turns[c] = 1 - std::pow(1 - model.odds[c][kWild], kGridRows);
  for (uint32_t way = 0; way < (1u << kGridColumns); ++way) {
    Model m = model;
    double chance = 1;
    for (size_t c = 0; c < kGridColumns; ++c) {
      Odds& o = m.odds[c];
      if (way & (1u << c)) {
        chance *= turns[c];
        o.fill(0);
        o[kWild] = 1;
      } else {
        chance *= 1 - turns[c];
        const double rest = 1 - o[kWild];
        if (rest <= 0) {  // a reel of nothing but wilds always turns
          chance = 0;
          break;
        }
        o[kWild] = 0;
        for (double& q : o) q /= rest;
      }
    }
    if (chance <= 0) continue;
    std::vector<double> lineMeans;
    for (const auto& cells : m.lines) {
      double lineMean = 0;
      for (double x : LineMoments(m, cells, 1)) lineMean += x;
      lineMeans.push_back(lineMean);
      mean += chance * lineMean;
    }
    square += chance * SquareOfPays(m, lineMeans);
  }
}

// A pay that some grid gives: the best grid filled with one kind.
double KnownPay(const Model& model) {
  double best = 0;
  for (int kind : model.kinds) {
    bool everywhere = true;
    for (const Odds& o : model.odds) everywhere &= o[static_cast<size_t>(kind)] > 0;
    if (!everywhere) continue;
    double pays = 0;
    for (const auto& cells : model.lines) {
      std::vector<CSSymbolType> kinds(cells.size(), static_cast<CSSymbolType>(kind));
      pays += model.table.PayFor(kinds);
    }
    best = std::max(best, pays);
  }
  return best;
}

}  // namespace

double GambleDealExpectation() {
  // The first card is drawn from two raw values, suit then rank, each outcome a run
  // of raw values: their shares are its odds.
  const auto firstFor = [](uint32_t suitRaw, uint32_t rankRaw) {
    ScriptedRandom source({suitRaw, rankRaw});
    return CSZLGambleContent::FirstCard(source);
  };
  const auto suits = RawValueRuns([&](uint32_t raw) { return firstFor(raw, 0).suitIndex(); });
  const auto ranks = RawValueRuns([&](uint32_t raw) { return firstFor(0, raw).rankIndex(); });
  // The turned card is any card of the fresh deck alike, whichever the player turns.
  const auto deck = CSZLGambleContent::FullDeck();
  double wins = 0;
  for (const auto& [suit, ps] : suits)
    for (const auto& [rank, pr] : ranks) {
      const CSCardValue first(static_cast<CSSuit>(suit), static_cast<CSRank>(rank));
      int better = 0;
      for (const CSCardValue& card : deck) better += CSZLGambleContent::Wins(first, card);
      wins += ps * pr * better / static_cast<double>(deck.size());
    }
  return 2 * wins;  // a won deal doubles the stake, a lost one takes it
}

ParStep ComputeStep(const ParSheet& sheet, int32_t step, int32_t totalBet, const BonusRule& rule,
                    const BonusRule& doubledRule) {
  ParStep out;
  out.step = step;
  out.totalBet = totalBet;
  out.lineBet = static_cast<float>(totalBet / sheet.lines);
  const double bet = totalBet;
  const double lb = out.lineBet;
  const double mean = lb * sheet.linePays;               // E[L], coins
  const double square = lb * lb * sheet.linePaysSquare;  // E[L^2]
  const double variance = square - mean * mean;
  // A free spin with the expanding wild on.
  const double wildMean = lb * sheet.linePaysExpanded;
  const double wildVariance = lb * lb * sheet.linePaysExpandedSquare - wildMean * wildMean;
  out.baseReturn = mean / bet;
  out.baseVolatility = std::sqrt(std::max(0.0, variance)) / bet;
  out.largestWin = lb * sheet.largestPays;

  const auto bonusFigures = [&](const BonusRule& r, double& coins, double& spins, double& all,
                                double& second) {
    coins = spins = 0;
    double cross = 0, bonusSquare = 0;
    for (size_t n = 0; n < sheet.scatterCounts.size(); ++n) {
      if (sheet.scatterRecord[n] == 0) continue;
      // A bonus game's prizes are random: its figures are taken over their joint
      // odds. The free spins of a prize are independent spins: a free game of f
      // spins counting g times pays g f m on average, with variance g^2 f v.
      const BonusMoments b = r.MomentsFor(sheet.scatterRecord[n]);
      const double p = sheet.scatterCounts[n];
      double bonusMean = b.coins, bonusSecond = b.coins2;
      for (const auto& [part, m, v] :
           {std::tuple{&b.plain, mean, variance}, std::tuple{&b.wild, wildMean, wildVariance}}) {
        bonusMean += part->gf * m;
        bonusSecond += 2 * m * part->cgf + v * part->g2f + m * m * part->g2f2;
      }
      coins += p * b.coins;
      spins += p * (bonusMean - b.coins);
      cross += lb * sheet.linePaysByScatters[n] * bonusMean;
      bonusSquare += p * bonusSecond;
    }
    all = mean + coins + spins;
    second = square + 2 * cross + bonusSquare;
  };
  double coins, spins, all, second;
  bonusFigures(rule, coins, spins, all, second);
  out.scatterReturn = coins / bet;
  out.freeSpinReturn = spins / bet;
  out.totalReturn = all / bet;
  out.volatility = std::sqrt(std::max(0.0, second - all * all)) / bet;
  double dc, ds, dall, dsecond;
  bonusFigures(doubledRule, dc, ds, dall, dsecond);
  out.doubledReturn = dall / bet;
  return out;
}

ParResult ComputeParSheet(const CSMachineData& machine, const BonusRule& rule,
                          const BonusRule& doubledRule) {
  Model model(machine);
  if (std::string error = Prepare(model); !error.empty())
    return ParResult::Failure(machine.name + ": " + error);
  if (model.lines.size() > kMaxLines)
    return ParResult::Failure(machine.name + ": more than " + std::to_string(kMaxLines) + " lines");
  ParSheet sheet;
  sheet.machine = machine.name;
  sheet.lines = static_cast<int32_t>(machine.lines.size());

  const ScatterRecords records = ScatterRecordsOf(machine);
  sheet.scatterRecord.assign(records.begin(), records.end());
  // The count from which every larger one starts the bonus.
  int scatterCap = kCells + 1;
  while (scatterCap > 0 && sheet.scatterRecord[static_cast<size_t>(scatterCap - 1)] > 0)
    --scatterCap;
  for (int n = 0; n < scatterCap; ++n)
    if (sheet.scatterRecord[static_cast<size_t>(n)] > 0) {
      return ParResult::Failure(machine.name + ": the scatter bonus does not grow with the count");
    }

  const std::vector<bool> all(kCells, true);
  sheet.scatterCounts = ScatterDistribution(model, all);
  for (size_t n = 0; n < sheet.scatterCounts.size(); ++n)
    if (sheet.scatterRecord[n] > 0) sheet.bonus += sheet.scatterCounts[n];

  // First and second moments of the line pay, and the pay beside the scatter count.
  sheet.linePaysByScatters.assign(kCells + 1, 0.0);
  std::vector<double> lineMeans;
  for (const auto& cells : model.lines) {
    const auto byScatters = LineMoments(model, cells, 1);
    std::vector<bool> others(kCells, true);
    for (int c : cells) others[static_cast<size_t>(c)] = false;
    const auto rest = ScatterDistribution(model, others);
    double lineMean = 0;
    for (size_t k = 0; k < byScatters.size(); ++k) {
      lineMean += byScatters[k];
      for (size_t j = 0; j < rest.size(); ++j)
        sheet.linePaysByScatters[k + j] += byScatters[k] * rest[j];
    }
    lineMeans.push_back(lineMean);
    sheet.linePays += lineMean;
  }
  sheet.linePaysSquare = SquareOfPays(model, lineMeans);
  // Free spins with the expanding wild, when a bonus can switch it on.
  bool expands = false;
  for (size_t n = 0; n < sheet.scatterRecord.size(); ++n)
    if (sheet.scatterRecord[n] > 0)
      for (const BonusRule* r : {&rule, &doubledRule})
        expands |= r->MomentsFor(sheet.scatterRecord[n]).wild.chance > 0;
  if (expands) ExpandedMoments(model, sheet.linePaysExpanded, sheet.linePaysExpandedSquare);

  HitFrequency(model, scatterCap, sheet.lineHit, sheet.hit);
  LargestWin(model, KnownPay(model), sheet.largestPays, sheet.largestChance);
  sheet.gambleDeal = GambleDealExpectation();

  const int32_t minBet = machine.MinBet();
  const int32_t maxStep = machine.MaxStep();
  for (int32_t step = 1; step <= maxStep; ++step)
    sheet.steps.push_back(ComputeStep(sheet, step, minBet * step, rule, doubledRule));
  return sheet;
}

}  // namespace slots::math
