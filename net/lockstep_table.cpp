/*
 * Sits between the game and the shown table t_ so that every answer a person gives in a dialog
 * becomes one input ordered through route_. Each dialog follows the same pattern. Computer-run
 * cases pass straight to t_. When route_ says the answer is asked on this program, the dialog is
 * shown, the local answer is packed as an Input, and Take returns the ordered answer, which is
 * what the game uses. Otherwise Take waits for the ordered answer, and the dialog is replayed on
 * t_ marked as a computer decision, so the window shows the choice without asking anyone. Guard
 * flags make the game's callback run exactly once, whatever the table does with it.
 */
#include "net/lockstep_table.h"

#include <algorithm>
#include <optional>

#include "state/game.h"

namespace vm::net {

namespace {

// A missing number reads as 0, so a short or empty input takes each dialog's zero answer instead
// of going out of range.
int Number(const Input& in, std::size_t i) { return i < in.numbers.size() ? static_cast<int>(in.numbers[i]) : 0; }

// Only 2 means a bribe; every other value, 0 included, is a confession.
Table::CourtPlea Plea_of(const Input& in) {
    return Number(in, 0) == 2 ? Table::CourtPlea::Bribe : Table::CourtPlea::Confess;
}

// Two numbers per seat from 1 to Seats: the car clamped to 0..3, then the raw stake, never below
// 0. Seat 2 betting car 3 with raw stake 500 gives numbers[2] = 3 and numbers[3] = 500.
Input Bets_input(int seat, const CarRaceBets& bets) {
    Input in{seat, InputKind::Race_bets, {}, {}};
    for (int s = 1; s <= Seats; ++s) {
        in.numbers.push_back(std::clamp(bets.bet[static_cast<std::size_t>(s)].car, 0, 3));
        in.numbers.push_back(std::max<std::int64_t>(0, bets.bet[static_cast<std::size_t>(s)].stake.raw()));
    }
    return in;
}

// Reads the pairs back at index 2*(s-1) and stops at the first incomplete pair, so the seats after
// it keep their default bets.
CarRaceBets Bets_of(const Input& in) {
    CarRaceBets bets;
    for (int s = 1; s <= Seats; ++s) {
        const auto i = static_cast<std::size_t>(2 * (s - 1));
        if (i + 1 >= in.numbers.size()) break;
        bets.bet[static_cast<std::size_t>(s)].car = static_cast<int>(in.numbers[i]);
        bets.bet[static_cast<std::size_t>(s)].stake = Money::from_raw(in.numbers[i + 1]);
    }
    return bets;
}

}  // namespace

// The ordered answer is used only when Await succeeds and it has the asked kind and seat and
// passes both form and value checks; anything else becomes the plain default, so an odd answer
// never reaches the game.
Input LockstepTable::Take(InputKind kind, int seat, const Input* mine, const Input& plain) {
    Input got;
    if (!route_.Await(kind, seat, mine, got) || got.kind != kind || got.seat != seat ||
        !Input_form_error(got).empty() || !Input_value_error(got).empty())
        return plain;
    return got;
}

Table::SiteOfferAnswer LockstepTable::Offer_site(const SiteOffer& offer) {
    // Computer players and players who cannot pay the deposit are not asked, so nothing is ordered
    // for them. The default is to decline, under the offered name cut to MaxInputText.
    if (offer.computer || !offer.can_pay_deposit) return t_.Offer_site(offer);
    const Input plain{offer.seat, InputKind::Site_offer, {0}, offer.company_name.substr(0, MaxInputText)};
    if (route_.Asks_here(InputKind::Site_offer, offer.seat)) {
        SiteOfferAnswer a = t_.Offer_site(offer);
        // The local company name is cut to the same limit as the default, so the answer fits in an
        // input.
        if (a.company_name.size() > MaxInputText) a.company_name.resize(MaxInputText);
        const Input mine{offer.seat, InputKind::Site_offer, {a.buy ? 1 : 0}, a.company_name};
        const Input got = Take(InputKind::Site_offer, offer.seat, &mine, plain);
        // The ordered answer is returned, which need not be what the local person chose.
        return {got.numbers[0] != 0, got.text};
    }
    const Input got = Take(InputKind::Site_offer, offer.seat, nullptr, plain);
    // Replayed as a computer decision with the ordered choice and name, so this program's window
    // shows the purchase without asking.
    SiteOffer shown = offer;
    shown.computer = true;
    shown.computer_buys = got.numbers[0] != 0;
    shown.company_name = got.text;
    t_.Offer_site(shown);
    return {got.numbers[0] != 0, got.text};
}

void LockstepTable::Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) {
    if (hearing.computer) return t_.Hold_court(hearing, judge);
    // The seat comes from the current_seat callback, or 0 when none is set; the default plea, 1,
    // is a confession.
    const int seat = current_seat ? current_seat() : 0;
    const Input plain{seat, InputKind::Court_plea, {1}, {}};
    bool judged = false;
    CourtVerdict verdict;
    // The table may call the plea callback once, more than once or never. Later calls return the
    // first verdict, and if the table never calls it, the hearing's own plea is ordered
    // afterwards, so judge runs exactly once.
    if (route_.Asks_here(InputKind::Court_plea, seat)) {
        auto plea = [&](CourtPlea p) {
            if (judged) return verdict;
            const Input mine{seat, InputKind::Court_plea, {p == CourtPlea::Bribe ? 2 : 1}, {}};
            const Input got = Take(InputKind::Court_plea, seat, &mine, plain);
            judged = true;
            verdict = judge(Plea_of(got));
            return verdict;
        };
        t_.Hold_court(hearing, plea);
        if (!judged) plea(hearing.plea);
        return;
    }
    // The ordered plea is taken before anything is shown and is put into the replayed hearing. The
    // callback ignores the plea the table passes and judges the ordered one.
    const Input got = Take(InputKind::Court_plea, seat, nullptr, plain);
    CourtHearing shown = hearing;
    shown.computer = true;
    shown.plea = Plea_of(got);
    t_.Hold_court(shown, [&](CourtPlea) {
        if (!judged) {
            judged = true;
            verdict = judge(Plea_of(got));
        }
        return verdict;
    });
    // When the table never called back, judge still runs on the ordered plea so the game's outcome
    // is the same on every program.
    if (!judged) judge(Plea_of(got));
}

void LockstepTable::Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int)>& negotiate) {
    if (talks.computer) return t_.Negotiate_salary(talks, negotiate);
    const int seat = current_seat ? current_seat() : 0;
    // The default keeps the offered odds, clamped to 0..100.
    const Input plain{seat, InputKind::Salary_odds, {std::clamp(talks.odds, 0, 100)}, {}};
    bool done = false;
    SalaryOutcome outcome;
    // Same once-only guard as the court hearing: the person's odds are clamped, ordered, and
    // negotiate runs once on the ordered value.
    if (route_.Asks_here(InputKind::Salary_odds, seat)) {
        auto odds = [&](int o) {
            if (done) return outcome;
            const Input mine{seat, InputKind::Salary_odds, {std::clamp(o, 0, 100)}, {}};
            const Input got = Take(InputKind::Salary_odds, seat, &mine, plain);
            done = true;
            outcome = negotiate(Number(got, 0));
            return outcome;
        };
        t_.Negotiate_salary(talks, odds);
        if (!done) odds(talks.odds);
        return;
    }
    // Replayed with the ordered odds; the odds the table passes back are ignored.
    const Input got = Take(InputKind::Salary_odds, seat, nullptr, plain);
    SalaryTalks shown = talks;
    shown.computer = true;
    shown.odds = Number(got, 0);
    t_.Negotiate_salary(shown, [&](int) {
        if (!done) {
            done = true;
            outcome = negotiate(Number(got, 0));
        }
        return outcome;
    });
    if (!done) negotiate(Number(got, 0));
}

void LockstepTable::Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int)>& pick) {
    if (penny.computer) return t_.Play_lucky_penny(penny, pick);
    const int seat = current_seat ? current_seat() : 0;
    // The default keeps the offered coin, clamped to 1..3; a coin picked here is clamped the same
    // way before it is ordered.
    const Input plain{seat, InputKind::Lucky_coin, {std::clamp(penny.coin, 1, 3)}, {}};
    bool done = false;
    LuckyPennyResult result;
    if (route_.Asks_here(InputKind::Lucky_coin, seat)) {
        auto coin = [&](int c) {
            if (done) return result;
            const Input mine{seat, InputKind::Lucky_coin, {std::clamp(c, 1, 3)}, {}};
            const Input got = Take(InputKind::Lucky_coin, seat, &mine, plain);
            done = true;
            result = pick(Number(got, 0));
            return result;
        };
        t_.Play_lucky_penny(penny, coin);
        if (!done) coin(penny.coin);
        return;
    }
    // The ordered coin is shown and picked on every other program; the coin the table passes back
    // is ignored.
    const Input got = Take(InputKind::Lucky_coin, seat, nullptr, plain);
    LuckyPenny shown = penny;
    shown.computer = true;
    shown.coin = Number(got, 0);
    t_.Play_lucky_penny(shown, [&](int) {
        if (!done) {
            done = true;
            result = pick(Number(got, 0));
        }
        return result;
    });
    if (!done) pick(Number(got, 0));
}

void LockstepTable::Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) {
    if (tip.computer) return t_.Show_insider_tip(tip, computer_trade);
    // The closing input carries no numbers or text: it only marks, in the order of inputs, the
    // point where the tip's holder closed the window.
    const Input closed{tip.seat, InputKind::Insider_closed, {}, {}};
    if (route_.Asks_here(InputKind::Insider_closed, tip.seat)) {
        // The person's desk deals from the window go to the door meanwhile.
        // The others are not at this screen unless they play here too: no one
        // is asked to look away.
        InsiderTip shown = tip;
        // With fewer than two persons at this program, no one else here needs to look away, so the
        // notice is dropped.
        if (shown.look_away && route_.Persons_here() < 2) {
            shown.look_away = false;
            shown.notice.clear();
        }
        t_.Show_insider_tip(shown, computer_trade);
        // Taken after the window returns, so the game goes on past the tip only once its closing
        // has been ordered.
        Take(InputKind::Insider_closed, tip.seat, &closed, closed);
        return;
    }
    // The tip is that person's alone: the others see nothing of it.
    Take(InputKind::Insider_closed, tip.seat, nullptr, closed);
}

// Each person bets for their own seat alone, on their own program: the host
// gathers the bets seat by seat (its own persons' in one dialog), takes of
// each seat's answer only that seat's bet, and orders them as one answer of
// the seat to play; a player's program asks its own person (the others' rows
// locked) and takes that answer as the host orders it.
CarRaceBets LockstepTable::Car_race_bets(const CarRaceBetsDialog& dialog) {
    // Only a dialog that can start and has a person in it is asked for; otherwise the table runs
    // it as it is. The default is all-zero bets.
    const bool asks = dialog.can_start && !dialog.computer_only;
    if (!asks) return t_.Car_race_bets(dialog);
    const int seat = current_seat ? current_seat() : 0;
    const Input plain = Bets_input(seat, CarRaceBets{});
    // Every person row that `own` rejects is disabled and cleared, so this dialog collects bets
    // only for the seats answered here.
    auto locked_to = [&](const CarRaceBetsDialog& d, const std::function<bool(int)>& own) {
        CarRaceBetsDialog shown = d;
        for (CarRaceRow& row : shown.rows) {
            if (!row.person || own(row.seat)) continue;
            row.enabled = false;  // that person bets on their own program
            row.car = 0;
            row.stake = Money();
            row.stake_text.clear();
            row.stake_prompt = "Bets on their own computer.";
        }
        return shown;
    };
    // The race of seats that bet elsewhere: the dialog shows their bets and starts by itself.
    auto show_locked = [&](const CarRaceBets& bets) {
        t_.Car_race_bets(With_bets_made(dialog, bets));
    };
    // A row is answered here when it is a person's, enabled, and route_ asks its seat on this
    // program.
    auto asked_here = [&](const CarRaceRow& row) { return row.person && row.enabled && route_.Asks_here(InputKind::Race_bets, row.seat); };
    if (route_.Orders()) {
        CarRaceBets all;
        bool any_here = false;
        for (const CarRaceRow& row : dialog.rows) any_here = any_here || asked_here(row);
        // The host's own persons bet in one dialog with the remote rows locked, and only their
        // seats' bets are kept.
        if (any_here) {
            const CarRaceBets a = t_.Car_race_bets(locked_to(dialog, [&](int s) {
                for (const CarRaceRow& row : dialog.rows)
                    if (row.seat == s) return asked_here(row);
                return false;
            }));
            for (const CarRaceRow& row : dialog.rows)
                if (asked_here(row)) all.bet[static_cast<std::size_t>(row.seat)] = a.bet[static_cast<std::size_t>(row.seat)];
        }
        // Each remote person's seat, if it is in range 1..Seats, is asked separately; of that
        // answer, only the bet for that seat is copied in.
        for (const CarRaceRow& row : dialog.rows) {
            if (!row.person || !row.enabled || asked_here(row) || row.seat < 1 || row.seat > Seats) continue;
            // That seat's program asks its person; of the answer only its own bet counts.
            const Input got = Take(InputKind::Race_bets, row.seat, nullptr, Bets_input(row.seat, CarRaceBets{}));
            all.bet[static_cast<std::size_t>(row.seat)] = Bets_of(got).bet[static_cast<std::size_t>(row.seat)];
        }
        // The gathered bets are ordered as one answer of the seat to play, which every program
        // then uses.
        const Input ordered = Bets_input(seat, all);
        const CarRaceBets bets = Bets_of(Take(InputKind::Race_bets, seat, &ordered, plain));
        // With no person here, no dialog was shown yet, so the race is shown with the ordered bets
        // already made.
        if (!any_here) show_locked(bets);
        return bets;
    }
    // A player's program: its own person bets for their seat, the others' rows locked.
    const CarRaceRow* own = nullptr;
    // The loop keeps the last row answered here as this program's own seat.
    for (const CarRaceRow& row : dialog.rows)
        if (asked_here(row)) own = &row;
    std::optional<Input> mine;
    if (own) {
        const int mine_seat = own->seat;
        // Only that seat's row is open, and only its bet is sent; the other seats' bets come back
        // in the ordered answer.
        const CarRaceBets a = t_.Car_race_bets(locked_to(dialog, [&](int s) { return s == mine_seat; }));
        CarRaceBets only;
        only.bet[static_cast<std::size_t>(mine_seat)] = a.bet[static_cast<std::size_t>(mine_seat)];
        mine = Bets_input(mine_seat, only);
    }
    // The whole ordered answer replaces the local bets, so every program races with the same bets.
    const CarRaceBets bets = Bets_of(Take(InputKind::Race_bets, seat, mine ? &*mine : nullptr, plain));
    if (!own) show_locked(bets);
    return bets;
}

bool LockstepTable::Dice21_decision(const Dice21View& view) {
    if (view.computer) return t_.Dice21_decision(view);
    // The default is not to throw.
    const Input plain{view.seat, InputKind::Dice21, {0}, {}};
    if (route_.Asks_here(InputKind::Dice21, view.seat)) {
        const bool a = t_.Dice21_decision(view);
        const Input mine{view.seat, InputKind::Dice21, {a ? 1 : 0}, {}};
        return Number(Take(InputKind::Dice21, view.seat, &mine, plain), 0) != 0;
    }
    const bool throws = Number(Take(InputKind::Dice21, view.seat, nullptr, plain), 0) != 0;
    Dice21View shown = view;
    shown.computer = true;
    shown.computer_throws = throws;
    t_.Dice21_decision(shown);
    return throws;
}

// The winner answer belongs to no seat (seat 0), and its default is to end the game; Asks_here
// decides which program shows the choice.
WinnerAnswer LockstepTable::Show_winner(const WinnerNotice& notice) {
    const Input plain{0, InputKind::Winner, {static_cast<int>(WinnerAnswer::End)}, {}};
    if (route_.Asks_here(InputKind::Winner, 0)) {
        const WinnerAnswer a = t_.Show_winner(notice);
        const Input mine{0, InputKind::Winner, {static_cast<int>(a)}, {}};
        return static_cast<WinnerAnswer>(Number(Take(InputKind::Winner, 0, &mine, plain), 0));
    }
    // The host decides; this program shows who won.
    const WinnerAnswer a = static_cast<WinnerAnswer>(Number(Take(InputKind::Winner, 0, nullptr, plain), 0));
    t_.Show_winner(notice);
    return a;
}

}  // namespace vm::net
