/*
 * Ranks companies by their price ratio between the previous price slot and the one 30 turns
 * earlier. It picks the best and worst three, leaving a rank empty when its rounded change does
 * not point the right way. Companies with an unusable start or end price are marked unrated and
 * never placed. When MarketBefore is set, it also builds the exchange's overall change text and
 * colour.
 */
#include "market/top_movers.h"

#include <cmath>

#include "core/format.h"

namespace vm {

namespace {

// Fills the labels of one rank with company c, unless its change rounds to
// none or to the other direction (then the labels stay empty).
void Fill_rank(const Game& g, TopMoverRank& rank, int c, float ratio, bool best) {
    // Example: a ratio of 1.0004 rounds to 100.0%, which is not above 100, so that best rank stays
    // empty.
    const double percent = Round(static_cast<double>(ratio * 100.0f), 1);
    if (best ? !(percent > 100) : !(percent < 100)) return;
    rank.company = c;
    rank.name = g.CompanyName[c] + " (" + std::to_string(c) + ")";
    rank.change = Format(Round(static_cast<double>(ratio * 100.0f) - 100, 1), "#0.0");
    rank.price = to_plain_string(g.SharePrice[c]);
}

}  // namespace

TopMovers Show_top_movers(const Game& g) {
    TopMovers out;
    const int now = Previous_price_slot(g.TurnCount);
    const int then = Price_slot(g.TurnCount - 30);

    std::array<float, Companies + 1> ratio{};
    for (int c = 1; c <= Companies; ++c) {
        const float before = g.PriceHistory[then][c];
        const float after = g.PriceHistory[now][c];
        // Unrated when the old price is 0, negative or NaN, or either price is infinite.
        if (!(before > 0) || !std::isfinite(before) || !std::isfinite(after)) {
            out.unrated[c] = true;
            continue;
        }
        ratio[c] = after / before;
    }

    for (int list = 0; list < 2; ++list) {
        const bool best = list == 0;
        std::array<bool, Companies + 1> placed{};
        for (int k = 0; k < 3; ++k) {
            int pick = 0;
            for (int c = 1; c <= Companies; ++c) {
                if (out.unrated[c] || placed[c]) continue;
                // >= and <=: on equal ratios the higher number wins.
                if (pick == 0 || (best ? ratio[c] >= ratio[pick] : ratio[c] <= ratio[pick])) pick = c;
            }
            // With fewer than three rated companies, the remaining ranks keep their defaults.
            if (pick == 0) break;
            placed[pick] = true;
            Fill_rank(g, best ? out.best[k] : out.worst[k], pick, ratio[pick], best);
        }
    }

    if (g.MarketBefore != Money()) {
        // Fractional change. Example: from 1000 to 1002, v = 0.002, so 100 × v = 0.2 passes the
        // 0.1 threshold and takes the rise branch.
        const double v = g.MarketAfter / g.MarketBefore - 1;
        out.exchange.changes = true;
        if (100 * v >= 0.1) {
            out.exchange.text = Format(v, "+##0.00%");
            out.exchange.colour = RiseColour;
        } else if (100 * v <= -0.1) {
            out.exchange.text = Format(v, "##0.00%");
            out.exchange.colour = FallColour;
        } else {
            out.exchange.text = "\xC2\xB1" "0.00%";  // "±0.00%"
            out.exchange.colour = 0;
        }
    }
    return out;
}

}  // namespace vm
