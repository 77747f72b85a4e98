// The invariants of a game between two turns, checked on demand (the tests'
// whole games, the simulator's --check).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/game.h"

namespace vm {

// Returns "" when the game keeps every invariant below, else a description of
// the first one broken (seat, company or district named, with the amounts):
//  - LastSeat lies in 1..4;
//  - every company: SharePrice ≥ 1, AskPrice ≥ SharePrice + 1, its owner a seat
//    in the game (or nobody), MainBuildings within 0..MainBuildingMax;
//  - every district: each building row within 0..BuildingMax, and no
//    buildings in a district where nobody owns a site;
//  - every seat in the game: Cash ≥ 0, Loans ≥ 0; NetWorth = Cash + SitesValue
//    + BuildingsValue + SharesValue + Bonds × 1,000,000 − Loans; Bonds = its
//    cells of BondOwner; SitesOwned and SitesValue = the count and the summed
//    SitePrice of its companies; BuildingsOwned = the apartments and shops of
//    the districts whose first owned site is its own, plus the main-building
//    levels of its sites;
//  - every seat out of the game (or never in it) owns nothing: no site, no
//    shares, no bonds, no cash, no loans, no buildings.
std::string Check_invariants(const Game& g);

// The same check for a game checked again and again (after every turn),
// without walking the whole bond grid each time: the checker keeps the grid as
// it saw it last and the number of cells each seat held in it, and recounts
// only the loans whose cells changed since. Its answer is that of
// Check_invariants, message for message, for any sequence of states, also of
// different games.
class InvariantChecker {
public:
    std::string Check(const Game& g);

private:
    Table2<std::uint8_t, BondLoans, BondSeries> seen_{};  // the grid at the last check
    std::array<std::int64_t, Seats + 1> bonds_{};         // cells of each seat in seen_
};

}  // namespace vm
