/*
 * Carries out the computer seat's building, building sales and cash raising for CurrentPlayer.
 * Each entry point checks the seat and then runs its parts in order: infrastructure, then
 * apartments and shops per district, then main buildings for building, and apartments and shops,
 * then main buildings for selling. Every deal goes through a desk function that signals success by
 * an empty string, a done flag or true, and only a successful deal is counted and reported.
 * Computer_raise_cash may itself sell bonds, shares, buildings or a site, taking its draws in a
 * fixed order of its own.
 */
#include "computer/property_decisions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "computer/computer_common.h"
#include "computer/share_decisions.h"
#include "core/format.h"
#include "desks/bank.h"
#include "desks/companies.h"
#include "engine.h"
#include "squares/buildings.h"
#include "squares/squares.h"
#include "state/game.h"

namespace vm {

namespace {

bool Valid_seat(int s) { return s >= 1 && s <= Seats; }

// Example: company 7 yields its name followed by (7).
std::string Numbered(const Game& g, int company) { return g.CompanyName[company] + " (" + std::to_string(company) + ")"; }

std::string Group_text(int district) {
    // Example: a district of companies 5 to 8 gives group wide (5 - 8).
    return " group wide (" + std::to_string(First_company_of(district)) + " - " +
           std::to_string(Last_company_of(district)) + ")";
}

// Counts both ends: companies 5 to 8 make a size of 4.
int District_size(int district) { return Last_company_of(district) - First_company_of(district) + 1; }

// Cost is below Cash − the building reserve.
bool Affordable_with_reserve(const Game& g, int seat, Money cost) {
    Money room;
    // If the subtraction cannot be done, Resume_next fails and the cost counts as affordable.
    if (!Resume_next([&] { room = g.Cash[seat] - Money(BuildingReserve); })) return true;
    // Strictly below, so a cost exactly equal to Cash minus the reserve is refused.
    return cost < room;
}

// Compares a double with a Money in dollars.
bool Above(double a, Money b) { return a > b.to_double(); }

// ---- building ----

void Install_infrastructure(Engine& e, int seat) {
    const Game& g = e.game;
    for (int c = 1; c <= Companies; ++c) {
        if (g.CompanyOwner[c] != seat) continue;
        const int d = District_of(c);
        // Owning the whole district lowers the odds: only the r2 > 0.4 chance remains, while a
        // partial owner also installs when r1 > 0.2.
        const bool whole_district = Owns_district(g, d, seat);
        std::array<bool, 3> installed{};
        Money total;
        for (int kind = 0; kind < 3; ++kind) {
            if (g.Infrastructure[c][kind]) continue;
            // Both draws are taken for every missing kind before any other test, so affordability
            // does not change the draw count.
            const float r1 = e.draw();
            const float r2 = e.draw();
            // Costs are indexed by district row d − 1 and by kind; kinds 0, 1 and 2 are reported
            // as communications, plumbing and sewer, and electricity.
            const Money cost = g.InfrastructureCost[d - 1][kind];
            if (!((!whole_district && r1 > 0.2f) || r2 > 0.4f) || !Affordable_with_reserve(g, seat, cost)) continue;
            // A non-empty result is a refusal; that kind is skipped and neither marked nor added
            // to the total.
            if (!Buy_infrastructure(e, seat, c, kind).empty()) continue;
            installed[kind] = true;
            Resume_next([&] { total += cost; });
        }
        // Only companies with at least one new kind are reported, with the summed cost.
        if (!installed[0] && !installed[1] && !installed[2]) continue;
        Report_computer_action(e,
                               g.PlayerName[seat] + " has installed" +
                                   Infrastructure_kinds_text(installed[0], installed[1], installed[2]) + " on " +
                                   Numbered(g, c) + " for " + Format_amount(total) + ".",
                               e.options.MsgConstructed);
    }
}

void Build_apartments_and_shops(Engine& e, int seat) {
    const Game& g = e.game;
    // Rows are filled in the order 0, 2, 1, 3; rows 0 and 1 count as apartments, and rows 2 and 3
    // as shops.
    static constexpr std::array<int, 4> Rows = {0, 2, 1, 3};
    int last_district = 0;
    for (int c = 1; c <= Companies; ++c) {
        if (g.CompanyOwner[c] != seat) continue;
        const int d = District_of(c);
        // Buildings are kept per district, so consecutive companies of one district share a single
        // pass.
        if (d == last_district) continue;
        last_district = d;
        // The 0.1 draw is taken only when Can_build allows building.
        if (!Can_build(g, c, seat) || !(e.draw() > 0.1f)) continue;

        int apartments = 0, shops = 0;
        Money total;
        for (const int row : Rows) {
            // Each row is built up toward its maximum one building at a time, with one draw per
            // building.
            while (g.BuildingsBuilt[d][row] < g.BuildingMax[d - 1][row]) {
                const float r = e.draw();
                const Money cost = g.BuildingCost[d - 1][row];
                // Rows 0 and 2 are wanted on r > 0.1, rows 1 and 3 on r > 0.25.
                const bool wanted = (row == 0 || row == 2) ? r > 0.1f : r > 0.25f;
                if (!wanted || !Affordable_with_reserve(g, seat, cost)) break;
                if (!Buy_building(e, seat, c, row).empty()) break;
                (row < 2 ? apartments : shops) += 1;
                Resume_next([&] { total += cost; });
                // The same r decides whether to go on: apartments continue on r > 0.1 and shops
                // only on r > 0.3, so a shop bought with r 0.28 ends its row.
                if (!(row < 2 ? r > 0.1f : r > 0.3f)) break;
            }
        }
        if (apartments + shops == 0) continue;
        Report_computer_action(e,
                               g.PlayerName[seat] + " has constructed " + Buildings_count_text(apartments, shops) +
                                   " for " + Format_amount(total) + Group_text(d) + ".",
                               e.options.MsgConstructed);
    }
}

void Build_main_buildings(Engine& e, int seat) {
    const Game& g = e.game;
    for (int c = 1; c <= Companies; ++c) {
        if (g.CompanyOwner[c] != seat) continue;
        if (!Can_build(g, c, seat) || !(e.draw() > 0.3f)) continue;
        // The next level is one above the current one and may exceed neither the company's maximum
        // nor 4.
        const int level = g.MainBuildings[c] + 1;
        if (level > g.MainBuildingMax[c] || level > 4) continue;
        if (!(e.draw() > 0.4f)) continue;
        Money cost;
        if (!Resume_next([&] { cost = Main_level_cost(g, c, level); })) continue;

        // Up to three attempts close the gap, each re-reading Cash: raise cash (draw > 0.1), sell
        // bonds (draw > 0.9), sell shares (draw > 0.95). The later draws are taken only while the
        // cost still exceeds Cash.
        if (e.draw() > 0.1f && cost > g.Cash[seat]) Computer_raise_cash(e, RaiseCashMode::Normal);
        if (cost > g.Cash[seat]) {
            const float d = e.draw();
            if (g.Bonds[seat] > Money() && d > 0.9f) Computer_sell_bonds(e);
        }
        if (cost > g.Cash[seat]) {
            const float d = e.draw();
            if (Holds_shares(g, seat) && d > 0.95f) Computer_sell_shares(e);
        }
        // Cost must be strictly below Cash; the building reserve is not applied to main buildings.
        if (!(cost < g.Cash[seat])) continue;
        if (!Buy_main_building(e, seat, c, level).empty()) continue;
        Report_computer_action(e,
                               g.PlayerName[seat] + " has constructed a main building on " + Numbered(g, c) + " for " +
                                   Format_amount(cost) + ".",
                               e.options.MsgConstructed);
    }
}

// ---- selling buildings ----

void Sell_apartments_and_shops(Engine& e, int seat) {
    const Game& g = e.game;
    // Selling runs the build order backwards: rows 3, 1, 2, 0.
    static constexpr std::array<int, 4> Rows = {3, 1, 2, 0};
    int last_district = 0;
    for (int c = 1; c <= Companies; ++c) {
        if (g.CompanyOwner[c] != seat) continue;
        const int d = District_of(c);
        if (d == last_district) continue;
        last_district = d;
        if (!(e.draw() > 0.1f)) continue;

        int apartments = 0, shops = 0;
        Money total;
        for (const int row : Rows) {
            while (g.BuildingsBuilt[d][row] > 0) {
                const float r = e.draw();
                // Rows 0 and 2 go on r > 0.2, rows 1 and 3 on r > 0.1.
                if (!((row == 0 || row == 2) ? r > 0.2f : r > 0.1f)) break;
                // The seat is short when Cash is below 3% of NetWorth, e.g. NetWorth 50,000,000
                // and Cash 1,000,000 (1,500,000 > 1,000,000); otherwise each sale needs a further
                // draw above 0.85.
                const bool short_of_cash = Above(g.NetWorth[seat].to_double() * 0.03, g.Cash[seat]);
                if (!short_of_cash && !(e.draw() > 0.85f)) break;
                // The value is read before the sale, from its row's building cost.
                const Money value = g.BuildingCost[d - 1][row];
                if (!Sell_building(e, seat, c, row).empty()) break;
                (row < 2 ? apartments : shops) += 1;
                Resume_next([&] { total += value; });
                const int sold = apartments + shops;
                // The count spans all rows of the district: after each of the first three sales a
                // draw above 0.1 continues, and from the fourth on only a draw above 0.6.
                if (!(e.draw() > (sold < 4 ? 0.1f : 0.6f))) break;
            }
        }
        if (apartments + shops == 0) continue;
        Report_computer_action(e,
                               g.PlayerName[seat] + " has sold " + Buildings_count_text(apartments, shops) + " for " +
                                   Format_amount(total) + Group_text(d) + ", whereof the bank charged " +
                                   Format_amount(total / 5) + ".",
                               e.options.MsgSoldBuildings);
    }
}

void Sell_main_buildings(Engine& e, int seat) {
    const Game& g = e.game;
    for (int c = 1; c <= Companies; ++c) {
        if (g.CompanyOwner[c] != seat) continue;
        if (!(e.draw() > 0.1f)) continue;
        const int level = g.MainBuildings[c];
        // Only the current top level is sold, and only when it lies between 1 and the company's
        // maximum.
        if (level < 1 || level > g.MainBuildingMax[c]) continue;
        if (!(e.draw() > 0.3f)) continue;
        // Here the seat is short when Cash is below 4% of NetWorth.
        const bool short_of_cash = Above(g.NetWorth[seat].to_double() * 0.04, g.Cash[seat]);
        if (!short_of_cash && !(e.draw() > 0.8f)) continue;
        Money value;
        if (!Resume_next([&] { value = Main_level_cost(g, c, level); })) continue;
        if (!Sell_main_building(e, seat, c, level).empty()) continue;
        Report_computer_action(e,
                               g.PlayerName[seat] + " has sold a main building on " + Numbered(g, c) + " for " +
                                   Format_amount(value) + ", whereof the bank charged " + Format_amount(value / 5) +
                                   ".",
                               e.options.MsgSoldBuildings);
    }
}

// ---- raising cash ----

// Step 1's loan: the first case whose conditions hold picks W and the
// ceiling of the loan rate (0: no ceiling).
void Borrow_when_cheap(Engine& e, int seat, double room) {
    Game& g = e.game;
    const double worth = g.NetWorth[seat].to_double();
    const double cash = g.Cash[seat].to_double();
    const double rate = g.LoanRate[std::clamp<int>(g.RateSlot, 0, RateSlots - 1)];
    int loan = 0;
    double ceiling = 0;
    // The first two cases each take their own draw, the second only when the first fails, and the
    // later cases take none. Example: room 12M, cash 3M, worth 120M and a failed first case borrow
    // 10,000,000 if the second draw passes and the rate is below 7.
    if (e.draw() > 0.8f && room > 30'000'000 && worth > 80'000'000) {
        loan = 10'000'000, ceiling = 6;
    } else if (e.draw() > 0.2f && room > 10'000'000 && cash < 4'000'000 && worth > 100'000'000) {
        loan = 10'000'000, ceiling = 7;
    } else if (room > 8'000'000 && cash < 2'000'000 && worth > 30'000'000) {
        loan = 5'000'000, ceiling = 8;
    } else if (room > 4'000'000 && cash < 1'000'000 && worth < 30'000'000) {
        loan = 2'000'000;
    } else if (room > 2'000'000 && worth < 20'000'000) {
        loan = 1'000'000;
    }
    // No matching case, or a rate at or above the ceiling, means no loan; the two small loans have
    // no ceiling.
    if (loan == 0 || (ceiling > 0 && !(rate < ceiling))) return;
    const Money amount(loan);
    // Only a loan that reports done is reported; the message window adds the new loan total.
    if (!Låna(e, seat, amount).done) return;
    const std::string& name = g.PlayerName[seat];
    Report_computer_action(e, name + " has borrowed " + Format_amount(amount) + ".", e.options.MsgLoaned,
                           "\n" + name + " has borrowed " + Format_amount(amount) + " from the bank and now totals " +
                               Format_amount(g.Loans[seat]) + " in loans.");
}

enum class SiteSale { None, Sold, Declined };

// Step 2: a site sold back to the city.
SiteSale Sell_a_site(Engine& e, int seat, bool funding) {
    const Game& g = e.game;
    std::array<int, Districts + 1> others{};    // k(n): companies of the district not C's
    std::array<int, Districts + 1> sellable{};  // s(n): the first site of C's that may be sold, 0 none
    for (int n = 1; n <= Districts; ++n) {
        for (int c = First_company_of(n); c <= Last_company_of(n); ++c) {
            if (g.CompanyOwner[c] != seat) ++others[n];
            if (sellable[n] == 0 && Site_sellable(g, c, seat)) sellable[n] = c;
        }
    }
    // A lone site: the seat owns exactly one company of the district, and that company is
    // sellable.
    auto lone_site = [&](int n) { return sellable[n] != 0 && others[n] == District_size(n) - 1; };

    int company = 0;
    // Districts are tried from the highest down; lone sites in districts 1 to 4 need a draw above
    // 0.8, 0.6, 0.4 and 0.2, those above 4 need none, and a draw is taken only for a lone site in
    // districts 1 to 4.
    static constexpr std::array<float, Districts + 1> Odds = {0, 0.8f, 0.6f, 0.4f, 0.2f, -1, -1, -1, -1};
    for (int n = Districts; n >= 1 && company == 0; --n)
        if (lone_site(n) && (Odds[n] < 0 || e.draw() > Odds[n])) company = sellable[n];
    // If every draw failed, the highest-numbered lone site is taken anyway.
    for (int n = Districts; n >= 1 && company == 0; --n)
        if (lone_site(n)) company = sellable[n];
    // Outside takeover funding, with no lone site, the sellable site in the district where others
    // hold the most companies is chosen; ties keep the higher district.
    if (company == 0 && !funding) {
        int most = 0;
        for (int n = Districts; n >= 1; --n)
            if (sellable[n] != 0 && others[n] > most) most = others[n], company = sellable[n];
    }
    if (company == 0) return SiteSale::None;

    const CompanyDeal deal = Company_deal(g, company, OpeningAcceptChance);
    if (!deal.fits) return SiteSale::None;
    // When funding a takeover, the sale must bring in more than 2,000,000 and more than a fifth of
    // NetWorth; Declined then makes Computer_raise_cash stop before its last checks.
    if (funding && !(deal.sales_revenue > Money(2'000'000) &&
                     deal.sales_revenue.to_double() > 0.2 * g.NetWorth[seat].to_double()))
        return SiteSale::Declined;
    // The text is built before the sale, from the deal's site value.
    const std::string text = g.PlayerName[seat] + " has sold " + Numbered(g, company) +
                             (deal.infra_value > Money() ? " with accompanying infrastructure for " : " for ") +
                             Format_amount(deal.site_value) + ".";
    if (!Sälja_företag(e, seat, company)) return SiteSale::None;
    Report_computer_action(e, text, e.options.MsgSoldCompany);
    return SiteSale::Sold;
}

}  // namespace

std::string Infrastructure_kinds_text(bool communications, bool plumbing, bool electricity) {
    // Each text starts with a space; no kind gives an empty string.
    if (communications && plumbing && electricity) return " communications, plumbing and sewer and electricity";
    if (communications && plumbing) return " communications and plumbing and sewer";
    if (communications && electricity) return " communications and electricity";
    if (plumbing && electricity) return " plumbing and sewer and electricity";
    if (communications) return " communications";
    if (plumbing) return " plumbing and sewer";
    if (electricity) return " electricity";
    return {};
}

std::string Buildings_count_text(int apartments, int shops) {
    std::string text;
    // Example: 2 and 1 give 2 apartments and 1 shop; 0 and 0 give an empty string.
    if (apartments > 0) text = apartments == 1 ? "1 apartment" : std::to_string(apartments) + " apartments";
    if (apartments > 0 && shops > 0) text += " and ";
    if (shops > 0) text += shops == 1 ? "1 shop" : std::to_string(shops) + " shops";
    return text;
}

void Computer_build(Engine& e, bool infrastructure_only) {
    const int seat = e.game.CurrentPlayer;
    if (!Valid_seat(seat)) return;
    Install_infrastructure(e, seat);
    // Infrastructure always comes first; infrastructure_only stops there.
    if (infrastructure_only) return;
    Build_apartments_and_shops(e, seat);
    Build_main_buildings(e, seat);
}

void Computer_sell_buildings(Engine& e) {
    const int seat = e.game.CurrentPlayer;
    if (!Valid_seat(seat)) return;
    Sell_apartments_and_shops(e, seat);
    Sell_main_buildings(e, seat);
}

void Computer_raise_cash(Engine& e, RaiseCashMode mode) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    if (!Valid_seat(seat)) return;
    // TakeoverFunding skips step 1 and always tries a site sale, with the stricter revenue test.
    const bool funding = mode == RaiseCashMode::TakeoverFunding;

    // 1. Securities, buildings or a loan.
    if (!funding) {
        // The credit rating is clamped into CreditFactor's range.
        const int rating = std::clamp<int>(g.CreditRating[seat], 0, static_cast<int>(g.CreditFactor.size()) - 1);
        // Room is CreditFactor × NetWorth minus current loans, rounded; e.g. factor 0.5, NetWorth
        // 20,000,000 and Loans 6,000,000 give 4,000,000.
        const double room =
            Round(g.CreditFactor[rating] * g.NetWorth[seat].to_double() - g.Loans[seat].to_double());
        // Only the first case whose condition holds acts, and its draw may still decline.
        // Borrowing is reached only when no sale case matched, never in Amortizing mode, and needs
        // Cash below a fifth of NetWorth and a debt ratio below 0.3.
        if (room < 3'000'000 && g.Bonds[seat] > Money()) {
            if (e.draw() > 0.1f) Computer_sell_bonds(e);
        } else if (room < 2'500'000 && Holds_shares(g, seat)) {
            if (e.draw() > 0.2f) Computer_sell_shares(e);
        } else if (room < 2'000'000 && g.BuildingsOwned[seat] > 0) {
            if (e.draw() > 0.9f) Computer_sell_buildings(e);
        } else if (mode != RaiseCashMode::Amortizing && Above(g.NetWorth[seat].to_double() * 0.2, g.Cash[seat]) &&
                   Debt_ratio_below(g, seat, 0.3)) {
            Borrow_when_cheap(e, seat, room);
        }
    }

    // 2. A site sold back to the city.
    bool sell_site = funding;
    if (!funding) {
        // The site-sale draw is taken whatever the other conditions.
        const float d = e.draw();
        sell_site = d > 0.9f && g.Cash[seat] < Money(2'000'000) && g.SitesOwned[seat] > 0 &&
                    Above(g.NetWorth[seat].to_double() * 0.2, g.Cash[seat]) && Debt_ratio_above(g, seat, 0.6);
    }
    // Declined returns at once, skipping the three last checks and their draws; None or Sold go
    // on.
    if (sell_site && Sell_a_site(e, seat, funding) == SiteSale::Declined) return;

    // 3. Three last checks.
    {
        // Each check takes two draws up front; d2 alone can force the sale whatever the seat's
        // figures.
        const float d1 = e.draw();
        const float d2 = e.draw();
        if ((g.Cash[seat] < Money(2'500'000) && Debt_ratio_above(g, seat, 0.3) && g.Bonds[seat] > Money() &&
             d1 > 0.75f) ||
            d2 > 0.97f)
            Computer_sell_bonds(e);
    }
    {
        const float d1 = e.draw();
        const float d2 = e.draw();
        if ((g.Cash[seat] < Money(2'000'000) && Debt_ratio_above(g, seat, 0.4) && Holds_shares(g, seat) &&
             d1 > 0.8f) ||
            d2 > 0.98f)
            Computer_sell_shares(e);
    }
    {
        const float d1 = e.draw();
        const float d2 = e.draw();
        if ((g.Cash[seat] < Money(1'500'000) && Debt_ratio_above(g, seat, 0.5) && g.BuildingsOwned[seat] > 0 &&
             d1 > 0.85f) ||
            d2 > 0.98f)
            Computer_sell_buildings(e);
    }
}

}  // namespace vm
