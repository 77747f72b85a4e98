/*
 * MessageLog writes its runs as RTF and reads RTF back in place of its current runs. These tests
 * pin down the round trip, the exact ASCII escapes the writer emits, and how the reader takes RTF
 * from other writers. They also check that broken input returns false and leaves the log empty.
 * Log_file_name derives a log path from a saved-game path, and Save_log_file and Load_log_file
 * carry the RTF through a file, with a size limit on loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "records/log_file.h"
#include "records/message_log.h"

namespace vm {
namespace {

// This is what the reader yields for each unusable byte or code point, in the expected texts
// below.
const std::string Fffd = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// A log with all four colours and the characters RTF must escape or encode.
MessageLog Sample_log() {
    MessageLog log;
    log.Log_message("Welcome to the Vellmark game!");
    log.Append("ABB +3.5%\t{telegram}\n", TelegramColour);
    log.Log_message("namnl\u00f6s\u00b4s fortune \u00b1 5 \\ {x} \U0001F600 \u2013 ok");
    log.Append("Interest: $1,000\n123 starts a line", BankSummaryColour);
    log.Log_message("  two leading spaces");
    log.Append(std::string("ctrl\x01\0x\n", 8), TelegramColour);
    return log;
}

TEST(Rtf, RoundTripKeepsRunsTextAndLines) {
    const MessageLog log = Sample_log();
    // No two neighbouring appends share a colour, so none merge and all six runs survive.
    ASSERT_EQ(log.runs().size(), 6u);

    MessageLog read;
    read.Log_message("old text");  // replaced, but the alternation stays brown
    ASSERT_TRUE(read.Read_rtf(log.Write_rtf()));
    EXPECT_EQ(read.runs(), log.runs());
    EXPECT_EQ(read.text(), log.text());
    EXPECT_EQ(read.line_count(), log.line_count());
    EXPECT_EQ(read.current_colour(), LogBrown);
}

TEST(Rtf, WriterEncodesEveryCharacterInAscii) {
    const std::string rtf = Sample_log().Write_rtf();
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u);
    EXPECT_NE(rtf.find("Arial"), std::string::npos);
    EXPECT_NE(rtf.find("Liberation Sans"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs16"), std::string::npos);
    // One colour table entry per distinct colour, in order of first use.
    EXPECT_NE(rtf.find("{\\colortbl;\\red92\\green74\\blue10;\\red252\\green225\\blue210;"
                       "\\red255\\green248\\blue221;\\red255\\green255\\blue192;}"),
              std::string::npos);
    // The fragment "\cf1   two leading spaces" shows that the space after a control word is its
    // delimiter, so both leading spaces survive.
    const char* fragments[] = {
        "\\cf1 Welcome to the Vellmark game!\\par\n",
        "\\cf2 ABB +3.5%\\tab \\{telegram\\}\\par\n",
        "namnl\\u246?s\\u180?s fortune \\u177? 5 \\\\ \\{x\\} \\u-10179?\\u-8704? \\u8211? ok",
        "\\cf4 Interest: $1,000\\par\n123 starts",
        "\\cf1   two leading spaces",
        "ctrl\\'01\\'00x",
    };
    for (const char* f : fragments) EXPECT_NE(rtf.find(f), std::string::npos) << f;
    // No byte of the output may be 0x80 or above, whatever the log holds.
    for (unsigned char c : rtf) EXPECT_LT(c, 0x80);
    EXPECT_EQ(rtf.back(), '\n');
}

// Reading an empty log's RTF succeeds and still replaces what the reader held, so the result has
// no runs and one empty line.
TEST(Rtf, EmptyLogWritesADocumentThatReadsBackEmpty) {
    MessageLog empty, read;
    read.Append("x", TelegramColour);
    EXPECT_TRUE(read.Read_rtf(empty.Write_rtf()));
    EXPECT_TRUE(read.runs().empty());
    EXPECT_EQ(read.line_count(), 1);
}

// A sequence cut short gives one U+FFFD. Each byte of an overlong form, an encoded surrogate or a
// value above U+10FFFF gives its own. A valid four-byte sequence is kept.
TEST(Rtf, InvalidUtf8IsWrittenAsReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string read_back;
    };
    const Case cases[] = {
        {"\xff", Fffd},
        {"\xc0\xaf", Fffd + Fffd},                     // overlong "/"
        {"\xed\xa0\x80", Fffd + Fffd + Fffd},          // a surrogate
        {"\xe2\x82", Fffd},                            // cut short
        {"\xe2\x82" "A", Fffd + "A"},
        {"\xf4\x90\x80\x80", Fffd + Fffd + Fffd + Fffd},  // above U+10FFFF
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},      // valid: kept
    };
    for (const auto& c : cases) {
        MessageLog log, read;
        log.Append("<" + c.bytes + ">", TelegramColour);
        ASSERT_TRUE(read.Read_rtf(log.Write_rtf()));
        EXPECT_EQ(read.text(), "<" + c.read_back + ">") << testing::PrintToString(c.bytes);
    }
}

TEST(Rtf, ReadsTheRtfOfOtherWriters) {
    const std::string rtf = R"rtf({\rtf1\ansi\ansicpg1252\deff0\nouicompat{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl ;\red255\green0\blue0;\red0\green128\blue0;}
{\stylesheet{\s0 Normal;}}{\info{\title Log}{\author Someone}}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\cf1\f0\fs22\lang29 Caf\'e9 costs \u8364? 5 or \'80 5\par
{\cf2 green {\b bold \cf1 red} green}\line red\tab x\~y\par
{\pict\wmetafile8\picw10\pich10\bin6 }{}\{{
0102abcd}
{\uc2\u8364EU} and {\uc0\u8364} \u-10179?\u-8704?\par
\cf0 plain \{braces\} \\ back\par
\cf7 out of range\par
}
)rtf";
    // This table begins with an empty entry 0, so \cf1 is red and \cf2 green.
    const Rgb red = Make_rgb(255, 0, 0), green = Make_rgb(0, 128, 0);
    MessageLog log;
    ASSERT_TRUE(log.Read_rtf(rtf));
    const std::vector<LogRun> expected = {
        {"Caf\u00e9 costs \u20ac 5 or \u20ac 5\n", red},
        {"green bold ", green},
        {"red", red},
        {" green", green},
        {"\nred\tx\u00a0y\n\u20ac and \u20ac \U0001F600\n", red},
        {"plain {braces} \\ back\nout of range\n", LogDefaultColour},
    };
    EXPECT_EQ(log.runs(), expected);
    EXPECT_EQ(log.line_count(), 7);  // six breaks
}

// A \cf index past the table, one that overflows, or a negative one gives LogDefaultColour, and
// \plain resets to it. Neighbouring runs of that colour merge, as "c" and "d" do.
TEST(Rtf, ColourIndicesOutsideTheTableGiveTheDefaultColour) {
    MessageLog log;
    ASSERT_TRUE(log.Read_rtf("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}"
                             "\\cf5 a\\cf1 b\\cf99999999999999999999 c\\cf-3 d\\cf1 e\\plain f}"));
    EXPECT_EQ(log.runs(), (std::vector<LogRun>{{"a", LogDefaultColour},
                                                {"b", Make_rgb(1, 2, 3)},
                                                {"cd", LogDefaultColour},
                                                {"e", Make_rgb(1, 2, 3)},
                                                {"f", LogDefaultColour}}));

    // Entry 0 may be a real colour; components are clamped to 0..255.
    ASSERT_TRUE(log.Read_rtf("{\\rtf1{\\colortbl\\red9\\green9\\blue9;\\red999\\green-5\\blue3;}\\cf1 a\\cf0 b}"));
    EXPECT_EQ(log.runs(), (std::vector<LogRun>{{"a", Make_rgb(255, 0, 3)}, {"b", Make_rgb(9, 9, 9)}}));
}

// Nested(n) builds a document with n open groups, the \rtf1 group included, around a single x, all
// closed.
std::string Nested(int groups) {
    return "{\\rtf1 " + std::string(static_cast<std::size_t>(groups - 1), '{') + "x" +
           std::string(static_cast<std::size_t>(groups), '}');
}

TEST(Rtf, BrokenOrOddInputsGiveDefinedResults) {
    struct Case {
        const char* name;
        std::string input;
        bool ok;
        std::string text;
    };
    const Case cases[] = {
        {"empty", "", false, ""},
        {"not rtf", "hello {\\rtf1 x}", false, ""},
        {"cut in the magic", "{\\rt", false, ""},
        {"upper case magic", "{\\RTF1 x}", false, ""},
        {"unclosed", "{\\rtf1 abc\\par", false, ""},
        {"unbalanced", "{\\rtf1 {abc}", false, ""},
        {"ends in a backslash", "{\\rtf1 abc\\", false, ""},
        {"ends in a hex escape", "{\\rtf1 \\'4", false, ""},
        {"binary data past the end", "{\\rtf1 \\bin999999 x}", false, ""},
        {"deep nesting", Nested(100000), false, ""},
        {"deepest nesting allowed", Nested(MessageLog::MaxRtfDepth), true, "x"},
        {"one group too deep", Nested(MessageLog::MaxRtfDepth + 1), false, ""},
        {"text after the end is ignored", "{\\rtf1 abc}}junk{", true, "abc"},
        {"bad hex escapes", "{\\rtf1 \\'zz\\'4g}", true, "zzg"},
        {"raw nul and control bytes", std::string("{\\rtf1 a\0b\x01" "c}", 13), true, "abc"},
        {"huge control word", "{\\rtf1\\" + std::string(100000, 'a') + " x}", true, "x"},
        {"huge parameter", "{\\rtf1\\fs" + std::string(100000, '9') + " x}", true, "x"},
        {"lone high surrogate", "{\\rtf1 \\u-10179?x}", true, Fffd + "x"},
        {"lone low surrogate", "{\\rtf1 \\u-8704?x}", true, Fffd + "x"},
        {"high surrogate at the end", "{\\rtf1 \\u-10179?}", true, Fffd},
        {"unicode number out of range", "{\\rtf1 \\u99999999999?x}", true, Fffd + "x"},
        {"huge fallback count", "{\\rtf1\\uc99999999 \\u65 abc\\par def}", true, "A"},
        {"fallback ends with the group", "{\\rtf1{\\uc5\\u65}bc}", true, "Abc"},
        {"binary data is skipped", "{\\rtf1{\\pict\\bin3 }}{}x}", true, "x"},
        {"unknown ignorable destination", "{\\rtf1{\\*\\nothing {a}b}c}", true, "c"},
        {"backslash before a line end", "{\\rtf1 a\\\nb}", true, "a\nb"},
    };
    for (const auto& c : cases) {
        MessageLog log;
        log.Log_message("previous game");
        // Every case starts with old text, so each result shows that reading replaced it or
        // cleared it.
        EXPECT_EQ(log.Read_rtf(c.input), c.ok) << c.name;
        EXPECT_EQ(log.text(), c.text) << c.name;
        if (!c.ok) {
            EXPECT_EQ(log.line_count(), 1) << c.name;
        }
    }
}

// on_change fires exactly once per Read_rtf, whether the read succeeds or fails.
TEST(Rtf, ReadingNotifiesTheViewOnceAlsoWhenItFails) {
    MessageLog log;
    int changes = 0;
    log.on_change = [&] { ++changes; };
    EXPECT_TRUE(log.Read_rtf(Sample_log().Write_rtf()));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(log.Read_rtf("junk"));
    EXPECT_EQ(changes, 2);
}

// When the name has at least four characters (counted as code points, not bytes), the last four
// are replaced by ".rtf"; a shorter name gets ".rtf" appended. A name already ending in .rtf in
// any case also gets ".rtf" appended, so the log path never equals the game path.
TEST(LogFile, NameIsTheGamePathWithItsLastFourCharactersReplaced) {
    struct Case {
        const char* game;
        const char* log;
    };
    const Case cases[] = {
        {"C:\\games\\x.sav", "C:\\games\\x.rtf"},
        {"saved/game.SAV", "saved/game.rtf"},
        {"saved/game1.sav", "saved/game1.rtf"},
        {"saved/spel.s\u00e4v", "saved/spel.rtf"},  // four characters, five bytes
        {"game", ".rtf"},                          // exactly four characters
        {"a.b", "a.b.rtf"},                        // shorter: appended
        {"ab", "ab.rtf"},
        {"", ".rtf"},
        {"saved/log.rtf", "saved/log.rtf.rtf"},    // never the game file itself
        {"saved/LOG.RTF", "saved/LOG.RTF.rtf"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log_file_name(c.game), c.log) << c.game;
}

// Each test gets its own folder with a random suffix; it is removed with the error_code overload
// so a failed cleanup cannot throw from the destructor.
class LogFileTest : public ::testing::Test {
protected:
    LogFileTest() {
        dir = std::filesystem::temp_directory_path() /
              ("vellmark-log-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
    }
    ~LogFileTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write_file(const std::filesystem::path& p, const std::string& content) {
        std::ofstream(p, std::ios::binary) << content;
    }
    std::filesystem::path dir;
};

// An older log already sits at the target. After the save the folder holds exactly one entry, so
// the old file was replaced and nothing else was left beside it.
TEST_F(LogFileTest, SavedLogLoadsBackAndLeavesNoTemporaryFile) {
    const auto file = dir / Log_file_name("game1.sav");
    Write_file(file, "an older log");
    const MessageLog log = Sample_log();
    ASSERT_TRUE(Save_log_file(log, file));

    MessageLog read;
    ASSERT_TRUE(Load_log_file(read, file));
    EXPECT_EQ(read.runs(), log.runs());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(LogFileTest, SaveIntoAMissingFolderFails) {
    EXPECT_FALSE(Save_log_file(Sample_log(), dir / "missing" / "game1.rtf"));
}

// Every failed load empties the log, even of its previous text. A folder fails like a missing
// file, and a limit one byte below the file's size fails, while a limit equal to it succeeds.
TEST_F(LogFileTest, MissingBrokenOrOversizedFilesLeaveTheLogEmpty) {
    Write_file(dir / "broken.rtf", "{\\rtf1 cut short");
    Write_file(dir / "text.rtf", "not rich text");
    const std::string small = Sample_log().Write_rtf();
    Write_file(dir / "big.rtf", small);
    struct Case {
        std::filesystem::path file;
        std::uintmax_t limit;
    };
    const Case cases[] = {
        {dir / "missing.rtf", MaxLogFileSize},
        {dir / "broken.rtf", MaxLogFileSize},
        {dir / "text.rtf", MaxLogFileSize},
        {dir, MaxLogFileSize},                    // a folder
        {dir / "big.rtf", small.size() - 1},      // one byte over the limit
    };
    for (const auto& c : cases) {
        MessageLog log;
        log.Log_message("previous game");
        EXPECT_FALSE(Load_log_file(log, c.file, c.limit)) << c.file;
        EXPECT_TRUE(log.runs().empty()) << c.file;
    }
    MessageLog log;
    EXPECT_TRUE(Load_log_file(log, dir / "big.rtf", small.size()));
}

}  // namespace
}  // namespace vm
