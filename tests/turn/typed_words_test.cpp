// The hidden typed words of the board: the remembered keys, the words at the
// end of what was typed, and their four effects.
#include <gtest/gtest.h>

#include "state/new_game.h"
#include "turn/game_end.h"
#include "turn/typed_words.h"
#include "turn_fixture.h"

namespace vm::testing {
namespace {

class TypedWords : public TurnTest {
protected:
    TypedWords() {
        Seat(1, Person, "Anna");
        Seat(2, Computer, "Bert");
        Close_table();
    }
    std::string typed;

    TypedWord Type(std::string_view keys) {
        TypedWord last = TypedWord::None;
        for (char k : keys) last = Type_on_board(engine, typed, char32_t(k));
        return last;
    }
    void Make_contest_game() {
        g.GameType = 3;
        g.TimeLimitMinutes = 60;
        g.AgainstComputer = true;
        g.ContestMode = 2;
    }
};

TEST(TypedKeys, AtMost240AreKeptAndThenOnlyTheLast20) {
    std::string typed, all;
    for (int i = 0; i < 240; ++i) {
        Remember_typed_key(typed, char32_t('a' + i % 26));
        all += char('a' + i % 26);
    }
    EXPECT_EQ(typed, all);
    Remember_typed_key(typed, U'!');
    all += '!';
    EXPECT_EQ(typed, all.substr(all.size() - 20));
    Remember_typed_key(typed, U'\u00e9');  // outside ASCII: breaks any word
    EXPECT_EQ(typed.size(), 21u);
    EXPECT_EQ(typed.back(), '?');
}

TEST(TypedKeys, AWordIsRecognisedAtTheEndOfWhatWasTyped) {
    struct Case {
        std::string typed;
        TypedWord word;
    } cases[] = {
        {std::string(CreditWord), TypedWord::Credit},
        {"xx" + std::string(LessTimeWord), TypedWord::LessTime},
        {"abc" + std::string(MoreTimeWord), TypedWord::MoreTime},
        {std::string(CarRaceWord), TypedWord::CarRace},
        {"GOLDMINE", TypedWord::Credit},  // either case
        {std::string(CreditWord) + "s", TypedWord::None},
        {std::string(CreditWord).substr(1), TypedWord::None},
        {"", TypedWord::None},
    };
    for (const Case& c : cases) EXPECT_EQ(Typed_word(c.typed), c.word) << c.typed;
    // No word holds a key that acts on the board by itself.
    for (std::string_view w : {CreditWord, LessTimeWord, MoreTimeWord, CarRaceWord})
        EXPECT_EQ(w.find_first_of("trp "), std::string_view::npos) << w;
}

TEST_F(TypedWords, TheCreditWordGivesTheSeatToPlayTenMillion) {
    g.CurrentPlayer = 2;
    EXPECT_EQ(Type(std::string("hello ") + std::string(CreditWord)), TypedWord::Credit);
    EXPECT_EQ(g.Cash[2], Money(30'000'000));
    EXPECT_EQ(g.NetWorth[2], Money(30'000'000));
    EXPECT_EQ(g.Cash[1], Money(20'000'000));
    EXPECT_EQ(table.money_refreshes, 1);
    // Typing on after the word does not repeat it; typing it again does, once.
    EXPECT_EQ(Type("x"), TypedWord::None);
    EXPECT_EQ(g.Cash[2], Money(30'000'000));
    Type(CreditWord);
    EXPECT_EQ(g.Cash[2], Money(40'000'000));
}

TEST_F(TypedWords, TheTimeWordsMoveTheTimeLeftWithinItsBounds) {
    g.GameType = 3;
    struct Case {
        std::string_view word;
        int before, after;
    } cases[] = {
        {LessTimeWord, 20, 10}, {LessTimeWord, 19, 19}, {LessTimeWord, 600, 590},
        {MoreTimeWord, 590, 600}, {MoreTimeWord, 591, 591}, {MoreTimeWord, 10, 20},
    };
    for (const Case& c : cases) {
        g.TimeLeftMinutes = std::int16_t(c.before);
        g.TimeLeftSeconds = 0;
        table.clocks.clear();
        Type(c.word);
        EXPECT_EQ(g.TimeLeftMinutes, c.after) << c.word << " at " << c.before;
        // The clock shows the new time at once when it changed.
        ASSERT_EQ(table.clocks.size(), c.after != c.before ? 1u : 0u) << c.word << " at " << c.before;
        if (!table.clocks.empty()) {
            EXPECT_EQ(table.clocks[0].label, Clock_label(g));
        }
    }
}

TEST_F(TypedWords, TheCarRaceWordOpensTheRaceBetweenTurnsOnly) {
    g.TurnRunning = true;  // a computer seat plays
    Type(CarRaceWord);
    EXPECT_TRUE(table.car_race_dialogs.empty());

    g.TurnRunning = false;
    g.Cash[1] = Money(0);  // nobody can bet: the dialog offers only close
    g.Cash[2] = Money(0);
    Type(CarRaceWord);
    ASSERT_EQ(table.car_race_dialogs.size(), 1u);
    EXPECT_FALSE(table.car_race_dialogs[0].can_start);
}

TEST_F(TypedWords, AContestGameRemembersNoKeyAndNoWordActs) {
    Make_contest_game();
    ASSERT_TRUE(Is_contest_game(g));
    EXPECT_EQ(Type(CreditWord), TypedWord::None);
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(g.Cash[1], Money(20'000'000));
}

}  // namespace
}  // namespace vm::testing
