// Games played through the door with a journal, and their replays: two
// persons (whose answers a scripted table gives) and two computers, set up as
// the new-game dialogs set up a game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/random.h"
#include "engine.h"
#include "game_run.h"
#include "journal/session.h"
#include "sim_table.h"
#include "state/saved_game.h"
#include "turn/turn.h"

namespace vm::testing {

// Answers for the persons as a player might give them, varied by the turn so
// every kind of answer takes both of its values over a game.
class PersonTable : public sim::SimTable {
public:
    int asked = 0;  // answers given
    SiteOfferAnswer Offer_site(const SiteOffer& offer) override {
        if (offer.computer || !offer.can_pay_deposit) return SimTable::Offer_site(offer);
        ++asked;
        return {asked % 3 != 0, "Company " + std::to_string(asked)};
    }
    void Hold_court(const CourtHearing& h, const std::function<CourtVerdict(CourtPlea)>& judge) override {
        if (h.computer) return SimTable::Hold_court(h, judge);
        ++asked;
        judge(asked % 2 ? CourtPlea::Bribe : CourtPlea::Confess);
    }
    void Negotiate_salary(const SalaryTalks& t, const std::function<SalaryOutcome(int)>& negotiate) override {
        if (t.computer) return SimTable::Negotiate_salary(t, negotiate);
        ++asked;
        negotiate(20 + 20 * (asked % 4));
    }
    void Play_lucky_penny(const LuckyPenny& p, const std::function<LuckyPennyResult(int)>& pick) override {
        if (p.computer) return SimTable::Play_lucky_penny(p, pick);
        ++asked;
        pick(1 + asked % 3);
    }
    CarRaceBets Car_race_bets(const CarRaceBetsDialog& d) override {
        CarRaceBets bets;
        if (!d.can_start || d.computer_only) return bets;
        ++asked;
        for (const CarRaceRow& row : d.rows)
            if (row.person && row.enabled) bets.bet[static_cast<std::size_t>(row.seat)] = {1 + asked % 3, Money(10000)};
        return bets;
    }
    bool Dice21_decision(const Dice21View& v) override {
        if (v.computer) return v.computer_throws;
        ++asked;
        return v.total < 14;
    }
    WinnerAnswer Show_winner(const WinnerNotice& n) override {
        SimTable::Show_winner(n);
        return n.continue_offered ? WinnerAnswer::Continue : WinnerAnswer::End;
    }
};

// A recorded game: its journal and its saved game at the end.
struct Recorded {
    std::string journal;
    std::string saved;
    int deals = 0;  // desk deals the persons made
};

class JournalGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sim::Load_city(std::filesystem::path(VELLMARK_SOURCE_DIR) / "data" / "company.txt", city), "");
    }

    // Seats 1 and 3 persons, 2 and 4 computers; `turns` turns through the
    // door, the persons trading shares and borrowing between their turns.
    Recorded Play(std::uint64_t seed, int turns) {
        SeededRandom random(seed);
        PersonTable table;
        Engine e(random, table);
        e.options.SoundOn = false;
        sim::NewGame setup;
        for (int s = 1; s <= Seats; ++s) setup.seats.push_back({"Seat " + std::to_string(s), {}});
        EXPECT_EQ(sim::Set_up_new_game(e, city, setup), "");
        for (int s : {1, 3}) e.game.PlayerKind[s] = e.game.PlayerKindAtStart[s] = Person;
        Hand_over_to(e, e.game.CurrentPlayer);

        Recorded out;
        Session session(e, random);
        session.Start_journal(seed);
        for (int t = 0; t < turns && !session.ended(); ++t) {
            const int seat = e.game.CurrentPlayer;
            if (e.game.PlayerKind[seat] == Person) {
                const int company = 1 + (t * 7) % Companies;
                if (Apply_input(e, {seat, InputKind::Stock_trade, {company, 1 + t % 2, 10 + t % 5}, {}}).done) ++out.deals;
                if (t % 5 == 0 && Apply_input(e, {seat, InputKind::Borrow, {}, "1,000,000"}).done) ++out.deals;
                EXPECT_TRUE(Apply_input(e, {seat, InputKind::Turn, {}, {}}).accepted);
            } else {
                EXPECT_TRUE(Apply_input(e, {seat, InputKind::Computer_turn, {}, {}}).accepted);
            }
        }
        session.Close_journal();
        out.journal = session.journal_text();
        out.saved = Write_saved_game(e.game);
        return out;
    }

    // A replay of `text`: where it stopped and the saved game it ends in.
    struct Replayed {
        JournalRead read;
        ReplayError error;
        std::string saved;
        std::unique_ptr<Game> game;
        RunState run;
    };
    static Replayed Replay(const std::string& text, std::int64_t to_turn = -1) {
        Replayed out;
        Journal journal;
        out.read = Read_journal(text, journal);
        if (!out.read) return out;
        SeededRandom random(0);
        NullTable table;
        Engine e(random, table);
        e.options.SoundOn = false;
        Session session(e, random, journal);
        session.full_check = true;
        if (to_turn >= 0) session.Run_to_turn(to_turn);
        else session.Run();
        out.error = session.error();
        out.saved = Write_saved_game(e.game);
        out.game = std::make_unique<Game>(e.game);
        out.run = e.run;
        return out;
    }

    sim::City city;
};

}  // namespace vm::testing
