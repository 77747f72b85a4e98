/*
 * Runs the three property procedures through one table-driven routine. Each PropertyRule bundles
 * an index ring, three trend rows, two size tables, a rescale function, the message texts and an
 * option. Change_property draws a size class, a direction and a keep flag, and turns them into a
 * percentage through the size tables. It then rescales the rule's tables, reports the change and
 * rebases the ring. The rescale helpers go through Rescale_three_digits and then recompute the
 * owners' SitesValue or BuildingsValue from the new tables.
 */
#include "market/indices.h"

#include <cstdlib>
#include <span>
#include <string>

#include "core/format.h"
#include "engine.h"

namespace vm {

namespace {

using IndexRing = Table1<std::int32_t, RateSlots> Game::*;

// Direction chosen for one sign of PropertyTrend: `up` with probability p
// (else the other way), kept with probability k.
struct TrendRow {
    bool up;
    float p;
    float k;
};

// Size classes up to a_max give a uniform percentage lo..hi (0..0 = none).
struct PercentRow {
    // Rows are scanned in order and the first row whose a_max is at least a is used, so a_max must
    // ascend and the last row must reach 100.
    int a_max;
    int lo, hi;
};

struct PropertyRule {
    IndexRing ring;
    TrendRow rising, falling, flat;  // PropertyTrend > 0, < 0, = 0
    std::span<const PercentRow> up_sizes;
    std::span<const PercentRow> down_sizes;
    // Applies the percentage to this rule's tables and refreshes any holdings derived from them.
    void (*rescale)(Game&, int percent);
    const char* rise_line;
    const char* fall_line;
    // Decides only whether the change also gets a dialog; the log line is written either way.
    bool Options::*message_option;
    const char* rebase_text;
};

// Example: a = 30 with RentsUp skips the first row (5 < 30) and takes 11..18. An a above the last
// non-empty row (95 here, 90 in most tables) gives 0, so the change is 0 even when the direction
// was kept.
constexpr PercentRow RentsUp[] = {{5, 13, 22}, {40, 11, 18}, {95, 9, 14}, {100, 0, 0}};
constexpr PercentRow RentsDown[] = {{8, 9, 15}, {40, 7, 12}, {90, 6, 9}, {100, 0, 0}};
constexpr PercentRow ConstructionUp[] = {{5, 13, 22}, {40, 11, 18}, {90, 9, 13}, {100, 0, 0}};
constexpr PercentRow ConstructionDown[] = {{8, 8, 14}, {40, 7, 12}, {90, 6, 9}, {100, 0, 0}};
constexpr PercentRow SitesUp[] = {{5, 17, 28}, {40, 15, 24}, {90, 13, 20}, {100, 0, 0}};
constexpr PercentRow SitesDown[] = {{8, 13, 22}, {40, 11, 18}, {90, 9, 13}, {100, 0, 0}};

// Runs a rescale of one table value; an overflow leaves the value as it was.
void Rescale(Money& v, int percent) {
    Resume_next([&] { v = Rescale_three_digits(v, percent); });
}

void Rescale_rents(Game& g, int percent) {
    for (auto& district : g.BuildingFee)
        for (Money& fee : district) Rescale(fee, percent);
    for (int c = 1; c <= Companies; ++c) Rescale(g.MainBuildingFee[c], percent);
}

void Rescale_construction(Game& g, int percent) {
    for (auto& district : g.InfrastructureCost)
        for (Money& cost : district) Rescale(cost, percent);
    for (auto& district : g.BuildingCost)
        for (Money& cost : district) Rescale(cost, percent);
    for (int c = 1; c <= Companies; ++c) Rescale(g.MainBuildingCost[c], percent);
    // This runs after all three cost tables are rescaled, because it reads them.
    Recompute_buildings_value(g);
}

void Rescale_sites(Game& g, int percent) {
    for (int c = 1; c <= Companies; ++c) Rescale(g.SitePrice[c], percent);
    Recompute_sites_value(g);
}

const PropertyRule RentsRule{
    &Game::ConsumerPriceIndex,
    {true, 0.88f, 0.97f},
    {false, 0.55f, 0.95f},
    {true, 0.7f, 0.9f},
    RentsUp,
    RentsDown,
    Rescale_rents,
    "Rents have increased by ",
    "Rents have decreased by ",
    &Options::MsgConsumerPrices,
    "Vellmark City has re-calculated the city's consumer price index, which now has been divided by 10."};

const PropertyRule ConstructionRule{
    &Game::ConstructionIndex,
    {true, 0.88f, 0.97f},
    {false, 0.55f, 0.95f},
    {true, 0.7f, 0.9f},
    ConstructionUp,
    ConstructionDown,
    Rescale_construction,
    "Construction-costs have increased by ",
    "Construction-costs have decreased by ",
    &Options::MsgConstructionPrices,
    "Vellmark City has re-calculated the city's construction price index, which now has been divided by 10."};

const PropertyRule SitesRule{
    &Game::SitePriceIndex,
    {true, 0.86f, 0.97f},
    {false, 0.55f, 0.95f},
    {true, 0.75f, 0.9f},
    SitesUp,
    SitesDown,
    Rescale_sites,
    "Site prices have increased by ",
    "Site prices have decreased by ",
    &Options::MsgSitePrices,
    "Vellmark City has re-calculated the city's site price index, which now has been divided by 10."};

// num / den (den > 0) rounded to the nearest whole number, halves to even.
__int128 Divide_half_even(__int128 num, __int128 den) {
    __int128 q = num / den, r = num % den;
    // C++ division truncates toward zero, so a negative remainder is moved into 0..den−1 and q is
    // lowered, which makes q the floor before rounding. Example: 35/10 gives q 3 and r 5, a tie
    // with q odd, so the result is 4. For −25/10, q −2 and r −5 become q −3 and r 5; the tie with
    // q odd gives −2.
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return q;
}

// num / den (den > 0) rounded down.
__int128 Divide_floor(__int128 num, __int128 den) {
    __int128 q = num / den;
    // Truncation is moved down only for an inexact negative quotient: −7/2 truncates to −3 and
    // becomes −4.
    if (num % den != 0 && num < 0) --q;
    return q;
}

// The percentage of the size table for size class a (draws only for a
// non-empty cell).
int Draw_percent(Engine& e, std::span<const PercentRow> sizes, int a) {
    for (const PercentRow& row : sizes) {
        if (a > row.a_max) continue;
        // An empty cell returns without drawing, so that call makes only three draws.
        if (row.lo == 0 && row.hi == 0) return 0;
        return Draw_int(*e.random, row.lo, row.hi);
    }
    return 0;
}

// When slot 0 of the ring is above 1000, every slot is divided by 10.
void Rebase(Engine& e, const PropertyRule& rule) {
    auto& ring = e.game.*rule.ring;
    if (ring[0] <= 1000) return;
    // Each level is rounded half to even: 1004 → 100, 1005 → 100, 1015 → 102.
    for (std::int32_t& level : ring) level = static_cast<std::int32_t>(Divide_half_even(level, 10));
    e.game.Written.index_rings = true;
    Log_message(e, rule.rebase_text);
}

// The one algorithm of the three property procedures.
std::int16_t Change_property(Engine& e, const PropertyRule& rule) {
    Game& g = e.game;
    const int a = Draw_int(*e.random, 1, 100);

    const TrendRow& trend = g.PropertyTrend > 0 ? rule.rising : (g.PropertyTrend < 0 ? rule.falling : rule.flat);
    bool up = trend.up;
    // Example: with the rising row (p 0.88), a draw of 0.2 exceeds 0.12 and keeps the direction
    // up, while a draw of 0.05 flips it down.
    if (!(e.draw() > 1.0f - trend.p)) up = !up;
    // A dropped direction gives x = 0. That 0 is stored in PropertyTrend, so the next call uses
    // the flat row.
    const bool kept = !(e.draw() > trend.k);

    int x = 0;
    if (kept) x = up ? Draw_percent(e, rule.up_sizes, a) : -Draw_percent(e, rule.down_sizes, a);
    g.PropertyTrend = static_cast<std::int16_t>(x);

    if (x != 0) {
        rule.rescale(g, x);
        const std::string market =
            x > 0 ? "The real estate market takes an upturn!" : "The real estate market takes an downturn!";
        const std::string change = std::string(x > 0 ? rule.rise_line : rule.fall_line) + Format(std::abs(x), "##") + "%.";
        Log_message(e, market + "\n" + change);
        if (e.options.*rule.message_option) Show_message(e, "\n" + market + "\n\n" + change);
    }

    // The ring is checked on every call, whatever x is.
    Rebase(e, rule);
    return static_cast<std::int16_t>(x);
}

}  // namespace

Money Rescale_three_digits(Money v, int percent) {
    const __int128 raw = v.raw();
    const __int128 magnitude = raw < 0 ? -raw : raw;
    // Digits of the whole part, written as a plain decimal.
    int digits = 1;
    // The magnitude is used so that negative values get the same digit count; any fraction is
    // ignored.
    for (__int128 w = magnitude / Money::Scale; w >= 10; w /= 10) ++digits;
    __int128 unit = 1;
    // Example: 4,567 −8% has 4 digits, so unit 10 and n 456; floor(456 × 92 / 100) = 419, giving
    // 4,190. A value under 1,000 gets unit 1.
    for (int i = 3; i < digits; ++i) unit *= 10;

    // Flooring moves a negative value away from zero: −1,234.5 with unit 10 gives n = −124.
    const __int128 n = Divide_floor(raw, unit * Money::Scale);         // Int(v / u)
    const __int128 scaled = Divide_floor(n * (100 + percent), 100);   // Int(n × (1 + x/100))
    const __int128 result = scaled * unit;
    // The check compares against MaxWhole before building the Money, so an out-of-range result
    // throws instead of wrapping.
    if (result > Money::MaxWhole || result < -Money::MaxWhole) throw MoneyOverflow{};
    return Money::whole(static_cast<std::int64_t>(result));
}

void Recompute_buildings_value(Game& g) {
    const Game& tables = g;  // read without marking them written
    for (int s = 1; s <= Seats; ++s) g.BuildingsValue[s] = Money();
    int previous_district = 0;  // district of the previous owned company taken
    for (int c = 1; c <= Companies; ++c) {
        const int owner = tables.CompanyOwner[c];
        // Companies whose owner is outside 1..Seats add to no seat and do not update
        // previous_district.
        if (owner < 1 || owner > Seats) continue;
        const int d = District_of(c);
        Money& value = g.BuildingsValue[owner];
        for (int kind = 0; kind < 3; ++kind)
            if (tables.Infrastructure[c][kind]) Resume_next([&] { value += tables.InfrastructureCost[d - 1][kind]; });
        // previous_district changes only on owned companies. An unowned company between two of the
        // same district therefore does not cause a second count, but an owned company of another
        // district in between does.
        if (d != previous_district)
            for (int row = 0; row < 4; ++row)
                Resume_next([&] { value += tables.BuildingCost[d - 1][row] * static_cast<std::int64_t>(tables.BuildingsBuilt[d][row]); });
        previous_district = d;
        // Level j adds (2j + 1) × MainBuildingCost, capped by MainBuildings, MainBuildingMax and
        // 4: three levels give 1 + 3 + 5 = 9 × cost.
        for (int j = 0; j < 4 && j < tables.MainBuildings[c] && j < tables.MainBuildingMax[c]; ++j)
            Resume_next([&] { value += tables.MainBuildingCost[c] * static_cast<std::int64_t>(1 + 2 * j); });
    }
}

void Recompute_sites_value(Game& g) {
    const Game& tables = g;
    for (int s = 1; s <= Seats; ++s) g.SitesValue[s] = Money();
    for (int c = 1; c <= Companies; ++c) {
        const int owner = tables.CompanyOwner[c];
        if (owner < 1 || owner > Seats) continue;
        // A failed addition leaves that seat's SitesValue without this site's price.
        Resume_next([&] { g.SitesValue[owner] += tables.SitePrice[c]; });
    }
}

std::int16_t Change_rents(Engine& e) { return Change_property(e, RentsRule); }
std::int16_t Change_construction_costs(Engine& e) { return Change_property(e, ConstructionRule); }
std::int16_t Change_site_prices(Engine& e) { return Change_property(e, SitesRule); }

}  // namespace vm
