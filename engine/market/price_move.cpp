/*
 * Computes one company's share-price move and the market-wide figures built from all the moves,
 * working on the shared Game state. Move_share_price adds the matured news to PriceChange, takes a
 * direction and size class from the momentum table, and lets the market mood override them. It
 * then sizes the change from a band table or the Black Monday fall. Apply_move writes the new
 * price through Set_share_prices and adds the before and after prices to MarketBefore and
 * MarketAfter. Once every company has moved, Close_exchange_index turns those sums into means and
 * advances the exchange index. Reversed splits and splits rescale the price side separately, again
 * ending in Set_share_prices.
 */
#include "market/price_move.h"

#include <cmath>

#include "engine.h"

namespace vm {

namespace {

// Whole dollars from a formula computed in double.
Money Whole(double dollars) { return Money::whole(static_cast<std::int64_t>(std::floor(dollars))); }

// Ratio of the index of the previous move to the index `moves` moves before
// it; false when that earlier index is not positive.
bool Index_trend(const Game& g, int moves, double& ratio) {
    // Choose_market_mood calls this only when TurnCount exceeds moves, so TurnCount - moves stays
    // positive.
    const Money then = g.ExchangeIndex[Price_slot(g.TurnCount - moves)];
    // Rejecting a non-positive earlier index avoids the division; Choose_market_mood then answers
    // mood 0.
    if (then <= Money()) return false;
    // For example, a previous index of 1400 over an earlier 1000 gives 1.4.
    ratio = g.ExchangeIndex[Previous_price_slot(g.TurnCount)] / then;
    return true;
}

// Multiplies the price side of a company by R (reversed split 1:R).
void Reverse_split_prices(Game& g, int c, int r) {
    // The price is multiplied before being cut to whole dollars, so 2.40 with R 3 gives 7.
    const Money price = Int(g.SharePrice[c] * r);
    const Money ask = Int(g.AskPrice[c] * r);
    // The high and low restart at the new quote rather than being scaled. The high takes the ask
    // that Set_share_prices returns.
    g.PriceLow[c] = price;
    g.PriceHigh[c] = Set_share_prices(g, c, price, ask);
    // The history is scaled in double and floored, so past slots stay on the new price scale.
    for (auto& slot : g.PriceHistory) slot[c] = static_cast<float>(std::floor(static_cast<double>(slot[c]) * r));
    if (c >= 0 && c <= Companies) g.Written.price_columns.set(static_cast<std::size_t>(c));
}

// Divides the price side of a company by E (split E:1).
void Split_prices(Game& g, int c, int e) {
    // The split is floored to whole dollars, so a price of 25 with E 3 becomes 8.
    const Money price = Floor_div(g.SharePrice[c], e);
    g.PriceLow[c] = price;
    g.PriceHigh[c] = Set_share_prices(g, c, price, Floor_div(g.AskPrice[c], e));
    // Unlike the reversed split, the history is divided without flooring.
    for (auto& slot : g.PriceHistory) slot[c] = slot[c] / static_cast<float>(e);
    if (c >= 0 && c <= Companies) g.Written.price_columns.set(static_cast<std::size_t>(c));
}

// Probability of moving and chance of up given a move, by whether the market
// rose last move and the sign of the company's last change.
struct MomentumRow {
    float moves, up;
};
// The table is indexed by [market rose][sign of last change], with sign 0 for a fall, 1 for no
// change and 2 for a rise. A rising company in a rising market moves unless the first draw exceeds
// 0.95, then goes up when the second is below 0.91.
constexpr MomentumRow Momentum[2][3] = {
    // last change < 0, = 0, > 0
    {{0.95f, 0.15f}, {0.92f, 0.40f}, {0.94f, 0.60f}},  // market did not rise
    {{0.93f, 0.35f}, {0.94f, 0.60f}, {0.95f, 0.91f}},  // market rose
};

// The Black Monday fall: Round(p × 0.25) + Round(r × p × 0.1), 25% to 35%.
Money Black_monday_fall(Money price, float r) {
    // For a price of 100 and r 0.5, this gives Round(25) + Round(5) = 30.
    const double p = price.to_double();
    return Money::whole(static_cast<std::int64_t>(Round(p * 0.25))) +
           Money::whole(static_cast<std::int64_t>(Round(static_cast<double>(r) * p * 0.1)));
}

// Applies PriceChange to the price p the company had before its move.
void Apply_move(Game& g, int c, Money p, float spread_draw) {
    Resume_next([&] { g.MarketBefore += p * 100; });
    Resume_next([&] {
        // A move landing below one dollar is dropped: PriceChange is zeroed and both prices stay.
        // MarketAfter still adds the unchanged price.
        if (p + g.PriceChange[c] < Money(1)) {
            g.PriceChange[c] = Money();
            return;
        }
        const Money price = p + g.PriceChange[c];
        // The ask is the price plus Int(draw × price × 0.005 + 1). For a price of 200 and a draw
        // of 0.5, that is 200 + Int(1.5), giving 201.
        Set_share_prices(g, c, price, price + Whole(static_cast<double>(spread_draw) * price.to_double() * 5 / 1000 + 1));
        if (price > g.PriceHigh[c]) g.PriceHigh[c] = price;
        if (price < g.PriceLow[c]) g.PriceLow[c] = price;
    });
    Resume_next([&] { g.MarketAfter += g.SharePrice[c] * 100; });
    // This is written after the move, from whatever SharePrice ended as, including a cancelled
    // move.
    g.PriceHistory[Price_slot(g.TurnCount)][c] = static_cast<float>(g.SharePrice[c].to_double());
}

}  // namespace

Money Set_share_prices(Game& g, int c, Money price, Money ask) {
    const Money least = price + Money(1);
    if (ask < least) ask = least;
    g.SharePrice[c] = price;
    g.AskPrice[c] = ask;
    return ask;
}

Money Floor_div(Money m, int k) {
    std::int64_t q = m.raw() / k;
    // Integer division truncates toward zero, so this step floors negative inexact quotients: a
    // raw -7 divided by 2 gives -3, which becomes -4.
    if (m.raw() % k != 0 && m.raw() < 0) --q;
    return Int(Money::from_raw(q));
}

int Choose_market_mood(Engine& e) {
    const Game& g = e.game;
    double ratio = 0;
    if (g.TurnCount > 100 && e.draw() > 0.95f) {
        if (!Index_trend(g, 100, ratio)) return 0;
        // A slow 100-move rise pushes the mood up: below 1.35 gives +2 and below 1.5 gives +1. A
        // steep rise pushes it down: above 1.75 gives -2 and above 1.7 gives -1.
        if (ratio < 1.35) return 2;
        if (ratio < 1.5) return 1;
        if (ratio > 1.75) return -2;
        if (ratio > 1.7) return -1;
        return 0;
    }
    if (g.TurnCount > 30 && e.draw() > 0.98f) {
        if (!Index_trend(g, 30, ratio)) return 0;
        if (ratio < 1.12) return 1;
        if (ratio > 1.19) return -1;
        return 0;
    }
    if (e.draw() > 0.96f) return e.draw() >= 0.5f ? 2 : -2;
    if (e.draw() > 0.96f) return e.draw() >= 0.5f ? 1 : -1;
    return 0;
}

SplitOutcome Split_share_price(Engine& e, int c) {
    Game& g = e.game;
    SplitOutcome out;
    // B is drawn on every call, even when no row can match.
    const int b = Draw_int(*e.random, 1, 100);
    Money p = g.SharePrice[c];
    int r = 0;
    // Rows are tried in order, so a price of 12 with B 100 takes the first row.
    if (p < Money(30) && b == 100)
        r = Draw_int(*e.random, 2, 4);
    else if (p < Money(20) && b >= 96)
        r = Draw_int(*e.random, 2, 5);
    else if (p < Money(15) && b >= 81)
        r = Draw_int(*e.random, 4, 7);  // 4, 5, 6 or 8: a 7 becomes 8
    if (r == 7) r = 8;
    if (r != 0) {
        // The ratio replaces B, so no split row can match in the same move.
        if (Resume_next([&] { Reverse_split_prices(g, c, r); })) out.reversed = r;
        // Returning here skips the split rows. This happens even if the reversed split reported
        // failure and out.reversed stays 0.
        return out;
    }

    int split = 0;
    // For example, a price of 1200 needs B ≥ 91, while a price of 900 needs B ≥ 96.
    if (p > Money(1000) && b >= 91)
        split = Draw_int(*e.random, 4, 6);
    else if (p > Money(800) && b >= 96)
        split = Draw_int(*e.random, 2, 5);
    else if (p > Money(500) && b == 100)
        split = Draw_int(*e.random, 2, 4);
    if (split != 0) {
        Split_prices(g, c, split);
        out.split = split;
    }
    return out;
}

Money Move_amount(Money price, float r, int direction, int size_class, const MoveSizes& falls) {
    // Mood_override's G = 100 therefore always yields no change.
    if (direction == 0 || size_class >= 94) return Money();
    const MoveSizes& t = direction > 0 ? Rises : falls;
    const double p = price.to_double();
    const double rp = static_cast<double>(r) * p;
    double amount;
    // Example with Rises, p 100, r 0.5: G 3 gives 4 + Int(2.5 + 1.8) = 8; G 20 gives 3 + Int(1.5 +
    // 1) = 5; G 60 gives Int(1.1 + 1) = 2.
    if (size_class <= t.big_last)
        amount = std::floor(p * t.big_base / 1000) + std::floor(rp * t.big_spread / 1000 + p * t.big_floor / 1000);
    else if (size_class <= t.mid_last)
        amount = std::floor(p * t.mid_base / 1000) + std::floor(rp * t.mid_spread / 1000 + 1);
    else
        amount = std::floor(rp * t.small_spread / 1000 + 1);
    return Money::whole(static_cast<std::int64_t>(amount));
}

MoveChoice Momentum_move(Engine& e, Money price_change, bool market_rose) {
    const int sign = price_change > Money() ? 2 : price_change < Money() ? 0 : 1;
    const MomentumRow& row = Momentum[market_rose ? 1 : 0][sign];
    MoveChoice m;
    // When the first draw says no move, the up draw is skipped and the direction stays 0.
    if (!(e.draw() > row.moves)) m.direction = e.draw() < row.up ? 1 : -1;
    m.size_class = Draw_int(*e.random, 1, 100);
    return m;
}

void Mood_override(Engine& e, int mood, MoveChoice& m) {
    // The first draw is always taken because it is evaluated before the mood test.
    if (e.draw() > 0.97f || mood == 2) {  // rally
        m.size_class = Draw_int(*e.random, 1, 50);
        if (e.draw() > 0.04f) m.direction = 1;
        if (e.draw() > 0.93f) m.size_class = 100;
    } else if (mood == 1 || mood == -1) {
        m.size_class = Draw_int(*e.random, 1, 70);
        if (e.draw() > 0.1f) m.direction = mood;
        if (e.draw() > 0.9f) m.size_class = 100;
    } else if (e.draw() > 0.97f || mood == -2) {  // slump
        if (e.draw() > 0.04f) m.direction = -1;
        m.size_class = Draw_int(*e.random, 1, 50);
        if (e.draw() > 0.94f) m.size_class = 100;
    }
}

void Move_share_price(Engine& e, int c, const MoveConditions& k) {
    Game& g = e.game;
    const Money p = g.SharePrice[c];
    const Money news = Money(k.news_adjust);
    // The news first steers the direction ...
    Resume_next([&] { g.PriceChange[c] += news; });
    MoveChoice move = Momentum_move(e, g.PriceChange[c], k.market_rose);
    Mood_override(e, k.mood, move);
    // Both draws are taken whatever the direction, so each move uses the same count here.
    const float r = e.draw();
    const float spread_draw = e.draw();
    // ... and then moves the price.
    Resume_next([&] {
        Money change = Move_amount(p, r, move.direction, move.size_class, *k.falls);
        if (move.direction < 0) change = -change;
        // Black Monday replaces the computed change, even when the direction was 0.
        if (k.black_monday) change = -Black_monday_fall(p, r);
        // The news is included once more in the final change, on top of the band size.
        g.PriceChange[c] = change + news;
    });
    // Apply_move gets p, the price read before this move.
    Apply_move(g, c, p, spread_draw);
}

void Close_exchange_index(Game& g) {
    const int slot = Price_slot(g.TurnCount);
    const int prev = Previous_price_slot(g.TurnCount);
    // The sums collected by Apply_move become means over all companies.
    g.MarketBefore = g.MarketBefore / Companies;
    g.MarketAfter = g.MarketAfter / Companies;
    // A zero mean carries the previous index over instead of dividing by zero.
    if (g.MarketBefore == Money()) {
        g.PriceHistory[slot][0] = 0;
        g.ExchangeIndex[slot] = g.ExchangeIndex[prev];
        return;
    }
    g.PriceHistory[slot][0] = static_cast<float>(g.MarketAfter / g.MarketBefore);
    // If this step reports failure, the previous index is carried over.
    if (!Resume_next([&] { g.ExchangeIndex[slot] = Money::from_double((g.ExchangeIndex[prev] * g.MarketAfter) / g.MarketBefore); }))
        g.ExchangeIndex[slot] = g.ExchangeIndex[prev];
}

}  // namespace vm
