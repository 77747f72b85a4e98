#include "records/fortune_report.h"

#include <algorithm>
#include <limits>

#include "core/money.h"
#include "state/game.h"

namespace vm {

namespace {

constexpr int ShortestPeriod = 50;

// The seats drawn: those that took part at the start.
std::vector<int> Seats_plotted(const Game& g) {
    std::vector<int> seats;
    for (int s = 1; s <= std::min<int>(g.SeatsAtStart, Seats); ++s)
        if (g.PlayerKindAtStart[s] != Out) seats.push_back(s);
    return seats;
}

// The newest entry a seat has written (the count may run past the last stored entry).
int Own_last(const Game& g, int seat) { return std::clamp<int>(g.NetWorthHistoryCount[seat], 0, HistoryEntries - 1); }

double Entry(const Game& g, int seat, int k) {
    return g.NetWorthHistory[static_cast<std::size_t>(k)][static_cast<std::size_t>(seat - 1)].to_double();
}

int Longest(const Game& g, const std::vector<int>& seats) {
    int longest = 0;
    for (int s : seats) longest = std::max(longest, Own_last(g, s));
    return longest;
}

}  // namespace

int Report_period(const Game& g, ReportPeriod choice) {
    switch (choice) {
        case ReportPeriod::Last50: return 50;
        case ReportPeriod::Last100: return 100;
        case ReportPeriod::All: break;
    }
    // Every entry from the start (0) to the newest.
    return std::max(ShortestPeriod, Longest(g, Seats_plotted(g)) + 1);
}

FortuneReport Fortune_report(const Game& g, ReportPeriod choice) {
    FortuneReport report;
    const std::vector<int> seats = Seats_plotted(g);
    report.period = Report_period(g, choice);
    report.last = Longest(g, seats);
    report.first = std::max(0, report.last - report.period + 1);
    report.fixed_range = report.first == 0;

    // The unit: billions when the largest value of the period exceeds 99,000 millions.
    double largest_millions = -std::numeric_limits<double>::infinity();
    for (int s : seats)
        for (int k = report.first; k <= Own_last(g, s); ++k) largest_millions = std::max(largest_millions, Round(Entry(g, s, k) / 1e6));
    const bool billions = largest_millions > 99000;
    report.unit = billions ? "$B" : "$M";
    const double divisor = billions ? 1e9 : 1e6;

    double smallest = std::numeric_limits<double>::infinity(), largest = -smallest;
    for (int s : seats) {
        FortuneLine line{s, g.PlayerName[s], g.PlayerColour[s], {}};
        const int own = Own_last(g, s);
        // A seat out of the game stops at its last turn; one still playing
        // fills the period, with empty points beyond its own history.
        const int end = g.PlayerKind[s] == Out ? std::min(own, report.axis_last()) : report.axis_last();
        for (int k = report.first; k <= end; ++k) {
            if (k > own) {
                line.values.push_back(std::nullopt);
                continue;
            }
            const double v = Round(Entry(g, s, k) / divisor);
            line.values.push_back(v);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        report.lines.push_back(std::move(line));
    }
    if (smallest > largest) smallest = largest = 0;

    // With debts in the period the factors swap, so the line stays inside the axis.
    report.top = Round(std::max(1.1 * largest, 0.9 * largest));
    if (report.fixed_range) report.bottom = Round(std::min(0.9 * smallest, 1.1 * smallest));
    else report.bottom = smallest < 0 ? Round(1.1 * smallest) : 0;
    if (report.top <= report.bottom) report.top = report.bottom + 1;
    return report;
}

}  // namespace vm
