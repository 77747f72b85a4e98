/*
 * Implements the event squares that change a seat's standing, together with the wealth level that
 * scales their amounts. Wealth_above compares the net worths summed over all seats with a
 * threshold times the player count, and Travel_factor and Lucky_penny_prize build on it. Each
 * landing function fills a Table dialog record and shows it. For the salary talks and the lucky
 * penny, the table also gets a callback that decides the outcome once; if the table never calls
 * it, the landing function calls it itself afterwards. Money changes are wrapped in Resume_next,
 * so a change that cannot be done is skipped without stopping the event.
 */
#include "squares/events.h"

#include <algorithm>

#include "core/format.h"
#include "engine.h"
#include "squares/squares.h"

namespace vm {

namespace {

// Int(num / den) in whole dollars for den > 0; throws when it does not fit.
Money Floor_dollars(__int128 num, __int128 den) {
    // Integer division truncates toward zero, so a negative quotient with a remainder is stepped
    // down to reach the floor: −5 / 2 becomes −3, not −2.
    __int128 q = num / den;
    if (num % den != 0 && num < 0) --q;
    // A quotient beyond MaxWhole in either direction throws MoneyOverflow instead of wrapping.
    if (q > Money::MaxWhole || q < -Money::MaxWhole) throw MoneyOverflow{};
    return Money::whole(static_cast<std::int64_t>(q));
}

bool Valid_seat(const Game& g) { return g.CurrentPlayer >= 1 && g.CurrentPlayer <= Seats; }

// The odds the slider can hold (20, 40, 60, 80): a value in between goes to
// the nearest position, a value outside to the end.
int Slider_odds(int odds) {
    odds = std::clamp(odds, 20, 80);
    // Adding 10 before the integer division rounds to the nearest multiple of 20, with halves
    // going up: 50 becomes 60, 30 becomes 40, 29 becomes 20.
    return (odds + 10) / 20 * 20;
}

}  // namespace

bool Wealth_above(const Game& g, std::int64_t dollars) {
    // With no players counted the answer is always no, so every factor built on it stays at its
    // lowest.
    if (g.PlayerCount <= 0) return false;
    __int128 sum = 0;
    for (int s = 1; s <= Seats; ++s) sum += g.NetWorth[s].raw();
    // The threshold is multiplied by the player count so the comparison stays exact. It is strict,
    // so an average equal to the threshold is not above it.
    return sum > static_cast<__int128>(dollars) * Money::Scale * g.PlayerCount;
}

int Travel_factor(const Game& g) {
    // The multipliers accumulate: a level above 10,000,000,000 gives 10 × 5 × 5 = 250.
    int t = 1;
    if (Wealth_above(g, 100'000'000)) t *= 10;
    if (Wealth_above(g, 1'000'000'000)) t *= 5;
    if (Wealth_above(g, 10'000'000'000)) t *= 5;
    if (Wealth_above(g, 100'000'000'000)) t *= 4;
    if (Wealth_above(g, 1'000'000'000'000)) t *= 4;
    return t;
}

void Charge_seat(Engine& e, int seat, Money amount, double p_down, double p_up) {
    Pay_or_borrow(e, seat, amount, p_down, p_up);
    // NetWorth falls by the full amount whether it was paid from cash or borrowed.
    Resume_next([&] { e.game.NetWorth[seat] -= amount; });
}

void Credit_seat(Game& g, int seat, Money amount) {
    Resume_next([&] { g.Cash[seat] += amount; });
    Resume_next([&] { g.NetWorth[seat] += amount; });
}

Money Percent_of_cash(Money cash, int percent) {
    // Dividing the raw product by 100 × Scale yields whole dollars, floored: cash of 1,234,567 at
    // 15 percent is 185,185.05, which gives 185,185.
    return Floor_dollars(static_cast<__int128>(cash.raw()) * percent, __int128{100} * Money::Scale);
}

int Computer_salary_odds(Engine& e) {
    const float r = e.draw();
    // Checked from the top, so r = 0.8 gives 40, and r = 0.4 exactly falls through to 80.
    if (r > 0.9f) return 20;
    if (r > 0.7f) return 40;
    if (r > 0.4f) return 60;
    return 80;
}

int Salary_odds_for_click(int x) {
    if (x < 67) return 20;
    if (x < 116) return 40;
    if (x < 167) return 60;
    return 80;
}

std::string Salary_odds_line(int odds) {
    return std::to_string(odds) + "% chance to a " + std::to_string(100 - odds) + "% increase in salary.";
}

Money Raised_salary(Money salary, int odds) {
    // Multiplying by 200 − odds and dividing by 100 adds (100 − odds) percent: at odds 40 a salary
    // of 50,000 becomes 80,000.
    return Floor_dollars(static_cast<__int128>(salary.raw()) * (200 - odds), __int128{100} * Money::Scale);
}

int Computer_lucky_coin(Engine& e) { return Draw_int(*e.random, 1, 3); }

Money Lucky_penny_prize(Engine& e) {
    const Game& g = e.game;
    const bool high = Wealth_above(g, 100'000'000);
    // e_ sets both the draw range and the base. The low level gives 20..29 × 100,000
    // (2,000,000..2,900,000); the high level gives 80..119 × 200,000 (16,000,000..23,800,000).
    const int e_ = high ? 40 : 10;
    const std::int64_t unit = high ? 200'000 : 100'000;
    std::int64_t prize = (Draw_int(*e.random, 0, e_ - 1) + 2 * e_) * unit;
    // Like Travel_factor, the multipliers stack, so above 1,000,000,000,000 the drawn prize is
    // multiplied by 400.
    if (Wealth_above(g, 1'000'000'000)) prize *= 5;
    if (Wealth_above(g, 10'000'000'000)) prize *= 5;
    if (Wealth_above(g, 100'000'000'000)) prize *= 4;
    if (Wealth_above(g, 1'000'000'000'000)) prize *= 4;
    return Money::whole(prize);
}

// The mayor election: the seat becomes (or stays) mayor when the dialog closes.
void Mayor_election(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    const int c = g.CurrentPlayer;
    Table::MayorElection m;
    // The text is chosen before Mayor is set, so "re-elected" appears only for a seat that already
    // held the office.
    m.text = g.PlayerName[c] + (g.Mayor == c ? " has been re-elected to become the Mayor of Vellmark City!"
                                             : " has chosen to become the Mayor of Vellmark City!");
    m.bonus_text = "The mayor receives an additional 30% in salary!";
    m.computer = g.PlayerKind[c] == Computer;
    e.table->Show_mayor_election(m);
    // The office changes only after the dialog has returned.
    g.Mayor = static_cast<std::int16_t>(c);
    e.table->Show_mayor_hat(c);
}

// The robbery: 10 to 19 percent of the cash is gone when the dialog closes.
void Robbery(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    const int c = g.CurrentPlayer;
    // The reseed comes before the single draw, so the percent follows the clock's seed and not the
    // earlier draws.
    e.random->reseed_from_clock();
    Table::RobberyNotice r;
    // A draw in [0, 1) gives 10..19 percent. The loss is computed from the cash before the dialog,
    // and empty cash gives a loss of 0 and the empty-wallet text.
    r.percent = static_cast<int>(Int(static_cast<double>(e.draw()) * 10 + 10));
    r.loss = Percent_of_cash(g.Cash[c], r.percent);
    r.first_line = g.PlayerName[c] + "\nhas been ROBBED!!!";
    r.second_line = r.loss > Money() ? "The robber took your\nwallet containing\n" + Format_amount(r.loss) + "!!"
                                     : "The robber took your\nempty wallet?!?...";
    r.computer = g.PlayerKind[c] == Computer;
    e.table->Show_robbery(r);
    // Cash and NetWorth fall only after the dialog has been shown.
    Resume_next([&] { g.Cash[c] -= r.loss; });
    Resume_next([&] { g.NetWorth[c] -= r.loss; });
}

// The salary negotiation: at odds a the salary rises by (100 - a) percent
// with a chance of a percent.
void Salary_change(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    const int c = g.CurrentPlayer;
    Table::SalaryTalks talks;
    talks.heading = "Salary negotiation!";
    for (int i = 0; i < 4; ++i) talks.odds_lines[i] = Salary_odds_line(20 * (i + 1));
    talks.computer = g.PlayerKind[c] == Computer;
    // The computer's odds are drawn before the dialog, so this draw precedes the negotiation draw.
    if (talks.computer) talks.odds = Computer_salary_odds(e);

    bool negotiated = false;
    Table::SalaryOutcome outcome;
    auto negotiate = [&](int odds) {
        // The outcome is computed once; a repeated call returns the stored result without another
        // draw or another raise.
        if (negotiated) return outcome;
        negotiated = true;
        outcome.odds = Slider_odds(odds);
        // x runs from 1 to 101, so at odds 80 the raise is granted when x ≤ 80.
        const int x = static_cast<int>(Round(100.0 * static_cast<double>(e.draw()) + 1));
        outcome.granted = x <= outcome.odds;
        if (outcome.granted) {
            // If the raise cannot be computed, the salary stays as it was, and the texts below
            // show the salary as it then stands.
            Resume_next([&] { g.Salary[c] = Raised_salary(g.Salary[c], outcome.odds); });
            outcome.headline = "You're having the salary raised!";
            outcome.increase_caption = "Increase in salary:";
            outcome.increase = std::to_string(100 - outcome.odds) + "%";
            outcome.salary_caption = "New salary:";
            outcome.salary = Format_amount(g.Salary[c]);
            e.table->Show_salary(c, Format_count(g.Salary[c]));
        } else {
            outcome.headline = "Your negotiations failed and no higher salary is allowed!";
        }
        outcome.new_salary = g.Salary[c];
        return outcome;
    };
    e.table->Negotiate_salary(talks, negotiate);
    // OK stays disabled until the seat has negotiated.
    if (!negotiated) negotiate(talks.odds);
}

// The lucky penny: one of three coins wins a prize that grows with the wealth level.
void Lucky_event(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    const int c = g.CurrentPlayer;
    // The lucky coin is drawn before the dialog and before the computer's coin, which fixes their
    // draw order.
    const int lucky = Draw_int(*e.random, 1, 3);
    Table::LuckyPenny penny;
    penny.heading = "LUCKY PENNY!";
    penny.text = "Choose your lucky penny.";
    penny.token = g.PlayerToken[c];
    penny.computer = g.PlayerKind[c] == Computer;
    if (penny.computer) penny.coin = Computer_lucky_coin(e);

    bool picked = false;
    Table::LuckyPennyResult result;
    auto pick = [&](int coin) {
        if (picked) return result;
        picked = true;
        // An out-of-range choice is clamped to coin 1 or coin 3.
        result.chosen = std::clamp(coin, 1, 3);
        result.lucky = lucky;
        result.won = result.chosen == lucky;
        if (result.won) {
            // The prize draw happens only on a win. If the prize cannot be computed, it keeps its
            // default value, and that value is credited and shown.
            Resume_next([&] { result.prize = Lucky_penny_prize(e); });
            Credit_seat(g, c, result.prize);
            result.text = g.PlayerName[c] + " has won " + Format_amount(result.prize) + "!!";
        } else {
            result.text = g.PlayerName[c] + " didn't win anything! ";
        }
        return result;
    };
    e.table->Play_lucky_penny(penny, pick);
    // The coins stay until one has been chosen.
    if (!picked) pick(penny.coin);
}

}  // namespace vm
