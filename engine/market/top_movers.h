// The top-movers panel of the board window: the three best and three worst
// shares of the last 30 moves and the exchange's change in the last move,
// computed as the texts the panel shows.
#pragma once

#include <array>
#include <string>

#include "records/message_log.h"
#include "state/game.h"

namespace vm {

// One rank of a list (labels lblAktie k, 12 + k, 18 + k for the best,
// 3 + k, 15 + k, 21 + k for the worst).
struct TopMoverRank {
    int company = 0;     // 0: the rank's labels are emptied
    std::string name;    // "Name (c)"
    std::string change;  // change over 30 moves in percent, "#0.0"
    std::string price;   // SharePrice as a plain number
};

// The label lblBörsförändring.
struct ExchangeChange {
    bool changes = false;  // false: the label keeps its text (MarketBefore 0)
    std::string text;      // "+0.20%", "-0.30%", "±0.00%"
    Rgb colour = 0;        // blue for a rise, red for a fall, black otherwise
};

inline constexpr Rgb RiseColour = Make_rgb(64, 64, 255);
inline constexpr Rgb FallColour = Make_rgb(255, 32, 32);

struct TopMovers {
    std::array<TopMoverRank, 3> best, worst;
    ExchangeChange exchange;
    // Companies left out of both lists because their price 30 moves ago is
    // not a positive number (no ratio can be formed; a damaged history).
    std::array<bool, Companies + 1> unrated{};
};

// What the panel shows for the game as it stands. The ratio of a company is
// PriceHistory[now][c] / PriceHistory[then][c] with now the slot of the last
// move and then the slot 30 moves earlier; on equal ratios the company with
// the higher number takes the better place. No draws.
TopMovers Show_top_movers(const Game& g);

}  // namespace vm
