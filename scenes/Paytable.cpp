/*
 * Builds a machine's three paytable pages once from its design data and leaves behind only widgets
 * and small callbacks. BuildPaytablePages makes the frame, has BuildPays, BuildFeatures and
 * BuildLines fill one page each, then adds the scroll view, the arrows and the page counter. With
 * a bet panel, the first two builders also hand CSPaytableAmounts entries, each a label paired
 * with a function that writes its text for a given line bet. Without one, `amounts` is null and
 * the labels keep the line-bet text they were built with.
 */
#include "scenes/Paytable.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/CSUtilities.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSPaytableAmounts.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectMask.h"
#include "scenes/ArtManifest.h"
#include "scenes/SceneKit.h"

namespace slots {
namespace {

using namespace kit;
using T = CSSymbolType;

// Default stream formatting keeps up to six significant digits and drops trailing zeros: 2.5 gives
// "2.5" and 200 gives "200", but 1000000 would give "1e+06".
std::string Amount(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Prefers the art's label and falls back to the enum's name when the art has none. The cast to
// unsigned char matters because std::toupper is undefined for negative values, which a plain char
// can hold.
std::string KindName(const CSSymbolData& d) {
  std::string name = ArtManifest::Label(d.sprite);
  if (name.empty()) name = std::string(ToString(d.type));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

GameObject* Page(const std::string& name, GameObject* content, Vec2 size) {
  return Make(name, content, {0, 0}, size);
}

// Every kind that pays on a line, richest first: the wild, then Symbol_3 .. Symbol_13.
void BuildPays(GameObject* page, Vec2 size, const CSMachineData& m, CSPaytableAmounts* amounts) {
  // These pointers reach into `m`, so they serve only while the page is being built; the callbacks
  // below must copy what they need.
  std::vector<const CSSymbolData*> kinds;
  if (const auto* wild = m.Find(T::SymbolWild); wild && !wild->rule.reward.empty())
    kinds.push_back(wild);
  for (int k = static_cast<int>(T::Symbol_3); k <= static_cast<int>(T::Symbol_13); ++k)
    if (const auto* d = m.Find(static_cast<T>(k)); d && !d->rule.reward.empty()) kinds.push_back(d);

  const int columns = 4;
  // Rounds up, so 9 kinds take (9 + 3) / 4 = 3 rows. At least one row, or the cell height below
  // would divide by zero.
  const int rows = std::max(1, (static_cast<int>(kinds.size()) + columns - 1) / columns);
  const float top = size.y / 2 - 60;
  // The 90 units taken off are the note's strip above the grid and a margin of 20 below the last
  // row.
  const Vec2 cell{size.x / columns, (size.y - 90) / static_cast<float>(rows)};
  const int lines = static_cast<int>(m.lines.size());
  Label* note = Text(
      "Note", page,
      "Pays in line bets: total bet / " + std::to_string(lines) + " lines, from the leftmost reel",
      {0, top + 20}, {size.x, 40}, 26, kDim);
  // The line bet becomes a double before the multiplication, so a large bet cannot overflow
  // int32_t. At a line bet of 50 on 20 lines the note names a bet of 1000.
  if (amounts)
    amounts->entries.push_back({Ref<Label>(note), [lines](int32_t lineBet) {
                                  return "Pays in coins at your bet of " +
                                         CSUtilities::Currency(static_cast<double>(lineBet) * lines,
                                                               0) +
                                         ", from the leftmost reel";
                                }});

  for (size_t i = 0; i < kinds.size(); ++i) {
    const CSSymbolData& d = *kinds[i];
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const Vec2 at{-size.x / 2 + cell.x * (static_cast<float>(col) + 0.5f),
                  top - 10 - cell.y * (static_cast<float>(row) + 0.5f)};
    GameObject* c = Make(std::string(ToString(d.type)), page, at, cell - Vec2{12, 12});
    AddImage(c, "", Color::Rgb(40, 16, 70, 0.75f));
    // Bounded by the height, to clear the name below, and by 42% of the width, to leave room for
    // the pays. A 400 x 170 cell gets min(130, 168) = 130.
    const float pic = std::min(cell.y - 40, cell.x * 0.42f);
    Picture("Picture", c, d.sprite, {-cell.x / 2 + 12 + pic / 2, 10}, {pic, pic});
    Text("Name", c, KindName(d), {0, -cell.y / 2 + 22}, {cell.x - 16, 30}, 20, kDim);
    // The longest runs first, as the player reads a paytable.
    std::vector<std::pair<int, float>> pays;
    for (int n = kGridColumns; n >= 1; --n)
      if (d.rule.Win(n) > 0) pays.push_back({n, d.rule.Win(n)});
    // Rows shrink below 40 when a kind has many pays. The floor of 1 avoids dividing by zero when
    // no run has a positive win.
    const float lineHeight =
        std::min(40.f, (cell.y - 50) / static_cast<float>(std::max<size_t>(pays.size(), 1)));
    // The rows are centred on y = 10, level with the picture: three rows of 40 land at 50, 10 and
    // -30.
    for (size_t p = 0; p < pays.size(); ++p) {
      const float y =
          10 + lineHeight * (static_cast<float>(pays.size()) / 2 - 0.5f - static_cast<float>(p));
      const float x = -cell.x / 2 + 24 + pic;
      Text("Count " + std::to_string(pays[p].first), c, std::to_string(pays[p].first), {x + 20, y},
           {40, lineHeight}, 28, kGold);
      // The box starts at x + 40, where the count's box ends, and runs to cell.x / 2. With a cell
      // 400 wide and a picture of 130, x is -46 and the box spans -6 to 200.
      Label* pay = Text("Pay " + std::to_string(pays[p].first), c, Amount(pays[p].second),
                        {x + 50 + (cell.x / 2 - x - 60) / 2, y}, {cell.x / 2 - x - 40, lineHeight},
                        24, kText, TextAnchor::MiddleLeft);  // room for "300,000" at the top bet
      if (amounts)
        amounts->entries.push_back({Ref<Label>(pay), [win = pays[p].second](int32_t lineBet) {
                                      return CSPaytableAmounts::Coins(win, lineBet);
                                    }});
    }
  }
}

// Without symbol data the row has no picture and takes `name` as its title. Text lines sit 44
// apart from y = 10, so three fit in the row's height of 240; a fourth would be centred below its
// foot.
GameObject* Feature(GameObject* page, const std::string& name, const CSSymbolData* d, float y,
                    Vec2 size, std::vector<std::string> lines) {
  GameObject* row = Make(name, page, {0, y}, {size.x - 80, 240});
  AddImage(row, "", Color::Rgb(40, 16, 70, 0.75f));
  if (d) Picture("Picture", row, d->sprite, {-size.x / 2 + 180, 0}, {200, 200});
  Text("Title", row, d ? KindName(*d) : name, {110, 70}, {size.x - 480, 50}, 40, kGold);
  for (size_t i = 0; i < lines.size(); ++i)
    Text("Text " + std::to_string(i + 1), row, lines[i], {110, 10 - 44 * static_cast<float>(i)},
         {size.x - 480, 40}, 28);
  return row;
}

void BuildFeatures(GameObject* page, Vec2 size, const CSMachineData& m,
                   CSPaytableAmounts* amounts) {
  // Named after this machine's own scatter (the star, the mill, the moon).
  std::string scatter = "scatter";
  // KindName returns capitals for titles; here the name stands in mid-sentence, so it is lowered
  // again.
  if (const auto* d = m.Find(T::SymbolScatter)) {
    scatter = KindName(*d);
    for (char& c : scatter) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::vector<std::string> wild = {"Stands in for every symbol but the " + scatter + "."};
  // "5 wilds pay 1000, 4 wilds pay 200." in line bets, or in coins at a bet.
  // (Kept by value: the design data is gone once the screen is built.)
  std::vector<std::pair<int, float>> wins;
  if (const auto* d = m.Find(T::SymbolWild))
    for (int n = kGridColumns; n >= 1; --n)
      if (d->rule.Win(n) > 0) wins.push_back({n, d->rule.Win(n)});
  // One function serves both wordings: a line bet of 0 gives the plain multipliers, a positive one
  // gives coins. It returns an empty string when the wild has no pays of its own.
  auto wildPays = [wins](int32_t lineBet) {
    std::string pays;
    for (const auto& [n, win] : wins)
      pays += (pays.empty() ? "" : ",  ") + std::to_string(n) + " wilds pay " +
              (lineBet > 0 ? CSPaytableAmounts::Coins(win, lineBet) : Amount(win));
    return pays.empty() ? pays : pays + ".";
  };
  if (const std::string pays = wildPays(0); !pays.empty()) wild.push_back(pays);
  GameObject* row = Feature(page, "Wild", m.Find(T::SymbolWild), 150, size, wild);
  // "Text 2" is the name Feature gives the second line, here the wild's pays. It is absent when
  // the wild pays nothing, and then no entry is added. A line inserted before the pays would make
  // the callback overwrite the wrong label.
  if (GameObject* text = row->Find("Text 2"); text && amounts)
    amounts->entries.push_back({Ref<Label>(text->GetComponent<Label>()), wildPays});
  Feature(page, "Scatter", m.Find(T::SymbolScatter), -140, size,
          {"3, 4 or 5 anywhere on the reels start the bonus.",
           "They pay nothing on the lines and do not count in free spins."});
}

void BuildLines(GameObject* page, Vec2 size, const CSMachineData& m) {
  const int n = static_cast<int>(m.lines.size());
  const int columns = 5;
  const int rows = std::max(1, (n + columns - 1) / columns);
  const Vec2 box{size.x / columns, (size.y - 20) / static_cast<float>(rows)};
  // The smaller of the two fits keeps the cells square and inside the box: 300 x 200 gives min(260
  // / 5, 150 / 3) = 50. The 50 taken off the height holds the line's number and the margins.
  const float cellSide = std::min((box.x - 40) / kGridColumns, (box.y - 50) / kGridRows);
  for (int i = 0; i < n; ++i) {
    const CSLine& line = m.lines[static_cast<size_t>(i)];
    // A line whose sprite has no colour in the manifest is lit in gold.
    const Color lit = ArtManifest::LineColor(line.sprite).value_or(kGold);
    const int col = i % columns, row = i / columns;
    GameObject* g = Make("Line " + std::to_string(line.number), page,
                         {-size.x / 2 + box.x * (static_cast<float>(col) + 0.5f),
                          size.y / 2 - 10 - box.y * (static_cast<float>(row) + 0.5f)},
                         box);
    Text("Number", g, std::to_string(line.number), {0, box.y / 2 - 20}, {box.x, 34}, 26, kText);
    for (int c = 0; c < kGridColumns; ++c)
      for (int r = 0; r < kGridRows; ++r) {
        const bool on =
            std::find(line.line.begin(), line.line.end(), CSCell{c, r}) != line.line.end();
        // Subtracting 2 and 1 centres a grid of five columns and three rows, so both numbers must
        // change if the grid's size does. Y grows upwards, which puts row 0 at the bottom. The
        // shift of -14 keeps the top row clear of the number.
        GameObject* cell = Make(
            "Cell " + std::to_string(c) + "," + std::to_string(r), g,
            {cellSide * (static_cast<float>(c) - 2), -14 + cellSide * (static_cast<float>(r) - 1)},
            {cellSide - 4, cellSide - 4});
        AddImage(cell, "", on ? lit : Color::Rgb(25, 8, 45, 0.6f));
      }
  }
}

}  // namespace

PagedScrollView* BuildPaytablePages(GameObject* board, Vec2 size, const CSMachineData& m,
                                    CSBottomPanel* bet) {
  Text("Title", board, "PAYS", {0, size.y / 2 - 40}, {size.x, 70}, 54, kGold);
  const Vec2 pageSize{size.x - 200, size.y - 150};
  GameObject* view = Make("Pages", board, {0, -20}, pageSize);
  view->AddComponent<RectMask>();
  AddImage(view, "", Color::Clear(), true);  // takes the swipes
  GameObject* content = Make("Content", view, {0, 0}, pageSize);
  // Pays in coins at the bet being played, when there is one.
  CSPaytableAmounts* amounts = nullptr;
  if (bet) {
    amounts = content->AddComponent<CSPaytableAmounts>();
    amounts->bet = Ref<CSBottomPanel>(bet);
    amounts->lines = std::max(1, static_cast<int>(m.lines.size()));
  }
  BuildPays(Page("Pays", content, pageSize), pageSize, m, amounts);
  BuildFeatures(Page("Features", content, pageSize), pageSize, m, amounts);
  BuildLines(Page("Lines", content, pageSize), pageSize, m);

  auto* pages = view->AddComponent<PagedScrollView>();
  pages->content = Ref<GameObject>(content);
  // Called once all three pages are under `content`, where each was made at the same spot, and
  // before pageCount() is read for the counter and the arrows.
  pages->Layout();

  Label* title = board->Find("Title")->GetComponent<Label>();
  Label* number = Text("Page", board, "1 / 3", {0, -size.y / 2 + 30}, {200, 40}, 28, kDim);
  const Ref<PagedScrollView> ref(pages);
  Button* prev = MakeButton("Prev", board, "common/prev", {-size.x / 2 + 60, -20}, {80, 100});
  prev->onClick.Add(ref, &PagedScrollView::PreviousPage);
  Button* next = MakeButton("Next", board, "common/next", {size.x / 2 - 60, -20}, {80, 100});
  next->onClick.Add(ref, &PagedScrollView::NextPage);
  const Ref<Label> titleRef(title), numberRef(number);
  const Ref<Button> prevRef(prev), nextRef(next);
  // The arrows go dark at the ends: no tap that does nothing.
  auto shown = [titleRef, numberRef, prevRef, nextRef, count = pages->pageCount()](int page) {
    // Titles go by page index, so their order must match the order in which the pages are made
    // above. A page past the third would leave the previous title standing.
    static const char* kTitles[] = {"PAYS", "WILD AND BONUS", "PAY LINES"};
    if (titleRef && page >= 0 && page < 3) titleRef->text(kTitles[page]);
    if (numberRef) numberRef->text(std::to_string(page + 1) + " / " + std::to_string(count));
    if (prevRef) prevRef->interactable(page > 0);
    if (nextRef) nextRef->interactable(page < count - 1);
  };
  // Sets the opening state directly, before any page change: "PAYS", the real page count in place
  // of the built-in "1 / 3", and Prev disabled.
  shown(0);
  pages->onPageChanged.Add(shown);
  return pages;
}

}  // namespace slots
