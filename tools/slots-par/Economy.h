#pragma once
// slots-par --economy: the bonus wheel and the lobby's free coins a day,
// beside what an hour of play costs at each machine's lowest and highest bet.
namespace slots::par {

// Prints the table, or JSON with `json`; the process's exit status.
int PrintEconomy(bool json);

}  // namespace slots::par
