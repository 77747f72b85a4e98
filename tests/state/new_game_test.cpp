// Number boxes of the setup dialogs, captions of new and saved games, and the
// contest-game test.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "state/game.h"
#include "state/new_game.h"

namespace vm {
namespace {

// ---------------------------------------------------------------------------
// Capital box: reformatted as the text changes, caret kept from the end.

struct FormatCase {
    // Used as the gtest case name through the lambda at INSTANTIATE_TEST_SUITE_P, so it must stay
    // a valid identifier.
    const char* name;
    const char* text;
    // Counted back from the end of the input text. A negative value means the end, and a value
    // beyond the text's length means the start.
    int caret_from_end;
    const char* expected;
    // Counted from the start of the reformatted text. For "1234" with the caret 4 from the end,
    // "1,234" has 5 characters, so the caret lands at 5 − 4 = 1.
    int expected_caret;
};

// Only the digits count: grouping separators, including the two-byte no-break space, are dropped
// and regrouped in threes. For "1,2349,567" the digits regroup to "12,349,567", 10 characters, and
// with 4 from the end the caret lands at 6. Twenty digits would overflow a 64-bit integer, yet
// they format, since the work is done on the text.
const FormatCase FormatCases[] = {
    {"typed_at_end", "12345", 0, "12,345", 6},
    {"old_grouping_replaced", "1,2345", 0, "12,345", 6},
    // Digit typed in the middle: "1,234|,567" became "1,2349,567" with 4 to the right.
    {"caret_in_the_middle_keeps_distance_from_end", "1,2349,567", 4, "12,349,567", 6},
    // Caret before "1234": still four characters from the end, so after the new comma.
    {"distance_kept_across_new_comma", "1234", 4, "1,234", 1},
    {"caret_further_than_text_goes_to_start", "1,234", 9, "1,234", 0},
    {"negative_caret_is_end", "1234", -3, "1,234", 5},
    {"empty_stays_empty", "", 0, "", 0},
    {"only_separators_become_empty", ",", 0, "", 0},
    {"zero", "0", 0, "0", 1},
    {"leading_zeros_dropped", "000120", 0, "120", 3},
    // First digit deleted from "1,234,567": the leading comma is dropped.
    {"leading_comma_dropped", ",234,567", 7, "234,567", 0},
    {"leading_no_break_space_dropped", "\xC2\xA0" "234\xC2\xA0" "567", 0, "234,567", 7},
    {"three_digit_groups", "999999999", 0, "999,999,999", 11},
    {"twenty_digits_do_not_overflow", "12345678901234567890", 0, "12,345,678,901,234,567,890", 26},
};

class CapitalFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CapitalFormat, ReformatsAndKeepsCaret) {
    const FormatCase& c = GetParam();
    // Returns both the new text and the caret position measured from its start.
    CaretText t = Format_capital_text(c.text, c.caret_from_end);
    EXPECT_EQ(t.text, c.expected);
    EXPECT_EQ(t.caret, c.expected_caret);
}

INSTANTIATE_TEST_SUITE_P(NewGame, CapitalFormat, ::testing::ValuesIn(FormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Capital value: separators ignored, safe for any text.

struct ParseCase {
    const char* name;
    const char* text;
    // nullopt means Parse_capital refuses the text. The limit 922,337,203,685,477 is INT64_MAX
    // divided by Money's scale of 10,000, so one dollar more fails.
    std::optional<std::int64_t> expected;
};

// Reading stops at the first character that is neither a digit nor a separator ("12x34" gives 12),
// and the empty text reads as 0. Leading zeros do not count toward the overflow limit, as the
// 25-character case shows.
const ParseCase ParseCases[] = {
    {"empty_is_zero", "", 0},
    {"plain", "20000000", 20000000},
    {"grouped", "100,000,001", 100000001},
    {"no_break_space_groups", "1\xC2\xA0" "000", 1000},
    {"reading_stops_at_other_characters", "12x34", 12},
    {"eleven_digits", "99999999999", 99999999999},
    {"largest_amount", "922,337,203,685,477", 922337203685477},
    {"one_above_largest_amount", "922337203685478", std::nullopt},
    {"thirty_digits", "999999999999999999999999999999", std::nullopt},
    {"leading_zeros_then_large", "0000000000000000000000001", 1},
};

class CapitalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CapitalParse, ReadsTheNumber) {
    const ParseCase& c = GetParam();
    std::optional<Money> v = Parse_capital(c.text);
    ASSERT_EQ(v.has_value(), c.expected.has_value());
    if (v) {
        // The expected values are whole dollars, so they are compared through Money::whole and not
        // as raw units.
        EXPECT_EQ(*v, Money::whole(*c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(NewGame, CapitalParse, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the ten digits and BackspaceKey pass Is_number_key. Filter_digits removes every other byte,
// including both bytes of the no-break space, leaving "123456".
TEST(NewGameNumberBox, AcceptsDigitsAndBackspaceOnly) {
    for (char32_t k = U'0'; k <= U'9'; ++k) EXPECT_TRUE(Is_number_key(k));
    EXPECT_TRUE(Is_number_key(BackspaceKey));
    for (char32_t k : {U'-', U',', U'.', U' ', U'a', U'\u00A0', U'\r'}) EXPECT_FALSE(Is_number_key(k)) << int(k);
    EXPECT_EQ(Filter_digits("1a2,3 -4.5\xC2\xA0" "6"), "123456");
}

// ---------------------------------------------------------------------------
// Captions.

struct CaptionCase {
    const char* name;
    std::int16_t type;
    std::int64_t target;
    const char* path;
    // The caption and label of a game that has not been saved: the program title, plus the game
    // type's text when there is one.
    const char* caption;
    const char* label;
    // The saved forms use the file name after the last '/' or '\' with its last four characters
    // removed, or a fixed fallback name when nothing is left.
    const char* saved_caption;
    const char* saved_label;
};

// "C:\\Games\\saved\\Anna.sav" gives "Anna.sav", and dropping ".sav" leaves "Anna". "big.game.sav"
// keeps "big.game". Type 2 shows the target as "$2,500,000,000". With type 0 the caption is the
// bare title and the label is empty, so the saved label is only the name.
const CaptionCase CaptionCases[] = {
    {"type1", 1, 0, "C:\\Games\\saved\\Anna.sav", "Vellmark II - First to be a Vellmark", "First to be a Vellmark",
     "Vellmark II - Anna", "Anna - First to be a Vellmark"},
    {"type2_amount_formatted", 2, 2500000000, "/home/anna/saved/big.game.sav",
     "Vellmark II - First to $2,500,000,000", "First to $2,500,000,000", "Vellmark II - big.game",
     "big.game - First to $2,500,000,000"},
    {"type3", 3, 0, "saved/timed.sav", "Vellmark II - Richest after time", "Richest after time",
     "Vellmark II - timed", "timed - Richest after time"},
    {"type4_last_separator_wins", 4, 0, "C:\\a/b\\last.sav", "Vellmark II - Play until all competitors are bankrupt",
     "Play until all competitors are bankrupt", "Vellmark II - last", "last - Play until all competitors are bankrupt"},
    // A file name of four characters or less leaves no name.
    {"name_of_only_extension", 1, 0, "C:\\saved\\.sav", "Vellmark II - First to be a Vellmark",
     "First to be a Vellmark", "Vellmark II - namnl\xC3\xB6s", "namnl\xC3\xB6s - First to be a Vellmark"},
    {"path_ending_in_separator", 3, 0, "C:\\saved\\", "Vellmark II - Richest after time", "Richest after time",
     "Vellmark II - namnl\xC3\xB6s", "namnl\xC3\xB6s - Richest after time"},
    // The last four characters, not bytes: a name ending in "ö.sv" loses the ö.
    {"last_four_characters_not_bytes", 1, 0, "/saved/Bj\xC3\xB6rn\xC3\xB6.sv", "Vellmark II - First to be a Vellmark",
     "First to be a Vellmark", "Vellmark II - Bj\xC3\xB6rn", "Bj\xC3\xB6rn - First to be a Vellmark"},
    {"no_game_type", 0, 0, "x/y.sav", "Vellmark II", "", "Vellmark II - y", "y"},
};

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, NewAndSavedGame) {
    const CaptionCase& c = GetParam();
    Game g;
    g.GameType = c.type;
    // GameTarget matters only for type 2, whose caption shows the amount.
    g.GameTarget = Money::whole(c.target);
    g.GamePath = c.path;
    EXPECT_EQ(Window_caption(g), c.caption);
    EXPECT_EQ(Game_label(g), c.label);
    EXPECT_EQ(Saved_game_caption(g), c.saved_caption);
    EXPECT_EQ(Saved_game_label(g), c.saved_label);
}

INSTANTIATE_TEST_SUITE_P(NewGame, Captions, ::testing::ValuesIn(CaptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Contest game: every condition is needed.

Game Contest_game() {
    // A contest game needs all of these together: type 3, a 60-minute limit, play against the
    // computer, ContestMode 2, a person in seat 1 and a computer in seat 2.
    Game g;
    g.GameType = 3;
    g.TimeLimitMinutes = 60;
    g.AgainstComputer = true;
    g.ContestMode = 2;
    g.PlayerKind[1] = Person;
    g.PlayerKind[2] = Computer;
    return g;
}

struct ContestCase {
    const char* name;
    // A plain function pointer, which the captureless lambdas below convert to.
    void (*change)(Game&);
};

// Each case breaks exactly one condition of Contest_game. The last two show that seat 2 must be a
// computer; being a person or Out both fail.
const ContestCase NotContest[] = {
    {"type4", [](Game& g) { g.GameType = 4; }},
    {"minutes_61", [](Game& g) { g.TimeLimitMinutes = 61; }},
    {"not_against_computer", [](Game& g) { g.AgainstComputer = false; }},
    {"contest_mode_0", [](Game& g) { g.ContestMode = 0; }},
    {"seat1_computer", [](Game& g) { g.PlayerKind[1] = Computer; }},
    {"seat2_person", [](Game& g) { g.PlayerKind[2] = Person; }},
    {"seat2_out", [](Game& g) { g.PlayerKind[2] = Out; }},
};

TEST(NewGameContest, AllConditionsMakeAContestGame) { EXPECT_TRUE(Is_contest_game(Contest_game())); }

class ContestConditions : public ::testing::TestWithParam<ContestCase> {};

// Starting from the passing game and changing one thing shows that every condition is checked on
// its own.
TEST_P(ContestConditions, OneMissingConditionIsNoContest) {
    Game g = Contest_game();
    GetParam().change(g);
    EXPECT_FALSE(Is_contest_game(g));
}

INSTANTIATE_TEST_SUITE_P(NewGame, ContestConditions, ::testing::ValuesIn(NotContest),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vm
