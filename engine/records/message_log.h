// The message log: the running story of a game as runs of coloured text.
//
// A model without any window: the board window observes it and draws it.
// Log_message lines alternate between dark brown and cream; the colour is held
// for the program run (a new game does not reset it). The stock telegram and
// the bank summary are appended in their own colours with Append, which leaves
// the alternation alone.
//
// Line breaks inside the model are "\n" (the RTF file writes \par); a "\r\n" or
// a lone "\r" handed in is stored as "\n". Consecutive runs of one colour are
// merged and empty runs are dropped, so runs() never holds two neighbours of
// the same colour nor an empty run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;
constexpr Rgb Make_rgb(int r, int g, int b) {
    return (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) | static_cast<Rgb>(b);
}

inline constexpr Rgb LogBrown = Make_rgb(92, 74, 10);
inline constexpr Rgb LogCream = Make_rgb(255, 248, 221);
inline constexpr Rgb TelegramColour = Make_rgb(252, 225, 210);
inline constexpr Rgb BankSummaryColour = Make_rgb(255, 255, 192);
// The colour of text an RTF file leaves in the automatic colour (\cf0).
inline constexpr Rgb LogDefaultColour = 0;

struct LogRun {
    std::string text;
    Rgb colour = 0;
    friend bool operator==(const LogRun&, const LogRun&) = default;
};

class MessageLog {
public:
    // Appends one line in the next colour of the alternation.
    void Log_message(std::string_view text);
    // Appends text in its own colour at the end, alternation untouched.
    void Append(std::string_view text, Rgb colour);
    // Empties the text (the current colour is kept: it belongs to the program run).
    void Clear();

    const std::vector<LogRun>& runs() const { return runs_; }
    // The whole text without colours.
    std::string text() const;
    // Number of lines as a text box counts them: line breaks + 1.
    int line_count() const { return line_breaks_ + 1; }
    Rgb current_colour() const { return current_colour_; }

    // The log as a Rich Text Format document: a header with the log's font
    // (Arial, Liberation Sans where Arial is missing, 8 pt), a colour table with
    // one entry per distinct colour in order of first use, and a \cfN switch
    // before every run. Line breaks are \par plus a newline, tabs \tab, the
    // characters \ { } are escaped, other control characters are \'hh and
    // everything outside ASCII is \uN? (surrogate pairs above U+FFFF). Bytes
    // that are not valid UTF-8 are written as U+FFFD.
    std::string Write_rtf() const;

    // Replaces the text with what an RTF document holds and returns true; the
    // current colour of the alternation is not touched. Reads back exactly what
    // Write_rtf writes, and the usual RTF of other writers: the colour table,
    // \cfN (\cf0, \plain and indices outside the table give LogDefaultColour),
    // \par \line \sect \page \row as line breaks, \tab and \cell as tabs,
    // \'hh as Windows-1252, \uN with \ucN fallback skipping, escaped \ { },
    // groups with their colour saved and restored, skipped destinations
    // ({\*...}, font table, style sheet, info, pictures, ...) and \binN data.
    // Unknown control words are ignored.
    //
    // Returns false and leaves the log empty when the text does not start with
    // "{\rtf", when its groups do not close (a truncated file), or when groups
    // nest deeper than MaxRtfDepth. Runs in time linear in the input, with
    // memory linear in the input, on any input.
    bool Read_rtf(std::string_view rtf);

    // The deepest nesting of groups Read_rtf accepts.
    static constexpr int MaxRtfDepth = 1000;

    // Called after every change (the board window's view listens here).
    std::function<void()> on_change;

private:
    void add(std::string_view text, Rgb colour);
    std::vector<LogRun> runs_;
    Rgb current_colour_ = 0;
    int line_breaks_ = 0;
};

}  // namespace vm
