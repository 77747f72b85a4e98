/*
 * Handles a seat stopping on a site that another seat owns. Land_on_owned_site first draws the
 * nights, using Night_class and NightTable, but only when the fee per night is positive. It then
 * builds the dialog record with Rent_visit and shows it. Afterwards Settle_visit moves the fee
 * from payer to owner and raises the company's share price through Visit_price_change and
 * Apply_price_change. The nights are therefore drawn before the dialog, and all payments and
 * settlement draws come after it.
 */
#include "squares/rent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/format.h"
#include "engine.h"
#include "market/stock_market.h"
#include "squares/buildings.h"
#include "squares/sites.h"
#include "state/game.h"

namespace vm {

int Night_class(const Game& g, int company) {
    // An invalid company gives class 0.
    if (company < 1 || company > Companies) return 0;
    const int d = District_of(company);
    bool district_built = false;
    for (int row = 0; row < 4; ++row)
        if (g.BuildingsBuilt[d][row] > 0) district_built = true;
    // Any apartment or shop in the district adds 1: two main buildings in a built-up district give
    // k = 3.
    return std::clamp(g.MainBuildings[company] + (district_built ? 1 : 0), 0, 5);
}

int Draw_nights(Engine& e, int k) {
    k = std::clamp(k, 1, 5);
    // For k = 1, Int(d × 2 + 1) gives 1 or 2 nights from one draw.
    if (k == 1) return static_cast<int>(std::floor(static_cast<double>(e.draw()) * 2 + 1));
    const NightOdds& odds = NightTable[k];
    // Each test takes a fresh draw and the loop stops at the first that passes. For k = 2, a first
    // draw above 0.95 gives 1 night; otherwise a second draw above 0.4 gives 2; otherwise a third
    // above 0.15 gives 3; otherwise 4.
    for (int i = 0; i < odds.tests; ++i)
        if (e.draw() > odds.above[i]) return i + 1;
    return odds.tests + 1;
}

Money Visit_price_change(Money share_price, Money fee, float r) {
    const Money base = Int(share_price / 100 * 5);
    const double p = share_price.to_double();
    const double v = fee.to_double();
    double extra;
    if (v >= 100'000'000'000.0) {
        extra = static_cast<double>(r) * p / 1000 * 5;
    } else {
        double d = 50'000;
        // D is 50,000 below 1,000,000 and grows tenfold with each tenfold of V: V = 2,000,000
        // gives D = 500,000.
        for (double limit = 1'000'000; v >= limit; limit *= 10) d *= 10;
        // Example: P = 100, V = 2,000,000, r = 0.6. The base is Int(5) = 5; the extra is 0.6 ×
        // (0.5 × 2,000,000 / 500,000) = 1.2, floored to 1; the price rises by 6.
        extra = static_cast<double>(r) * (p / 1000 * 5 * v / d);
    }
    return base + Money::whole(static_cast<std::int64_t>(std::floor(extra)));
}

int Night_count_interval_ms(const RentVisit& visit, int counter) {
    // Example: after 3 nights the next tick waits 710 ms with fast_count and 1,100 ms without.
    return visit.fast_count ? counter * 70 + 500 : counter * 100 + 800;
}

RentVisit Rent_visit(const Game& g, int payer, int company, int nights) {
    RentVisit v;
    // An out-of-range payer or company returns a default visit.
    if (company < 1 || company > Companies || payer < 1 || payer > Seats) return v;
    v.payer = payer;
    v.owner = g.CompanyOwner[company];
    v.company = company;
    v.computer = g.PlayerKind[payer] == Computer;
    v.service = g.CompanyKind[company] == 1;
    v.fee_per_night = Current_visitor_fee(g, company);
    v.no_buildings = v.fee_per_night <= Money();
    if (!v.no_buildings) {
        v.k = Night_class(g, company);
        v.symbols = 2 * v.k;
        // Up to k = 3, all 2k symbols fit one row; from k = 4 they split into two rows of k (k = 4
        // gives 8 symbols, 4 per row).
        v.symbols_per_row = v.k <= 3 ? 2 * v.k : v.k;
        v.nights = nights;
        // If nights × fee per night cannot be computed, fee keeps its default value.
        Resume_next([&] { v.fee = v.fee_per_night * static_cast<std::int64_t>(nights); });
    }
    v.welcome_text = "Welcome to " + g.CompanyName[company] + "!";
    const std::string owner_name = v.owner >= 1 && v.owner <= Seats ? g.PlayerName[v.owner] : std::string();
    v.owner_text = "The business owner is " + owner_name;
    v.nights_text = "The number of nights " + g.PlayerName[payer] + " stays";
    v.cost_caption = "This visit costs you";
    v.cost_text = Format_amount(v.fee);
    v.no_fee_text = "No buildings -\nno visitor's fee!";
    v.first_count_ms = 1500;
    v.fast_count = g.MainBuildings[company] >= 3;
    v.computer_delay_ms = 4000;
    return v;
}

void Settle_visit(Engine& e, const RentVisit& v) {
    Game& g = e.game;
    // Returns for a visit with no buildings, a fee of 0 or less, or an out-of-range payer or
    // owner; no draw is taken in these cases.
    if (v.no_buildings || v.fee <= Money()) return;
    if (v.payer < 1 || v.payer > Seats || v.owner < 1 || v.owner > Seats) return;
    const Money fee = v.fee;
    Pay_or_borrow(e, v.payer, fee, VisitorFeeOdds);
    Resume_next([&] { g.NetWorth[v.payer] -= fee; });
    Resume_next([&] { g.Cash[v.owner] += fee; });
    Resume_next([&] { g.NetWorth[v.owner] += fee; });

    // The share draw comes after the payments, so Pay_or_borrow's draw always precedes it.
    const float r = e.draw();
    // A rise that cannot be computed leaves the price alone.
    if (Resume_next([&] { g.PriceChange[v.company] = Visit_price_change(g.SharePrice[v.company], fee, r); }))
        Apply_price_change(e, v.company);
}

void Land_on_owned_site(Engine& e) {
    const Game& g = e.game;
    const int payer = g.CurrentPlayer;
    const int c = g.CurrentCompany;
    if (payer < 1 || payer > Seats || c < 1 || c > Companies) return;
    const int owner = g.CompanyOwner[c];
    if (owner == 0 || owner == payer) return;

    int nights = 0;
    // Nights are drawn only when a fee per night exists, matching Rent_visit's no_buildings case,
    // so a free visit takes no draw.
    if (Current_visitor_fee(g, c) > Money()) nights = Draw_nights(e, Night_class(g, c));
    const RentVisit visit = Rent_visit(g, payer, c, nights);
    e.table->Show_rent_visit(visit);
    Settle_visit(e, visit);
}

}  // namespace vm
