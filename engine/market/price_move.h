// The pieces of a share-price move that the turn's market move
// (Update_stock_market) and the new-game warm-up (Market_warm_up) share: the
// market mood, the price side of reversed splits and splits, the direction,
// size and application of one company's move, and the exchange index.
//
// Each function documents the draws it takes, in order; the callers' headers
// put them together into the order of a whole move.
#pragma once

#include <cstdint>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// Market mood of one move: -2 slump, -1, 0, +1, +2 rally, chosen from the
// exchange index's trend over the last 100 and 30 moves.
// Draws, in order:
//   1. only when TurnCount > 100: a draw; above 0.95 the 100-move trend decides
//      and no more draws are taken;
//   2. only when TurnCount > 30: a draw; above 0.98 the 30-move trend decides
//      and no more draws are taken;
//   3. a draw; above 0.96 one more draw gives the sign of ±2 (≥ 0.5 up), done;
//   4. a draw; above 0.96 one more draw gives the sign of ±1 (≥ 0.5 up).
// So a quiet mood 0 takes 2 draws (TurnCount ≤ 30), 3 (31..100) or 4 (> 100).
// A trend whose earlier index is 0 gives mood 0 (no ratio can be formed).
int Choose_market_mood(Engine& e);

// A reversed split 1:R or a split E:1 of one company.
struct SplitOutcome {
    int reversed = 0;  // R, 0 when no reversed split was made
    int split = 0;     // E, 0 when no split was made
};

// The price side of the reversed split and the split of one company: share
// price, ask price, high, low and the 300 history slots. Holdings and texts
// are the caller's. A reversed split excludes a split in the same move.
// Draws, in order: B (1..100); when a reversed-split row matches, one draw
// for R; otherwise, when a split row matches, one draw for E.
SplitOutcome Split_share_price(Engine& e, int company);

// One band table of move sizes, all rates in thousandths of the price p, with
// r the size draw and G the size class:
//   G 1..big_last:        Int(p × big_base) + Int(r × p × big_spread + p × big_floor)
//   G ..mid_last:         Int(p × mid_base) + Int(r × p × mid_spread + 1)
//   G ..93:               Int(r × p × small_spread + 1)
//   G 94..100:            0
struct MoveSizes {
    int big_last;
    int big_base, big_spread, big_floor;
    int mid_last;
    int mid_base, mid_spread;
    int small_spread;
};

inline constexpr MoveSizes Rises{6, 40, 50, 18, 45, 30, 30, 22};
inline constexpr MoveSizes Falls{8, 38, 60, 15, 42, 28, 30, 20};
// The warm-up's falls are a little smaller than in play.
inline constexpr MoveSizes WarmUpFalls{8, 35, 60, 13, 42, 27, 30, 18};

// Size (≥ 0) of a move of the price p in the size class G (1..100); rises
// always use Rises, falls the given table; direction 0 gives 0.
Money Move_amount(Money price, float r, int direction, int size_class, const MoveSizes& falls);

// Direction (-1 down, 0 none, +1 up) and size class 1..100 of one move.
struct MoveChoice {
    int direction = 0;
    int size_class = 0;
};

// Momentum: the direction from the company's last change and whether the
// market rose last move, and the size class G.
// Draws, in order: a draw (above the table's probability of moving: no move);
// only when moving, a draw (below the table's chance of up: up, else down);
// G (1..100).
MoveChoice Momentum_move(Engine& e, Money price_change, bool market_rose);

// The market mood's override of a company's momentum.
// Draws, in order: a draw d;
//   d > 0.97 or mood +2: G (1..50), a draw (> 0.04 up), a draw (> 0.93 G = 100);
//   else mood ±1: G (1..70), a draw (> 0.1 with the mood), a draw (> 0.9 G = 100);
//   else a further draw e; e > 0.97 or mood -2: a draw (> 0.04 down), G (1..50),
//   a draw (> 0.94 G = 100); otherwise nothing more.
// So a quiet company (mood 0, no override) takes 2 draws.
void Mood_override(Engine& e, int mood, MoveChoice& move);

// What steers one company's move besides the draws.
struct MoveConditions {
    int mood = 0;
    bool market_rose = false;        // column 0 of the previous slot above 1
    std::int16_t news_adjust = 0;    // matured news, dollars
    bool black_monday = false;
    const MoveSizes* falls = &Falls;
};

// Moves the share price of one company: the news steers the momentum, the
// mood may override it, the size comes from the band tables (or the Black
// Monday fall), the news moves the price, and the move is applied: a move below
// 1 is cancelled, otherwise the price changes, the ask price gets a fresh
// spread and high and low follow. Adds to MarketBefore and MarketAfter and
// writes the company's history slot TurnCount mod 300. Holdings are the
// caller's.
// Draws, in order: Momentum_move, Mood_override, the size draw r (always),
// the spread draw (always).
void Move_share_price(Engine& e, int company, const MoveConditions& conditions);

// The exchange index of the move: MarketBefore and MarketAfter become means
// over the 28 companies; column 0 of the slot TurnCount mod 300 gets their
// ratio and the index of that slot the previous index times the ratio (both
// carried over as 0 and the previous index when MarketBefore is 0). No draws.
void Close_exchange_index(Game& g);

// Int(m / k) for a positive k, exact.
Money Floor_div(Money m, int k);

// Sets the share price and the ask price of a company. Every rule that
// changes a company's prices goes through here (the market start-up, a move,
// a reversed split, a split, a single-company update), so the ask price never
// ends less than one dollar above the price, whatever the rule computed: a
// split floors both prices and may land them on the same dollar, and a
// cancelled move after it keeps them. Returns the ask price it set.
Money Set_share_prices(Game& g, int company, Money price, Money ask);

}  // namespace vm
