/*
 * Decides who has won and turns that choice into the winner window's texts and buttons.
 * Choose_winner picks the seat and the WinnerRow through Richest. Winner_notice feeds both into
 * Winner_text and the caption helpers to fill a WinnerNotice. Show_winner_dialog shows that notice
 * through the table and acts on the answer, either by setting ContinueAfterWin or by entering the
 * winner into the Hall of Fame.
 */
#include "records/winner.h"

#include "core/format.h"
#include "engine.h"
#include "online/submission.h"
#include "records/hall_of_fame.h"
#include "state/new_game.h"
#include "turn/game_end.h"

namespace vm {

namespace {

// Shared by Continue_caption and Continue_label, so the two strings always carry the same wording.
constexpr const char* UntilBankrupt = "Play until all competitors are bankrupt";

// The richest seat in the game (other than `skip`) whose NetWorth passes
// `passes`; on equal fortunes the lower or the higher seat.
template <class Test>
int Richest(const Game& g, int skip, bool lower_on_ties, Test passes) {
    // Zero means no seat has passed yet; it is returned unchanged when no active seat other than
    // `skip` passes the test.
    int best = 0;
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s) {
        if (!Is_active(g, s) || s == skip || !passes(g.NetWorth[s])) continue;
        // The first passing seat always takes `best`. A later seat with an equal fortune replaces
        // it only when `lower_on_ties` is false. With seats 2 and 5 both worth 10, that gives seat
        // 5 when false and seat 2 when true.
        if (best == 0 || g.NetWorth[s] > g.NetWorth[best] || (!lower_on_ties && g.NetWorth[s] == g.NetWorth[best]))
            best = s;
    }
    return best;
}

}  // namespace

Winner Choose_winner(const Game& g, int bankrupt_seat) {
    const auto any = [](Money) { return true; };
    // A factory: each call returns a test bound to one threshold, so the row table can hold a
    // plain Money per game type.
    const auto at_least = [](Money fortune) { return [fortune](Money m) { return m >= fortune; }; };
    Winner w;
    // Both fields must be below 1, so a clock at 0 minutes and 1 second is not yet time up.
    if (g.GameType == 3 && g.TimeLeftMinutes < 1 && g.TimeLeftSeconds < 1) {
        w.row = WinnerRow::TimeUp;
        w.seat = Richest(g, bankrupt_seat, true, [](Money m) { return m > Money(); });
        // When no seat has a positive fortune, the richest of the rest still wins, and the row
        // stays TimeUp.
        if (w.seat == 0) w.seat = Richest(g, bankrupt_seat, true, any);
        return w;
    }
    struct Row {
        int type;
        WinnerRow row;
        Money fortune;
    };
    // GameType 3 is absent here, so a timed game with time left falls through to the last-standing
    // choice below.
    const Row rows[] = {{1, WinnerRow::Vellmark, VellmarkFortune},
                        {2, WinnerRow::Target, g.GameTarget},
                        {4, WinnerRow::TypeFourTarget, TypeFourFortune}};
    for (const Row& r : rows) {
        if (g.GameType != r.type) continue;
        const int seat = Richest(g, bankrupt_seat, false, at_least(r.fortune));
        // A type whose threshold nobody reaches falls through to the fallback rather than naming
        // nobody.
        if (seat != 0) return Winner{seat, r.row};
    }
    // `w.row` keeps its default, LastStanding, which gives the short layout.
    w.seat = Richest(g, bankrupt_seat, false, any);
    return w;
}

std::string Winner_text(const Game& g, WinnerRow row, const std::string& name) {
    switch (row) {
        case WinnerRow::TimeUp:
            return name + " is the one who became richest after " + std::to_string(g.TimeLimitMinutes) +
                   " minutes and has won against the other players.";
        case WinnerRow::Vellmark: return name + " became Vellmark first and has won against the other players.";
        case WinnerRow::Target:
            return name + " was the first to own " + Format_amount(g.GameTarget) + " and has won against the other players.";
        case WinnerRow::TypeFourTarget:
            return name + " was the first to own " + Format_amount(TypeFourFortune) +
                   " and has won against the other players.";
        // Breaks out so that LastStanding, and any unlisted value, share the text after the
        // switch.
        case WinnerRow::LastStanding: break;
    }
    return name + " is the only one who hasn't bankrupt and has won the game.";
}

std::string Continue_caption(const Game& g) {
    if (g.GamePath == Untitled) return std::string("Vellmark II - ") + UntilBankrupt;
    return "Vellmark II - " + Saved_game_name(g);
}

std::string Continue_label(const Game& g) {
    if (g.GamePath == Untitled) return UntilBankrupt;
    return Saved_game_name(g) + " - " + UntilBankrupt;
}

WinnerNotice Winner_notice(const Game& g, int bankrupt_seat) {
    const Winner w = Choose_winner(g, bankrupt_seat);
    WinnerNotice n;
    n.seat = w.seat;
    // Without a seat the name stays empty and the fortune default-constructed, so the title reads
    // " has won!".
    if (w.seat >= 1 && w.seat <= Seats) {
        n.name = g.PlayerName[w.seat];
        n.fortune = g.NetWorth[w.seat];
    }
    n.title = n.name + " has won!";
    n.text = Winner_text(g, w.row, n.name);
    n.fortune_text = n.name + " has won with a\ntotal fortune of " + Format_amount(n.fortune) + "!";
    // TypeFourTarget and LastStanding get no Continue button.
    n.continue_offered = w.row == WinnerRow::TimeUp || w.row == WinnerRow::Vellmark || w.row == WinnerRow::Target;
    const bool contest = Is_contest_game(g);
    n.save_shown = !contest;
    n.offer_online = Online_submission_offered(g);
    n.continue_caption = Continue_caption(g);
    n.continue_label = Continue_label(g);
    return n;
}

bool Show_winner_dialog(Engine& e, int bankrupt_seat) {
    Game& g = e.game;
    // Reset before the window opens, so every answer but an offered Continue leaves it false.
    g.ContinueAfterWin = false;
    const WinnerNotice notice = Winner_notice(g, bankrupt_seat);
    const WinnerAnswer answer = e.table->Show_winner(notice);
    // A Continue answer that was not offered is handled like Save or End. The Hall of Fame entry
    // is skipped only when no seat was found.
    if (answer == WinnerAnswer::Continue && notice.continue_offered) {
        g.ContinueAfterWin = true;
    } else if (notice.seat != 0) {
        Enter_hall_of_fame(e, notice.name, notice.fortune);
    }
    return g.ContinueAfterWin;
}

}  // namespace vm
