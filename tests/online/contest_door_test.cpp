// The door of a contest game: what a person playing for the Hall of Fame may
// not give (the hidden typed words, a seat handed to another kind of player,
// a deal or an answer for the computer's seat) is refused by the engine for
// every front end, with a session journaling the game and without one, and
// leaves the state as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine.h"
#include "game_run.h"
#include "journal/session.h"
#include "market/warm_up.h"
#include "sim_table.h"
#include "state/company_file.h"
#include "state/new_game.h"
#include "state/reset.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "turn/turn.h"

namespace vm {
namespace {

struct ContestSetup {
    SeededRandom random{7};
    sim::SimTable table;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(random, table);

    explicit ContestSetup(const sim::City& city) {
        Engine& e = *engine;
        e.options.SoundOn = false;
        e.data_dir = city.path;
        Reset_game(e);
        Read_company_text(e.game, city.text, e.display.LargeLayout);
        Market_warm_up(e);
        PlayersSetup players;
        Set_default_values(players, random);
        Set_hall_of_fame(players, true, random);
        Edit_name(players, 0, "Ann");
        EXPECT_TRUE(Accept_players(e, players).ok);
        Read_company_text(e.game, city.text, e.display.LargeLayout);
        Start_contest_game(e);
        sim::Prepare_board(e);
    }
};

TEST(ContestDoor, InputsAContestGameCannotTakeAreRefusedWithAndWithoutASession) {
    sim::City city;
    ASSERT_EQ(sim::Load_city(std::filesystem::path(VELLMARK_SOURCE_DIR) / "data" / "company.txt", city), "");
    struct Case {
        const char* what;
        Input in;
        const char* why;
    };
    const Case cases[] = {
        {"the credit word", {0, InputKind::Typed_word, {1}, {}}, "typed word"},
        {"the word that takes time", {0, InputKind::Typed_word, {2}, {}}, "typed word"},
        {"the word that adds time", {0, InputKind::Typed_word, {3}, {}}, "typed word"},
        {"the car race word", {0, InputKind::Typed_word, {4}, {}}, "typed word"},
        {"the computer's seat to a person", {2, InputKind::Seat_player, {1}, {}}, "keep their players"},
        {"the person's seat to the computer", {1, InputKind::Seat_player, {2}, {}}, "keep their players"},
        {"a share deal for the computer", {2, InputKind::Stock_trade, {1, 1, 100}, {}}, "not the contest game's person"},
        {"a loan for the computer", {2, InputKind::Borrow, {}, "1000000"}, "not the contest game's person"},
        {"the computer's timer for the person", {1, InputKind::Computer_turn, {}, {}}, "not the contest game's computer"},
    };
    for (const bool journaled : {true, false}) {
        for (const Case& c : cases) {
            ContestSetup s(city);
            Engine& e = *s.engine;
            ASSERT_TRUE(Is_contest_game(e.game));
            std::unique_ptr<Session> session;
            if (journaled) {
                session = std::make_unique<Session>(e, s.random);
                session->Start_journal(7);
            }
            const Game before = e.game;
            const InputResult r = Apply_input(e, c.in);
            EXPECT_FALSE(r.accepted) << c.what << (journaled ? " (journaled)" : "");
            EXPECT_NE(r.text.find(c.why), std::string::npos) << c.what << ": " << r.text;
            EXPECT_EQ(e.game.Cash[1], before.Cash[1]) << c.what;
            EXPECT_EQ(e.game.TimeLeftMinutes, before.TimeLeftMinutes) << c.what;
            EXPECT_EQ(e.game.PlayerKind[1], Person) << c.what;
            EXPECT_EQ(e.game.PlayerKind[2], Computer) << c.what;
            if (journaled) {
                const std::string& j = session->journal_text();
                EXPECT_EQ(j.find("\nI "), std::string::npos) << c.what << ": a refused input is journaled";
            }
        }
    }

    // The contest game's own inputs are taken; the same word in a game not
    // played for the Hall of Fame is too.
    {
        ContestSetup s(city);
        EXPECT_TRUE(Apply_input(*s.engine, {1, InputKind::Turn, {}, {}}).accepted);
        EXPECT_TRUE(Apply_input(*s.engine, {0, InputKind::Clock, {1}, {}}).accepted);
    }
    ContestSetup s(city);
    Engine& e = *s.engine;
    e.game.ContestMode = 0;
    const int seat = e.game.CurrentPlayer;
    const Money cash = e.game.Cash[seat];
    EXPECT_TRUE(Apply_input(e, {0, InputKind::Typed_word, {1}, {}}).accepted);
    EXPECT_EQ(e.game.Cash[seat], cash + Money(10'000'000));
}

}  // namespace
}  // namespace vm
