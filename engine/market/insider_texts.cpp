// The 78 kinds of insider news as data: the company news rows with their
// ranges and texts, and the three analysts' tables.
#include "market/insider.h"

namespace vm {

namespace {

// R narrows both bounds to int16_t and marks the range as not negated, so R(10, 20) becomes {10,
// 20, false}; Neg differs only in that last flag. Good-news rows below use R for their percent
// range and the bad-news rows use Neg.
constexpr NewsRange R(int lo, int hi) { return {static_cast<std::int16_t>(lo), static_cast<std::int16_t>(hi), false}; }
// -(lo..hi): the negative of a draw from lo..hi.
constexpr NewsRange Neg(int lo, int hi) { return {static_cast<std::int16_t>(lo), static_cast<std::int16_t>(hi), true}; }

// ---- figures of the company news texts ----

// P itself.
constexpr NewsFigure Pct() { return {}; }
// mul × P, no draw.
constexpr NewsFigure Times(int mul) { return {NewsFigure::Linear, mul, 0, 0, 0, NewsFigure::None, 1}; }
// Round(mul × P ± Int(r × a + b)), the absolute value taken where `abs` says.
constexpr NewsFigure Noise(int mul, int sign, int a, int b, NewsFigure::Abs abs = NewsFigure::None) {
    // The divisor field is fixed at 1 here, as in every builder except Ratio. As an example,
    // Noise(5, +1, 3, 2) stands for Round(5 × P + Int(r × 3 + 2)). Rumours and telegrams of the
    // same row often differ only in a and b: for the sales rumour it is (5, 1), and for its
    // telegram (3, 2).
    return {NewsFigure::Linear, mul, sign, a, b, abs, 1};
}
// Result carries no parameters of its own beyond multiplier 1 and divisor 1. It appears only as
// the second figure of the six report telegrams, after the sales figure.
constexpr NewsFigure Result() { return {NewsFigure::Result, 1, 0, 0, 0, NewsFigure::None, 1}; }
constexpr NewsFigure Ratio(int div, NewsFigure::Abs abs = NewsFigure::None) {
    // Ratio is the only builder that puts something other than 1 in the last field. The
    // semi-annual report rows pass 4 and take the absolute value of the whole figure; the annual
    // rows pass 2 with no absolute value.
    return {NewsFigure::Ratio, 1, 0, 0, 0, abs, div};
}
// Order is the one builder that fixes the noise sign at +1 while keeping multiplier 1. Across the
// order rows, the rumour's a is larger than its telegram's: Order(5, 1) against Order(3, 2), and
// Order(3, 1) against Order(2, 1).
constexpr NewsFigure Order(int a, int b) { return {NewsFigure::Order, 1, 1, a, b, NewsFigure::None, 1}; }

// The three overloads pair a text with zero, one or two figures and store that count last. Unused
// slots stay default-constructed, so only the count tells which of the two slots are meaningful.
constexpr NewsText T(std::string_view text) { return {text, {}, 0}; }
constexpr NewsText T(std::string_view text, NewsFigure f0) { return {text, {f0, NewsFigure{}}, 1}; }
constexpr NewsText T(std::string_view text, NewsFigure f0, NewsFigure f1) { return {text, {f0, f1}, 2}; }

// The row's fields are: the span of kind numbers first..last it covers, the percent, rounds and
// odds ranges, and then the rumour and telegram texts. within_a_round always starts false. The
// service pair defaults to empty texts; only the two net-margin rows (18..24 and 77) fill it,
// giving the products/services split.
constexpr CompanyNewsKind Kind(int first, int last, NewsRange percent, NewsRange rounds, NewsRange odds, NewsText rumour,
                               NewsText telegram, NewsText service_rumour = {}, NewsText service_telegram = {}) {
    return {first, last, percent, rounds, odds, false, rumour, telegram, service_rumour, service_telegram};
}
// The row is taken by value and only the flag is flipped, so this wraps a Kind(...) call in place.
// In the table only the row for kinds 30..32 is wrapped.
constexpr CompanyNewsKind Within_a_round(CompanyNewsKind k) {
    k.within_a_round = true;
    return k;
}

// |mul × P| before the noise, and the absolute value of the whole figure.
constexpr auto AbsP = NewsFigure::Term;
// AbsP and All are the two non-None choices for a figure's absolute value. The trademark-loss
// rumour uses AbsP, so its negative P enters as a magnitude before the noise is added. Its
// telegram uses All and folds the sign of the finished figure instead.
constexpr auto All = NewsFigure::Whole;

// ---- analysts ----

constexpr PercentCell C(NewsRange a) { return {1, a, {}}; }
// The first argument p is stored as the cell's first field, followed by the two ranges; the
// one-range overload stores 1 and an empty second range. In the tables every two-range cell pairs
// an R range with a Neg range, and p lies between 0.15 and 0.9.
constexpr PercentCell C(float p, NewsRange a, NewsRange b) { return {p, a, b}; }
// A rating the row can never reach.
constexpr PercentCell X = {1, {}, {}};

// Cells only packs the five cells in rating order 0..4. In every table, X sits exactly where the
// row's move cannot land. Up by 1 leaves rating 0 unreachable and up by 2 leaves 0 and 1, so 4 is
// the top rating. Repeat at the top reaches only 4, down by 2 never reaches 3 or 4, and repeat at
// the bottom reaches only 0.
constexpr std::array<PercentCell, 5> Cells(PercentCell r0, PercentCell r1, PercentCell r2, PercentCell r3,
                                           PercentCell r4) {
    return {r0, r1, r2, r3, r4};
}
// The float after the cells, the rounds range and the odds range mirror each other within each
// table. Up by 1 matches down by 1, up by 2 matches down by 2, and the two edge repeats match each
// other. For example, the first table pairs 0.5 with 0.5, 0.3 with 0.3 and 0.7 with 0.7.
// course_divisor defaults to 0; only the course-direction up and down rows of the second table
// pass 3 or 2.
constexpr AnalystOutcomeRow Row(std::array<PercentCell, 5> cells, float zero, NewsRange rounds, NewsRange odds,
                                std::string_view rumour, std::string_view telegram, int course_divisor = 0) {
    return {cells, zero, rounds, odds, rumour, telegram, course_divisor};
}

// The placeholders are {A}, {NC}, {old} and {new}, and the course texts add {T}. These strings are
// shared by rows across all three tables. A few rows pass their own rumour wording inline, leaving
// their telegram shared.
constexpr std::string_view UpRumour = "{A} will soon upgrade its recommendation for {NC} from {old} to {new}...";
constexpr std::string_view UpTelegram = "{NC}: {A} upgrades its recommendation from {old} to {new}.";
constexpr std::string_view DownRumour = "{A} will soon downgrade its recommendation for {NC} from {old} to {new}...";
constexpr std::string_view DownTelegram = "{NC}: {A} downgrades its recommendation from {old} to {new}.";
constexpr std::string_view RepeatRumour = "{A} will soon repeat its recommendation {new} for {NC}...";
constexpr std::string_view RepeatTelegram = "{NC}: {A} repeats its recommendation {new}.";
constexpr std::string_view CourseUpRumour =
    "{A} will upgrade its recommendation for {NC} from {old} to {new} with a course direction on {T}...";
constexpr std::string_view CourseUpTelegram =
    "{NC}: {A} upgrades its recommendation from {old} to {new}. Course direction {T}.";
constexpr std::string_view CourseDownRumour =
    "{A} will downgrade its recommendation for {NC} from {old} to {new} with a course direction on {T}...";
constexpr std::string_view CourseDownTelegram =
    "{NC}: {A} downgrades its recommendation from {old} to {new}. Course direction {T}.";

}  // namespace

// Each row covers a contiguous span of kind numbers. The spans skip 33..53 and 63..68, which are
// exactly the spans listed in AnalystNewsKinds below. Together the two tables cover 0..77 once
// each. Rows for good news come first, with R percent ranges; the bad-news rows from 69 on use
// Neg.
const std::array<CompanyNewsKind, CompanyNewsRows> CompanyNewsKinds = {
    // Reports, good.
    Kind(0, 3, R(10, 20), R(4, 8), R(50, 80), T("{NC} will present a much better quarter report than expected..."),
         T("{NC}: Presents a strong quarter report.\nSales  {0}%\nResult  {1}%", Pct(), Result())),
    Kind(4, 5, R(12, 24), R(3, 6), R(40, 80),
         T("{NC} will be able to present a much stronger semi-annual report than expected..."),
         T("{NC}: Presents a very strong semi-annual report.\nSales  {0}%\nResult  {1}%", Ratio(4, All), Result())),
    Kind(6, 7, R(15, 25), R(2, 3), R(40, 70),
         T("{NC} will be able to present a much stronger annual report than expected..."),
         T("{NC}: Presents a very strong annual report.\nSales  {0}%\nResult  {1}%", Ratio(2), Result())),
    // Trademark, sales, margin.
    Kind(8, 11, R(2, 7), R(3, 10), R(60, 80),
         T("{NC} has climbed {0} positions among the 100 most valuable trademarks...", Noise(1, +1, 3, 1)),
         T("{NC}: The company's trademark has climbed {0} positions among the 100 most valuable.", Noise(1, +1, 2, 2))),
    Kind(12, 17, R(3, 5), R(5, 10), R(70, 90),
         T("{Poss} sales revenue has increased by {0}% during the last six months...", Noise(5, +1, 5, 1)),
         T("{NC}: Presents a {0}% increase in sales revenues.", Noise(5, +1, 3, 2))),
    Kind(18, 24, R(5, 10), R(3, 5), R(80, 100),
         T("{Poss} products market price has increased by {0}% and should therefore be able to present a better net "
           "margin...",
           Noise(5, +1, 5, 1)),
         T("{NC}: The company's net margin on its products has increased with {0}%.", Noise(1, -1, 3, 2)),
         T("{Poss} services market price has lately increased by {0}% and should therefore be able to present a "
           "better net margin...",
           Noise(5, +1, 5, 1)),
         T("{NC}: The company's net margin on its services has increased with {0}%.", Noise(1, -1, 3, 2))),
    // Subsidiaries.
    Kind(25, 29, R(15, 25), R(1, 3), R(40, 60),
         T("A persistent rumor says that one of {Poss} subsidiaries will be bought by foreign investors..."),
         T("{NC}: Subsidiary has profitably been sold to foreign investors.")),
    Within_a_round(Kind(
        30, 32, R(30, 50), R(1, 2), R(20, 25),
        T("A hot rumor within the financing world says a large company will by one of {Poss} fully owned "
          "subsidiaries..."),
        T("{NC}: Subsidiary has been sold to an unknown larger company and generated a large profit."))),
    // Orders and personnel.
    Kind(54, 55, R(10, 20), R(3, 7), R(60, 80), T("{NC} has received a great order worth approx. {0}...", Order(5, 1)),
         T("{NC}: Has received a great order worth {0}.", Order(3, 2))),
    Kind(56, 58, R(3, 7), R(4, 10), R(70, 90), T("{NC} has received a order worth approx. {0}...", Order(3, 1)),
         T("{NC}: Has received a order worth {0}.", Order(2, 1))),
    Kind(59, 62, R(2, 9), R(3, 10), R(70, 90),
         T("{NC} is expected to cut an additional {0} in personnel, as a part in the ongoing efficiency program...",
           Times(2000)),
         T("{NC}: Gives notice to {0} employees.", Times(1500))),
    // Bad news.
    Kind(69, 70, Neg(5, 8), R(3, 10), R(60, 80),
         T("{Poss} has lost {0} positions among the 100 most valuable trademarks...", Noise(1, +1, 5, 2, AbsP)),
         T("{NC}: The company's trademark has lost {0} positions among the 100 most valuable.",
           Noise(1, +1, 4, 2, All))),
    Kind(71, 71, Neg(15, 25), R(4, 8), R(40, 70), T("{NC} will present a weaker quarter report than expected..."),
         T("{NC}: Presents a weaker quarter report than expected.\nSales  {0}%\nResult  {1}%", Pct(), Result())),
    Kind(72, 72, Neg(15, 30), R(3, 6), R(30, 60), T("{NC} will present a much weaker semi-annual report than expected..."),
         T("{NC}: Presents a much weaker semi-annual report than expected.\nSales  {0}%\nResult  {1}%", Ratio(4, All),
           Result())),
    Kind(73, 73, Neg(21, 36), R(2, 3), R(30, 60), T("{NC} will present a much worse annual report than expected..."),
         T("{NC}: Presents a much worse annual report than expected.\nSales  {0}%\nResult  {1}%", Ratio(2), Result())),
    Kind(74, 76, Neg(4, 11), R(5, 10), R(70, 90),
         T("{Poss} sales have decreased by {0}% during the last six months...", Noise(5, +1, 5, 1, All)),
         T("{NC}: Sales have decreased by {0}%.", Noise(5, +1, 3, 2, All))),
    Kind(77, 77, Neg(10, 20), R(3, 5), R(80, 100),
         T("{Poss} products market price has lately decreased by {0}% and should therefore be able to present a lower "
           "net margin....",
           Noise(5, +1, 5, 1, AbsP)),
         T("{NC}: The company's net margin on its products has decreased with {0}%.", Noise(1, -1, 3, 2, All)),
         T("{Poss} services market price has lately decreased by {0}% and should therefore be able to present a lower "
           "net margin....",
           Noise(5, +1, 5, 1, AbsP)),
         T("{NC}: The company's net margin on its services has decreased with {0}%.", Noise(1, -1, 3, 2, All))),
};

// The third field takes the values 0, 1 and 2, as many as AnalystTables has entries. Each value
// appears once with Up, once with Repeat and once with Down. Up spans 33..41, Repeat 42..53 and
// Down 63..68.
const std::array<AnalystNewsKind, AnalystNewsRows> AnalystNewsKinds = {{
    {33, 36, 0, AnalystMove::Up},
    {37, 38, 1, AnalystMove::Up},
    {39, 41, 2, AnalystMove::Up},
    {42, 46, 0, AnalystMove::Repeat},
    {47, 49, 1, AnalystMove::Repeat},
    {50, 53, 2, AnalystMove::Repeat},
    {63, 65, 0, AnalystMove::Down},
    {66, 66, 1, AnalystMove::Down},
    {67, 68, 2, AnalystMove::Down},
}};

// Rows in the order of RatingOutcome: up by 1, up by 2, repeat at the top,
// repeat, down by 1, down by 2, repeat at the bottom; cells by rating 0..4.
const std::array<AnalystTable, 3> AnalystTables = {{
    // EQ Investment Group
    {0.2f,
     {{
         Row(Cells(X, C(R(0, 0)), C(R(0, 1)), C(0.9f, R(8, 20), Neg(3, 13)), C(0.5f, R(15, 45), Neg(5, 35))), 0.5f,
             R(1, 3), R(85, 95), UpRumour, UpTelegram),
         Row(Cells(X, X, C(R(1, 4)), C(0.75f, R(5, 15), Neg(5, 20)), C(0.3f, R(20, 70), Neg(10, 40))), 0.3f, R(1, 3),
             R(75, 85), UpRumour, UpTelegram),
         Row(Cells(X, X, X, X, C(0.25f, R(5, 20), Neg(5, 35))), 0.7f, R(1, 3), R(85, 100), RepeatRumour,
             RepeatTelegram),
         Row(Cells(C(0.55f, R(8, 28), Neg(3, 23)), C(0.15f, R(5, 14), Neg(2, 9)), C(0.5f, R(0, 1), Neg(0, 1)),
                   C(0.85f, R(5, 14), Neg(2, 9)), C(0.45f, R(8, 28), Neg(3, 23))),
             0.65f, R(1, 3), R(85, 100), RepeatRumour, RepeatTelegram),
         Row(Cells(C(0.8f, R(3, 14), Neg(5, 13)), C(0.75f, R(2, 10), Neg(4, 9)), C(Neg(3, 6)),
                   C(0.2f, R(2, 7), Neg(2, 5)), X),
             0.5f, R(1, 3), R(85, 95), DownRumour, DownTelegram),
         Row(Cells(C(0.85f, R(5, 40), Neg(10, 30)), C(0.7f, R(4, 24), Neg(5, 20)), C(Neg(3, 13)), X, X), 0.3f, R(1, 3),
             R(75, 85), DownRumour, DownTelegram),
         Row(Cells(C(0.75f, R(5, 35), Neg(5, 20)), X, X, X, X), 0.7f, R(1, 3), R(85, 100), RepeatRumour,
             RepeatTelegram),
     }}},
    // Vellmark Bank: its moves name a course direction.
    {0.1f,
     {{
         Row(Cells(X, C(R(1, 2)), C(R(2, 4)), C(R(6, 9)), C(R(10, 20))), 0.2f, R(2, 7), R(50, 60), CourseUpRumour,
             CourseUpTelegram, 3),
         Row(Cells(X, X, C(R(3, 6)), C(R(8, 14)), C(R(15, 40))), 0.05f, R(2, 9), R(40, 50), CourseUpRumour,
             CourseUpTelegram, 2),
         Row(Cells(X, X, X, X, C(R(3, 10))), 0.3f, R(2, 5), R(60, 80),
             "{A} will probably soon repeat its recommendation {new} for {NC}...", RepeatTelegram),
         Row(Cells(C(Neg(8, 15)), C(Neg(4, 6)), C(0.5f, R(0, 1), Neg(0, 1)), C(R(4, 8)), C(R(10, 19))), 0.25f,
             R(2, 5), R(60, 80), RepeatRumour, RepeatTelegram),
         Row(Cells(C(Neg(8, 11)), C(Neg(5, 7)), C(Neg(4, 6)), C(Neg(3, 4)), X), 0.2f, R(2, 7), R(50, 60),
             CourseDownRumour, CourseDownTelegram, 3),
         Row(Cells(C(Neg(14, 19)), C(Neg(8, 12)), C(Neg(5, 8)), X, X), 0.05f, R(2, 9), R(40, 50), CourseDownRumour,
             CourseDownTelegram, 2),
         Row(Cells(C(Neg(5, 10)), X, X, X, X), 0.3f, R(2, 5), R(60, 80), RepeatRumour, RepeatTelegram),
     }}},
    // Freeman Brothers Share Analysis
    {0.15f,
     {{
         Row(Cells(X, C(R(0, 2)), C(R(1, 3)), C(R(3, 12)), C(R(5, 25))), 0.35f, R(1, 6), R(60, 70), UpRumour,
             UpTelegram),
         Row(Cells(X, X, C(R(1, 4)), C(R(5, 20)), C(R(10, 55))), 0.2f, R(1, 8), R(40, 50),
             "{A} will probably soon upgrade its recommendation to {NC} from {old} to {new}...", UpTelegram),
         Row(Cells(X, X, X, X, C(R(5, 15))), 0.5f, R(1, 5), R(80, 100),
             "{A} will probably soon repeat its recommendation to {new} for {NC}...", RepeatTelegram),
         Row(Cells(C(Neg(4, 16)), C(Neg(3, 9)), C(0.5f, R(0, 1), Neg(0, 1)), C(R(2, 12)), C(R(7, 24))), 0.4f, R(2, 5),
             R(70, 90), RepeatRumour, RepeatTelegram),
         Row(Cells(C(Neg(5, 20)), C(Neg(3, 12)), C(Neg(3, 10)), C(Neg(2, 6)), X), 0.35f, R(1, 6), R(60, 70),
             DownRumour, DownTelegram),
         Row(Cells(C(Neg(8, 33)), C(Neg(5, 20)), C(Neg(3, 13)), X, X), 0.2f, R(1, 8), R(40, 50), DownRumour,
             DownTelegram),
         Row(Cells(C(Neg(4, 14)), X, X, X, X), 0.5f, R(1, 5), R(80, 100), RepeatRumour, RepeatTelegram),
     }}},
}};

}  // namespace vm
