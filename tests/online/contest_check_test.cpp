// The server's check of a contest game's journal: a genuine game passes with
// seat 1's fortune, and a forged fortune, another game's journal or a
// journal changed anywhere do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "commands.h"
#include "contest_game.h"
#include "game_run.h"
#include "engine.h"
#include "journal/journal_file.h"
#include "journal/session.h"
#include "online/contest_check.h"
#include "online/submission.h"

namespace vm {
namespace {

class ContestCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        city = new sim::City;
        ASSERT_EQ(sim::Load_city(std::filesystem::path(VELLMARK_SOURCE_DIR) / "data" / "company.txt", *city), "");
        // Seed 1: seat 1 ends the computer's money after some 490 turns.
        game = new sim::ContestGame(sim::Play_contest_game(*city, 1, "Ann B. Smith"));
        ASSERT_TRUE(game->offered) << "the scripted contest game of seed 1 no longer reaches the Hall of Fame";
    }
    static void TearDownTestSuite() {
        delete game;
        delete city;
    }
    static HallOfFameForm Form(const std::string& journal) {
        return {"Ann B. Smith", game->fortune, Verification_code(journal), {}};
    }
    // The journal with the first occurrence of `from` after `after` replaced.
    static std::string Changed(const std::string& text, const std::string& after, const std::string& from,
                               const std::string& to) {
        std::string t = text;
        const std::size_t at = t.find(from, t.find(after));
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    }

    static sim::City* city;
    static sim::ContestGame* game;
};
sim::City* ContestCheckTest::city = nullptr;
sim::ContestGame* ContestCheckTest::game = nullptr;

TEST_F(ContestCheckTest, GenuineContestGamePassesWithSeatOnesFortune) {
    EXPECT_GT(game->fortune, OnlineFortuneFloor);
    ContestCheck c;
    EXPECT_EQ(Check_submission(Form(game->journal), game->journal, city->text, &c), "");
    EXPECT_TRUE(c.ok) << c.reason;
    EXPECT_EQ(c.name, "Ann B. Smith");
    EXPECT_EQ(c.fortune, game->fortune);
    EXPECT_EQ(c.turns, game->turns);
    EXPECT_GE(c.clock_seconds, c.turns - 1);
}

TEST_F(ContestCheckTest, ForgedOrChangedSubmissionsAreRefused) {
    const std::string& j = game->journal;
    struct Case {
        const char* what;
        std::string journal;
        HallOfFameForm form;
        const char* why;
    };
    HallOfFameForm richer = Form(j);
    richer.fortune += 1;
    HallOfFameForm other_name = Form(j);
    other_name.name = "Bo";
    HallOfFameForm other_code = Form(j);
    other_code.code = "000000000000";
    // A journal changed after its start, with the code of the changed text.
    const std::string more_money = Changed(j, "\nstate\n", "Cash 0 30000000", "Cash 0 90000000");
    const std::string longer_clock = Changed(j, "\nI ", "clock 1", "clock 7");
    std::string first_turn = j;
    first_turn.replace(first_turn.find(" turn\n"), 6, " computer\n");  // seat 1 played as the computer
    const std::string other_seed = Changed(j, "", "\nseed 1\n", "\nseed 2\n");
    const std::string cut = j.substr(0, j.rfind("\nI ", j.size() / 2) + 1);  // before the game has ended
    const Case cases[] = {
        {"a fortune above the game's", j, richer, "fortune is not"},
        {"another name", j, other_name, "name is not"},
        {"a code of another journal", j, other_code, "code is not"},
        {"more starting money", more_money, Form(more_money), "does not start as a new contest game"},
        {"another seed", other_seed, Form(other_seed), "does not follow from its seed"},
        {"a clock tick changed", longer_clock, Form(longer_clock), "does not replay"},
        {"a person's turn changed", first_turn, Form(first_turn), "not the contest game's computer"},
        {"a journal cut before the end", cut, Form(cut), "has not ended"},
    };
    for (const Case& c : cases) {
        const std::string why = Check_submission(c.form, c.journal, city->text);
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(ContestCheckTest, JournalsOfOtherGamesAreRefused) {
    // A game of two computers (type 3, 60 minutes) that ran to its end.
    SeededRandom random(3);
    sim::SimTable table;
    Engine e(random, table);
    e.options.SoundOn = false;
    sim::NewGame setup;
    setup.seats = {{"Ann", "30000000"}, {"Bo", "30000000"}};
    setup.type = 3;
    setup.minutes = "60";
    ASSERT_EQ(sim::Set_up_new_game(e, *city, setup), "");
    Session session(e, random);
    session.Start_journal(3);
    for (int t = 0; t < 2000 && !session.ended(); ++t) {
        Apply_input(e, {e.game.CurrentPlayer, InputKind::Computer_turn, {}, {}});
        if (!session.ended()) Apply_input(e, {0, InputKind::Clock, {1}, {}});
    }
    ASSERT_TRUE(session.ended());
    session.Close_journal();
    const ContestCheck c = Check_contest_journal(session.journal_text(), city->text);
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.reason.find("does not start as a new contest game"), std::string::npos) << c.reason;

    // Neither is a file that is no journal, nor a contest game played with another city.
    EXPECT_NE(Check_contest_journal("vellmark-journal 3\n", city->text).reason.find("cannot be read"), std::string::npos);
    std::string city_changed = city->text;
    const std::size_t price = city_changed.find("\", 1, 180, ");
    ASSERT_NE(price, std::string::npos);
    city_changed.replace(price, 8, "\", 1, 181, ");
    EXPECT_FALSE(Check_contest_journal(game->journal, city_changed).ok);
}

TEST_F(ContestCheckTest, GamePlayedFasterThanItsClockIsRefused) {
    // The same game with its clock held back: the ticks of the last 100 turns are gone.
    std::string j = game->journal;
    int removed = 0;
    for (std::size_t at = j.rfind(" clock 1\n"); at != std::string::npos && removed < 100; at = j.rfind(" clock 1\n", at)) {
        const std::size_t line = j.rfind('\n', at) + 1;
        j.erase(line, j.find('\n', at) + 1 - line);
        ++removed;
    }
    const ContestCheck c = Check_contest_journal(j, city->text);
    EXPECT_NE(c.reason.find("more turns than its clock"), std::string::npos) << c.reason;
}


// A contest game takes only what an honest person gives: each journal below
// is the genuine one with one change, and is refused before it is replayed,
// naming the line of the change.
TEST_F(ContestCheckTest, ForgedContestInputsAreRefusedNamingTheirLine) {
    const std::string& j = game->journal;
    const std::size_t first_input = j.find("\nI ") + 1;
    const auto line_at = [&](std::size_t at) { return 1 + std::count(j.begin(), j.begin() + std::ptrdiff_t(at), '\n'); };
    // `lines` inserted before the first input.
    const auto inserted = [&](const std::string& lines) { return j.substr(0, first_input) + lines + j.substr(first_input); };
    std::string credit_words;
    for (int i = 0; i < 20; ++i) credit_words += "I 0.0 0 word 1\n";
    const std::size_t clock = j.find(" clock 1\n");
    ASSERT_NE(clock, std::string::npos);
    std::string long_clock = j;
    long_clock.replace(clock, 9, " clock 3700\n");
    struct Case {
        const char* what;
        std::string journal;
        std::int64_t line;
        const char* why;
    };
    const std::int64_t first = line_at(first_input);
    const Case cases[] = {
        {"20 credit words before turn 1", inserted(credit_words), first, "takes no typed word"},
        {"a word that adds time", inserted("I 0.0 0 word 3\n"), first, "takes no typed word"},
        {"the car race word", inserted("I 0.0 0 word 4\n"), first, "takes no typed word"},
        {"the computer's seat handed to a person", inserted("I 0.0 2 seat-player 1\n"), first, "keep their players"},
        {"the person's seat handed to the computer", inserted("I 0.0 1 seat-player 2\n"), first, "keep their players"},
        {"a deal for the computer's seat", inserted("I 0.0 2 trade 1 1 100\n"), first, "not the contest game's person"},
        {"an answer for the computer's seat", inserted("I 0.0 2 plea 2\n"), first, "not the contest game's person"},
        {"the computer's timer for the person", inserted("I 0.0 1 computer\n"), first, "not the contest game's computer"},
        {"a car race bet for the computer's seat", inserted("I 0.0 2 bets 0 0 1 100000 0 0 0 0\n"), first, "nobody bets for it"},
        {"a clock past the hour", long_clock, line_at(clock), "past the contest game's 3600 seconds"},
    };
    for (const Case& c : cases) {
        const std::string why = Check_submission(Form(c.journal), c.journal, city->text);
        EXPECT_NE(why.find("line " + std::to_string(c.line) + ": "), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }

    // The engine's door refuses the same input when the journal is replayed
    // as it stands, whoever plays it.
    Journal journal;
    ASSERT_TRUE(Read_journal(inserted("I 0.0 0 word 1\n"), journal));
    SeededRandom random(0);
    sim::SimTable table;
    Engine e(random, table);
    e.options.SoundOn = false;
    Session replay(e, random, journal);
    EXPECT_FALSE(replay.Run());
    EXPECT_EQ(replay.error().line, first);
    EXPECT_NE(replay.error().message.find("takes no typed word"), std::string::npos) << replay.error().message;
    EXPECT_EQ(e.game.Cash[1], Money(30'000'000));
}

// The key the server keeps a game under is the game itself: neither the
// header lines nor seat 1's name change it, one input does.
TEST_F(ContestCheckTest, AGameIsTheSameGameWhateverItsHeaderOrName) {
    const auto identity = [](const std::string& text) {
        Journal journal;
        EXPECT_TRUE(Read_journal(text, journal));
        return Contest_game_identity(journal);
    };
    const std::string& j = game->journal;
    const std::string genuine = identity(j);
    const std::size_t program = j.find("\nprogram ");
    ASSERT_NE(program, std::string::npos);
    std::string other_program = j;
    other_program.insert(program + 9, "9.");
    const std::size_t display = j.find("\ndisplay ");
    ASSERT_NE(display, std::string::npos);
    std::string other_display = j;
    other_display.replace(display + 9, 1, j.substr(display + 9, 1) == "1" ? "0" : "1");
    std::string other_name = j;
    const std::size_t name = other_name.find("Ann B. Smith");
    ASSERT_NE(name, std::string::npos);
    other_name.replace(name, 12, "Bo");
    EXPECT_EQ(identity(other_program), genuine);
    EXPECT_EQ(identity(other_display), genuine);
    EXPECT_EQ(identity(other_name), genuine);
    const std::size_t clock = j.find(" clock 1\n");
    std::string other_input = j;
    other_input.replace(clock, 9, " clock 2\n");
    EXPECT_NE(identity(other_input), genuine);
}


// The journal with `lines` before seat 1's first turn button, and that
// button's step moved on by `later`.
std::string Before_first_button(const std::string& j, const std::string& lines, int later) {
    const std::size_t button = j.find(" 1 turn\n");
    if (button == std::string::npos) return j;
    const std::size_t start = j.rfind('\n', button) + 1;
    const std::size_t dot = j.find('.', start);
    const std::string turn = j.substr(start + 2, dot - start - 2);
    const int step = std::stoi(j.substr(dot + 1, button - dot - 1));
    std::string out = j.substr(0, start);
    int k = 0;
    for (std::size_t at = 0; at < lines.size(); ++k) {
        const std::size_t end = lines.find('\n', at);
        out += "I " + turn + "." + std::to_string(step + k) + " " + lines.substr(at, end - at + 1);
        at = end + 1;
    }
    return out + "I " + turn + "." + std::to_string(step + later) + " 1 turn\n" + j.substr(button + 8);
}

// A deal the game refuses changes nothing (what a key leaving such deals out
// would rest on): every 10th refused deal of the genuine game (some 900 of 9,000),
// the state and the random source before against after.
TEST_F(ContestCheckTest, ADealTheGameRefusesChangesNothing) {
    Journal journal;
    ASSERT_TRUE(Read_journal(game->journal, journal));
    SeededRandom random(0);
    sim::SimTable table;
    Engine e(random, table);
    e.options.SoundOn = false;
    Session replay(e, random, journal);
    std::unique_ptr<Game> before;
    RunState before_run;
    Xoshiro256::State before_random{};
    int seen = 0, refused = 0, compared = 0;
    replay.taken = [&](SyncPoint, const Input& in) {
        if (in.kind == InputKind::Turn || in.kind == InputKind::Computer_turn || in.kind == InputKind::Clock) return;
        before.reset();
        if (seen++ % 10 != 0) return;
        before = std::make_unique<Game>(e.game);
        before_run = e.run;
        before_random = random.state();
    };
    replay.applied = [&](const Input& in, const InputResult& r) {
        if (r.done || r.text.empty() || in.kind == InputKind::Turn || in.kind == InputKind::Computer_turn) return;
        ++refused;
        if (!before) return;
        ++compared;
        EXPECT_EQ(First_unequal_item(*before, before_run, e.game, e.run), -1) << Describe(in) << ": " << r.text;
        EXPECT_EQ(random.state(), before_random) << Describe(in);
        before.reset();
    };
    replay.Run();  // to the winner window, where the journal ends
    EXPECT_TRUE(!replay.error() || replay.open_question() == InputKind::Winner) << replay.error().message;
    EXPECT_GT(refused, 1000);
    EXPECT_GT(compared, 100);
}

// A journal whose steps jump (which a replay lets pass) is the same game:
// its key counts an input's place in its turn.
TEST_F(ContestCheckTest, AGameWhoseStepsJumpIsTheSameGame) {
    const std::string& j = game->journal;
    const std::string stepped = Before_first_button(j, "", 5);
    ASSERT_NE(stepped, j);
    const ContestCheck genuine = Check_contest_journal(j, city->text);
    const ContestCheck jumped = Check_contest_journal(stepped, city->text);
    ASSERT_TRUE(genuine.ok) << genuine.reason;
    ASSERT_TRUE(jumped.ok) << jumped.reason;
    EXPECT_EQ(jumped.fortune, genuine.fortune);
    EXPECT_EQ(jumped.key, genuine.key);
    // A deal put before the button is another game: the check refuses it or keys it apart.
    const ContestCheck dealt = Check_contest_journal(Before_first_button(j, "1 building-sell 1 1\n", 1), city->text);
    EXPECT_NE(dealt.key, genuine.key);
}

// The journal the game sends, taken at the winner window, replays with the
// simulator to its end there.
TEST_F(ContestCheckTest, TheJournalSentFromTheWinnerWindowReplays) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vellmark-contest-winner.vmr";
    {
        std::ofstream out(file, std::ios::binary);
        out << game->journal;
    }
    std::string name = file.string();
    char* argv[] = {name.data()};
    EXPECT_EQ(sim::Run_replay(1, argv), 0);
    // Changed, it parts from its journal.
    std::string changed = game->journal;
    changed.replace(changed.find(" clock 1\n"), 9, " clock 2\n");
    {
        std::ofstream out(file, std::ios::binary);
        out << changed;
    }
    EXPECT_EQ(sim::Run_replay(1, argv), 1);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace vm
