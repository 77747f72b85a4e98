// A Table for tests: records everything the engine shows.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>
#include <functional>
#include <utility>

#include "table.h"

namespace vm::testing {

// Implements each Table callback by recording what the engine passes, so a test can read back
// messages, notices and refresh counts afterwards. Callbacks that need a person's answer take it
// from the front of a deque the test fills beforehand. They throw std::logic_error when that deque
// is empty, so the test fails at the point where the engine asked. Where a notice says a computer
// acts, or an offer cannot be paid or started, the callback answers from the notice itself and
// uses no queued answer. The counter fields only count calls.
class RecordingTable : public Table {
public:
    // One Show_message call, with its text and title as passed.
    struct Message {
        std::string text, title;
    };
    std::vector<Message> messages;
    std::vector<DividendNotice> dividends;
    std::vector<IndicatorChange> indicator_changes;
    // Counters for the callbacks that carry no data; each call adds one.
    int pumps = 0, money_refreshes = 0, top_mover_refreshes = 0, market_refreshes = 0;

    void Pump_events() override { ++pumps; }
    // Runs while a message shows (what the windows' timers may do meanwhile).
    std::function<void()> while_message;
    void Show_message(const std::string& text, const std::string& title) override {
        messages.push_back({text, title});
        // The hook runs after the message has been recorded, so it can already see it in messages;
        // an empty function is skipped.
        if (while_message) while_message();
    }
    void Show_dividend(const DividendNotice& n) override { dividends.push_back(n); }
    void Show_player_money() override { ++money_refreshes; }
    void Show_top_movers() override { ++top_mover_refreshes; }
    void Show_indicator_change(const IndicatorChange& c) override { indicator_changes.push_back(c); }
    void Refresh_market_panel() override { ++market_refreshes; }

    // ---- sites: purchase offers, visits, board redraws ----
    std::vector<SiteOffer> site_offers;
    // A person's answers to the purchase offer, taken in order.
    std::deque<SiteOfferAnswer> site_offer_answers;
    std::vector<RentVisit> rent_visits;
    std::vector<int> redrawn_site_owners, redrawn_site_buildings;

    SiteOfferAnswer Offer_site(const SiteOffer& offer) override {
        site_offers.push_back(offer);
        // A computer's offer, or one whose deposit cannot be paid, is answered from the offer
        // itself: buy as computer_buys says, under the offer's company name, with no queued answer
        // used.
        if (offer.computer || !offer.can_pay_deposit) return {offer.computer_buys, offer.company_name};
        if (site_offer_answers.empty()) throw std::logic_error("a person's answer to the site offer was needed");
        SiteOfferAnswer answer = site_offer_answers.front();
        site_offer_answers.pop_front();
        return answer;
    }
    void Show_rent_visit(const RentVisit& visit) override { rent_visits.push_back(visit); }
    void Redraw_site_owner(int company) override { redrawn_site_owners.push_back(company); }
    void Redraw_site_buildings(int company) override { redrawn_site_buildings.push_back(company); }

    // ---- event squares: chance card, water, power, vacation, court, bond
    // drawing, mayor, robbery, salary negotiation, lucky penny ----
    std::vector<ChanceCard> chance_cards;
    std::vector<UtilityBill> water_bills, power_bills;
    std::vector<VacationTrip> vacations;
    std::vector<CourtHearing> hearings;
    std::vector<CourtVerdict> verdicts;
    std::deque<CourtPlea> court_pleas;  // a person's buttons, in order
    std::vector<BondDrawing> bond_drawings;
    std::vector<MayorElection> mayor_elections;
    std::vector<int> mayor_hats;
    std::vector<RobberyNotice> robberies;
    std::vector<SalaryTalks> salary_talks;
    std::vector<SalaryOutcome> salary_outcomes;
    std::deque<int> salary_odds;  // a person's slider settings, in order
    std::vector<std::pair<int, std::string>> salary_figures;
    std::vector<LuckyPenny> lucky_pennies;
    std::vector<LuckyPennyResult> lucky_results;
    std::deque<int> coin_picks;  // a person's coins, in order

    template <class T>
    static T Take_event_answer(std::deque<T>& answers, const char* what) {
        if (answers.empty()) throw std::logic_error(std::string("no person's answer queued for the ") + what);
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Show_chance_card(const ChanceCard& c) override { chance_cards.push_back(c); }
    void Show_water_bill(const UtilityBill& b) override { water_bills.push_back(b); }
    void Show_power_bill(const UtilityBill& b) override { power_bills.push_back(b); }
    void Show_vacation(const VacationTrip& t) override { vacations.push_back(t); }
    void Hold_court(const CourtHearing& h, const std::function<CourtVerdict(CourtPlea)>& judge) override {
        hearings.push_back(h);
        // A computer's plea comes from the hearing and a person's from court_pleas. What gets
        // recorded is the judge's verdict, not the plea.
        verdicts.push_back(judge(h.computer ? h.plea : Take_event_answer(court_pleas, "court")));
    }
    void Show_bond_drawing(const BondDrawing& d) override { bond_drawings.push_back(d); }
    void Show_mayor_election(const MayorElection& m) override { mayor_elections.push_back(m); }
    void Show_mayor_hat(int seat) override { mayor_hats.push_back(seat); }
    void Show_robbery(const RobberyNotice& r) override { robberies.push_back(r); }
    void Negotiate_salary(const SalaryTalks& t, const std::function<SalaryOutcome(int)>& negotiate) override {
        salary_talks.push_back(t);
        // The computer's value comes from t.odds and a person's from salary_odds; the outcome that
        // negotiate returns is recorded.
        salary_outcomes.push_back(negotiate(t.computer ? t.odds : Take_event_answer(salary_odds, "salary negotiation")));
    }
    void Show_salary(int seat, const std::string& figure) override { salary_figures.emplace_back(seat, figure); }
    void Play_lucky_penny(const LuckyPenny& p, const std::function<LuckyPennyResult(int)>& pick) override {
        lucky_pennies.push_back(p);
        // A computer's coin comes from p.coin and a person's from coin_picks; the result of pick
        // is recorded.
        lucky_results.push_back(pick(p.computer ? p.coin : Take_event_answer(coin_picks, "lucky penny")));
    }

    // ---- insider tips ----
    std::vector<InsiderTip> insider_tips;
    void Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) override {
        insider_tips.push_back(tip);
        // computer_trade runs at once, and only for a computer's tip; a person's tip is only
        // recorded.
        if (tip.computer) computer_trade();
    }

    // ---- car race and dice game 21 ----
    std::vector<CarRaceBetsDialog> car_race_dialogs;
    std::deque<CarRaceBets> car_race_answers;  // a person's bets, one per dialog that can start
    std::vector<CarRacePlayback> car_races;
    std::vector<Dice21View> dice21_views;
    std::deque<bool> dice21_answers;  // a person's choice: true throw, false stop
    std::vector<Dice21Throw> dice21_throws;

    CarRaceBets Car_race_bets(const CarRaceBetsDialog& dialog) override {
        car_race_dialogs.push_back(dialog);
        // A dialog that only computers bet in, or one that cannot start, gets empty bets without
        // using car_race_answers.
        if (dialog.computer_only || !dialog.can_start) return {};
        if (car_race_answers.empty()) throw std::logic_error("car race: no bets queued for the persons");
        CarRaceBets answer = car_race_answers.front();
        car_race_answers.pop_front();
        return answer;
    }
    void Play_car_race(const CarRacePlayback& race) override { car_races.push_back(race); }
    bool Dice21_decision(const Dice21View& view) override {
        dice21_views.push_back(view);
        // A computer's choice is view.computer_throws; a person's comes from dice21_answers.
        if (view.computer) return view.computer_throws;
        if (dice21_answers.empty()) throw std::logic_error("dice 21: no choice queued for the person");
        bool answer = dice21_answers.front();
        dice21_answers.pop_front();
        return answer;
    }
    void Dice21_cup(const Dice21Throw& t) override { dice21_throws.push_back(t); }

    // ---- the turn engine ----
    std::vector<int> sounds;
    std::vector<int> waits;  // milliseconds
    std::vector<DiceCup> dice_cups;
    std::vector<TokenMove> token_moves;
    std::vector<bool> closed_windows;  // the `all` of each Close_windows
    std::vector<int> turns_started, turns_finished;
    // One Hand_over call: the seat and how the turn is handed over.
    struct HandOverCall {
        int seat = 0;
        HandOver how = HandOver::Person;
    };
    std::vector<HandOverCall> hand_overs;
    std::vector<ClockDisplay> clocks;
    std::vector<WinnerNotice> winners;
    std::deque<WinnerAnswer> winner_answers;  // queued by a test; none queued fails the test
    std::vector<HallOfFameList> halls_of_fame;
    // Call counts for board refreshes, reports and game ends.
    int board_refreshes = 0, reports = 0, game_ends = 0;

    void Play_sound(int number) override { sounds.push_back(number); }
    // Waits are recorded but not slept, so tests run without delay.
    void Wait(int milliseconds) override { waits.push_back(milliseconds); }
    void Animate_dice_cup(const DiceCup& cup) override { dice_cups.push_back(cup); }
    void Move_token(const TokenMove& step) override { token_moves.push_back(step); }
    void Close_windows(bool all) override { closed_windows.push_back(all); }
    void Turn_started(int seat) override { turns_started.push_back(seat); }
    void Turn_finished(int next_seat) override { turns_finished.push_back(next_seat); }
    void Hand_over(int seat, HandOver how) override { hand_overs.push_back({seat, how}); }
    void Refresh_board() override { ++board_refreshes; }
    void Show_clock(const ClockDisplay& clock) override { clocks.push_back(clock); }
    // Every winner notice takes a queued answer, whether the seat is a computer or a person.
    WinnerAnswer Show_winner(const WinnerNotice& notice) override {
        winners.push_back(notice);
        if (winner_answers.empty()) throw std::logic_error("the winner window needs an answer; none was queued");
        const WinnerAnswer answer = winner_answers.front();
        winner_answers.pop_front();
        return answer;
    }
    void Show_report() override { ++reports; }
    void Show_hall_of_fame(const HallOfFameList& list) override { halls_of_fame.push_back(list); }
    void End_game() override { ++game_ends; }

    // ---- further dialogs and waits: add new members above this line ----
};

}  // namespace vm::testing
