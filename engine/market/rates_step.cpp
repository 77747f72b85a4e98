/*
 * Advances the turn's three rate rings and three index rings by one slot. Each procedure runs only
 * when its test draw passes and, where the turn blocks it, no earlier related change happened.
 * Every ring slot is written, with a zero change carrying the previous level forward. Index levels
 * go through Index_after, which scales them exactly in 128-bit integers with round-half-to-even.
 * Non-zero changes reach the indicator panel only after all six rings are written.
 */
#include "market/rates_step.h"

#include <limits>
#include <string>

#include "core/format.h"
#include "engine.h"
#include "market/indices.h"
#include "market/rates.h"

namespace vm {

namespace {

// A rate change on the indicator panel: change and level rounded to two decimals.
void Show_rate_change(Engine& e, const char* caption, float change, float level) {
    // A zero change adds no panel entry.
    if (change == 0.0f) return;
    e.table->Show_indicator_change(IndicatorChange{caption, Format(Round(static_cast<double>(change), 2), "#0.00"),
                                                   Format(Round(static_cast<double>(level), 2), "#0.00")});
}

// An index change on the indicator panel: the percentage and the new level.
void Show_index_change(Engine& e, const char* caption, int change, std::int32_t level) {
    if (change == 0) return;
    e.table->Show_indicator_change(IndicatorChange{caption, Format(change, "#,##0"), Format(level, "#,##0")});
}

}  // namespace

std::int32_t Index_after(std::int32_t level, int percent) {
    // The 128-bit product cannot overflow even for int32 extremes and percents far from zero.
    const __int128 num = static_cast<__int128>(level) * (100 + percent);
    // C++ division truncates toward zero. For a negative numerator this shifts q down one and r
    // into 0..99, making q the floor. Example: -250 gives q = -2 and r = -50, which become -3 and
    // 50.
    __int128 q = num / 100, r = num % 100;
    if (r < 0) {
        r += 100;
        --q;
    }
    // Rounds half to even. Example: level 105 at +10% gives 11550, so q = 115 and r = 50; q is
    // odd, so the result is 116. For -250, q = -3 is odd, so it becomes -2.
    if (2 * r > 100 || (2 * r == 100 && q % 2 != 0)) ++q;
    // A ring holds 32-bit levels; a level beyond them stays at the bound.
    if (q > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (q < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(q);
}

void Change_rates_and_indices(Engine& e) {
    Game& g = e.game;
    const int slot = g.RateSlot;
    const int prev = Previous_rate_slot(slot);

    float loan = 0.0f;
    // The draw is the left operand, so it is taken before the other conditions are checked.
    if (e.draw() > 0.97f) loan = Change_loan_rate(e);
    g.LoanRate[slot] = g.LoanRate[prev] + loan;

    float cash = 0.0f;
    if (e.draw() > 0.97f && loan == 0.0f) cash = Change_cash_rate(e);
    g.CashRate[slot] = g.CashRate[prev] + cash;

    float bond = 0.0f;
    if (e.draw() > 0.97f && cash == 0.0f) bond = Change_bond_rate(e);
    g.BondRate[slot] = g.BondRate[prev] + bond;

    int consumer = 0;
    if (e.draw() > 0.98f) consumer = Change_rents(e);
    g.ConsumerPriceIndex[slot] = Index_after(g.ConsumerPriceIndex[prev], consumer);

    int construction = 0;
    if (e.draw() > 0.98f && consumer == 0) construction = Change_construction_costs(e);
    g.ConstructionIndex[slot] = Index_after(g.ConstructionIndex[prev], construction);

    int site = 0;
    if (e.draw() > 0.98f && consumer == 0 && construction == 0) site = Change_site_prices(e);
    g.SitePriceIndex[slot] = Index_after(g.SitePriceIndex[prev], site);

    // Shown after every ring is written, so each entry carries the new slot's level.
    Show_rate_change(e, "Loan interest", loan, g.LoanRate[slot]);
    Show_rate_change(e, "Cash interest", cash, g.CashRate[slot]);
    Show_rate_change(e, "Bond interest", bond, g.BondRate[slot]);
    Show_index_change(e, "Consumer price index", consumer, g.ConsumerPriceIndex[slot]);
    Show_index_change(e, "Construction price index", construction, g.ConstructionIndex[slot]);
    Show_index_change(e, "Site price index", site, g.SitePriceIndex[slot]);
}

}  // namespace vm
