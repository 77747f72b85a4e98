/*
 * Finds a seat whose net worth has gone below zero and takes it out of the game, or ends the game.
 * Bankruptcy_test handles only the lowest such seat per call and lowers PlayerCount. With more
 * than one player left it calls Declare_bankrupt. Declare_bankrupt clears the seat's money,
 * companies, shares and bond loans, and lowers each company's share price through a draw. It then
 * shrinks LastSeat and, when the bankrupt seat held the turn and a person remains, hands the turn
 * on.
 */
#include "market/bankruptcy.h"

#include <cmath>

#include "engine.h"
#include "market/stock_market.h"
#include "records/winner.h"
#include "turn/game_end.h"
#include "turn/turn.h"

namespace vm {

namespace {

bool Person_remains(const Game& g) {
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s)
        if (g.PlayerKind[s] == Person) return true;
    return false;
}

// The share of a bankrupt owner's company falls by about 5% to 10%.
void Fall_after_bankruptcy(Engine& e, int company) {
    Game& g = e.game;
    const double p = g.SharePrice[company].to_double();
    // The draw is taken whether or not the price change is set.
    const double r = e.draw();
    const bool set = Resume_next([&] {
        // With p=200 and r=0.5, the change is floor(6) - floor(20) = -14.
        g.PriceChange[company] = Money::whole(static_cast<std::int64_t>(std::floor(r * p * 5 / 100 + 1))) -
                                 Money::whole(static_cast<std::int64_t>(std::floor(p * 10 / 100)));
    });
    if (set) Apply_price_change(e, company);
}

}  // namespace

std::string Bankrupt_message(const std::string& name) {
    return name +
           " is bankrupt!!\n\nYou have no possibility of paying your debts or your assets have decreased in value. "
           "Either way, your debts exceed your assets, which makes you bankrupt. Continue...";
}

std::string Bank_claims_message(const std::string& name) {
    return name + " is bankrupt!!\n\nThe Vellmark bank claims all eventual assets.";
}

bool Bankruptcy_test(Engine& e) {
    Game& g = e.game;
    int seat = 0;
    for (int s = 1; s <= Seats && seat == 0; ++s)
        if (g.NetWorth[s] < Money()) seat = s;
    // True when no seat is bankrupt. Otherwise it returns false when the game ends or the turn was
    // handed over.
    if (seat == 0) return true;

    e.table->Show_top_movers();
    e.table->Show_player_money();
    --g.PlayerCount;
    Show_message(e, Bankrupt_message(g.PlayerName[seat]));
    Show_message(e, Bank_claims_message(g.PlayerName[seat]));

    // PlayerCount is already lowered here: of three players one leaves two and play goes on, while
    // of two the game ends.
    if (g.PlayerCount > 1) {
        Declare_bankrupt(e, seat);
        // When only computer seats remain, the report is shown and the game ends.
        if (Person_remains(g)) return !g.BankruptWasCurrent;
        e.table->Show_report();
        End_game(e);
        return false;
    }
    Show_winner_dialog(e, seat);
    End_game(e);
    return false;
}

void Declare_bankrupt(Engine& e, int seat) {
    Game& g = e.game;
    if (seat < 1 || seat > Seats) return;
    // This is recorded before the seat is cleared. Bankruptcy_test and the hand-over below both
    // read it.
    g.BankruptWasCurrent = seat == g.CurrentPlayer;

    g.PlayerSquare[seat] = 0;
    g.PlayerKind[seat] = Out;
    g.PlayerToken[seat] = 0;
    for (auto* item : {&g.Cash, &Table_of(g.SitesValue), &Table_of(g.BuildingsValue), &g.SharesValue, &g.Loans,
                       &g.NetWorth, &Table_of(g.Salary), &Table_of(g.Bonds), &g.CashInterestDue, &g.BondInterestDue,
                       &g.LoanInterestDue})
        (*item)[seat] = Money();
    g.SitesOwned[seat] = 0;
    g.BuildingsOwned[seat] = 0;
    g.CreditRating[seat] = 0;
    if (g.Mayor == seat) g.Mayor = 0;

    for (int k = 1; k <= Companies; ++k) {
        if (g.CompanyOwner[k] == seat) {
            g.CompanyOwner[k] = 0;
            g.Infrastructure[k] = {};
            g.MainBuildings[k] = 0;
            // The whole district's buildings are cleared along with the company's own.
            g.BuildingsBuilt[District_of(k)] = {};
            Fall_after_bankruptcy(e, k);
        }
        g.SharesHeld[seat][k] = Money();
        // SharesHeld is indexed by seat first, ShareCost by company first.
        g.ShareCost[k][seat] = Money();
    }

    for (int loan = 0; loan < BondLoans; ++loan)
        for (std::uint8_t& owner : g.BondOwner[loan])
            if (owner == seat) {
                owner = 0;
                // Marking the loan written lets the BondGrid signature rows take it.
                Mark_bond_loan_written(g, loan);
            }

    e.table->Show_top_movers();
    e.table->Show_player_money();

    g.PrisonTurns[seat] = 0;
    std::int16_t last = 0;
    // LastSeat falls to the highest seat not Out, and stays as it was when every seat is out.
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s)
        if (g.PlayerKind[s] != Out) last = static_cast<std::int16_t>(s);
    if (last != 0) g.LastSeat = last;
    e.table->Refresh_board();

    if (Person_remains(g) && g.BankruptWasCurrent) {
        g.CurrentPlayer = Next_seat(g);
        Hand_over_to(e, g.CurrentPlayer);
    }
}

}  // namespace vm
