#include "turn/dice.h"

#include "core/random.h"
#include "engine.h"
#include "turn/board.h"

namespace vm {

namespace {

bool Anyone_in_prison(const Game& g) {
    for (int s = 1; s <= Seats; ++s)
        if (Is_active(g, s) && g.PrisonTurns[s] >= 1) return true;
    return false;
}

// Sets the token one square before its target, so the next step arrives.
void Shorten_walk(Game& g, int seat) { g.PlayerSquare[seat] = static_cast<std::int16_t>(g.TargetSquare - 1); }

// The step timer's walk from PlayerSquare to TargetSquare.
void Walk_token(Engine& e, int seat) {
    Game& g = e.game;
    const Options& o = e.options;
    bool shortened = o.MoveSpeed == 0 || g.QuitRequested;
    int interval = Step_interval_ms(o, g.QuitRequested);
    if (shortened) Shorten_walk(g, seat);

    // A target in 1..45 is reached within 46 steps from any square.
    for (int guard = 0; guard <= Squares; ++guard) {
        if (g.QuitRequested && !shortened) {
            shortened = true;
            interval = Step_interval_ms(o, true);
            Shorten_walk(g, seat);
        }
        std::int16_t& square = g.PlayerSquare[seat];
        square = static_cast<std::int16_t>(square + 1 > Squares ? 1 : square + 1);
        const bool arrived = square == g.TargetSquare;

        TokenMove step;
        step.seat = seat;
        step.square = square;
        step.wait_ms = interval;
        step.arrived = arrived;
        if (o.SoundOn && o.TokenSound) step.sound = arrived ? ArrivalSound : StepSound;
        TokenView view = Position_tokens(g, seat);
        step.hidden = view.hidden;
        step.tokens = std::move(view.tokens);
        step.prison_sign = step.hidden || Anyone_in_prison(g);
        step.prison_marker = step.hidden || g.PrisonTurns[seat] >= 1;
        step.front_seat = arrived ? Next_seat(g) : seat;
        e.table->Move_token(step);
        if (arrived) return;
    }
}

}  // namespace

int Step_interval_ms(const Options& options, bool quit_requested) {
    if (quit_requested) return 100;
    switch (options.MoveSpeed) {
        case 0: return 100;
        case 1: return 500;
        case 3: return 190;
        default: return 260;
    }
}

BankSettlement Throw_dice(Engine& e) {
    Game& g = e.game;
    const Options& o = e.options;
    const int seat = g.CurrentPlayer;

    if (o.SoundOn && !g.QuitRequested) e.table->Wait(200);
    g.Die1 = static_cast<std::int16_t>(Draw_int(*e.random, 1, 6));
    g.Die2 = static_cast<std::int16_t>(Draw_int(*e.random, 1, 6));
    // The cup's sound takes no draw of the game's own: whether it plays
    // depends on this program's options, and two programs playing one game
    // (or a game and its replay) must draw alike. The 36 throws give each of
    // the four sounds nine times.
    if (o.DiceAnimation && o.SoundOn && !g.QuitRequested)
        e.table->Play_sound(FirstCupSound + (6 * (g.Die1 - 1) + (g.Die2 - 1)) % 4);
    g.DiceRolled = false;

    // The bank settles while the cup is still shaking.
    const BankSettlement settled = Settle_move(e, seat);

    e.table->Animate_dice_cup(DiceCup{g.Die1, g.Die2, o.DiceAnimation && !g.QuitRequested});
    g.DiceRolled = true;

    if (o.SoundOn && !g.QuitRequested) e.table->Wait(150);
    Walk_token(e, seat);
    if (o.SoundOn && !g.QuitRequested) e.table->Wait(200);
    Write_bank_summary(e, seat, settled);
    return settled;
}

}  // namespace vm
