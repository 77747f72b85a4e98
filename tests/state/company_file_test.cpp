/*
 * Tests the company data file reader: five sections, each opened by a marker item holding *EOC*
 * between blanks, whose items fill the company, district, building type and square tables in a
 * fixed order. CityText builds such a file line by line with distinct values, so a test can change
 * one item, switch the line break or cut the text after any line and know what a prefix should
 * hold. Each reading goes through Read_company_text and is judged by its CompanyFileResult and by
 * Company_file_fields, which lists the filled values in file order. A reading that stops must
 * leave every value past values_stored untouched, and positions are scaled only when the large
 * layout is asked for.
 */
#include "state/company_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/format.h"
#include "state/company_file_fields.h"
#include "support/fixture.h"

namespace vm {
namespace {

using testing::Clear_company_file_tables;
using testing::Company_file_fields;
using testing::EngineTest;
using testing::Source_dir;

// Ten mebibytes; the huge-input tests build texts at least this long, and two of the empty-text
// cases pad with it.
constexpr std::size_t TenMegabytes = 10u * 1024u * 1024u;

// Binary mode keeps CR bytes exactly as stored, so the shipped file reaches the reader with its
// own line breaks.
std::string Read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small city file built line by line, so a test can change one item or cut
// the text after any line. Every value differs, so a value read into the
// wrong field shows.
struct CityText {
    using Line = std::vector<std::string>;
    // Indexes into sections; the order is the order Text writes them and so the order in which the
    // reader fills the tables.
    enum Section { CompaniesSection, InfrastructureSection, RowsSection, NamesSection, PositionsSection };

    std::string preamble = "# a test city\n";
    std::string eol = "\n";
    // One list of lines per section, each line holding its items as raw text, quotes included.
    std::array<std::vector<Line>, 5> sections;

    // Companies whose District_of is 1, 2, 5 or 6 get kind 1 and the rest kind 2; company c's
    // items are its name, kind, 100 + c, c, hall name, c % 5, c and c + 1. For district index d
    // from 0, the three infrastructure amounts are 10d + 1..10d + 3 and each of four rows gets
    // type (d + row) % 8 + 1, which stays in 1..8, then row + 1, 100(d + 1) + row and d + row + 1.
    CityText() {
        for (int c = 1; c <= Companies; ++c) {
            const int d = District_of(c);
            const bool service = d == 1 || d == 2 || d == 5 || d == 6;
            sections[CompaniesSection].push_back({"\"Company " + std::to_string(c) + "\"", service ? "1" : "2",
                                                  std::to_string(100 + c), std::to_string(c),
                                                  "\"Hall " + std::to_string(c) + "\"", std::to_string(c % 5),
                                                  std::to_string(c), std::to_string(c + 1)});
        }
        for (int d = 0; d < Districts; ++d)
            sections[InfrastructureSection].push_back(
                {std::to_string(10 * d + 1), std::to_string(10 * d + 2), std::to_string(10 * d + 3)});
        for (int d = 0; d < Districts; ++d)
            for (int row = 0; row < 4; ++row)
                sections[RowsSection].push_back({std::to_string((d + row) % 8 + 1), std::to_string(row + 1),
                                                 std::to_string(100 * (d + 1) + row), std::to_string(d + row + 1)});
        for (int t = 1; t <= 8; ++t) sections[NamesSection].push_back({"\"Type " + std::to_string(t) + "\""});
        for (int q = 1; q <= Squares; ++q)
            sections[PositionsSection].push_back({std::to_string(10 * q), std::to_string(10 * q + 5)});
    }

    // company and position take 1-based numbers; infrastructure and row take a 1-based district,
    // and row's r counts 0..3 within it, so row(3, 2) is line (3 − 1) × 4 + 2 = 10 of the rows
    // section.
    Line& company(int c) { return sections[CompaniesSection][c - 1]; }
    Line& infrastructure(int district) { return sections[InfrastructureSection][district - 1]; }
    Line& row(int district, int r) { return sections[RowsSection][(district - 1) * 4 + r]; }
    Line& position(int square) { return sections[PositionsSection][square - 1]; }

    // A point after a whole line: the text up to it, the values it holds, the
    // sections it completes and whether the next read looks for a marker.
    struct Cut {
        // Bytes of Text() up to this point, so substr(0, length) is the prefix a test reads.
        std::size_t length;
        // Items in all whole records before this point, which is what values_stored must report
        // for the prefix.
        int values;
        // Sections whose last record ends at or before this point.
        int sections;
        // True at the very start and after a section's last record, where the next thing read is a
        // marker, so a prefix ending here stops with NoMarker rather than EndOfText.
        bool between_sections;
    };

    // Joins a line's items with ", " and ends each line with eol. Two cuts follow each record,
    // before and after its line break, and both already count it; the last record of section s
    // counts s + 1 sections. For instance the cut right after the first company's items holds 8
    // values and 0 sections.
    std::string Text(std::vector<Cut>* cuts = nullptr) const {
        std::string t = preamble;
        int values = 0;
        if (cuts) cuts->push_back({t.size(), 0, 0, true});
        for (int s = 0; s < 5; ++s) {
            // Quoted because leading blanks of an item are dropped, and the unquoted " *EOC*
            // Companies" is not read as a marker.
            t += "\" *EOC* Section " + std::to_string(s + 1) + "\"" + eol;
            if (cuts) cuts->push_back({t.size(), values, s, false});
            // A caption after each marker; the comma inside the quotes keeps it one item, and it
            // adds no values.
            t += "\"Caption, with a comma\"" + eol;
            if (cuts) cuts->push_back({t.size(), values, s, false});
            for (std::size_t i = 0; i < sections[s].size(); ++i) {
                const Line& line = sections[s][i];
                for (std::size_t k = 0; k < line.size(); ++k) t += (k ? ", " : "") + line[k];
                values += static_cast<int>(line.size());
                const bool last = i + 1 == sections[s].size();
                if (cuts) cuts->push_back({t.size(), values, last ? s + 1 : s, last});
                t += eol;
                if (cuts) cuts->push_back({t.size(), values, last ? s + 1 : s, last});
            }
        }
        return t;
    }
};

class CompanyFileText : public ::testing::Test {
protected:
    // Reads into the fixture's Game without clearing it; tests that read more than once call
    // Clear_company_file_tables first when they need reset values.
    CompanyFileResult Read(const std::string& text, bool large = false) { return Read_company_text(*g, text, large); }

    // Every value after the first `stored` is still at its reset value, and
    // the stored ones are those of `full`.
    void Expect_defined_state(int stored, const std::vector<std::string>& full) {
        const auto now = Company_file_fields(*g);
        const auto reset = Company_file_fields(Game{});
        ASSERT_EQ(now.size(), static_cast<std::size_t>(CompanyFileValues));
        for (int i = 0; i < CompanyFileValues; ++i) {
            if (i < stored && !full.empty()) {
                EXPECT_EQ(now[i], full[i]) << "value " << i;
            } else if (i >= stored) {
                EXPECT_EQ(now[i], reset[i]) << "value " << i;
            }
        }
    }

    std::unique_ptr<Game> g = std::make_unique<Game>();
};

// ---- item syntax ----

struct SyntaxCase {
    const char* what;
    std::string line;  // company 1's record
    std::string name;
    std::string hall;
};
// Prints only the case description, so gtest names a failing parameter by what it tests.
void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.what; }

class CompanyFileSyntax : public CompanyFileText, public ::testing::WithParamInterface<SyntaxCase> {};

// Only company 1's record is replaced, and every replacement holds 1, 150, 7, 2, 2, 3, giving kind
// 1, Money(1500000), Money(7000), 2, Money(800000) and Money(15000). Reading company 2's name and
// kind correctly shows the reader ended the changed record after exactly eight items, whatever its
// quoting or line breaks.
TEST_P(CompanyFileSyntax, ReadsTheRecordAndStaysInStepWithTheNextOne) {
    const SyntaxCase& c = GetParam();
    CityText city;
    std::string text = city.Text();
    const std::string first = "\"Company 1\", 1, 101, 1, \"Hall 1\", 1, 1, 2";
    text.replace(text.find(first), first.size(), c.line);

    const CompanyFileResult r = Read(text);
    EXPECT_TRUE(r.complete()) << c.what;
    EXPECT_EQ(g->CompanyName[1], c.name);
    EXPECT_EQ(g->CompanyKind[1], 1);
    EXPECT_EQ(g->SitePrice[1], Money(1500000));
    EXPECT_EQ(g->CompanyFileValue[1], Money(7000));
    EXPECT_EQ(g->MainBuildingName[1], c.hall);
    EXPECT_EQ(g->MainBuildingMax[1], 2);
    EXPECT_EQ(g->MainBuildingCost[1], Money(800000));
    EXPECT_EQ(g->MainBuildingFee[1], Money(15000));
    EXPECT_EQ(g->CompanyName[2], "Company 2");
    EXPECT_EQ(g->CompanyKind[2], 1);
}

// The NUL case gives the length 22 explicitly because the literal holds a NUL byte; "signs and
// points" shows +1, 150., 7.000, 2.0 and 03 all reading as plain numbers.
INSTANTIATE_TEST_SUITE_P(
    Items, CompanyFileSyntax,
    ::testing::Values(
        SyntaxCase{"comma inside quotes", "\"Pellow, Marsh & Sons\", 1, 150, 7, \"Hall, east\", 2, 2, 3", "Pellow, Marsh & Sons", "Hall, east"},
        SyntaxCase{"line break inside quotes", "\"Two\nlines\",1,150,7,\"A\r\nB\",2,2,3", "Two\nlines", "A\r\nB"},
        SyntaxCase{"text after the closing quote is skipped", "\"Quoted\" tail text,1,150,7,\"Hall\"x,2,2,3", "Quoted", "Hall"},
        SyntaxCase{"blanks and tabs before items", " \t \"Name\",\t1,  150 ,\t7\t, Hall,2,2,3", "Name", "Hall"},
        SyntaxCase{"unquoted text loses trailing blanks", "Plain name \t,1,150,7,Big hall  ,2,2,3", "Plain name", "Big hall"},
        SyntaxCase{"one item per line, LF", "Name\n1\n150\n7\nHall\n2\n2\n3", "Name", "Hall"},
        SyntaxCase{"one item per line, CR LF", "Name\r\n1\r\n150\r\n7\r\nHall\r\n2\r\n2\r\n3", "Name", "Hall"},
        SyntaxCase{"one item per line, lone CR", "Name\r1\r150\r7\rHall\r2\r2\r3", "Name", "Hall"},
        SyntaxCase{"empty texts", ",1,150,7,,2,2,3", "", ""},
        SyntaxCase{"quoted numbers", "Name,\"1\",\" 150 \",\"7\",Hall,2,\"2\",3", "Name", "Hall"},
        SyntaxCase{"NUL byte inside a text", std::string("A\0B,1,150,7,Hall,2,2,3", 22), std::string("A\0B", 3), "Hall"},
        SyntaxCase{"signs and points", "Name,+1,150.,7.000,Hall,2.0,+2,03", "Name", "Hall"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The LF reading is the baseline; CR LF and lone CR texts must fill identical fields after the
// tables are cleared.
TEST_F(CompanyFileText, EveryKindOfLineBreakReadsTheWholeFileAlike) {
    CityText city;
    Read(city.Text());
    const auto lf = Company_file_fields(*g);
    for (const char* eol : {"\r\n", "\r"}) {
        city.eol = eol;
        Clear_company_file_tables(*g);
        EXPECT_TRUE(Read(city.Text()).complete());
        EXPECT_EQ(Company_file_fields(*g), lf);
    }
}

// ---- exact scaling ----

struct ScaleCase {
    const char* what;
    // Returns the CityText item to overwrite, so one case type can aim at any amount field.
    std::function<std::string&(CityText&)> item;
    std::function<Money(const Game&)> field;
    std::string value;
    Money expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.what; }

class CompanyFileScaling : public CompanyFileText, public ::testing::WithParamInterface<ScaleCase> {};

// Overwrites one item, reads the whole file and compares the stored Money exactly; the message
// prints the plain value so a rounding slip shows its digits.
TEST_P(CompanyFileScaling, StoresTheExactlyScaledAmount) {
    const ScaleCase& c = GetParam();
    CityText city;
    c.item(city) = c.value;
    EXPECT_TRUE(Read(city.Text()).complete());
    EXPECT_EQ(c.field(*g), c.expected) << c.what << ": " << c.value << " gave " << to_plain_string(c.field(*g));
}

// Items 2 and 3 of company 1's record are the site price and the amount kept in CompanyFileValue;
// items 6 and 7 are the main building cost and fee.
std::string& Site_price_item(CityText& t) { return t.company(1)[2]; }
std::string& Second_item(CityText& t) { return t.company(1)[3]; }
std::string& Main_cost_item(CityText& t) { return t.company(1)[6]; }
std::string& Main_fee_item(CityText& t) { return t.company(1)[7]; }
std::string& Infrastructure_item(CityText& t) { return t.infrastructure(1)[0]; }
std::string& Building_cost_item(CityText& t) { return t.row(1, 0)[2]; }
std::string& Building_fee_item(CityText& t) { return t.row(1, 0)[3]; }
Money Site_price(const Game& g) { return g.SitePrice[1]; }
Money Second(const Game& g) { return g.CompanyFileValue[1]; }
Money Main_cost(const Game& g) { return g.MainBuildingCost[1]; }
// The main fee is the item × 10,000 rounded to raw units, then halved with ties to even:
// 0.000000026 gives raw 2.6 → 3 → 1.5 → 2, where halving before rounding would give 1.3 → 1.
Money Main_fee(const Game& g) { return g.MainBuildingFee[1]; }
Money Infrastructure(const Game& g) { return g.InfrastructureCost[0][0]; }
Money Building_cost(const Game& g) { return g.BuildingCost[0][0]; }
Money Building_fee(const Game& g) { return g.BuildingFee[0][0]; }

// Builds Money from its raw count; in these cases one Money unit is 10,000 raw, for example
// building fee -0.0005 × 1,000 = -0.5 Money = Raw(-5000).
Money Raw(std::int64_t r) { return Money::from_raw(r); }

// Scales per item: site price and infrastructure × 10,000, second amount and building fee × 1,000,
// main cost × 400,000, building cost × 2,000 (150 → Money(1500000), 2 → Money(800000)). Results
// are exact in raw units with ties to even: site price 0.000000015 × 100,000,000 raw = 1.5 →
// Raw(2), 0.000000005 → 0.5 → Raw(0), and 92233720368.54775807 lands exactly on INT64_MAX. A
// megabyte of zeros on either side of the digits must not change the result.
INSTANTIATE_TEST_SUITE_P(
    Fields, CompanyFileScaling,
    ::testing::Values(
        ScaleCase{"site price", Site_price_item, Site_price, "150", Money(1500000)},
        ScaleCase{"second amount", Second_item, Second, "150", Money(150000)},
        ScaleCase{"main building cost", Main_cost_item, Main_cost, "2", Money(800000)},
        ScaleCase{"main building fee", Main_fee_item, Main_fee, "3", Money(15000)},
        ScaleCase{"infrastructure", Infrastructure_item, Infrastructure, "25", Money(250000)},
        ScaleCase{"building cost", Building_cost_item, Building_cost, "250", Money(500000)},
        ScaleCase{"building fee", Building_fee_item, Building_fee, "3", Money(3000)},
        // fractions, signs, and digits beyond what the field can hold
        ScaleCase{"fraction", Site_price_item, Site_price, "1.5", Money(15000)},
        ScaleCase{"fraction without whole digits", Site_price_item, Site_price, ".25", Money(2500)},
        ScaleCase{"point without fraction", Site_price_item, Site_price, "5.", Money(50000)},
        ScaleCase{"negative", Building_fee_item, Building_fee, "-2", Money(-2000)},
        ScaleCase{"negative fraction", Building_fee_item, Building_fee, "-0.0005", Raw(-5000)},
        ScaleCase{"plus sign", Site_price_item, Site_price, "+7", Money(70000)},
        ScaleCase{"tenth of a dollar exactly", Site_price_item, Site_price, "0.00001", Raw(1000)},
        ScaleCase{"tie rounds to even (down)", Site_price_item, Site_price, "0.000000005", Raw(0)},
        ScaleCase{"tie rounds to even (up)", Site_price_item, Site_price, "0.000000015", Raw(2)},
        ScaleCase{"just above a tie rounds up", Site_price_item, Site_price, "0.0000000050000000001", Raw(1)},
        ScaleCase{"negative tie to even", Site_price_item, Site_price, "-0.000000025", Raw(-2)},
        ScaleCase{"times four: tie to even", Main_cost_item, Main_cost, "0.000000000125", Raw(0)},
        ScaleCase{"times four: tie to even up", Main_cost_item, Main_cost, "0.000000000375", Raw(2)},
        ScaleCase{"times four: above a tie", Main_cost_item, Main_cost, "0.0000000001251", Raw(1)},
        ScaleCase{"times four: below a tie", Main_cost_item, Main_cost, "0.0000000001249999", Raw(0)},
        ScaleCase{"times two: tie to even", Building_cost_item, Building_cost, "0.000000075", Raw(2)},
        // (value x 10,000) rounded as money, then halved as money
        ScaleCase{"fee: half of an odd ten-thousandth", Main_fee_item, Main_fee, "0.00000003", Raw(2)},
        ScaleCase{"fee: rounded before halving", Main_fee_item, Main_fee, "0.000000026", Raw(2)},
        ScaleCase{"largest site price", Site_price_item, Site_price, "92233720368.54775807", Raw(INT64_MAX)},
        ScaleCase{"megabyte of leading zeros", Site_price_item, Site_price, std::string(1 << 20, '0') + "150", Money(1500000)},
        ScaleCase{"megabyte of fraction", Site_price_item, Site_price, "150." + std::string(1 << 20, '0') + "1", Money(1500000)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- 16-bit fields and ranges ----

struct RangeCase {
    const char* what;
    std::function<std::string&(CityText&)> item;
    std::function<int(const Game&)> field;
    std::string value;
    // Whether the reader keeps the value; a refused one must stop the reading with OutOfRange at
    // that item.
    bool accepted;
    int expected;  // when accepted
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.what; }

class CompanyFileRanges : public CompanyFileText, public ::testing::WithParamInterface<RangeCase> {};

// Company item 1 is the kind and item 5 the main building's level count; a row's items 0 and 1 are
// its building type and the number allowed; a position's item 0 is x.
std::string& Kind_item(CityText& t) { return t.company(1)[1]; }
std::string& Levels_item(CityText& t) { return t.company(1)[5]; }
std::string& Type_item(CityText& t) { return t.row(1, 0)[0]; }
std::string& Max_item(CityText& t) { return t.row(1, 0)[1]; }
std::string& X_item(CityText& t) { return t.position(1)[0]; }
int Kind(const Game& g) { return g.CompanyKind[1]; }
int Levels(const Game& g) { return g.MainBuildingMax[1]; }
int Type(const Game& g) { return g.BuildingType[0][0]; }
int Max(const Game& g) { return g.BuildingMax[0][0]; }
int X(const Game& g) { return g.SquareX[1]; }

// A refused item stops the reading at its own first byte, so stop_offset must point at the text
// just written there, and nothing from that item on is stored.
TEST_P(CompanyFileRanges, AcceptsWhatFitsAndStopsAtWhatDoesNot) {
    const RangeCase& c = GetParam();
    CityText city;
    std::string& item = c.item(city);
    item = c.value;
    const std::string text = city.Text();
    const CompanyFileResult r = Read(text);
    if (c.accepted) {
        EXPECT_TRUE(r.complete()) << c.what;
        EXPECT_EQ(c.field(*g), c.expected) << c.what;
    } else {
        EXPECT_EQ(r.stop, CompanyFileStop::OutOfRange) << c.what;
        EXPECT_EQ(text.compare(r.stop_offset, c.value.size(), c.value), 0) << c.what;
        EXPECT_FALSE(r.complete());
        // Nothing from the failing item on was stored.
        Expect_defined_state(r.values_stored, {});
    }
}

// Kind and buildings allowed must fit -32768..32767 after rounding half to even, so 32767.4 fits
// while 32767.5 becomes 32768 and is refused. Levels 4 is accepted but 5 and -1 are not; building
// types run 1..8. Positions are checked against the large layout's × 1.205 even in a small
// reading: 27192 → 32766.36 → 32766 fits, 27193 → 32767.565 → 32768 does not, and -27194 → -32769
// does not.
INSTANTIATE_TEST_SUITE_P(
    Fields, CompanyFileRanges,
    ::testing::Values(RangeCase{"kind 40000", Kind_item, Kind, "40000", false, 0},
                      RangeCase{"kind 32768", Kind_item, Kind, "32768", false, 0},
                      RangeCase{"kind -32769", Kind_item, Kind, "-32769", false, 0},
                      RangeCase{"kind huge", Kind_item, Kind, "123456789012345678901234567890", false, 0},
                      RangeCase{"kind 32767", Kind_item, Kind, "32767", true, 32767},
                      RangeCase{"kind -32768", Kind_item, Kind, "-32768", true, -32768},
                      RangeCase{"kind 32767.4 rounds into range", Kind_item, Kind, "32767.4", true, 32767},
                      RangeCase{"kind 32767.5 rounds out of range", Kind_item, Kind, "32767.5", false, 0},
                      RangeCase{"kind 2.5 to even", Kind_item, Kind, "2.5", true, 2},
                      RangeCase{"kind 3.5 to even", Kind_item, Kind, "3.5", true, 4},
                      RangeCase{"levels 4", Levels_item, Levels, "4", true, 4},
                      RangeCase{"levels 5", Levels_item, Levels, "5", false, 0},
                      RangeCase{"levels -1", Levels_item, Levels, "-1", false, 0},
                      RangeCase{"building type 0", Type_item, Type, "0", false, 0},
                      RangeCase{"building type 9", Type_item, Type, "9", false, 0},
                      RangeCase{"building type 8", Type_item, Type, "8", true, 8},
                      RangeCase{"buildings allowed 40000", Max_item, Max, "40000", false, 0},
                      RangeCase{"position 27193 too large for the large board", X_item, X, "27193", false, 0},
                      RangeCase{"position -27194 too small for the large board", X_item, X, "-27194", false, 0},
                      RangeCase{"position 27192", X_item, X, "27192", true, 27192}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The first value is one raw unit above INT64_MAX and the second a whole part whose × 100,000,000
// exceeds it; the negative form of the first is refused too. Each stops after the name and kind,
// two values, leaving SitePrice[1] at zero.
TEST_F(CompanyFileText, AmountsThatOverflowStopTheReading) {
    for (const char* value : {"92233720368.54775808", "922337203685477", "-92233720368.54775808"}) {
        CityText city;
        city.company(1)[2] = value;
        Clear_company_file_tables(*g);
        const CompanyFileResult r = Read(city.Text());
        EXPECT_EQ(r.stop, CompanyFileStop::OutOfRange) << value;
        EXPECT_EQ(r.values_stored, 2) << value;
        EXPECT_EQ(g->CompanyName[1], "Company 1");
        EXPECT_EQ(g->SitePrice[1], Money(0));
    }
    CityText city;
    // 2305843010 × 4,000,000,000 raw is about 9.2233720 × 10^18, just past INT64_MAX.
    city.company(1)[6] = "2305843010";  // x 400,000 does not fit
    EXPECT_EQ(Read(city.Text()).stop, CompanyFileStop::OutOfRange);
}

// ---- items that are not numbers ----

class CompanyFileNotANumber : public CompanyFileText, public ::testing::WithParamInterface<std::string> {};

// Each bad item is tried as a kind, a site price, a main fee and an x position, so every kind of
// number field must refuse it. The offset check is skipped for empty items and items of only
// blanks and tabs, since leading blanks are passed over before an item starts.
TEST_P(CompanyFileNotANumber, StopsAtTheItemInEveryKindOfNumberField) {
    const std::string bad = GetParam();
    using Item = std::function<std::string&(CityText&)>;
    for (const Item& item : {Item(Kind_item), Item(Site_price_item), Item(Main_fee_item), Item(X_item)}) {
        CityText city;
        item(city) = bad;
        const std::string text = city.Text();
        Clear_company_file_tables(*g);
        const CompanyFileResult r = Read(text);
        EXPECT_EQ(r.stop, CompanyFileStop::NotANumber) << "[" << bad << "]";
        if (bad.find_first_not_of(" \t") != std::string::npos) {
            EXPECT_EQ(text.compare(r.stop_offset, bad.size(), bad), 0);
        }
        Expect_defined_state(r.values_stored, {});
    }
}

// Empty items, exponents, hex, a second point or sign, grouping with _ and trailing characters all
// count as not a number; a quoted empty item does too, although an empty name field is accepted.
INSTANTIATE_TEST_SUITE_P(Items, CompanyFileNotANumber,
                         ::testing::Values("abc", "", "   ", "1e3", "1.2.3", "--1", "+", ".", "-.", "12x", "1 2",
                                           "0x10", "\"\"", std::string("1\0", 2),
                                           std::string("\0", 1), "\xD9\xA1", "1_000"),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- section markers ----

struct MarkerCase {
    std::string item;
    bool is_marker;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.item; }

class CompanyFileMarker : public CompanyFileText, public ::testing::WithParamInterface<MarkerCase> {};

// Replaces the first marker item; when the replacement is not read as a marker, company 1's name
// never reaches CompanyName[1] and the reading does not complete.
TEST_P(CompanyFileMarker, OnlyTheStarredWordBetweenBlanksMarksASection) {
    CityText city;
    std::string text = city.Text();
    const std::string first = "\" *EOC* Section 1\"";
    text.replace(text.find(first), first.size(), GetParam().item);
    const CompanyFileResult r = Read(text);
    EXPECT_EQ(r.complete(), GetParam().is_marker);
    EXPECT_EQ(g->CompanyName[1] == "Company 1", GetParam().is_marker);
}

// A marker needs *EOC* in capitals with a blank on each side somewhere in the item's text; more
// blanks are allowed, but a tab, a missing blank, a comma right after or spaced-out letters are
// not.
INSTANTIATE_TEST_SUITE_P(Items, CompanyFileMarker,
                         ::testing::Values(MarkerCase{"\" *EOC* \"", true}, MarkerCase{"\"Companies *EOC* of the city\"", true},
                                           MarkerCase{"Companies *EOC* of the city", true},
                                           MarkerCase{"\"two  *EOC*  blanks\"", true}, MarkerCase{"\"*EOC*\"", false},
                                           MarkerCase{"*EOC*", false}, MarkerCase{"\"*EOC* Companies\"", false},
                                           MarkerCase{"\" *EOC*\"", false}, MarkerCase{" *EOC* Companies", false},
                                           MarkerCase{"\"\t*EOC*\t\"", false}, MarkerCase{"\" * EOC * \"", false},
                                           MarkerCase{"\" *eoc* \"", false}, MarkerCase{"\" *EOC*, \"", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The preamble holds items, *EOC* without blanks and blank lines, and a sixth marker with its own
// records follows the last section; the reading still completes with exactly CompanyFileValues
// stored and the same fields as the plain file.
TEST_F(CompanyFileText, AnythingBeforeTheFirstMarkerAndAfterTheLastSectionIsIgnored) {
    CityText city;
    Read(city.Text());
    const auto plain = Company_file_fields(*g);

    city.preamble = "junk, 1, 2, \"quoted, text\"\n*EOC*\n\"*EOC*\"\r\n\t\n,,,\n";
    const std::string text = city.Text() + "\"more\", 1, 2\n\" *EOC* a sixth section\"\ncaption\n9, 9\n";
    Clear_company_file_tables(*g);
    const CompanyFileResult r = Read(text);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.stop, CompanyFileStop::None);
    EXPECT_EQ(r.values_stored, CompanyFileValues);
    EXPECT_EQ(Company_file_fields(*g), plain);
}

// ---- large layout ----

TEST(CompanyFileLayout, LargeBoardPositionIsTimesOnePointTwoZeroFiveHalvesToEven) {
    // Small to large is × 1.205 with halves to even: 100 → 120.5 → 120, 300 → 361.5 → 362, 500 →
    // 602.5 → 602, 637 → 767.585 → 768. 27192 and -27193 are the ends that still fit 16 bits.
    const std::vector<std::pair<int, int>> cases = {
        {100, 120},  {0, 0},       {1, 1},        {2, 2},           {10, 12},       {300, 362},   {500, 602},
        {637, 768},  {-100, -120}, {-300, -362},  {-500, -602},     {27192, 32766}, {-27193, -32768},
        {1000, 1205}};
    for (auto [small, large] : cases) EXPECT_EQ(Large_layout_position(small), large) << small;
}

// Reads the same text small and then large into the same Game. Square 45 holds the two limits;
// squares 2..44 keep CityText's (10q, 10q + 5) scaled, and every value before the positions is
// identical in both readings.
TEST_F(CompanyFileText, TheLargeLayoutScalesEveryPositionAndNothingElse) {
    CityText city;
    city.position(1) = {"100", "300"};
    city.position(45) = {"-27193", "27192"};
    const std::string text = city.Text();
    ASSERT_TRUE(Read(text, false).complete());
    const auto small = Company_file_fields(*g);
    EXPECT_EQ(g->SquareX[1], 100);
    EXPECT_EQ(g->SquareY[1], 300);

    ASSERT_TRUE(Read(text, true).complete());
    const auto large = Company_file_fields(*g);
    EXPECT_EQ(g->SquareX[1], 120);
    EXPECT_EQ(g->SquareY[1], 362);
    EXPECT_EQ(g->SquareX[45], -32768);
    EXPECT_EQ(g->SquareY[45], 32766);
    for (int q = 2; q <= 44; ++q) {
        EXPECT_EQ(g->SquareX[q], Large_layout_position(10 * q));
        EXPECT_EQ(g->SquareY[q], Large_layout_position(10 * q + 5));
    }
    // Positions are the last 2 × Squares values, so nothing before this index may depend on the
    // layout.
    const int positions_start = CompanyFileValues - 2 * Squares;
    for (int i = 0; i < positions_start; ++i) EXPECT_EQ(small[i], large[i]) << i;
}

// ---- stopping early ----

TEST_F(CompanyFileText, CutAfterAnyLineKeepsWhatWasReadAndLeavesTheRest) {
    CityText city;
    std::vector<CityText::Cut> cuts;
    const std::string text = city.Text(&cuts);
    ASSERT_TRUE(Read(text).complete());
    const auto full = Company_file_fields(*g);
    ASSERT_GT(cuts.size(), 250u);

    for (const auto& cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut.length));
        Clear_company_file_tables(*g);
        const CompanyFileResult r = Read(text.substr(0, cut.length));
        EXPECT_EQ(r.values_stored, cut.values);
        EXPECT_EQ(r.sections_read, cut.sections);
        if (cut.sections == 5) {
            EXPECT_EQ(r.stop, CompanyFileStop::None);
        } else {
            EXPECT_EQ(r.stop, cut.between_sections ? CompanyFileStop::NoMarker : CompanyFileStop::EndOfText);
        }
        Expect_defined_state(r.values_stored, full);
    }
}

// No case completes a section and each stops at the end of the text: no marker gives NoMarker, a
// marker with nothing after it EndOfText, and a quote opened before the marker swallows it through
// the end. The last case stores exactly one value, the unclosed name running to the end of the
// text.
TEST_F(CompanyFileText, EmptyOrMarkerOnlyTextsReadNothing) {
    const std::vector<std::pair<std::string, CompanyFileStop>> cases = {
        {"", CompanyFileStop::NoMarker},
        {"\n\n", CompanyFileStop::NoMarker},
        {"\" *EOC* \"", CompanyFileStop::EndOfText},
        {"\" *EOC* \"\ncaption\n", CompanyFileStop::EndOfText},
        {std::string(TenMegabytes, 'x'), CompanyFileStop::NoMarker},
        {"\"" + std::string(TenMegabytes, 'x') + "\n\" *EOC* \"", CompanyFileStop::NoMarker},  // the quote hides the marker
        {"\" *EOC* \"\ncaption\n\"Unclosed name, 1, 150", CompanyFileStop::EndOfText},
    };
    for (const auto& [text, stop] : cases) {
        Clear_company_file_tables(*g);
        const CompanyFileResult r = Read(text);
        EXPECT_EQ(r.stop, stop) << text.substr(0, 40);
        EXPECT_EQ(r.sections_read, 0);
        EXPECT_EQ(r.stop_offset, text.size());
    }
    // The unclosed quote runs to the end of the text and is the name.
    EXPECT_EQ(g->CompanyName[1], "Unclosed name, 1, 150");
    Expect_defined_state(1, {});
}

// The quote opened in district 3's third row runs to the end of the text, so that type item is not
// a number. Companies and infrastructure were complete, hence sections_read 2; district 3's second
// row is stored (allowed 1 + 1 = 2) and the broken row's type stays 0.
TEST_F(CompanyFileText, AnUnclosedQuoteInASectionTakesTheRestOfTheText) {
    CityText city;
    city.row(3, 2)[0] = "\"7";
    const CompanyFileResult r = Read(city.Text());
    EXPECT_EQ(r.stop, CompanyFileStop::NotANumber);
    EXPECT_EQ(r.sections_read, 2);
    EXPECT_EQ(g->BuildingMax[2][1], 2);  // the row before stays
    EXPECT_EQ(g->BuildingType[2][2], 0);
    Expect_defined_state(r.values_stored, {});
}

// ---- huge and odd inputs ----

struct HugeCase {
    const char* what;
    std::function<void(CityText&)> change;
    CompanyFileStop stop;
};
void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.what; }

class CompanyFileHuge : public CompanyFileText, public ::testing::WithParamInterface<HugeCase> {};

// Every change makes the text at least ten mebibytes; whatever the reading decides, a stopped
// reading must still leave everything past the stop at reset values.
TEST_P(CompanyFileHuge, TenMegabytesAreReadOrRefusedWithoutHarm) {
    CityText city;
    GetParam().change(city);
    const std::string text = city.Text();
    ASSERT_GE(text.size(), TenMegabytes);
    const CompanyFileResult r = Read(text);
    EXPECT_EQ(r.stop, GetParam().stop) << GetParam().what;
    if (r.stop != CompanyFileStop::None) Expect_defined_state(r.values_stored, {});
}

// Filler before the first marker, a huge name or a huge fraction still complete; a huge whole
// number overflows and junk after a digit is not a number. The last case opens a quote on the
// eighth type name, so it runs past the positions marker and no marker is found for the fifth
// section.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CompanyFileHuge,
    ::testing::Values(
        HugeCase{"one long line before the marker", [](CityText& t) { t.preamble = std::string(TenMegabytes, 'x') + "\n"; },
                 CompanyFileStop::None},
        HugeCase{"commas", [](CityText& t) { t.preamble = std::string(TenMegabytes, ','); }, CompanyFileStop::None},
        HugeCase{"blanks", [](CityText& t) { t.preamble = std::string(TenMegabytes, ' ') + "\n"; }, CompanyFileStop::None},
        HugeCase{"lone CRs", [](CityText& t) { t.preamble = std::string(TenMegabytes, '\r'); }, CompanyFileStop::None},
        HugeCase{"NUL bytes", [](CityText& t) { t.preamble = std::string(TenMegabytes, '\0') + "\n"; }, CompanyFileStop::None},
        HugeCase{"pairs of quotes", [](CityText& t) { t.preamble = std::string(TenMegabytes, '"') + "\n"; }, CompanyFileStop::None},
        HugeCase{"quote and comma pairs", [](CityText& t) {
                     t.preamble.clear();
                     for (std::size_t i = 0; i < TenMegabytes / 4; ++i) t.preamble += "\"a\",";
                 }, CompanyFileStop::None},
        HugeCase{"a ten megabyte name", [](CityText& t) { t.company(5)[0] = std::string(TenMegabytes, 'n'); }, CompanyFileStop::None},
        HugeCase{"blanks before an item", [](CityText& t) { t.company(5)[1] = std::string(TenMegabytes, ' ') + "1"; }, CompanyFileStop::None},
        HugeCase{"a ten megabyte number", [](CityText& t) { t.company(5)[2] = std::string(TenMegabytes, '9'); }, CompanyFileStop::OutOfRange},
        HugeCase{"a ten megabyte fraction", [](CityText& t) { t.company(5)[2] = "1." + std::string(TenMegabytes, '5'); }, CompanyFileStop::None},
        HugeCase{"ten megabytes of junk in a number", [](CityText& t) { t.company(5)[2] = "1" + std::string(TenMegabytes, '#'); }, CompanyFileStop::NotANumber},
        // A quote runs to the next quote, here the one that opens the main building name.
        HugeCase{"a quote closed by a later item", [](CityText& t) { t.company(5)[0] = "\"" + std::string(TenMegabytes, 'q'); }, CompanyFileStop::NotANumber},
        HugeCase{"a quote never closed", [](CityText& t) { t.sections[CityText::NamesSection][7][0] = "\"" + std::string(TenMegabytes, 'q'); }, CompanyFileStop::NoMarker}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The huge name is stored in full and company 5's next items still read in step: kind 1, and 105 →
// Money(1050000).
TEST_F(CompanyFileText, ATenMegabyteNameIsKeptWhole) {
    CityText city;
    city.company(5)[0] = std::string(TenMegabytes, 'n');
    ASSERT_TRUE(Read(city.Text()).complete());
    EXPECT_EQ(g->CompanyName[5].size(), TenMegabytes);
    EXPECT_EQ(g->CompanyKind[5], 1);
    EXPECT_EQ(g->SitePrice[5], Money(1050000));
}

// ---- reading again ----

TEST_F(CompanyFileText, ReadingAgainGivesTheSameValuesEvenWhenTheSecondReadingStopsEarly) {
    CityText city;
    std::vector<CityText::Cut> cuts;
    const std::string text = city.Text(&cuts);
    ASSERT_TRUE(Read(text, true).complete());
    const auto once = Company_file_fields(*g);

    ASSERT_TRUE(Read(text, true).complete());
    EXPECT_EQ(Company_file_fields(*g), once);

    // A second reading that stops inside the positions scales none twice.
    const std::size_t middle_of_positions = cuts[cuts.size() - 40].length;
    EXPECT_EQ(Read(text.substr(0, middle_of_positions), true).sections_read, 4);
    EXPECT_EQ(Company_file_fields(*g), once);
}

// ---- the file beside the program ----

class CompanyFile : public EngineTest {
protected:
    // The folder name carries the gtest random seed and the test's name so each test gets its own;
    // it is emptied before and removed after each test.
    CompanyFile() {
        dir = std::filesystem::temp_directory_path() /
              ("vellmark_company_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~CompanyFile() override { std::filesystem::remove_all(dir); }

    // Binary mode writes the text's line breaks to company.txt unchanged.
    void Write(const std::string& text) { std::ofstream(dir / "company.txt", std::ios::binary) << text; }

    std::filesystem::path dir;
};

// No file, an empty file and a folder named company.txt must all leave every field at the
// fixture's values.
TEST_F(CompanyFile, AMissingEmptyOrUnreadableFileChangesNothing) {
    const auto reset = Company_file_fields(g);
    engine.data_dir = dir;
    Read_company_file(engine);  // missing
    EXPECT_EQ(Company_file_fields(g), reset);

    Write("");
    Read_company_file(engine);
    EXPECT_EQ(Company_file_fields(g), reset);

    std::filesystem::remove(dir / "company.txt");
    std::filesystem::create_directory(dir / "company.txt");  // a folder by that name
    Read_company_file(engine);
    EXPECT_EQ(Company_file_fields(g), reset);
}

// The engine's LargeLayout flag chooses the scaling: square 1 (100, 200) becomes (120, 241), and
// square 45's y 455 becomes 548.275 → 548.
TEST_F(CompanyFile, ReadsTheFileAndScalesForTheBoardSize) {
    CityText city;
    city.position(1) = {"100", "200"};
    Write(city.Text());
    engine.data_dir = dir;

    engine.display.LargeLayout = false;
    Read_company_file(engine);
    EXPECT_EQ(g.CompanyName[28], "Company 28");
    EXPECT_EQ(g.SquareX[1], 100);
    EXPECT_EQ(g.SquareY[45], 455);

    engine.display.LargeLayout = true;
    Read_company_file(engine);
    EXPECT_EQ(g.SquareX[1], 120);
    EXPECT_EQ(g.SquareY[1], 241);  // 241.0
    EXPECT_EQ(g.SquareY[45], 548);  // 548.275
}

// "12x" stops the reading at company 12's site price: its kind and company 11's price (111 →
// Money(1110000)) are stored, while its own price, company 13 and every position stay empty.
TEST_F(CompanyFile, AFileThatStopsEarlyFillsWhatComesBeforeTheStop) {
    CityText city;
    city.company(12)[2] = "12x";
    Write(city.Text());
    engine.data_dir = dir;
    Read_company_file(engine);
    EXPECT_EQ(g.CompanyKind[12], 2);
    EXPECT_EQ(g.SitePrice[11], Money(1110000));
    EXPECT_EQ(g.SitePrice[12], Money(0));
    EXPECT_TRUE(g.CompanyName[13].empty());
    EXPECT_EQ(g.SquareX[1], 0);
}

// ---- our city: data/company.txt ----

class OurCity : public ::testing::Test {
protected:
    // Reads the shipped data/company.txt with the small layout, once per test.
    OurCity() : text(Read_file(Source_dir() / "data" / "company.txt")) { result = Read_company_text(*g, text, false); }

    std::string text;
    std::unique_ptr<Game> g = std::make_unique<Game>();
    CompanyFileResult result;
};

TEST_F(OurCity, ReadsCompletely) {
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(result.stop, CompanyFileStop::None);
    EXPECT_EQ(result.values_stored, CompanyFileValues);
    // Exactly five markers: none hides in the notes at the top.
    int markers = 0;
    // Counts the marker with its blanks as plain text, so one hidden in the notes before the first
    // section would also be counted.
    for (std::size_t at = text.find(" *EOC* "); at != std::string::npos; at = text.find(" *EOC* ", at + 1)) ++markers;
    EXPECT_EQ(markers, 5);
}

// A district with three sites (Last_company_of − First_company_of == 2) holds kind 1 companies,
// the others kind 2. Names must be non-empty, already trimmed, at most 40 bytes and distinct; the
// main fee stays under a tenth of the main cost and site prices are whole.
TEST_F(OurCity, HasTwentyEightDistinctCompaniesOfTheRightKindInEachDistrict) {
    std::set<std::string> names;
    for (int c = 1; c <= Companies; ++c) {
        SCOPED_TRACE(c);
        const int d = District_of(c);
        const bool three_sites = Last_company_of(d) - First_company_of(d) == 2;
        EXPECT_EQ(g->CompanyKind[c], three_sites ? 1 : 2);
        EXPECT_FALSE(Trim(g->CompanyName[c]).empty());
        EXPECT_EQ(Trim(g->CompanyName[c]), g->CompanyName[c]);
        EXPECT_LE(g->CompanyName[c].size(), 40u);
        names.insert(g->CompanyName[c]);
        EXPECT_FALSE(g->MainBuildingName[c].empty());
        EXPECT_GE(g->MainBuildingMax[c], 1);
        EXPECT_LE(g->MainBuildingMax[c], 4);
        EXPECT_GT(g->MainBuildingCost[c], Money(0));
        EXPECT_GT(g->MainBuildingFee[c], Money(0));
        EXPECT_LT(g->MainBuildingFee[c], g->MainBuildingCost[c] / 10);  // a fee per night, not a price
        EXPECT_GT(g->CompanyFileValue[c], Money(0));
        EXPECT_TRUE(g->SitePrice[c].is_whole());
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Companies));
}

// Site prices never fall within a district, and each district starts above the previous one's
// last. The first three sites together cost under half of 20,000,000; for companies 25..28, 80 %
// of the price must reach 20,000,000, so each costs at least 25,000,000 and at most 100,000,000.
TEST_F(OurCity, PricesClimbFromAffordableToWorthAimingFor) {
    const Money start(20000000);
    for (int d = 1; d <= Districts; ++d) {
        SCOPED_TRACE(d);
        for (int c = First_company_of(d); c < Last_company_of(d); ++c) EXPECT_LE(g->SitePrice[c], g->SitePrice[c + 1]);
        if (d > 1) {
            EXPECT_LT(g->SitePrice[Last_company_of(d - 1)], g->SitePrice[First_company_of(d)]);
        }
    }
    // The first district can be bought outright from the start money, the
    // last costs tens of millions a site and is out of reach at the start.
    Money first_district;
    for (int c = 1; c <= 3; ++c) first_district += g->SitePrice[c];
    EXPECT_LT(first_district, start / 2);
    for (int c = 1; c <= 3; ++c) EXPECT_LE(g->SitePrice[c], Money(5000000));
    for (int c = 25; c <= 28; ++c) {
        EXPECT_GE(g->SitePrice[c] * 8 / 10, start);  // the deposit alone is more than the start money
        EXPECT_LE(g->SitePrice[c], Money(100000000));
        EXPECT_GE(g->MainBuildingCost[c], Money(10000000));
    }
}

// Eight distinct type names; rows 0 and 1 of each district use types 1..4 and rows 2 and 3 types
// 5..8. Infrastructure costs less than the district's first site, and each row's building cost
// rises from district to district.
TEST_F(OurCity, DistrictsHaveInfrastructureAndApartmentAndShopRows) {
    std::set<std::string> type_names;
    for (const auto& name : g->BuildingTypeName) {
        EXPECT_FALSE(name.empty());
        type_names.insert(name);
    }
    EXPECT_EQ(type_names.size(), 8u);
    for (int d = 0; d < Districts; ++d) {
        SCOPED_TRACE(d + 1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(g->InfrastructureCost[d][k], Money(0));
            EXPECT_LT(g->InfrastructureCost[d][k], g->SitePrice[First_company_of(d + 1)]);
        }
        for (int row = 0; row < 4; ++row) {
            const int type = g->BuildingType[d][row];
            if (row < 2) {
                EXPECT_GE(type, 1);
                EXPECT_LE(type, 4);  // apartments
            } else {
                EXPECT_GE(type, 5);
                EXPECT_LE(type, 8);  // shops
            }
            EXPECT_GE(g->BuildingMax[d][row], 1);
            EXPECT_LE(g->BuildingMax[d][row], 10);
            EXPECT_GT(g->BuildingCost[d][row], Money(0));
            EXPECT_GT(g->BuildingFee[d][row], Money(0));
            EXPECT_LT(g->BuildingFee[d][row], g->BuildingCost[d][row] / 10);
            if (d > 0) {
                EXPECT_GT(g->BuildingCost[d][row], g->BuildingCost[d - 1][row]);
            }
        }
    }
}

// Each square is distinct, inside 0..700 and within 70 of an edge, and the Manhattan step to the
// next one, wrapping from the last back to square 1, is 50..62.
TEST_F(OurCity, SquaresRunClockwiseAroundTheEdgeOfTheBoardEvenlySpaced) {
    std::set<std::pair<int, int>> seen;
    long twice_area = 0;
    for (int q = 1; q <= Squares; ++q) {
        SCOPED_TRACE(q);
        const int x = g->SquareX[q], y = g->SquareY[q];
        EXPECT_TRUE(seen.insert({x, y}).second);
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 700);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 700);
        EXPECT_TRUE(x < 70 || x > 630 || y < 70 || y > 630) << "on the edge";
        const int n = q == Squares ? 1 : q + 1;  // the track is closed through the bank
        const int step = std::abs(g->SquareX[n] - x) + std::abs(g->SquareY[n] - y);
        EXPECT_GE(step, 50);
        EXPECT_LE(step, 62);
        // Shoelace sum: positive means counterclockwise with y up, which is clockwise on a screen
        // whose y grows downward.
        twice_area += static_cast<long>(x) * g->SquareY[n] - static_cast<long>(g->SquareX[n]) * y;
    }
    EXPECT_GT(twice_area, 0) << "clockwise on the screen";
    // Squares 1 and 45 both lie in the lower-right quarter, past 350 on both axes.
    EXPECT_GT(g->SquareX[1], 350);
    EXPECT_GT(g->SquareY[1], 350);
    EXPECT_GT(g->SquareX[45], 350);
    EXPECT_GT(g->SquareY[45], 350);
}

}  // namespace
}  // namespace vm
