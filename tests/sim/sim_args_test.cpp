// The simulator's command line and reports: seat specs, option checks, the
// median and the JSON lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "play_options.h"
#include "report.h"
#include "seats.h"

namespace vm::sim {
namespace {

// ---- --seats ----

struct SeatsCase {
    // The --seats text given to Parse_seats.
    const char* text;
    // A fragment expected somewhere in the error message.
    const char* error_part;  // nullptr: accepted
};

// Each spec is either accepted, or refused with a message containing the fragment and with no
// seats kept.
TEST(SimSeats, RefusesEverySeatThatIsNotAWellFormedComputer) {
    const SeatsCase cases[] = {
        {"A:computer", "2 to 4 seats"},
        {"A:computer,B:computer,C:computer,D:computer,E:computer", "2 to 4 seats"},
        {"", "2 to 4 seats"},
        {"A:person,B:computer", "seat 1 (A) is a person"},
        {"A:computer,B:human", "seat 2 (B) is a person"},
        {"A:computer,B:robot", "only \"computer\" seats"},
        {"A:Computer,B:computer", "only \"computer\" seats"},
        {"A,B", "seat 1 \"A\" is not \"Name:computer[:capital]\""},
        {"A:computer:1:2,B:computer", "seat 1 \"A:computer:1:2\" is not"},
        {"A:computer,,B:computer", "seat 2 \"\" is not"},
        {":computer,B:computer", "seat 1 has no name"},
        {"  :computer,B:computer", "seat 1 has no name"},
        {"A:computer:20M,B:computer", "capital \"20M\" is not a whole number"},
        {"A:computer:-5,B:computer", "capital \"-5\" is not a whole number"},
        {"A:computer:,B:computer", "capital \"\" is not a whole number"},
        {"A:computer:1e6,B:computer", "capital \"1e6\" is not a whole number"},
        {"A:computer:9999999999999999999,B:computer", "is not a whole number"},
        // 15 characters; and 15 two-byte characters (30 bytes).
        {"ABCDEFGHIJKLMNO:computer,B:computer", "longer than 14 characters"},
        {"\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85"
         "\xC3\x85\xC3\x85:computer,B:computer",
         "longer than 14 characters"},
        // Accepted: 14 characters, counted as characters, not bytes.
        {"ABCDEFGHIJKLMN:computer,B:computer", nullptr},
        {"\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85"
         "\xC3\x85:computer,B:computer",
         nullptr},
        {"A:computer,B:computer,C:computer,D:computer", nullptr},
    };
    // Inputs cover the seat count, the seat kind and its spelling, field count, empty names,
    // capitals that are not plain digits, and a 14-character name limit counted in characters.
    for (const SeatsCase& c : cases) {
        // Labels any failure with the input text, so a failing row can be told apart from the
        // rest.
        SCOPED_TRACE(c.text);
        const SeatsParse parsed = Parse_seats(c.text);
        if (c.error_part == nullptr) {
            EXPECT_TRUE(parsed.ok()) << parsed.error;
        } else {
            EXPECT_FALSE(parsed.ok());
            // Only a fragment is matched, so the surrounding wording of the message may change
            // without breaking the test.
            EXPECT_NE(parsed.error.find(c.error_part), std::string::npos) << parsed.error;
            // A refused spec must not leave a partial list of seats behind.
            EXPECT_TRUE(parsed.seats.empty());
        }
    }
}

// Spaces around a name and around a capital are trimmed, while spaces inside a name are kept. A
// seat given without a capital gets an empty string, and a capital is kept as its digit text.
TEST(SimSeats, KeepsNamesTrimmedAndCapitalsAsDigits) {
    const SeatsParse parsed = Parse_seats(" Anna Berg :computer: 30000000 ,Mr Clubs:computer");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::vector<SeatSpec> expected = {{"Anna Berg", "30000000"}, {"Mr Clubs", ""}};
    EXPECT_EQ(parsed.seats, expected);
}

// ---- play options ----

PlayOptionsParse Parse(std::vector<std::string> args) { return Parse_play_options(args); }

// The arguments without the program name, and the expected fragment of the error.
struct OptionsCase {
    std::vector<std::string> args;
    const char* error_part;
};

// Every row must fail. Rows cover numbers out of range, missing values, unknown options, and
// options for different game types or modes given together.
TEST(SimPlayOptions, RefusesBadNumbersAndOptionsThatDoNotBelongTogether) {
    const OptionsCase cases[] = {
        {{"--seed", "x"}, "--seed needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "9223372036854775808"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--seed"}, "--seed needs a value"},
        {{"--games", "0"}, "--games needs a number 1..1000000"},
        {{"--games", "1000001"}, "--games needs a number 1..1000000"},
        {{"--type", "0"}, "--type needs 1, 2, 3 or 4"},
        {{"--type", "5"}, "--type needs 1, 2, 3 or 4"},
        {{"--target", "1,000,000,000"}, "--target needs a whole number of dollars"},
        {{"--target", ""}, "--target needs a whole number of dollars"},
        {{"--minutes", "1000"}, "--minutes needs a whole number of minutes"},
        {{"--minutes", "ten"}, "--minutes needs a whole number of minutes"},
        {{"--seconds-per-turn", "3601"}, "--seconds-per-turn needs a number 0..3600"},
        {{"--max-turns", "-1"}, "--max-turns needs a number 0..1000000000"},
        {{"--max-turns", "--json"}, "--max-turns needs a number"},
        {{"--company", ""}, "--company needs a file name"},
        {{"--jobs", "0"}, "--jobs needs a number 1..256"},
        {{"--jobs", "257"}, "--jobs needs a number 1..256"},
        {{"--jobs"}, "--jobs needs a value"},
        {{"--check=turns"}, "unknown option '--check=turns'"},
        {{"--frob"}, "unknown option '--frob'"},
        {{"--frob", "1"}, "unknown option '--frob'"},
        {{"--seats", "A:person,B:computer"}, "is a person"},
        {{"--type", "1", "--target", "500000000"}, "--target belongs to --type 2"},
        {{"--type", "2", "--minutes", "60"}, "--minutes belongs to --type 3"},
        {{"--target", "500000000", "--minutes", "60"}, "belong to different game types"},
        {{"--save", "a.sav", "--save-dir", "d"}, "cannot both be given"},
        {{"--games", "2", "--save", "a.sav"}, "use --save-dir with --games"},
        {{"--load", "a.sav", "--seats", "A:computer,B:computer"}, "come from the file"},
        {{"--load", "a.sav", "--type", "4"}, "come from the file"},
        {{"--load", "a.sav", "--games", "3"}, "continues one game"},
    };
    for (const OptionsCase& c : cases) {
        std::string line;
        // Joins the arguments with spaces only to label a failure; the trailing space does no
        // harm.
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const PlayOptionsParse parsed = Parse(c.args);
        EXPECT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error.find(c.error_part), std::string::npos) << parsed.error;
    }
}

// Defaults with no arguments. target and minutes get their default strings only when their game
// type is chosen.
TEST(SimPlayOptions, DefaultsAreTheDialogsStartValues) {
    const PlayOptions o = Parse({}).options;
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.games, 1);
    EXPECT_TRUE(o.seats.empty());
    EXPECT_EQ(o.type, 1);
    EXPECT_EQ(o.seconds_per_turn, 5);
    EXPECT_EQ(o.max_turns, DefaultMaxTurns);
    EXPECT_FALSE(o.check || o.check_full);
    EXPECT_EQ(o.jobs, 0);  // one per processor
    EXPECT_EQ(Parse({"--type", "2"}).options.target, "10000000000");
    EXPECT_EQ(Parse({"--type", "3"}).options.minutes, "60");
}

// Giving --target alone selects type 2, and giving --minutes alone selects type 3. Each value is
// kept as the text that was given.
TEST(SimPlayOptions, TargetAndMinutesChooseTheirGameType) {
    const PlayOptions two = Parse({"--target", "500000000"}).options;
    EXPECT_EQ(two.type, 2);
    EXPECT_EQ(two.target, "500000000");
    const PlayOptions three = Parse({"--minutes", "10", "--seconds-per-turn", "0"}).options;
    EXPECT_EQ(three.type, 3);
    EXPECT_EQ(three.minutes, "10");
    EXPECT_EQ(three.seconds_per_turn, 0);
}

// Every value at its allowed edge is accepted. The seed 9223372036854775807 (INT64_MAX) is
// accepted, while the refusal table rejects one more than that.
TEST(SimPlayOptions, ReadsEveryOptionAtItsBounds) {
    const PlayOptionsParse parsed =
        Parse({"--seed", "9223372036854775807", "--games", "1000000", "--seats", "A:computer,B:computer:5",
               "--type", "4", "--seconds-per-turn", "3600", "--max-turns", "0", "--company", "city.txt",
               "--save-dir", "out", "--check", "--json", "--verbose", "--jobs", "256"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const PlayOptions& o = parsed.options;
    EXPECT_EQ(o.seed, 9223372036854775807u);
    EXPECT_EQ(o.games, 1000000);
    ASSERT_EQ(o.seats.size(), 2u);
    EXPECT_EQ(o.seats[1].capital, "5");
    EXPECT_EQ(o.type, 4);
    EXPECT_EQ(o.seconds_per_turn, 3600);
    EXPECT_EQ(o.max_turns, 0);
    EXPECT_EQ(o.company, "city.txt");
    EXPECT_EQ(o.save_dir, "out");
    EXPECT_TRUE(o.check && o.json && o.verbose);
    EXPECT_FALSE(o.check_full);
    EXPECT_EQ(o.jobs, 256);
    // --check=full sets both check and check_full, while a bare --check sets only check.
    const PlayOptions full = Parse({"--check=full", "--jobs", "1"}).options;
    EXPECT_TRUE(full.check && full.check_full);
    EXPECT_EQ(full.jobs, 1);
    // A round trip: a loaded game saved again without a turn.
    EXPECT_TRUE(Parse({"--load", "a.sav", "--max-turns", "0", "--save", "b.sav"}).ok());
}

// ---- median and summary ----

TEST(SimReport, MedianOfTurns) {
    // Median of turn counts, with 0 for an empty list.
    struct Case {
        std::vector<std::int64_t> values;
        double median;
    };
    // Values are unsorted. An even count averages the two middle values: {4,1,3,2} sorts to
    // 1,2,3,4, giving (2+3)/2 = 2.5, and {5,1} gives 3.
    const Case cases[] = {
        {{}, 0}, {{7}, 7}, {{9, 1, 5}, 5}, {{4, 1, 3, 2}, 2.5}, {{10, 10, 1, 10}, 10}, {{5, 1}, 3}, {{3, 3, 8, 1, 3}, 3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Median(c.values), c.median);
}

// ---- JSON ----

TEST(SimReport, JsonAmountsAreExact) {
    // Raw units are ten-thousandths of a dollar, as -1 raw printing -0.0001 shows. 122500 raw
    // becomes 12.25 with trailing zeros dropped, and INT64_MIN and INT64_MAX print exactly.
    EXPECT_EQ(Json_amount(Money(0)), "0");
    EXPECT_EQ(Json_amount(Money(1500)), "1500");
    EXPECT_EQ(Json_amount(Money::from_raw(122500)), "12.25");
    EXPECT_EQ(Json_amount(Money::from_raw(-1)), "-0.0001");
    EXPECT_EQ(Json_amount(Money::from_raw(-15000)), "-1.5");
    EXPECT_EQ(Json_amount(Money::from_raw(INT64_MIN)), "-922337203685477.5808");
    EXPECT_EQ(Json_amount(Money::from_raw(INT64_MAX)), "922337203685477.5807");
}

TEST(SimReport, JsonStringEscapesQuotesBackslashesAndControls) {
    // Quotes and backslashes are escaped with a backslash.
    EXPECT_EQ(Json_string("Mr \"Q\" \\ x"), "\"Mr \\\"Q\\\" \\\\ x\"");
    EXPECT_EQ(Json_string(std::string("a\nb\tc\x01", 6)), "\"a\\nb\\tc\\u0001\"");
    // Bytes of multi-byte UTF-8 characters are copied unchanged.
    EXPECT_EQ(Json_string("\xC3\x85sa"), "\"\xC3\x85sa\"");  // UTF-8 passes through
}

// A won game with three seats. Seat 1 holds 123456785000 raw, which is 12345678.5, and seat 3 is
// out.
GameResult Sample_result() {
    GameResult r;
    r.seed = 42;
    r.turns = 812;
    r.end = GameEnd::Winner;
    r.winner_seat = 2;
    r.winner_name = "Uncle \"V\"";
    // Names with quotes exercise escaping inside the seat list as well as in winner_name.
    r.seats = {{1, "Barry Broker", Money::from_raw(123456785000), false},
               {2, "Uncle \"V\"", Money(1000000000) + Money(7), false},
               {3, "Mr Vellmark", Money(0), true}};
    // ms prints with three decimals (3.250), and the signature prints as 16 zero-padded hex
    // digits.
    r.ms = 3.25;
    r.signature = 0x0123456789abcdefull;
    return r;
}

// Field order is fixed. bankrupt_seat is 0 in the sample and prints as null.
TEST(SimReport, JsonLineOfAWonGame) {
    EXPECT_EQ(Json_line(Sample_result()),
              "{\"seed\":42,\"turns\":812,\"end\":\"winner\",\"winner_seat\":2,\"winner_name\":\"Uncle \\\"V\\\"\","
              "\"bankrupt_seat\":null,\"seats\":[{\"seat\":1,\"name\":\"Barry Broker\",\"net_worth\":12345678.5,"
              "\"out\":false},{\"seat\":2,\"name\":\"Uncle \\\"V\\\"\",\"net_worth\":1000000007,\"out\":false},"
              "{\"seat\":3,\"name\":\"Mr Vellmark\",\"net_worth\":0,\"out\":true}],\"ms\":3.250,"
              "\"signature\":\"0123456789abcdef\"}");
}

// A zero winner_seat prints null, and winner_name prints null too even though the name is still
// set.
TEST(SimReport, JsonLineWithoutAWinnerHasNulls) {
    GameResult r = Sample_result();
    r.end = GameEnd::Bankruptcy;
    r.winner_seat = 0;
    r.bankrupt_seat = 3;
    const std::string line = Json_line(r);
    EXPECT_NE(line.find("\"end\":\"bankruptcy\",\"winner_seat\":null,\"winner_name\":null,\"bankrupt_seat\":3,"),
              std::string::npos)
        << line;
    // An unfinished game with no bankrupt seat also gets null for winner_seat.
    r.end = GameEnd::Unfinished;
    r.bankrupt_seat = 0;
    EXPECT_NE(Json_line(r).find("\"end\":\"unfinished\",\"winner_seat\":null"), std::string::npos);
}

// Four games: two won, one bankrupt and one unfinished. Turns 812, 100, 300 and 20000 sort to 100,
// 300, 812, 20000, so the median is (300+812)/2 = 556 and the total is 21212. ms adds 4 × 3.25 =
// 13.000.
TEST(SimReport, SummaryCountsEndsWinsAndMedian) {
    Summary s;
    GameResult won = Sample_result();
    s.Add(won);                     // seed 42, seat 2 wins, 812 turns
    won.seed = 43;
    won.turns = 100;
    won.winner_seat = 1;
    s.Add(won);                     // seat 1 wins
    GameResult bankrupt = Sample_result();
    bankrupt.seed = 44;
    bankrupt.turns = 300;
    bankrupt.end = GameEnd::Bankruptcy;
    bankrupt.winner_seat = 0;
    bankrupt.bankrupt_seat = 3;
    s.Add(bankrupt);
    GameResult open = Sample_result();
    open.seed = 45;
    open.turns = 20000;
    open.end = GameEnd::Unfinished;
    open.winner_seat = 0;
    s.Add(open);
    // seeds gives the lowest and highest seed added. Wins are counted only for the two won games,
    // and the bankrupt count goes to seat 3.
    EXPECT_EQ(Summary_json(s),
              "{\"summary\":{\"games\":4,\"seeds\":[42,45],\"ends\":{\"winner\":2,\"bankruptcy\":1,\"time\":0,"
              "\"unfinished\":1},\"wins\":{\"1\":1,\"2\":1,\"3\":0,\"4\":0},\"bankrupt\":{\"1\":0,\"2\":0,\"3\":1,"
              "\"4\":0},\"median_turns\":556,\"turns\":21212,\"ms\":13.000}}");
    const std::string text = Summary_text(s);
    EXPECT_NE(text.find("4 games, seeds 42..45: 2 winner, 1 bankruptcy, 0 time, 1 unfinished"), std::string::npos) << text;
    EXPECT_NE(text.find("median turns: 556"), std::string::npos) << text;
}

}  // namespace
}  // namespace vm::sim
