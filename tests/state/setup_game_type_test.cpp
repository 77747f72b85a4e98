// The game-type dialog and the start of a contest game.
#include <gtest/gtest.h>

#include <string>

#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Tests the game-type dialog and the start of a contest game. Tab and direct choice move the
// selection among types 1 to 4 and report which box should take focus, while the edit helpers
// format what is typed into the amount and minutes boxes. Check_game_type validates the boxes
// against the chosen type, and Accept_game_type runs that check, then either shows the refusal
// message or writes the type, target and time limit into the engine's game state. A contest game
// comes from accepting the players with the Hall of Fame box ticked, which skips the dialog and
// goes straight to Start_contest_game.
TEST(GameTypeDialog, TabCyclesAndChoicesFocusTheirBox) {
    GameTypeSetup s;
    EXPECT_EQ(s.selection, 1);
    EXPECT_EQ(Tab_game_type(s), SetupField::Amount);
    EXPECT_EQ(s.selection, 2);
    EXPECT_EQ(Tab_game_type(s), SetupField::Minutes);
    EXPECT_EQ(s.selection, 3);
    EXPECT_EQ(Tab_game_type(s), SetupField::None);
    EXPECT_EQ(s.selection, 4);
    EXPECT_EQ(Tab_game_type(s), SetupField::None);
    EXPECT_EQ(s.selection, 1);

    // Selecting 5 is outside 1 to 4, so it returns None and the selection stays at 3.
    EXPECT_EQ(Select_game_type(s, 3), SetupField::Minutes);
    EXPECT_EQ(Select_game_type(s, 5), SetupField::None);
    EXPECT_EQ(s.selection, 3);
}

TEST(GameTypeDialog, Labels) {
    EXPECT_EQ(Game_type_label(1), "First to be a Vellmark!");
    EXPECT_EQ(Game_type_label(2), "First to a fortune of:");
    EXPECT_EQ(Game_type_label(3), "Richest after time (min):");
    EXPECT_EQ(Game_type_label(4),
              "Play until all competitors are bankrupt or until a\nplayer has reached a fortune of $100,000 billion.");
}

TEST(GameTypeDialog, BoxEdits) {
    GameTypeSetup s;
    // The bare digits come back with thousands separators, and the caret lands at 13, the length
    // of the formatted text; the same text is stored in amount_text.
    CaretText t = Edit_amount(s, "5000000000", 0);
    EXPECT_EQ(t.text, "5,000,000,000");
    EXPECT_EQ(t.caret, 13);
    EXPECT_EQ(s.amount_text, "5,000,000,000");
    // Non-digits are dropped and at most three digits are kept, so "12345" becomes "123".
    EXPECT_EQ(Edit_minutes(s, "1a20"), "120");
    EXPECT_EQ(Edit_minutes(s, "12345"), "123");
}

// ---------------------------------------------------------------------------
// OK checks.

const std::string TooSmall = "Amount for game type 'First to reach an amount' must at least be $100,000,000.";
const std::string TooLarge = "Amount for game type 'First to reach an amount' must not exceed $922,337,203,685,477.";
const std::string BadTime = "The time for game type 'Richest after time' must be between 10 and 600 minutes.";

// One row per validation case; field is the box that should get focus on refusal, and None when
// the check passes.
struct TypeCase {
    const char* name;
    int selection;
    const char* amount;
    const char* minutes;
    std::string message;  // "" = passes
    SetupField field;
};

// The amount bounds are inclusive from 100,000,000 up to 922,337,203,685,477, and an empty amount
// counts as too small. Minutes must be 10 to 600 inclusive, and empty or overflowing text is
// refused with the same message. Types 1 and 4 never look at either box.
const TypeCase TypeCases[] = {
    {"type2_initial_amount", 2, "10000000000", "60", "", SetupField::None},
    {"type2_99_999_999_refused", 2, "99,999,999", "60", TooSmall, SetupField::Amount},
    {"type2_100_000_000_accepted", 2, "100,000,000", "60", "", SetupField::None},
    {"type2_empty_refused", 2, "", "60", TooSmall, SetupField::Amount},
    {"type2_too_large_for_an_amount", 2, "99999999999999999", "60", TooLarge, SetupField::Amount},
    {"type2_largest_amount_accepted", 2, "922,337,203,685,477", "60", "", SetupField::None},
    {"type3_9_refused", 3, "", "9", BadTime, SetupField::Minutes},
    {"type3_10_accepted", 3, "", "10", "", SetupField::None},
    {"type3_600_accepted", 3, "", "600", "", SetupField::None},
    {"type3_601_refused", 3, "", "601", BadTime, SetupField::Minutes},
    {"type3_empty_refused", 3, "", "", BadTime, SetupField::Minutes},
    {"type3_huge_refused", 3, "", "99999999999999999999999", BadTime, SetupField::Minutes},
    {"type1_ignores_the_boxes", 1, "", "", "", SetupField::None},
    {"type4_ignores_the_boxes", 4, "5", "5", "", SetupField::None},
};

class GameTypeChecks : public ::testing::TestWithParam<TypeCase> {};

TEST_P(GameTypeChecks, RefusesWithItsMessage) {
    const TypeCase& c = GetParam();
    // The setup is built in the order selection, amount text, minutes text.
    GameTypeSetup s{c.selection, c.amount, c.minutes};
    SetupCheck r = Check_game_type(s);
    // ok must be true exactly when the row expects no message.
    EXPECT_EQ(r.ok, c.message.empty());
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.field, c.field);
}

// Each instance is named after its row, so a failure points at the case by name.
INSTANTIATE_TEST_SUITE_P(GameType, GameTypeChecks, ::testing::ValuesIn(TypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What OK writes, and the captions of the new game.

struct WriteCase {
    const char* name;
    GameTypeSetup setup;
    std::int16_t type;
    std::int64_t target;
    std::int16_t minutes;
    const char* caption;
};

// Only the type that uses a box gets its value written; every other type gets a target and minutes
// of zero, even when the boxes hold text.
const WriteCase WriteCases[] = {
    {"type1", {1, "10000000000", "60"}, 1, 0, 0, "Vellmark II - First to be a Vellmark"},
    {"type2", {2, "2,500,000,000", "60"}, 2, 2500000000, 0, "Vellmark II - First to $2,500,000,000"},
    {"type3", {3, "10000000000", "45"}, 3, 0, 45, "Vellmark II - Richest after time"},
    {"type4", {4, "10000000000", "60"}, 4, 0, 0, "Vellmark II - Play until all competitors are bankrupt"},
};

class GameTypeWrite : public EngineTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(GameTypeWrite, WritesTheTypeAndItsValues) {
    const WriteCase& c = GetParam();
    // The path and seconds are preset so the test can show that accepting resets them to Untitled
    // and to zero.
    g.GamePath = "C:\\saved\\old.sav";
    g.TimeLeftSeconds = 17;
    SetupCheck r = Accept_game_type(engine, c.setup);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(table.messages.empty());
    EXPECT_EQ(g.GameType, c.type);
    // The target is compared as whole dollars through Money::whole.
    EXPECT_EQ(g.GameTarget, Money::whole(c.target));
    EXPECT_EQ(g.TimeLimitMinutes, c.minutes);
    EXPECT_EQ(g.TimeLeftMinutes, c.minutes);
    EXPECT_EQ(g.TimeLeftSeconds, 0);
    EXPECT_EQ(g.GamePath, Untitled);
    EXPECT_EQ(Window_caption(g), c.caption);
}

INSTANTIATE_TEST_SUITE_P(GameType, GameTypeWrite, ::testing::ValuesIn(WriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

class GameTypeAccept : public EngineTest {};

// A refused check shows exactly one message and leaves the type and time limit at zero.
TEST_F(GameTypeAccept, RefusalShowsTheMessageAndWritesNothing) {
    SetupCheck r = Accept_game_type(engine, GameTypeSetup{3, "", "601"});
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, BadTime);
    EXPECT_EQ(g.GameType, 0);
    EXPECT_EQ(g.TimeLimitMinutes, 0);
}

// The whole setup of a contest game: the players dialog with the Hall of Fame
// box ticked, no game-type dialog, type 3 with 60 minutes.
TEST_F(GameTypeAccept, ContestGameSkipsTheDialog) {
    // Two random values are queued here, against one in the next test, where the Hall of Fame box
    // stays unticked.
    random.push({0.5f, 0.9f});
    PlayersSetup p;
    p.rows[0].name = "Anna";
    Set_default_values(p, random);
    Set_hall_of_fame(p, true, random);
    ASSERT_TRUE(Accept_players(engine, p).ok);
    g.TimeLeftSeconds = 30;

    // Ticking the Hall of Fame box means no game-type dialog is needed; Start_contest_game writes
    // type 3 with 60 minutes and resets the seconds and the path.
    ASSERT_FALSE(Game_type_dialog_needed(g));
    Start_contest_game(engine);
    EXPECT_EQ(g.GameType, 3);
    EXPECT_EQ(g.TimeLimitMinutes, 60);
    EXPECT_EQ(g.TimeLeftMinutes, 60);
    EXPECT_EQ(g.TimeLeftSeconds, 0);
    EXPECT_EQ(g.GamePath, Untitled);
    EXPECT_TRUE(Is_contest_game(g));
    EXPECT_EQ(Window_caption(g), "Vellmark II - Richest after time");
}

TEST_F(GameTypeAccept, TimedGameOfSixtyMinutesWithoutHallOfFameIsNoContest) {
    random.push(0.5f);
    PlayersSetup p;
    p.rows[0].name = "Anna";
    Set_default_values(p, random);
    ASSERT_TRUE(Accept_players(engine, p).ok);
    // Without the Hall of Fame box the dialog is needed, and even type 3 with 60 minutes does not
    // make this a contest game.
    ASSERT_TRUE(Game_type_dialog_needed(g));
    ASSERT_TRUE(Accept_game_type(engine, GameTypeSetup{3, "", "60"}).ok);
    EXPECT_FALSE(Is_contest_game(g));
}

}  // namespace
}  // namespace vm::testing
