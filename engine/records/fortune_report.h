// The report "Development of fortune" (frmRapport): the net worth of every
// seat that took part, over the last 50 or 100 turns or the whole game.
//
// Seats plotted: 1..SeatsAtStart whose PlayerKindAtStart is not Out (a seat
// that never took part is hidden), one line each in the seat's PlayerColour,
// titled with its PlayerName. A is the longest NetWorthHistoryCount among
// them (entry k is the net worth after the seat's k-th turn; entry 0 the
// fortune at the start). The period P is 50 or 100, or the whole history
// (entries 0..A) for "all", never less than 50. The report covers the entries
// A − P + 1 .. A; while the history is shorter than P it covers 0 .. P − 1.
// Beyond a seat's own count its points are empty for a seat still playing
// and left out for a seat that is out of the game (its line stops at its
// last turn).
//
// Values are whole numbers of millions ("$M"), each rounded; when the largest
// value of the period in millions exceeds 99,000 they are whole numbers of
// billions ("$B"). When the whole history fits in the period the vertical
// axis runs from Round(0.9 × smallest) to Round(1.1 × largest); otherwise it
// scales itself with its top at Round(1.1 × largest).
//
// Only reads the state; no draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vm {

struct Game;

// The report's three period buttons.
enum class ReportPeriod { Last50, Last100, All };

// One seat's line: values[i] is entry first + i, nullopt for an empty point.
struct FortuneLine {
    int seat = 0;
    std::string name;
    std::int32_t colour = 0;  // PlayerColour, 0x00BBGGRR
    std::vector<std::optional<double>> values;
};

struct FortuneReport {
    std::vector<FortuneLine> lines;
    std::string unit = "$M";   // "$M" or "$B"
    int period = 50;           // P
    int first = 0;             // the first entry of the period
    int last = 0;              // A: the newest entry of any seat
    // The vertical axis: fixed from `bottom` to `top` when the whole history
    // fits in the period; else it scales itself (`bottom` is where it starts:
    // 0 for a history without debts) with its top at `top`.
    bool fixed_range = true;
    double bottom = 0, top = 0;
    // The entry of the period's last point: the horizontal axis spans first .. axis_last.
    int axis_last() const { return first + period - 1; }
};

// The period P of a choice for the history in the state.
int Report_period(const Game& g, ReportPeriod choice);

// The report for a period choice.
FortuneReport Fortune_report(const Game& g, ReportPeriod choice);

}  // namespace vm
