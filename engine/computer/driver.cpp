/*
 * Implements the computer seat's turn as a chain of step functions that Computer_business calls in
 * a fixed order. The sell steps record what they did in a shared Marks that later steps read:
 * urgent forces amortizing, any sale skips the buying tables, and a building sale skips building.
 * Most steps take their draw before any other test, which keeps the number of draws consumed
 * largely independent of the figures. Decisions read a Figures snapshot in dollars, taken afresh
 * wherever an earlier deal may have changed it. Computer_turn wraps the business with the quit and
 * time-up checks, the net-worth refresh, the game-end test and the throw.
 */
#include "computer/driver.h"

#include <algorithm>
#include <string>

#include "computer/computer_common.h"
#include "computer/property_decisions.h"
#include "computer/share_decisions.h"
#include "computer/takeovers.h"
#include "core/format.h"
#include "desks/bank.h"
#include "engine.h"
#include "squares/squares.h"
#include "state/game.h"
#include "turn/game_end.h"
#include "turn/turn.h"

namespace vm {

namespace {

// The figures of one seat that the driver's tables read, in dollars.
struct Figures {
    // net_cash is cash − loans as a double, so it can go below zero.
    double cash, loans, worth, net_cash;
    int sites, buildings;
};

// Copies one seat's figures at the moment of the call; later deals do not update it, so callers
// take a new one after any action.
Figures Figures_of(const Game& g, int seat) {
    Figures f;
    f.cash = g.Cash[seat].to_double();
    f.loans = g.Loans[seat].to_double();
    f.worth = g.NetWorth[seat].to_double();
    f.net_cash = f.cash - f.loans;
    f.sites = g.SitesOwned[seat];
    f.buildings = g.BuildingsOwned[seat];
    return f;
}

// One million dollars, the unit of the rule thresholds below.
constexpr double M = 1'000'000;

// urgent forces step 7 to amortize; sold skips steps 9 and 10; sold_buildings skips step 11.
struct Marks {
    bool urgent = false, sold = false, sold_buildings = false;
};

// Step 4.
void Sell_bonds_step(Engine& e, int seat, Marks& marks) {
    const Game& g = e.game;
    // The draw is taken before the bonds test, so it is consumed even when the seat holds no
    // bonds.
    const float r = e.draw();
    const bool bonds = g.Bonds[seat] > Money();
    bool urgent = false, call = false;
    // The cases are tried in order, and only the first two mark the sale urgent; for example, r
    // 0.75 with bonds and a ratio of 0.32 takes the first, while r 0.97 with a ratio of 0.1
    // reaches only the third.
    if (bonds && r > 0.7f && Debt_ratio_above(g, seat, 0.3))
        call = urgent = true;
    else if (bonds && r > 0.6f && Debt_ratio_above(g, seat, 0.35) && g.Loans[seat] > Money(3'000'000))
        call = urgent = true;
    else if (bonds && r > 0.95f)
        call = true;
    if (!call) return;
    Computer_sell_bonds(e);
    marks.sold = true;
    // urgent is or-ed in, so a non-urgent sale never clears an earlier urgent mark.
    marks.urgent = marks.urgent || urgent;
}

// Step 5.
void Sell_shares_step(Engine& e, int seat, Marks& marks) {
    const Game& g = e.game;
    const float r = e.draw();
    const bool holds = Holds_shares(g, seat);
    // The urgent branch is tested first, so r 0.97 with a ratio of 0.5 sells as urgent rather than
    // through the plain r > 0.96 branch.
    if ((r > 0.9f && holds && Debt_ratio_above(g, seat, 0.35)) ||
        (r > 0.8f && holds && Debt_ratio_above(g, seat, 0.4) && g.Loans[seat] > Money(3'000'000))) {
        Computer_sell_shares(e);
        marks.sold = marks.urgent = true;
    } else if (r > 0.96f && holds) {
        Computer_sell_shares(e);
        marks.sold = true;
    }
}

// Step 6.
void Sell_buildings_step(Engine& e, int seat, Marks& marks) {
    const Game& g = e.game;
    const float r = e.draw();
    // All four conditions must hold; a sale here sets all three marks, so steps 9 to 11 are
    // skipped this turn.
    if (r > 0.7f && g.Cash[seat] < Money(1'500'000) && Debt_ratio_above(g, seat, 0.4) && g.BuildingsOwned[seat] > 0) {
        Computer_sell_buildings(e);
        marks.urgent = marks.sold = marks.sold_buildings = true;
    }
}

// Cash − the amortizing reserve is below Loans.
bool Short_of_loans(const Game& g, int seat) {
    // Example: Cash 5,000,000 and Loans 4,000,000 give 3,500,000 < 4,000,000, so the seat is
    // short.
    return g.Cash[seat].to_double() - 1'500'000 < g.Loans[seat].to_double();
}

// Step 7.
void Amortize_step(Engine& e, int seat, const Marks& marks) {
    Game& g = e.game;
    const float r = e.draw();
    // The draw has already been taken, so the count of draws is the same whether or not the seat
    // has loans.
    if (!(g.Loans[seat] > Money())) return;
    if (!(marks.urgent || (r > 0.98f && g.Cash[seat] > Money(3'000'000)) ||
          (Debt_ratio_above(g, seat, 0.3) && r > 0.8f)))
        return;
    const std::string& name = g.PlayerName[seat];
    // The first raise may lift Cash above Loans plus the reserve, which is why the shortness test
    // is repeated before the partial repayment path.
    if (Short_of_loans(g, seat)) Computer_raise_cash(e, RaiseCashMode::Amortizing);
    if (Short_of_loans(g, seat)) {
        if (!(g.Cash[seat] > Money(2'500'000))) return;
        Money repay;
        // The repayment is the cash above the 1,500,000 reserve in whole thousands, e.g. Cash
        // 3,250,000 repays 1,750,000; if the arithmetic fails, the step stops.
        if (!Resume_next([&] { repay = Int((g.Cash[seat] - Money(1'500'000)) / 1000) * 1000; })) return;
        // Nothing is reported and no further cash is raised unless Avbetala reports done.
        if (!Avbetala(e, seat, repay).done) return;
        Report_computer_action(e,
                               name + " has amortized " + Format_amount(repay) + " of his loans and now totals " +
                                   Format_amount(g.Loans[seat]) + " in debts.",
                               e.options.MsgLoaned);
        // The raise uses amortizing mode, which rules out borrowing in step 1 of
        // Computer_raise_cash.
        Computer_raise_cash(e, RaiseCashMode::Amortizing);
        return;
    }
    // Not short means Cash minus the reserve covers Loans, so the whole loan is repaid; the amount
    // is read first so the message names the loan as it stood.
    const Money loans = g.Loans[seat];
    if (!Avbetala(e, seat, loans).done) return;
    Report_computer_action(e, name + " has amortized the whole loan of\n" + Format_amount(loans) + ".",
                           e.options.MsgLoaned,
                           "\n" + name + " has amortized the\nwhole loan of " + Format_amount(loans) + ".");
}

// Step 8: the nine rules for rival j with the draw r; 0 when none holds.
int Takeover_rule(const Figures& own, const Figures& j, float r) {
    // Rules are tried in order and the first that holds wins; own.worth / 25 * 10 is 40% of own
    // worth. Example for rule 1: own worth 60M, rival worth 20M < 24M, own net cash 6M, r 0.9 and
    // a rival site returns 1.
    if (r > 0.85f && j.worth < own.worth / 25 * 10 && own.net_cash > 5 * M && own.worth > 50 * M && j.sites > 0)
        return 1;
    if (r > 0.85f && j.worth < own.worth / 15 * 10 && own.net_cash > 8 * M && own.worth > 60 * M && j.sites > 0)
        return 2;
    if (r > 0.9f && j.worth < own.worth / 15 * 10 && own.cash > 4 * M && own.worth > 60 * M && j.sites > 0) return 3;
    if (r > 0.85f && j.net_cash < own.net_cash / 2 && j.worth < own.worth / 20 * 10 && own.net_cash > 2 * M &&
        own.cash > 4 * M && own.worth > 50 * M && j.sites > 0)
        return 4;
    if (r > 0.85f && j.net_cash < own.net_cash && own.net_cash > 2 * M && own.worth > 60 * M && j.sites > 20) return 5;
    if (r > 0.85f && j.net_cash < own.net_cash && own.net_cash > 2 * M && own.worth > 60 * M && j.sites > 18 &&
        own.sites < 9)
        return 6;
    if (r > 0.75f && j.net_cash < own.net_cash && own.net_cash > 2 * M && own.worth > 30 * M && j.sites > 16 &&
        own.sites < 7)
        return 7;
    // own.net_cash / 12 * 10 is about 83% of own net cash, and own.worth / 18 * 10 about 56% of
    // own worth.
    if (r > 0.9f && j.net_cash < own.net_cash / 12 * 10 && j.worth < own.worth / 18 * 10 && own.net_cash > 2 * M &&
        own.worth > 40 * M && j.sites > 0)
        return 8;
    if (r > 0.94f && j.net_cash < own.net_cash && j.worth < own.worth / 15 * 10 && own.worth > 40 * M && j.sites > 0)
        return 9;
    return 0;
}

// Step 8.
void Takeover_step(Engine& e, int seat) {
    const Game& g = e.game;
    // Without a site of its own the seat skips both the rival loop and the completion, and takes
    // none of their draws.
    if (g.SitesOwned[seat] <= 0) return;
    // j is bounded by both LastSeat and Seats, so it stays within the seat arrays.
    for (int j = 1; j <= g.LastSeat && j <= Seats; ++j) {
        if (j == seat || !Is_active(g, j)) continue;
        const float r = e.draw();
        // The figures are taken afresh for each rival, so a takeover made against an earlier rival
        // shows in the next comparison.
        const int rule = Takeover_rule(Figures_of(g, seat), Figures_of(g, j), r);
        if (rule == 0) continue;
        // The second draw is taken only for rule 9, before the shares test.
        if (rule == 9 && e.draw() > 0.85f && Holds_shares(g, seat)) Computer_sell_shares(e);
        // The rule number only decides whether shares are sold first; every nonzero rule leads to
        // the same takeover call.
        Computer_take_over(e, false);
    }

    // A company owner of 0 is not counted, so only another seat's ownership counts; without one,
    // no completion draw is taken.
    bool others_own = false;
    for (int c = 1; c <= Companies; ++c)
        if (g.CompanyOwner[c] != 0 && g.CompanyOwner[c] != seat) others_own = true;
    if (!others_own) return;
    int whole = 0;
    for (int d = 1; d <= Districts; ++d)
        if (Owns_district(g, d, seat)) ++whole;
    const float r = e.draw();
    // Fewer whole districts make completion likelier: none always tries, one needs r > 0.7, two
    // need r > 0.96, and three or more never try.
    if (whole == 0 || (whole == 1 && r > 0.7f) || (whole == 2 && r > 0.96f))
        for (int i = 0; i < 3; ++i) Computer_take_over(e, true);
}

// One row of the buying tables: the draw, the cash test (net cash > or cash
// >, 0 for none), net worth, sites and buildings (−1 for any).
struct BuyRule {
    float draw;
    double net_cash_above;  // 0: not tested
    double cash_above;      // 0: not tested; with net_cash_above both are alternatives
    double worth_above;
    int sites_above;
    int buildings_above;
};

bool Holds(const BuyRule& rule, const Figures& f, float r) {
    if (!(r > rule.draw)) return false;
    // With net_cash_above set, either net cash above it or cash above cash_above passes; otherwise
    // only cash is tested. For example, the first share row passes on cash 11M even with net cash
    // 4M. A −1 for sites or buildings lets any count of 0 or more pass.
    const bool cash_ok = rule.net_cash_above > 0 ? (f.net_cash > rule.net_cash_above || f.cash > rule.cash_above)
                                                 : f.cash > rule.cash_above;
    return cash_ok && f.worth > rule.worth_above && f.sites > rule.sites_above && f.buildings > rule.buildings_above;
}

// Seven rows, any one of which triggers one purchase; only the first row in each table offers the
// net-cash alternative.
constexpr BuyRule ShareRules[] = {
    {0.7f, 5 * M, 10 * M, 50 * M, 5, 16}, {0.8f, 0, 5 * M, 30 * M, 3, 16},    {0.9f, 0, 2 * M, 30 * M, 2, 12},
    {0.9f, 0, 1.5 * M, 20 * M, 2, 8},     {0.9f, 0, 2 * M, 10 * M, 1, -1},    {0.92f, 0, 5 * M, 20 * M, -1, -1},
    {0.85f, 0, 10 * M, 20 * M, -1, -1},
};
constexpr BuyRule BondRules[] = {
    {0.6f, 5 * M, 10 * M, 50 * M, 5, 16}, {0.8f, 0, 5 * M, 20 * M, 3, 16},    {0.84f, 0, 3 * M, 20 * M, 2, 12},
    {0.88f, 0, 2 * M, 20 * M, 2, 8},      {0.9f, 0, 2 * M, 15 * M, 1, -1},    {0.92f, 0, 4 * M, 20 * M, -1, -1},
    {0.85f, 0, 5 * M, 30 * M, -1, -1},
};

template <class Rules>
bool Any_rule(const Rules& rules, const Figures& f, float r) {
    // All rows share the same draw r, so any_of only needs to know whether some row holds, not
    // which.
    return std::any_of(std::begin(rules), std::end(rules), [&](const BuyRule& rule) { return Holds(rule, f, r); });
}

// To top up: Cash below 3,000,000 raises cash.
void Top_up(Engine& e, int seat) {
    // Cash of exactly 3,000,000 does not top up.
    if (e.game.Cash[seat] < Money(3'000'000)) Computer_raise_cash(e, RaiseCashMode::Normal);
}

// Step 11.
void Build_step(Engine& e, int seat) {
    const Game& g = e.game;
    // One draw d serves all eight rules and the infrastructure test below; the rules are tried in
    // order and at most one runs.
    const float d = e.draw();
    const Figures f = Figures_of(g, seat);
    const bool holds = Holds_shares(g, seat);
    if (d > 0.8f && f.sites > 2 && f.net_cash > 2 * M && f.worth > 10 * M) {
        Computer_build(e, false);
    } else if (d > 0.9f && f.sites > 2 && f.cash > 2.5 * M && f.worth > 10 * M) {
        Computer_build(e, false);
    } else if (d > 0.8f && f.sites > 2 && f.cash > 3 * M && f.worth > 10 * M && f.buildings < 10) {
        Computer_build(e, false);
    } else if (d > 0.85f && f.sites > 2 && f.worth > 15 * M && f.buildings < 10) {
        // This rule has no cash test, so it tops the cash up before building.
        Top_up(e, seat);
        Computer_build(e, false);
    } else if (d > 0.9f && f.sites > 2 && f.cash > 3 * M && f.worth > 5 * M && f.buildings < 8) {
        Computer_build(e, false);
    } else if (d > 0.85f && f.sites > 3 && f.net_cash > 2 * M && f.worth > 10 * M && f.buildings < 20) {
        Top_up(e, seat);
        Computer_build(e, false);
    } else if (d > 0.9f && f.sites > 3 && f.net_cash > 3 * M && f.worth > 15 * M) {
        Computer_build(e, false);
        // Here the cash is topped up after building instead.
        Top_up(e, seat);
    } else if (d > 0.9f && f.sites > 3 && f.net_cash > 1.5 * M && f.worth > 20 * M && holds) {
        Computer_sell_shares(e);
        // Cash is read again after the share sale; below 5,000,000 it raises cash before building.
        if (g.Cash[seat] < Money(5'000'000)) Computer_raise_cash(e, RaiseCashMode::Normal);
        Computer_build(e, false);
    }

    // Infrastructure on a site of a district not wholly its own.
    if (!(d > 0.4f && g.SitesOwned[seat] > 0 && g.Cash[seat] > Money(1'000'000) &&
          g.NetWorth[seat] > Money(10'000'000)))
        return;
    // Cash and NetWorth are read from the game rather than from f, so building above already
    // counts. The first such company lacking any of the three kinds triggers a single call, and
    // Computer_build then installs on every company the seat owns.
    for (int c = 1; c <= Companies; ++c) {
        if (g.CompanyOwner[c] != seat || Owns_district(g, District_of(c), seat)) continue;
        if (g.Infrastructure[c][0] && g.Infrastructure[c][1] && g.Infrastructure[c][2]) continue;
        Computer_build(e, true);
        return;
    }
}

// Step 12.
void Late_business_step(Engine& e, int seat) {
    Game& g = e.game;
    // This draw is taken whatever the seat holds.
    if (e.draw() > 0.97f && Holds_shares(g, seat)) Computer_sell_shares(e);

    // RateSlot is clamped into the table, so an out-of-range slot reads the nearest end.
    const double rate = g.LoanRate[std::clamp<int>(g.RateSlot, 0, RateSlots - 1)];
    {
        const float d = e.draw();
        const Figures f = Figures_of(g, seat);
        const bool low_debt = Debt_ratio_below(g, seat, 0.3);
        // Three borrowing cases, tried in order; cheaper money needs a smaller draw. For example,
        // rate 3.5, d 0.85, low debt, cash 3M and worth 90M take the first case, while rate 5
        // would need d > 0.95. The third case has no debt test.
        if (((rate < 4 && d > 0.8f) || (rate < 7 && d > 0.95f)) && low_debt && f.cash < 4 * M && f.worth > 80 * M)
            Computer_raise_cash(e, RaiseCashMode::Normal);
        else if (((rate < 4 && d > 0.8f) || (rate < 6 && d > 0.95f)) && low_debt && f.cash < 2 * M && f.worth > 40 * M)
            Computer_raise_cash(e, RaiseCashMode::Normal);
        else if (((rate < 4 && d > 0.8f) || (rate < 6 && d > 0.9f)) && f.cash < 2 * M && f.worth < 50 * M)
            Computer_raise_cash(e, RaiseCashMode::Normal);
    }

    const float d = e.draw();
    const Figures f = Figures_of(g, seat);
    // The rebalancing draw x below is taken only when this test passes.
    if (!(d > 0.9f && f.worth > 60 * M && f.cash < 0.1 * f.worth)) return;
    const float x = e.draw();
    // Borrowing comes first when money is cheap and debt low; otherwise bonds, then shares, each
    // judged on the same x.
    if (((rate < 4 && x > 0.75f) || (rate < 6 && x > 0.93f)) && Debt_ratio_below(g, seat, 0.3))
        Computer_raise_cash(e, RaiseCashMode::Normal);
    else if (x > 0.8f && g.Bonds[seat] > Money())
        Computer_sell_bonds(e);
    else if (x > 0.9f && Holds_shares(g, seat))
        Computer_sell_shares(e);
}

}  // namespace

void Computer_business(Engine& e) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    // An out-of-range or imprisoned seat returns before any draw.
    if (seat < 1 || seat > Seats || g.PrisonTurns[seat] > 0) return;
    Marks marks;
    Sell_bonds_step(e, seat, marks);
    Sell_shares_step(e, seat, marks);
    Sell_buildings_step(e, seat, marks);
    Amortize_step(e, seat, marks);
    Takeover_step(e, seat);
    // The figures are read again after the earlier deals, and again between the two purchases.
    if (!marks.sold) {
        const float r = e.draw();
        if (Any_rule(ShareRules, Figures_of(g, seat), r)) Computer_buy_shares(e);
        const float r2 = e.draw();
        if (Any_rule(BondRules, Figures_of(g, seat), r2)) Computer_buy_bonds(e);
    }
    if (!marks.sold_buildings) Build_step(e, seat);
    Late_business_step(e, seat);
}

ComputerTurnEnd Computer_turn(Engine& e) {
    Game& g = e.game;
    // 1.
    if (g.QuitRequested) {
        // Setting TurnSettled lets the pending quit go ahead at once.
        g.TurnSettled = true;
        return ComputerTurnEnd::Quit;
    }
    const int seat = g.CurrentPlayer;
    // NoComputer returns without touching TurnSettled or AwaitingTurn.
    if (seat < 1 || seat > Seats || g.PlayerKind[seat] != Computer) return ComputerTurnEnd::NoComputer;
    // The time of a timed game is up: the seat is held and does not start.
    if (g.GameType == 3 && g.TimeUp) {
        Hand_over_to(e, seat);
        return ComputerTurnEnd::HeldAtTimeUp;
    }
    // 2. From here to the end of the throw the turn is one unit: a quit asked
    // for meanwhile waits until it has settled.
    g.TurnSettled = false;
    g.AwaitingTurn = false;
    // Reseeding here precedes every draw of the business and the throw.
    e.random->reseed_from_clock();
    // 3.-12.
    Computer_business(e);
    // 13.
    Recompute_net_worth(g);
    e.table->Show_player_money();
    // 14.
    if (!Check_game_end(e)) {
        g.TurnSettled = true;
        return ComputerTurnEnd::GameStopped;
    }
    // Play_turn settles the turn itself, so TurnSettled is not set here; AwaitingTurn stays
    // cleared on this path.
    if (!Play_turn(e)) return ComputerTurnEnd::TurnStopped;  // settled by the turn
    g.AwaitingTurn = true;
    return ComputerTurnEnd::Played;
}

}  // namespace vm
