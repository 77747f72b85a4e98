// The three city price levels: rents (consumer price index), construction
// costs (construction index) and site prices (site price index).
//
// Each procedure reads PropertyTrend as the market's momentum, picks a whole
// percentage x (0 = none), stores it back in PropertyTrend, rescales its price
// tables by x (keeping three significant digits), revalues the players'
// holdings where the tables are theirs, reports the change, rebases its index
// ring when slot 0 has passed 1000, and returns x. The turn writes the new
// index level into the ring (market/rates_step.h). NetWorth is left alone:
// the turn recomputes it from its parts.
//
// Order of draws of every property procedure (3 or 4 draws):
//  1. the size class a (Draw_int 1..100);
//  2. the direction draw ("up p": up when the draw exceeds 1 - p, else down);
//  3. the keep draw (a draw above k cancels the direction);
//  4. the percentage, Draw_int over the range of the size table's cell, only
//     when the direction was kept and the cell is not 0.
#pragma once

#include <cstdint>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// Rents: every BuildingFee and MainBuildingFee; ConsumerPriceIndex is rebased.
// Returns the change in percent (0 = none). Shown when MsgConsumerPrices is on.
std::int16_t Change_rents(Engine& e);

// Construction costs: every InfrastructureCost, BuildingCost and
// MainBuildingCost, then every BuildingsValue; ConstructionIndex is rebased.
// Shown when MsgConstructionPrices is on.
std::int16_t Change_construction_costs(Engine& e);

// Site prices: every SitePrice, then every SitesValue; SitePriceIndex is
// rebased. Shown when MsgSitePrices is on.
std::int16_t Change_site_prices(Engine& e);

// A price table value changed by `percent` keeping three significant digits:
// u = 10^(digits of the whole part - 3), at least 1; the result is
// Int(Int(v / u) × (1 + percent / 100)) × u, computed exactly.
// 250,000 +10% → 275,000; 123,456,789 +10% → 135,000,000; 999 +10% → 1,098.
// Throws MoneyOverflow when the result does not fit.
Money Rescale_three_digits(Money v, int percent);

// Every seat's BuildingsValue from the current construction costs: the
// infrastructure installed on each owned site, the district's apartments and
// shops counted once for the first owned company of a run of the same
// district, and k main-building levels as k² × MainBuildingCost.
void Recompute_buildings_value(Game& g);

// Every seat's SitesValue as the sum of the SitePrice of its sites.
void Recompute_sites_value(Game& g);

}  // namespace vm
