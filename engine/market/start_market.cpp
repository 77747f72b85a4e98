/*
 * Sets the market's start state for a reset. Each company takes three draws, in company order, for
 * its start price and ask price. The code also sets up the pending-news queue, the recommendation
 * and analyst vocabularies with the middle recommendation everywhere, and the start index and rate
 * values. It ends with the credit-rating tables, giving every seat rating 5.
 */
#include "market/start_market.h"

#include "engine.h"
#include "market/price_move.h"

namespace vm {

void Start_market(Engine& e) {
    Game& g = e.game;
    for (int c = 1; c <= Companies; ++c) {
        // Draw order per company: r1, then r2, then r for the ask spread below.
        double r1 = e.draw(), r2 = e.draw();
        const Money price = Money::whole(static_cast<std::int64_t>(Int(r2 * c * 20 + c * Int(r1 * 5)))) + Money(10);
        double r = e.draw();
        double p = price.to_double();
        Set_share_prices(g, c, price, price + Money::whole(static_cast<std::int64_t>(Int(r * p * 5 / 1000 + 1))));
        g.PriceHigh[c] = g.PriceLow[c] = price;
    }

    g.PendingNewsTop = 30;
    // Sized top + 1, so slots 1..30 are valid and slot 0 goes unused, matching Mature_news, which
    // starts at 1.
    g.PendingNews.assign(g.PendingNewsTop + 1, NewsEvent{});

    g.RecommendationText = {"'Sell'", "'Decrease'", "'Hold'", "'Buy'", "'Strong Buy'"};
    g.AnalystName = {"EQ Investment Group", "Vellmark Bank", "Freeman Brothers Share Analysis"};
    // Starts at 0, so row 0 is set as well as the company rows; 2 indexes 'Hold' in
    // RecommendationText.
    for (int c = 0; c <= Companies; ++c)
        for (auto& r : g.Recommendation[c]) r = 2;

    g.ExchangeIndex[PriceSlots - 1] = Money(100);

    g.RateSlot = 0;
    for (int slot : {0, RateSlots - 1}) {
        g.SitePriceIndex[slot] = g.ConstructionIndex[slot] = g.ConsumerPriceIndex[slot] = 100;
        g.CashRate[slot] = 1.5f;
        g.BondRate[slot] = 3.0f;
        g.LoanRate[slot] = 5.0f;
    }

    g.CreditRatingName = {"C-", "C", "CC", "CCC", "B", "BB", "BBB", "A", "AA", "AAA", "AAA+"};
    g.CreditFactor = {0.30, 0.35, 0.40, 0.45, 0.50, 0.55, 0.60, 0.65, 0.70, 0.75, 0.80};
    // Rating 5 indexes "BB" in CreditRatingName and 0.55 in CreditFactor.
    for (int s = 1; s <= Seats; ++s) g.CreditRating[s] = 5;
}

}  // namespace vm
