/*
 * Maps companies to districts through a table of district starts, finds the next seat still in
 * play, and sums each seat's net worth from its parts.
 */
#include "state/game.h"

namespace vm {

namespace {
// First company of each district 1..8, and one past the last.
constexpr int DistrictStart[Districts + 2] = {0, 1, 4, 7, 11, 15, 18, 21, 25};
}  // namespace

std::int16_t District_of(int company) {
    if (company < 1 || company > Companies) return 0;
    // Scans downward so the first start not above the company wins; e.g. company 5 passes
    // districts 8..3 and stops at district 2 (start 4).
    for (int d = Districts; d >= 1; --d)
        if (company >= DistrictStart[d]) return static_cast<std::int16_t>(d);
    return 0;
}

int First_company_of(int district) { return (district >= 1 && district <= Districts) ? DistrictStart[district] : 0; }

int Last_company_of(int district) {
    if (district < 1 || district > Districts) return -1;
    return district == Districts ? Companies : DistrictStart[district + 1] - 1;
}

std::int16_t Next_seat(const Game& g) {
    int s = g.CurrentPlayer;
    for (int i = 0; i < Seats; ++i) {
        // A seat past LastSeat or below 1 wraps to 1; Seats tries give every seat one look.
        s = (s >= g.LastSeat || s < 1) ? 1 : s + 1;
        if (g.PlayerKind[s] != Out) return static_cast<std::int16_t>(s);
    }
    return g.CurrentPlayer;
}

Money Net_worth_of(const Game& g, int s) {
    return g.Cash[s] + g.SitesValue[s] + g.BuildingsValue[s] + g.SharesValue[s] + g.Bonds[s] * Money(1000000) - g.Loans[s];
}

void Recompute_net_worth(Game& g) {
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s)
        if (g.PlayerKind[s] != Out) Resume_next([&] { g.NetWorth[s] = Net_worth_of(g, s); });
}

}  // namespace vm
