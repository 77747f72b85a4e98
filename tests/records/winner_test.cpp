// The winner window: who wins in each situation and the texts that say so.
#include <gtest/gtest.h>

#include "records/winner.h"
#include "support/fixture.h"
#include "turn/game_end.h"

namespace vm::testing {
namespace {

// Fixture with four named seats. Odd seats (1 and 3) are Person and even seats (2 and 4) are
// Computer, because s % 2 is nonzero only for odd s. names[0] is never read, since seats count
// from 1.
class WinnerTest : public EngineTest {
protected:
    WinnerTest() {
        const char* names[] = {"", "Anna", "Bert", "Cleo", "Dora"};
        for (int s = 1; s <= Seats; ++s) {
            g.PlayerKind[s] = s % 2 ? Person : Computer;
            g.PlayerName[s] = names[s];
        }
        g.LastSeat = 4;
        g.CurrentPlayer = 1;
    }
    // Writes the listed worths into NetWorth from seat 1 upward, in order. Seats past the end of
    // the list keep whatever worth they already had.
    void Fortunes(std::initializer_list<Money> worths) {
        int s = 1;
        for (Money m : worths) g.NetWorth[s++] = m;
    }
};

// Each row sets the game type, the clock, the fortunes and one Out seat, then checks both the
// chosen seat and the row that chose it.
TEST_F(WinnerTest, TheFirstMatchingRowChoosesTheWinner) {
    const Money B = VellmarkFortune;
    struct Case {
        int type;
        int minutes_left;
        std::vector<Money> worths;
        int out;  // a seat out of the game, 0 none
        int winner;
        WinnerRow row;
    } cases[] = {
        // Time up: the richest above 0, the lower seat on equal fortunes.
        {3, 0, {Money(5), Money(9), Money(9), Money(1)}, 0, 2, WinnerRow::TimeUp},
        {3, 0, {Money(5), Money(9), Money(9), Money(10)}, 4, 2, WinnerRow::TimeUp},
        // Time left: a timed game decided by bankruptcies.
        {3, 5, {Money(5), Money(9), Money(9), Money(1)}, 0, 3, WinnerRow::LastStanding},
        // Type 1: the richest at the fortune, the higher seat on equal fortunes.
        {1, 0, {B, B + Money(1), B + Money(1), Money(3)}, 0, 3, WinnerRow::Vellmark},
        {1, 0, {B, Money(3), Money(3), Money(3)}, 0, 1, WinnerRow::Vellmark},
        // Type 1 ended by bankruptcy before anyone got there.
        {1, 0, {Money(7), Money(8), Money(6), Money(-5)}, 0, 2, WinnerRow::LastStanding},
        {2, 0, {Money(100'000'000), Money(3), Money(3), Money(3)}, 0, 1, WinnerRow::Target},
        {4, 0, {TypeFourFortune, Money(3), Money(3), Money(3)}, 0, 1, WinnerRow::TypeFourTarget},
        {4, 0, {B, Money(3), Money(3), B}, 0, 4, WinnerRow::LastStanding},
    };
    // Each pass overwrites every field that Choose_winner reads here, so no case depends on the
    // one before it.
    for (const Case& c : cases) {
        g.GameType = static_cast<std::int16_t>(c.type);
        // Only type 2 carries a target; every other type gets an empty Money.
        g.GameTarget = c.type == 2 ? Money(100'000'000) : Money();
        g.TimeLeftMinutes = static_cast<std::int16_t>(c.minutes_left);
        g.TimeLeftSeconds = 0;
        for (int s = 1; s <= Seats; ++s) {
            g.NetWorth[s] = c.worths[s - 1];
            // The seat named by out becomes Out. out = 0 matches no seat, since seats start at 1.
            // In the second row, seat 4 holds the most (10) but is Out, so seat 2 beats seat 3 on
            // their equal 9.
            g.PlayerKind[s] = s == c.out ? Out : (s % 2 ? Person : Computer);
        }
        // Called without the second argument, so no seat is excluded as just bankrupt.
        const Winner w = Choose_winner(g);
        EXPECT_EQ(w.seat, c.winner) << "type " << c.type << " minutes " << c.minutes_left;
        EXPECT_EQ(w.row, c.row) << "type " << c.type << " minutes " << c.minutes_left;
    }
}

// With fortunes -1 and -3, passing seat 1 as the just-bankrupt seat moves the choice to seat 2.
// Without that argument, seat 1 is chosen.
TEST_F(WinnerTest, AJustBankruptSeatIsNeverNamed) {
    g.LastSeat = 2;
    Fortunes({Money(-1), Money(-3)});
    EXPECT_EQ(Choose_winner(g, 1).seat, 2);
    EXPECT_EQ(Choose_winner(g).seat, 1);
}

// The texts interpolate TimeLimitMinutes (60) and GameTarget ($250,000,000). The TypeFourTarget
// text shows a fixed amount that does not follow GameTarget.
TEST_F(WinnerTest, TheTextsOfEachRow) {
    g.TimeLimitMinutes = 60;
    g.GameTarget = Money(250'000'000);
    EXPECT_EQ(Winner_text(g, WinnerRow::TimeUp, "Anna"),
              "Anna is the one who became richest after 60 minutes and has won against the other players.");
    EXPECT_EQ(Winner_text(g, WinnerRow::Vellmark, "Anna"), "Anna became Vellmark first and has won against the other players.");
    EXPECT_EQ(Winner_text(g, WinnerRow::Target, "Anna"),
              "Anna was the first to own $250,000,000 and has won against the other players.");
    EXPECT_EQ(Winner_text(g, WinnerRow::TypeFourTarget, "Anna"),
              "Anna was the first to own $100,000,000,000,000 and has won against the other players.");
    EXPECT_EQ(Winner_text(g, WinnerRow::LastStanding, "Anna"), "Anna is the only one who hasn't bankrupt and has won the game.");
}

// The notice gathers the winner seat, its title, the row text, a two-line fortune text and the
// flags for continue, save and the online list.
TEST_F(WinnerTest, TheNoticeOfAVellmarkWin) {
    g.GameType = 1;
    Fortunes({Money(3), Money::whole(1'234'567'890), Money(3), Money(3)});
    const WinnerNotice n = Winner_notice(g);
    EXPECT_EQ(n.seat, 2);
    EXPECT_EQ(n.title, "Bert has won!");
    EXPECT_EQ(n.text, "Bert became Vellmark first and has won against the other players.");
    EXPECT_EQ(n.fortune_text, "Bert has won with a\ntotal fortune of $1,234,567,890!");
    EXPECT_TRUE(n.continue_offered);
    EXPECT_TRUE(n.save_shown);
    EXPECT_FALSE(n.offer_online);
    EXPECT_EQ(n.continue_caption, "Vellmark II - Play until all competitors are bankrupt");
    EXPECT_EQ(n.continue_label, "Play until all competitors are bankrupt");

    // Once a path is set, the caption and the label use only the file name, without its directory
    // or the .sav extension.
    g.GamePath = "/home/anna/saved/Big city.sav";
    EXPECT_EQ(Continue_caption(g), "Vellmark II - Big city");
    EXPECT_EQ(Continue_label(g), "Big city - Play until all competitors are bankrupt");
}

// In a contest game against the computer, save is hidden. The online list is offered at a fortune
// of 100,000,001 but not at exactly 100,000,000.
TEST_F(WinnerTest, AContestGameHidesSaveAndOffersTheOnlineList) {
    g.GameType = 3;
    g.TimeLimitMinutes = 60;
    g.AgainstComputer = true;
    g.ContestMode = 2;
    Fortunes({Money(100'000'001), Money(3), Money(3), Money(3)});
    WinnerNotice n = Winner_notice(g);
    EXPECT_FALSE(n.save_shown);
    EXPECT_TRUE(n.offer_online);
    g.NetWorth[1] = Money(100'000'000);
    EXPECT_FALSE(Winner_notice(g).offer_online);
}

// Answers are queued on the table before the dialog runs. Type 4 does not offer continue, so a
// queued Continue leaves ContinueAfterWin false; type 1 does offer it, so the same answer is
// taken.
TEST_F(WinnerTest, ContinueIsOnlyTakenWhereItIsOffered) {
    g.GameType = 4;
    Fortunes({TypeFourFortune, Money(3), Money(3), Money(3)});
    table.winner_answers.push_back(WinnerAnswer::Continue);
    EXPECT_FALSE(Show_winner_dialog(engine));
    EXPECT_FALSE(table.winners[0].continue_offered);
    EXPECT_FALSE(g.ContinueAfterWin);

    g.GameType = 1;
    table.winner_answers.push_back(WinnerAnswer::Continue);
    EXPECT_TRUE(Show_winner_dialog(engine));
    EXPECT_TRUE(g.ContinueAfterWin);
}

}  // namespace
}  // namespace vm::testing
