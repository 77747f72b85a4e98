// The players dialog: start values, row actions, the OK checks and the seats
// written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "state/setup_players.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Tests the players dialog's state functions. Each test drives a PlayersSetup through
// Set_default_values, Set_contest_values and the row actions, and then through Check_players,
// Write_players or Accept_players on a freshly reset engine. Every random draw is scripted, so
// each computer name can be tied to one draw value. Above returns the next float above x (toward
// 1.0), so a pair of cases can pin both sides of one threshold. The write tests read seats
// 1..Seats, and seat n is filled from row n-1.
float Above(float x) { return std::nextafter(x, 1.0f); }

// The start values with row 0 named, from the draw 0.9 (rows 1, 2: "Barry
// Broker", "Uncle Vellmark").
PlayersSetup Defaults(const char* row0 = "Anna") {
    // One scripted draw, because Set_default_values takes exactly one, as DefaultNames checks with
    // remaining().
    ScriptedRandom r{0.9f};
    PlayersSetup s;
    // Set before the defaults are applied, because Set_default_values keeps row 0's name, as
    // DefaultsUndoTheContestAndKeepRowZerosName shows.
    s.rows[0].name = row0;
    Set_default_values(s, r);
    return s;
}

// ---------------------------------------------------------------------------
// Start values and their computer names.

struct NameCase {
    const char* name;
    float draw;
    const char* row1;
    // nullptr in ContestNameCases, where only row 1 is checked and this field is never read.
    const char* row2;
};

// The cases come in pairs that sit on each side of a boundary, and a draw exactly on a boundary
// falls into the lower band. For example, a draw of 0.8 gives Uncle Vellmark and Mr Vellmark,
// while the float just above 0.8 gives Barry Broker and Uncle Vellmark.
const NameCase DefaultNameCases[] = {
    {"above_0_8", Above(0.8f), "Barry Broker", "Uncle Vellmark"},
    {"at_0_8", 0.8f, "Uncle Vellmark", "Mr Vellmark"},
    {"above_0_6", Above(0.6f), "Uncle Vellmark", "Mr Vellmark"},
    {"at_0_6", 0.6f, "Barry Broker", "Mr Vellmark"},
    {"above_0_4", Above(0.4f), "Barry Broker", "Mr Vellmark"},
    {"at_0_4", 0.4f, "Uncle Vellmark", "Barry Broker"},
    {"above_0_2", Above(0.2f), "Uncle Vellmark", "Barry Broker"},
    {"at_0_2", 0.2f, "Mr Vellmark", "Barry Broker"},
    {"zero", 0.0f, "Mr Vellmark", "Barry Broker"},
};

class DefaultNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DefaultNames, OneDrawNamesRowsOneAndTwo) {
    const NameCase& c = GetParam();
    ScriptedRandom r{c.draw};
    PlayersSetup s;
    Set_default_values(s, r);
    EXPECT_EQ(s.rows[1].name, c.row1);
    EXPECT_EQ(s.rows[2].name, c.row2);
    // The single scripted draw must be used up by the call.
    EXPECT_EQ(r.remaining(), 0u);
}

// The case name becomes the test's suffix, for example PlayersSetup/DefaultNames.at_0_8.
INSTANTIATE_TEST_SUITE_P(PlayersSetup, DefaultNames, ::testing::ValuesIn(DefaultNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Contest draws are cut at quarters. A draw of exactly 0.5 names row 1 Mr Clubs, while the float
// just above it gives Uncle Vellmark.
const NameCase ContestNameCases[] = {
    {"above_0_75", Above(0.75f), "Barry Broker", nullptr},
    {"at_0_75", 0.75f, "Uncle Vellmark", nullptr},
    {"above_0_5", Above(0.5f), "Uncle Vellmark", nullptr},
    {"at_0_5", 0.5f, "Mr Clubs", nullptr},
    {"above_0_25", Above(0.25f), "Mr Clubs", nullptr},
    {"at_0_25", 0.25f, "Mr Vellmark", nullptr},
    {"zero", 0.0f, "Mr Vellmark", nullptr},
};

class ContestNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ContestNames, OneDrawNamesRowOne) {
    const NameCase& c = GetParam();
    ScriptedRandom r{c.draw};
    // Defaults uses its own ScriptedRandom, so r's single draw goes to Set_contest_values alone.
    PlayersSetup s = Defaults();
    Set_contest_values(s, r);
    EXPECT_EQ(s.rows[1].name, c.row1);
    EXPECT_EQ(r.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(PlayersSetup, ContestNames, ::testing::ValuesIn(ContestNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayersSetupValues, DefaultsUndoTheContestAndKeepRowZerosName) {
    // Two draws: the first for Set_contest_values and the second for the Set_default_values that
    // follows it.
    ScriptedRandom r{0.9f, 0.9f};
    PlayersSetup s = Defaults("Anna");
    s.rows[3].name = "Dora";
    s.rows[3].token = 5;
    Set_contest_values(s, r);
    // Going back to the defaults after a contest must clear contest mode, unlock the capitals,
    // enable every control again and empty row 3, even though row 3 had been given a name and
    // token 5.
    Set_default_values(s, r);

    EXPECT_FALSE(s.contest);
    EXPECT_EQ(s.rows[0].name, "Anna");
    EXPECT_EQ(s.rows[3].name, "");
    // After the defaults, rows 0..2 play with tokens 1..3 and a capital of 20000000, and row 3 is
    // out and empty.
    const bool participate[] = {true, true, true, false};
    const bool computer[] = {false, true, true, false};
    const char* capital[] = {"20000000", "20000000", "20000000", ""};
    const int token[] = {1, 2, 3, 0};
    for (int k = 0; k < SetupRows; ++k) {
        SCOPED_TRACE(k);
        const SeatRow& row = s.rows[k];
        EXPECT_EQ(row.participate, participate[k]);
        EXPECT_EQ(row.computer, computer[k]);
        EXPECT_EQ(row.capital_text, capital[k]);
        EXPECT_EQ(row.token, token[k]);
        EXPECT_TRUE(row.participate_enabled && row.computer_enabled && row.name_enabled && row.tokens_enabled);
        EXPECT_FALSE(row.capital_locked);
    }
}

TEST(PlayersSetupValues, ContestRowsAndLockedControls) {
    ScriptedRandom r{0.9f};
    PlayersSetup s = Defaults("Anna");
    // Turning the hall of fame on puts the setup in contest mode: two playing rows with a locked
    // capital of 30000000, and the other rows out with their boxes disabled.
    Set_hall_of_fame(s, true, r);

    EXPECT_TRUE(s.contest);
    EXPECT_EQ(s.rows[0].name, "Anna");
    EXPECT_TRUE(s.rows[0].participate);
    EXPECT_FALSE(s.rows[0].computer);
    EXPECT_TRUE(s.rows[1].participate);
    EXPECT_TRUE(s.rows[1].computer);
    EXPECT_EQ(s.rows[0].token, 1);
    EXPECT_EQ(s.rows[1].token, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(s.rows[k].capital_text, "30000000");
        EXPECT_TRUE(s.rows[k].capital_locked);
        EXPECT_TRUE(s.rows[k].name_enabled);
        EXPECT_TRUE(s.rows[k].tokens_enabled);
    }
    for (int k = 2; k < SetupRows; ++k) {
        const SeatRow& row = s.rows[k];
        EXPECT_FALSE(row.participate);
        EXPECT_FALSE(row.computer);
        EXPECT_EQ(row.name, "");
        EXPECT_EQ(row.capital_text, "");
        EXPECT_EQ(row.token, 0);
        EXPECT_FALSE(row.name_enabled);
        EXPECT_FALSE(row.tokens_enabled);
    }
    // In a contest, no row's participate or computer box is enabled.
    for (const SeatRow& row : s.rows) EXPECT_FALSE(row.participate_enabled || row.computer_enabled);
    // The contest setup passes the OK checks as it stands.
    EXPECT_TRUE(Check_players(s).ok);

    // A locked capital cannot be edited.
    EXPECT_EQ(Edit_capital(s, 0, "99", 0).text, "30000000");
    // Edit_capital on a locked row returns the unchanged text and leaves the row as it was.
    EXPECT_EQ(s.rows[0].capital_text, "30000000");
}

TEST(PlayersSetupValues, ContestTakesTokenTwoFromThePerson) {
    ScriptedRandom r{0.9f};
    PlayersSetup s = Defaults("Anna");
    Choose_token(s, 0, 2);  // row 1 (a computer) moves to token 1
    Set_contest_values(s, r);
    // The contest gives token 2 back to computer row 1 and leaves person row 0 without a token, so
    // OK then fails on row 0's token.
    EXPECT_EQ(s.rows[1].token, 2);
    EXPECT_EQ(s.rows[0].token, 0);
    EXPECT_EQ(Check_players(s).message, "Please choose token for Anna.");
}

// ---------------------------------------------------------------------------
// Row actions.

TEST(PlayersSetupRows, UntickingParticipateEmptiesTheRow) {
    PlayersSetup s = Defaults();
    // Unticking clears the row's computer flag, name, capital and token, which frees token 2.
    Set_participate(s, 1, false);
    const SeatRow& row = s.rows[1];
    EXPECT_FALSE(row.participate);
    EXPECT_FALSE(row.computer);
    EXPECT_EQ(row.name, "");
    EXPECT_EQ(row.capital_text, "");
    EXPECT_EQ(row.token, 0);

    Set_participate(s, 1, true);  // ticking only ticks
    EXPECT_TRUE(s.rows[1].participate);
    EXPECT_FALSE(s.rows[1].computer);
    EXPECT_EQ(s.rows[1].name, "");
}

struct ComputerCase {
    const char* name;
    std::vector<const char*> other_names;  // names of rows 0, 1, 2 (row 3 is ticked)
    const char* own_name;
    const char* capital;
    const char* expected_name;
    const char* expected_capital;
};

// Row 3 starts out of the game without a token. Ticking computer also ticks participate and picks
// the first name not used by rows 0..2, in the order Barry Broker, Uncle Vellmark, Mr Vellmark, Mr
// Clubs, with used names compared trimmed. An empty or blank name is replaced, as is an empty or
// zero capital, but a name and capital already given are kept.
const ComputerCase ComputerCases[] = {
    {"first_free_is_barry", {"Anna", "", ""}, "", "", "Barry Broker", "20000000"},
    {"barry_used_gives_uncle", {"Anna", "Barry Broker", ""}, "", "", "Uncle Vellmark", "20000000"},
    {"both_used_gives_mr_vellmark", {"Barry Broker", "Uncle Vellmark", "Anna"}, "", "0", "Mr Vellmark", "20000000"},
    {"mr_vellmark_used_gives_mr_clubs", {"Uncle Vellmark", "Barry Broker", "Mr Vellmark"}, "", "", "Mr Clubs",
     "20000000"},
    {"used_names_compare_trimmed", {" Barry Broker ", "", ""}, "", "", "Uncle Vellmark", "20000000"},
    {"blank_name_counts_as_empty", {"Anna", "", ""}, "   ", "", "Barry Broker", "20000000"},
    {"own_name_and_capital_kept", {"Anna", "", ""}, "Bob", "5,000", "Bob", "5,000"},
};

class TickComputer : public ::testing::TestWithParam<ComputerCase> {};

TEST_P(TickComputer, FillsNameCapitalAndToken) {
    const ComputerCase& c = GetParam();
    PlayersSetup s = Defaults();
    // other_names overwrites the default names of rows 0..2, so these names are exactly the set of
    // names in use.
    for (int k = 0; k < 3; ++k) s.rows[k].name = c.other_names[k];
    s.rows[3].name = c.own_name;
    s.rows[3].capital_text = c.capital;
    Set_computer(s, 3, true);
    const SeatRow& row = s.rows[3];
    EXPECT_TRUE(row.participate);
    EXPECT_TRUE(row.computer);
    EXPECT_EQ(row.name, c.expected_name);
    EXPECT_EQ(row.capital_text, c.expected_capital);
    EXPECT_EQ(row.token, 4);  // 1..3 are held by rows 0..2
}

INSTANTIATE_TEST_SUITE_P(PlayersSetup, TickComputer, ::testing::ValuesIn(ComputerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayersSetupRows, TickingComputerGetsTheLowestFreeTokenAndKeepsItsOwn) {
    PlayersSetup s = Defaults();
    Set_participate(s, 1, false);  // token 2 is free again
    Set_computer(s, 3, true);
    // Setting computer on a row that has no token gives it the lowest free token, here 2.
    EXPECT_EQ(s.rows[3].token, 2);

    Choose_token(s, 1, 5);  // a row out of the game may hold a token
    Set_computer(s, 2, false);
    Set_computer(s, 2, true);  // keeps token 3
    EXPECT_EQ(s.rows[2].token, 3);
    // Tokens 1 (row 0), 2 (row 3), 3 (row 2) and 5 (row 1) are held, so 4 is the lowest free
    // token.
    EXPECT_EQ(Lowest_free_token(s), 4);
}

struct TokenCase {
    const char* name;
    int row;
    int token;
    // The token each row should hold after the call, where 0 means none.
    std::array<int, SetupRows> expected;
};

// From the start values: rows 0..2 hold 1, 2, 3; row 0 is a person, rows 1, 2 computers.
const TokenCase TokenCases[] = {
    {"free_token_taken", 0, 5, {5, 2, 3, 0}},
    // Row 0 takes token 2 from the computer of row 1, which moves to token 1 at once.
    {"computer_loses_and_gets_lowest_free", 0, 2, {2, 1, 3, 0}},
    // Row 1 takes token 1 from the person of row 0, who is left without.
    {"person_loses_and_stays_without", 1, 1, {0, 1, 3, 0}},
    // Row 3 does not take part: it may take a token; the computer that lost it moves on.
    {"row_out_of_game_takes_computers_token", 3, 3, {1, 2, 4, 3}},
    {"same_token_again", 2, 3, {1, 2, 3, 0}},
    {"token_out_of_range_ignored", 0, 6, {1, 2, 3, 0}},
    {"token_zero_ignored", 0, 0, {1, 2, 3, 0}},
};

class ChooseToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ChooseToken, TakesItFromTheOtherRow) {
    const TokenCase& c = GetParam();
    PlayersSetup s = Defaults();
    // The rows that Choose_token returns are checked directly.
    const SeatRows& rows = Choose_token(s, c.row, c.token);
    for (int k = 0; k < SetupRows; ++k) EXPECT_EQ(rows[k].token, c.expected[k]) << "row " << k;
}

INSTANTIATE_TEST_SUITE_P(PlayersSetup, ChooseToken, ::testing::ValuesIn(TokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayersSetupRows, PersonLeftWithoutTokenFailsTheTokenCheck) {
    PlayersSetup s = Defaults("Anna");
    // Row 1 takes token 1 from person row 0, who gets no replacement, so the token check names
    // Anna and points at row 0's token box.
    Choose_token(s, 1, 1);
    SetupCheck c = Check_players(s);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.message, "Please choose token for Anna.");
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.field, SetupField::Token);
}

TEST(PlayersSetupRows, NameAndCapitalEdits) {
    PlayersSetup s = Defaults();
    Edit_name(s, 0, "Annabella Svensson");
    // Names are cut to 14 characters, so "Annabella Svensson" becomes "Annabella Sven".
    EXPECT_EQ(s.rows[0].name, "Annabella Sven");
    // Characters, not bytes: "Åsa Öberg-Älmhult" keeps its first 14 characters, Å, Ö and Ä whole.
    Edit_name(s, 0, "\xC3\x85sa \xC3\x96" "berg-\xC3\x84lmhult");
    EXPECT_EQ(s.rows[0].name, "\xC3\x85sa \xC3\x96" "berg-\xC3\x84lmh");

    // Thousands commas are inserted while the caret keeps its place among the digits. Caret 3,
    // after "250", lands at 4 in "250,000", just past the comma that follows 250.
    CaretText t = Edit_capital(s, 1, "250000", 3);
    EXPECT_EQ(t.text, "250,000");
    EXPECT_EQ(t.caret, 4);
    EXPECT_EQ(s.rows[1].capital_text, "250,000");
    // Capital_of reads the formatted text back as the amount 250000.
    EXPECT_EQ(*Capital_of(s.rows[1]), Money(250000));
}

TEST(PlayersSetupRows, EnterMovesTheFocus) {
    PlayersSetup s = Defaults();
    // Enter moves from a name to the same row's capital, and from a capital to the next row's
    // name. After the last row's capital the focus goes to OK, with row -1.
    EXPECT_EQ(Focus_after_enter(s, 1, SetupField::Name), (SetupFocus{1, SetupField::Capital}));
    EXPECT_EQ(Focus_after_enter(s, 1, SetupField::Capital), (SetupFocus{2, SetupField::Name}));
    EXPECT_EQ(Focus_after_enter(s, 3, SetupField::Capital), (SetupFocus{-1, SetupField::Ok}));
    s.rows[2].name_enabled = false;
    // A disabled name box is skipped, so the focus lands on that row's capital instead.
    EXPECT_EQ(Focus_after_enter(s, 1, SetupField::Capital), (SetupFocus{2, SetupField::Capital}));
}

// ---------------------------------------------------------------------------
// The OK checks, in order.

const std::string NoName = "Please enter name of player.\n";
// NoName, NoCapital and TooFew end in a newline, while TooRich and the token messages do not; all
// of them are compared exactly.
const std::string NoCapital = "Please enter starting capital for player.\n";
const std::string TooFew = "At least 2 players must participate in the game.\n";
const std::string TooRich =
    "When playing against one or more computer players, the starting capital must not exceed $100,000,000.";

// One OK-check case: change edits the defaults, and message, row and field give the expected first
// failure. An empty message with row -1 and SetupField::None means the setup passes.
struct CheckCase {
    const char* name;
    void (*change)(PlayersSetup&);
    std::string message;  // "" = passes
    int row;
    SetupField field;
};

// Participating rows are checked one by one, name before capital; then the number of players; then
// the capital limit against computers; then the tokens. The first failure is the one reported. A
// capital of zero, or one too large for an amount, counts as missing.
const CheckCase CheckCases[] = {
    {"defaults_pass", [](PlayersSetup&) {}, "", -1, SetupField::None},
    {"empty_name", [](PlayersSetup& s) { s.rows[0].name = ""; }, NoName, 0, SetupField::Name},
    {"blank_name", [](PlayersSetup& s) { s.rows[1].name = "  \t "; }, NoName, 1, SetupField::Name},
    {"empty_capital", [](PlayersSetup& s) { s.rows[2].capital_text = ""; }, NoCapital, 2, SetupField::Capital},
    {"zero_capital", [](PlayersSetup& s) { s.rows[1].capital_text = "0"; }, NoCapital, 1, SetupField::Capital},
    {"capital_too_large_for_an_amount",
     [](PlayersSetup& s) { s.rows[0].capital_text = "99999999999999999999"; }, NoCapital, 0, SetupField::Capital},
    // Row by row: row 0's capital comes before row 1's name.
    {"rows_in_order",
     [](PlayersSetup& s) {
         s.rows[0].capital_text = "";
         s.rows[1].name = "";
     },
     NoCapital, 0, SetupField::Capital},
    {"name_before_capital_in_a_row",
     [](PlayersSetup& s) {
         s.rows[1].name = "";
         s.rows[1].capital_text = "";
     },
     NoName, 1, SetupField::Name},
    {"row_out_of_game_not_checked",
     [](PlayersSetup& s) {
         s.rows[3].name = "";
         s.rows[3].capital_text = "";
     },
     "", -1, SetupField::None},
    {"fewer_than_two",
     [](PlayersSetup& s) {
         // Rows 1..3 are out and only row 0 plays, so the count fails at row 1's participate box,
         // the first row that is out.
         Set_participate(s, 1, false);
         Set_participate(s, 2, false);
     },
     TooFew, 1, SetupField::Participate},
    {"none_taking_part",
     [](PlayersSetup& s) {
         for (int k = 0; k < SetupRows; ++k) Set_participate(s, k, false);
     },
     TooFew, 0, SetupField::Participate},
    {"name_check_before_count",
     [](PlayersSetup& s) {
         Set_participate(s, 1, false);
         Set_participate(s, 2, false);
         s.rows[0].name = "";
     },
     NoName, 0, SetupField::Name},
    {"count_before_capital_limit",
     [](PlayersSetup& s) {
         // Only row 1 plays, so TooFew is reported at row 0, the first row out, before row 1's
         // 500,000,000 capital is judged.
         Set_participate(s, 2, false);
         Set_participate(s, 0, false);
         s.rows[1].capital_text = "500,000,000";
     },
     TooFew, 0, SetupField::Participate},
    {"capital_limit_exact_against_computer", [](PlayersSetup& s) { s.rows[0].capital_text = "100,000,000"; }, "",
     -1, SetupField::None},
    {"capital_limit_exceeded_against_computer", [](PlayersSetup& s) { s.rows[2].capital_text = "100,000,001"; },
     TooRich, 2, SetupField::Capital},
    {"capital_limit_only_against_computer",
     [](PlayersSetup& s) {
         // With rows 1 and 2 turned into persons, no computer plays, so no capital limit applies.
         Set_computer(s, 1, false);
         Set_computer(s, 2, false);
         s.rows[0].capital_text = "99,999,999,999";
     },
     "", -1, SetupField::None},
    {"capital_limit_before_token",
     [](PlayersSetup& s) {
         // This row has both a token fault and a capital fault; the capital limit is reported
         // first.
         s.rows[0].token = 0;
         s.rows[1].capital_text = "100000001";
     },
     TooRich, 1, SetupField::Capital},
    {"missing_token_uses_trimmed_name",
     [](PlayersSetup& s) {
         // The token message uses the name with its outer spaces trimmed.
         s.rows[0].name = "  Anna Berg ";
         s.rows[0].token = 0;
     },
     "Please choose token for Anna Berg.", 0, SetupField::Token},
    // Not reachable through the dialog: two rows with one token; the second is refused.
    {"shared_token_refused_on_second_row", [](PlayersSetup& s) { s.rows[2].token = 2; },
     "Please choose token for Uncle Vellmark.", 2, SetupField::Token},
    {"token_out_of_range", [](PlayersSetup& s) { s.rows[1].token = 6; }, "Please choose token for Barry Broker.", 1,
     SetupField::Token},
};

class OkChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(OkChecks, FirstFailureWithItsBox) {
    const CheckCase& c = GetParam();
    PlayersSetup s = Defaults("Anna");
    // Every case starts from the same defaults with row 0 named Anna, so the messages can name the
    // player.
    c.change(s);
    SetupCheck r = Check_players(s);
    EXPECT_EQ(r.ok, c.message.empty());
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.field, c.field);
}

INSTANTIATE_TEST_SUITE_P(PlayersSetup, OkChecks, ::testing::ValuesIn(CheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The seats written by OK.

class PlayersWrite : public EngineTest {};

TEST_F(PlayersWrite, SeatsKindsColoursAndMoney) {
    // The outer spaces in row 0's name show that names are trimmed when written.
    PlayersSetup s = Defaults("  Anna  ");
    Set_participate(s, 1, false);     // seat 2 out, between seats that play
    Edit_capital(s, 2, "75000000", 0);
    Set_computer(s, 3, true);         // "Barry Broker" is free again
    Choose_token(s, 3, 5);
    ASSERT_TRUE(Check_players(s).ok);
    // Company names are still empty before the write, so the checks at the end show that
    // Write_players loads them.
    ASSERT_TRUE(g.CompanyName[1].empty());

    Write_players(engine, s);

    EXPECT_TRUE(g.AgainstComputer);
    // The first playing seat becomes the current player, and LastSeat is the highest playing seat.
    // PlayerCount counts only playing seats, so leaving seat 2 out gives 3.
    EXPECT_EQ(g.CurrentPlayer, 1);
    EXPECT_EQ(g.LastSeat, 4);
    EXPECT_EQ(g.SeatsAtStart, 4);
    EXPECT_EQ(g.PlayerCount, 3);
    EXPECT_EQ(g.ContestMode, 0);

    // Index 0 is unused; seat n holds what row n-1 set.
    const std::int16_t kind[] = {0, Person, Out, Computer, Computer};
    const std::int32_t colour[] = {0, 16711680, 0, 255, 16777215};
    const std::int16_t token[] = {0, 1, 0, 3, 5};
    const char* name[] = {"", "Anna", "", "Uncle Vellmark", "Barry Broker"};
    const int capital[] = {0, 20000000, 0, 75000000, 20000000};
    for (int seat = 1; seat <= Seats; ++seat) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(g.PlayerKind[seat], kind[seat]);
        EXPECT_EQ(g.PlayerKindAtStart[seat], kind[seat]);
        EXPECT_EQ(g.PlayerColour[seat], colour[seat]);
        EXPECT_EQ(g.PlayerToken[seat], token[seat]);
        EXPECT_EQ(g.PlayerName[seat], name[seat]);
        EXPECT_EQ(g.Cash[seat], Money(capital[seat]));
        EXPECT_EQ(g.NetWorth[seat], Money(capital[seat]));
        // NetWorthHistory is indexed from 0, so seat n's first entry is at n-1.
        EXPECT_EQ(g.NetWorthHistory[0][seat - 1], Money(capital[seat]));
        // Each playing seat starts with a salary of 2000000 on square 1; a seat that is out gets 0
        // for both.
        EXPECT_EQ(g.Salary[seat], Money(kind[seat] == Out ? 0 : 2000000));
        EXPECT_EQ(g.PlayerSquare[seat], kind[seat] == Out ? 0 : 1);
        EXPECT_EQ(g.NetWorthHistoryCount[seat], 0);
    }
    // The company data file is read once more.
    EXPECT_FALSE(g.CompanyName[1].empty());
    EXPECT_FALSE(g.CompanyName[28].empty());
}

TEST_F(PlayersWrite, FirstAndLastSeatOfAGameOfPersons) {
    PlayersSetup s = Defaults();
    // Row 0 is out and every remaining row is a person, so seat 1 is out, seat 2 becomes the
    // current player and AgainstComputer is false.
    Set_participate(s, 0, false);
    Set_computer(s, 1, false);
    Set_computer(s, 2, false);
    Write_players(engine, s);
    EXPECT_FALSE(g.AgainstComputer);
    EXPECT_EQ(g.CurrentPlayer, 2);
    EXPECT_EQ(g.LastSeat, 3);
    EXPECT_EQ(g.SeatsAtStart, 3);
    EXPECT_EQ(g.PlayerCount, 2);
    EXPECT_EQ(g.PlayerKind[1], Out);
    EXPECT_EQ(g.PlayerKindAtStart[1], Out);
    EXPECT_EQ(g.PlayerKind[4], Out);
    EXPECT_EQ(g.PlayerKindAtStart[4], Out);
}

// The players dialog can be accepted twice without a reset (the game-type
// dialog cancelled in between): a seat that no longer takes part keeps
// nothing of the first setup.
TEST_F(PlayersWrite, SeatLeftOutOnASecondAcceptKeepsNothing) {
    PlayersSetup s = Defaults();
    Set_computer(s, 3, true);
    Edit_capital(s, 3, "90000000", 0);
    Write_players(engine, s);
    // The first write gives seat 4 a capital of 90000000.
    ASSERT_EQ(g.NetWorth[4], Money(90000000));

    // Writing again without Reset_game must clear everything seat 4 held from the first write.
    Set_participate(s, 3, false);
    Write_players(engine, s);
    EXPECT_EQ(g.PlayerKind[4], Out);
    EXPECT_EQ(g.LastSeat, 3);
    EXPECT_EQ(g.PlayerCount, 3);
    EXPECT_EQ(g.Cash[4], Money(0));
    EXPECT_EQ(g.NetWorth[4], Money(0));
    EXPECT_EQ(g.NetWorthHistory[0][3], Money(0));
    EXPECT_EQ(g.PlayerName[4], "");
    EXPECT_EQ(g.PlayerToken[4], 0);
}

TEST_F(PlayersWrite, ContestSetupWritesContestMode) {
    PlayersSetup s = Defaults("Anna");
    // One draw for the contest names: 0.1 names row 1 Mr Vellmark, as the low-draw
    // ContestNameCases show.
    random.push(0.1f);
    Set_hall_of_fame(s, true, random);
    // Accept_players runs the checks and writes the seats; a setup that passes shows no message.
    SetupCheck c = Accept_players(engine, s);
    ASSERT_TRUE(c.ok);
    EXPECT_TRUE(table.messages.empty());
    EXPECT_EQ(g.ContestMode, 2);
    EXPECT_TRUE(g.AgainstComputer);
    EXPECT_EQ(g.PlayerName[2], "Mr Vellmark");
    EXPECT_EQ(g.Cash[1], Money(30000000));
    EXPECT_EQ(g.Cash[2], Money(30000000));
    EXPECT_EQ(g.LastSeat, 2);
    EXPECT_EQ(g.PlayerKind[3], Out);
}

TEST_F(PlayersWrite, RefusalShowsTheMessageAndWritesNothing) {
    // An empty name in row 0 fails the very first check.
    PlayersSetup s = Defaults("");
    SetupCheck c = Accept_players(engine, s);
    EXPECT_FALSE(c.ok);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, NoName);
    // Nothing is written: every seat keeps the reset's kind 0, and the company names stay
    // unloaded.
    for (int seat = 1; seat <= Seats; ++seat) EXPECT_EQ(g.PlayerKind[seat], 0);
    EXPECT_EQ(g.PlayerCount, 0);
    EXPECT_TRUE(g.CompanyName[1].empty());
}

}  // namespace
}  // namespace vm::testing
