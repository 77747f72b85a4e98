// The market warm-up of a new game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "market/warm_up.h"
#include "market_script.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

class WarmUp : public EngineTest {};

// After the fixture's reset company c costs 12c + 10 and the index slot 299 is 100.
TEST_F(WarmUp, QuietWarmUpTakesItsDrawsAndFillsEverySlot) {
    for (int t = 0; t < PriceSlots; ++t) {
        MoveScript m;
        m.mood = Quiet_mood(t);
        if (t == PriceSlots - 1)  // the last move lifts company 28 by 4, so the index ends above 100
            m.companies[28] = CompanyDraws{.move = 0.1f, .up = 0.1f, .g = Draw_for(60, 1, 100), .r = 0.5f};
        Push_move(random, g, m, /*dividends=*/false);
    }
    Market_warm_up(engine);

    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.TurnCount, 300);
    for (int slot = 0; slot < PriceSlots; ++slot)
        for (int c = 1; c <= Companies; ++c) {
            const float expected = static_cast<float>(12 * c + 10 + (c == 28 && slot == 299 ? 4 : 0));
            ASSERT_EQ(g.PriceHistory[slot][c], expected) << slot << " " << c;
        }
    // 100 × (100 × 5156 / 28) / (100 × 5152 / 28) = 100.0776..., above 100: divided by 10.
    EXPECT_EQ(g.ExchangeIndex[0], Money(10));
    EXPECT_EQ(g.ExchangeIndex[298], Money(10));
    EXPECT_NEAR(g.ExchangeIndex[299].to_double(), 10.00776, 1e-4);
    EXPECT_TRUE(engine.log.runs().empty());
    EXPECT_TRUE(table.messages.empty());
}

TEST_F(WarmUp, MoveIsSilentAndLeavesHoldingsAlone) {
    // Nobody holds shares during a real warm-up; even if someone did, a warm-up
    // move takes no dividend draw, splits no holdings and writes nothing.
    g.LastSeat = 1;
    g.PlayerKind[1] = Person;
    g.SharePrice[20] = Money(1200);
    g.AskPrice[20] = Money(1201);
    g.SharesHeld[1][20] = Money(10);
    MoveScript m;
    m.companies[20] = CompanyDraws{.b = Draw_for(95, 1, 100), .split_ratio = Draw_for(4, 4, 6)};
    Push_move(random, g, m, /*dividends=*/false);
    Warm_up_move(engine);

    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.SharePrice[20], Money(300));
    EXPECT_EQ(g.SharesHeld[1][20], Money(10));
    EXPECT_TRUE(engine.log.runs().empty());
    EXPECT_TRUE(table.messages.empty());
    EXPECT_TRUE(table.dividends.empty());
    // The first move read slot 299 (index 100) and wrote slot 0.
    EXPECT_EQ(g.PriceHistory[0][20], 300.0f);
    EXPECT_EQ(g.ExchangeIndex[0], Money(100));
    EXPECT_EQ(g.TurnCount, 1);
}

struct BringDownCase {
    const char* name;
    double last;      // ExchangeIndex[299] before
    double expected;  // after
};

const BringDownCase BringDownCases[] = {
    {"below_100_kept", 99, 99},
    {"exactly_100_kept", 100, 100},
    {"above_100_divided_once", 150, 15},
    {"just_above_1000_once", 1000.5, 100.05},
    {"above_1000_until_at_most_1000", 123456, 123.456},
    {"exactly_10000_once", 10000, 1000},
};

class BringDown : public EngineTest, public ::testing::WithParamInterface<BringDownCase> {};

TEST_P(BringDown, DividesEverySlotByTen) {
    const BringDownCase& k = GetParam();
    g.ExchangeIndex.fill(Money(50));
    g.ExchangeIndex[299] = Money::from_double(k.last);
    Bring_down_exchange_index(g);
    EXPECT_EQ(g.ExchangeIndex[299], Money::from_double(k.expected));
    const double factor = k.last / k.expected;
    EXPECT_EQ(g.ExchangeIndex[0], Money::from_double(50 / factor));
}

INSTANTIATE_TEST_SUITE_P(Cases, BringDown, ::testing::ValuesIn(BringDownCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Seeded warm-ups, move by move: the invariants hold after every move, and
// the whole warm-up is these 300 moves plus bringing the index down.
TEST(WarmUpProperty, EveryMoveKeepsTheInvariants) {
    for (std::uint64_t seed : {1ULL, 77ULL, 20240611ULL}) {
        SeededRandom random_a(seed), random_b(seed);
        NullTable table;
        Engine a(random_a, table), b(random_b, table);
        Reset_game(a);
        Reset_game(b);

        Market_warm_up(a);

        Game& g = b.game;
        for (int move = 0; move < PriceSlots; ++move) {
            Warm_up_move(b);
            for (int c = 1; c <= Companies; ++c) {
                ASSERT_GE(g.SharePrice[c], Money(1)) << seed << " move " << move << " company " << c;
                ASSERT_TRUE(g.SharePrice[c].is_whole());
                ASSERT_GE(g.AskPrice[c], g.SharePrice[c] + Money(1)) << seed << " " << move << " " << c;
                ASSERT_GE(g.PriceHigh[c], g.SharePrice[c]);
                ASSERT_LE(g.PriceLow[c], g.SharePrice[c]);
            }
        }
        Bring_down_exchange_index(g);
        g.TurnCount = PriceSlots;

        const Game& w = a.game;
        EXPECT_EQ(w.TurnCount, 300);
        EXPECT_LE(w.ExchangeIndex[299], Money(1000)) << seed;
        for (int slot = 0; slot < PriceSlots; ++slot) {
            EXPECT_GT(w.ExchangeIndex[slot], Money()) << seed << " " << slot;
            EXPECT_EQ(w.ExchangeIndex[slot], g.ExchangeIndex[slot]);
            for (int c = 1; c <= Companies; ++c) {
                ASSERT_GT(w.PriceHistory[slot][c], 0.0f) << seed << " " << slot << " " << c;
                ASSERT_EQ(w.PriceHistory[slot][c], g.PriceHistory[slot][c]);
            }
        }
        EXPECT_EQ(w.SharePrice, g.SharePrice);
        EXPECT_EQ(w.AskPrice, g.AskPrice);
    }
}

}  // namespace
}  // namespace vm::testing
