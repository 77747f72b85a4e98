// The report "Development of fortune": which seats it draws, which turns,
// in which unit, and where its vertical axis runs.
#include <gtest/gtest.h>

#include <functional>

#include "records/fortune_report.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

class FortuneReportTest : public EngineTest {
protected:
    FortuneReportTest() {
        const char* names[] = {"", "Anna", "Bert", "Cleo", "Dora"};
        g.SeatsAtStart = 2;
        for (int s = 1; s <= Seats; ++s) {
            g.PlayerName[s] = names[s];
            g.PlayerKind[s] = g.PlayerKindAtStart[s] = s == 1 ? Person : Computer;
            g.PlayerColour[s] = 0x10 * s;
            g.NetWorthHistoryCount[s] = 0;
        }
    }
    // Seat s has written entries 0..last, entry k worth worth(k) dollars.
    void History(int s, int last, const std::function<std::int64_t(int)>& worth) {
        for (int k = 0; k <= last; ++k) g.NetWorthHistory[static_cast<std::size_t>(k)][static_cast<std::size_t>(s - 1)] = Money::whole(worth(k));
        g.NetWorthHistoryCount[s] = last;
    }
    static std::size_t Filled(const FortuneLine& line) {
        std::size_t n = 0;
        for (const auto& v : line.values) n += v.has_value();
        return n;
    }
};

TEST_F(FortuneReportTest, DrawsEverySeatThatTookPartAndHidesTheOthers) {
    g.SeatsAtStart = 3;
    g.PlayerKindAtStart[2] = g.PlayerKind[2] = Out;  // never took part
    const FortuneReport r = Fortune_report(g, ReportPeriod::All);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].seat, 1);
    EXPECT_EQ(r.lines[0].name, "Anna");
    EXPECT_EQ(r.lines[0].colour, 0x10);
    EXPECT_EQ(r.lines[1].seat, 3);  // seat 4 lies beyond the seats at the start
}

TEST_F(FortuneReportTest, TheThreePeriods) {
    struct Case {
        int longest;
        ReportPeriod choice;
        int period, first;
        bool fixed;
    } cases[] = {
        {120, ReportPeriod::Last50, 50, 71, false},
        {120, ReportPeriod::Last100, 100, 21, false},
        {120, ReportPeriod::All, 121, 0, true},  // the whole game, from the start
        {30, ReportPeriod::All, 50, 0, true},    // never less than 50
        {30, ReportPeriod::Last100, 100, 0, true},
        {49, ReportPeriod::Last50, 50, 0, true},
        {50, ReportPeriod::Last50, 50, 1, false},
        {20000, ReportPeriod::Last50, 50, 9951, false},  // the count runs past the stored 10,000
    };
    for (const Case& c : cases) {
        History(1, std::min(c.longest, HistoryEntries - 1), [](int) { return 20'000'000; });
        g.NetWorthHistoryCount[1] = c.longest;
        History(2, 10, [](int) { return 20'000'000; });
        const FortuneReport r = Fortune_report(g, c.choice);
        const int newest = std::min(c.longest, HistoryEntries - 1);
        EXPECT_EQ(r.period, c.period) << c.longest;
        EXPECT_EQ(r.first, c.first) << c.longest;
        EXPECT_EQ(r.last, newest) << c.longest;
        EXPECT_EQ(r.fixed_range, c.fixed) << c.longest;
        ASSERT_EQ(r.lines[0].values.size(), std::size_t(c.period)) << c.longest;
        EXPECT_EQ(Filled(r.lines[0]), std::size_t(newest - c.first + 1)) << c.longest;
    }
}

TEST_F(FortuneReportTest, AShortHistoryShowsItsOwnTurnsAndEmptyPointsAfter) {
    History(1, 29, [](int k) { return 20'000'000 + k * 1'000'000; });  // 30 entries
    History(2, 29, [](int) { return 20'000'000; });
    const FortuneReport r = Fortune_report(g, ReportPeriod::Last50);
    const FortuneLine& line = r.lines[0];
    ASSERT_EQ(line.values.size(), 50u);
    EXPECT_EQ(Filled(line), 30u);
    EXPECT_EQ(line.values[0], 20.0);
    EXPECT_EQ(line.values[29], 49.0);
    EXPECT_FALSE(line.values[30].has_value());
    EXPECT_EQ(r.axis_last(), 49);
}

TEST_F(FortuneReportTest, ABankruptSeatsLineStopsAtItsLastTurn) {
    g.SeatsAtStart = 4;
    History(1, 80, [](int) { return 20'000'000; });
    History(2, 40, [](int) { return 15'000'000; });
    History(3, 20, [](int) { return 10'000'000; });
    History(4, 40, [](int) { return 5'000'000; });
    g.PlayerKind[2] = g.PlayerKind[3] = Out;
    const FortuneReport r = Fortune_report(g, ReportPeriod::Last50);
    ASSERT_EQ(r.first, 31);
    EXPECT_EQ(r.lines[1].values.size(), 10u);  // entries 31..40, nothing after
    EXPECT_EQ(Filled(r.lines[1]), 10u);
    EXPECT_TRUE(r.lines[2].values.empty());    // out before the period began
    EXPECT_EQ(r.lines[3].values.size(), 50u);  // still playing: empty points after entry 40
    EXPECT_EQ(Filled(r.lines[3]), 10u);
}

TEST_F(FortuneReportTest, TheUnitSwitchesToBillionsAbove99000Millions) {
    struct Case {
        std::int64_t largest;
        const char* unit;
        double shown;
    } cases[] = {
        {99'000'000'000, "$M", 99000},
        {99'000'499'999, "$M", 99000},  // rounds to 99,000 millions
        {99'001'000'000, "$B", 99},
        {2'500'000, "$M", 2},  // halves to even
        {3'500'000, "$M", 4},
        {1'499'999'999'999, "$B", 1500},
    };
    for (const Case& c : cases) {
        History(1, 5, [&](int k) { return k == 5 ? c.largest : 1'000'000; });
        History(2, 5, [](int) { return 0; });
        const FortuneReport r = Fortune_report(g, ReportPeriod::All);
        EXPECT_EQ(r.unit, c.unit) << c.largest;
        EXPECT_EQ(r.lines[0].values[5], c.shown) << c.largest;
    }
}

TEST_F(FortuneReportTest, OnlyTheChosenPeriodDecidesTheUnit) {
    // Billions long ago, millions in the last 50 turns.
    History(1, 120, [](int k) { return k < 60 ? 200'000'000'000 : 30'000'000; });
    EXPECT_EQ(Fortune_report(g, ReportPeriod::Last50).unit, "$M");
    EXPECT_EQ(Fortune_report(g, ReportPeriod::All).unit, "$B");
}

TEST_F(FortuneReportTest, TheVerticalAxis) {
    // The whole history fits: from Round(0.9 × smallest) to Round(1.1 × largest).
    History(1, 10, [](int k) { return (10 + k) * 1'000'000; });
    History(2, 10, [](int) { return 15'000'000; });
    FortuneReport r = Fortune_report(g, ReportPeriod::Last50);
    EXPECT_TRUE(r.fixed_range);
    EXPECT_EQ(r.bottom, 9);
    EXPECT_EQ(r.top, 22);

    // Debts: the factors swap so the line stays inside.
    History(2, 10, [](int) { return -20'000'000; });
    r = Fortune_report(g, ReportPeriod::Last50);
    EXPECT_EQ(r.bottom, -22);
    EXPECT_EQ(r.top, 22);

    // A longer history scales itself with its top at Round(1.1 × largest).
    History(1, 80, [](int k) { return (10 + k) * 1'000'000; });
    History(2, 80, [](int) { return 5'000'000; });
    r = Fortune_report(g, ReportPeriod::Last50);
    EXPECT_FALSE(r.fixed_range);
    EXPECT_EQ(r.top, 99);  // 1.1 × 90
    EXPECT_EQ(r.bottom, 0);

    // A flat line at 0 still has a range.
    for (int s = 1; s <= 2; ++s) History(s, 3, [](int) { return 0; });
    r = Fortune_report(g, ReportPeriod::All);
    EXPECT_EQ(r.bottom, 0);
    EXPECT_EQ(r.top, 1);
}

}  // namespace
}  // namespace vm::testing
