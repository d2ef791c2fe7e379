#pragma once
// The paytable pages of a machine, made from its design data so they always
// show the real pays and lines: every paying kind's picture with its reward
// list, the wild and the scatter, and every pay line as a small grid.
//
// Under `board`:
//   Title                 the page's title
//   Pages                 PagedScrollView (masked)
//     Content             CSPaytableAmounts: the pays in coins at `bet`'s bet (with a bet)
//     Content/Pays        one cell per paying kind: Picture, "5", "4", "3" rows
//     Content/Features    the wild and the scatter
//     Content/Lines       "Line 1" .. "Line N": a 5x3 grid with the line's cells lit
//   Prev, Next            page buttons
//   Page                  "1 / 3"
#include "engine/CSMachineData.h"

namespace slots {

class CSBottomPanel;
class GameObject;
class PagedScrollView;

// `size` is the board's inner area. With `bet`, pays show in coins at its bet and
// follow it; without, in line bets. Returns the pages' view.
PagedScrollView* BuildPaytablePages(GameObject* board, Vec2 size, const CSMachineData& machine,
                                    CSBottomPanel* bet = nullptr);

}  // namespace slots
