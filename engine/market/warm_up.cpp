/*
 * Fills the price and exchange-index rings of a new game by running one reduced market move per
 * slot, then scales the index down by tens. TurnCount decides which slot each move writes.
 */
#include "market/warm_up.h"

#include "engine.h"
#include "market/price_move.h"

namespace vm {

void Warm_up_move(Engine& e) {
    Game& g = e.game;
    g.MarketBefore = Money();
    g.MarketAfter = Money();
    MoveConditions conditions;
    conditions.mood = Choose_market_mood(e);
    conditions.market_rose = g.PriceHistory[Previous_price_slot(g.TurnCount)][0] > 1;
    conditions.falls = &WarmUpFalls;
    for (int c = 1; c <= Companies; ++c) {
        Split_share_price(e, c);  // nobody holds shares yet: prices only
        Move_share_price(e, c, conditions);
    }
    Close_exchange_index(g);
    ++g.TurnCount;
}

void Bring_down_exchange_index(Game& g) {
    // Example: a last slot of 150 is divided once, to 15; one of 50,000 becomes 5,000 and then
    // 500.
    if (!(g.ExchangeIndex[PriceSlots - 1] > Money(100))) return;
    do {
        for (Money& m : g.ExchangeIndex) m = m / 10;
        g.Written.exchange_index = true;
    } while (g.ExchangeIndex[PriceSlots - 1] > Money(1000));
}

void Market_warm_up(Engine& e) {
    Game& g = e.game;
    g.TurnCount = 0;
    for (int move = 0; move < PriceSlots; ++move) Warm_up_move(e);
    Bring_down_exchange_index(g);
    g.TurnCount = PriceSlots;
}

}  // namespace vm
