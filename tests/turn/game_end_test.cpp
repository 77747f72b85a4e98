// The end of a game: the victory test of each game type, bankruptcy, the
// clock of a timed game and the quit flow.
#include <gtest/gtest.h>

#include "market/bankruptcy.h"
#include "turn/game_end.h"
#include "turn/turn.h"
#include "turn_fixture.h"

namespace vm::testing {
namespace {

// The smallest step of Money: a threshold minus One_raw is the largest value that just misses it.
constexpr Money One_raw = Money::from_raw(1);

// TurnRunning is set so a game end can be seen clearing it.
class GameEnd : public TurnTest {
protected:
    GameEnd() {
        Seat(1, Person, "Anna");
        Seat(2, Computer, "Bert");
        Close_table();
        g.TurnRunning = true;
    }
};

// Type 1 wins at VellmarkFortune, type 2 at GameTarget and type 4 at TypeFourFortune, each with
// >=. VellmarkFortune is not enough for type 4, and type 3 never ends on net worth. Check_game_end
// answers true while play goes on.
TEST_F(GameEnd, TheWinningFortuneOfEachTypeIsReachedWithGreaterOrEqual) {
    const Money target = Money(100'000'000);
    struct Case {
        int type;
        Money net_worth;
        bool wins;
    } cases[] = {
        {1, VellmarkFortune, true},
        {1, VellmarkFortune - One_raw, false},  // 999,999,999.9999
        {2, target, true},
        {2, target - One_raw, false},
        {4, TypeFourFortune, true},
        {4, TypeFourFortune - One_raw, false},
        {4, VellmarkFortune, false},
        {3, TypeFourFortune, false},  // the clock decides a timed game
    };
    for (const Case& c : cases) {
        g.GameType = static_cast<std::int16_t>(c.type);
        // GameTarget matters only for type 2, so it is zeroed for the other types.
        g.GameTarget = c.type == 2 ? target : Money();
        g.NetWorth[2] = c.net_worth;
        table.winners.clear();
        table.game_ends = 0;
        // An answer is queued only where a winner window should open; End makes that window finish
        // the game.
        if (c.wins) table.winner_answers.push_back(WinnerAnswer::End);

        EXPECT_EQ(Check_game_end(engine), !c.wins) << "type " << c.type << " " << to_plain_string(c.net_worth);
        EXPECT_EQ(table.winners.size(), c.wins ? 1u : 0u) << "type " << c.type;
        EXPECT_EQ(table.game_ends, c.wins ? 1 : 0);
    }
}

// Bert reaches VellmarkFortune in a type 1 game and the players continue. Cleo's net worth is
// -10,000,000, and she is put out in the same call with two messages, the same number each
// bankruptcy shows in these cases.
TEST_F(GameEnd, AContinuedTypeOneGameIsTypeFourAndHandlesABankruptcyAtOnce) {
    Seat(3, Person, "Cleo");
    g.NetWorth[2] = VellmarkFortune;
    g.Loans[3] = Money(30'000'000);
    g.NetWorth[3] = Money(-10'000'000);
    table.winner_answers.push_back(WinnerAnswer::Continue);

    EXPECT_TRUE(Check_game_end(engine));  // Cleo was not the one playing

    EXPECT_EQ(g.GameType, 4);
    EXPECT_TRUE(g.ContinueAfterWin);
    ASSERT_EQ(table.winners.size(), 1u);
    EXPECT_TRUE(table.winners[0].continue_offered);
    EXPECT_EQ(g.PlayerKind[3], Out);
    EXPECT_EQ(table.messages.size(), 2u);
    EXPECT_EQ(table.game_ends, 0);

    // Type 4 goes on at a thousand million and ends at the type-four fortune,
    // whatever the players answer.
    EXPECT_TRUE(Check_game_end(engine));
    // At TypeFourFortune the game ends even on a Continue answer, no further continue is offered,
    // and the winner window closes with true.
    g.NetWorth[2] = TypeFourFortune;
    table.winner_answers.push_back(WinnerAnswer::Continue);
    EXPECT_FALSE(Check_game_end(engine));
    EXPECT_FALSE(table.winners.back().continue_offered);
    EXPECT_EQ(table.game_ends, 1);
    EXPECT_FALSE(g.TurnRunning);
    EXPECT_EQ(table.closed_windows, std::vector<bool>{true});
}

// Bankruptcy needs net worth below zero: exactly zero gives no message and play goes on.
TEST_F(GameEnd, NetWorthZeroIsNotBankrupt) {
    g.Cash[1] = Money();
    g.NetWorth[1] = Money();
    EXPECT_TRUE(Check_game_end(engine));
    EXPECT_TRUE(table.messages.empty());
}

TEST_F(GameEnd, TheBankruptcyMessages) {
    EXPECT_EQ(Bankrupt_message("Anna"),
              "Anna is bankrupt!!\n\nYou have no possibility of paying your debts or your assets have decreased in "
              "value. Either way, your debts exceed your assets, which makes you bankrupt. Continue...");
    EXPECT_EQ(Bank_claims_message("Anna"), "Anna is bankrupt!!\n\nThe Vellmark bank claims all eventual assets.");
}

// Anna at -1 leaves Bert as the only seat in, so he wins and the game ends. Anna's kind stays
// Person because the win ends the game instead of clearing her.
TEST_F(GameEnd, TheLastSeatStandingWinsWithoutTheBankruptBeingCleared) {
    g.NetWorth[1] = Money(-1);
    table.winner_answers.push_back(WinnerAnswer::End);

    EXPECT_FALSE(Check_game_end(engine));

    EXPECT_EQ(g.PlayerCount, 1);
    EXPECT_EQ(g.PlayerKind[1], Person);  // not cleared
    ASSERT_EQ(table.winners.size(), 1u);
    EXPECT_EQ(table.winners[0].seat, 2);
    EXPECT_EQ(table.winners[0].text, "Bert is the only one who hasn't bankrupt and has won the game.");
    EXPECT_FALSE(table.winners[0].continue_offered);
    EXPECT_EQ(table.messages.size(), 2u);
    EXPECT_EQ(table.game_ends, 1);
}

// Bert plays while Anna and Cleo are both bankrupt. The first call puts Anna out while Cleo, a
// person, is still in. The second puts Cleo out, and with only computers left the report shows and
// the game ends with no winner.
TEST_F(GameEnd, WhenBothPersonsAreBankruptTheReportShowsAndTheGameEnds) {
    Seat(3, Person, "Cleo");
    Seat(4, Computer, "Dora");
    g.CurrentPlayer = 2;
    for (int s : {1, 3}) {
        g.Loans[s] = Money(30'000'000);
        g.NetWorth[s] = Money(-10'000'000);
    }

    EXPECT_TRUE(Check_game_end(engine));  // Anna: Cleo, a person, is still in
    EXPECT_EQ(g.PlayerKind[1], Out);
    EXPECT_EQ(table.reports, 0);

    EXPECT_FALSE(Check_game_end(engine));  // Cleo: only computers remain
    EXPECT_EQ(g.PlayerKind[3], Out);
    // With seats 1 and 3 out, seat 4 is still the highest seat and two seats remain.
    EXPECT_EQ(g.LastSeat, 4);
    EXPECT_EQ(g.PlayerCount, 2);
    EXPECT_EQ(table.reports, 1);
    EXPECT_EQ(table.game_ends, 1);
    EXPECT_TRUE(table.winners.empty());
    EXPECT_FALSE(g.TurnRunning);
    EXPECT_EQ(table.messages.size(), 4u);
}

// Cleo, seat 3, is the computer who goes bankrupt in the first case.
class Bankruptcy : public TurnTest {
protected:
    Bankruptcy() {
        Seat(1, Person, "Anna");
        Seat(2, Person, "Bert");
        Seat(3, Computer, "Cleo");
        Close_table();
    }
};

TEST_F(Bankruptcy, TheBankTakesEverythingAndTheSharesOfItsCompaniesFall) {
    // Cleo owns companies 1 and 2, so their shares fall and their sites return to nobody.
    Give_site(1, 3);
    Give_site(2, 3);
    g.SharePrice[1] = Money(200);
    g.AskPrice[1] = Money(205);
    g.SharePrice[2] = Money(1000);
    g.AskPrice[2] = Money(1010);
    g.BuildingsBuilt[1] = {2, 1, 1, 0};
    g.BuildingsBuilt[2] = {1, 0, 0, 0};  // another district keeps its buildings
    g.MainBuildings[2] = 1;
    g.MainBuildingMax[2] = 2;
    g.Infrastructure[1] = {true, true, false};
    g.BuildingsOwned[3] = 5;
    g.SharesHeld[3][10] = Money(50);
    g.ShareCost[10][3] = Money(5000);
    g.SharesHeld[1][1] = Money(10);  // Anna's holding is valued at the new price
    g.SharesValue[1] = Money(2000);
    g.NetWorth[1] = Money(20'002'000);
    // Cleo's bonds at [0][0] and [99][999] are cleared, while Anna's at [5][5] stays hers.
    g.BondOwner[0][0] = 3;
    g.BondOwner[99][999] = 3;
    g.BondOwner[5][5] = 1;
    g.Bonds[3] = Money(2);
    g.Mayor = 3;
    g.PrisonTurns[3] = 2;
    g.PlayerSquare[3] = 10;
    g.Loans[3] = Money(90'000'000);
    // Company 1: r 0.5 → Int(0.5 × 200 × 5 / 100 + 1) − Int(200 × 10 / 100) = 6 − 20 = −14;
    // company 2: r 0 → 1 − 100 = −99. Each fall then takes Apply_price_change's two draws.
    random.push({0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});

    Declare_bankrupt(engine, 3);

    // All six draws are used: one r and two price-change draws for each of the two falls.
    EXPECT_EQ(random.remaining(), 0u);
    // Cleo was not the current seat, so CurrentPlayer stays 1 and no hand-over happens.
    EXPECT_FALSE(g.BankruptWasCurrent);
    EXPECT_EQ(g.PlayerKind[3], Out);
    EXPECT_EQ(g.PlayerSquare[3], 0);
    EXPECT_EQ(g.PlayerToken[3], 0);
    for (const Money& m : {g.Cash[3], g.SitesValue[3], g.BuildingsValue[3], g.SharesValue[3], g.Loans[3], g.NetWorth[3],
                           g.Salary[3], g.Bonds[3]})
        EXPECT_EQ(m, Money());
    EXPECT_EQ(g.SitesOwned[3], 0);
    EXPECT_EQ(g.BuildingsOwned[3], 0);
    EXPECT_EQ(g.CreditRating[3], 0);
    EXPECT_EQ(g.Mayor, 0);
    EXPECT_EQ(g.PrisonTurns[3], 0);
    EXPECT_EQ(g.CompanyOwner[1], 0);
    EXPECT_EQ(g.CompanyOwner[2], 0);
    EXPECT_EQ(g.MainBuildings[2], 0);
    EXPECT_EQ(g.Infrastructure[1], (std::array<bool, 3>{}));
    EXPECT_EQ(g.BuildingsBuilt[1], (std::array<std::int16_t, 4>{}));
    EXPECT_EQ(g.BuildingsBuilt[2], (std::array<std::int16_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(g.SharesHeld[3][10], Money());
    EXPECT_EQ(g.ShareCost[10][3], Money());
    EXPECT_EQ(g.BondOwner[0][0], 0);
    EXPECT_EQ(g.BondOwner[99][999], 0);
    EXPECT_EQ(g.BondOwner[5][5], 1);
    EXPECT_EQ(g.PriceChange[1], Money(-14));
    // 200 - 14 = 186 and 1000 - 99 = 901.
    EXPECT_EQ(g.SharePrice[1], Money(186));
    EXPECT_EQ(g.PriceChange[2], Money(-99));
    EXPECT_EQ(g.SharePrice[2], Money(901));
    // Anna's 10 shares are revalued at 186 for 1,860, so her net worth is 20,002,000 - 2,000 +
    // 1,860 = 20,001,860.
    EXPECT_EQ(g.SharesValue[1], Money(1860));
    EXPECT_EQ(g.NetWorth[1], Money(20'001'860));
    EXPECT_EQ(g.LastSeat, 2);  // the highest seat left
    EXPECT_EQ(g.CurrentPlayer, 1);
    EXPECT_TRUE(table.hand_overs.empty());
    EXPECT_EQ(table.board_refreshes, 1);
}

// Bert plays and goes bankrupt. Cleo is already out, so the search for the next seat wraps to
// Anna, a person, who gets the turn with AwaitingTurn set. LastSeat drops to 1.
TEST_F(Bankruptcy, TheCurrentSeatHandsTheTurnToTheNextSeatStillIn) {
    g.CurrentPlayer = 2;
    g.PlayerKind[3] = Out;  // already gone: Anna is next
    g.LastSeat = 2;

    Declare_bankrupt(engine, 2);

    EXPECT_TRUE(g.BankruptWasCurrent);
    EXPECT_EQ(g.LastSeat, 1);
    EXPECT_EQ(g.CurrentPlayer, 1);
    ASSERT_EQ(table.hand_overs.size(), 1u);
    EXPECT_EQ(table.hand_overs[0].how, HandOver::Person);
    EXPECT_TRUE(g.AwaitingTurn);
}

// Each round rebuilds the game; the repeated draws feed Reset_game. Anna goes bankrupt with Bert,
// a computer, next. Bert starts his turn at once, or when time is up in the timed game he is held
// and the game waits.
TEST_F(Bankruptcy, AComputerNextGetsItsTimerUnlessTheTimeIsUp) {
    for (bool time_up : {false, true}) {
        random.repeat(0.5f, StartMarketDraws);
        Reset_game(engine);
        Seat(1, Person, "Anna");
        Seat(2, Computer, "Bert");
        Seat(3, Person, "Cleo");
        Close_table();
        g.GameType = 3;
        g.TimeUp = time_up;
        g.CurrentPlayer = 1;
        table.hand_overs.clear();
        Declare_bankrupt(engine, 1);
        ASSERT_EQ(table.hand_overs.size(), 1u);
        EXPECT_EQ(table.hand_overs[0].seat, 2);
        EXPECT_EQ(table.hand_overs[0].how, time_up ? HandOver::HeldAtTimeUp : HandOver::Computer);
        EXPECT_EQ(g.AwaitingTurn, time_up);
    }
}

// ---- the clock ----

TEST(ClockLabel, HoursOnlyFromOneHourOn) {
    // Below 60 minutes the label is mm:ss. From 60 minutes on it becomes h:mm:ss, as 75 minutes
    // becoming 1:15:00.
    struct Case {
        int minutes, seconds;
        const char* label;
    } cases[] = {{75, 0, "1:15:00"}, {600, 0, "10:00:00"}, {60, 5, "1:00:05"}, {59, 59, "59:59"},
                 {10, 0, "10:00"},   {0, 1, "00:01"},       {0, 0, "00:00"}};
    for (const Case& c : cases) {
        Game g;
        g.TimeLeftMinutes = static_cast<std::int16_t>(c.minutes);
        g.TimeLeftSeconds = static_cast<std::int16_t>(c.seconds);
        EXPECT_EQ(Clock_label(g), c.label) << c.minutes << ":" << c.seconds;
    }
}

// A ten-minute timed game in which Bert, at 30,000,000, is the richest seat and so wins when time
// runs out.
class Clock : public TurnTest {
protected:
    Clock() {
        Seat(1, Person, "Anna");
        Seat(2, Computer, "Bert");
        Close_table();
        g.GameType = 3;
        g.TimeLimitMinutes = g.TimeLeftMinutes = 10;
        g.TimeLeftSeconds = 0;
        g.NetWorth[2] = Money(30'000'000);
    }
};

// Each tick takes one second: the first shows 09:59, ticks 2..599 leave 00:01, and tick 600 ends
// the time. Bert wins with a continue offered, and the clock is recorded stopped before the winner
// window opens.
TEST_F(Clock, TenMinutesEndAfter600TicksBetweenTurns) {
    g.AwaitingTurn = true;
    EXPECT_EQ(Clock_tick(engine).label, "09:59");
    for (int tick = 2; tick < 600; ++tick) ASSERT_TRUE(Clock_tick(engine).running) << "tick " << tick;
    EXPECT_EQ(Clock_label(g), "00:01");
    EXPECT_TRUE(table.winners.empty());
    table.winner_answers.push_back(WinnerAnswer::End);

    const ClockDisplay last = Clock_tick(engine);

    EXPECT_EQ(last.label, "00:00");
    EXPECT_FALSE(last.running);
    EXPECT_TRUE(g.TimeUp);
    ASSERT_EQ(table.winners.size(), 1u);
    EXPECT_EQ(table.winners[0].seat, 2);
    EXPECT_EQ(table.winners[0].text, "Bert is the one who became richest after 10 minutes and has won against the other players.");
    EXPECT_TRUE(table.winners[0].continue_offered);
    EXPECT_EQ(table.closed_windows, (std::vector<bool>{false, true}));
    EXPECT_EQ(table.game_ends, 1);
    ASSERT_FALSE(table.clocks.empty());
    EXPECT_FALSE(table.clocks[0].running);  // stopped before the winner window opened
}

// A second left with a turn running: the clock reaches 00:00 and sets TimeUp, but no winner window
// opens until the game stands between turns.
TEST_F(Clock, TimeUpDuringATurnWaitsForTheGameToStandBetweenTurns) {
    g.TimeLeftMinutes = 0;
    g.TimeLeftSeconds = 1;
    g.AwaitingTurn = false;  // a turn is running
    EXPECT_EQ(Clock_tick(engine).label, "00:00");
    EXPECT_TRUE(g.TimeUp);
    EXPECT_TRUE(table.winners.empty());

    // The turn ends with the computer next: held, no computer turn starts.
    EXPECT_EQ(Hand_over(engine), HandOver::HeldAtTimeUp);
    table.winner_answers.push_back(WinnerAnswer::Continue);
    g.CurrentPlayer = 2;

    // Between turns the deferred winner window opens. Continue turns the game into type 4, clears
    // TimeUp and hides and stops the clock, and Bert's held computer turn starts.
    const ClockDisplay shown = Clock_tick(engine);

    EXPECT_FALSE(shown.visible);
    EXPECT_FALSE(shown.running);
    EXPECT_EQ(g.GameType, 4);
    EXPECT_FALSE(g.TimeUp);
    EXPECT_EQ(table.game_ends, 0);
    EXPECT_EQ(table.hand_overs.back().seat, 2);
    EXPECT_EQ(table.hand_overs.back().how, HandOver::Computer);
}

// Carl, a computer, is current and awaiting his turn when time runs out. Each round resets the
// type, TimeUp, the clock and AwaitingTurn before ticking.
TEST_F(Clock, TimeUpBetweenTwoComputerTurnsHoldsTheNextComputerUnderTheWinnerWindow) {
    // A computer's turn has ended with another computer to play: its timer runs.
    Seat(3, Computer, "Carl");
    Close_table();
    g.CurrentPlayer = 3;
    g.AwaitingTurn = true;
    g.TimeLeftMinutes = 0;
    g.TimeLeftSeconds = 1;
    for (WinnerAnswer answer : {WinnerAnswer::End, WinnerAnswer::Continue}) {
        table.hand_overs.clear();
        table.winner_answers.push_back(answer);
        g.GameType = 3;
        g.TimeUp = false;
        g.TimeLeftSeconds = 1;
        g.AwaitingTurn = true;

        Clock_tick(engine);

        // Held before the window opened (its timer stops); Continue hands the
        // game to it once.
        const bool goes_on = answer == WinnerAnswer::Continue;
        ASSERT_EQ(table.hand_overs.size(), goes_on ? 2u : 1u);
        EXPECT_EQ(table.hand_overs[0].seat, 3);
        EXPECT_EQ(table.hand_overs[0].how, HandOver::HeldAtTimeUp);
        if (goes_on) {
            EXPECT_EQ(table.hand_overs[1].seat, 3);
            EXPECT_EQ(table.hand_overs[1].how, HandOver::Computer);
        }
    }
}

// ---- leaving the program ----

TEST_F(GameEnd, TheQuitDialogWaitsForTheTurnToSettle) {
    // No quit has been requested, so the dialog is not due. Once requested it waits for
    // TurnSettled; when it becomes due, the request is consumed and AwaitingTurn cleared.
    EXPECT_FALSE(Quit_dialog_due(engine));
    Request_quit(engine);
    g.TurnSettled = false;
    EXPECT_FALSE(Quit_dialog_due(engine));
    g.TurnSettled = true;
    g.AwaitingTurn = true;
    EXPECT_TRUE(Quit_dialog_due(engine));
    EXPECT_FALSE(g.QuitRequested);
    EXPECT_FALSE(g.AwaitingTurn);
}

// After Cancel, play resumes by the current seat: Anna as a person; Bert through his computer
// timer, with AwaitingTurn cleared; or Bert held when time is up. The End button closes the dialog
// to exit.
TEST_F(GameEnd, ACancelledQuitResumesPlay) {
    struct Case {
        int current;
        bool time_up;
        QuitResume resume;
    } cases[] = {{1, false, QuitResume::Person}, {2, false, QuitResume::ComputerTimer}, {2, true, QuitResume::HeldAtTimeUp}};
    for (const Case& c : cases) {
        g.GameType = 3;
        g.TimeUp = c.time_up;
        g.CurrentPlayer = static_cast<std::int16_t>(c.current);
        g.AwaitingTurn = g.TurnSettled = false;
        EXPECT_TRUE(Quit_button(engine, QuitButton::Cancel).close);
        EXPECT_EQ(Quit_dialog_closed(engine), c.resume) << "seat " << c.current;
        EXPECT_EQ(g.AwaitingTurn, c.resume != QuitResume::ComputerTimer);
    }
    Quit_button(engine, QuitButton::End);
    EXPECT_EQ(Quit_dialog_closed(engine), QuitResume::Exit);
}

// A 60-minute timed game against the computer in contest mode 2 refuses to save: the dialog stays
// open with a message, and the new-game question asks about ending instead of saving.
TEST_F(GameEnd, SavingOnQuitIsRefusedInAContestGame) {
    g.GameType = 3;
    g.TimeLimitMinutes = 60;
    g.AgainstComputer = true;
    g.ContestMode = 2;
    const QuitPress refused = Quit_button(engine, QuitButton::Save);
    EXPECT_FALSE(refused.close);
    EXPECT_FALSE(refused.save);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "You can't save the game if you're playing for Hall of Fame on the Internet.");
    EXPECT_EQ(Close_dialog_question(g, CloseDialogKind::BeforeNewGame), "Would you like to end the game in progress?");

    g.ContestMode = 0;
    EXPECT_TRUE(Quit_button(engine, QuitButton::Save).save);
    // Quit_after_save with true leaves the quit unconfirmed; with false it confirms it.
    Quit_after_save(engine, true);
    EXPECT_FALSE(g.QuitConfirmed);
    Quit_after_save(engine, false);
    EXPECT_TRUE(g.QuitConfirmed);
    EXPECT_EQ(Close_dialog_question(g, CloseDialogKind::BeforeNewGame), "Would you like to save the game in progress?");
    EXPECT_EQ(Close_dialog_question(g, CloseDialogKind::Quit), "Would you like to exit Vellmark?");
}

// Outside contest mode, buttons 0, 1 and 2 mean go on, save first and cancel. In contest mode, 1
// goes on and 0 and 2 cancel.
TEST_F(GameEnd, TheAnswerBeforeANewGame) {
    struct Case {
        bool contest;
        int button;
        BeforeNewGame action;
    } cases[] = {
        {false, 0, BeforeNewGame::GoOn}, {false, 1, BeforeNewGame::SaveFirst}, {false, 2, BeforeNewGame::Cancel},
        {true, 0, BeforeNewGame::Cancel}, {true, 1, BeforeNewGame::GoOn},     {true, 2, BeforeNewGame::Cancel},
    };
    g.GameType = 3;
    g.TimeLimitMinutes = 60;
    g.AgainstComputer = true;
    for (const Case& c : cases) {
        g.ContestMode = c.contest ? 2 : 0;
        Close_dialog_button(engine, c.button);
        EXPECT_EQ(Before_new_game(g), c.action) << "contest " << c.contest << " button " << c.button;
    }
}

// Anna is the only person seat, so Escape quits only once she too is a computer.
TEST_F(GameEnd, EscapeQuitsOnlyWithoutPersons) {
    EXPECT_FALSE(Escape_quits(g));
    g.PlayerKind[1] = Computer;
    EXPECT_TRUE(Escape_quits(g));
}

}  // namespace
}  // namespace vm::testing
