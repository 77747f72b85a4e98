// The chance cards: the thirteen cards with their amounts and texts, the
// scaling by the wealth level, the redraws and the settlements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "squares/chance.h"
#include "squares/events.h"
#include "squares/squares.h"
#include "squares/event_fixture.h"

namespace vm::testing {
namespace {

using Kind = Table::ChanceKind;

// Fixture with the three-person table from EventSquareTest: Anna, Bertil and Cecilia each hold
// 10,000,000 cash and net worth at rating 5, and seat 4 is Out.
class ChanceCards : public EventSquareTest {};

// Set_wealth gives every active seat the same net worth, so the average equals c.wealth. The
// expected multiplier steps 1, 10, 50, 250, 1000, 4000 just past 100,000,000 and each power of ten
// above it. A wealth exactly at a step stays on the lower level.
TEST_F(ChanceCards, ScaleFollowsTheAverageNetWorth) {
    struct Case {
        std::int64_t wealth;
        int m;
    } cases[] = {
        {0, 1},
        {100'000'000, 1},  // "above" is strict
        {100'000'001, 10},
        {1'000'000'000, 10},
        {1'000'000'001, 50},
        {10'000'000'001, 250},
        {100'000'000'001, 1000},
        {1'000'000'000'000, 1000},
        {1'000'000'000'001, 4000},
        {500'000'000'000'000, 4000},  // four such fortunes still compare exactly
    };
    for (const Case& c : cases) {
        Set_wealth(c.wealth);
        // Streaming the wealth names the failing case, because the loop has no SCOPED_TRACE.
        EXPECT_EQ(Chance_scale(g), c.m) << c.wealth;
    }
}

// Only seat 1 holds any net worth here, so the scale rests on the sum over g.PlayerCount seats.
// The fixture leaves PlayerCount at 3.
TEST_F(ChanceCards, WealthIsDividedByThePlayersStillInTheGame) {
    // Four seats once, one bankrupt: 300,000,003 over three players is above 100,000,000.
    g.LastSeat = 4;
    g.PlayerKind[4] = Out;
    g.NetWorth[1] = Money(300'000'003);
    g.NetWorth[2] = g.NetWorth[3] = g.NetWorth[4] = Money();
    EXPECT_EQ(Chance_scale(g), 10);
    // Only PlayerCount changes and the seats stay the same. 300,000,003 / 4 is about 75,000,000,
    // below the first step, so the divisor is PlayerCount and not a count of active seats.
    g.PlayerCount = 4;  // the same fortunes over four players are not
    EXPECT_EQ(Chance_scale(g), 1);
    // A PlayerCount of 0 falls back to scale 1.
    g.PlayerCount = 0;  // no players counted: the lowest level, no division by zero
    EXPECT_EQ(Chance_scale(g), 1);
}

// One scripted draw of a card: the random values to queue in order, then the card number, kind,
// whole-dollar amount and exact dialog text that Draw_card must return.
struct CardCase {
    const char* what;
    std::int64_t wealth;
    // The first value picks the card among 13 and the last one its amount. The grandmother cases
    // have a value between them, where 0.61 picks the grandmother and 0.6 the grandfather.
    std::vector<float> draws;
    int card;
    Kind kind;
    std::int64_t amount;
    std::string text;
};

// Worked amounts at scale 1 with four buildings: mattress 3 × 150,000 = 450,000, wallet 14 ×
// 100,000, birthday 1 × 100,000, repairs 3 × 4 × 2,500 = 30,000, and fire 4 × 0.1 × (5 × 50,000 /
// 2) = 50,000. Scaled cases multiply these. The show is 5 × 100,000 × 10 at wealth 200,000,000,
// and repairs are 5 × 4 × 2,500 × 250 at 20,000,000,000. The fortune tax case queues a single
// value, since it takes 5% of 10,000,000 cash with no amount draw.
TEST_F(ChanceCards, EachCardWithItsAmountAndText) {
    // Draw_for(c, 1, 13) is used as the value that makes the card draw land on card c.
    const auto card = [](int c) { return Draw_for(c, 1, 13); };
    const CardCase cases[] = {
        {"mattress", 0, {card(1), Draw_for(3, 1, 5)}, 1, Kind::Receive, 450'000,
         "You have bought yourself an old mattress, which turned out to contain $450,000."},
        {"show", 200'000'000, {card(2), Draw_for(5, 1, 5)}, 2, Kind::Receive, 5'000'000,
         "You have won $5,000,000 in an entertainment show!"},
        {"interest errors", 0, {card(3), Draw_for(2, 1, 3)}, 3, Kind::Receive, 300'000,
         "The bank has found errors in\nthe interest calculations,\nso now you get back\n$300,000."},
        {"wallet", 0, {card(4), Draw_for(14, 5, 14)}, 4, Kind::Receive, 1'400'000,
         "You have found an\nantique wallet, which you sell for $1,400,000."},
        {"book", 2'000'000'000, {card(5), Draw_for(5, 5, 14)}, 5, Kind::Receive, 25'000'000,
         "Your new book about\nsmall and large businesses\nhas become a huge success!\n\nYou cash in\n$25,000,000."},
        {"birthday", 0, {card(6), Draw_for(1, 1, 5)}, 6, Kind::Birthday, 100'000,
         "Happy Birthday!\n\nYour competitors and the bank each give you\n$100,000."},
        {"grandmother", 0, {card(7), 0.61f, Draw_for(19, 5, 19)}, 7, Kind::Receive, 3'800'000,
         "You have inherited $3,800,000\nfrom your great great great\ngrandmother."},
        {"grandfather at 0.6", 0, {card(7), 0.6f, Draw_for(5, 5, 19)}, 7, Kind::Receive, 500'000,
         "You have inherited $500,000\nfrom your great great\ngrandfather."},
        {"generous", 0, {card(8), Draw_for(5, 5, 9)}, 8, Kind::Generous, 500'000,
         "You are feeling generous and give away $500,000\nto each one of your competitors.\n\nThis costs "
         "you\n$1,000,000."},
        {"fortune tax", 0, {card(9)}, 9, Kind::Pay, 500'000,
         "Raised fortune tax!\nYou must pay 5%\nof your cash capital.\n\nThis costs you\n$500,000."},
        {"repairs", 0, {card(10), Draw_for(3, 3, 5)}, 10, Kind::Pay, 30'000,
         "Some of your buildings\nare very old and need repairs,\nrepareras, which costs you \n$30,000."},
        {"repairs scaled", 20'000'000'000, {card(10), Draw_for(5, 3, 5)}, 10, Kind::Pay, 12'500'000,
         "Some of your buildings\nare very old and need repairs,\nrepareras, which costs you \n$12,500,000."},
        {"fire", 0, {card(11), Draw_for(5, 5, 9)}, 11, Kind::Pay, 50'000,
         "Fire in some\nof your buildings!\n\nRe-building them costs you $50,000."},
        {"fire scaled", 200'000'000, {card(11), Draw_for(9, 5, 9)}, 11, Kind::Pay, 900'000,
         "Fire in some\nof your buildings!\n\nRe-building them costs you $900,000."},
        {"fight", 20'000'000'000, {card(12), Draw_for(3, 1, 3)}, 12, Kind::Pay, 75'000'000,
         "You have been in a fight!\n\nHospital bill ends up as\n$75,000,000."},
        {"parking", 200'000'000'000, {card(13), Draw_for(1, 1, 5)}, 13, Kind::Pay, 150'000'000,
         "You have done some \"bad\" parking lately\n\nPay $150,000,000 in parking fines."},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.what);
        Set_wealth(c.wealth);
        // The repairs and fire amounts grow with the buildings owned, so every case fixes four of
        // them. With zero buildings those cards are put back and redrawn.
        g.BuildingsOwned[1] = 4;
        // The values are consumed in push order, so a card that draws in a different order fails
        // the amount or text checks.
        for (float d : c.draws) random.push(d);

        // Draw_card only chooses and prices the card; nothing is settled, which the
        // ChanceSettlement tests cover through Draw_chance_card.
        const Table::ChanceCard drawn = Draw_card(engine);

        EXPECT_EQ(drawn.card, c.card);
        EXPECT_EQ(drawn.kind, c.kind);
        EXPECT_EQ(drawn.amount, Money::whole(c.amount));
        EXPECT_EQ(drawn.text, c.text);
        // Any value left over means the card consumed fewer draws than the case lists.
        EXPECT_EQ(random.remaining(), 0u) << "the card took fewer draws than scripted";
    }
}

// Three buildings make the tenth fractional. The expected 52,500 shows that the product is
// truncated to whole dollars and not kept to cents.
TEST_F(ChanceCards, FireRoundsDownTheTenthOfTheBuildings) {
    // Int(3 × 0.1 × (7 × 50,000 / 2)) = Int(52,500.000000000007).
    g.BuildingsOwned[1] = 3;
    random.push({Draw_for(11, 1, 13), Draw_for(7, 5, 9)});
    EXPECT_EQ(Draw_card(engine).amount, Money(52'500));
}

// 5% of 1,234,567.89 is 61,728.39, giving 61,728. 5% of 19 is 0.95, giving 0.
TEST_F(ChanceCards, FortuneTaxIsFivePercentOfCashRoundedDown) {
    struct Case {
        Money cash;
        std::int64_t tax;
    } cases[] = {
        {Money::from_double(1'234'567.89), 61'728},
        {Money(19), 0},
        {Money(), 0},  // kept, and costs nothing
    };
    for (const Case& c : cases) {
        g.Cash[1] = c.cash;
        // The fortune tax card takes only the card draw, so one value per case empties the queue.
        random.push(Draw_for(9, 1, 13));
        const Table::ChanceCard drawn = Draw_card(engine);
        EXPECT_EQ(drawn.card, 9);
        EXPECT_EQ(drawn.amount, Money::whole(c.tax));
    }
}

// Three players give two competitors, so 2 × 500,000 = 1,000,000 is shown. In the last case the
// scale is 4,000, so the gift is 500,000 × 4,000 = 2,000,000,000 each and 4,000,000,000 in all.
// The 5,000,000,000 cash covers that total.
TEST_F(ChanceCards, GenerousCardTextByThePlayersAndTheSize) {
    struct Case {
        int players;
        std::int64_t wealth;
        std::int64_t cash;
        std::string text;
    } cases[] = {
        // Two players: no "This costs you" line.
        {2, 0, 10'000'000, "You are feeling generous and give away $500,000\nto each one of your competitors."},
        {3, 0, 10'000'000,
         "You are feeling generous and give away $500,000\nto each one of your competitors.\n\nThis costs "
         "you\n$1,000,000."},
        {4, 0, 10'000'000,
         "You are feeling generous and give away $500,000\nto each one of your competitors.\n\nThis costs "
         "you\n$1,500,000."},
        // Above 1,000,000,000 a single line break before the total.
        {3, 2'000'000'000'000, 5'000'000'000,
         "You are feeling generous and give away $2,000,000,000\nto each one of your competitors.\nThis costs "
         "you\n$4,000,000,000."},
    };
    for (const Case& c : cases) {
        g.PlayerCount = static_cast<std::int16_t>(c.players);
        g.LastSeat = static_cast<std::int16_t>(c.players);
        // Seat 4 plays only in the four-player case, which keeps the active seats in line with
        // PlayerCount.
        g.PlayerKind[4] = c.players == 4 ? Person : Out;
        Set_wealth(c.wealth);
        // The cash is set high enough to cover the gift times the competitors, because a gift the
        // cash cannot cover is put back.
        g.Cash[1] = Money::whole(c.cash);
        random.push({Draw_for(8, 1, 13), Draw_for(5, 5, 9)});
        EXPECT_EQ(Draw_card(engine).text, c.text) << c.players << " players";
    }
}

// Repairs and fire are each drawn and priced at zero, then put back, and each consumes its amount
// draw first. The hospital bill that follows costs 1 × 100,000.
TEST_F(ChanceCards, NoBuildingsPutsRepairsAndFireBack) {
    g.BuildingsOwned[1] = 0;
    random.push({Draw_for(10, 1, 13), Draw_for(4, 3, 5),   // repairs of nothing
                 Draw_for(11, 1, 13), Draw_for(9, 5, 9),   // fire in nothing
                 Draw_for(12, 1, 13), Draw_for(1, 1, 3)});  // the hospital bill stands
    const Table::ChanceCard drawn = Draw_card(engine);
    EXPECT_EQ(drawn.card, 12);
    EXPECT_EQ(drawn.amount, Money(100'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// The comparison against cash is not strict: a total above the cash is put back, and card 2 is
// drawn in its place with its own amount draw.
TEST_F(ChanceCards, GenerousCardThatTheCashCannotCoverIsPutBack) {
    // Three players: 2 × 500,000 is above 900,000 cash.
    g.Cash[1] = Money(900'000);
    random.push({Draw_for(8, 1, 13), Draw_for(5, 5, 9), Draw_for(2, 1, 13), Draw_for(1, 1, 5)});
    EXPECT_EQ(Draw_card(engine).card, 2);
    EXPECT_EQ(random.remaining(), 0u);

    // Exactly the cash is kept.
    g.Cash[1] = Money(1'000'000);
    random.push({Draw_for(8, 1, 13), Draw_for(5, 5, 9)});
    EXPECT_EQ(Draw_card(engine).card, 8);
}

// Fixture for Draw_chance_card, which draws a card, records it in table.chance_cards for the
// dialog and applies it to the game.
class ChanceSettlement : public EventSquareTest {};

TEST_F(ChanceSettlement, ReceiveAddsToCashAndNetWorth) {
    // Card 2 with 3 of 1..5 is 300,000 at scale 1. A receipt takes no rating draw, and only Anna's
    // figures move.
    random.push({Draw_for(2, 1, 13), Draw_for(3, 1, 5)});  // 300,000, no payment draw
    Draw_chance_card(engine);
    ASSERT_EQ(table.chance_cards.size(), 1u);
    EXPECT_EQ(g.Cash[1], Money(10'300'000));
    EXPECT_EQ(g.NetWorth[1], Money(10'300'000));
    EXPECT_EQ(g.Cash[2], Money(10'000'000));
}

// The 100,000 cash is used up first and the remaining 200,000 becomes a loan. Net worth falls by
// the full 300,000, and the payment consumes the KeepRating draw.
TEST_F(ChanceSettlement, PayBorrowsWhatTheCashDoesNotCover) {
    g.Cash[1] = Money(100'000);
    random.push({Draw_for(12, 1, 13), Draw_for(3, 1, 3), KeepRating});  // 300,000 hospital bill
    Draw_chance_card(engine);
    EXPECT_EQ(g.Cash[1], Money());
    EXPECT_EQ(g.Loans[1], Money(200'000));
    EXPECT_EQ(g.NetWorth[1], Money(9'700'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// A tax of zero still goes through the payment and consumes its rating draw, yet it changes
// neither cash, loans nor net worth.
TEST_F(ChanceSettlement, FortuneTaxOfNoCashCostsNothing) {
    g.Cash[1] = Money();
    random.push({Draw_for(9, 1, 13), KeepRating});
    Draw_chance_card(engine);
    EXPECT_EQ(g.Cash[1], Money());
    EXPECT_EQ(g.Loans[1], Money());
    EXPECT_EQ(g.NetWorth[1], Money(10'000'000));
}

// The amount is 2 × 100,000 = 200,000 from each of the bank, Bertil and Doris, for a total of
// 600,000. Bertil's 50,000 cash leaves him a 150,000 loan. Cecilia is Out and pays nothing. The
// two KeepRating draws belong to the two paying competitors.
TEST_F(ChanceSettlement, BirthdayAfterABankruptcyPaysThreeTimes) {
    // Four seats, seat 3 bankrupt: the bank and the two competitors still in give A.
    g.LastSeat = 4;
    g.PlayerKind[4] = Person;
    g.PlayerName[4] = "Doris";
    g.Cash[4] = g.NetWorth[4] = Money(10'000'000);
    g.CreditRating[4] = 5;
    g.PlayerKind[3] = Out;
    g.Cash[3] = g.NetWorth[3] = Money();
    g.PlayerCount = 3;
    g.Cash[2] = Money(50'000);  // Bertil borrows for it

    random.push({Draw_for(6, 1, 13), Draw_for(2, 1, 5), KeepRating, KeepRating});
    Draw_chance_card(engine);

    EXPECT_EQ(table.chance_cards.at(0).total, Money(600'000));
    EXPECT_EQ(g.Cash[1], Money(10'600'000));
    EXPECT_EQ(g.NetWorth[1], Money(10'600'000));
    EXPECT_EQ(g.Cash[2], Money());
    EXPECT_EQ(g.Loans[2], Money(150'000));
    EXPECT_EQ(g.NetWorth[2], Money(9'800'000));
    EXPECT_EQ(g.Cash[3], Money());
    EXPECT_EQ(g.Cash[4], Money(9'800'000));
    EXPECT_EQ(g.NetWorth[4], Money(9'800'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// Bertil has no cash, so his 100,000 is borrowed. The 0.9 rating draw drops him from 5 to 4, and
// the log names him. Cecilia's payment then uses KeepRating.
TEST_F(ChanceSettlement, BirthdayNamesThePayerWhoseRatingFalls) {
    g.Cash[2] = Money();
    random.push({Draw_for(6, 1, 13), Draw_for(1, 1, 5), 0.9f, KeepRating});  // Bertil borrows, rating falls
    Draw_chance_card(engine);
    EXPECT_EQ(g.CreditRating[2], 4);
    EXPECT_NE(engine.log.text().find("Bertil\xC2\xB4s credit ratio has decreased to:  B"), std::string::npos)
        << engine.log.text();
}

// Six of 5..9 gives 600,000 to each of the two active competitors, 1,200,000 in all from Anna's
// 10,000,000 cash. No loan is needed, and the single KeepRating is her payment's draw.
TEST_F(ChanceSettlement, GenerousCardPaysEveryCompetitor) {
    random.push({Draw_for(8, 1, 13), Draw_for(6, 5, 9), KeepRating});  // 600,000 each
    Draw_chance_card(engine);
    EXPECT_EQ(g.Cash[1], Money(8'800'000));
    EXPECT_EQ(g.NetWorth[1], Money(8'800'000));
    EXPECT_EQ(g.Loans[1], Money());
    EXPECT_EQ(g.Cash[2], Money(10'600'000));
    EXPECT_EQ(g.NetWorth[3], Money(10'600'000));
    EXPECT_EQ(g.Cash[4], Money());  // out
}

// A Computer seat in the current player's place sets the computer flag on the recorded card.
TEST_F(ChanceSettlement, TheDialogIsToldAComputerSeatPlays) {
    g.PlayerKind[1] = Computer;
    random.push({Draw_for(1, 1, 13), Draw_for(1, 1, 5)});
    Draw_chance_card(engine);
    ASSERT_EQ(table.chance_cards.size(), 1u);
    EXPECT_TRUE(table.chance_cards[0].computer);
}

}  // namespace
}  // namespace vm::testing
