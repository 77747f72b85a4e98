#include "computer/share_decisions.h"

#include <array>
#include <cmath>

#include "core/format.h"
#include "engine.h"

namespace vm {

namespace {

// One test of the insider trade. A term is left out when its width is 0 (and
// the B term when b_above is below 0). `either`: (B and Odds) or Percent;
// otherwise every term must hold. The Percent term compares below the limit
// for bad news and above it for good news.
struct TipTest {
    float b_above;
    int odds_w, odds_above;
    int p_w, p_limit;
    bool either;
    int fraction;  // bad news: the percentage to sell
};

constexpr std::array<TipTest, 6> SaleTests = {{
    {0.95f, 20, 80, 4, -3, true, 20},
    {0.94f, 20, 60, 4, -4, true, 40},
    {0.9f, 16, 40, 4, -6, false, 60},
    {0.7f, 10, 20, 6, -8, false, 80},
    {0.4f, 0, 0, 8, -10, false, 60},
    {0.97f, 0, 0, 0, 0, false, 50},
}};

// Strong good news: the stake is halved.
constexpr TipTest HalfStakeTest = {0.95f, 20, 80, 4, 3, true, 0};

constexpr std::array<TipTest, 6> WholeStakeTests = {{
    {0.94f, 20, 60, 0, 0, false, 0},
    {-1.0f, 0, 0, 4, 4, false, 0},
    {0.5f, 16, 40, 4, 6, false, 0},
    {0.25f, 10, 20, 6, 8, false, 0},
    {0.4f, 0, 0, 8, 10, false, 0},
    {0.97f, 0, 0, 0, 0, false, 0},
}};

// n(w) = Int(draw × w − w/2).
int Noise(Engine& e, int w) { return static_cast<int>(Int(static_cast<double>(e.draw()) * w - w / 2.0)); }

bool Holds(Engine& e, const TipTest& t, float b, int odds, int percent, bool bad_news) {
    const bool b_ok = b > t.b_above;
    const bool odds_ok = t.odds_w == 0 || odds + Noise(e, t.odds_w) > t.odds_above;
    bool p_ok = true;
    if (t.p_w != 0) {
        const int v = percent + Noise(e, t.p_w);
        p_ok = bad_news ? v < t.p_limit : v > t.p_limit;
    }
    if (t.either) return (b_ok && odds_ok) || p_ok;
    return b_ok && odds_ok && p_ok;
}

// Int(stake / k / 1000) × 1000.
Money Divide_to_thousands(Money stake, int k) { return Int(stake / (k * 1000)) * 1000; }

// The leading digit of a whole amount times its place (5,234,567 → 5,000,000).
Money Leading_part(Money cash) {
    std::int64_t c = Int(cash).whole_part();
    if (c <= 0) return Money();
    std::int64_t place = 1;
    while (c / place >= 10) place *= 10;
    return Money::whole(c / place * place);
}

// N cut to its three leading digits (12,345 → 12,300; 987 stays).
std::int64_t Three_digits(std::int64_t n) {
    std::int64_t p = 1;
    while (n / p >= 1000) p *= 10;
    return n / p * p;
}

void Report(Engine& e, const std::string& text, bool message) {
    Log_message(e, text);
    if (!message) return;
    e.table->Show_player_money();
    Show_message(e, text + "\n");
}

InsiderTrade Sell_on_bad_news(Engine& e, int seat, const NewsEvent& tip) {
    InsiderTrade trade;
    Game& g = e.game;
    const int c = tip.Company;
    if (!(g.SharesHeld[seat][c] > Money())) return trade;
    const float b = e.draw();
    int fraction = 0;
    for (const TipTest& t : SaleTests)
        if (Holds(e, t, b, tip.Odds, tip.Percent, true)) {
            fraction = t.fraction;
            break;
        }
    if (fraction == 0) return trade;

    const Money shares = Computer_shares_to_sell(e, c, fraction);
    const TradeResult sale = Genomför_affär(e, seat, c, OrderType::Sell, shares);
    if (!sale.done) return trade;
    trade.done = true;
    trade.type = OrderType::Sell;
    trade.shares = sale.shares;
    trade.amount = sale.quote.amount;
    Resume_next([&] { trade.profit = sale.quote.amount - sale.cost_of_sold - sale.quote.fee; });
    const Money loss_or_profit = trade.profit < Money() ? -trade.profit : trade.profit;
    const std::string& name = g.PlayerName[seat];
    trade.text = name + " was given insider information and sold " + Format_count(trade.shares) +
                 " shares for a total amount of " + Format_amount(trade.amount) + ". " + name +
                 (trade.profit > Money() ? " made a profit" : " took a loss") + " of " +
                 Format_amount(loss_or_profit) + ".";
    Report(e, trade.text, e.options.MsgSoldShares);
    return trade;
}

InsiderTrade Buy_on_good_news(Engine& e, int seat, const NewsEvent& tip) {
    InsiderTrade trade;
    Game& g = e.game;
    const int c = tip.Company;
    const Money cash = g.Cash[seat];
    const float b = e.draw();
    // g: a draw from 2 to 6 rounded to one decimal, over 10; kept in tenths.
    const int g_tenths = static_cast<int>(std::lround(Round(2 + 4 * static_cast<double>(e.draw()), 1) * 10));

    Money stake;
    if (!Resume_next([&] { stake = Leading_part(cash) * g_tenths / 100; })) return trade;
    if (Holds(e, HalfStakeTest, b, tip.Odds, tip.Percent, false)) {
        while (stake > cash && stake > Money()) stake = Divide_to_thousands(stake, 4);
        stake = Divide_to_thousands(stake, 2);
    } else {
        bool whole = false;
        for (const TipTest& t : WholeStakeTests)
            if (Holds(e, t, b, tip.Odds, tip.Percent, false)) {
                whole = true;
                break;
            }
        if (!whole) stake = Money();
    }
    while (stake > cash && stake > Money()) stake = Divide_to_thousands(stake, 2);
    if (!(stake > Money(500'000)) || !(g.AskPrice[c] > Money())) return trade;

    const std::int64_t shares = Three_digits(static_cast<std::int64_t>(Int(stake / g.AskPrice[c])));
    if (shares <= 0) return trade;
    const TradeResult buy = Genomför_affär(e, seat, c, OrderType::Buy, Money::whole(shares));
    if (!buy.done) return trade;
    trade.done = true;
    trade.type = OrderType::Buy;
    trade.shares = buy.shares;
    trade.amount = buy.quote.amount;
    trade.text = g.PlayerName[seat] + " was given insider information and purchased " + Format_count(trade.shares) +
                 " shares in ??? for a total amount of " + Format_amount(trade.amount) + ".";
    Report(e, trade.text, e.options.MsgInvestedShares);
    return trade;
}

}  // namespace

Money Computer_shares_to_sell(Engine& e, int company, int q) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    if (seat < 1 || seat > Seats || company < 1 || company > Companies) return Money();
    const Money held = g.SharesHeld[seat][company];
    Money worth;
    // A holding too large to value counts as the largest.
    if (!Resume_next([&] { worth = Int(held * g.SharePrice[company]); })) worth = Money::from_raw(INT64_MAX);

    const int a = static_cast<int>(Int(static_cast<double>(e.draw()) * 100));
    int low_tenths = 0;  // e of the tier, in tenths
    int steps = 0;       // f
    float keep = 0;      // g
    if (a < q || worth > Money(10'000'000)) {
        low_tenths = 3, steps = 10, keep = 0.6f;
    } else if (worth > Money(5'000'000)) {
        low_tenths = 4, steps = 20, keep = 0.4f;
    } else if (worth > Money(2'500'000)) {
        low_tenths = 4, steps = 30, keep = 0.2f;
    } else {
        return held;
    }
    const int b = static_cast<int>(Int(static_cast<double>(e.draw()) * 100));
    const bool above_keep = e.draw() > keep;
    if (b + steps < q || above_keep) return held;

    // (draw × 0.2 + e) × H counted in tenths, so that 30 % of 120,000 is
    // exactly 36,000 and not a hair below it.
    const double tenths = static_cast<double>(e.draw()) * 2 + low_tenths;
    const double part = Int(Int(tenths * held.to_double() / 10) / 1000) * 1000;
    Money shares;
    Resume_next([&] { shares = Money::whole(static_cast<std::int64_t>(part)); });
    return shares;
}

InsiderTrade Handla_aktier(Engine& e, const NewsEvent& tip) {
    const Game& g = e.game;
    const int seat = g.CurrentPlayer;
    if (seat < 1 || seat > Seats || g.PlayerKind[seat] != Computer) return {};
    if (tip.Company < 1 || tip.Company > Companies) return {};
    return tip.Percent < 0 ? Sell_on_bad_news(e, seat, tip) : Buy_on_good_news(e, seat, tip);
}

}  // namespace vm
