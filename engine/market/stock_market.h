// The stock exchange's move of one turn and the single-company price update.
#pragma once

namespace vm {

struct Engine;

// Moves the stock exchange by one step at the start of a player's turn: the
// Black Monday test, the market mood, the maturing insider news (stock
// telegrams), then company by company dividends, reversed splits, splits and
// the price move, and last the exchange index, the Black Monday report, the
// rebase of the index and TurnCount + 1.
//
// Draws, in this order:
//   1. Black Monday: for each seat 1..LastSeat not out, each row of the table
//      whose net-worth or shares-value condition holds takes one draw, until
//      one fires; once a seat has fired no further seat is tested.
//   2. The market mood (Choose_market_mood, market/price_move.h): 2, 3 or 4
//      draws when quiet.
//   3. News: for each slot 1..PendingNewsTop whose TurnsLeft reaches 0 in this
//      move, one draw (it comes true when Odds ≥ Int(draw × 100 + 1)).
//   4. For each company 1..28:
//      a. only when some seat holds its shares: the dividend draw (> 0.997),
//         and when it pays, one draw for the amount;
//      b. Split_share_price: B, and one ratio draw when a row matches;
//      c. Move_share_price: the momentum draw (above the probability of
//         moving: no move), the up/down draw only on a move, G, the mood
//         override draws (2 when quiet), the size draw r, the spread draw.
//   So with no seat near the Black Monday limits, a quiet mood, no maturing
//   news and no holders, a quiet company takes 7 draws (8 when it moves).
void Update_stock_market(Engine& e);

// Applies to one company the PriceChange its caller has just set outside the
// turn's move (a site purchase, a takeover, a rent, shares dumped after a
// bankruptcy) and brings SharesValue and NetWorth of every seat up to date;
// refreshes the market panel. PriceChange keeps the caller's value, so it
// steers the next move. A change that would bring the price below 1 is
// cancelled (PriceChange becomes 0).
//
// Draws, in order, only when the change is applied: r for the size of the
// spread change s, and a draw that negates s when above 0.5. The ask price
// never ends below SharePrice + 1.
void Apply_price_change(Engine& e, int company);

}  // namespace vm
