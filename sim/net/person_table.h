// The simulator's person at a network game: a table that answers every
// dialog the way a plain, steady player would, so a person's seat can be
// played without a window (tests and benchmarks of network games).
//
//   a free site: bought (the name kept); the court: a confession, a bribe
//   on odd turns; the salary: odds 40; the lucky penny: coin 1, 2, 3 by the
//   turn; dice 21: throw below 16; the car race: $50,000 on a car by the turn
//   for its own seat (no bet when asked again after a refusal); the insider
//   window: closed at once.
//
// `on_asked` runs before each answer (a test can make the program leave
// there, in the middle of a turn).
#pragma once

#include <functional>

#include "engine.h"
#include "journal/session.h"
#include "sim_table.h"

namespace vm::sim {

class PersonTable : public SimTable {
public:
    // The engine it answers for (set once the engine is made).
    const Engine* engine = nullptr;
    std::function<void()> on_asked;

    SiteOfferAnswer Offer_site(const SiteOffer& offer) override {
        if (offer.computer || !offer.can_pay_deposit) return SimTable::Offer_site(offer);
        Asked();
        return {true, offer.company_name};
    }
    void Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) override {
        if (hearing.computer) return SimTable::Hold_court(hearing, judge);
        Asked();
        judge(Turn() % 2 == 1 ? CourtPlea::Bribe : CourtPlea::Confess);
    }
    void Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int)>& negotiate) override {
        if (talks.computer) return SimTable::Negotiate_salary(talks, negotiate);
        Asked();
        negotiate(40);
    }
    void Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int)>& pick) override {
        if (penny.computer) return SimTable::Play_lucky_penny(penny, pick);
        Asked();
        pick(static_cast<int>(1 + Turn() % 3));
    }
    void Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) override {
        if (!tip.computer) Asked();
        SimTable::Show_insider_tip(tip, computer_trade);
    }
    CarRaceBets Car_race_bets(const CarRaceBetsDialog& dialog) override {
        if (!dialog.can_start || dialog.computer_only) return SimTable::Car_race_bets(dialog);
        Asked();
        CarRaceBets bets;
        const std::int64_t turn = Turn();
        if (turn == last_bet_turn_) return bets;  // asked again after a refusal: no bet
        last_bet_turn_ = turn;
        const int seat = engine ? engine->game.CurrentPlayer : 0;
        for (const CarRaceRow& row : dialog.rows)
            if (row.person && row.enabled && row.seat == seat && seat >= 1 && seat <= Seats) {
                bets.bet[static_cast<std::size_t>(seat)].car = static_cast<int>(1 + turn % 3);
                bets.bet[static_cast<std::size_t>(seat)].stake = Money::whole(50000);
            }
        return bets;
    }
    bool Dice21_decision(const Dice21View& view) override {
        if (view.computer) return SimTable::Dice21_decision(view);
        Asked();
        return view.can_throw && view.total < 16;
    }

private:
    std::int64_t Turn() const { return engine && engine->session ? engine->session->at().turn : 0; }
    void Asked() {
        if (on_asked) on_asked();
    }
    std::int64_t last_bet_turn_ = -1;
};

}  // namespace vm::sim
