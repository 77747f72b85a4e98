// A computer player's property decisions: building (infrastructure,
// apartments and shops, main buildings), selling buildings, and raising cash
// by a loan, by selling securities or buildings, or by selling a site back to
// the city. Every purchase and sale goes through the rules of the buildings
// window, the bank and the companies desk (Buy_infrastructure, Buy_building,
// Buy_main_building, Sell_building, Sell_main_building, Låna, Sälja_företag),
// so a computer player pays what a person pays. Everything acts for
// CurrentPlayer (C below). The purchase of a free site is Dator_köpa_tomt
// (squares/sites.h).
//
// Log lines go to the message log; with the action's message option on
// (MsgConstructed, MsgSoldBuildings, MsgLoaned, MsgSoldCompany) the money
// panels are refreshed and the message window shows a line feed followed by
// the text.
#pragma once

#include <string>

#include "core/money.h"

namespace vm {

struct Engine;

// The cash a computer player keeps when it installs infrastructure or builds
// apartments and shops: a building is paid only when its cost is below
// Cash − 1,000,000. Main buildings are paid without a reserve.
inline constexpr int BuildingReserve = 1'000'000;

// Computer_build(infrastructure only):
//  1. Infrastructure, on every site of C's in company order: each kind not
//     installed is installed when ((C does not own the whole district and a
//     draw r1 > 0.2) or a draw r2 > 0.4) and its cost is below Cash −
//     1,000,000; one log line per site: name + " has installed" + the kinds +
//     " on " + company (n) + " for " + total + ".".
//  2. With `infrastructure_only`, that is all.
//  3. Apartments and shops, per district at C's first company of it, when
//     C may build there (Can_build) and a draw > 0.1: rows 0, 2, 1, 3; in a
//     row, while it has room, a draw r builds one when (row 0 or 2 and r >
//     0.1, row 1 or 3 and r > 0.25) and the cost is below Cash − 1,000,000,
//     and the same r keeps building in the row when above 0.1 (rows 0, 1) or
//     0.3 (rows 2, 3). One log line per district.
//  4. Main buildings, per site of C's where C may build: with a draw > 0.3
//     and the next level allowed, a draw > 0.4 tries it; K = its cost. With a
//     draw > 0.1 and K above Cash, Computer_raise_cash(normal); still above:
//     with Bonds and a draw > 0.9, Computer_sell_bonds; still above: with
//     shares and a draw > 0.95, Computer_sell_shares; then built when K is
//     below Cash. At most one level per site and call.
// Draws, in order: per site and missing kind r1 then r2; per district where
// C may build the draw against 0.1, then one per building tried; per site
// where C may build the draw against 0.3, and when the next level exists the
// draw against 0.4; then the draw against 0.1 (always), the raise's draws,
// and while K is still above Cash the bond draw (always) with the sale's
// draws and the share draw (always) with the sale's draws.
void Computer_build(Engine& e, bool infrastructure_only);

// Computer_sell_buildings:
//  1. Apartments and shops, per district at C's first company of it with a
//     draw > 0.1: rows 3, 1, 2, 0; in a row, while it has buildings, a draw r
//     (row 0 or 2 above 0.2, row 1 or 3 above 0.1) and then NetWorth × 0.03 >
//     Cash or a new draw > 0.85 sells one at its cost less the bank's 20 %;
//     after a sale a new draw above 0.1 (above 0.6 from the fourth sale of the
//     district on) stays on the row. One log line per district.
//  2. Main buildings, per site of C's: with a draw > 0.1 and a standing
//     level, a draw > 0.3 and then NetWorth × 0.04 > Cash or a draw > 0.8
//     sells the top level. One log line per level sold.
// Draws, in order: per district of C's the draw against 0.1; per building
// tried r, the draw against 0.85 only when r passed and NetWorth × 0.03 is
// not above Cash, and after each sale the draw to stay; then per site of
// C's the draw against 0.1, with a standing level the draw against 0.3,
// and when it passed and NetWorth × 0.04 is not above Cash the draw against 0.8.
void Computer_sell_buildings(Engine& e);

// How Computer_raise_cash is called: normally; while the turn's driver
// repays loans (no new loan is taken); or to fund a takeover (the cash comes
// from selling a site, and only a sale worth the while is made).
enum class RaiseCashMode { Normal, Amortizing, TakeoverFunding };

// Computer_raise_cash(mode):
//  1. Except when funding a takeover, with A = Round(CreditFactor × NetWorth −
//     Loans), the room under the bank's limit: A < 3,000,000 with Bonds: a
//     draw > 0.1 sells bonds; else A < 2,500,000 with shares: a draw > 0.2
//     sells shares; else A < 2,000,000 with buildings: a draw > 0.9 sells
//     buildings; else, when not amortizing, with NetWorth × 0.2 > Cash and
//     the debt ratio below 0.3, the first case of the loan table picks a loan
//     W (10,000,000 / 10,000,000 / 5,000,000 / 2,000,000 / 1,000,000), taken
//     from the bank when the loan rate L is below its ceiling (6 / 7 / 8 /
//     none / none). Log: name + " has borrowed " + W + "."; the message
//     window: a line feed, name, " has borrowed ", W, " from the bank and now
//     totals ", Loans, " in loans.".
//  2. A site sold back to the city: always when funding a takeover, else with
//     a draw > 0.9, Cash < 2,000,000, a site, NetWorth × 0.2 > Cash and the
//     debt ratio above 0.6. Districts 8 down to 1: a district where C owns a
//     single sellable site is taken (districts 1..4 each with a draw: > 0.8,
//     0.6, 0.4, 0.2); failing that the first such district without a draw;
//     failing that (not when funding) the sellable site of the district where
//     C owns a site with the most companies not C's. Funding sells only when
//     the proceeds are above 2,000,000 and 0.2 × NetWorth, else the action
//     ends here. Log: name + " has sold " + company (n) + (" with accompanying
//     infrastructure for " or " for ") + SitePrice + ".".
//  3. Three checks, each with two draws d1, d2: (Cash < 2,500,000, debt ratio
//     > 0.3, Bonds and d1 > 0.75) or d2 > 0.97 sells bonds; (Cash < 2,000,000,
//     debt ratio > 0.4, shares and d1 > 0.8) or d2 > 0.98 sells shares;
//     (Cash < 1,500,000, debt ratio > 0.5, buildings and d1 > 0.85) or d2 >
//     0.98 sells buildings.
// Draws, in order: step 1's one draw of the branch taken (none for the loan
// table when not amortizing fails its conditions), in the loan table the
// draw of case 1 and, when case 1 does not apply, the draw of case 2; the
// sales' draws; step 2's draw (not when funding), the districts' draws,
// Sälja_företag's draws; step 3's two draws per check, each followed by the
// draws of the sale it makes.
void Computer_raise_cash(Engine& e, RaiseCashMode mode);

// The kinds of infrastructure in a log line: " communications", " plumbing
// and sewer and electricity" ...; empty when none.
std::string Infrastructure_kinds_text(bool communications, bool plumbing, bool electricity);

// "1 apartment", "3 apartments and 1 shop", "2 shops" ...
std::string Buildings_count_text(int apartments, int shops);

}  // namespace vm
