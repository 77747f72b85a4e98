#include "squares/car_race.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/format.h"
#include "engine.h"
#include "squares/squares.h"

namespace vm {

namespace {

constexpr std::int64_t ComputerStakeLimit = 999'999'999;

// The opening row of one seat (the bet is filled in by the caller).
CarRaceRow Opening_row(const Game& g, int seat) {
    CarRaceRow row;
    row.seat = seat;
    row.person = g.PlayerKind[seat] == Person;
    row.question = "On which car does " + g.PlayerName[seat] + " bet?";
    row.stake_prompt = g.Cash[seat] > Money(0)
                           ? "How much money do you bet (0 - " + Format_amount(g.Cash[seat]) + ")?"
                           : "You have no money to bet!";
    return row;
}

// A person's answer as the bet the dialog can hold: a car 1..3 or none, a
// stake of whole dollars not below 0; nothing for a person without cash,
// whose cars and box are disabled.
RaceBet Person_bet(const Game& g, int seat, const RaceBet& answer) {
    if (g.Cash[seat] <= Money(0)) return {};
    RaceBet bet;
    bet.car = answer.car >= 1 && answer.car <= RaceCars ? answer.car : 0;
    bet.stake = answer.stake > Money(0) ? Int(answer.stake) : Money(0);
    return bet;
}

}  // namespace

CarRaceBetsDialog With_bets_made(CarRaceBetsDialog dialog, const CarRaceBets& bets) {
    for (CarRaceRow& row : dialog.rows) {
        if (!row.person || row.seat < 1 || row.seat > Seats) continue;
        row.locked = true;
        row.car = bets.bet[static_cast<std::size_t>(row.seat)].car;
        row.stake = bets.bet[static_cast<std::size_t>(row.seat)].stake;
    }
    dialog.computer_only = true;
    return dialog;
}

RaceBet Computer_race_bet(Engine& e, int seat) {
    const Game& g = e.game;
    Money cash = g.Cash[seat];
    if (cash <= Money(ComputerRaceMinimumCash)) return {};
    RaceBet bet;
    bet.car = Draw_int(*e.random, 1, RaceCars);

    // M = 10^(length of the cash as plain text − 1) and D = Int(Cash / M), the
    // leading digit; cash with decimals has a longer text, so D = 0.
    // (A text of more than 16 characters has decimals: D = 0.)
    std::size_t digits = to_plain_string(cash).size();
    std::int64_t m = 1, d = 0;
    if (digits <= 16) {
        for (std::size_t i = 1; i < digits; ++i) m *= 10;
        d = cash.raw() / Money::Scale / m;
    }
    // f = (draw × 2.5 + 0.5) to one decimal (halves up), divided by 10: f =
    // tenths / 100 with tenths 5..30. The double arithmetic is exact here.
    double t = static_cast<double>(e.draw()) * 2.5 + 0.5;
    auto tenths = static_cast<std::int64_t>(std::floor(t * 10.0 + 0.5));
    // M ≥ 100,000 for such cash, so M × f × D is whole.
    std::int64_t stake = m / 100 * tenths * d;
    // Halve to whole thousands while above 25 % of the cash or the limit.
    while (Money::whole(stake).raw() > cash.raw() / 4 || stake > ComputerStakeLimit) stake = stake / 2000 * 1000;
    bet.stake = Money::whole(stake);
    return bet;
}

RaceRefusal Race_bets_refusal(const Game& g, const std::array<RaceBet, 5>& bets) {
    for (int seat = 1; seat <= Seats; ++seat) {
        if (Is_active(g, seat) && bets[seat].stake > g.Cash[seat])
            return {seat, g.PlayerName[seat] + " doesn't have that money to bet."};
    }
    for (int seat = 1; seat <= Seats; ++seat) {
        if (Is_active(g, seat) && bets[seat].stake > Money(0) && bets[seat].car == 0)
            return {seat, g.PlayerName[seat] + " hasn't chosen any car to win."};
    }
    return {};
}

int Race_step(Engine& e, RaceState& race) {
    race.s = static_cast<float>(static_cast<double>(race.s) * (race.s > 280.0f ? 1.04 : 1.02));

    int first = Draw_int(*e.random, 1, RaceCars);
    int second = first == 1 ? 2 : 1;
    int third = first == 3 ? 2 : 3;
    if (e.draw() >= 0.5f) std::swap(second, third);

    for (int car : {first, second, third}) {
        race.x[car] = static_cast<int>(Round(static_cast<double>(race.x[car]) - static_cast<double>(race.s)));
        if (race.x[car] < RaceFinishX) return car;
    }
    int pushed = Draw_int(*e.random, 1, RaceCars);
    int push = Draw_int(*e.random, 2, 6);
    race.x[pushed] -= push;
    if (race.x[pushed] < RaceFinishX) return pushed;
    return 0;
}

CarRacePlayback Run_car_race(Engine& e) {
    CarRacePlayback race;
    RaceState state;
    auto snapshot = [&] { race.positions.push_back({state.x[1], state.x[2], state.x[3]}); };
    snapshot();
    while (race.winner == 0) {
        race.winner = Race_step(e, state);
        snapshot();
    }
    race.winner_text = Race_winner_text(race.winner);
    return race;
}

std::string Race_winner_text(int car) {
    static const char* const by[RaceCars + 1] = {"", "by the blue car!", "by the green car!", "by the red car!"};
    return std::string("The race was won") + "\n" + by[car >= 1 && car <= RaceCars ? car : 0];
}

std::vector<std::string> Settle_car_race(Engine& e, const std::array<RaceBet, 5>& bets, int winner) {
    Game& g = e.game;
    std::vector<std::string> lines;
    for (int seat = 1; seat <= Seats; ++seat) {
        if (!Is_active(g, seat)) continue;
        const RaceBet& bet = bets[seat];
        if (bet.car != 0 && bet.car == winner) {
            if (bet.stake > Money(0)) {
                // 4 × stake is exact in a double for any stake the cash can hold.
                lines.push_back(g.PlayerName[seat] + " won " + "\n" +
                                Format(Int(4.0 * bet.stake.to_double()), AmountFormat));
                Resume_next([&] { g.Cash[seat] += Int(bet.stake * 3); });
                Resume_next([&] { g.NetWorth[seat] += Int(bet.stake * 3); });
            } else {
                lines.push_back(g.PlayerName[seat] + " didn't bet anything!");
            }
        } else if (bet.stake > Money(0)) {
            lines.push_back(g.PlayerName[seat] + " lost " + "\n" + Format_amount(bet.stake));
            Resume_next([&] { g.Cash[seat] -= bet.stake; });
            Resume_next([&] { g.NetWorth[seat] -= bet.stake; });
        }
    }
    return lines;
}

// Square 39: the bets of every seat still playing, the race and its payments.
void Car_race(Engine& e) {
    Game& g = e.game;
    std::array<RaceBet, 5> bets{};

    CarRaceBetsDialog dialog;
    bool any_person = false;
    for (int seat = 1; seat <= Seats; ++seat) {
        if (!Is_active(g, seat)) continue;
        CarRaceRow row = Opening_row(g, seat);
        if (row.person) {
            any_person = true;
            row.enabled = g.Cash[seat] > Money(0);
            dialog.can_start = dialog.can_start || row.enabled;
        } else {
            bets[seat] = Computer_race_bet(e, seat);
            row.locked = true;
            row.car = bets[seat].car;
            row.stake = bets[seat].stake;
            bool bets_money = g.Cash[seat] > Money(ComputerRaceMinimumCash);
            row.stake_text = bets_money ? Format_count(row.stake) : "-";
            dialog.can_start = dialog.can_start || bets_money;
        }
        dialog.rows.push_back(std::move(row));
    }
    dialog.computer_only = !any_person;

    if (!dialog.can_start) {
        e.table->Car_race_bets(dialog);  // only the close button
        return;
    }

    // The persons' bets; a refusal shows its message and the dialog goes on
    // with the entries as they were.
    for (;;) {
        CarRaceBets answer = e.table->Car_race_bets(dialog);
        for (CarRaceRow& row : dialog.rows) {
            if (!row.person) continue;
            bets[row.seat] = Person_bet(g, row.seat, answer.bet[row.seat]);
            row.car = bets[row.seat].car;
            row.stake = bets[row.seat].stake;
            row.stake_text = row.stake > Money(0) ? Format_count(row.stake) : "";
        }
        RaceRefusal refusal = Race_bets_refusal(g, bets);
        if (refusal.seat == 0) break;
        Show_message(e, refusal.text);
        dialog.focus_seat = refusal.seat;
    }

    CarRacePlayback race = Run_car_race(e);
    race.result_lines = Settle_car_race(e, bets, race.winner);
    race.computer_only = dialog.computer_only;
    e.table->Play_car_race(race);
}

}  // namespace vm
