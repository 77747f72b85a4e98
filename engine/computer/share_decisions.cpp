#include "computer/share_decisions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "computer/computer_common.h"
#include "core/format.h"
#include "desks/bonds.h"
#include "engine.h"
#include "squares/squares.h"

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
    const Game& g = e.game;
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
    const Game& g = e.game;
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

// ---------------------------------------------------------------------------
// Buying and selling shares

namespace {

bool Valid_seat(int s) { return s >= 1 && s <= Seats; }

// A short list of companies in company order.
struct CompanyList {
    std::array<int, Companies> items{};
    int count = 0;
    void add(int c) { items[count++] = c; }
};

// The candidate with the most buildings in its district, the later one on ties.
int Favourite(const Game& g, const CompanyList& list) {
    int best = 0, most = -1;
    for (int i = 0; i < list.count; ++i) {
        const int b = Buildings_in_district(g, list.items[i]);
        if (b >= most) most = b, best = list.items[i];
    }
    return best;
}

// A uniform pick from the list with one draw.
int Random_pick(Engine& e, const CompanyList& list) {
    const int i = static_cast<int>(Int(static_cast<double>(e.draw()) * list.count));
    return list.items[std::min(std::max(i, 0), list.count - 1)];
}

std::string Numbered(const Game& g, int company) { return g.CompanyName[company] + " (" + std::to_string(company) + ")"; }

// The stake of a purchase: the leading digit of a whole-dollar cash amount
// times its place times tenths / 100 (0.2..0.6), halved to whole thousands while above
// the cash. Cash with cents has a longer text, so its leading "digit" is 0.
Money Share_stake(Money cash, int tenths) {
    if (!(cash > Money()) || !cash.is_whole()) return Money();
    const std::int64_t c = cash.whole_part();
    std::int64_t place = 1;  // M = 10 ^ (digits − 1)
    while (c / place >= 10) place *= 10;
    const std::int64_t digit = c / place;  // D
    Money stake;
    if (!Resume_next([&] { stake = Money::whole(place * digit) * tenths / 100; })) return Money();
    while (stake > cash) stake = Int(stake / 2000) * 1000;
    return stake;
}

}  // namespace

Money Computer_buy_shares(Engine& e) {
    const Game& g = e.game;
    const int seat = g.CurrentPlayer;
    if (!Valid_seat(seat)) return Money();

    // 1. The rival.
    int rival = 0;
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s) {
        if (s == seat || !Is_active(g, s)) continue;
        if (!(e.draw() > 0.75f) || !Holds_shares(g, s)) continue;
        rival = s;
        const float d = e.draw();
        if ((g.PlayerKind[s] == Person && d > 0.4f) || (g.PlayerKind[s] == Computer && d > 0.6f)) break;
    }
    auto rival_holds = [&](int c) { return rival != 0 && g.SharesHeld[rival][c] > Money(); };

    // 2. The momentum list.
    CompanyList list;
    bool compared = false;
    const float m = e.draw();
    if (g.TurnCount > 10 && m > (rival != 0 ? 0.3f : 0.2f)) {
        compared = true;
        const int s1 = Price_slot(g.TurnCount - 1);
        const int s0 = Price_slot(g.TurnCount - 10);
        for (int c = 1; c <= Companies; ++c) {
            const double p0 = g.PriceHistory[s0][c];
            const double rise = p0 > 0 ? g.PriceHistory[s1][c] / p0 : 0.0;
            if ((rise > 1.1 && rival_holds(c)) || (rise > 1.1 && e.draw() > 0.1f) || (rise > 1.07 && e.draw() > 0.5f))
                list.add(c);
        }
    }

    // 3. Without momentum: the rival's, one's own or nobody's companies.
    bool nobodys = false;
    if (list.count == 0) {
        const float r = e.draw();
        if (r > 0.3f && rival != 0 && g.NetWorth[seat].to_double() * 1.2 < g.NetWorth[rival].to_double()) {
            for (int c = 1; c <= Companies; ++c)
                if (g.CompanyOwner[c] != seat && rival_holds(c)) list.add(c);
        } else if (r > 0.2f) {
            for (int c = 1; c <= Companies; ++c)
                if (g.CompanyOwner[c] == seat && (rival == 0 || rival_holds(c))) list.add(c);
        } else {
            nobodys = true;
            for (int c = 1; c <= Companies; ++c)
                if (g.CompanyOwner[c] == 0 && (rival == 0 || rival_holds(c))) list.add(c);
        }
    }
    if (list.count == 0) return Money();

    // 4. The company.
    const bool at_random = nobodys || e.draw() > 0.9f || (compared && e.draw() > 0.4f);
    const int company = at_random ? Random_pick(e, list) : Favourite(g, list);

    // 5.-6. The stake and the shares.
    const double f = 2 + 4 * static_cast<double>(e.draw());
    // The stake in tenths of the cash, rounded to one decimal (halves up), as a
    // number: no text between, so no locale can change it.
    const int tenths = static_cast<int>(std::lround(f * 10));
    const Money stake = Share_stake(g.Cash[seat], tenths);
    const Money ask = g.AskPrice[company];
    if (!(stake > Money()) || !(ask > Money())) return Money();
    const std::int64_t shares = Three_digits(stake.raw() / ask.raw());
    if (shares <= 0) return Money();
    Money cost;
    if (!Resume_next([&] { cost = Int(Money::whole(shares) * ask); }) || !(cost > Money())) return Money();

    // 7. The purchase, at the desk's own rule.
    const TradeResult buy = Genomför_affär(e, seat, company, OrderType::Buy, Money::whole(shares));
    if (!buy.done) return Money();

    // 8. The report.
    Report_computer_action(e,
                           g.PlayerName[seat] + " purchased " + Format_count(buy.shares) + " shares in " +
                               Numbered(g, company) + " for " + Format_amount(cost) + ".",
                           e.options.MsgInvestedShares);
    return buy.shares;
}

Money Computer_sell_shares(Engine& e) {
    const Game& g = e.game;
    const int seat = g.CurrentPlayer;
    if (!Valid_seat(seat)) return Money();

    // 1. The best and the least-built holding.
    int least_built = Draw_int(*e.random, 1, Companies);
    int baseline = Buildings_in_district(g, 1);
    int best = 0;
    double mark = 0;
    CompanyList held;
    for (int c = 1; c <= Companies; ++c) {
        if (!(g.SharesHeld[seat][c] > Money())) continue;
        held.add(c);
        Money value = Money::from_raw(INT64_MAX);
        Resume_next([&] { value = Int(Int(g.SharesHeld[seat][c] * g.SharePrice[c])); });
        const Money cost = Int(g.ShareCost[c][seat]);
        // Shares that cost nothing are pure profit: no ratio beats theirs.
        const double ratio = cost > Money() ? value.to_double() / cost.to_double()
                                            : std::numeric_limits<double>::infinity();
        if (ratio > mark) {
            best = c;
            mark = std::isinf(ratio) ? ratio : Round(ratio);
        }
        const int buildings = Buildings_in_district(g, c);
        if (buildings < baseline) least_built = c, baseline = buildings;
    }

    // 2. The pick.
    if (held.count == 0) return Money();
    const float r = e.draw();
    const int company = r > 0.85f ? Random_pick(e, held) : r > 0.5f ? least_built : best;
    if (company < 1 || company > Companies) return Money();

    // 3. How many.
    const Money shares = Computer_shares_to_sell(e, company, 0);
    if (!(shares > Money())) return Money();

    // 4. The sale, at the desk's own rule.
    const TradeResult sale = Genomför_affär(e, seat, company, OrderType::Sell, shares);
    if (!sale.done) return Money();
    Money profit;
    Resume_next([&] { profit = Round(sale.quote.amount - sale.cost_of_sold - sale.quote.fee); });
    const Money size = profit < Money() ? -profit : profit;

    // 5. The report.
    const std::string& name = g.PlayerName[seat];
    Report_computer_action(e,
                           name + " has sold " + Format_count(sale.shares) + " shares in " + Numbered(g, company) +
                               " for " + Format_amount(sale.quote.amount) + ". " + name +
                               (profit > Money() ? " made a profit" : " suffered a loss") + " of " +
                               Format_amount(size) + ".",
                           e.options.MsgSoldShares);
    return sale.shares;
}

// ---------------------------------------------------------------------------
// Buying and selling bonds

namespace {

const Money BondReserve(2'000'000);

// The series of a loan as bytes.
const std::uint8_t* Loan_row(const Game& g, int loan) { return g.BondOwner[loan].data(); }

// The first series index from `from` (below `to`) whose cell holds `who`; −1 when none.
int Find_cell(const Game& g, int loan, int from, int to, int who) {
    if (from >= to) return -1;
    const std::uint8_t* row = Loan_row(g, loan);
    const void* hit = std::memchr(row + from, who, static_cast<std::size_t>(to - from));
    return hit ? static_cast<int>(static_cast<const std::uint8_t*>(hit) - row) : -1;
}

bool Any_free_series(const Game& g) {
    for (int loan = 0; loan < BondLoans; ++loan)
        if (Find_cell(g, loan, 0, BondSeries, 0) >= 0) return true;
    return false;
}

std::string Bonds_text(int count) {
    return Format_count(Money(count)) + (count == 1 ? " bond for " : " bonds for ") +
           Format_amount(Money::whole(static_cast<std::int64_t>(count) * SeriesPrice)) + ".";
}

// Step 1 of the purchase: a random free series, when Cash is above 2,000,000.
int Buy_random_series(Engine& e, int seat) {
    Game& g = e.game;
    if (!(g.Cash[seat] > BondReserve)) return 0;
    for (int attempt = 0; attempt < 10'001; ++attempt) {
        const int loan = static_cast<int>(Int(static_cast<double>(e.draw()) * 99));
        const int series = static_cast<int>(Int(static_cast<double>(e.draw()) * 999));
        if (g.BondOwner[loan][series] == 0) return Buy_bond_series(g, seat, loan, series) ? 1 : 0;
    }
    return 0;
}

// Whether the cash still buys the next series: one draw.
bool Buys_next_series(Engine& e, int seat) {
    const float d = e.draw();
    const Money cash = e.game.Cash[seat];
    return (cash > Money(10'000'000) && d > 0.1f) || (cash > Money(5'000'000) && d > 0.2f) ||
           (cash > BondReserve && d > 0.4f);
}

struct BondWalk {
    int bought = 0;
    bool stopped = false;
};

// Step 2 of the purchase: the walk through the loans C holds series of.
BondWalk Walk_bond_loans(Engine& e, int seat) {
    Game& g = e.game;
    BondWalk walk;
    // C's series not yet met; the loans after the last of them hold none.
    std::int64_t unmet = static_cast<std::int64_t>(Int(g.Bonds[seat]).whole_part());
    for (int loan = 0; loan < BondLoans && unmet > 0; ++loan) {
        const int first = Find_cell(g, loan, 0, BondSeries, seat);
        if (first < 0) continue;
        const std::uint8_t* row = Loan_row(g, loan);
        unmet -= std::count(row, row + BondSeries, static_cast<std::uint8_t>(seat));
        // The later series, then the earlier ones.
        const std::array<std::array<int, 2>, 2> ranges = {{{first + 1, BondSeries}, {0, first}}};
        for (const auto& range : ranges) {
            for (int i = Find_cell(g, loan, range[0], range[1], 0); i >= 0;
                 i = Find_cell(g, loan, i + 1, range[1], 0)) {
                if (!Buys_next_series(e, seat) || !Buy_bond_series(g, seat, loan, i)) {
                    walk.stopped = true;
                    return walk;
                }
                ++walk.bought;
            }
        }
    }
    return walk;
}

// One walk of the sale; returns whether it met any of C's series.
bool Walk_bond_sale(Engine& e, int seat, int& sold) {
    Game& g = e.game;
    const int start = static_cast<int>(Int(static_cast<double>(e.draw()) * 99));
    const int step = e.draw() > 0.5f ? 1 : -1;
    if (!(g.Bonds[seat] > Money())) return false;
    bool met = false;
    for (int loan = start; loan >= 0 && loan < BondLoans; loan += step) {
        int i = Find_cell(g, loan, 0, BondSeries, seat);
        if (i < 0) continue;
        met = true;
        bool kept = false;
        for (; i >= 0; i = Find_cell(g, loan, i + 1, BondSeries, seat)) {
            const float d = e.draw();
            const Money cash = g.Cash[seat];
            const bool sells = (cash > Money(10'000'000) && d > 0.6f) || (cash > Money(5'000'000) && d > 0.4f) ||
                               (cash > BondReserve && d > 0.2f);
            if (sells && Sell_bond_series(g, seat, loan, i))
                ++sold;
            else
                kept = true;
        }
        if (kept) break;
    }
    return met;
}

}  // namespace

int Computer_buy_bonds(Engine& e) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    if (!Valid_seat(seat)) return 0;
    int bought = 0;
    if (!(g.Bonds[seat] > Money())) bought += Buy_random_series(e, seat);
    BondWalk walk = Walk_bond_loans(e, seat);
    bought += walk.bought;
    if (walk.bought == 0 && !walk.stopped && Any_free_series(g)) {
        bought += Buy_random_series(e, seat);
        bought += Walk_bond_loans(e, seat).bought;
    }
    if (bought > 0)
        Report_computer_action(e, g.PlayerName[seat] + " bought " + Bonds_text(bought), e.options.MsgInvestedBonds);
    return bought;
}

int Computer_sell_bonds(Engine& e) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    if (!Valid_seat(seat)) return 0;
    int sold = 0;
    if (!Walk_bond_sale(e, seat, sold)) Walk_bond_sale(e, seat, sold);
    if (sold > 0)
        Report_computer_action(e, g.PlayerName[seat] + " has sold " + Bonds_text(sold), e.options.MsgSoldBonds);
    return sold;
}

}  // namespace vm
