// Bankruptcy: a seat whose NetWorth is below 0 loses everything to the bank
// and leaves the game; the share prices of its companies fall.
//
// Order of draws:
//   Bankruptcy_test: none when no NetWorth is below 0; otherwise those of
//   Declare_bankrupt (when more than one seat remains).
//   Declare_bankrupt: for each company k = 1..28 the seat owns, in order: the
//   fall draw r, then the two draws of Apply_price_change(k) when the fall is
//   applied (market/stock_market.h).
#pragma once

#include <string>

namespace vm {

struct Engine;

// The two texts shown when a seat goes bankrupt, in order.
std::string Bankrupt_message(const std::string& name);       // "... is bankrupt!!\n\nYou have no possibility ..."
std::string Bank_claims_message(const std::string& name);    // "... is bankrupt!!\n\nThe Vellmark bank claims ..."

// The second half of Check_game_end. Returns true when play goes on as before.
//  1. No NetWorth of seats 1..4 below 0: true.
//  2. The top-movers and money panels are refreshed; PlayerCount − 1; the
//     first seat in seat order below 0 is bankrupt (one per call) and the two
//     messages are shown.
//  3. More than one seat left: Declare_bankrupt. While a person remains in
//     the game: false when the bankrupt seat was the one playing, else true.
//     With only computer seats left: the report window, then the game ends
//     (false).
//  4. One seat left: the winner window, then the game ends (false).
bool Bankruptcy_test(Engine& e);

// Clears a bankrupt seat and hands the turn on when it was the current one:
//  1. BankruptWasCurrent = (seat is CurrentPlayer).
//  2. PlayerSquare, PlayerKind 3, PlayerToken 0; Cash, SitesValue,
//     BuildingsValue, SharesValue, Loans, NetWorth, Salary, Bonds, the three
//     interest accounts, SitesOwned, BuildingsOwned and CreditRating 0; Mayor
//     0 if it was the seat.
//  3. Each company k it owns, in order, goes back to nobody without its
//     infrastructure and main buildings, the four building rows of its
//     district are emptied, and its share falls: PriceChange = Int(r × p × 5 /
//     100 + 1) − Int(p × 10 / 100) with p = SharePrice (about 5% to 10%),
//     applied by Apply_price_change. The seat's shares and share costs of
//     every company are gone (not sold).
//  4. Its bonds go back to the bank (BondOwner 0).
//  5. The top-movers and money panels are refreshed.
//  6. PrisonTurns 0; LastSeat = the highest seat not out; the board is
//     redrawn (its token hidden, the prison sign only while another seat in
//     the game is in prison, owner labels and buildings, the players' panels).
//  7. When a person remains and the seat was the current one: CurrentPlayer =
//     Next_seat and the game is handed to it (Hand_over_to).
void Declare_bankrupt(Engine& e, int seat);

}  // namespace vm
