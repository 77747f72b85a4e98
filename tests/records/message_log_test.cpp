/*
 * MessageLog keeps the log text as a list of coloured runs. Log_message ends each entry with a
 * newline and steps through alternating brown and cream. Append adds text in a colour it is given
 * and leaves that alternation where it is. Neighbouring runs of one colour merge, \r\n and \r
 * become \n, and on_change fires for each call that changes the log. Clear empties the runs but
 * keeps the alternation's position.
 */
#include <gtest/gtest.h>

#include "records/message_log.h"

namespace vm {
namespace {

// Turns the log into its run colours in order, so whole sequences can be compared.
std::vector<Rgb> Colours(const MessageLog& log) {
    std::vector<Rgb> c;
    for (const auto& r : log.runs()) c.push_back(r.colour);
    return c;
}

TEST(MessageLog, LinesAlternateBrownAndCreamForTheWholeProgramRun) {
    MessageLog log;
    // Before any message current_colour is 0; after that it reports the alternation colour used
    // last.
    EXPECT_EQ(log.current_colour(), 0u);
    log.Log_message("one");
    log.Log_message("two");
    log.Log_message("three");
    EXPECT_EQ(Colours(log), (std::vector<Rgb>{LogBrown, LogCream, LogBrown}));
    EXPECT_EQ(log.text(), "one\ntwo\nthree\n");

    // A new game clears the text but the alternation goes on where it was.
    log.Clear();
    EXPECT_TRUE(log.runs().empty());
    log.Log_message("Welcome to the Vellmark game!");
    log.Log_message("next");
    EXPECT_EQ(Colours(log), (std::vector<Rgb>{LogCream, LogBrown}));
}

TEST(MessageLog, TelegramAndBankSummaryLeaveTheAlternationAlone) {
    MessageLog log;
    log.Log_message("before");
    log.Append("ABB +3.5%\n", TelegramColour);
    EXPECT_EQ(log.current_colour(), LogBrown);
    log.Log_message("after");
    log.Append("Interest\n", BankSummaryColour);
    log.Log_message("last");
    EXPECT_EQ(Colours(log), (std::vector<Rgb>{LogBrown, TelegramColour, LogCream, BankSummaryColour, LogBrown}));
}

TEST(MessageLog, TextWithLineBreaksKeepsOneColourAndCountsItsLines) {
    MessageLog log;
    // line_count is the number of breaks plus one, so "first\nsecond\n" counts 3 and an Append
    // with no break adds none.
    EXPECT_EQ(log.line_count(), 1);  // an empty box has one (empty) line
    log.Log_message("first\nsecond");
    ASSERT_EQ(log.runs().size(), 1u);
    EXPECT_EQ(log.runs()[0], (LogRun{"first\nsecond\n", LogBrown}));
    EXPECT_EQ(log.line_count(), 3);

    log.Append("no break", TelegramColour);
    EXPECT_EQ(log.line_count(), 3);
    log.Log_message("windows\r\nbreaks\rhere");
    EXPECT_EQ(log.runs().back(), (LogRun{"windows\nbreaks\nhere\n", LogCream}));
    EXPECT_EQ(log.line_count(), 6);

    log.Clear();
    EXPECT_EQ(log.line_count(), 1);
}

TEST(MessageLog, NeighboursOfOneColourMergeAndEmptyTextAddsNothing) {
    MessageLog log;
    int changes = 0;
    log.on_change = [&] { ++changes; };
    log.Append("ABB ", TelegramColour);
    // The empty Append adds no run and fires nothing, so the two telegram pieces merge into one
    // run and changes is 2, not 3.
    log.Append("", BankSummaryColour);
    log.Append("+1%\n", TelegramColour);
    ASSERT_EQ(log.runs().size(), 1u);
    EXPECT_EQ(log.runs()[0], (LogRun{"ABB +1%\n", TelegramColour}));
    EXPECT_EQ(changes, 2);
    log.Clear();
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace vm
