// The computer player's turn: what the board's Datorspelare timer runs when
// the game has passed to a computer seat. It makes the seat's deals for this
// turn in a fixed order, brings every net worth up to date, tests for the end
// of the game and then presses the turn button on the seat's behalf
// (Play_turn), which throws the dice; the square's dialog decides for the
// computer by its own rules.
//
// Computer_turn, in order:
//   1. QuitRequested: TurnSettled is set and nothing else happens. In a
//      timed game (GameType 3) whose time is up the seat is held
//      (Hand_over_to: AwaitingTurn set, no turn starts) and nothing else
//      happens either.
//   2. TurnSettled and AwaitingTurn are cleared and the random source
//      reseeded. The deals and the throw that follows are one unit: a quit
//      asked for from here on waits for the turn to settle (the quit dialog
//      opens only then), so a game saved from it never stands between the
//      seat's deals and its throw.
//   3. A seat in prison makes no deals: on to step 13. Otherwise steps 4-12
//      run with three marks, all false at first: urgent, sold, sold-buildings.
//   4. Selling bonds, one draw r: Computer_sell_bonds (sold) when Bonds > 0
//      and r > 0.7 with a debt ratio above 0.3 (urgent), or r > 0.6 with a
//      debt ratio above 0.35 and Loans above 3,000,000 (urgent), or r > 0.95.
//   5. Selling shares, one draw r, holding shares: r > 0.9 with a debt ratio
//      above 0.35, or r > 0.8 with one above 0.4 and Loans above 3,000,000:
//      Computer_sell_shares (sold, urgent); else r > 0.96: the same (sold).
//   6. Selling buildings, one draw r: r > 0.7, Cash below 1,500,000, a debt
//      ratio above 0.4 and buildings: Computer_sell_buildings (urgent, sold,
//      sold-buildings).
//   7. Amortizing, one draw r, only with Loans: when urgent, or r > 0.98 with
//      Cash above 3,000,000, or a debt ratio above 0.3 with r > 0.8. Keeping
//      a reserve of 1,500,000: short of Cash − 1,500,000 ≥ Loans the cash is
//      raised (amortizing); still short, with Cash above 2,500,000 the
//      reserve's excess in whole thousands is paid back ("... has amortized
//      $R of his loans and now totals $L in debts.") and the cash raised once
//      more; not short, the whole loan is paid ("... has amortized the whole
//      loan of" + line break + amount + "."). Message option MsgLoaned.
//   8. Takeovers, only with a site of its own: per other seat j still
//      playing (1..LastSeat) one draw r and the first of the nine rules that
//      holds calls Computer_take_over once (rule 9 first takes a second draw:
//      above 0.85 with shares, Computer_sell_shares); then, when another seat
//      owns a company, one draw r with k the districts it owns whole: k = 0,
//      or k = 1 and r > 0.7, or k = 2 and r > 0.96 calls
//      Computer_take_over(district completion) three times.
//   9. Buying shares, unless sold: one draw r, the first of seven rules calls
//      Computer_buy_shares once.
//  10. Buying bonds, unless sold: one draw r, the first of seven rules calls
//      Computer_buy_bonds once.
//  11. Building, unless buildings were sold: one draw d, the first of eight
//      rules builds (some topping the cash up first or after); then with the
//      same d > 0.4, a site, Cash above 1,000,000 and NetWorth above
//      10,000,000, the first site of its own in a district not wholly its own
//      that lacks infrastructure makes it call Computer_build(infrastructure
//      only).
//  12. Late business: a draw > 0.97 with shares sells shares; a draw d with
//      the loan rate L may borrow when money is cheap (Computer_raise_cash);
//      a draw > 0.9 with NetWorth above 60,000,000 and Cash below a tenth of
//      it rebalances with a draw e (borrow, sell bonds or sell shares).
//  13. NetWorth of every seat still playing from its parts; the money panels.
//  14. Check_game_end; when play stops, so does the turn (TurnSettled is
//      set). Otherwise the turn button is pressed (Play_turn, which settles
//      the turn; a quit asked for meanwhile cuts its walk and waits short)
//      and, when the turn ran to its end, AwaitingTurn is set.
//
// Order of draws (each step's own draws are taken whenever the step runs,
// whatever its other conditions): step 4 r, then the sale's draws; step 5 r
// and the sale's; step 6 r and the sale's; step 7 r, then the raises' and the
// sales' draws; step 8 (with a site) per other seat r, for rule 9 its second
// draw, and the takeover's draws, then (when another seat owns a company) the
// completion draw and the three takeovers' draws; unless sold, step 9 r and
// the purchase's draws and step 10 r and the purchase's; unless buildings
// were sold, step 11 d and the actions' draws; step 12: the share-sale draw,
// the borrowing draw d, the rebalancing draw and e only when that one
// passes, each followed by its action's draws; then Check_game_end's and
// Play_turn's.
#pragma once

namespace vm {

struct Engine;

// How a computer turn ended.
enum class ComputerTurnEnd {
    NoComputer,    // CurrentPlayer is no computer seat: nothing happened
    Quit,          // a quit was asked for before the turn began: TurnSettled is set
    HeldAtTimeUp,  // a timed game's time is up: the seat is held, nothing happened
    GameStopped,   // Check_game_end stopped play before the dice
    TurnStopped,   // the turn began but Check_game_end stopped it (Play_turn returned false)
    Played,        // the turn ran to its end; AwaitingTurn is set
};

// The Datorspelare timer's firing for CurrentPlayer.
ComputerTurnEnd Computer_turn(Engine& e);

// Steps 3 to 12 alone: the computer seat's deals before its throw (nothing
// for a seat in prison). Draws as above.
void Computer_business(Engine& e);

}  // namespace vm
