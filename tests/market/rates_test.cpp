// The interest-rate procedures and the turn's step of rates and indices.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "market/rates.h"
#include "market/rates_step.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// The draw that gives size class a.
float A(int a) { return Draw_for(a, 1, 100); }

// ---------------------------------------------------------------------------
// One call of a rate procedure from given levels and last change.

struct RateCase {
    const char* name;
    float (*procedure)(Engine&);
    float RunState::*last_field;
    float last;
    float cash, bond, loan;  // levels at the previous slot
    std::vector<float> draws;
    float expected;
    std::string log;  // "" = nothing logged
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

const char* LoanUp = "The interest market takes an upturn!\nLoan interests have increased by ";
const char* LoanDown = "The interest market takes an downturn!\nLoan interests have decreased by ";
const char* Points = " percentage points.\n";

const RateCase RateCases[] = {
    // Loan at 5, last change 0: row "up 0.5, k 0.5"; a = 60 is +0.25 up and -0.25 down.
    {"loan_rise_at_5", Change_loan_rate, &RunState::LastLoanChange, 0, 1.5f, 3, 5, {A(60), 0.9f, 0.1f}, 0.25f,
     std::string(LoanUp) + "0.25" + Points},
    {"loan_fall_at_5", Change_loan_rate, &RunState::LastLoanChange, 0, 1.5f, 3, 5, {A(60), 0.2f, 0.1f}, -0.25f,
     std::string(LoanDown) + "0.25" + Points},
    // The up and down size tables differ: a = 85 still rises but does not fall.
    {"loan_rise_a85", Change_loan_rate, &RunState::LastLoanChange, 0, 1.5f, 3, 5, {A(85), 0.9f, 0.1f}, 0.25f,
     std::string(LoanUp) + "0.25" + Points},
    {"loan_fall_a85_is_none", Change_loan_rate, &RunState::LastLoanChange, 0, 1.5f, 3, 5, {A(85), 0.2f, 0.1f}, 0, ""},
    {"loan_cancelled_by_keep_draw", Change_loan_rate, &RunState::LastLoanChange, 0, 1.5f, 3, 5, {A(60), 0.9f, 0.6f}, 0,
     ""},
    // After a rise, the level 5 row is "up 0.4, k 0.7": 0.55 falls, 0.6 keeps.
    // (With last change 0 the same draws would rise and then be cancelled.)
    {"loan_reads_its_last_rise", Change_loan_rate, &RunState::LastLoanChange, 0.25f, 1.5f, 3, 5, {A(60), 0.55f, 0.6f},
     -0.25f, std::string(LoanDown) + "0.25" + Points},
    // Above 6.5 after a rise the fall is certain: no direction draw.
    {"loan_certain_fall_takes_no_direction_draw", Change_loan_rate, &RunState::LastLoanChange, 0.5f, 1.5f, 3, 7,
     {A(10), 0.1f}, -0.75f, std::string(LoanDown) + "0.75" + Points},
    {"loan_rise_of_one_point", Change_loan_rate, &RunState::LastLoanChange, 0, 1.5f, 3, 5, {A(5), 0.9f, 0.1f}, 1.0f,
     std::string(LoanUp) + "1.00" + Points},
    // The bond rate at the loan rate turns a cancelled fall into a rise.
    {"loan_pushed_up_by_bond_rate", Change_loan_rate, &RunState::LastLoanChange, 0, 1.5f, 5, 5, {A(3), 0.2f, 0.9f},
     1.0f, std::string(LoanUp) + "1.00" + Points},

    // Cash from 0.25 to 0 is cancelled by the floor and logs nothing.
    {"cash_floor_at_quarter", Change_cash_rate, &RunState::LastCashChange, -0.25f, 0.25f, 3, 5, {A(30), 0.99f, 0.1f},
     0, ""},
    {"cash_fall_to_quarter", Change_cash_rate, &RunState::LastCashChange, -0.25f, 0.5f, 3, 5, {A(30), 0.99f, 0.1f},
     -0.25f, "The interest market takes an downturn!\nCash interest has decreased by 0.25" + std::string(Points)},
    {"cash_rise", Change_cash_rate, &RunState::LastCashChange, 0, 1.5f, 3, 5, {A(50), 0.9f, 0.1f}, 0.25f,
     "The interest market takes an upturn!\nCash interest has increased by 0.25" + std::string(Points)},
    // Cash at the bond rate falls whatever the draws say (here: up, then cancelled).
    {"cash_at_bond_rate_falls", Change_cash_rate, &RunState::LastCashChange, 0, 2, 2, 5, {A(10), 0.99f, 0.99f}, -0.5f,
     "The interest market takes an downturn!\nCash interest has decreased by 0.50" + std::string(Points)},

    // Bond at the cash rate rises whatever the draws say (here: down, then cancelled).
    {"bond_at_cash_rate_rises", Change_bond_rate, &RunState::LastBondChange, 0, 2, 2, 5, {A(10), 0.1f, 0.99f}, 0.5f,
     "The bond market takes an upturn!\nBond interests have increased by 0.50" + std::string(Points)},
    {"bond_at_loan_rate_falls", Change_bond_rate, &RunState::LastBondChange, 0, 1.5f, 3, 3, {A(50), 0.9f, 0.99f},
     -0.25f, "The bond market takes an downturn!\nBond interests have decreased by 0.25" + std::string(Points)},
    // Both cross rules apply: the second (down) wins, and the floor at the cash rate then cancels it.
    {"bond_cross_rules_in_order_then_floor", Change_bond_rate, &RunState::LastBondChange, 0, 3, 3, 3,
     {A(50), 0.9f, 0.1f}, 0, ""},
    // The bond rate may not fall below the cash rate.
    {"bond_floor_at_cash_rate", Change_bond_rate, &RunState::LastBondChange, -0.25f, 1.5f, 1.75f, 5,
     {A(20), 0.9f, 0.1f}, 0, ""},
};

class RateProcedure : public EngineTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateProcedure, ChangesByItsTables) {
    const RateCase& c = GetParam();
    const int prev = Previous_rate_slot(g.RateSlot);
    g.CashRate[prev] = c.cash;
    g.BondRate[prev] = c.bond;
    g.LoanRate[prev] = c.loan;
    engine.run.*c.last_field = c.last;
    const auto rings_before = std::vector{g.CashRate, g.BondRate, g.LoanRate};
    for (float d : c.draws) random.push(d);
    engine.log.Clear();

    EXPECT_EQ(c.procedure(engine), c.expected);

    EXPECT_EQ(random.remaining(), 0u) << "the procedure took fewer draws than scripted";
    EXPECT_EQ(engine.run.*c.last_field, c.expected) << "the change is kept as the last change";
    EXPECT_EQ(engine.log.text(), c.log);
    EXPECT_EQ((std::vector{g.CashRate, g.BondRate, g.LoanRate}), rings_before) << "procedures never write the rings";
}

INSTANTIATE_TEST_SUITE_P(Rates, RateProcedure, ::testing::ValuesIn(RateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The turn's step: which procedures run, the ring writes, the indicator panel.

struct StepCase {
    const char* name;
    std::vector<float> draws;
    float loan, cash, bond;                      // levels written at RateSlot
    int consumer, construction, site;            // index levels written at RateSlot
    std::vector<std::string> shown;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// The indicator panel's changes as "caption | change | level".
std::vector<std::string> Shown(const std::vector<IndicatorChange>& changes) {
    std::vector<std::string> out;
    for (const auto& c : changes) out.push_back(c.caption + " | " + c.change + " | " + c.level);
    return out;
}

constexpr float No = 0.5f;    // a test draw that fails
constexpr float Yes = 0.99f;  // a test draw that passes (> 0.97 and > 0.98)

// Rates start at cash 1.5, bond 3, loan 5; indices at 100; trend 0.
const StepCase StepCases[] = {
    {"nothing_changes", {No, No, No, No, No, No}, 5, 1.5f, 3, 100, 100, 100, {}},
    // A loan change blocks the cash change (its test draw is still taken); the bond may move.
    {"loan_blocks_cash",
     {Yes, A(60), 0.9f, 0.1f, Yes, Yes, A(50), 0.9f, 0.1f, No, No, No},
     5.25f, 1.5f, 3.25f, 100, 100, 100,
     {"Loan interest | 0.25 | 5.25", "Bond interest | 0.25 | 3.25"}},
    {"cash_blocks_bond",
     {No, Yes, A(50), 0.9f, 0.1f, Yes, No, No, No},
     5, 1.75f, 3, 100, 100, 100,
     {"Cash interest | 0.25 | 1.75"}},
    {"loan_fall_shows_sign",
     {Yes, A(60), 0.2f, 0.1f, Yes, No, No, No, No},
     4.75f, 1.5f, 3, 100, 100, 100,
     {"Loan interest | -0.25 | 4.75"}},
    // A consumer change blocks construction and site changes.
    {"consumer_blocks_construction_and_site",
     {No, No, No, Yes, A(50), 0.9f, 0.1f, Draw_for(10, 9, 14), Yes, Yes},
     5, 1.5f, 3, 110, 100, 100,
     {"Consumer price index | 10 | 110"}},
    // A construction change blocks the site change.
    {"construction_blocks_site",
     {No, No, No, No, Yes, A(50), 0.9f, 0.1f, Draw_for(10, 9, 13), Yes},
     5, 1.5f, 3, 100, 110, 100,
     {"Construction price index | 10 | 110"}},
    {"site_alone",
     {No, No, No, No, No, Yes, A(50), 0.9f, 0.1f, Draw_for(15, 13, 20)},
     5, 1.5f, 3, 100, 100, 115,
     {"Site price index | 15 | 115"}},
    // A loan procedure that runs but changes nothing shows nothing and does not block the cash change.
    {"unchanged_loan_does_not_block_cash",
     {Yes, A(60), 0.9f, 0.6f, Yes, A(50), 0.9f, 0.1f, No, No, No, No},
     5, 1.75f, 3, 100, 100, 100,
     {"Cash interest | 0.25 | 1.75"}},
};

class RatesStep : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RatesStep, RunsTheProceduresItMayAndWritesEveryRing) {
    const StepCase& c = GetParam();
    for (float d : c.draws) random.push(d);

    Change_rates_and_indices(engine);

    EXPECT_EQ(random.remaining(), 0u) << "every test draw is taken, even for a blocked procedure";
    const int slot = g.RateSlot;
    EXPECT_EQ(g.LoanRate[slot], c.loan);
    EXPECT_EQ(g.CashRate[slot], c.cash);
    EXPECT_EQ(g.BondRate[slot], c.bond);
    EXPECT_EQ(g.ConsumerPriceIndex[slot], c.consumer);
    EXPECT_EQ(g.ConstructionIndex[slot], c.construction);
    EXPECT_EQ(g.SitePriceIndex[slot], c.site);
    EXPECT_EQ(Shown(table.indicator_changes), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Rates, RatesStep, ::testing::ValuesIn(StepCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RatesStepRing = EngineTest;

TEST_F(RatesStepRing, WritesOnlySlotRateSlotFromThePreviousSlot) {
    g.RateSlot = 37;
    g.LoanRate[36] = 6.5f;
    g.CashRate[36] = 1.25f;
    g.BondRate[36] = 2.75f;
    g.ConsumerPriceIndex[36] = 321;
    g.ConstructionIndex[36] = 654;
    g.SitePriceIndex[36] = 987;
    g.LoanRate[38] = 9.0f;  // the next slot keeps its history
    random.push({No, No, No, No, No, No});

    Change_rates_and_indices(engine);

    EXPECT_EQ(g.LoanRate[37], 6.5f);
    EXPECT_EQ(g.CashRate[37], 1.25f);
    EXPECT_EQ(g.BondRate[37], 2.75f);
    EXPECT_EQ(g.ConsumerPriceIndex[37], 321);
    EXPECT_EQ(g.ConstructionIndex[37], 654);
    EXPECT_EQ(g.SitePriceIndex[37], 987);
    EXPECT_EQ(g.LoanRate[38], 9.0f);
}

TEST(IndexAfter, RoundsHalvesToEven) {
    struct Case {
        int level, percent, expected;
    } cases[] = {
        {100, 10, 110}, {105, 10, 116},  // 115.5 → 116
        {115, 10, 126},                  // 126.5 → 126
        {150, -7, 140},                  // 139.5 → 140
        {250, -7, 232},                  // 232.5 → 232
        {1000, 0, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(Index_after(c.level, c.percent), c.expected) << c.level << " " << c.percent;
}

}  // namespace
}  // namespace vm::testing
