// The top-movers panel: best and worst shares of the last 30 moves and the
// exchange's change in the last move.
#include <gtest/gtest.h>

#include <string>

#include "market/top_movers.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// TurnCount 310: the last move wrote slot 9, 30 moves before it is slot 280.
// Every company stands at 100 in both slots.
class TopMoversTest : public EngineTest {
protected:
    // Every test starts from a flat market, and each company is named "Co" plus its number, so an
    // expected label such as "Co7 (7)" can be written from the number alone.
    TopMoversTest() {
        g.TurnCount = 310;
        for (int c = 1; c <= Companies; ++c) {
            g.CompanyName[c] = "Co" + std::to_string(c);
            Set(c, 100, 100);
        }
    }
    // Set writes only the two slots that the panel reads while TurnCount is 310. Any other slot
    // keeps what the fixture left there.
    void Set(int c, float then, float now) {
        g.PriceHistory[Then][c] = then;
        g.PriceHistory[Now][c] = now;
    }
    // These slot numbers hold only for TurnCount 310. A test that changes TurnCount writes
    // PriceHistory directly instead of calling Set.
    static constexpr int Now = 9, Then = 280;
};

// An empty rank has company 0 and an empty string in each of its three text fields.
void Expect_empty(const TopMoverRank& r) {
    EXPECT_EQ(r.company, 0);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.change, "");
    EXPECT_EQ(r.price, "");
}

// When no price moved, all three best and all three worst places stay empty. They are not filled
// with companies at zero change.
TEST_F(TopMoversTest, UnchangedPricesShowNeitherList) {
    const TopMovers t = Show_top_movers(g);
    for (int k = 0; k < 3; ++k) {
        Expect_empty(t.best[k]);
        Expect_empty(t.worst[k]);
    }
}

// Companies 5 and 9 both gain a ratio of 1.2 (+20.0), and 9 is expected before 5. Companies 11 and
// 3 both fall 0.8 (-20.0), and 11 comes before 3. Company 2 at +10.0 is fourth, so it drops out of
// the best three.
TEST_F(TopMoversTest, RanksBestAndWorstWithTiesToTheHigherNumber) {
    Set(7, 100, 130);
    Set(5, 100, 120);
    Set(9, 50, 60);  // also 1.2
    Set(2, 100, 110);
    Set(3, 100, 80);
    Set(11, 10, 8);  // also 0.8
    Set(20, 100, 90);
    const TopMovers t = Show_top_movers(g);

    struct Expected {
        int company;
        const char* name;
        const char* change;
    };
    const Expected best[] = {{7, "Co7 (7)", "30.0"}, {9, "Co9 (9)", "20.0"}, {5, "Co5 (5)", "20.0"}};
    const Expected worst[] = {{11, "Co11 (11)", "-20.0"}, {3, "Co3 (3)", "-20.0"}, {20, "Co20 (20)", "-10.0"}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t.best[k].company, best[k].company) << k;
        EXPECT_EQ(t.best[k].name, best[k].name) << k;
        EXPECT_EQ(t.best[k].change, best[k].change) << k;
        // The expected price is 12c + 10 for every company, whatever Set wrote. So the shown price
        // comes from the company's current price, not from the history slots.
        EXPECT_EQ(t.best[k].price, std::to_string(12 * best[k].company + 10)) << k;
        EXPECT_EQ(t.worst[k].company, worst[k].company) << k;
        EXPECT_EQ(t.worst[k].name, worst[k].name) << k;
        EXPECT_EQ(t.worst[k].change, worst[k].change) << k;
    }
}

// Changes are rounded to one decimal of a percent before they are ranked. A ratio of 100.04%
// rounds to 100.0 and counts as no move, while 100.06% shows "0.1" and takes third place. Putting
// company 13 back at 100 leaves only two movers, so the third best place empties. Nothing fell, so
// every worst place is empty as well.
TEST_F(TopMoversTest, RankWithoutAMoveIsEmptied) {
    Set(4, 100, 105);
    Set(6, 100, 102);
    Set(12, 100, 100.04f);  // 100.04% rounds to 100.0: no change
    Set(13, 100, 100.06f);  // 100.06% rounds to 100.1
    const TopMovers t = Show_top_movers(g);
    EXPECT_EQ(t.best[0].company, 4);
    EXPECT_EQ(t.best[1].company, 6);
    EXPECT_EQ(t.best[2].company, 13);
    EXPECT_EQ(t.best[2].change, "0.1");
    Set(13, 100, 100);
    const TopMovers u = Show_top_movers(g);
    Expect_empty(u.best[2]);
    for (int k = 0; k < 3; ++k) Expect_empty(u.worst[k]);
}

// The cases fit now = (TurnCount − 1) mod 300 and then = (TurnCount − 30) mod 300. For example,
// 330 gives now 29 and then 0.
TEST_F(TopMoversTest, ReadsTheSlotsOfTheLastMoveAndThirtyBefore) {
    struct Case {
        std::int32_t turn_count;
        int now, then;
    };
    for (const Case& k : {Case{310, 9, 280}, Case{300, 299, 270}, Case{330, 29, 0}}) {
        g.TurnCount = k.turn_count;
        // Company 15 is reset in every slot first, so the 50 and 60 written by one case do not
        // leak into the slots of the next.
        for (auto& slot : g.PriceHistory) slot[15] = 100;
        g.PriceHistory[k.then][15] = 50;
        g.PriceHistory[k.now][15] = 60;
        const TopMovers t = Show_top_movers(g);
        EXPECT_EQ(t.best[0].company, 15) << k.turn_count;
        EXPECT_EQ(t.best[0].change, "20.0") << k.turn_count;
    }
}

// An old price of 0 gives no ratio. Such a company is flagged unrated and kept out of both lists,
// even if its price rose (company 4). Only company 5 is ranked, so the second best place is empty.
TEST_F(TopMoversTest, CompanyWithoutAPriceThirtyMovesAgoIsLeftOut) {
    Set(4, 0, 200);  // no ratio can be formed
    Set(5, 100, 150);
    Set(6, 0, 0);
    const TopMovers t = Show_top_movers(g);
    EXPECT_TRUE(t.unrated[4]);
    EXPECT_TRUE(t.unrated[6]);
    EXPECT_FALSE(t.unrated[5]);
    EXPECT_EQ(t.best[0].company, 5);
    Expect_empty(t.best[1]);
    for (int k = 0; k < 3; ++k) EXPECT_NE(t.worst[k].company, 4);
}

struct ExchangeCase {
    const char* name;
    double before, after;
    bool changes;
    const char* text;
    Rgb colour;
};

const ExchangeCase ExchangeCases[] = {
    {"tiny_rise_is_no_change", 100, 100.05, true, "\xC2\xB1" "0.00%", 0},
    {"rise", 100, 100.2, true, "+0.20%", Make_rgb(64, 64, 255)},
    {"fall", 100, 99.7, true, "-0.30%", Make_rgb(255, 32, 32)},
    {"big_rise", 200, 250, true, "+25.00%", Make_rgb(64, 64, 255)},
    {"no_market_keeps_the_label", 0, 50, false, "", 0},
};

class ExchangeLabel : public TopMoversTest, public ::testing::WithParamInterface<ExchangeCase> {};

// The exchange change has two decimals of a percent and a sign: a rise is blue and a fall is red.
// A rise from 100 to 100.05 still counts as a change but shows as zero with colour 0. A market
// value of 0 before the move gives changes false and empty text.
TEST_P(ExchangeLabel, ShowsTheLastMoveInColour) {
    const ExchangeCase& k = GetParam();
    g.MarketBefore = Money::from_double(k.before);
    g.MarketAfter = Money::from_double(k.after);
    const ExchangeChange x = Show_top_movers(g).exchange;
    EXPECT_EQ(x.changes, k.changes);
    EXPECT_EQ(x.text, k.text);
    EXPECT_EQ(x.colour, k.colour);
}

// Each generated test is named after the name field of its case.
INSTANTIATE_TEST_SUITE_P(Cases, ExchangeLabel, ::testing::ValuesIn(ExchangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vm::testing
