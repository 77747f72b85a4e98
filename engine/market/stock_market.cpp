/*
 * Runs one turn of the stock exchange and the reapplication of one company's price change.
 * Update_stock_market works in a fixed order: crash test, mood, and maturing news, which fills a
 * per-company adjustment array. Then, company by company, it handles the dividend, split and price
 * move, and books holdings at the new price. SharesValue is shared state: it is zeroed and then
 * rebuilt by Book_holdings. Apply_price_change subtracts it from NetWorth, revalues it and adds it
 * back. Steps run through Resume_next report success through its result, which decides whether
 * later steps use them.
 */
#include "market/stock_market.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "core/format.h"
#include "engine.h"
#include "market/price_move.h"

namespace vm {

namespace {

using NewsAdjust = std::array<std::int16_t, Companies + 1>;

// A row of the Black Monday test: fires when the seat's NetWorth or
// SharesValue lies above its limit and a draw exceeds `draw_above`.
struct CrashRow {
    // Strict comparisons; either limit alone is enough.
    Money net_worth, shares;
    float draw_above;
};
constexpr Money Dollars(std::int64_t d) { return Money::from_raw(d * Money::Scale); }
// Rows are tried in order, and each row whose condition holds takes one draw. Example: a seat with
// NetWorth between the second and first limits, and shares below the first, skips row 1 without a
// draw and draws for row 2, striking above 0.99.
constexpr CrashRow CrashRows[] = {
    {Dollars(500'000'000'000'000), Dollars(500'000'000'000'000), 0.8f},
    {Dollars(200'000'000'000'000), Dollars(200'000'000'000'000), 0.99f},
    {Dollars(100'000'000'000'000), Dollars(80'000'000'000'000), 0.998f},
    {Dollars(1'000'000'000), Dollars(10'000'000'000), 0.999f},
};

// Step 1: whether a Black Monday crash strikes this move.
bool Black_monday_strikes(Engine& e) {
    const Game& g = e.game;
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s) {
        if (!Is_active(g, s)) continue;
        for (const CrashRow& row : CrashRows)
            if ((g.NetWorth[s] > row.net_worth || g.SharesValue[s] > row.shares) && e.draw() > row.draw_above) return true;
    }
    return false;
}

// Step 4: matures the pending news; the telegrams go to the log in their own
// colour and the price effects into `adjust`.
void Mature_news(Engine& e, NewsAdjust& adjust) {
    Game& g = e.game;
    // Clamped so that a PendingNewsTop beyond the vector never indexes past its end.
    const int top = std::min<int>(g.PendingNewsTop, static_cast<int>(g.PendingNews.size()) - 1);
    for (int i = 1; i <= top; ++i) {
        NewsEvent& n = g.PendingNews[i];
        if (n.TurnsLeft <= 0) continue;  // a free slot
        // Only an item whose counter reaches exactly 0 on this move matures; others just count
        // down.
        if (--n.TurnsLeft != 0) continue;
        // Odds is a percentage: with Odds 70, draws 1..70 let the news come true.
        if (n.Odds < Draw_int(*e.random, 1, 100)) continue;  // lapses silently

        std::string telegram = "\n";
        telegram.append(e.display.ScreenWidth < 1024 ? 13 : 19, ' ');
        telegram += "...::: Stock telegram :::...\n";
        telegram += n.TelegramText;
        telegram += '\n';
        e.log.Append(telegram, TelegramColour);

        const int c = n.Company;
        // The telegram is logged even when the item carries no price effect.
        if (n.Percent == 0 || c < 1 || c > Companies) continue;
        Resume_next([&] {
            // Several items for one company add up. Example: price 40 with Percent 10 adds 4 to
            // adjust[c].
            const std::int64_t v = adjust[c] + Round(g.SharePrice[c] * n.Percent / 100).whole_part();
            // Kept as a 16-bit amount; an item that does not fit is left out.
            if (v >= INT16_MIN && v <= INT16_MAX) adjust[c] = static_cast<std::int16_t>(v);
        });
    }
}

bool Has_holder(const Game& g, int c) {
    for (int s = 1; s <= Seats; ++s)
        if (g.SharesHeld[s][c] > Money()) return true;
    return false;
}

// 6a: a random share dividend of company c, paid to every active seat.
void Pay_dividend(Engine& e, int c) {
    Game& g = e.game;
    // The dividend draw is taken only when some seat holds the shares.
    if (!Has_holder(g, c) || !(e.draw() > 0.997f)) return;
    // Per-share amount is floor(part) + floor(r × part + 1). Example: price 100 gives part 3, and
    // r = 0.5 gives 3 + 2 = 5.
    const double part = g.SharePrice[c].to_double() * 3 / 100;
    const double r = e.draw();
    Money d;
    if (!Resume_next([&] { d = Money::whole(static_cast<std::int64_t>(std::floor(part) + std::floor(r * part + 1))); })) return;

    std::array<Money, Seats + 1> paid{};
    std::array<bool, Seats + 1> known{};
    const auto& held = std::as_const(g).SharesHeld;
    // Computed for every seat. A seat whose product failed is neither listed nor paid.
    for (int s = 1; s <= Seats; ++s) known[s] = Resume_next([&] { paid[s] = Int(held[s][c] * d); });

    if (e.options.MsgDividend) {
        DividendNotice notice;
        notice.heading = g.CompanyName[c] + " (" + std::to_string(c) +
                         ") has decided to offer a share dividend! Each shareholder is offered " + Format_amount(d) +
                         " per share.";
        // Lines are filled from 1 upward, one per listed holder.
        int line = 1;
        for (int s = 1; s <= Seats; ++s)
            if (held[s][c] > Money() && known[s])
                notice.lines[line++] = g.PlayerName[s] + " is offered: " + Format_amount(paid[s]);
        e.table->Show_dividend(notice);
    }
    for (int s = 1; s <= Seats; ++s) {
        if (!Is_active(g, s) || !known[s]) continue;
        // Cash and NetWorth are separate steps, so a failure in one does not stop the other.
        Resume_next([&] { g.Cash[s] += paid[s]; });
        Resume_next([&] { g.NetWorth[s] += paid[s]; });
    }
}

// 6b/6c: the holdings side of a reversed split or split, and its texts.
void Split_holdings(Engine& e, int c, const SplitOutcome& o) {
    Game& g = e.game;
    for (int s = 1; s <= Seats; ++s) {
        // A seat holding none keeps none (its row is not reached for writing).
        if (!Is_active(g, s) || std::as_const(g).SharesHeld[s][c] == Money()) continue;
        Resume_next([&] {
            // Fractions lost in a reversed split are not paid for.
            g.SharesHeld[s][c] = o.reversed ? Floor_div(g.SharesHeld[s][c], o.reversed) : Int(g.SharesHeld[s][c] * o.split);
        });
    }
    // If flooring left no holder, the split is not logged or shown.
    if (!Has_holder(g, c)) return;

    const std::string head = g.CompanyName[c] + " (" + std::to_string(c) + ")";
    const std::string price = Format_amount(g.SharePrice[c]);
    std::string text;
    if (o.reversed) {
        const std::string r = std::to_string(o.reversed);
        text = head + " has decided to do a reversed split 1:" + r + ". This means each shareholder now has 1/" + r +
               " number of shares but with " + r + " times higher price, which now is " + price + ".";
    } else {
        const std::string n = std::to_string(o.split);
        text = head + " has decided to do a split " + n + ":1. This means every share has been divided into " + n +
               " new shares with the price of " + price + ".";
    }
    Log_message(e, text);
    if (e.options.MsgSplit) Show_message(e, text + "\n\n(Total share capital is the same.)");
}

// 6h: the active seats' holdings of company c valued at its new price.
void Book_holdings(Game& g, int c) {
    const auto& held = std::as_const(g).SharesHeld;
    // Adds to SharesValue, so callers must have zeroed it first.
    for (int s = 1; s <= Seats; ++s)
        if (Is_active(g, s) && held[s][c] != Money())
            Resume_next([&] { g.SharesValue[s] += held[s][c] * g.SharePrice[c]; });
}

// Step 8.
void Report_black_monday(Engine& e) {
    Log_message(e, "\n" + std::string(13, ' ') + "!BLACK MONDAY!\n" + std::string(10, ' ') + "Stock market plunges!!\n");
    Show_message(e, "\n" + std::string(12, ' ') + "!BLACK MONDAY!\n\n" + std::string(8, ' ') + "Stock market plunges!!");
}

// Step 9: the index is divided by 10 when its first slot has passed 1000.
void Rebase_exchange_index(Engine& e) {
    Game& g = e.game;
    // Strictly above 1000, measured on slot 0 only.
    if (!(g.ExchangeIndex[0] > Money(1000))) return;
    // Every slot is divided, so past and present levels stay comparable.
    for (Money& m : g.ExchangeIndex) m = m / 10;
    g.Written.exchange_index = true;
    Log_message(e,
                "The Vellmark Stock Exchange has re-calculated the stock exchange index, which has been divided by 10.");
}

}  // namespace

void Update_stock_market(Engine& e) {
    Game& g = e.game;
    // Tested before the mood so that its draws come first.
    const bool black_monday = Black_monday_strikes(e);
    // Show_top_movers skips the exchange line while MarketBefore stays 0.
    g.MarketBefore = Money();
    g.MarketAfter = Money();
    const int mood = Choose_market_mood(e);
    NewsAdjust news{};
    Mature_news(e, news);
    // Zeroed so that Book_holdings rebuilds each seat's value from the new prices.
    for (int s = 1; s <= Seats; ++s) g.SharesValue[s] = Money();

    MoveConditions conditions;
    conditions.mood = mood;
    conditions.market_rose = g.PriceHistory[Previous_price_slot(g.TurnCount)][0] > 1;
    conditions.black_monday = black_monday;
    conditions.falls = &Falls;
    for (int c = 1; c <= Companies; ++c) {
        // Dividend, then split, then move: this order fixes the per-company draw order.
        Pay_dividend(e, c);
        const SplitOutcome split = Split_share_price(e, c);
        if (split.reversed || split.split) Split_holdings(e, c, split);
        conditions.news_adjust = news[c];
        Move_share_price(e, c, conditions);
        Book_holdings(g, c);
    }

    Close_exchange_index(g);
    if (black_monday) Report_black_monday(e);
    Rebase_exchange_index(e);
    ++g.TurnCount;
}

void Apply_price_change(Engine& e, int c) {
    Game& g = e.game;
    // An out-of-range company changes nothing and does not refresh the panel.
    if (c < 1 || c > Companies) return;
    // Removes the old valuation from NetWorth; it is added back at the new prices below, so
    // NetWorth changes by the difference.
    for (int s = 1; s <= Seats; ++s) {
        if (!Is_active(g, s)) continue;
        Resume_next([&] { g.NetWorth[s] -= g.SharesValue[s]; });
        g.SharesValue[s] = Money();
    }

    Resume_next([&] {
        const Money change = g.PriceChange[c];
        // Below 1 the change is dropped and neither spread draw is taken.
        if (g.SharePrice[c] + change < Money(1)) {
            g.PriceChange[c] = Money();
            return;
        }
        const Money price = g.SharePrice[c] + change;
        const double r = e.draw();
        // Example: change 100 and r = 0.5 give floor(0.25 + 1) = 1.
        Money s = Money::whole(static_cast<std::int64_t>(std::floor(r * 5 * change.to_double() / 1000 + 1)));
        if (e.draw() > 0.5f) s = -s;
        Money ask = g.AskPrice[c] + change + s;
        // An ask below the new price is lifted to price + |s|.
        if (ask < price) ask = price + (s < Money() ? -s : s);
        ask = Set_share_prices(g, c, price, ask);
        if (price < g.PriceLow[c]) g.PriceLow[c] = price;
        if (ask > g.PriceHigh[c]) g.PriceHigh[c] = ask;
    });

    // Every company is rebooked because every seat's SharesValue was zeroed above.
    for (int k = 1; k <= Companies; ++k) Book_holdings(g, k);
    for (int s = 1; s <= Seats; ++s)
        if (Is_active(g, s)) Resume_next([&] { g.NetWorth[s] += g.SharesValue[s]; });
    e.table->Refresh_market_panel();
}

}  // namespace vm
