// The turn's market move (Update_stock_market), its mood and the
// single-company price update (Apply_price_change).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "market/price_move.h"
#include "market/stock_market.h"
#include "market/warm_up.h"
#include "support/fixture.h"
#include "market_script.h"

namespace vm::testing {
namespace {

// The draw that yields b in the range 1 to 100. It serves as the B draw of the split tables and as
// the G size-class draw.
float B(int b) { return Draw_for(b, 1, 100); }
// Whole-dollar Money built from an int64 count. It is used where a test case holds its dollar
// amounts in integer fields.
Money Dollars(std::int64_t d) { return Money::whole(d); }

// A game in play: two seats, TurnCount 400 (the move writes slot 100 and reads
// slot 99), a flat index of 100 and a history holding today's prices. After
// the fixture's reset company c costs 12c + 10 (22 .. 346), ask one more.
class StockMarket : public EngineTest {
protected:
    // Builds on the fixture's reset game. Two seats are put in play and every company is named, so
    // log and dialog texts read "Co<c>". Each company is then re-priced through Set_price from its
    // current price, so ask, high, low and every history slot agree with it.
    StockMarket() {
        g.LastSeat = 2;
        g.PlayerKind = {0, Person, Computer, Out, Out};
        g.PlayerName = {"", "Anna", "Bert", "Carl", "Dora"};
        for (int c = 1; c <= Companies; ++c) {
            g.CompanyName[c] = "Co" + std::to_string(c);
            // Reuses the reset price, 12c + 10, and rewrites the fields that depend on it.
            Set_price(c, g.SharePrice[c].whole_part());
        }
        // Column 0 of a history slot holds the market's ratio for that move. At 1.0 the momentum
        // of the next move reads the market as not having risen.
        for (auto& slot : g.PriceHistory) slot[0] = 1.0f;  // the market did not rise
        g.ExchangeIndex.fill(Money(100));
        g.TurnCount = 400;
    }

    // Price p, ask p + 1, high = low = p and p in every history slot.
    void Set_price(int c, std::int64_t p) {
        // The chained assignment sets price, low and high to the same amount, so a move's high and
        // low checks start from a flat range.
        g.SharePrice[c] = g.PriceLow[c] = g.PriceHigh[c] = Dollars(p);
        g.AskPrice[c] = Dollars(p + 1);
        for (auto& slot : g.PriceHistory) slot[c] = static_cast<float>(p);
    }

    // One move with exactly the scripted draws.
    void Run(const MoveScript& m = {}) {
        // Dividends are on. A seat's holding is read from the game as it stands before the move,
        // so a test must set SharesHeld before calling Run, or the dividend draws would be pushed
        // out of order.
        Push_move(random, g, m);
        Update_stock_market(engine);
        // A failure here means the move took fewer draws than scripted. The scripted order in
        // Push_move no longer matches the move.
        EXPECT_EQ(random.remaining(), 0u) << "draws left unused";
    }

    // The ring slot written by a move at TurnCount 400. Tests read the move's own results there.
    static constexpr int Slot = 100;
};

// The default MoveScript makes every company quiet. Nothing may change except the turn counter and
// the copies the move writes into the current slot.
TEST_F(StockMarket, QuietMoveKeepsPricesAndCarriesTheIndex) {
    const auto before = g.SharePrice;
    Run();
    for (int c = 1; c <= Companies; ++c) {
        EXPECT_EQ(g.SharePrice[c], before[c]) << c;
        // A spread draw of 0.0 gives a spread of 1. The ask returns to one dollar above the
        // unchanged price.
        EXPECT_EQ(g.AskPrice[c], before[c] + Money(1)) << c;
        EXPECT_EQ(g.PriceChange[c], Money()) << c;
        // The current slot receives each company's price as a float, even when it did not move.
        EXPECT_EQ(g.PriceHistory[Slot][c], static_cast<float>(before[c].whole_part())) << c;
    }
    EXPECT_EQ(g.PriceHistory[Slot][0], 1.0f);
    EXPECT_EQ(g.ExchangeIndex[Slot], Money(100));
    EXPECT_EQ(g.TurnCount, 401);
    // A quiet move logs nothing at all, not even a blank line.
    EXPECT_TRUE(engine.log.runs().empty());
    EXPECT_TRUE(table.messages.empty());
}

// ---------------------------------------------------------------------------
// Market mood

struct MoodCase {
    // The case's name, used as the test name.
    const char* name;
    std::int32_t turn_count;
    double trend;  // index of the previous move over the index k moves before
    int k;         // 100 or 30
    // Read from the case list, the draws come in this order. After turn 100 the first draw is the
    // 100-move trend test: 0.96 passes and 0.95 fails. After turn 30 comes the 30-move test: 0.99
    // passes and 0.98 fails. Then comes the rally/slump draw and after it the up/down draw. Each
    // passes at 0.97 and is followed by a sign draw.
    std::vector<float> draws;
    int mood;
};

// Rows at k = 100 bracket the trend bands. Up to 1.30 gives a rally, 1.40 gives up, 1.60 gives
// nothing, 1.72 gives down and 1.80 gives a slump. At k = 30, 1.10 gives up, 1.15 gives nothing
// and 1.20 gives down. The quiet rows take two, three and four draws at turns 20, 50 and 400, the
// counts Quiet_mood yields.
const MoodCase MoodCases[] = {
    {"slow_100_rally", 400, 1.30, 100, {0.96f}, 2},
    {"moderate_100_up", 400, 1.40, 100, {0.96f}, 1},
    {"middle_100_none", 400, 1.60, 100, {0.96f}, 0},
    {"hot_100_down", 400, 1.72, 100, {0.96f}, -1},
    {"overheated_100_slump", 400, 1.80, 100, {0.96f}, -2},
    {"slow_30_up", 400, 1.10, 30, {0.5f, 0.99f}, 1},
    {"middle_30_none", 400, 1.15, 30, {0.5f, 0.99f}, 0},
    {"hot_30_down", 400, 1.20, 30, {0.5f, 0.99f}, -1},
    {"trend_100_not_before_101", 100, 1.0, 30, {0.99f}, 1},  // the first draw is the 30-move test
    {"random_rally", 20, 1.0, 30, {0.97f, 0.5f}, 2},
    {"random_slump", 20, 1.0, 30, {0.97f, 0.49f}, -2},
    {"random_up", 20, 1.0, 30, {0.96f, 0.97f, 0.5f}, 1},
    {"random_down", 20, 1.0, 30, {0.5f, 0.97f, 0.1f}, -1},
    {"quiet_early", 20, 1.0, 30, {0.96f, 0.96f}, 0},
    {"quiet_middle", 50, 1.0, 30, {0.98f, 0.96f, 0.96f}, 0},
    {"quiet_late", 400, 1.0, 30, {0.95f, 0.98f, 0.96f, 0.96f}, 0},
};

// Reuses the StockMarket fixture, but each case calls the mood procedure alone and not the whole
// move.
class MarketMood : public StockMarket, public ::testing::WithParamInterface<MoodCase> {};

TEST_P(MarketMood, FollowsTheIndexTrendAndTheOdds) {
    const MoodCase& m = GetParam();
    // TurnCount decides which trend tests are drawn, so it is set before any draw is pushed.
    g.TurnCount = m.turn_count;
    g.ExchangeIndex.fill(Money(100));
    // Only the previous slot is raised to 100 × trend. Every earlier slot stays at 100, so the
    // previous index over the one k moves back equals the trend for k = 100 and k = 30 alike.
    g.ExchangeIndex[Previous_price_slot(m.turn_count)] = Money::from_double(100 * m.trend);
    for (float d : m.draws) random.push(d);
    // Only the mood draws are scripted here, so the final check proves the procedure took each
    // one.
    EXPECT_EQ(Choose_market_mood(engine), m.mood);
    EXPECT_EQ(random.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarketMood, ::testing::ValuesIn(MoodCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero index 100 moves back leaves no trend to compare. The mood comes out 0 even though the
// draw of 0.96 would pass the 100-move test.
TEST_F(StockMarket, MoodWithoutAnEarlierIndexStaysNeutral) {
    g.ExchangeIndex[Price_slot(400 - 100)] = Money();
    random.push(0.96f);
    EXPECT_EQ(Choose_market_mood(engine), 0);
}

// A rally lifts every company, a slump brings every company down, whatever
// the momentum says.
TEST_F(StockMarket, RallyAndSlumpOverrideEveryCompany) {
    // One case for each sign of a ±2 mood.
    struct Case {
        float sign;  // of the ±2 mood
        std::vector<float> override_draws;
        int direction;
    };
    // The rally's override list holds four draws and the slump's five. Among them is a G of 10
    // taken from the range 1 to 50. These lists replace the NoOverride default for every company.
    const Case cases[] = {
        {0.7f, {0.0f, Draw_for(10, 1, 50), 0.5f, 0.0f}, +1},
        {0.3f, {0.0f, 0.0f, 0.5f, Draw_for(10, 1, 50), 0.0f}, -1},
    };
    // The two cases run one after the other on the same game. The second starts from the prices
    // the rally left and at TurnCount 401.
    for (const Case& k : cases) {
        // Captured anew for each case, because the rally has already changed the prices the slump
        // starts from.
        const auto before = g.SharePrice;
        MoveScript m;
        // Two failing trend tests at turn 400, then 0.97 passes the rally/slump draw. The sign
        // draw chooses the direction: 0.7 for a rally, 0.3 for a slump.
        m.mood = {0.0f, 0.0f, 0.97f, k.sign};
        m.mood_override = k.override_draws;
        Run(m);
        for (int c = 1; c <= Companies; ++c) {
            // G = 10 with r = 0.5: Int(p × 3/100) + Int(r × p × 3/100 + 1) up,
            // Int(p × 28/1000) + Int(r × p × 3/100 + 1) down.
            const double p = static_cast<double>(before[c].whole_part());
            // Worked example for company 28 at 346. A rally adds floor(10.38) + floor(6.19) = 16,
            // giving 362. A slump takes floor(9.688) + 6 = 15, giving 331. Company 1 at 22 moves
            // by 1 either way.
            const double amount = k.direction > 0 ? std::floor(p * 3 / 100) + std::floor(0.5 * p * 3 / 100 + 1)
                                                  : std::floor(p * 28 / 1000) + std::floor(0.5 * p * 3 / 100 + 1);
            EXPECT_EQ(g.SharePrice[c].to_double(), p + k.direction * amount) << c;
        }
    }
}

// ---------------------------------------------------------------------------
// Momentum: the previous slot's column 0 says whether the market rose.

TEST_F(StockMarket, FirstMoveReadsSlot299AndWritesSlot0) {
    // At TurnCount 0 the move writes slot 0 and reads the market's momentum from slot 299, the
    // last slot of the ring.
    g.TurnCount = 0;
    g.PriceHistory[299][0] = 1.5f;  // rose
    g.PriceHistory[0][0] = 0.5f;    // an old value of slot 0
    // The index the move carries forward. Slot 0's index becomes 200 times the market ratio.
    g.ExchangeIndex[299] = Money(200);
    // A last change of +3, a rise. Together with the risen market in slot 299, this gives the 0.95
    // chance of moving that the script below uses.
    g.PriceChange[5] = Money(3);
    MoveScript m;
    // Rose with a rise: moves up to 0.95 (0.94 had it not risen); up below 0.91.
    m.companies[5] = CompanyDraws{.move = 0.945f, .up = 0.5f, .g = B(60), .r = 0.5f};
    Run(m);
    EXPECT_EQ(g.SharePrice[5], Money(71));  // 70 + Int(0.5 × 70 × 22/1000 + 1)
    EXPECT_EQ(g.PriceChange[5], Money(1));
    // Every company's price is written into slot 0, replacing the values it held from an earlier
    // pass round the ring.
    for (int c = 1; c <= Companies; ++c) EXPECT_EQ(g.PriceHistory[0][c], g.SharePrice[c].to_double()) << c;
    // The prices sum to 12 × 406 + 10 × 28, since 1 + … + 28 = 406. The one-dollar rise of company
    // 5 adds 1. The market ratio is the mean price after the move over the mean before it.
    const double ratio = (100.0 * (12 * 406 + 10 * 28 + 1) / 28) / (100.0 * (12 * 406 + 10 * 28) / 28);
    EXPECT_NEAR(g.PriceHistory[0][0], ratio, 1e-6);
    // The index is the previous slot's 200 scaled by the same ratio, within Money's rounding.
    EXPECT_NEAR(g.ExchangeIndex[0].to_double(), 200 * ratio, 1e-3);
    EXPECT_EQ(g.TurnCount, 1);
}

// Play and warm-up share the move: the same draws give the same rise, and a
// fall in play is a little larger.
struct SizeCase {
    const char* name;
    bool up;
    int size_class;
    // Expected change of a price of 1000 in play and in the warm-up, with r = 0.5.
    int play, warm_up;  // change of a price of 1000 with r = 0.5
};

// Neighbouring rows bracket each size class of the G draw. For rises, 6 and 7 lie on either side
// of a border, as do 45 and 46, and 93 and 94. For falls, 8 and 9 do, and 42 and 43. Rises agree
// in both modes. Falls are larger in play: −83 against −78, −44 against −43, −11 against −10.
const SizeCase SizeCases[] = {
    {"up_big", true, 6, 83, 83},      {"up_mid", true, 7, 46, 46},       {"up_mid_top", true, 45, 46, 46},
    {"up_small", true, 46, 12, 12},   {"up_small_top", true, 93, 12, 12}, {"up_none", true, 94, 0, 0},
    {"down_big", false, 8, -83, -78}, {"down_mid", false, 9, -44, -43},   {"down_mid_top", false, 42, -44, -43},
    {"down_small", false, 43, -11, -10}, {"down_none", false, 100, 0, 0},
};

class MoveSize : public StockMarket, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MoveSize, PlayAndWarmUpUseTheirTables) {
    const SizeCase& k = GetParam();
    // Both modes run on the same fixture, so each pass restores the price and last change first.
    for (bool warm_up : {false, true}) {
        Set_price(10, 1000);
        // Clears the last change so that both passes draw with the same odds.
        g.PriceChange[10] = Money();
        MoveScript m;
        // Not risen, no last change: moves below 0.92, up below 0.40.
        m.companies[10] = CompanyDraws{.move = 0.5f, .up = k.up ? 0.1f : 0.9f, .g = B(k.size_class), .r = 0.5f};
        // A warm-up move takes no dividend draws. Push_move is told so, or the script would hold
        // draws the warm-up never takes.
        Push_move(random, g, m, !warm_up);
        if (warm_up)
            Warm_up_move(engine);
        else
            Update_stock_market(engine);
        EXPECT_EQ(random.remaining(), 0u);
        EXPECT_EQ(g.PriceChange[10], Money(warm_up ? k.warm_up : k.play)) << (warm_up ? "warm-up" : "play");
        // The change is added to the old price of 1000 in full. The price is not rounded on its
        // own.
        EXPECT_EQ(g.SharePrice[10], Money(1000 + (warm_up ? k.warm_up : k.play)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveSize, ::testing::ValuesIn(SizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The news effect −100% of 3 is −3, which would leave a price of 0. The whole move is undone.
TEST_F(StockMarket, MoveBelowOneIsCancelled) {
    // Bad news of -100% on a price of 3 would bring it to 0.
    Set_price(3, 3);
    // Item 1 names company 3, a percent of −100 and odds of 100. It has one turn left, so it
    // matures in this move and takes the single news draw of 0.0.
    g.PendingNews[1] = NewsEvent{3, -100, 100, 1, "", "Co3 collapses."};
    Run({.news = {0.0f}});
    // Price, ask and low stay as they were, and the last change is zeroed. The cancelled move
    // leaves no trace on the company.
    EXPECT_EQ(g.SharePrice[3], Money(3));
    EXPECT_EQ(g.AskPrice[3], Money(4));
    EXPECT_EQ(g.PriceLow[3], Money(3));
    EXPECT_EQ(g.PriceChange[3], Money());
}

// ---------------------------------------------------------------------------
// Reversed splits and splits

struct ReverseCase {
    const char* name;
    std::int64_t price;
    float b;
    std::optional<float> ratio_draw;
    int ratio;  // 0: no reversed split
    // Holdings of seat 1 before the split and after it, in whole shares.
    std::int64_t shares, shares_after;
};

// The split price is p × r. Holdings are divided by r and floored: 9/2 = 4, 9/4 = 2, 2/3 = 0, 10/5
// = 2, 17/4 = 4. At a price of 14, a drawn ratio of 7 becomes 8, and 17/8 = 2. The "none" rows
// mark where the price or B no longer matches: 30 against 29, B 97 against 100, B 95 against 96, B
// 80 against 81.
const ReverseCase ReverseCases[] = {
    {"p25_b100_r2", 25, B(100), Draw_for(2, 2, 4), 2, 9, 4},
    {"p25_b100_r4", 25, B(100), Draw_for(4, 2, 4), 4, 9, 2},
    {"p29_b100_all_shares_lost", 29, B(100), Draw_for(3, 2, 4), 3, 2, 0},
    {"p25_b97_none", 25, B(97), std::nullopt, 0, 9, 9},
    {"p30_b100_none", 30, B(100), std::nullopt, 0, 9, 9},
    {"p19_b96_r5", 19, B(96), Draw_for(5, 2, 5), 5, 10, 2},
    {"p19_b95_none", 19, B(95), std::nullopt, 0, 10, 10},
    {"p14_b81_r4", 14, B(81), Draw_for(4, 4, 7), 4, 17, 4},
    {"p14_b81_seven_is_eight", 14, B(81), Draw_for(7, 4, 7), 8, 17, 2},
    {"p14_b80_none", 14, B(80), std::nullopt, 0, 17, 17},
};

class ReversedSplit : public StockMarket, public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ReversedSplit, MultipliesPricesAndDividesHoldings) {
    const ReverseCase& k = GetParam();
    Set_price(6, k.price);
    g.SharesHeld[1][6] = Dollars(k.shares);
    MoveScript m;
    // The ratio draw is scripted only when a row matches. A row that matches takes no further
    // split draw after it.
    m.companies[6] = CompanyDraws{.b = k.b, .split_ratio = k.ratio_draw};
    Run(m);  // exactly these draws: a reversed split takes no split draw

    // With no reversed split the ratio counts as 1, so the same expectations check that nothing
    // changed.
    const int r = k.ratio == 0 ? 1 : k.ratio;
    const std::int64_t price = k.price * r;
    EXPECT_EQ(g.SharePrice[6], Dollars(price));
    EXPECT_EQ(g.SharesHeld[1][6], Dollars(k.shares_after));
    if (k.ratio != 0) {
        EXPECT_EQ(g.PriceLow[6], Dollars(price));
        EXPECT_EQ(g.PriceHigh[6], Dollars((k.price + 1) * r));  // the new ask of the split
        // Both ends of the history hold the new price. The split rewrites past slots as well as
        // the current one.
        EXPECT_EQ(g.PriceHistory[0][6], static_cast<float>(price));
        EXPECT_EQ(g.PriceHistory[299][6], static_cast<float>(price));
    }
    // No text is logged when there is no split. None is logged either when seat 1, the only
    // holder, is left with no shares.
    const bool text = k.ratio != 0 && k.shares_after > 0;
    ASSERT_EQ(engine.log.runs().size(), text ? 1u : 0u);
    if (text) {
        const std::string rs = std::to_string(k.ratio);
        EXPECT_EQ(engine.log.text(), "Co6 (6) has decided to do a reversed split 1:" + rs +
                                         ". This means each shareholder now has 1/" + rs +
                                         " number of shares but with " + rs + " times higher price, which now is $" +
                                         std::to_string(price) + ".\n");
    }
    EXPECT_TRUE(table.messages.empty());  // MsgSplit is off
}

INSTANTIATE_TEST_SUITE_P(Cases, ReversedSplit, ::testing::ValuesIn(ReverseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* name;
    std::int64_t price;
    float b;
    std::optional<float> ratio_draw;
    // The split ratio E that is expected, or 0 when no split happens.
    int ratio;  // 0: no split
};

// The rows show the bands. A price of 1200 splits at B 95 with E from 4 to 6, but not at B 90. A
// price of 900 needs B 96 and draws 2 to 5. A price of 600 needs B 100 and draws 2 to 4. A price
// of 500 does not split even at B 100.
const SplitCase SplitCases[] = {
    {"p1200_b95_e4", 1200, B(95), Draw_for(4, 4, 6), 4},
    {"p1200_b95_e5", 1200, B(95), Draw_for(5, 4, 6), 5},
    {"p1200_b95_e6", 1200, B(95), Draw_for(6, 4, 6), 6},
    {"p1200_b90_none", 1200, B(90), std::nullopt, 0},
    {"p900_b95_none", 900, B(95), std::nullopt, 0},
    {"p900_b96_e2", 900, B(96), Draw_for(2, 2, 5), 2},
    {"p900_b96_e5", 900, B(96), Draw_for(5, 2, 5), 5},
    {"p600_b100_e3", 600, B(100), Draw_for(3, 2, 4), 3},
    {"p600_b99_none", 600, B(99), std::nullopt, 0},
    {"p500_b100_none", 500, B(100), std::nullopt, 0},
};

class Split : public StockMarket, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(Split, DividesPricesAndMultipliesHoldings) {
    const SplitCase& k = GetParam();
    // With MsgSplit on, a split also posts a dialog message besides the log text.
    engine.options.MsgSplit = true;
    Set_price(20, k.price);
    // Seat 2 holds the shares, so Push_move scripts a dividend draw for company 20. The default
    // draw of 0.0 pays nothing.
    g.SharesHeld[2][20] = Money(7);
    MoveScript m;
    m.companies[20] = CompanyDraws{.b = k.b, .split_ratio = k.ratio_draw};
    Run(m);

    const int e = k.ratio == 0 ? 1 : k.ratio;
    // Every ratio in the table divides its price exactly. For example 1200/5 = 240 and 900/2 =
    // 450.
    const std::int64_t price = k.price / e;
    EXPECT_EQ(g.SharePrice[20], Dollars(price));
    EXPECT_EQ(g.SharesHeld[2][20], Money(7 * e));
    if (k.ratio == 0) {
        EXPECT_TRUE(engine.log.runs().empty());
        return;
    }
    EXPECT_EQ(g.PriceLow[20], Dollars(price));
    // The new ask Int((p + 1) / E) lands on the new price: it is kept a dollar above.
    EXPECT_EQ(g.PriceHigh[20], Dollars(price + 1));
    EXPECT_EQ(g.PriceHistory[0][20], static_cast<float>(k.price) / static_cast<float>(e));  // not rounded
    const std::string es = std::to_string(k.ratio);
    const std::string text = "Co20 (20) has decided to do a split " + es +
                             ":1. This means every share has been divided into " + es +
                             " new shares with the price of $" + std::to_string(price) + ".";
    EXPECT_EQ(engine.log.text(), text + "\n");
    ASSERT_EQ(table.messages.size(), 1u);
    // The dialog carries the same sentence as the log, followed by a second paragraph.
    EXPECT_EQ(table.messages[0].text, text + "\n\n(Total share capital is the same.)");
}

INSTANTIATE_TEST_SUITE_P(Cases, Split, ::testing::ValuesIn(SplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockMarket, CompanyWithoutHoldersIsSplitSilentlyAndPaysNothing) {
    // No seat holds company 20, so no text is logged. This differs from the held case in the Split
    // tests.
    Set_price(20, 1200);
    MoveScript m;
    // No dividend draw: nobody holds the shares.
    m.companies[20] = CompanyDraws{.b = B(95), .split_ratio = Draw_for(4, 4, 6)};
    Run(m);
    EXPECT_EQ(g.SharePrice[20], Money(300));
    EXPECT_TRUE(engine.log.runs().empty());
    EXPECT_TRUE(table.dividends.empty());
}

TEST_F(StockMarket, SplitLeavesTheHoldingsOfSeatsOutOfTheGame) {
    Set_price(20, 1200);
    g.SharesHeld[1][20] = Money(10);
    // Seat 1's 10 shares become 50 under a ratio of 5. Seat 3 is left untouched.
    g.SharesHeld[3][20] = Money(5);  // seat 3: beyond LastSeat
    MoveScript m;
    m.companies[20] = CompanyDraws{.b = B(95), .split_ratio = Draw_for(5, 4, 6)};
    Run(m);
    EXPECT_EQ(g.SharesHeld[1][20], Money(50));
    EXPECT_EQ(g.SharesHeld[3][20], Money(5));
}

TEST_F(StockMarket, ReversedSplitPreventsASplitInTheSameMove) {
    // A reversed split's B of 100 would match the split rows' B; the ratio
    // replaces it, so the scripted draws hold no split ratio and the price
    // stays four times 29.
    Set_price(8, 29);
    g.SharesHeld[1][8] = Money(40);
    MoveScript m;
    m.companies[8] = CompanyDraws{.b = B(100), .split_ratio = Draw_for(4, 2, 4)};
    Run(m);
    // 29 × 4 = 116, and seat 1's 40 shares become 40/4 = 10.
    EXPECT_EQ(g.SharePrice[8], Money(116));
    EXPECT_EQ(g.SharesHeld[1][8], Money(10));
    EXPECT_EQ(engine.log.text().find("has decided to do a split"), std::string::npos);
}

// The price side of a split alone, as play and the warm-up share it: the ask
// price stays at least one dollar above the price, also when the floored ask
// lands on the floored price.
struct SplitPricesCase {
    const char* name;
    std::int64_t price, ask;
    float b, ratio_draw;
    // The price and ask after the split.
    std::int64_t price_after, ask_after;
};

// The new ask is the floored old ask over the ratio, kept at least a dollar above the price. 833/5
// = 166.6 floors to 166, the new price, so the ask becomes 167. 1210/4 = 302.5 gives 302, which
// already lies above 300. A reversed split doubles 26 to 52.
const SplitPricesCase SplitPricesCases[] = {
    {"split_ask_lands_on_price", 830, 833, B(96), Draw_for(5, 2, 5), 166, 167},
    {"split_ask_stays_above", 1200, 1210, B(95), Draw_for(4, 4, 6), 300, 302},
    {"reversed_split", 25, 26, B(100), Draw_for(2, 2, 4), 50, 52},
};

class SplitPrices : public StockMarket, public ::testing::WithParamInterface<SplitPricesCase> {};

TEST_P(SplitPrices, KeepTheAskAboveThePrice) {
    const SplitPricesCase& k = GetParam();
    Set_price(9, k.price);
    g.AskPrice[9] = Dollars(k.ask);
    // Split_share_price is called alone. It takes the B draw itself and then the ratio draw.
    random.push(k.b);
    random.push(k.ratio_draw);
    Split_share_price(engine, 9);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.SharePrice[9], Dollars(k.price_after));
    EXPECT_EQ(g.AskPrice[9], Dollars(k.ask_after));
    EXPECT_EQ(g.PriceLow[9], Dollars(k.price_after));
    // The high is set to the new ask, as in the Split tests.
    EXPECT_EQ(g.PriceHigh[9], Dollars(k.ask_after));
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitPrices, ::testing::ValuesIn(SplitPricesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A split and bad news in one move: the news is reckoned on the price before
// the split, so after it the move would take the price below 1 and is
// cancelled; the split's prices stand, the ask still a dollar above.
struct SplitAndNewsCase {
    const char* name;
    std::int64_t price, ask;
    float b, ratio_draw;
    bool black_monday;
    // The price and ask expected after the split, with the move cancelled.
    std::int64_t price_after, ask_after;
};

// The first row splits 830 by 5 into 166 (833/5 floors to 166, so the ask becomes 167). The second
// splits 694 by 3 into 231, with 695/3 also flooring to 231, so the ask becomes 232. In both rows
// the −100% news is reckoned on the price before the split and would take the split price below 1.
const SplitAndNewsCase SplitAndNewsCases[] = {
    {"split_then_bad_news", 830, 833, B(96), Draw_for(5, 2, 5), false, 166, 167},
    {"split_black_monday_and_bad_news", 694, 695, B(100), Draw_for(3, 2, 4), true, 231, 232},
};

class SplitAndNews : public StockMarket, public ::testing::WithParamInterface<SplitAndNewsCase> {};

TEST_P(SplitAndNews, CancelledMoveKeepsTheAskAboveThePrice) {
    const SplitAndNewsCase& k = GetParam();
    Set_price(16, k.price);
    g.AskPrice[16] = Dollars(k.ask);
    g.PendingNews[1] = NewsEvent{16, -100, 100, 1, "", "Co16 collapses."};
    MoveScript m{.news = {0.0f}};
    if (k.black_monday) {
        // A net worth this high puts seat 1 in the first Black Monday row. A draw of 0.9 fires it,
        // as 0.81 does in the crash cases.
        g.NetWorth[1] = Dollars(600'000'000'000'000);
        m.black_monday = {0.9f};
    }
    m.companies[16] = CompanyDraws{.b = k.b, .split_ratio = k.ratio_draw};
    Run(m);
    // A zero last change shows that the move was cancelled and not just small.
    EXPECT_EQ(g.PriceChange[16], Money());  // cancelled
    EXPECT_EQ(g.SharePrice[16], Dollars(k.price_after));
    EXPECT_EQ(g.AskPrice[16], Dollars(k.ask_after));
    // The current slot records the split price, which the cancelled move leaves in place.
    EXPECT_EQ(g.PriceHistory[Slot][16], static_cast<float>(k.price_after));
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitAndNews, ::testing::ValuesIn(SplitAndNewsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Dividends

struct DividendCase {
    const char* name;
    bool msg_dividend;
    float draw;
    bool pays;
};

// The dividend pays on a draw of 0.9975 and not on 0.997. Its limit lies between the two.
const DividendCase DividendCases[] = {
    {"paid_with_dialog", true, 0.9975f, true},
    {"paid_without_dialog", false, 0.9975f, true},
    {"limit_not_exceeded", true, 0.997f, false},
};

class Dividend : public StockMarket, public ::testing::WithParamInterface<DividendCase> {};

TEST_P(Dividend, PaysEveryActiveHolderAndShowsTheDialogWhenAsked) {
    const DividendCase& k = GetParam();
    engine.options.MsgDividend = k.msg_dividend;
    // Seat 3 is a person in play. Seat 2 holds no shares of company 4 and gets nothing.
    g.LastSeat = 3;
    g.PlayerKind[3] = Person;
    Set_price(4, 200);
    g.SharesHeld[1][4] = Money(100);
    g.SharesHeld[3][4] = Money(40);
    // Cash and net worth start equal. A payment raises both by the same amount, which the check on
    // NetWorth below relies on.
    g.Cash[1] = g.NetWorth[1] = Money(5000);
    g.Cash[2] = g.NetWorth[2] = Money(7000);
    MoveScript m;
    // The amount draw is scripted only when the dividend pays, matching the draws the move takes.
    m.companies[4] = CompanyDraws{.dividend = k.draw, .dividend_amount = k.pays ? std::optional(0.5f) : std::nullopt};
    Run(m);

    // D = Int(200 × 3/100) + Int(0.5 × 6 + 1) = 10 per share.
    EXPECT_EQ(g.Cash[1], Money(k.pays ? 6000 : 5000));
    EXPECT_EQ(g.NetWorth[1], g.Cash[1]);
    EXPECT_EQ(g.Cash[2], Money(7000));
    // Seat 3 starts with no cash and receives 40 × 10.
    EXPECT_EQ(g.Cash[3], Money(k.pays ? 400 : 0));
    // The notice appears only when the dividend pays and MsgDividend is on. Paying cash never
    // depends on the dialog.
    ASSERT_EQ(table.dividends.size(), k.pays && k.msg_dividend ? 1u : 0u);
    if (table.dividends.empty()) return;
    const DividendNotice& n = table.dividends[0];
    EXPECT_EQ(n.heading, "Co4 (4) has decided to offer a share dividend! Each shareholder is offered $10 per share.");
    EXPECT_EQ(n.lines[1], "Anna is offered: $1,000");
    EXPECT_EQ(n.lines[2], "Carl is offered: $400");
    EXPECT_EQ(n.lines[3], "");
    EXPECT_EQ(n.lines[4], "");
}

INSTANTIATE_TEST_SUITE_P(Cases, Dividend, ::testing::ValuesIn(DividendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After the move the share values are recomputed from the holdings at the new prices. The stale
// 999999 is overwritten.
TEST_F(StockMarket, HoldingsAreBookedAtTheNewPrices) {
    g.SharesHeld[1][1] = Money(10);  // 22
    g.SharesHeld[1][2] = Money(3);   // 34
    g.SharesHeld[2][28] = Money(2);  // 346
    g.SharesValue[1] = g.SharesValue[2] = Money(999999);
    g.SharesValue[3] = Money(5);  // not in the game: emptied
    Run();
    // Company 1 costs 22 and company 2 costs 34, so seat 1 holds 10 × 22 + 3 × 34 = 322.
    EXPECT_EQ(g.SharesValue[1], Money(10 * 22 + 3 * 34));
    EXPECT_EQ(g.SharesValue[2], Money(2 * 346));
    EXPECT_EQ(g.SharesValue[3], Money());
}

// ---------------------------------------------------------------------------
// Black Monday

struct CrashCase {
    const char* name;
    std::int64_t net_worth1, shares1;
    std::int16_t kind1;
    std::int64_t net_worth2;
    std::vector<float> draws;
    // Whether the crash is expected in this case.
    bool crash;
};

// Read from the rows, a net worth above 6e14 has four rows to test. Row 1 fires above 0.8, row 2
// at 0.995, and rows 3 and 4 miss at 0.998 and 0.999. Share values above 8e13 reach rows 3 and 4
// only. A net worth above 1e9 has one row, which fires at 0.9995. Smaller fortunes and seats that
// are Out take no draw. Once a crash fires, no later seat is tested.
const CrashCase CrashCases[] = {
    {"row1_fires", 600'000'000'000'000, 0, Person, 0, {0.81f}, true},
    {"row1_misses_row2_fires", 600'000'000'000'000, 0, Person, 0, {0.8f, 0.995f}, true},
    {"all_rows_miss", 600'000'000'000'000, 0, Person, 0, {0.8f, 0.99f, 0.998f, 0.999f}, false},
    {"shares_above_80e12_rows_3_and_4", 0, 90'000'000'000'000, Person, 0, {0.5f, 0.9995f}, true},
    {"net_worth_above_1e9", 2'000'000'000, 0, Person, 0, {0.9995f}, true},
    {"net_worth_above_1e9_misses", 2'000'000'000, 0, Person, 0, {0.999f}, false},
    {"small_fortunes_take_no_draw", 1'000'000'000, 10'000'000'000, Person, 0, {}, false},
    {"seat_out_not_tested", 600'000'000'000'000, 0, Out, 0, {}, false},
    {"second_seat_fires", 2'000'000'000, 0, Person, 600'000'000'000'000, {0.5f, 0.9f}, true},
    {"after_a_crash_no_seat_is_tested", 2'000'000'000, 0, Person, 600'000'000'000'000, {0.9995f}, true},
};

class BlackMonday : public StockMarket, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(BlackMonday, StrikesByTheSeatsFortunes) {
    const CrashCase& k = GetParam();
    g.PlayerKind[1] = k.kind1;
    g.NetWorth[1] = Dollars(k.net_worth1);
    g.SharesValue[1] = Dollars(k.shares1);
    g.NetWorth[2] = Dollars(k.net_worth2);
    Run({.black_monday = k.draws});
    EXPECT_EQ(table.messages.size(), k.crash ? 1u : 0u);
    // Company 1 starts at 22. A price below it can only come from the crash, because every other
    // draw keeps the company quiet.
    EXPECT_EQ(g.SharePrice[1] < Money(22), k.crash);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlackMonday, ::testing::ValuesIn(CrashCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockMarket, BlackMondayBringsEveryPriceDown25To35Percent) {
    g.NetWorth[1] = Dollars(600'000'000'000'000);
    MoveScript m{.black_monday = {0.9f}};
    for (int c = 1; c <= Companies; ++c) {
        // Prices 107, 207 and so on up to 2807, so the percentage falls can be checked on prices
        // of different sizes.
        Set_price(c, 100 * c + 7);
        // Momentum up does not matter: the crash replaces every move.
        m.companies[c] = CompanyDraws{.move = 0.1f, .up = 0.1f, .r = c % 2 ? 0.0f : 0.999f};
    }
    Run(m);
    for (int c = 1; c <= Companies; ++c) {
        const double p = 100 * c + 7;
        const double r = c % 2 ? 0.0 : static_cast<double>(0.999f);
        // For company 2 at 207 with r = 0.999, the fall is Round(51.75) + Round(20.68) = 52 + 21 =
        // 73, giving 134. Company 1 at 107 falls by Round(26.75) = 27.
        const double fall = Round(p * 0.25) + Round(r * p * 0.1);
        EXPECT_EQ(g.SharePrice[c].to_double(), p - fall) << c;
        EXPECT_GE(fall / p, 0.245) << c;
        EXPECT_LE(fall / p, 0.355) << c;
    }
    // The log and the dialog carry the same two lines with different padding. The log also has an
    // extra trailing blank line.
    EXPECT_EQ(engine.log.text(), "\n" + std::string(13, ' ') + "!BLACK MONDAY!\n" + std::string(10, ' ') +
                                     "Stock market plunges!!\n\n");
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text,
              "\n" + std::string(12, ' ') + "!BLACK MONDAY!\n\n" + std::string(8, ' ') + "Stock market plunges!!");
}

// ---------------------------------------------------------------------------
// News and the stock telegram

struct NewsCase {
    const char* name;
    int screen_width;
    float odds_draw;  // Odds are 40
    // Whether the news is expected to come true.
    bool comes_true;
};

// A draw giving 40 meets odds of 40, and 41 fails. The two true rows differ only in screen width.
const NewsCase NewsCases[] = {
    {"comes_true_wide_screen", 1024, Draw_for(40, 1, 100), true},
    {"comes_true_narrow_screen", 800, Draw_for(40, 1, 100), true},
    {"odds_fail", 1024, Draw_for(41, 1, 100), false},
};

class News : public StockMarket, public ::testing::WithParamInterface<NewsCase> {};

TEST_P(News, MaturesIntoATelegramAndAPriceEffect) {
    const NewsCase& k = GetParam();
    // The width chooses the telegram heading's padding: 13 spaces below 1024, 19 from 1024 up.
    engine.display.ScreenWidth = k.screen_width;
    g.PendingNews[3] = NewsEvent{5, 10, 40, 1, "rumour", "Co5: record profits."};
    // This item counts down to one turn left without maturing. Only one news draw is scripted, one
    // per item that matures.
    g.PendingNews[4] = NewsEvent{9, 10, 100, 2, "rumour", "Co9: later."};  // one more turn to wait
    Run({.news = {k.odds_draw}});

    EXPECT_EQ(g.PendingNews[3].TurnsLeft, 0);
    EXPECT_EQ(g.PendingNews[4].TurnsLeft, 1);
    // Company 9 stays at its reset price of 118 while its item waits.
    EXPECT_EQ(g.SharePrice[9], Money(118));
    // 70 + Round(70 × 10/100); the news steers the momentum too (no move drawn here).
    EXPECT_EQ(g.SharePrice[5], Money(k.comes_true ? 77 : 70));
    if (!k.comes_true) {
        EXPECT_TRUE(engine.log.runs().empty());
        return;
    }
    ASSERT_EQ(engine.log.runs().size(), 1u);
    // The telegram is logged as a run of its own, in its own colour.
    EXPECT_EQ(engine.log.runs()[0].colour, TelegramColour);
    EXPECT_EQ(engine.log.runs()[0].text, "\n" + std::string(k.screen_width < 1024 ? 13 : 19, ' ') +
                                             "...::: Stock telegram :::...\nCo5: record profits.\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, News, ::testing::ValuesIn(NewsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockMarket, TelegramLeavesTheLogColoursAlternating) {
    // Logged before the move, which gives the first run its colour.
    Log_message(engine, "before");
    g.PendingNews[1] = NewsEvent{2, 0, 100, 1, "", "Co2: nothing new."};
    Run({.news = {0.5f}});
    Log_message(engine, "after");
    const auto& runs = engine.log.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].colour, LogBrown);
    EXPECT_EQ(runs[1].colour, TelegramColour);
    // The run after the telegram takes the other colour from the run before it, as if the telegram
    // were not between them.
    EXPECT_EQ(runs[2].colour, LogCream);
    EXPECT_EQ(runs[2].text, "after\n");
    // A matured item of 0% still logs its telegram but moves nothing.
    EXPECT_EQ(g.SharePrice[2], Money(34));  // Percent 0: no price effect
}

TEST_F(StockMarket, NewsEffectsAddUpAndRoundHalfToEven) {
    Set_price(1, 25);
    // Each item is rounded on its own. Two rises of 10% on 25 give 2 + 2, so 29, where rounding
    // the summed 5 would give 30.
    g.PendingNews[1] = NewsEvent{1, 10, 100, 1, "", "a"};  // Round(2.5) = 2
    g.PendingNews[2] = NewsEvent{1, 10, 100, 1, "", "b"};  // 2 more
    // Company 7 costs 94, and 20% of it is 18.8, which rounds to 19 and gives 75.
    g.PendingNews[3] = NewsEvent{7, -20, 100, 1, "", "c"};  // 94: Round(-18.8) = -19
    // Three matured items take three news draws, one each.
    Run({.news = {0.0f, 0.0f, 0.0f}});
    EXPECT_EQ(g.SharePrice[1], Money(29));
    EXPECT_EQ(g.SharePrice[7], Money(75));
    EXPECT_EQ(g.PriceChange[7], Money(-19));
}

// ---------------------------------------------------------------------------
// The exchange index

TEST_F(StockMarket, WithoutPricesTheIndexIsCarriedOver) {
    // With every price 0 there is no mean price to compare. The index comes from the previous
    // slot.
    for (int c = 1; c <= Companies; ++c) g.SharePrice[c] = g.AskPrice[c] = Money();
    g.ExchangeIndex[99] = Money(123);
    // A stale ratio in the current slot, which the move must overwrite.
    g.PriceHistory[Slot][0] = 0.7f;
    Run();
    EXPECT_EQ(g.MarketBefore, Money());
    EXPECT_EQ(g.ExchangeIndex[Slot], Money(123));
    // The ratio is written as 0 and not left at 0.7 or set to 1.
    EXPECT_EQ(g.PriceHistory[Slot][0], 0.0f);
}

TEST_F(StockMarket, IndexFollowsTheMeanPrice) {
    g.ExchangeIndex[99] = Money(200);
    MoveScript m;
    // The small-rise row: 346 + Int(0.5 × 346 × 22/1000 + 1) = 346 + Int(4.806) = 350.
    m.companies[28] = CompanyDraws{.move = 0.1f, .up = 0.1f, .g = B(60), .r = 0.5f};  // 346 + 4
    Run(m);
    const double before = 12.0 * 406 + 280, after = before + 4;
    // MarketBefore and MarketAfter are 100 times the mean price over all 28 companies.
    EXPECT_EQ(g.MarketBefore, Money::from_double(100 * before / 28));
    EXPECT_EQ(g.MarketAfter, Money::from_double(100 * after / 28));
    EXPECT_FLOAT_EQ(g.PriceHistory[Slot][0], static_cast<float>(after / before));
    EXPECT_NEAR(g.ExchangeIndex[Slot].to_double(), 200 * after / before, 1e-3);
}

TEST_F(StockMarket, IndexIsRebasedWhenItsFirstSlotPasses1000) {
    struct Case {
        Money first;
        bool rebased;
    };
    // The same fixture runs twice. Each pass resets the turn, the index and the log, so the second
    // pass does not see the first one's rebase.
    for (const Case& k : {Case{Money(1500), true}, Case{Money(1000), false}}) {
        engine.log.Clear();
        g.TurnCount = 400;
        g.ExchangeIndex.fill(Money(100));
        // 1500 is above 1000 and triggers the rebase. 1000 itself does not, so the test is a
        // strict greater-than.
        g.ExchangeIndex[0] = k.first;
        g.ExchangeIndex[99] = Money(2000);
        Run();
        const int d = k.rebased ? 10 : 1;
        EXPECT_EQ(g.ExchangeIndex[0], k.first / d);
        EXPECT_EQ(g.ExchangeIndex[99], Money(2000 / d));
        // The move first writes 2000 from slot 99 into slot 100, and the rebase then divides that
        // too.
        EXPECT_EQ(g.ExchangeIndex[Slot], Money(2000 / d));  // written before the rebase
        // An untouched slot shows the division covers the whole ring.
        EXPECT_EQ(g.ExchangeIndex[250], Money(100 / d));
        EXPECT_EQ(engine.log.text(), k.rebased ? "The Vellmark Stock Exchange has re-calculated the stock exchange "
                                                 "index, which has been divided by 10.\n"
                                               : "");
    }
}

// ---------------------------------------------------------------------------
// Apply_price_change

struct ApplyCase {
    const char* name;
    std::int64_t change;
    std::vector<float> draws;  // r, then the sign draw
    std::int64_t price, ask, high;
    // The ask before the change, 101 unless a case sets it.
    std::int64_t ask_before = 101;
};

const ApplyCase ApplyCases[] = {
    // s = Int(r × 5 × change / 1000 + 1).
    {"rise_spread_widens", 5, {0.5f, 0.3f}, 105, 107, 107},
    {"rise_spread_negated_lands_on_price", 5, {0.5f, 0.7f}, 105, 106, 106},  // 101 + 5 - 1 = 105: one above
    {"fall_spread_zero", -20, {0.9f, 0.3f}, 80, 81, 101},
    {"big_fall_negative_spread", -60, {0.9f, 0.3f}, 40, 41, 101},  // s = Int(0.73) = 0
    {"fall_to_one", -99, {0.9f, 0.7f}, 1, 2, 101},
    {"below_one_is_cancelled", -100, {}, 100, 101, 101},
    {"big_rise", 1000, {0.5f, 0.3f}, 1100, 1104, 1104},  // s = Int(3.5) = 3
    // 103 + 1000 - 3 lands on the price, not below it: one dollar above.
    {"wide_spread_negated_lands_on_price", 1000, {0.5f, 0.7f}, 1100, 1101, 1101, 103},
    // 101 + 1000 - 3 is below the price: the price plus |s|.
    {"big_rise_negated_below_price", 1000, {0.5f, 0.7f}, 1100, 1103, 1103},
};

class ApplyPriceChange : public StockMarket, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyPriceChange, MovesOneCompanyAndRevaluesHoldings) {
    const ApplyCase& k = GetParam();
    Set_price(12, 100);
    // The high starts at the old ask. It only moves when the new ask passes it.
    g.AskPrice[12] = g.PriceHigh[12] = Dollars(k.ask_before);
    g.PriceChange[12] = Dollars(k.change);
    g.SharesHeld[1][12] = Money(10);
    // Company 3 costs 46, so 5 shares add 230 to seat 1's share value.
    g.SharesHeld[1][3] = Money(5);   // 46
    g.SharesHeld[2][12] = Money(1);
    g.SharesHeld[3][12] = Money(50);  // not in the game
    // The share value as booked before the change: 10 × 100 + 230.
    g.SharesValue[1] = Money(1000 + 230);
    g.NetWorth[1] = Money(10000);
    g.SharesValue[2] = Money(100);
    g.NetWorth[2] = Money(600);
    for (float d : k.draws) random.push(d);

    // Called alone, with PriceChange already set as a move's caller would leave it. The procedure
    // takes the r draw and then the sign draw.
    Apply_price_change(engine, 12);

    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.SharePrice[12], Dollars(k.price));
    EXPECT_EQ(g.AskPrice[12], Dollars(k.ask));
    EXPECT_GE(g.AskPrice[12], g.SharePrice[12] + Money(1));
    EXPECT_EQ(g.PriceHigh[12], Dollars(k.high));
    // The low follows the price down. On rises it stays at the old price of 100.
    EXPECT_EQ(g.PriceLow[12], Dollars(std::min<std::int64_t>(k.price, 100)));
    // A cancelled change zeroes PriceChange and takes no draws. An applied one keeps it for the
    // next move's momentum.
    EXPECT_EQ(g.PriceChange[12], Dollars(k.draws.empty() ? 0 : k.change));  // the caller's, for the next move
    EXPECT_EQ(g.SharesValue[1], Dollars(10 * k.price + 230));
    // Net worth moves by the change in share value: the old 1230 is taken off and the new value
    // added.
    EXPECT_EQ(g.NetWorth[1], Dollars(10000 - 1230 + 10 * k.price + 230));
    EXPECT_EQ(g.SharesValue[2], Dollars(k.price));
    EXPECT_EQ(g.NetWorth[2], Dollars(500 + k.price));
    EXPECT_EQ(g.SharesValue[3], Money());
    // Each call asks the table to refresh the market view once.
    EXPECT_EQ(table.market_refreshes, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyPriceChange, ::testing::ValuesIn(ApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Many moves of a seeded game keep the market's invariants.

TEST(StockMarketProperty, ManyMovesKeepPricesWholeAndOrdered) {
    SeededRandom random(20240611);
    NullTable table;
    Engine engine(random, table);
    Game& g = engine.game;
    // The warm-up runs the market before play. The 2000 moves end at TurnCount 2300, so play
    // starts at 300.
    Reset_game(engine);
    Market_warm_up(engine);
    g.LastSeat = 3;
    g.PlayerKind = {0, Person, Computer, Out, Out};
    for (int s = 1; s <= 2; ++s) {
        // Above the 1e9 row, so Black Monday can strike during the run.
        g.NetWorth[s] = Money(2'000'000'000);  // near the last Black Monday row
        // Seat 1 holds the odd companies and seat 2 the even ones, each with a different count, so
        // splits and dividends work on real holdings.
        for (int c = s; c <= Companies; c += 2) g.SharesHeld[s][c] = Money(1000 + 37 * c);
    }
    for (int move = 0; move < 2000; ++move) {
        // Every seventh move fills item 1 + move % 30 if it has matured. The item names company 1
        // + move % 28, alternates +40% with −45%, has odds of 80 and waits three turns.
        if (move % 7 == 0) {  // some news, good and bad
            NewsEvent& n = g.PendingNews[1 + move % 30];
            if (n.TurnsLeft == 0) n = NewsEvent{static_cast<std::int16_t>(1 + move % 28),
                                                static_cast<std::int16_t>(move % 2 ? 40 : -45), 80, 3, "", "news"};
        }
        Update_stock_market(engine);
        for (int c = 1; c <= Companies; ++c) {
            // A price never falls below a whole dollar, whatever mix of splits, news and crashes
            // the seed brings.
            ASSERT_GE(g.SharePrice[c], Money(1)) << "move " << move << " company " << c;
            ASSERT_TRUE(g.SharePrice[c].is_whole()) << move << " " << c;
            ASSERT_GE(g.AskPrice[c], g.SharePrice[c] + Money(1)) << move << " " << c;
            ASSERT_GE(g.PriceHigh[c], g.SharePrice[c]) << move << " " << c;
            ASSERT_LE(g.PriceLow[c], g.SharePrice[c]) << move << " " << c;
            for (int s = 1; s <= Seats; ++s) ASSERT_TRUE(g.SharesHeld[s][c].is_whole());
            // After the move TurnCount is one past it. The slot of TurnCount − 1 is the one the
            // move just wrote.
            ASSERT_EQ(g.PriceHistory[Price_slot(g.TurnCount - 1)][c], g.SharePrice[c].to_double());
        }
        // The index stays positive over all 2000 moves, rebases included.
        ASSERT_GT(g.ExchangeIndex[Price_slot(g.TurnCount - 1)], Money());
    }
    EXPECT_EQ(g.TurnCount, 2300);
}

}  // namespace
}  // namespace vm::testing
