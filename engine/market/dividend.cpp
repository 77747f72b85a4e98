/*
 * Picks a company that some seat holds shares of, prices a per-share dividend from its share
 * price, lists the holders in the dividend dialog, then credits Cash and NetWorth of each seat
 * still playing. Each money step runs in Resume_next, so a failing computation does not abort the
 * square: a seat whose amount failed is neither listed nor paid.
 */
#include "market/dividend.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/format.h"
#include "engine.h"
#include "squares/squares.h"

namespace vm {

namespace {

// An unheld company returns false and uses up one of the six tries.
bool Has_holder(const Game& g, int c) {
    for (int s = 1; s <= Seats; ++s)
        if (g.SharesHeld[s][c] > Money()) return true;
    return false;
}

}  // namespace

std::string Dividend_heading(const Game& g, int c, Money per_share) {
    return g.CompanyName[c] + " (" + std::to_string(c) +
           ") has decided to offer a share dividend! Each shareholder is offered " + Format_amount(per_share) +
           " per share.";
}

std::string Dividend_line(const Game& g, int seat, Money paid) {
    return g.PlayerName[seat] + " is offered: " + Format_amount(paid);
}

void Share_dividend_square(Engine& e) {
    Game& g = e.game;
    int company = 0;
    // The loop stops at the first held company, so it makes at most six draws; company stays 0
    // when all six miss.
    for (int attempt = 0; attempt < 6 && company == 0; ++attempt) {
        const int c = Draw_int(*e.random, 1, Companies);
        if (Has_holder(g, c)) company = c;
    }

    DividendNotice notice;
    if (company == 0) {
        notice.title = "No dividend!";
        notice.heading = "\nThis time, there will be\nno share dividend.";
        e.table->Show_dividend(notice);
        return;
    }

    const double p = g.SharePrice[company].to_double();
    const double r = e.draw();
    Money per_share;
    // Example: p = 200, r = 0.5 gives Int(10) + Int(11) = 21 per share. If this step fails, the
    // square ends with nothing shown and nobody paid.
    if (!Resume_next([&] {
            per_share = Money::whole(static_cast<std::int64_t>(Int(p * 5 / 100) + Int(r * p * 10 / 100 + 1)));
        }))
        return;

    std::array<Money, Seats + 1> paid{};
    std::array<bool, Seats + 1> known{};
    const auto& held = std::as_const(g).SharesHeld;
    // Amounts are computed for every seat; a non-holder gets 0 and is left out of the list.
    for (int s = 1; s <= Seats; ++s) known[s] = Resume_next([&] { paid[s] = Int(held[s][company] * per_share); });

    notice.heading = Dividend_heading(g, company, per_share);
    int line = 1;
    for (int s = 1; s <= Seats; ++s)
        if (held[s][company] > Money() && known[s]) notice.lines[line++] = Dividend_line(g, s, paid[s]);
    e.table->Show_dividend(notice);

    for (int s = 1; s <= Seats; ++s) {
        // A seat that is no longer active is skipped even when its amount is known.
        if (!Is_active(g, s) || !known[s]) continue;
        Resume_next([&] { g.Cash[s] += paid[s]; });
        Resume_next([&] { g.NetWorth[s] += paid[s]; });
    }
}

}  // namespace vm
