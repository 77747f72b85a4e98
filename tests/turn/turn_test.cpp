// The turn: its stages in order, prison turns, the net-worth history, the
// hand-over and the board buttons.
#include <gtest/gtest.h>

#include "computer/driver.h"
#include "turn/board.h"
#include "turn/game_end.h"
#include "turn/turn.h"
#include "turn_fixture.h"

namespace vm::testing {
namespace {

// Fixture for whole turns run through Play_turn. It gives every square its own screen point, so
// the token placements the table records can be checked by value.
class PlayTurn : public TurnTest {
protected:
    PlayTurn() {
        // Square q sits at (10q, 5q). For example, the release placement (100, 50) expected
        // further down is the point of square 10.
        for (int q = 0; q <= Squares; ++q) {
            g.SquareX[q] = static_cast<std::int16_t>(10 * q);
            g.SquareY[q] = static_cast<std::int16_t>(5 * q);
        }
    }
    // Seat s throws 3 + 4 from square 1 onto square 8, its own site (company 6),
    // where nothing happens.
    void Push_turn_onto_own_site(int s) {
        // Three plus four steps from square 1 ends on square 8, which Give_site(6) makes the
        // seat's own. The pushes follow the order the turn takes its draws: market, six rates,
        // then the two dice.
        g.PlayerSquare[s] = 1;
        Give_site(6, s);
        Push_quiet_stages();
        Push_dice(3, 4);
    }
};

TEST_F(PlayTurn, AQuietTurnRunsItsStagesAndHandsOverToTheComputer) {
    Seat(1, Person, "Anna");
    Seat(2, Computer, "Bert");
    Close_table();
    Push_turn_onto_own_site(1);
    // Both values start out of range so the expectations below can show that the turn resets them.
    g.RateSlot = 99;
    g.SelectedCompany = 0;

    EXPECT_TRUE(Play_turn(engine));

    // Nothing left over means the turn took exactly the market move, six rate draws and two dice,
    // and no more.
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(random.reseeds(), 1);
    EXPECT_EQ(g.PlayerSquare[1], 8);
    EXPECT_EQ(g.RateSlot, 0);
    EXPECT_EQ(g.TurnCount, 1);
    EXPECT_EQ(g.SelectedCompany, 1);  // put back into 1..28 when the windows closed
    EXPECT_EQ(g.CurrentPlayer, 2);
    EXPECT_EQ(g.NetWorthHistoryCount[1], 1);
    // The history is indexed [entry][seat - 1], as the NetWorthHistory test shows for seat 2. The
    // value 21,000,000 is the 20,000,000 seated cash plus the 1,000,000 site.
    EXPECT_EQ(g.NetWorthHistory[0][0], Money(21'000'000));
    EXPECT_EQ(g.NetWorthHistory[1][0], Money(21'000'000));  // the entry after the last, after the turn
    EXPECT_TRUE(g.TurnSettled);
    EXPECT_TRUE(g.TurnRunning);  // through computer turns
    EXPECT_FALSE(g.AwaitingTurn);
    EXPECT_EQ(table.closed_windows, std::vector<bool>{false});
    EXPECT_EQ(table.turns_started, std::vector<int>{1});
    EXPECT_EQ(table.turns_finished, std::vector<int>{2});
    ASSERT_EQ(table.hand_overs.size(), 1u);
    EXPECT_EQ(table.hand_overs[0].seat, 2);
    EXPECT_EQ(table.hand_overs[0].how, HandOver::Computer);
    EXPECT_TRUE(table.messages.empty());
}

// When the next seat is a person, the turn ends waiting for the board: AwaitingTurn is set and
// TurnRunning is cleared.
TEST_F(PlayTurn, APersonNextEnablesTheBoardAndWaits) {
    Seat(1, Computer, "Bert");
    Seat(2, Person, "Anna");
    Close_table();
    Push_turn_onto_own_site(1);

    EXPECT_TRUE(Play_turn(engine));

    EXPECT_EQ(table.hand_overs.back().how, HandOver::Person);
    EXPECT_TRUE(g.AwaitingTurn);
    EXPECT_FALSE(g.TurnRunning);
}

// A single Play_turn call runs Anna's turn and both prison turns before reaching the computer.
// Each prison turn takes market and rate draws but no dice, so three groups of stages are pushed
// and only one dice group.
TEST_F(PlayTurn, TwoPersonsInPrisonInARowBothSitOutAtOnce) {
    Seat(1, Person, "Anna");
    Seat(2, Person, "Bert");
    Seat(3, Person, "Cleo");
    Seat(4, Computer, "Dora");
    for (int s : {2, 3}) g.PlayerSquare[s] = PrisonSquare;
    // The message reports the turns left after this one: 2 becomes "1 more", and 1 becomes free
    // next turn. After each prison turn the counter is one lower.
    g.PrisonTurns[2] = 2;
    g.PrisonTurns[3] = 1;
    Push_turn_onto_own_site(1);
    Push_quiet_stages();  // Bert's prison turn: the market moves, no dice
    Push_quiet_stages();  // Cleo's

    EXPECT_TRUE(Play_turn(engine));

    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(table.messages.size(), 2u);
    EXPECT_EQ(table.messages[0].title, "Prison");
    EXPECT_EQ(table.messages[0].text, "You are in prison and must skip\nthis turn.\n\nYou have 1 more turns in prison.");
    EXPECT_EQ(table.messages[1].title, "Prison");
    EXPECT_EQ(table.messages[1].text, "You are in prison and must skip\nthis turn.\n\nYou will be free the next turn!");
    EXPECT_EQ(g.PrisonTurns[2], 1);
    EXPECT_EQ(g.PrisonTurns[3], 0);
    EXPECT_EQ(g.PlayerSquare[3], PrisonSquare);
    EXPECT_EQ(g.TurnCount, 3);  // three turns, three market moves
    EXPECT_EQ(g.NetWorthHistoryCount[2], 1);
    EXPECT_EQ(g.NetWorthHistoryCount[3], 1);
    EXPECT_EQ(g.CurrentPlayer, 4);
    EXPECT_EQ(table.turns_started, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(table.hand_overs.size(), 3u);
    EXPECT_EQ(table.hand_overs[2].seat, 4);
    EXPECT_EQ(table.hand_overs[2].how, HandOver::Computer);
    EXPECT_EQ(table.dice_cups.size(), 1u);  // only Anna threw
}

// The clock of a timed game may run out while a person reads that he sits in
// prison: the game stands between turns then. Ended there, the game plays no
// more; continued, the prison turn follows.
class ClockOverPrisonMessage : public PlayTurn {
protected:
    // This is a timed game with one second left, so the first clock tick during the prison message
    // ends the time.
    bool Play_with_answer(WinnerAnswer answer) {
        Seat(1, Person, "Anna");
        Seat(2, Person, "Bert");
        Seat(3, Computer, "Cleo");
        Close_table();
        g.GameType = 3;
        g.TimeLimitMinutes = 10;
        g.TimeLeftMinutes = 0;
        g.TimeLeftSeconds = 1;
        g.PlayerSquare[2] = PrisonSquare;
        g.PrisonTurns[2] = 2;
        Push_turn_onto_own_site(1);
        // Bert's draws are pushed only when the game goes on, so remaining() == 0 in the End case
        // shows that no prison turn took a draw.
        if (answer == WinnerAnswer::Continue) Push_quiet_stages();  // Bert's prison turn
        table.winner_answers.push_back(answer);
        // The callback runs while a message shows, which here means while Bert's prison message is
        // open.
        table.while_message = [this] { Clock_tick(engine); };
        return Play_turn(engine);
    }
};

// Ending at the winner window makes Play_turn return false. Bert's PrisonTurns stays 2 and only
// Anna's turn is counted.
TEST_F(ClockOverPrisonMessage, EndedThereNoPrisonTurnFollows) {
    EXPECT_FALSE(Play_with_answer(WinnerAnswer::End));

    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(table.winners.size(), 1u);
    EXPECT_EQ(table.game_ends, 1);
    EXPECT_EQ(g.PrisonTurns[2], 2);
    EXPECT_EQ(g.TurnCount, 1);
    EXPECT_FALSE(g.TurnRunning);
    EXPECT_FALSE(g.AwaitingTurn);
    EXPECT_TRUE(g.TurnSettled);
}

// Going on turns GameType from 3 into 4, and Bert's prison turn then runs, lowering PrisonTurns
// from 2 to 1.
TEST_F(ClockOverPrisonMessage, ContinuedThePrisonTurnFollows) {
    EXPECT_TRUE(Play_with_answer(WinnerAnswer::Continue));

    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(table.winners.size(), 1u);
    EXPECT_EQ(table.game_ends, 0);
    EXPECT_EQ(g.GameType, 4);
    EXPECT_EQ(g.PrisonTurns[2], 1);
    EXPECT_EQ(g.TurnCount, 2);
}

// Anna's last prison turn takes only market and rate draws; no dice cup is shown. She is placed on
// the prison square even though she was sent to prison from square 16.
TEST_F(PlayTurn, ThePrisonerLeavesOnThePrisonSquareAfterHisLastPrisonTurn) {
    Seat(1, Person, "Anna");
    Seat(2, Person, "Bert");
    Seat(3, Computer, "Cleo");
    Close_table();
    g.PlayerSquare[1] = 16;  // sent to prison from elsewhere
    g.PrisonTurns[1] = 1;
    g.PrisonTurns[3] = 2;  // still sitting: the prison sign stays
    Push_quiet_stages();

    EXPECT_TRUE(Play_turn(engine));

    EXPECT_EQ(g.PrisonTurns[1], 0);
    EXPECT_EQ(g.PlayerSquare[1], PrisonSquare);
    ASSERT_EQ(table.token_moves.size(), 1u);
    const TokenMove& release = table.token_moves[0];
    EXPECT_EQ(release.tokens, (std::vector<TokenPlacement>{{1, 100, 50, false}}));
    EXPECT_FALSE(release.hidden);
    EXPECT_FALSE(release.prison_marker);
    // Cleo's two remaining turns keep the prison sign shown.
    EXPECT_TRUE(release.prison_sign);
    EXPECT_EQ(g.CurrentPlayer, 2);
    EXPECT_TRUE(table.dice_cups.empty());
}

// Draws in order: the loan test, three loan draws, the cash test, four other rates, then the dice.
TEST_F(PlayTurn, ALoanRateChangeBlocksTheCashRateInTheSameTurn) {
    Seat(1, Person, "Anna");
    Seat(2, Computer, "Bert");
    Close_table();
    g.PlayerSquare[1] = 1;
    Give_site(6, 1);
    Push_quiet_market();
    random.push(0.99f);                       // the loan rate changes:
    random.push({Draw_for(1, 1, 100), 0.9f, 0.1f});  //   size class 1, up, kept: +1.00
    random.push(0.99f);                       // the cash test passes its draw, but the loan changed
    random.repeat(0.0f, 4);                   // bond, consumer, construction, site
    Push_dice(3, 4);

    EXPECT_TRUE(Play_turn(engine));

    EXPECT_EQ(random.remaining(), 0u);  // the cash procedure took no draw
    // A LoanRate of 6.0 after the +1.00 step means the cash rate, left at 1.5, was not allowed to
    // move in the same turn.
    EXPECT_FLOAT_EQ(g.LoanRate[1], 6.0f);
    EXPECT_FLOAT_EQ(g.CashRate[1], 1.5f);
}

// Anna owes 50,000,000 against 20,000,000 cash and a 1,000,000 site. The bankruptcy comes before
// any dice, Play_turn returns false, and the turn passes to Bert, a person, who is left waiting
// for the board.
TEST_F(PlayTurn, ABankruptCurrentSeatPassesTheTurn) {
    Seat(1, Person, "Anna");
    Seat(2, Person, "Bert");
    Seat(3, Computer, "Cleo");
    Close_table();
    Give_site(5, 1);
    g.Loans[1] = Money(50'000'000);
    g.SharePrice[5] = Money(100);
    g.AskPrice[5] = Money(102);
    Push_quiet_stages();
    random.push({0.5f, 0.0f, 0.0f});  // the share fall of company 5 and its spread

    EXPECT_FALSE(Play_turn(engine));

    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.PlayerKind[1], Out);
    EXPECT_TRUE(g.BankruptWasCurrent);
    EXPECT_EQ(g.CurrentPlayer, 2);
    // The count drops from three seats to two.
    EXPECT_EQ(g.PlayerCount, 2);
    EXPECT_TRUE(g.TurnSettled);
    EXPECT_TRUE(g.AwaitingTurn);
    EXPECT_FALSE(g.TurnRunning);
    ASSERT_EQ(table.hand_overs.size(), 1u);
    EXPECT_EQ(table.hand_overs[0].seat, 2);
    EXPECT_EQ(table.hand_overs[0].how, HandOver::Person);
    EXPECT_TRUE(table.dice_cups.empty());
    ASSERT_EQ(table.messages.size(), 2u);
    EXPECT_EQ(table.messages[1].text, "Anna is bankrupt!!\n\nThe Vellmark bank claims all eventual assets.");
}

// Entries 0 to 10000 are stored. From 10001 on, the count keeps growing but nothing is written.
// Overwrite_next_net_worth writes at the index equal to the count without advancing it, so at
// count 9999 it writes entry 9999 with the value 8.
TEST(NetWorthHistory, StopsStoringAtEntry10000ButKeepsCounting) {
    Game g;
    g.NetWorth[2] = Money(7);
    g.NetWorthHistoryCount[2] = 10000;
    Record_net_worth(g, 2);
    EXPECT_EQ(g.NetWorthHistory[10000][1], Money(7));
    EXPECT_EQ(g.NetWorthHistoryCount[2], 10001);

    g.NetWorth[2] = Money(8);
    Overwrite_next_net_worth(g, 2);  // entry 10001 does not exist
    Record_net_worth(g, 2);
    EXPECT_EQ(g.NetWorthHistoryCount[2], 10002);
    EXPECT_EQ(g.NetWorthHistory[10000][1], Money(7));

    g.NetWorthHistoryCount[2] = 9999;
    Overwrite_next_net_worth(g, 2);
    EXPECT_EQ(g.NetWorthHistory[9999][1], Money(8));
    EXPECT_EQ(g.NetWorthHistoryCount[2], 9999);
}

// TurnRunning starts true, as if a computer turn were under way when Hand_over is called.
class HandOverTest : public TurnTest {
protected:
    HandOverTest() {
        Seat(1, Person, "Anna");
        Seat(2, Computer, "Bert");
        Close_table();
        g.TurnRunning = true;
    }
};

// While time is up, handing over to a computer only sets AwaitingTurn and leaves TurnRunning
// alone. Once time is not up, the handover goes to the computer and AwaitingTurn stays cleared.
TEST_F(HandOverTest, ATimedGameWhoseTimeIsUpHoldsTheComputer) {
    g.GameType = 3;
    g.TimeUp = true;
    EXPECT_EQ(Hand_over(engine), HandOver::HeldAtTimeUp);
    EXPECT_TRUE(g.AwaitingTurn);
    EXPECT_TRUE(g.TurnRunning);

    g.TimeUp = false;
    g.AwaitingTurn = false;
    EXPECT_EQ(Hand_over(engine), HandOver::Computer);
    EXPECT_FALSE(g.AwaitingTurn);
}

TEST(PrisonMessage, CountsTheTurnsAfterThisOne) {
    EXPECT_EQ(Prison_message(1), "You are in prison and must skip\nthis turn.\n\nYou will be free the next turn!");
    EXPECT_EQ(Prison_message(3), "You are in prison and must skip\nthis turn.\n\nYou have 2 more turns in prison.");
}

class BoardButtons : public TurnTest {
protected:
    BoardButtons() {
        Seat(1, Person, "Anna");
        Seat(2, Computer, "Bert");
        Close_table();
    }
};

// Each case sets the current seat, its prison turns and the owner of company 3, then presses one
// button. Buttons 1 and 4 are refused in prison but button 0 is not. Button 2 needs a site owned
// by the current seat. Button 5 passes once company 3 has any owner.
TEST_F(BoardButtons, RefusalsOfTheSixButtons) {
    const std::string prison = "You can't do any business while in prison!";
    const std::string no_site = "You can't build because you don't own any sites.";
    const std::string no_company =
        "You don't own any companies that can be sold and there are no companies for sale.";
    struct Case {
        int current;
        int prison_turns;
        int own_site_of;  // seat owning company 3, 0 nobody
        int index;
        std::string refusal;
    } cases[] = {
        {1, 0, 0, 0, ""},        {1, 0, 0, 1, ""},       {1, 0, 0, 2, no_site}, {1, 0, 0, 5, no_company},
        {1, 0, 2, 5, ""},        {1, 0, 2, 2, no_site},  {1, 0, 1, 2, ""},      {1, 2, 1, 1, prison},
        {1, 1, 1, 4, prison},    {1, 1, 1, 0, ""},       {2, 1, 0, 1, ""},      {2, 0, 2, 2, ""},
        {1, 0, 0, 3, ""},
    };
    for (const Case& c : cases) {
        g.CurrentPlayer = static_cast<std::int16_t>(c.current);
        g.PrisonTurns[c.current] = static_cast<std::int16_t>(c.prison_turns);
        g.CompanyOwner[3] = static_cast<std::int16_t>(c.own_site_of);
        // Sites owned and prison turns are cleared for every case, so no case inherits state from
        // the one before it.
        g.SitesOwned = {};
        if (c.own_site_of) g.SitesOwned[c.own_site_of] = 1;
        EXPECT_EQ(Board_button_refusal(g, c.index), c.refusal)
            << "seat " << c.current << " prison " << c.prison_turns << " owner " << c.own_site_of << " button " << c.index;
        g.PrisonTurns[c.current] = 0;
    }
}

// ---- the computer's turn: its deals and its throw ----

TEST_F(PlayTurn, AQuitAskedForInAComputersDealsWaitsUntilItsTurnHasSettled) {
    // Bert starts with 5,000,000 and a 1,000,000 loan. MsgLoaned makes the repayment show the one
    // message, and that message is where the quit is asked for.
    Seat(1, Computer, "Bert", 5'000'000);
    Seat(2, Person, "Anna");
    Close_table();
    engine.options.MsgLoaned = true;
    g.Loans[1] = Money(1'000'000);
    g.TurnSettled = true;  // from the turn before
    Give_site(6, 1);
    // The deals: steps 4 to 6, step 7 pays the whole loan back (and tells
    // so), step 8 one draw for Anna, steps 9 to 12; then the turn onto its
    // own site.
    random.push({0.0f, 0.0f, 0.0f, 0.99f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    // After the eleven deal draws come the usual stages and the throw onto Bert's own site.
    Push_quiet_stages();
    Push_dice(3, 4);
    // Starts true, so false can only come from the callback, which ran while the deals had left
    // the turn unsettled.
    bool settled_in_deals = true;
    table.while_message = [&] {
        settled_in_deals = g.TurnSettled;
        Request_quit(engine);  // the window is closed while the message shows
    };

    EXPECT_EQ(Computer_turn(engine), ComputerTurnEnd::Played);

    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_NE(table.messages[0].text.find("has amortized the"), std::string::npos);
    EXPECT_FALSE(settled_in_deals);
    // The deals and the throw are one unit: the turn ran to its end first.
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.Loans[1], Money());
    EXPECT_EQ(g.PlayerSquare[1], 8);
    EXPECT_EQ(g.CurrentPlayer, 2);
    EXPECT_TRUE(g.TurnSettled);
    // The quit is not dropped: it becomes due only after the turn has settled.
    EXPECT_TRUE(Quit_dialog_due(engine));
}

// When time is up in a timed game, a computer turn takes no draw, does not reseed and starts no
// turn. It records a held handover for seat 1.
TEST_F(PlayTurn, AComputerDoesNotStartInATimedGameWhoseTimeIsUp) {
    Seat(1, Computer, "Bert");
    Seat(2, Computer, "Carl");
    Close_table();
    g.GameType = 3;
    g.TimeUp = true;
    g.AwaitingTurn = false;
    const std::size_t draws = random.draws_taken();

    EXPECT_EQ(Computer_turn(engine), ComputerTurnEnd::HeldAtTimeUp);

    EXPECT_EQ(random.draws_taken(), draws);
    EXPECT_EQ(random.reseeds(), 0);
    EXPECT_TRUE(table.turns_started.empty());
    EXPECT_EQ(g.PlayerSquare[1], 1);
    EXPECT_TRUE(g.AwaitingTurn);  // the clock's next tick ends the game
    ASSERT_EQ(table.hand_overs.size(), 1u);
    EXPECT_EQ(table.hand_overs[0].seat, 1);
    EXPECT_EQ(table.hand_overs[0].how, HandOver::HeldAtTimeUp);
}

// With sound on, a refused press plays the click, shows the refusal and returns false. Button 1,
// which is accepted, returns true.
TEST_F(BoardButtons, ARefusedButtonClicksAndShowsItsMessage) {
    engine.options.SoundOn = true;
    EXPECT_FALSE(Press_board_button(engine, 2));
    EXPECT_EQ(table.sounds, std::vector<int>{ClickSound});
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "You can't build because you don't own any sites.");
    EXPECT_TRUE(Press_board_button(engine, 1));
}

}  // namespace
}  // namespace vm::testing
