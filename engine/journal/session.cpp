/*
 * Puts a session between the engine and its window, so that every input is checked, journaled or
 * replayed, and applied in one order. The constructor swaps the engine's table for a Front that
 * passes every display call through to the window shown. For a question the game asks, Front
 * records the person's choice or, in a replay, takes the choice from the journal. Inputs from
 * windows go through Apply_input and Session::Apply, which check them, hold or forward them, and
 * pass them to Take; Take writes them, moves the point at_ and runs Apply_rule. A replay walks the
 * journal's records with Step, and Front takes each answer as the game asks for it. The session's
 * parts share at_, the nesting count busy_, the held_ queue, the record index next_ and the first
 * failure in error_.
 */
#include "journal/session.h"

#include <algorithm>

#include "core/random.h"
#include "desks/bank.h"
#include "desks/bonds.h"
#include "engine.h"
#include "journal/contest_door.h"
#include "squares/buildings.h"
#include "state/reset.h"
#include "state/saved_game.h"
#include "turn/seat_player.h"
#include "turn/turn.h"
#include "turn/typed_words.h"

namespace vm {

namespace {

// Inputs a window may send while another is being applied: held until it ends.
bool Is_held_while_busy(InputKind k) {
    // While busy_ > 0 these kinds are queued in held_ and taken after the current input ends. Any
    // other kind goes on to Door_refusal, which refuses it inside a turn.
    return k == InputKind::Clock || k == InputKind::Quit || k == InputKind::Typed_word;
}

// Either kind begins a turn: Take moves at_ to the next turn, step 0, and writes or checks a
// signature after the rule returns.
bool Is_turn(InputKind k) { return k == InputKind::Turn || k == InputKind::Computer_turn; }

// A number the input does not have reads as 0. A clock input with no number therefore ticks once,
// because Apply_rule uses max(1, n).
int Number(const Input& in, std::size_t i) {
    return i < in.numbers.size() ? static_cast<int>(in.numbers[i]) : 0;
}

// The bonds desk of a deal: the loan chosen and its series ticked.
BondDesk Bond_desk_of(const Game& g, const Input& in) {
    BondDesk desk = Open_bond_desk(g, in.seat);
    const int loan = Number(in, 0);
    if (in.kind == InputKind::Sell_bonds) {
        Take_bond_tab(g, desk, BondTab::Sell);
        const std::vector<int> loans = Loans_held(g, in.seat);
        const auto row = std::find(loans.begin(), loans.end(), loan);
        // chosen_loan is the 1-based row of the loan in Loans_held, e.g. loans {4, 7} and loan 7
        // give row 2. A loan not in the list falls back to row 1.
        desk.chosen_loan = row == loans.end() ? 1 : static_cast<int>(row - loans.begin()) + 1;
        desk.chosen_loan_index = loan;
        desk.series_chosen = {};
        const std::vector<int> own = Own_series_of_loan(g, in.seat, loan);
        for (std::size_t i = 1; i < in.numbers.size(); ++i) {
            const auto at = std::find(own.begin(), own.end(), static_cast<int>(in.numbers[i]));
            // A series value the seat does not own ticks nothing and is passed over.
            if (at != own.end()) desk.series_chosen[static_cast<std::size_t>(at - own.begin())] = 1;
        }
    } else {
        // For a purchase the row is the loan plus one, e.g. loan 0 gives row 1.
        desk.chosen_loan = loan + 1;
        desk.chosen_loan_index = loan;
        desk.series_chosen = {};
        for (std::size_t i = 1; i < in.numbers.size(); ++i)
            desk.series_chosen[static_cast<std::size_t>(in.numbers[i])] = 1;
    }
    // The count is the sum of the 0/1 flags, e.g. ticks at positions 2 and 5 give 2.
    desk.chosen_count = 0;
    for (std::uint8_t t : desk.series_chosen) desk.chosen_count += t;
    return desk;
}

}  // namespace

// The sell tab lists the owned series values at the ticked positions: owned {3, 8, 11} ticked at 0
// and 2 gives numbers {loan, 3, 11}. The buy tab lists the ticked positions themselves.
// Bond_desk_of turns each form back into the same desk.
Input Bond_deal_input(const Game& g, const BondDesk& desk) {
    Input in{desk.seat, desk.tab == BondTab::Sell ? InputKind::Sell_bonds : InputKind::Buy_bonds, {desk.chosen_loan_index}, {}};
    if (desk.tab == BondTab::Sell) {
        const std::vector<int> own = Own_series_of_loan(g, desk.seat, desk.chosen_loan_index);
        for (std::size_t i = 0; i < own.size(); ++i)
            if (desk.series_chosen[i] == 1) in.numbers.push_back(own[i]);
    } else {
        for (int s = 0; s < BondSeries; ++s)
            if (desk.series_chosen[static_cast<std::size_t>(s)] == 1) in.numbers.push_back(s);
    }
    return in;
}

// Runs the rule of an input with no checks of its own; Apply_input and Session::Take check first.
// What counts as done differs by kind, e.g. a refusal text for the desks and buildings, a positive
// count for a bond sale.
InputResult Apply_rule(Engine& e, const Input& in) {
    InputResult r;
    const int seat = in.seat;
    // Each building rule returns a refusal text, so an empty text means the deal went through. The
    // tally carries the money spent and taken in.
    auto building = [&](auto&& rule) {
        BuildingsTally tally;
        r.text = rule(&tally);
        r.done = r.text.empty();
        r.spent = tally.spent;
        r.sold = tally.sold;
    };
    switch (in.kind) {
        case InputKind::Turn: r.done = Play_turn(e); break;
        case InputKind::Computer_turn:
            r.computer = Computer_turn(e);
            r.done = r.computer == ComputerTurnEnd::Played;
            break;
        case InputKind::Clock:
            // "clock 3" runs three ticks, which is how a line of joined ticks replays; only the
            // last tick's result stays in r.clock.
            for (int tick = 0; tick < std::max(1, Number(in, 0)); ++tick) r.clock = Clock_tick(e);
            break;
        case InputKind::Quit: Request_quit(e); break;
        case InputKind::Quit_dialog: r.done = Quit_dialog_due(e); break;
        case InputKind::Quit_button: {
            const int b = Number(in, 0);
            // 0 is Save, 1 is End, and any other number is Cancel.
            r.quit_press = Quit_button(e, b == 0 ? QuitButton::Save : b == 1 ? QuitButton::End : QuitButton::Cancel);
            break;
        }
        case InputKind::Quit_saved: Quit_after_save(e, Number(in, 0) != 0); break;
        case InputKind::Quit_closed: r.quit_resume = Quit_dialog_closed(e); break;
        case InputKind::Stock_trade:
            // numbers[1] equal to 2 sells, any other value buys. The amount is in whole money and
            // is 0 when the third number is absent.
            r.trade = Genomför_affär(e, seat, Number(in, 0), Number(in, 1) == 2 ? OrderType::Sell : OrderType::Buy,
                                      Money::whole(in.numbers.size() > 2 ? in.numbers[2] : 0));
            r.done = r.trade.done;
            r.text = r.trade.refusal;
            break;
        case InputKind::Buy_bonds: {
            BondDesk desk = Bond_desk_of(e.game, in);
            r.text = Köp_obligationer(e, desk);
            r.done = r.text.empty();
            break;
        }
        case InputKind::Sell_bonds: {
            BondDesk desk = Bond_desk_of(e.game, in);
            // The sale counts as done only when at least one bond was sold.
            r.count = Sälj_obligationer(e, desk);
            r.done = r.count > 0;
            break;
        }
        case InputKind::Borrow:
        case InputKind::Amortize: {
            const BankResult b = in.kind == InputKind::Borrow ? Låna(e, seat, in.text) : Avbetala(e, seat, in.text);
            r.done = b.done;
            r.text = b.refusal;
            break;
        }
        case InputKind::Buy_infrastructure:
            building([&](BuildingsTally* t) { return Buy_infrastructure(e, seat, Number(in, 0), Number(in, 1), t); });
            break;
        case InputKind::Buy_building:
            building([&](BuildingsTally* t) { return Buy_building(e, seat, Number(in, 0), Number(in, 1), t); });
            break;
        case InputKind::Sell_building:
            building([&](BuildingsTally* t) { return Sell_building(e, seat, Number(in, 0), Number(in, 1), t); });
            break;
        case InputKind::Buy_main_building:
            building([&](BuildingsTally* t) { return Buy_main_building(e, seat, Number(in, 0), Number(in, 1), t); });
            break;
        case InputKind::Sell_main_building:
            building([&](BuildingsTally* t) { return Sell_main_building(e, seat, Number(in, 0), Number(in, 1), t); });
            break;
        case InputKind::Take_over: {
            const TakeoverResult t = Apply_for_takeover(e, seat, Number(in, 0), Number(in, 1));
            r.takeover = t.outcome;
            r.done = t.outcome == TakeoverOutcome::Accepted;
            r.text = t.text;
            break;
        }
        case InputKind::Sell_company: {
            const SaleResult s = Sell_company(e, seat, Number(in, 0));
            r.done = s.done;
            r.text = s.text;
            break;
        }
        case InputKind::Rename_company: r.done = Rename_company(e, Number(in, 0), in.text); break;
        case InputKind::Typed_word: Apply_typed_word(e, static_cast<TypedWord>(Number(in, 0))); break;
        case InputKind::Seat_player: r.done = Change_seat_player(e, seat, Number(in, 0) == 2); break;
        // Answer kinds land here. Front takes them inside the rule that asks, so Apply_rule does
        // not accept them as inputs.
        default:
            r.accepted = false;
            r.text = std::string("\"") + Input_kind_info(in.kind).name + "\" is an answer, not an input of the door";
            break;
    }
    return r;
}

// With a session every input goes through it. Without one the same three checks run and the rule
// is applied directly, with no door rules, no journal and no held inputs.
InputResult Apply_input(Engine& e, const Input& in) {
    if (e.session) return e.session->Apply(in);
    InputResult refused;
    refused.accepted = false;
    if (std::string why = Input_form_error(in); !why.empty()) {
        refused.text = why;
        return refused;
    }
    if (std::string why = Input_value_error(in); !why.empty()) {
        refused.text = why;
        return refused;
    }
    if (std::string why = Contest_refusal(e.game, in); !why.empty()) {
        refused.text = why;
        return refused;
    }
    return Apply_rule(e, in);
}

// ======== the table in front: answers recorded or taken from the journal ========

class Session::Front : public Table {
public:
    // The session's front table. `shown` is the table in place before the session took over, and
    // every display call goes there unchanged.
    Front(Session& s, Table& shown) : s_(s), t_(shown) {}

    void Pump_events() override { t_.Pump_events(); }
    void Show_message(const std::string& text, const std::string& title) override { t_.Show_message(text, title); }
    void Show_dividend(const DividendNotice& notice) override { t_.Show_dividend(notice); }
    void Show_player_money() override { t_.Show_player_money(); }
    void Show_top_movers() override { t_.Show_top_movers(); }
    void Show_indicator_change(const IndicatorChange& c) override { t_.Show_indicator_change(c); }
    void Refresh_market_panel() override { t_.Refresh_market_panel(); }
    void Show_rent_visit(const RentVisit& v) override { t_.Show_rent_visit(Shown(v)); }
    void Redraw_site_owner(int company) override { t_.Redraw_site_owner(company); }
    void Redraw_site_buildings(int company) override { t_.Redraw_site_buildings(company); }
    void Show_chance_card(const ChanceCard& c) override { t_.Show_chance_card(Shown(c)); }
    void Show_water_bill(const UtilityBill& b) override { t_.Show_water_bill(Shown(b)); }
    void Show_power_bill(const UtilityBill& b) override { t_.Show_power_bill(Shown(b)); }
    void Show_vacation(const VacationTrip& v) override { t_.Show_vacation(Shown(v)); }
    void Show_bond_drawing(const BondDrawing& d) override { t_.Show_bond_drawing(Shown(d)); }
    void Show_mayor_election(const MayorElection& m) override { t_.Show_mayor_election(Shown(m)); }
    void Show_mayor_hat(int seat) override { t_.Show_mayor_hat(seat); }
    void Show_robbery(const RobberyNotice& r) override { t_.Show_robbery(Shown(r)); }
    void Show_salary(int seat, const std::string& figure) override { t_.Show_salary(seat, figure); }
    void Play_car_race(const CarRacePlayback& race) override { t_.Play_car_race(race); }
    void Dice21_cup(const Dice21Throw& t) override { t_.Dice21_cup(t); }
    void Play_sound(int number) override { t_.Play_sound(number); }
    void Wait(int ms) override { t_.Wait(ms); }
    void Animate_dice_cup(const DiceCup& cup) override { t_.Animate_dice_cup(cup); }
    void Move_token(const TokenMove& step) override { t_.Move_token(step); }
    void Close_windows(bool all) override { t_.Close_windows(all); }
    void Turn_started(int seat) override { t_.Turn_started(seat); }
    void Turn_finished(int next_seat) override { t_.Turn_finished(next_seat); }
    void Hand_over(int seat, HandOver how) override { t_.Hand_over(seat, how); }
    void Refresh_board() override { t_.Refresh_board(); }
    void Show_clock(const ClockDisplay& clock) override { t_.Show_clock(clock); }
    void Show_report() override { t_.Show_report(); }
    void Show_hall_of_fame(const HallOfFameList& list) override { t_.Show_hall_of_fame(list); }
    // Setting ended_ makes Apply, Drain_held and Step refuse any later input.
    void End_game() override {
        s_.ended_ = true;
        t_.End_game();
    }

    // ---- the answers ----

    SiteOfferAnswer Offer_site(const SiteOffer& offer) override {
        // No question is asked here, so no answer is recorded, and the offer's own computer_buys
        // decides.
        if (offer.computer || !offer.can_pay_deposit) {
            t_.Offer_site(offer);
            return {offer.computer_buys, offer.company_name};
        }
        if (!s_.replay_) {
            SiteOfferAnswer a = t_.Offer_site(offer);
            // The recorded name and the returned name are cut to the same length, so the game and
            // the journal agree.
            if (a.company_name.size() > MaxInputText) a.company_name.resize(MaxInputText);
            s_.Record_answer({offer.seat, InputKind::Site_offer, {a.buy ? 1 : 0}, a.company_name});
            return a;
        }
        Input a;
        // When the journal has no fitting answer, the site is declined and the offer's name is
        // kept.
        if (!s_.Take_answer(InputKind::Site_offer, offer.seat, a)) return {false, offer.company_name};
        // The window shows the person's choice as it shows a computer's.
        SiteOffer shown = offer;
        shown.computer = true;
        shown.computer_buys = a.numbers[0] != 0;
        shown.company_name = a.text;
        t_.Offer_site(shown);
        return {a.numbers[0] != 0, a.text};
    }

    // A computer seat's choice is the engine's: a button of its dialog
    // pressed by a person changes nothing (it would be in no journal).
    void Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) override {
        // The judge always gets the hearing's plea, whatever button the window reports.
        if (hearing.computer) return t_.Hold_court(hearing, [&](CourtPlea) { return judge(hearing.plea); });
        if (!s_.replay_) {
            bool pleaded = false;
            // Only the first plea is recorded, as 2 for Bribe and 1 for anything else; later
            // presses are judged but not journaled.
            auto plea = [&](CourtPlea p) {
                if (!pleaded) {
                    pleaded = true;
                    s_.Record_answer({Seat(), InputKind::Court_plea, {p == CourtPlea::Bribe ? 2 : 1}, {}});
                }
                return judge(p);
            };
            t_.Hold_court(hearing, plea);
            // A window closed without a plea still yields the hearing's default plea, so a
            // person's hearing always leaves exactly one Court_plea answer in the journal.
            if (!pleaded) plea(hearing.plea);
            return;
        }
        Input a;
        if (!s_.Take_answer(InputKind::Court_plea, Seat(), a)) return;
        // 2 is read back as Bribe and any other number as Confess.
        const CourtPlea chosen = a.numbers[0] == 2 ? CourtPlea::Bribe : CourtPlea::Confess;
        CourtHearing shown = hearing;
        shown.computer = true;
        shown.plea = chosen;
        t_.Hold_court(shown, [&](CourtPlea) { return judge(chosen); });
        judge(chosen);
    }

    void Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int)>& negotiate) override {
        if (talks.computer) return t_.Negotiate_salary(talks, [&](int) { return negotiate(talks.odds); });
        if (!s_.replay_) {
            bool chosen = false;
            auto odds = [&](int o) {
                if (!chosen) {
                    chosen = true;
                    // The odds are clamped to 0..100 before they are recorded and before they are
                    // used, e.g. 130 becomes 100, so the replay sees what the game used.
                    s_.Record_answer({Seat(), InputKind::Salary_odds, {std::clamp(o, 0, 100)}, {}});
                }
                return negotiate(std::clamp(o, 0, 100));
            };
            t_.Negotiate_salary(talks, odds);
            if (!chosen) odds(talks.odds);
            return;
        }
        Input a;
        if (!s_.Take_answer(InputKind::Salary_odds, Seat(), a)) return;
        const int chosen = static_cast<int>(a.numbers[0]);
        SalaryTalks shown = talks;
        shown.computer = true;
        shown.odds = chosen;
        t_.Negotiate_salary(shown, [&](int) { return negotiate(chosen); });
        negotiate(chosen);
    }

    void Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int)>& pick) override {
        if (penny.computer) return t_.Play_lucky_penny(penny, [&](int) { return pick(penny.coin); });
        if (!s_.replay_) {
            bool picked = false;
            auto coin = [&](int c) {
                if (!picked) {
                    picked = true;
                    // The coin is clamped to 1..3 for both the journal and the rule.
                    s_.Record_answer({Seat(), InputKind::Lucky_coin, {std::clamp(c, 1, 3)}, {}});
                }
                return pick(std::clamp(c, 1, 3));
            };
            t_.Play_lucky_penny(penny, coin);
            if (!picked) coin(penny.coin);
            return;
        }
        Input a;
        if (!s_.Take_answer(InputKind::Lucky_coin, Seat(), a)) return;
        const int chosen = static_cast<int>(a.numbers[0]);
        LuckyPenny shown = penny;
        shown.computer = true;
        shown.coin = chosen;
        t_.Play_lucky_penny(shown, [&](int) { return pick(chosen); });
        pick(chosen);
    }

    void Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) override {
        bool traded = false;
        // The computer trade runs at most once; for a person's tip the callback does nothing.
        auto trade = [&] {
            if (traded || !tip.computer) return;
            traded = true;
            computer_trade();
        };
        // The trade is called again after the window, so it happens even when the window closed
        // before calling it.
        if (tip.computer) {
            t_.Show_insider_tip(tip, trade);
            trade();  // the computer trades once, also when the window closed early
            return;
        }
        if (!s_.replay_) {
            // The trade button's desk deals come through the door meanwhile.
            const int outer = s_.insider_seat_;
            // While the window is open its desk deals come through the door inside a turn.
            // Door_refusal admits them for this seat only, and Take journals them as inputs. The
            // outer seat is restored afterwards for nested windows.
            s_.insider_seat_ = tip.seat;
            t_.Show_insider_tip(tip, trade);
            s_.insider_seat_ = outer;
            // Insider_closed marks where the window's deals end, so a replay knows when to stop
            // taking them.
            s_.Record_answer({tip.seat, InputKind::Insider_closed, {}, {}});
            return;
        }
        t_.Show_insider_tip(tip, trade);
        // The replay takes the deals of the window from the journal up to its Insider_closed line.
        s_.Apply_insider_deals(tip.seat);
    }

    CarRaceBets Car_race_bets(const CarRaceBetsDialog& dialog) override {
        // Only a race that can start with a person betting asks; otherwise no bets are returned
        // and nothing is recorded.
        const bool asks = dialog.can_start && !dialog.computer_only;
        if (!asks) {
            t_.Car_race_bets(dialog);
            return {};
        }
        if (!s_.replay_) {
            const CarRaceBets a = t_.Car_race_bets(dialog);
            Input in{Seat(), InputKind::Race_bets, {}, {}};
            // Two numbers per seat from 1 to Seats: the car clamped to 0..3 and the raw stake not
            // below 0. Seat 2 takes positions 2 and 3.
            for (int seat = 1; seat <= Seats; ++seat) {
                in.numbers.push_back(std::clamp(a.bet[static_cast<std::size_t>(seat)].car, 0, 3));
                in.numbers.push_back(std::max<std::int64_t>(0, a.bet[static_cast<std::size_t>(seat)].stake.raw()));
            }
            s_.Record_answer(in);
            // The bets returned are read back from the recorded input, so the clamped bets are the
            // ones played.
            return Bets_of(in);
        }
        Input a;
        if (!s_.Take_answer(InputKind::Race_bets, Seat(), a)) return {};
        const CarRaceBets bets = Bets_of(a);
        t_.Car_race_bets(With_bets_made(dialog, bets));
        return bets;
    }

    bool Dice21_decision(const Dice21View& view) override {
        if (view.computer) {
            t_.Dice21_decision(view);
            // A computer's decision is the view's own, and the window's answer is ignored.
            return view.computer_throws;
        }
        if (!s_.replay_) {
            const bool a = t_.Dice21_decision(view);
            s_.Record_answer({view.seat, InputKind::Dice21, {a ? 1 : 0}, {}});
            return a;
        }
        Input a;
        // Without a fitting answer the replay does not throw.
        if (!s_.Take_answer(InputKind::Dice21, view.seat, a)) return false;
        Dice21View shown = view;
        shown.computer = true;
        shown.computer_throws = a.numbers[0] != 0;
        t_.Dice21_decision(shown);
        return a.numbers[0] != 0;
    }

    WinnerAnswer Show_winner(const WinnerNotice& notice) override {
        if (!s_.replay_) {
            const WinnerAnswer a = t_.Show_winner(notice);
            // The winner window belongs to no seat and is recorded with seat 0.
            s_.Record_answer({0, InputKind::Winner, {static_cast<int>(a)}, {}});
            return a;
        }
        Input a;
        // open_question_ is set by Take_answer only when the journal ends exactly where the winner
        // is asked.
        const bool taken = s_.Take_answer(InputKind::Winner, 0, a);
        // A journal that ends at the winner window (sent from it) shows it too.
        if (taken || s_.open_question_ == InputKind::Winner) t_.Show_winner(notice);
        // A replay that cannot take an answer ends the game.
        if (!taken) return WinnerAnswer::End;
        return static_cast<WinnerAnswer>(a.numbers[0]);
    }

private:
    // Answers that carry no seat of their own are recorded for the player whose turn it is.
    int Seat() const { return s_.e_.game.CurrentPlayer; }

    // A replayed window presses its own OK, as it does for a computer seat.
    template <class Notice>
    Notice Shown(const Notice& notice) const {
        Notice shown = notice;
        if (s_.replay_) shown.computer = true;
        return shown;
    }

    // Reads the car and stake pairs, seat s at positions 2(s-1) and 2(s-1)+1, and stops at the
    // first incomplete pair. With 5 numbers, seat 3 would need positions 4 and 5, so seats 3 and
    // up keep their defaults.
    static CarRaceBets Bets_of(const Input& in) {
        CarRaceBets bets;
        for (int seat = 1; seat <= Seats; ++seat) {
            const auto i = static_cast<std::size_t>(2 * (seat - 1));
            if (i + 1 >= in.numbers.size()) break;
            bets.bet[static_cast<std::size_t>(seat)].car = static_cast<int>(in.numbers[i]);
            bets.bet[static_cast<std::size_t>(seat)].stake = Money::from_raw(in.numbers[i + 1]);
        }
        return bets;
    }

    Session& s_;
    Table& t_;
};

// ======== the session ========

std::uint64_t Journal_signature(const StateSignature& signature, const Xoshiro256::State& random) {
    std::array<std::uint64_t, 5> words{signature.value(), random[0], random[1], random[2], random[3]};
    return Hash64(words.data(), sizeof words);
}

// The member initialisers read e.table and e.session before the body replaces them, so shown_ and
// outer_ hold what the destructor puts back. Nested sessions unwind in the reverse order of their
// construction.
Session::Session(Engine& e, SeededRandom& random)
    : e_(e), random_(random), shown_(e.table), outer_(e.session), front_(std::make_unique<Front>(*this, *e.table)) {
    e_.table = front_.get();
    e_.session = this;
}

// The start block is loaded at construction; if it does not read, the failure is kept in error_
// and Step does nothing.
Session::Session(Engine& e, SeededRandom& random, const Journal& journal) : Session(e, random) {
    replay_ = &journal;
    Load_start(journal.start);
}

Session::~Session() {
    e_.table = shown_;
    e_.session = outer_;
}

// After loading, every item's low 32 bits are taken as the journal's view, because later S lines
// list only the items that changed.
void Session::Load_start(const StartBlock& block) {
    if (std::string why = Load_block(*replay_, block); !why.empty()) {
        Fail(0, "the start state does not read: " + why);
        return;
    }
    for (int i = 0; i < StateItemCount; ++i)
        journal_digests_[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(signature_.digests()[static_cast<std::size_t>(i)]);
}

// Returns an empty text on success, otherwise the reader's message. The reset draws from a scratch
// source seeded 0, so it leaves the game's random source untouched; that source then takes the
// block's state exactly.
std::string Session::Load_block(const Journal& journal, const StartBlock& block) {
    // The tables every reset rebuilds, then every item from the image.
    SeededRandom scratch(0);
    Random* game_random = e_.random;
    e_.random = &scratch;
    Reset_game(e_);
    e_.random = game_random;
    if (block.state) {
        RunState run;
        // The journal's first block was read with the journal and is copied here rather than read
        // again.
        Copy_state_items(block.state->game, block.state->run, e_.game, run);  // read with the journal
        e_.run = run;
    } else {
        // The image is read into a copy of the reset game, so a failed read leaves e_.game as the
        // reset made it.
        auto g = std::make_unique<Game>(e_.game);
        RunState run;
        const ImageRead read = Read_start_state(journal, block, *g, run);
        if (!read.ok) return read.message;
        e_.game = std::move(*g);
        e_.run = run;
    }
    e_.display.LargeLayout = block.large_layout;
    e_.display.ScreenWidth = block.screen_width;
    e_.log.Clear();
    random_.set_state(block.random);
    // Sets the signature's baseline, so the next update marks only what changes after this state.
    signature_.Reset(e_.game, e_.run);
    return {};
}

// ---- the door ----

std::string Session::Door_refusal(const Input& in) const {
    const Game& g = e_.game;
    const int seat = in.seat;
    const bool between_turns = busy_ == 0 && !g.TurnRunning;
    const bool person_to_play = seat == g.CurrentPlayer && seat >= 1 && seat <= Seats && g.PlayerKind[seat] == Person;
    switch (in.kind) {
        case InputKind::Turn:
            if (!between_turns || !g.AwaitingTurn || g.QuitRequested) return "a turn starts only between turns";
            if (!person_to_play) return "seat " + std::to_string(seat) + " is not the person to play";
            return {};
        case InputKind::Computer_turn:
            // A computer's turn leaves TurnRunning set: only the door's own count tells.
            if (busy_ > 0) return "a turn starts only between turns";
            if (seat != g.CurrentPlayer || seat < 1 || seat > Seats || g.PlayerKind[seat] != Computer)
                return "seat " + std::to_string(seat) + " is not the computer to play";
            return {};
        case InputKind::Clock:
        case InputKind::Quit:
        case InputKind::Typed_word: return {};
        case InputKind::Seat_player:
            if (busy_ > 0) return "who plays a seat changes only between turns";
            if (!Is_active(g, seat)) return "seat " + std::to_string(seat) + " is not in the game";
            return {};
        case InputKind::Quit_dialog:
            if (busy_ > 0 || !g.QuitRequested || !g.TurnSettled) return "the quit dialog is not due";
            return {};
        case InputKind::Quit_button:
        case InputKind::Quit_saved:
        case InputKind::Quit_closed:
            if (busy_ > 0) return "the quit dialog answers between turns";
            return {};
        default: break;
    }
    // Desk deals are admitted inside a turn only for the seat whose insider window is open.
    // Otherwise they are admitted only between turns, for the person to play, and not while that
    // seat has prison turns left.
    if (Is_desk_deal(in.kind)) {
        if (insider_seat_ != 0 && seat == insider_seat_) return {};
        if (!between_turns || !g.AwaitingTurn) return "the desks deal only between turns";
        if (!person_to_play) return "seat " + std::to_string(seat) + " is not the person to play";
        if (g.PrisonTurns[seat] >= 1) return "You can't do any business while in prison!";
        return {};
    }
    // Answers reach the game only through Front, when a rule asks for them.
    return "an answer is given where the game asks for it, not through the door";
}

// The order matters. Malformed and contest-refused inputs are turned away first, then a game that
// has ended or a replay. After that the input is forwarded or held, and only then taken.
InputResult Session::Apply(const Input& in) {
    InputResult refused;
    refused.accepted = false;
    if (std::string why = Input_form_error(in); !why.empty()) {
        refused.text = why;
        return refused;
    }
    if (std::string why = Input_value_error(in); !why.empty()) {
        refused.text = why;
        return refused;
    }
    if (std::string why = Contest_refusal(e_.game, in); !why.empty()) {
        refused.text = why;
        return refused;
    }
    if (ended_) {
        refused.text = "the game has ended";
        return refused;
    }
    if (replay_) {
        refused.text = "a replay takes its inputs from its journal";
        return refused;
    }
    // The input is sent to the host and not applied here; it comes back through Apply_ordered,
    // which sets ordering_ so it is not sent again.
    if (forward && !ordering_) {
        // A peer of a network game: the host orders every input.
        InputResult sent;
        sent.queued = true;
        sent.accepted = forward(in);
        if (!sent.accepted) sent.text = "this program does not send that input";
        return sent;
    }
    if (Is_held_while_busy(in.kind) && busy_ > 0) {
        held_.push_back(in);
        InputResult held;
        held.queued = true;
        return held;
    }
    // What was held during the last turn comes first, in its order.
    if (busy_ == 0) Drain_held();
    if (ended_) {
        refused.text = "the game has ended";
        return refused;
    }
    return Take(in);
}

// Take is also reached from Drain_held and Take_record, which skip Apply's checks, so the contest
// and door rules are checked here against the state as it is now.
InputResult Session::Take(const Input& in) {
    std::string why = Contest_refusal(e_.game, in);
    if (why.empty()) why = Door_refusal(in);
    if (!why.empty()) {
        InputResult refused;
        refused.accepted = false;
        refused.text = why;
        return refused;
    }
    // Observers see the input at the point before the step advances.
    if (taken) taken(at_, in);
    // The point: written to the journal, or already checked against it.
    if (!replay_ && journaling_) {
        // A single tick that joins the previous clock line takes no new step. Three ticks at 5.2
        // become "I 5.2 0 clock 3", and the next input stands at 5.3, just as a replay of that one
        // line advances one step.
        if (!(in.kind == InputKind::Clock && Number(in, 0) == 1 && writer_.Join_clock())) {
            writer_.Input(at_, in);
            ++at_.step;
        }
    } else {
        ++at_.step;
    }
    const bool turn = Is_turn(in.kind);
    // A turn input is written at the point of the turn before, e.g. 4.3; then at_ becomes 5.0 for
    // everything the new turn takes.
    if (turn) at_ = {at_.turn + 1, 0};

    // busy_ counts takes in progress, including answers and insider deals taken inside the rule;
    // inputs sent meanwhile are held or refused.
    ++busy_;
    InputResult r = Apply_rule(e_, in);
    --busy_;
    if (turn) Turn_signature();
    if (applied) applied(in, r);
    // after_input runs only when the outermost take ends.
    if (busy_ == 0 && after_input) after_input();
    return r;
}

// Takes the held inputs first in, first out, and stops if a take is in progress. After the game
// ends the rest are dropped. A refusal is reported through `applied` here, because Take calls it
// only for inputs it accepts and the sender was already told the input was queued.
void Session::Drain_held() {
    while (!held_.empty() && busy_ == 0) {
        const Input in = held_.front();
        held_.pop_front();
        if (ended_) continue;
        const InputResult r = Take(in);
        if (!r.accepted && applied) applied(in, r);
    }
}

// When playing, the turn's S line is written and observers get its value. In a replay the next
// record must be that S line and is checked instead.
void Session::Turn_signature() {
    signature_.Update(e_.game, e_.run);
    if (!replay_) {
        const std::uint64_t value = Journal_signature(signature_, random_.state());
        if (journaling_) writer_.Signature(at_, signature_, value);
        if (turn_signed) turn_signed(at_, value);
        return;
    }
    // After the first failure the replay checks nothing more.
    if (error_) return;
    if (next_ >= replay_->records.size() || replay_->records[next_].type != JournalRecord::Type::Signature) {
        Fail(next_ < replay_->records.size() ? replay_->records[next_].line : 0,
             "the journal has no signature line after turn " + std::to_string(at_.turn));
        return;
    }
    if (Check_signature(replay_->records[next_++])) ++turns_checked_;
}

// Compares the game with one S line. The point must match exactly. The digests the line lists are
// merged into journal_digests_, so items it leaves out keep the value of an earlier line.
bool Session::Check_signature(const JournalRecord& r) {
    if (r.at != at_) {
        Fail(r.line, "the signature line stands at " + To_string(r.at) + ", the game is at " + To_string(at_));
        return false;
    }
    for (const auto& [item, digest] : r.digests) journal_digests_[static_cast<std::size_t>(item)] = digest;
    // Stale_item finds an item whose digest changed without the signature having marked it, which
    // would make the journal's S lines miss that change.
    if (full_check) {
        const int stale = signature_.Stale_item(e_.game, e_.run);
        if (stale >= 0) {
            Fail(r.line,
                 "the signature missed a change of " + std::string(State_item_name(stale)) +
                     " (a rule writes it without marking it; see journal/signature.h)",
                 stale);
            return false;
        }
    }
    // A matching value is not enough on its own: a listed digest that disagrees means the line
    // itself was altered.
    if (r.value == Journal_signature(signature_, random_.state())) {
        // The state agrees; so must the digests the line lists.
        for (const auto& [item, digest] : r.digests) {
            if (static_cast<std::uint32_t>(signature_.digests()[static_cast<std::size_t>(item)]) == digest) continue;
            Fail(r.line,
                 "the state agrees with the journal's signature, but not with the line's digest of " +
                     std::string(State_item_name(item)) + ": the line is damaged",
                 item);
            return false;
        }
        return true;
    }
    // The value differs: the first item whose low 32 bits differ from the journal's is named. When
    // none differ, only the random source or the line remains.
    for (int i = 0; i < StateItemCount; ++i) {
        if (static_cast<std::uint32_t>(signature_.digests()[static_cast<std::size_t>(i)]) !=
            journal_digests_[static_cast<std::size_t>(i)]) {
            Fail(r.line, "the state differs from the journal's, first in " + std::string(State_item_name(i)), i);
            return false;
        }
    }
    Fail(r.line,
         "every state item agrees with the journal, but not the signature: the random source has drawn "
         "differently, or the line is damaged");
    return false;
}

// ---- answers ----

void Session::Record_answer(const Input& in) {
    if (taken) taken(at_, in);
    if (journaling_) writer_.Input(at_, in);
    ++at_.step;
}

// The next record must be an input of this kind and seat in the game's turn; its step may lie
// ahead, see Adopt_point. The record advances only on success, so a failure leaves next_ at the
// offending line.
bool Session::Take_answer(InputKind kind, int seat, Input& out) {
    if (error_) return false;
    const char* name = Input_kind_info(kind).name;
    const std::string wanted = std::string("a \"") + name + "\" answer of seat " + std::to_string(seat) + " at " + To_string(at_);
    if (next_ >= replay_->records.size()) {
        // open_question_ tells Show_winner that the journal stopped exactly at this question.
        if (!error_) open_question_ = kind;
        Fail(0, "the journal ends where the game asks for " + wanted);
        return false;
    }
    const JournalRecord& r = replay_->records[next_];
    if (r.type != JournalRecord::Type::Input || r.input.kind != kind || r.input.seat != seat || r.at.turn != at_.turn) {
        std::string found = r.type == JournalRecord::Type::Input ? "the input " + Describe(r.input) + " at " + To_string(r.at)
                                                                 : std::string("a line of another type");
        Fail(r.line, "the game asks for " + wanted + "; the journal has " + found);
        return false;
    }
    if (std::string why = Contest_refusal(e_.game, r.input); !why.empty()) {
        Fail(r.line, "the game refuses the journal's answer " + Describe(r.input) + ": " + why);
        return false;
    }
    if (!Adopt_point(r)) return false;
    ++next_;
    ++at_.step;
    out = r.input;
    return true;
}

// In a replay, takes the desk deals of an insider window from the journal while insider_seat_
// admits them inside the turn. It stops at the window's Insider_closed answer; any other record or
// the journal's end fails the replay.
void Session::Apply_insider_deals(int seat) {
    const int outer = insider_seat_;
    insider_seat_ = seat;
    while (!error_) {
        if (next_ >= replay_->records.size()) {
            Fail(0, "the journal ends inside seat " + std::to_string(seat) + "'s insider window");
            break;
        }
        const JournalRecord& r = replay_->records[next_];
        if (r.type == JournalRecord::Type::Input && r.input.kind == InputKind::Insider_closed) {
            Input closed;
            Take_answer(InputKind::Insider_closed, seat, closed);
            break;
        }
        if (r.type != JournalRecord::Type::Input || !Is_desk_deal(r.input.kind)) {
            Fail(r.line, "inside an insider window the journal may hold only desk deals and its close");
            break;
        }
        ++next_;
        Take_record(r);
    }
    insider_seat_ = outer;
}

// The journal's point for the next input: its turn must be the game's; a
// step beyond the game's means inputs are missing before it (the replay goes
// on and the next signature shows what they changed); one before it is wrong.
bool Session::Adopt_point(const JournalRecord& r) {
    if (r.at.turn != at_.turn || r.at.step < at_.step) {
        Fail(r.line, "the input " + Describe(r.input) + " stands at " + To_string(r.at) + ", the game is at " +
                         To_string(at_));
        return false;
    }
    // Only the first jump is kept; Fail adds it to any later failure so the message points at the
    // missing input. E.g. the game at 7.2 and a record at 7.4 note a jump, while a record at 7.1
    // fails.
    if (r.at.step > at_.step && gap_.empty())
        gap_ = "the journal's points jump from " + To_string(at_) + " to " + To_string(r.at) + " at line " +
               std::to_string(r.line) + ": an input is missing there";
    at_.step = r.at.step;
    return true;
}

// A refusal by the game becomes the replay's failure at the record's line. A misplaced point
// returns an empty result without taking the input.
InputResult Session::Take_record(const JournalRecord& r) {
    if (!Adopt_point(r)) return {};
    const InputResult result = Take(r.input);
    if (!result.accepted) Fail(r.line, "the game refuses the journal's input " + Describe(r.input) + ": " + result.text);
    return result;
}

// Only the first failure is kept, with the turn it happened in; later calls return at once.
void Session::Fail(int line, const std::string& message, int item) {
    if (error_) return;
    error_.failed = true;
    error_.turn = at_.turn;
    error_.line = line;
    error_.item = item;
    error_.message = gap_.empty() ? message : message + " (" + gap_ + ")";
}

// ---- a game played now ----

void Session::Start_journal(std::uint64_t seed) {
    StartBlock block;
    block.seed = seed;
    block.random = random_.state();
    block.large_layout = e_.display.LargeLayout;
    block.screen_width = e_.display.ScreenWidth;
    writer_.Start(Program_version(), block, e_.game, e_.run);
    at_ = {};
    signature_.Reset(e_.game, e_.run);
    writer_.Signature(at_, signature_, Journal_signature(signature_, random_.state()));
    journaling_ = true;
}

// Continues the journal of a saved game. The last G line with this hash wins, the text after it is
// dropped, and an R line with the current state and a new S line follow. It returns false when no
// G line matches or its offset does not fit the text.
bool Session::Continue_journal(const Journal& journal, std::uint64_t saved_hash, std::uint64_t seed) {
    const JournalRecord* saved = nullptr;
    for (const JournalRecord& r : journal.records)
        if (r.type == JournalRecord::Type::Saved && r.value == saved_hash) saved = &r;
    if (!saved) return false;
    // The text up to the end of that line.
    if (saved->end == 0 || saved->end > journal.text.size()) return false;
    writer_.Adopt(journal.text.substr(0, saved->end));
    at_ = saved->at;
    StartBlock block;
    block.seed = seed;
    block.random = random_.state();
    block.large_layout = e_.display.LargeLayout;
    block.screen_width = e_.display.ScreenWidth;
    writer_.Resumed(at_, block, e_.game, e_.run);
    signature_.Reset(e_.game, e_.run);
    writer_.Signature(at_, signature_, Journal_signature(signature_, random_.state()));
    journaling_ = true;
    return true;
}

// The hash is of the saved game's text, which is what a G line must carry for Continue_journal and
// Step to find it.
void Session::Saved() {
    // A game saved inside a turn (from the winner window) has no point to
    // continue from: opened again, it starts a journal of its own.
    if (!journaling_ || busy_ > 0) return;
    const std::string text = Write_saved_game(e_.game);
    writer_.Saved(at_, Hash64(text.data(), text.size()));
}

// The closing S line stands at the last input's point and lists the items changed since the last
// turn.
void Session::Close_journal() {
    if (!journaling_) return;
    signature_.Update(e_.game, e_.run);
    writer_.Signature(at_, signature_, Journal_signature(signature_, random_.state()));
}

// ---- a game played over the network ----

InputResult Session::Apply_ordered(const Input& in, SyncPoint at) {
    if (at != at_ || (busy_ > 0 && !(insider_seat_ != 0 && Is_desk_deal(in.kind)))) {
        InputResult refused;
        refused.accepted = false;
        refused.text = "the host took " + Describe(in) + " at " + To_string(at) + "; this game stands at " +
                       To_string(at_) + (busy_ > 0 ? " inside a turn" : "");
        return refused;
    }
    const bool outer = ordering_;
    ordering_ = true;
    InputResult r = Apply(in);
    ordering_ = outer;
    return r;
}

// Writes a journal text with only the header, the current state as start block with seed 0 and one
// S line. A separate signature hashed from all items is used, so the session's own signature_ and
// writer_ stay as they are.
std::string Session::State_text() const {
    StartBlock block;
    block.seed = 0;
    block.random = random_.state();
    block.large_layout = e_.display.LargeLayout;
    block.screen_width = e_.display.ScreenWidth;
    JournalWriter w;
    w.Start(Program_version(), block, e_.game, e_.run);
    StateSignature signature;
    signature.Hash_all(e_.game, e_.run);
    w.Signature(at_, signature, Journal_signature(signature, random_.state()));
    return w.text();
}

// Loads the state's start block into the engine, then writes on from the given journal text at
// `at`. Held inputs are dropped and an ended game is opened again. It returns the refusal or load
// failure as text, empty on success.
std::string Session::Follow(const Journal& state, std::string journal, SyncPoint at) {
    if (replay_) return "a replay follows its own journal";
    if (busy_ > 0) return "a turn is being played";
    if (std::string why = Load_block(state, state.start); !why.empty()) return why;
    writer_.Adopt(std::move(journal));
    at_ = at;
    held_.clear();
    ended_ = false;
    journaling_ = true;
    return {};
}

// ---- a journal played again ----

void Session::Restart() {
    if (!replay_ || busy_ > 0) return;
    next_ = 0;
    at_ = {};
    ended_ = false;
    error_ = {};
    open_question_.reset();
    gap_.clear();
    turns_checked_ = 0;
    held_.clear();
    Load_start(replay_->start);
}

// A session that is not replaying counts as done.
bool Session::done() const { return !replay_ || next_ >= replay_->records.size(); }

bool Session::Step() {
    if (!replay_ || error_ || done()) return false;
    const JournalRecord& r = replay_->records[next_++];
    switch (r.type) {
        case JournalRecord::Type::Input:
            // An answer is taken by Front inside the input that asks for it; finding one here
            // means the game did not ask.
            if (Input_kind_info(r.input.kind).answer) {
                Fail(r.line, "the journal has the answer " + Describe(r.input) + " at " + To_string(r.at) +
                                 " where the game asks for none");
                break;
            }
            if (ended_) {
                Fail(r.line, "the journal goes on with " + Describe(r.input) + " after the game has ended");
                break;
            }
            Take_record(r);
            break;
        case JournalRecord::Type::Signature:
            // The update comes first so the check sees the state as it stands now, e.g. at the
            // journal's closing S line.
            signature_.Update(e_.game, e_.run);
            Check_signature(r);
            break;
        case JournalRecord::Type::Saved: {
            // The game the replay has reached is saved to text and hashed like the G line's game.
            const std::string text = Write_saved_game(e_.game);
            if (Hash64(text.data(), text.size()) != r.value)
                Fail(r.line, "the game saved at " + To_string(r.at) + " is not the game the replay has reached");
            break;
        }
        case JournalRecord::Type::Resumed:
            // The R line carries the point, and the game reloads from its block; the S line after
            // it is checked by the next step.
            at_ = r.at;
            ended_ = false;
            Load_start(r.start);
            break;
    }
    return !error_;
}

// Stops before the turn input that would begin the turn after `turn`. With turn 3 the replay ends
// with turn 3, its S line and the inputs between turns taken, just before turn 4 begins.
bool Session::Run_to_turn(std::int64_t turn) {
    while (!done() && !error_) {
        // Past that turn: stop before the next one begins.
        const JournalRecord& r = replay_->records[next_];
        if (at_.turn >= turn && r.type == JournalRecord::Type::Input && Is_turn(r.input.kind)) break;
        if (!Step()) break;
    }
    return !error_;
}

// Steps until the journal ends or the first failure, which the return value reports.
bool Session::Run() {
    while (Step()) {
    }
    return !error_;
}

}  // namespace vm
