/*
 * Tests of the game state held by the EngineTest fixture, which supplies the game `g`, the
 * `engine` and a scripted `random` source. Reset_game clears a played game, refills the fixed
 * tables and prices the market from queued draws, so each reset here is preceded by
 * `random.repeat(..., StartMarketDraws)`. The remaining tests cover District_of with its first and
 * last company bounds, Next_seat skipping seats that are Out, Recompute_net_worth with its
 * overflow guard, and the Options read and write through a MapSettingsStore, with its defaults and
 * its fallbacks for bad values.
 */
#include <gtest/gtest.h>

#include "state/options.h"
#include "state/settings_store.h"
#include "support/fixture.h"

namespace vm {
namespace {

using testing::EngineTest;
using testing::StartMarketDraws;

// Puts the EngineTest fixture under its own suite name, so these tests get its `g`, `engine` and
// scripted `random`.
class GameState : public EngineTest {};

// Fields are first set away from their reset values, so each later expectation shows that
// Reset_game cleared them rather than finding a fresh game.
TEST_F(GameState, ResetEmptiesTheGameAndRefillsTheMarketTables) {
    g.CompanyName[5] = "Somebody";
    g.Cash[2] = Money(500);
    g.TurnRunning = true;
    g.PlayerKind[1] = Person;
    g.GamePath = "saved/x.sav";
    // Reset_game takes its start-price draws from this queue; all zeros give the lowest prices
    // that StartPricesSpanTheirRanges traces.
    random.repeat(0.0f, StartMarketDraws);
    Reset_game(engine);

    EXPECT_EQ(g.GamePath, Untitled);
    EXPECT_EQ(g.GameType, 0);
    EXPECT_TRUE(g.CompanyName[5].empty());
    EXPECT_EQ(g.Cash[2], Money(0));
    EXPECT_FALSE(g.TurnRunning);
    for (int s = 1; s <= Seats; ++s) {
        EXPECT_EQ(g.PlayerKind[s], 0);
        // Every seat starts at credit rating 5, and the next line checks that index 5 of the name
        // table reads "BB".
        EXPECT_EQ(g.CreditRating[s], 5);
        EXPECT_EQ(g.CreditRatingName[g.CreditRating[s]], "BB");
    }
    // A top of 30 with 31 entries means slot 0 is kept but unused, and slots 1 to 30 form the
    // queue.
    EXPECT_EQ(g.PendingNewsTop, 30);
    ASSERT_EQ(g.PendingNews.size(), 31u);
    for (const auto& n : g.PendingNews) EXPECT_EQ(n.TurnsLeft, 0);
    EXPECT_EQ(g.CreditRatingName[0], "C-");
    EXPECT_EQ(g.CreditRatingName[10], "AAA+");
    EXPECT_DOUBLE_EQ(g.CreditFactor[0], 0.30);
    EXPECT_DOUBLE_EQ(g.CreditFactor[10], 0.80);
    EXPECT_EQ(g.RecommendationText[4], "'Strong Buy'");
    EXPECT_EQ(g.AnalystName[2], "Freeman Brothers Share Analysis");
    for (int c = 1; c <= Companies; ++c) {
        for (int a = 0; a < 3; ++a) EXPECT_EQ(g.Recommendation[c][a], 2);
        // No market move has happened yet, so a company's high and low both equal its start price.
        EXPECT_EQ(g.PriceHigh[c], g.SharePrice[c]);
        EXPECT_EQ(g.PriceLow[c], g.SharePrice[c]);
    }
    EXPECT_EQ(g.ExchangeIndex[299], Money(100));
    EXPECT_EQ(g.RateSlot, 0);
    // Slots 0 and 99 are both ends of the rate rings, which the saved-game tests show run from 0
    // to 99.
    for (int slot : {0, 99}) {
        EXPECT_EQ(g.CashRate[slot], 1.5f);
        EXPECT_EQ(g.LoanRate[slot], 5.0f);
        EXPECT_EQ(g.BondRate[slot], 3.0f);
        EXPECT_EQ(g.SitePriceIndex[slot], 100);
        EXPECT_EQ(g.ConstructionIndex[slot], 100);
        EXPECT_EQ(g.ConsumerPriceIndex[slot], 100);
    }
}

TEST_F(GameState, StartPricesSpanTheirRanges) {
    // All draws 0: every price 10 and the ask 11.
    random.repeat(0.0f, StartMarketDraws);
    Reset_game(engine);
    for (int c = 1; c <= Companies; ++c) {
        EXPECT_EQ(g.SharePrice[c], Money(10)) << c;
        EXPECT_EQ(g.AskPrice[c], Money(11)) << c;
    }
    // Draws just below 1: company c reaches Int(c·20·r2 + c·4) + 10 and the ask adds Int(p·5/1000 + 1).
    random.repeat(0.99999994f, StartMarketDraws);
    Reset_game(engine);
    EXPECT_EQ(g.SharePrice[1], Money(33));
    EXPECT_EQ(g.SharePrice[28], Money(681));
    EXPECT_EQ(g.AskPrice[28], Money(681 + 4));
}

// The 28 companies fall into 8 districts of three or four, in order. Any number outside 1 to 28,
// such as 0, 29 or -3, maps to district 0.
TEST(District, CompaniesFallIntoTheirDistricts) {
    const int expected[Companies + 1] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
                                         5, 5, 5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8};
    for (int c = 1; c <= Companies; ++c) EXPECT_EQ(District_of(c), expected[c]) << c;
    EXPECT_EQ(District_of(0), 0);
    EXPECT_EQ(District_of(29), 0);
    EXPECT_EQ(District_of(-3), 0);
    for (int d = 1; d <= Districts; ++d) {
        EXPECT_EQ(District_of(First_company_of(d)), d);
        EXPECT_EQ(District_of(Last_company_of(d)), d);
        // Checking Last_company_of(d) + 1 proves that each range ends exactly there; for district
        // 8 that is company 29, which maps to 0.
        EXPECT_NE(District_of(Last_company_of(d) + 1), d);
    }
}

TEST_F(GameState, NextSeatSkipsSeatsThatAreOut) {
    struct Case {
        std::array<std::int16_t, 5> kinds;
        std::int16_t last_seat, current, expected;
    };
    // Seats are searched upward from `current`, wrapping after `last_seat` back to 1 and skipping
    // Out. In case four, seat 4 wraps to seat 1, which is Out, and lands on seat 2. When only the
    // current seat is left, it is returned. Index 0 of `kinds` is unused.
    const Case cases[] = {
        {{0, Person, Computer, Computer, Out}, 3, 1, 2},
        {{0, Person, Computer, Computer, Out}, 3, 3, 1},
        {{0, Person, Out, Computer, Out}, 3, 1, 3},
        {{0, Out, Person, Out, Computer}, 4, 4, 2},
        {{0, Person, Out, Out, Out}, 4, 1, 1},  // nobody else left
    };
    for (const auto& c : cases) {
        g.PlayerKind = c.kinds;
        g.LastSeat = c.last_seat;
        g.CurrentPlayer = c.current;
        EXPECT_EQ(Next_seat(g), c.expected) << "current " << c.current;
    }
}

TEST_F(GameState, NetWorthFormulaAndOverflowLeavesTheOldValue) {
    g.LastSeat = 2;
    g.PlayerKind[1] = Person;
    g.PlayerKind[2] = Out;
    g.Cash[1] = Money(100);
    g.SitesValue[1] = Money(2000);
    g.BuildingsValue[1] = Money(300);
    g.SharesValue[1] = Money(40);
    g.Bonds[1] = Money(3);
    g.Loans[1] = Money(5000);
    g.NetWorth[2] = Money(77);
    g.Cash[2] = Money(1);
    Recompute_net_worth(g);
    // Bonds is 3 and the sum starts at 3,000,000, so each bond counts as 1,000,000. Cash, sites,
    // buildings and shares are added and loans are subtracted.
    EXPECT_EQ(g.NetWorth[1], Money(3'000'000 + 100 + 2000 + 300 + 40 - 5000));
    EXPECT_EQ(g.NetWorth[2], Money(77));  // a seat that is out is left alone

    // Two amounts of 900 million million dollars add up to more than the largest Money,
    // 922,337,203,685,477 dollars, so the recompute must leave the old net worth in place.
    g.Cash[1] = Money::whole(900'000'000'000'000);
    g.SitesValue[1] = Money::whole(900'000'000'000'000);
    Money before = g.NetWorth[1];
    Recompute_net_worth(g);
    EXPECT_EQ(g.NetWorth[1], before);
}

// An empty store gives the defaults. A move speed of "7" and a split flag of "yes please" are
// rejected and fall back to 2 and false. Booleans are written as "True" and "False" and read back.
TEST(Options, DefaultsMissingAndGarbledValuesAndRoundTrip) {
    MapSettingsStore store;
    Options o = Read_options(store);
    EXPECT_TRUE(o.SoundOn);
    EXPECT_EQ(o.MoveSpeed, 2);
    EXPECT_TRUE(o.MsgDividend);
    EXPECT_FALSE(o.MsgSplit);
    EXPECT_TRUE(o.MsgInvestedShares);
    EXPECT_FALSE(o.MsgConstructed);

    store.set("Options", "Animering av spelpj\xC3\xA4s", "7");
    store.set("Options", "Meddelande - Aktiesplit", "yes please");
    o = Read_options(store);
    EXPECT_EQ(o.MoveSpeed, 2);
    EXPECT_FALSE(o.MsgSplit);

    o.MoveSpeed = 0;
    o.MsgSplit = true;
    o.SoundOn = false;
    Write_options(store, o);
    EXPECT_EQ(*store.get("Options", "Meddelande - Aktiesplit"), "True");
    EXPECT_EQ(*store.get("Options", "Ljud"), "False");
    Options back = Read_options(store);
    EXPECT_EQ(back.MoveSpeed, 0);
    EXPECT_TRUE(back.MsgSplit);
    EXPECT_FALSE(back.SoundOn);

    store.set("Options", "Ljud", "True");
    // Passing `sound_device` as false turns sound off even though the store says "True".
    EXPECT_FALSE(Read_options(store, /*sound_device=*/false).SoundOn);
}

}  // namespace
}  // namespace vm
