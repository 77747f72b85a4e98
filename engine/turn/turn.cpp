/*
 * Runs one seat's whole turn and the helpers it shares with the prison turn and the board buttons.
 * Play_turn reseeds the random source, records history, and advances the market and rates. It then
 * checks for the game's end after the market step, after the dice and walk, and after the landing
 * square. Finish_turn is the common tail: it writes the seat's next history entry, tells the board
 * and hands the game to the next seat before CurrentPlayer moves. Whenever a check stops play,
 * Stopped marks the turn settled so that Quit_dialog_due can still open the quit dialog.
 */
#include "turn/turn.h"

#include "engine.h"
#include "market/rates_step.h"
#include "market/stock_market.h"
#include "turn/board.h"
#include "turn/dice.h"
#include "turn/game_end.h"

namespace vm {

namespace {

// The end of a turn that Check_game_end stopped.
bool Stopped(Game& g) {
    g.TurnSettled = true;
    return false;
}

bool Other_seat_in_prison(const Game& g, int seat) {
    for (int s = 1; s <= Seats; ++s)
        if (s != seat && Is_active(g, s) && g.PrisonTurns[s] >= 1) return true;
    return false;
}

// Steps 15 to 18 of a turn and step 4 of a prison turn: the hand-over to
// Next_seat, the history entry after the last one, the board's turn marks.
void Finish_turn(Engine& e, int seat) {
    Game& g = e.game;
    // next is taken while CurrentPlayer is still the old seat, and Hand_over works out its seat
    // from the same unchanged game; CurrentPlayer is set last.
    const std::int16_t next = Next_seat(g);
    Overwrite_next_net_worth(g, seat);
    e.table->Turn_finished(next);
    Hand_over(e);
    g.CurrentPlayer = next;
}

}  // namespace

void Close_windows(Engine& e, bool all) {
    e.table->Close_windows(all);
    if (e.game.SelectedCompany < 1 || e.game.SelectedCompany > Companies) e.game.SelectedCompany = 1;
}

void Record_net_worth(Game& g, int seat) {
    if (seat < 1 || seat > Seats) return;
    std::int32_t& count = g.NetWorthHistoryCount[seat];
    // A negative count or one past HistoryEntries writes nothing, but the count still advances.
    // Example: count 3 writes row 3, column seat − 1, and becomes 4.
    if (count >= 0 && count < HistoryEntries) g.NetWorthHistory[count][seat - 1] = g.NetWorth[seat];
    // The count stops at INT32_MAX so it cannot overflow.
    if (count < INT32_MAX) ++count;
}

void Overwrite_next_net_worth(Game& g, int seat) {
    if (seat < 1 || seat > Seats) return;
    const std::int32_t count = g.NetWorthHistoryCount[seat];
    // This is the slot Record_net_worth fills next, so the seat's next turn overwrites this value.
    if (count >= 0 && count < HistoryEntries) g.NetWorthHistory[count][seat - 1] = g.NetWorth[seat];
}

HandOver Hand_over_to(Engine& e, int seat) {
    Game& g = e.game;
    HandOver how;
    // Seats outside 1..Seats fall to the person branch.
    if (seat >= 1 && seat <= Seats && g.PlayerKind[seat] == Computer) {
        how = HandOver::Computer;
        if (g.GameType == 3 && g.TimeUp) {
            how = HandOver::HeldAtTimeUp;
            // A held computer seat still sets AwaitingTurn so the clock's next tick can open the
            // winner window; TurnRunning is left as it is.
            g.AwaitingTurn = true;
        }
    } else {
        how = HandOver::Person;
        g.AwaitingTurn = true;
        g.TurnRunning = false;
    }
    e.table->Hand_over(seat, how);
    return how;
}

HandOver Hand_over(Engine& e) { return Hand_over_to(e, Next_seat(e.game)); }

void Prison_turn(Engine& e) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    if (seat < 1 || seat > Seats) return;
    // Example: 2 becomes 1 and the seat stays in prison; 1 becomes 0 and the seat is released. A
    // value at 0 or below is clamped to 0 and also releases the seat.
    g.PrisonTurns[seat] = static_cast<std::int16_t>(g.PrisonTurns[seat] - 1);
    if (g.PrisonTurns[seat] <= 0) {
        g.PrisonTurns[seat] = 0;
        g.PlayerSquare[seat] = PrisonSquare;
        TokenMove release;
        release.seat = seat;
        release.square = PrisonSquare;
        release.arrived = true;
        release.tokens.push_back({seat, g.SquareX[PrisonSquare], g.SquareY[PrisonSquare], Light_token(PrisonSquare)});
        release.prison_sign = Other_seat_in_prison(g, seat);
        release.prison_marker = false;
        release.front_seat = seat;
        e.table->Move_token(release);
    }
    e.table->Show_top_movers();
    e.table->Show_player_money();
    Finish_turn(e, seat);
}

bool Play_turn(Engine& e) {
    Game& g = e.game;
    for (;;) {
        const int seat = g.CurrentPlayer;
        if (seat < 1 || seat > Seats) return false;

        Close_windows(e, false);
        g.TurnSettled = false;
        g.AwaitingTurn = false;
        g.TurnRunning = true;
        e.table->Turn_started(seat);
        // The reseed comes before any draw of the turn, so all of the turn's draws follow from the
        // new seed.
        e.random->reseed_from_clock();

        Record_net_worth(g, seat);
        // RateSlots − 1 wraps back to 0.
        g.RateSlot = static_cast<std::int16_t>(g.RateSlot + 1 >= RateSlots ? 0 : g.RateSlot + 1);
        Update_stock_market(e);
        Change_rates_and_indices(e);

        Recompute_net_worth(g);
        // The first test covers the market step's changes before any dice are thrown.
        if (!Check_game_end(e)) return Stopped(g);

        if (g.PrisonTurns[seat] >= 1) {
            Prison_turn(e);
            // Prison_turn has already handed over and advanced CurrentPlayer.
            g.TurnSettled = true;
        } else {
            Throw_dice(e);
            Recompute_net_worth(g);
            e.table->Show_player_money();
            if (!Check_game_end(e)) return Stopped(g);

            Land_on_square(e);
            Recompute_net_worth(g);
            if (!Check_game_end(e)) return Stopped(g);

            e.table->Show_top_movers();
            e.table->Show_player_money();
            Finish_turn(e, seat);
        }

        const int now = g.CurrentPlayer;
        // Only a person gets the message and the immediate prison turn; a computer seat in prison
        // is left to its hand-over.
        if (now >= 1 && now <= Seats && g.PlayerKind[now] == Person && g.PrisonTurns[now] >= 1) {
            Show_message(e, Prison_message(g.PrisonTurns[now]), "Prison");
            // The game stood between turns while the message showed: a timed
            // game's clock may have ended it meanwhile.
            if (!g.AwaitingTurn) {
                g.TurnSettled = true;
                return false;
            }
            continue;  // the turn button is pressed at once for the prison turn
        }
        g.TurnSettled = true;
        return true;
    }
}

std::string Prison_message(int prison_turns) {
    std::string text = "You are in prison and must skip\nthis turn.\n\n";
    // Example: 3 turns left gives "You have 2 more turns in prison."
    if (prison_turns == 1)
        text += "You will be free the next turn!";
    else
        text += "You have " + std::to_string(prison_turns - 1) + " more turns in prison.";
    return text;
}

std::string Board_button_refusal(const Game& g, int index) {
    if (index < 1 || index > 5) return {};
    const int seat = g.CurrentPlayer;
    if (seat < 1 || seat > Seats) return {};
    // The prison refusal comes first and covers every button 1..5; a computer seat in prison is
    // not refused here.
    if (g.PlayerKind[seat] == Person && g.PrisonTurns[seat] >= 1) return "You can't do any business while in prison!";
    if (index == 2 && g.SitesOwned[seat] <= 0) return "You can't build because you don't own any sites.";
    if (index == 5) {
        // Any company with a non-zero owner lets button 5 act.
        for (int c = 1; c <= Companies; ++c)
            if (g.CompanyOwner[c] != 0) return {};
        return "You don't own any companies that can be sold and there are no companies for sale.";
    }
    return {};
}

bool Press_board_button(Engine& e, int index) {
    // Indexes outside 0..5 return false with no sound; 0 returns true without the click.
    if (index < 1 || index > 5) return index == 0;
    if (e.options.SoundOn) e.table->Play_sound(ClickSound);
    const std::string refusal = Board_button_refusal(e.game, index);
    if (refusal.empty()) return true;
    Show_message(e, refusal);
    return false;
}

}  // namespace vm
