// The water and power plants, the vacation, the court with its prison turns,
// and the bond drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/format.h"
#include "squares/events.h"
#include "squares/squares.h"
#include "squares/utilities.h"
#include "squares/event_fixture.h"

namespace vm::testing {
namespace {

using Plea = Table::CourtPlea;

// ---- the water and power plants ----

struct PlantCase {
    // Seat 1's wealth, also set as NetWorth[1]; the cases sit one past 500,000,000, 1,000,000,000
    // and so on, so each lands just inside the next dearer rate.
    std::int64_t wealth;
    // Seat 1's buildings; the bill scales with this count, and with none it is $0.
    int buildings;
    int rate_index;  // the drawn Int(d × 21) or Int(d × 11)
    // Expected bill; Land gives seat 1 exactly this much cash plus Money(1'000), so paying never
    // needs a loan.
    std::int64_t cost;
    // The rounded per-building figure on the bill, which need not equal cost over buildings: the
    // first water case charges 300,000 a building under a $200,000 line.
    const char* rate_line;
};

// Fixture for both plants; each test lands once per case with that plant's charge function and
// checks the recorded bill.
class Plants : public EventSquareTest {
protected:
    // Prepares seat 1 for one plant bill and lands it. steps is the number of rate values the
    // plant draws from, 21 for water and 11 for power, so rate_index must lie in 0..steps-1.
    void Land(void (*square)(Engine&), int rate_index, int steps, const PlantCase& c) {
        Set_wealth(c.wealth);
        g.NetWorth[1] = Money::whole(c.wealth);
        g.Cash[1] = Money::whole(c.cost) + Money(1'000);
        g.BuildingsOwned[1] = static_cast<std::int16_t>(c.buildings);
        // The first draw selects rate_index; the payment then takes a second draw, here
        // KeepRating. The tests check remaining() is 0, so a charge drawing more or fewer values
        // fails.
        random.push({Draw_for(rate_index, 0, steps - 1), KeepRating});
        square(engine);
    }
};

// The cases fit a per-building water cost of (100,000 + 10,000 × rate_index) times a wealth factor
// of 1, 2, 5, 10, 50 or 400, with the rate line showing 200,000 times the factor. The last case:
// (100,000 + 200,000) × 400 = 120,000,000 a building, times 3 is 360,000,000, under an $80,000,000
// line.
TEST_F(Plants, WaterBillByBuildingsAndWealth) {
    const PlantCase cases[] = {
        {0, 5, 20, 1'500'000, "Cost:  ~ $200,000/building"},  // 5 × 300,000
        {0, 1, 0, 100'000, "Cost:  ~ $200,000/building"},
        {500'000'001, 2, 0, 400'000, "Cost:  ~ $400,000/building"},
        {1'000'000'001, 4, 10, 4'000'000, "Cost:  ~ $1,000,000/building"},
        {5'000'000'001, 1, 10, 2'000'000, "Cost:  ~ $2,000,000/building"},
        {10'000'000'001, 1, 10, 10'000'000, "Cost:  ~ $10,000,000/building"},
        {100'000'000'001, 3, 20, 360'000'000, "Cost:  ~ $80,000,000/building"},
    };
    for (const PlantCase& c : cases) {
        SCOPED_TRACE(c.wealth);
        // Each case reuses the fixture, so the bill list is emptied first for the single-bill
        // check to hold per case.
        table.water_bills.clear();
        // The count before landing shows below that one water bill reseeds the random source
        // exactly once.
        const int reseeds = random.reseeds();
        Land(Water_charge, c.rate_index, 21, c);

        ASSERT_EQ(table.water_bills.size(), 1u);
        const Table::UtilityBill& bill = table.water_bills[0];
        EXPECT_EQ(bill.heading, "The water plant");
        EXPECT_EQ(bill.text, "It's time to pay for your buildings' water consumption!");
        EXPECT_EQ(bill.cost, Money::whole(c.cost));
        EXPECT_EQ(bill.rate_line, c.rate_line);
        EXPECT_EQ(bill.payment_line, "Pay " + Format_amount(Money::whole(c.cost)));
        // Cash falling from cost + Money(1'000) to exactly Money(1'000) shows the whole bill came
        // out of cash.
        EXPECT_EQ(g.Cash[1], Money(1'000));
        // NetWorth drops by exactly the bill and nothing else.
        EXPECT_EQ(g.NetWorth[1], Money::whole(c.wealth - c.cost));
        EXPECT_EQ(random.reseeds(), reseeds + 1);
        EXPECT_EQ(random.remaining(), 0u);
    }
}

// Power fits a base of 25,000 + 5,000 × rate_index per building and wealth factors 1, 2, 5, 10, 50
// and then 200 rather than water's 400; the line shows 50,000 times the factor. The last case:
// (25,000 + 50,000) × 200 = 15,000,000 a building, times 2 is 30,000,000 under a $10,000,000 line.
TEST_F(Plants, PowerBillByBuildingsAndWealth) {
    const PlantCase cases[] = {
        {0, 4, 10, 300'000, "Cost:  ~ $50,000/building"},  // 4 × 75,000
        {0, 4, 0, 100'000, "Cost:  ~ $50,000/building"},
        {500'000'001, 1, 0, 50'000, "Cost:  ~ $100,000/building"},
        {1'000'000'001, 1, 0, 125'000, "Cost:  ~ $250,000/building"},
        {5'000'000'001, 1, 0, 250'000, "Cost:  ~ $500,000/building"},
        {10'000'000'001, 1, 0, 1'250'000, "Cost:  ~ $2,500,000/building"},
        {100'000'000'001, 2, 10, 30'000'000, "Cost:  ~ $10,000,000/building"},
    };
    for (const PlantCase& c : cases) {
        SCOPED_TRACE(c.wealth);
        table.power_bills.clear();
        Land(Electricity_charge, c.rate_index, 11, c);

        ASSERT_EQ(table.power_bills.size(), 1u);
        const Table::UtilityBill& bill = table.power_bills[0];
        EXPECT_EQ(bill.heading, "The power plant");
        EXPECT_EQ(bill.text, "It's time to pay for your buildings' electrical consumption!");
        EXPECT_EQ(bill.cost, Money::whole(c.cost));
        EXPECT_EQ(bill.rate_line, c.rate_line);
        EXPECT_EQ(g.Cash[1], Money(1'000));
        EXPECT_EQ(random.remaining(), 0u);
    }
}

// With no buildings the bill is $0, yet the payment still draws: 0.99 is the top rate index and
// 0.96 takes the payment's chance that raises CreditRating, which ends at 6. Cash stays at
// Money(10'000'000).
TEST_F(Plants, NoBuildingsPayNothingButThePaymentStillRuns) {
    g.BuildingsOwned[1] = 0;
    random.push({0.99f, 0.96f});  // the dearest rate; the payment's 5 % chance comes up
    Water_charge(engine);
    EXPECT_EQ(table.water_bills.at(0).payment_line, "Pay $0");
    EXPECT_EQ(g.Cash[1], Money(10'000'000));
    EXPECT_EQ(g.CreditRating[1], 6);
}

// ---- the vacation ----

class Vacations : public EventSquareTest {};

// The trip draw picks the kind: below 0.49 a weekend trip with base 20..29, from 0.49 to 0.83 a
// cruise with 40..59, from 0.84 a world trip with 80..99. Cost is base × 10,000 times a wealth
// factor: 1 at zero wealth, 10 at 200,000,000 (59 → 5,900,000) and 4,000 at 2,000,000,000,000 (99
// → 3,960,000,000).
TEST_F(Vacations, TripAndCostByTheDrawsAndWealth) {
    struct Case {
        float trip;
        std::int64_t wealth;
        float base;
        std::int64_t cost;
        const char* text;
    } cases[] = {
        {0.0f, 0, Draw_for(20, 20, 29), 200'000, " is taking a weekend trip with colleagues after some successful business."},
        {0.48f, 0, Draw_for(29, 20, 29), 290'000, " is taking a weekend trip with colleagues after some successful business."},
        {0.49f, 0, Draw_for(40, 40, 59), 400'000, " is going on a luxurious West Indian cruise with friends!"},  // a = 50
        {0.83f, 200'000'000, Draw_for(59, 40, 59), 5'900'000, " is going on a luxurious West Indian cruise with friends!"},
        {0.84f, 0, Draw_for(80, 80, 99), 800'000, " decides to travel a couple of laps around the world with relatives..."},  // a = 85
        {0.99f, 2'000'000'000'000, Draw_for(99, 80, 99), 3'960'000'000,
         " decides to travel a couple of laps around the world with relatives..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trip);
        table.vacations.clear();
        Set_wealth(c.wealth);
        // Four billion covers even the dearest trip, so no case borrows; the third draw is still
        // taken, as remaining() shows.
        g.Cash[1] = Money::whole(4'000'000'000);
        random.push({c.trip, c.base, KeepRating});
        Vacation(engine);

        ASSERT_EQ(table.vacations.size(), 1u);
        const Table::VacationTrip& trip = table.vacations[0];
        EXPECT_EQ(trip.heading, "Luxurious vacation");
        EXPECT_EQ(trip.text, std::string("Anna") + c.text);
        EXPECT_EQ(trip.cost, Money::whole(c.cost));
        EXPECT_EQ(trip.cost_line, "The trip costs " + Format_amount(Money::whole(c.cost)));
        EXPECT_EQ(g.Cash[1], Money::whole(4'000'000'000) - Money::whole(c.cost));
        EXPECT_EQ(random.remaining(), 0u);
    }
}

TEST_F(Vacations, BorrowingForATripLowersTheRatingAtFortyPercent) {
    // 0.62 is above 0.6 (the trip's odds) but not above 0.65 (the usual ones).
    g.Cash[1] = Money(100'000);
    // A weekend trip with base 25 costs 250,000 against Money(100'000) cash, so the 150,000
    // shortfall becomes Loans[1] and the third draw settles the rating change for that loan.
    random.push({0.0f, Draw_for(25, 20, 29), 0.62f});
    Vacation(engine);
    EXPECT_EQ(g.Loans[1], Money(150'000));
    EXPECT_EQ(g.CreditRating[1], 4);
}

// ---- the court ----

class Court : public EventSquareTest {
protected:
    // at(0) throws when no verdict was recorded, so a missing verdict fails the test instead of
    // reading past the end.
    const Table::CourtVerdict& Verdict() { return table.verdicts.at(0); }
};

// For each i the first draw selects charges[i] from 0..5 and the second gives 2 prison turns; the
// scripted plea is Confess, and hearings and verdicts are cleared so index 0 belongs to this
// round.
TEST_F(Court, TheSixAccusations) {
    const char* charges[] = {"cheating in Vellmark!", "tax fraud!",       "cheating with bookkeeping!",
                             "disorderly conduct!",   "insurance fraud!", "breaking the insider law!"};
    for (int i = 0; i < 6; ++i) {
        table.hearings.clear();
        table.verdicts.clear();
        table.court_pleas.push_back(Plea::Confess);
        random.push({Draw_for(i, 0, 5), Draw_for(2, 2, 5), KeepRating});
        Land_in_prison(engine);
        ASSERT_EQ(table.hearings.size(), 1u);
        EXPECT_EQ(table.hearings[0].heading, "Vellmark City Court");
        EXPECT_EQ(table.hearings[0].accusation, std::string("Anna is accused of\n") + charges[i]);
        EXPECT_FALSE(table.hearings[0].computer);
    }
}

// Charge 1 with 3 turns: confessing sets PrisonTurns to 3 and takes the $100,000 fine from both
// Cash and NetWorth.
TEST_F(Court, PersonConfessesToPrisonAndAFine) {
    table.court_pleas.push_back(Plea::Confess);
    random.push({Draw_for(1, 0, 5), Draw_for(3, 2, 5), KeepRating});
    Land_in_prison(engine);

    EXPECT_EQ(Verdict().plea, Plea::Confess);
    EXPECT_EQ(Verdict().text, "Anna must pass\n3 turns and pay $100,000.");
    EXPECT_EQ(g.PrisonTurns[1], 3);
    EXPECT_EQ(g.Cash[1], Money(9'900'000));
    EXPECT_EQ(g.NetWorth[1], Money(9'900'000));
    EXPECT_TRUE(table.token_moves.empty());  // the token stays hidden in prison
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(Court, PrisonTurnsRunFromTwoToFive) {
    for (int turns = 2; turns <= 5; ++turns) {
        table.court_pleas.push_back(Plea::Confess);
        random.push({0.0f, Draw_for(turns, 2, 5), KeepRating});
        Land_in_prison(engine);
        EXPECT_EQ(g.PrisonTurns[1], turns);
    }
}

// Each threshold is passed only by exceeding it: 100,000,000 still gives the lowest fine of
// 100,000, and 100,000,001 gives 1,000,000. No draws are scripted, as Court_fine takes none here.
TEST_F(Court, TheFineFollowsTheTravelFactor) {
    struct Case {
        std::int64_t wealth;
        std::int64_t fine;
    } cases[] = {
        {100'000'000, 100'000},         {100'000'001, 1'000'000},           {1'000'000'001, 5'000'000},
        {10'000'000'001, 25'000'000},   {100'000'000'001, 100'000'000},     {1'000'000'000'001, 400'000'000},
    };
    for (const Case& c : cases) {
        Set_wealth(c.wealth);
        EXPECT_EQ(Court_fine(g), Money::whole(c.fine)) << c.wealth;
    }
}

// Draw order for a bribe: charge, the success draw (0.9 or below works), the cost in hundreds of
// thousands from 3..5, then the rating draw. k = 4 costs 400,000 and leaves PrisonTurns at 0.
TEST_F(Court, SuccessfulBribeCostsThreeToFiveHundredThousand) {
    for (int k = 3; k <= 5; ++k) {
        table.verdicts.clear();
        table.court_pleas.push_back(Plea::Bribe);
        // Cash is reset each round so the expected balance is 10,000,000 minus only this round's
        // cost.
        g.Cash[1] = Money(10'000'000);
        random.push({0.0f, 0.9f, Draw_for(k, 3, 5), KeepRating});  // 0.9 is not above 0.9: the bribe works
        Land_in_prison(engine);

        const Money cost = Money(100'000) * k;
        EXPECT_EQ(Verdict().cost, cost);
        EXPECT_FALSE(Verdict().bribe_failed);
        EXPECT_EQ(Verdict().text, "Anna managed to bribe the judge and avoids prison!\nBut it cost " + Format_amount(cost) + ".");
        EXPECT_EQ(g.PrisonTurns[1], 0);
        EXPECT_EQ(g.Cash[1], Money(10'000'000) - cost);
        EXPECT_EQ(random.remaining(), 0u);
    }
}

// A successful bribe moves seat 1's token back onto its square at that square's coordinates (50,
// 60). prison_sign is set only when another seat still playing has prison turns left: seat 2 with
// 2 turns sets it, but not once seat 2 is Out.
TEST_F(Court, BribeFreesTheTokenAndTheSignFollowsTheOthers) {
    g.PlayerSquare[1] = 10;
    g.SquareX[10] = 50;
    g.SquareY[10] = 60;
    struct Case {
        int other_prison_turns;
        bool other_out;
        bool sign;
    } cases[] = {
        {0, false, false},
        {2, false, true},
        {2, true, false},  // a seat that is out does not count
    };
    for (const Case& c : cases) {
        table.token_moves.clear();
        g.PrisonTurns[2] = static_cast<std::int16_t>(c.other_prison_turns);
        g.PlayerKind[2] = c.other_out ? Out : Person;
        table.court_pleas.push_back(Plea::Bribe);
        random.push({0.0f, 0.5f, 0.0f, KeepRating});
        Land_in_prison(engine);
        ASSERT_EQ(table.token_moves.size(), 1u);
        const TokenMove& release = table.token_moves[0];
        EXPECT_EQ(release.seat, 1);
        EXPECT_EQ(release.square, 10);
        EXPECT_EQ(release.wait_ms, 0);
        EXPECT_EQ(release.sound, 0);
        EXPECT_FALSE(release.hidden);
        EXPECT_FALSE(release.prison_marker);
        EXPECT_EQ(release.prison_sign, c.sign);
        ASSERT_EQ(release.tokens.size(), 1u);
        EXPECT_EQ(release.tokens[0].x, 50);
        EXPECT_EQ(release.tokens[0].y, 60);
    }
}

// 0.91 is above 0.9, so the bribe fails: the third draw gives 4..8 turns, no money is taken and
// the token stays hidden in prison.
TEST_F(Court, FailedBribeCostsFourToEightTurnsAndNoMoney) {
    for (int turns : {4, 8}) {
        table.verdicts.clear();
        table.court_pleas.push_back(Plea::Bribe);
        random.push({0.0f, 0.91f, Draw_for(turns, 4, 8), 0.96f});  // the payment of 0 may still raise the rating
        Land_in_prison(engine);

        EXPECT_TRUE(Verdict().bribe_failed);
        EXPECT_EQ(Verdict().text, "Now Anna is also accused of trying to bribe the judge!\nYou must pass " +
                                      std::to_string(turns) + " turns.");
        EXPECT_EQ(g.PrisonTurns[1], turns);
        EXPECT_TRUE(table.token_moves.empty());
        EXPECT_EQ(g.Cash[1], Money(10'000'000));
        EXPECT_EQ(g.NetWorth[1], Money(10'000'000));
        EXPECT_EQ(random.remaining(), 0u);
    }
    // Checked once after both rounds, each of which drew 0.96 for its zero payment.
    EXPECT_EQ(g.CreditRating[1], 7);
}

// The computer confesses when its single draw is above 0.4 and bribes otherwise; 0.4 itself is a
// bribe.
TEST_F(Court, ComputerConfessesAboveFortyPercentElseBribes) {
    struct Case {
        float draw;
        Plea plea;
    } cases[] = {{0.41f, Plea::Confess}, {0.99f, Plea::Confess}, {0.4f, Plea::Bribe}, {0.0f, Plea::Bribe}};
    for (const Case& c : cases) {
        random.push(c.draw);
        EXPECT_EQ(Computer_court_plea(engine), c.plea) << c.draw;
    }
}

// Draws: charge 5, then 0.3 for the computer's plea (a bribe, not being above 0.4), 0.5 for
// success, 3 for a cost of 300,000 and the rating; Cash goes from 10,000,000 to 9,700,000.
TEST_F(Court, ComputerSeatPleadsByItsRule) {
    g.PlayerKind[1] = Computer;
    random.push({Draw_for(5, 0, 5), 0.3f,             // bribe
                 0.5f, Draw_for(3, 3, 5), KeepRating});  // it works: 300,000
    Land_in_prison(engine);

    ASSERT_EQ(table.hearings.size(), 1u);
    EXPECT_TRUE(table.hearings[0].computer);
    EXPECT_EQ(table.hearings[0].plea, Plea::Bribe);
    EXPECT_EQ(Verdict().plea, Plea::Bribe);
    EXPECT_EQ(g.PrisonTurns[1], 0);
    EXPECT_EQ(g.Cash[1], Money(9'700'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// SilentCourt returns from Hold_court without calling the verdict callback, as a closed window
// would. A verdict is still applied: a person's default plea, confess, gives the 2 drawn turns and
// the $100,000 fine.
TEST_F(Court, AWindowClosedWithoutAPleaStillGetsAVerdict) {
    struct SilentCourt : RecordingTable {
        void Hold_court(const CourtHearing&, const std::function<CourtVerdict(CourtPlea)>&) override {}
    } silent;
    engine.table = &silent;
    random.push({0.0f, Draw_for(2, 2, 5), KeepRating});
    Land_in_prison(engine);
    EXPECT_EQ(g.PrisonTurns[1], 2);  // a person's default: confess
    EXPECT_EQ(g.Cash[1], Money(9'900'000));
}

// ---- the bond drawing ----

class BondDrawings : public EventSquareTest {
protected:
    // Scripts ten distinct numbers, the first ones given.
    void Script_numbers(std::initializer_list<int> first) {
        // Ten distinct numbers are needed; the given ones are pushed first, then 1100, 1101 and
        // up, skipping any already used. Script_numbers({1999, 1000}) pushes 1999, 1000,
        // 1100..1107.
        std::set<int> used(first.begin(), first.end());
        for (int n : first) random.push(Draw_for(n, 1000, 1999));
        for (int n = 1100; used.size() < 10; ++n)
            if (used.insert(n).second) random.push(Draw_for(n, 1000, 1999));
    }
};

// Seat 1 owns series 500 in every loan, and drawing 1500 hits it once per loan; 100 prizes of
// 10,000,000 make 1,000,000,000, added to both Cash and NetWorth on top of 10,000,000.
TEST_F(BondDrawings, SeriesFiveHundredOfEveryLoanWinsAHundredPrizes) {
    for (int loan = 0; loan < BondLoans; ++loan) g.BondOwner[loan][500] = 1;
    Script_numbers({1500});
    Bond_drawing(engine);

    ASSERT_EQ(table.bond_drawings.size(), 1u);
    const Table::BondDrawing& d = table.bond_drawings[0];
    EXPECT_EQ(d.heading, "Bond drawing!");
    EXPECT_EQ(d.text, "Drawings apply to all bond loans. There are 1,000 prizes of $10,000,000 each!");
    EXPECT_EQ(d.column, "Winners");
    EXPECT_EQ(d.numbers[0], 1500);
    // All three seats still playing are listed, winners or not.
    ASSERT_EQ(d.winners.size(), 3u);
    EXPECT_EQ(d.winners[0].name, "Anna");
    EXPECT_EQ(d.winners[0].prizes, 100);
    EXPECT_EQ(d.winners[0].total, Money(1'000'000'000));
    EXPECT_EQ(d.winners[0].result, "$1,000,000,000");
    EXPECT_EQ(g.Cash[1], Money(1'010'000'000));
    EXPECT_EQ(g.NetWorth[1], Money(1'010'000'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// Seat 2 holds drawn series in three places, series 1000 in two loans and 1999 in one, so it wins
// 3 prizes; series 1998 is not drawn. Seat 3's bond in series 1999 wins 1. Cash becomes 10,000,000
// + 30,000,000 and 10,000,000 + 10,000,000.
TEST_F(BondDrawings, PrizesCountEveryLoanAndEveryDrawnNumber) {
    g.BondOwner[0][0] = 2;     // series 1000 of loan 100
    g.BondOwner[57][0] = 2;    // series 1000 of loan 157
    g.BondOwner[99][999] = 2;  // series 1999 of loan 199
    g.BondOwner[3][998] = 2;   // series 1998: not drawn
    g.BondOwner[4][999] = 3;
    Script_numbers({1999, 1000});
    Bond_drawing(engine);

    const Table::BondDrawing& d = table.bond_drawings.at(0);
    EXPECT_EQ(d.winners[1].prizes, 3);
    EXPECT_EQ(d.winners[1].result, "$30,000,000");
    EXPECT_EQ(d.winners[2].prizes, 1);
    EXPECT_EQ(g.Cash[2], Money(40'000'000));
    EXPECT_EQ(g.Cash[3], Money(20'000'000));
}

// Holding bonds but no drawn series still lists each seat with a zero total, and neither Cash nor
// Bonds changes.
TEST_F(BondDrawings, APlayerWithoutWinningBondsIsListedWithoutPrize) {
    g.Bonds[2] = Money(3);
    g.BondOwner[10][10] = 2;  // series 1010, not drawn
    Script_numbers({});
    Bond_drawing(engine);

    const Table::BondDrawing& d = table.bond_drawings.at(0);
    ASSERT_EQ(d.winners.size(), 3u);
    for (const Table::BondPrize& w : d.winners) {
        EXPECT_EQ(w.result, "You didn't win!") << w.name;
        EXPECT_EQ(w.total, Money());
    }
    EXPECT_EQ(g.Cash[2], Money(10'000'000));
    EXPECT_EQ(g.Bonds[2], Money(3));
}

// 1000 is drawn three times and each repeat is drawn again, so ten numbers take twelve draws and
// come out in first-drawn order.
TEST_F(BondDrawings, TheTenNumbersAreDistinct) {
    random.push({Draw_for(1000, 1000, 1999), Draw_for(1000, 1000, 1999), Draw_for(1000, 1000, 1999)});
    for (int n = 1001; n <= 1009; ++n) random.push(Draw_for(n, 1000, 1999));
    const std::array<int, 10> numbers = Draw_bond_numbers(engine);
    EXPECT_EQ(numbers, (std::array<int, 10>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}));
    // Subtracting StartMarketDraws leaves only the drawing's own draws: ten plus the two repeats
    // of 1000.
    EXPECT_EQ(random.draws_taken() - StartMarketDraws, 12u);
}

// Raising LastSeat to 4 adds a fourth Person and marking seat 2 Out drops it, so the list holds
// seats 1, 3 and 4 in seat order.
TEST_F(BondDrawings, OnlySeatsStillPlayingAreListed) {
    g.LastSeat = 4;
    g.PlayerKind[4] = Person;
    g.PlayerName[4] = "Doris";
    g.PlayerKind[2] = Out;
    Script_numbers({});
    Bond_drawing(engine);
    const Table::BondDrawing& d = table.bond_drawings.at(0);
    ASSERT_EQ(d.winners.size(), 3u);
    EXPECT_EQ(d.winners[0].seat, 1);
    EXPECT_EQ(d.winners[1].seat, 3);
    EXPECT_EQ(d.winners[2].seat, 4);
}

}  // namespace
}  // namespace vm::testing
