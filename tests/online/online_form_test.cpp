// The form of the Hall of Fame on the Internet: its encoding, when the game
// offers it, and how the server reads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "online/submission.h"
#include "online/url_encode.h"
#include "state/game.h"

namespace vm {
namespace {

// Url_encode is pinned down here as follows. Letters, digits, & = and / pass through. A space
// becomes +, and leading and trailing spaces are dropped. Each other character shown becomes %XX
// in uppercase hex of its code page byte. A character the code page cannot hold, or a byte that is
// not UTF-8, becomes %3F, the escape of '?'.
TEST(UrlEncode, MapsEveryCharacterAsTheFormWants) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"Ann Smith", "Ann+Smith"},
        {"J.R. Ewing", "J%2ER%2E+Ewing"},
        {"a-b_c@d", "a%2Db%5Fc%40d"},
        {"  padded  ", "padded"},
        {"a&b=c/d09", "a&b=c/d09"},
        {"/vellmark2/reghof.asp", "/vellmark2/reghof%2Easp"},
        {"Zo\xC3\xAB", "Zo%EB"},          // ë is 0xEB in the code page
        {"\xE2\x82\xAC" "5", "%805"},      // € is 0x80
        {"\xC5\xA0", "%8A"},              // Š
        {"\xD0\x96", "%3F"},              // Ж is not in the code page
        {"\xFF", "%3F"},                  // not UTF-8
        {"tab\there", "tab%09here"},
        {"'\"<>*", "%27%22%3C%3E%2A"},
    };
    for (const Case& c : cases) EXPECT_EQ(Url_encode(c.text), c.encoded) << c.text;
    // One value cannot add a field.
    EXPECT_EQ(Url_encode_value("a&fortune=9"), "a%26fortune%3D9");
}

// Url_decode_value undoes Url_encode_value, giving back the original UTF-8 even for quotes,
// markup, control bytes and a literal percent sign.
TEST(UrlEncode, ValuesComeBackAsTheyWereSent) {
    const char* names[] = {"O'Brien \"Ace\"", "Robert'); DROP TABLE results;--", "<b>bold</b> & co",
                           "bell\x07 tab\t", "Zo\xC3\xAB \xE2\x82\xAC\xE2\x84\xA2", "100% sure?"};
    for (const char* name : names) {
        const auto back = Url_decode_value(Url_encode_value(name));
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(*back, name);
    }
    // An escape cut short ("%4") or with a non-hex digit ("%G1") makes the result an empty
    // optional, not text passed through.
    EXPECT_FALSE(Url_decode_value("%4"));
    EXPECT_FALSE(Url_decode_value("%G1"));
    // A byte the code page leaves undefined still decodes, to U+FFFD in UTF-8, so only a malformed
    // escape makes decoding fail; rejecting such a name is left to Read_hall_of_fame_form.
    EXPECT_EQ(*Url_decode_value("%81"), "\xEF\xBF\xBD");  // undefined in the code page
}

// Form_body joins name, fortune and code in that order and then encodes the whole string in one
// pass, as the second check shows. So the & and = between fields stay literal while the dots in
// the name become %2E.
TEST(HallOfFameForm, BodyIsTheWholeFormEncodedAtOnce) {
    HallOfFameForm f{"Ann B. Smith", 123456789, "0A1B2C3D4E5F", {}};
    EXPECT_EQ(Form_body(f), "name=Ann+B%2E+Smith&fortune=123456789&code=0A1B2C3D4E5F");
    EXPECT_EQ(Form_body(f), Url_encode("name=" + f.name + "&fortune=123456789&code=" + f.code));
    // Once the journal is set it is added as a fourth field; its + and = are escaped but / stays,
    // as in Url_encode.
    f.journal = "QUJD+/==";
    EXPECT_EQ(Form_body(f), "name=Ann+B%2E+Smith&fortune=123456789&code=0A1B2C3D4E5F&journal=QUJD%2B/%3D%3D");
    // Form_lines is the copy for a person to read: one "* " line per field, the fortune with a
    // dollar sign and commas, no journal line and no final newline.
    EXPECT_EQ(Form_lines(f), "* Your player name: Ann B. Smith\n* Your fortune: $123,456,789\n* Your code: 0A1B2C3D4E5F");

    // Reading Form_body's own output must give every field back, so the writer and the server
    // agree on how + and = in the journal are escaped.
    const FormRead read = Read_hall_of_fame_form(Form_body(f));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.form.name, f.name);
    EXPECT_EQ(read.form.fortune, f.fortune);
    EXPECT_EQ(read.form.code, f.code);
    EXPECT_EQ(read.form.journal, f.journal);
}

// Each refused body must also name its reason in the error text, so a case cannot pass by failing
// for some other reason; ok is checked first so the cases differ from a good body in one place
// only.
TEST(HallOfFameForm, ServerRefusesWhatIsNotWellFormed) {
    const std::string ok = "name=Ann&fortune=123456789&code=0A1B2C3D4E5F";
    ASSERT_TRUE(Read_hall_of_fame_form(ok));
    // The server's floor is inclusive: exactly 100,000,000 is taken and 99,999,999 is refused as
    // "below".
    ASSERT_TRUE(Read_hall_of_fame_form("name=Ann&fortune=100000000&code=0A1B2C3D4E5F"));  // shown as $100,000,000
    struct Case {
        std::string body;
        const char* why;
    };
    // The fields must be exactly name, fortune, code and an optional journal, each once and each
    // with a value. The decoded name must hold 1 to 14 characters with no NUL, control character
    // or undefined byte. The fortune must be plain digits with no leading zero, sign, exponent or
    // fraction. The code may not use lowercase and must be 12 characters long.
    const Case cases[] = {
        {"", "empty"},
        {std::string(MaxFormBody + 1, 'a'), "larger than 2 MB"},
        {ok + "&extra=1", "does not know"},
        {ok + "&name=Bo", "comes twice"},
        {"name=Ann&fortune=123456789", "code is missing"},
        {"name=Ann&fortune=123456789&code", "has no value"},
        {"name=+++&fortune=123456789&code=0A1B2C3D4E5F", "name is empty"},
        {"name=ABCDEFGHIJKLMNO&fortune=123456789&code=0A1B2C3D4E5F", "longer than 14"},
        {"name=A%00&fortune=123456789&code=0A1B2C3D4E5F", "not allowed"},
        {"name=a%07b&fortune=123456789&code=0A1B2C3D4E5F", "control character"},
        {"name=a%09b&fortune=123456789&code=0A1B2C3D4E5F", "control character"},
        {"name=a%7Fb&fortune=123456789&code=0A1B2C3D4E5F", "control character"},
        {"name=A%81&fortune=123456789&code=0A1B2C3D4E5F", "does not define"},
        {"name=A%4&fortune=123456789&code=0A1B2C3D4E5F", "not well encoded"},
        {"name=Ann&fortune=99999999&code=0A1B2C3D4E5F", "below"},
        {"name=Ann&fortune=0123456789&code=0A1B2C3D4E5F", "in range"},
        {"name=Ann&fortune=1e9&code=0A1B2C3D4E5F", "whole number"},
        {"name=Ann&fortune=-123456789&code=0A1B2C3D4E5F", "whole number"},
        {"name=Ann&fortune=123456789%2E5&code=0A1B2C3D4E5F", "whole number"},
        {"name=Ann&fortune=922337203685478&code=0A1B2C3D4E5F", "too large"},
        {"name=Ann&fortune=9999999999999999999999&code=0A1B2C3D4E5F", "in range"},
        {"name=Ann&fortune=123456789&code=0a1b2c3d4e5f", "not allowed"},
        {"name=Ann&fortune=123456789&code=0A1B2C3D4E5", "12 characters"},
        {ok + "&journal=QUJD+", "not base64"},
        {ok + "&journal=QU=D", "not base64"},
        {ok + "&journal=", "not base64"},
    };
    // substr(0, 80) keeps the case that is larger than 2 MB from flooding the failure output.
    for (const Case& c : cases) {
        const FormRead read = Read_hall_of_fame_form(c.body);
        EXPECT_FALSE(read) << c.body.substr(0, 80);
        EXPECT_NE(read.error.find(c.why), std::string::npos) << c.body.substr(0, 80) << ": " << read.error;
    }
}

// The offer needs game type 3, a 60-minute limit, play against the computer, ContestMode set, a
// person in seat 1, the computer in seat 2, and a net worth strictly above 100,000,000. Each case
// breaks one of these.
TEST(HallOfFameForm, OfferedOnlyForAContestGameAboveOneHundredMillion) {
    auto g = std::make_unique<Game>();
    // contest() sets every field that any case changes, so each case starts from the full contest
    // game and not from the previous case's change.
    auto contest = [&] {
        g->GameType = 3;
        g->TimeLimitMinutes = 60;
        g->AgainstComputer = true;
        g->ContestMode = 2;
        g->PlayerKind[1] = Person;
        g->PlayerKind[2] = Computer;
        g->NetWorth[1] = Money::whole(100'000'001);
    };
    struct Case {
        const char* what;
        void (*change)(Game&);
        bool offered;
    };
    // The ten-thousandth case uses from_raw, so the comparison runs on the raw value: Scale + 1
    // raw units above the line is enough to be offered.
    const Case cases[] = {
        {"a contest game above $100,000,000", [](Game&) {}, true},
        {"exactly $100,000,000", [](Game& x) { x.NetWorth[1] = Money::whole(100'000'000); }, false},
        {"a ten-thousandth above", [](Game& x) { x.NetWorth[1] = Money::from_raw(100'000'000LL * Money::Scale + 1); }, true},
        {"the contest box not ticked", [](Game& x) { x.ContestMode = 0; }, false},
        {"thirty minutes", [](Game& x) { x.TimeLimitMinutes = 30; }, false},
        {"first to a fortune", [](Game& x) { x.GameType = 2; }, false},
        {"seat 1 a computer", [](Game& x) { x.PlayerKind[1] = Computer; }, false},
        {"seat 2 a person", [](Game& x) { x.PlayerKind[2] = Person; }, false},
        {"no computer", [](Game& x) { x.AgainstComputer = false; }, false},
    };
    for (const Case& c : cases) {
        contest();
        c.change(*g);
        EXPECT_EQ(Online_submission_offered(*g), c.offered) << c.what;
    }
    // Fortune_dollars rounds the raw amount to whole dollars with halves going away from zero: raw
    // 12345000 is 1234.5000 dollars and gives 1235, while 1234.4999 gives 1234.
    EXPECT_EQ(Fortune_dollars(Money::from_raw(1'234'5000)), 1235);  // halves away from zero, as shown
    EXPECT_EQ(Fortune_dollars(Money::from_raw(1'234'4999)), 1234);
}

}  // namespace
}  // namespace vm
