// Insider tips: the coming company news drawn on the insider square, the
// analysts' rating moves it brings, and the queue of pending news that the
// market move matures into stock telegrams (Update_stock_market).
//
// The 78 kinds of news are data: 17 rows of company news (market/insider_texts.cpp)
// and 27 analyst kinds that point into one table per analyst. A kind k is
// drawn as Int(draw × 78); every k 0..77 belongs to exactly one row.
//
// The square itself (the insider window and the computer's trade) is
// Insider_tip in squares/squares.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vm {

struct Engine;
struct Game;

// ---- the kinds of news ----

// A whole number lo..hi drawn as lo + Int(draw × (hi − lo + 1)); `negative`
// gives the negative of that draw (the range written -(lo..hi)).
struct NewsRange {
    std::int16_t lo = 0, hi = 0;
    bool negative = false;
};

// A number in a company news text, computed from the drawn Percent P, with r a
// fresh draw where the figure has noise. Every figure is written as a whole
// number ("###,###,###,###,##0"), an order's value as money.
struct NewsFigure {
    enum Kind : std::uint8_t {
        Linear,  // Round(mul × P ± Int(r × a + b)); no draw when sign is 0
        Result,  // Round(2P + Int(r × P + 2)), a report's result
        Ratio,   // Round(P / div), half to even
        Order,   // money(1,000,000 × Round(X × (P + Int(r × a + b)) / 100)), X = NetWorth / 1,000,000
    };
    // Where Linear and Ratio take the absolute value.
    enum Abs : std::uint8_t { None, Term /* |mul × P| before the noise */, Whole /* of the whole */ };
    Kind kind = Linear;
    int mul = 1;
    int sign = 0;  // +1 adds the noise, -1 subtracts it, 0 no noise
    int a = 0, b = 0;
    Abs abs = None;
    int div = 1;
};

// A text with the pieces {NC} (name and number), {Poss} (the possessive of the
// name with the acute accent, and the number) and {0}, {1} (the figures, drawn
// in that order). "\n" is a line break.
struct NewsText {
    std::string_view text;
    std::array<NewsFigure, 2> figures{};
    int figure_count = 0;
};

// One row of company news: kinds first..last.
struct CompanyNewsKind {
    int first = 0, last = 0;
    NewsRange percent, rounds, odds;
    // TurnsLeft = R + Int(r × PlayerCount) instead of R × PlayerCount + Int(r × PlayerCount).
    bool within_a_round = false;
    NewsText rumour, telegram;
    // For a service company (CompanyKind 1), when set.
    NewsText service_rumour, service_telegram;
};
inline constexpr int CompanyNewsRows = 17;
extern const std::array<CompanyNewsKind, CompanyNewsRows> CompanyNewsKinds;

// What an analyst's kind of news does to the rating.
enum class AnalystMove : std::uint8_t { Up, Repeat, Down };
// What came of it: the row of the analyst's table.
enum class RatingOutcome : std::uint8_t { UpBy1, UpBy2, RepeatAtTop, Repeat, DownBy1, DownBy2, RepeatAtBottom };
inline constexpr int RatingOutcomes = 7;

// One row of analyst kinds: kinds first..last.
struct AnalystNewsKind {
    int first = 0, last = 0;
    int analyst = 0;
    AnalystMove move = AnalystMove::Repeat;
};
inline constexpr int AnalystNewsRows = 9;
extern const std::array<AnalystNewsKind, AnalystNewsRows> AnalystNewsKinds;

// Percent of an analyst's news at one new rating: range `a` with probability
// p (a draw below p), `b` otherwise; p 1 takes `a` without a choice draw.
struct PercentCell {
    float p = 1;
    NewsRange a, b;
};
struct AnalystOutcomeRow {
    std::array<PercentCell, 5> by_rating{};  // by the new rating (for repeats the current one)
    float zero = 0;                          // chance that Percent is set to 0
    NewsRange rounds, odds;
    std::string_view rumour;    // pieces {A} analyst, {NC}, {old}, {new} ratings, {T} course direction
    std::string_view telegram;
    int course_divisor = 0;     // 3 or 2: the rumour names a course direction T; 0 none
};
struct AnalystTable {
    float down_by_one_above = 0;  // a down-move falls by 1 when a draw exceeds it (or the rating is 1)
    std::array<AnalystOutcomeRow, RatingOutcomes> rows{};
};
extern const std::array<AnalystTable, 3> AnalystTables;

// ---- drawing a tip ----

// The slot the next tip takes: the first slot 1..PendingNewsTop whose
// TurnsLeft is 0; when every slot is busy the queue grows by 10 slots (the
// contents kept) and the first new slot is taken. No draws.
int Take_news_slot(Game& g);

// Draws one piece of coming company news for CurrentPlayer into the slot of
// Take_news_slot and returns the slot. An analyst's rating changes at once.
//
// Draws, in this order:
//   1. the company, 1..28;
//   2. the kind k = Int(draw × 78).
//   Company news (its row of CompanyNewsKinds):
//   3. Percent from the row's range;
//   4. R from the row's range, then r for Int(r × PlayerCount);
//   5. Odds;
//   6. the figures of the rumour, then those of the telegram, one draw each
//      that has noise (Linear with a sign, Result, Order), in figure order.
//   Analyst news (AnalystNewsKinds, then the analyst's AnalystTables row):
//   3. up- and down-moves not already at the end of the scale: the step draw
//      (by 1 when above 0.3 for an up-move, above down_by_one_above for a
//      down-move, or when the rating is one step from the end; else by 2);
//   4. Percent: the choice draw when the cell has one (below p: range a),
//      then the value;
//   5. only analyst 1's moves by 1 or 2 (course direction): r for s, then the
//      draw that adds s (above 0.5) or subtracts it;
//   6. the zero draw (below the row's chance: Percent = 0);
//   7. R, then r for Int(r × PlayerCount);
//   8. Odds.
// TurnsLeft is at least 1, so a drawn tip never leaves its slot free.
int Insider_news(Engine& e);

}  // namespace vm
