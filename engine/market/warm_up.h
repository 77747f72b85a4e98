// The market warm-up of a new game: 300 silent moves that fill the price and
// exchange-index rings before play begins.
#pragma once

namespace vm {

struct Engine;
struct Game;

// Runs the 300 warm-up moves with TurnCount 0..299, brings the exchange index
// down (Bring_down_exchange_index) and leaves TurnCount at 300.
// Draws: those of Warm_up_move, 300 times over; nothing else.
void Market_warm_up(Engine& e);

// One warm-up move: the market move without Black Monday, news, dividends,
// holdings, texts or rebase, and with the smaller falls of the warm-up.
// Writes slot TurnCount mod 300 and advances TurnCount.
// Draws, in order: the market mood (Choose_market_mood, market/price_move.h),
// then for each company 1..28: B and, when a row matches, the split ratio
// (Split_share_price); the momentum draw, the up/down draw only on a move, G,
// the mood override draws (2 when quiet), the size draw r and the spread draw
// (Move_share_price). A quiet company takes 7 draws (8 when it moves).
void Warm_up_move(Engine& e);

// After the warm-up: when ExchangeIndex[299] is above 100, all 300 slots are
// divided by 10, again and again while ExchangeIndex[299] is above 1000.
// No draws.
void Bring_down_exchange_index(Game& g);

}  // namespace vm
