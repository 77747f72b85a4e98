/*
 * Describes every input kind in one table indexed by the enum's value: its journal name, how many
 * numbers it takes, whether it carries a text, and whether it is an answer. Inputs are checked
 * against the table in two stages, first their form (seat, counts, text) and then the ranges of
 * their values and which seat may send them. The journal reader maps names to kinds through the
 * same table, and the writer takes the names from it. Describe and the desk-deal tests give
 * messages and classify kinds for the door.
 */
#include "journal/input.h"

#include <array>
#include <bitset>
#include <initializer_list>
#include <string_view>

#include "state/game.h"

namespace vm {

namespace {

// Row i describes InputKind value i, so a new kind needs its row at the same place as in the enum.
// Bond deals take a loan plus up to BondSeries series; bets take a car and a stake for each of the
// Seats.
constexpr std::array<InputKindInfo, InputKindCount> Kinds = {{
    {"turn", 0, 0, false, false},
    {"computer", 0, 0, false, false},
    {"clock", 1, 1, false, false},
    {"quit", 0, 0, false, false},
    {"quit-dialog", 0, 0, false, false},
    {"quit-button", 1, 1, false, false},
    {"quit-saved", 1, 1, false, false},
    {"quit-closed", 0, 0, false, false},
    {"trade", 3, 3, false, false},
    {"bonds-buy", 2, 1 + BondSeries, false, false},
    {"bonds-sell", 2, 1 + BondSeries, false, false},
    {"borrow", 0, 0, true, false},
    {"amortize", 0, 0, true, false},
    {"infrastructure", 2, 2, false, false},
    {"building-buy", 2, 2, false, false},
    {"building-sell", 2, 2, false, false},
    {"main-buy", 2, 2, false, false},
    {"main-sell", 2, 2, false, false},
    {"takeover", 2, 2, false, false},
    {"company-sale", 1, 1, false, false},
    {"rename", 1, 1, true, false},
    {"word", 1, 1, false, false},
    {"seat-player", 1, 1, false, false},
    {"site", 1, 1, true, true},
    {"plea", 1, 1, false, true},
    {"salary", 1, 1, false, true},
    {"coin", 1, 1, false, true},
    {"bets", 2 * Seats, 2 * Seats, false, true},
    {"dice21", 1, 1, false, true},
    {"winner", 1, 1, false, true},
    {"insider-closed", 0, 0, false, true},
}};

}  // namespace

const InputKindInfo& Input_kind_info(InputKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    // A kind outside the table falls back to row 0 ("turn") instead of reading past the array.
    return Kinds[i < Kinds.size() ? i : 0];
}

bool Input_kind_named(std::string_view name, InputKind& kind) {
    // The names' lengths taken once, not on every comparison.
    static constexpr std::array<std::string_view, InputKindCount> Names = [] {
        std::array<std::string_view, InputKindCount> n{};
        for (std::size_t i = 0; i < Kinds.size(); ++i) n[i] = Kinds[i].name;
        return n;
    }();
    // Linear, exact and case-sensitive match; when no name matches, kind is left untouched.
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (name == Names[i]) {
            kind = static_cast<InputKind>(i);
            return true;
        }
    return false;
}

std::string Input_form_error(const Input& in) {
    // Checked before Input_kind_info, which would otherwise quietly treat an unknown kind as
    // "turn".
    if (static_cast<int>(in.kind) >= InputKindCount) return "an unknown kind of input";
    const InputKindInfo& k = Input_kind_info(in.kind);
    // Only the 0..4 range is checked here; which of those seats a kind belongs to is left to
    // Input_value_error.
    if (in.seat < 0 || in.seat > Seats) return std::string("the seat of \"") + k.name + "\" must be 0 to 4";
    const auto n = static_cast<int>(in.numbers.size());
    // Example: "trade" given 2 numbers gives "\"trade\" takes 3 numbers, not 2"; a range is named
    // only where the minimum and maximum differ.
    if (n < k.min_numbers || n > k.max_numbers) {
        std::string want = std::to_string(k.min_numbers);
        if (k.max_numbers != k.min_numbers) want += " to " + std::to_string(k.max_numbers);
        return std::string("\"") + k.name + "\" takes " + want + " numbers, not " + std::to_string(n);
    }
    // A kind with text may still carry an empty one; only text on a kind without text is refused.
    if (!k.text && !in.text.empty()) return std::string("\"") + k.name + "\" takes no text";
    if (in.text.size() > MaxInputText)
        return std::string("the text of \"") + k.name + "\" is longer than " + std::to_string(MaxInputText) + " bytes";
    return {};
}

std::string Input_value_error(const Input& in) {
    const InputKindInfo& k = Input_kind_info(in.kind);
    const std::string name = std::string("\"") + k.name + "\"";
    // These kinds belong to the table itself and so to seat 0; every other kind must come from a
    // seat 1 to 4.
    const bool table = in.kind == InputKind::Clock || in.kind == InputKind::Quit || in.kind == InputKind::Quit_dialog ||
                       in.kind == InputKind::Quit_button || in.kind == InputKind::Quit_saved ||
                       in.kind == InputKind::Quit_closed || in.kind == InputKind::Winner ||
                       in.kind == InputKind::Typed_word;
    if (table && in.seat != 0) return name + " belongs to seat 0 (the table), not seat " + std::to_string(in.seat);
    if (!table && (in.seat < 1 || in.seat > Seats)) return name + " belongs to a seat 1 to 4";
    // Each number against its range: {index, lo, hi}.
    struct Range {
        std::size_t index;
        std::int64_t lo, hi;
        const char* what;
    };
    auto check = [&](std::initializer_list<Range> ranges) -> std::string {
        for (const Range& r : ranges) {
            // An index beyond the numbers is skipped, so nothing is read out of range; after
            // Input_form_error every listed index exists.
            if (r.index >= in.numbers.size()) continue;
            const std::int64_t v = in.numbers[r.index];
            if (v < r.lo || v > r.hi)
                return name + ": " + r.what + " is " + std::to_string(v) + "; it must be " + std::to_string(r.lo) +
                       " to " + std::to_string(r.hi);
        }
        return {};
    };
    // The bound keeps a count of shares times 10000 inside a signed 64-bit value.
    constexpr std::int64_t MaxShares = INT64_MAX / 10000;
    switch (in.kind) {
        case InputKind::Clock: return check({{0, 1, 1'000'000, "the number of ticks"}});
        case InputKind::Quit_button: return check({{0, 0, 2, "the button"}});
        case InputKind::Quit_saved: return check({{0, 0, 1, "the mark of a failed save"}});
        case InputKind::Stock_trade:
            return check({{0, 1, Companies, "the company"}, {1, 1, 2, "the order type"}, {2, 0, MaxShares, "the shares"}});
        case InputKind::Buy_bonds:
        case InputKind::Sell_bonds: {
            if (std::string e = check({{0, 0, BondLoans - 1, "the loan"}}); !e.empty()) return e;
            // The bitset catches repeats: {5, 3, 3} is refused with "series 3 is named twice". The
            // first number is the loan and is not counted as a series.
            std::bitset<BondSeries> seen;
            for (std::size_t i = 1; i < in.numbers.size(); ++i) {
                const std::int64_t s = in.numbers[i];
                if (s < 0 || s >= BondSeries) return name + ": a series is " + std::to_string(s) + "; it must be 0 to 999";
                if (seen.test(static_cast<std::size_t>(s))) return name + ": series " + std::to_string(s) + " is named twice";
                seen.set(static_cast<std::size_t>(s));
            }
            return {};
        }
        case InputKind::Buy_infrastructure: return check({{0, 1, Companies, "the company"}, {1, 0, 2, "the kind"}});
        case InputKind::Buy_building:
        case InputKind::Sell_building: return check({{0, 1, Companies, "the company"}, {1, 0, 3, "the row"}});
        case InputKind::Buy_main_building:
        case InputKind::Sell_main_building: return check({{0, 1, Companies, "the company"}, {1, 1, 4, "the level"}});
        case InputKind::Take_over: return check({{0, 1, Companies, "the company"}, {1, 60, 90, "the acceptance chance"}});
        case InputKind::Sell_company:
        case InputKind::Rename_company: return check({{0, 1, Companies, "the company"}});
        case InputKind::Typed_word: return check({{0, 1, 4, "the word"}});
        case InputKind::Seat_player: return check({{0, 1, 2, "the player"}});
        case InputKind::Site_offer: return check({{0, 0, 1, "the answer"}});
        case InputKind::Court_plea: return check({{0, 1, 2, "the plea"}});
        case InputKind::Salary_odds: return check({{0, 0, 100, "the odds"}});
        case InputKind::Lucky_coin: return check({{0, 1, 3, "the coin"}});
        case InputKind::Race_bets:
            // Cars are 0 to 3 and stakes must not be negative; stakes have no upper bound here.
            for (std::size_t i = 0; i < in.numbers.size(); i += 2) {
                if (in.numbers[i] < 0 || in.numbers[i] > 3) return name + ": a car must be 0 to 3";
                if (i + 1 < in.numbers.size() && in.numbers[i + 1] < 0) return name + ": a stake cannot be negative";
            }
            return {};
        case InputKind::Dice21: return check({{0, 0, 1, "the answer"}});
        case InputKind::Winner: return check({{0, 0, 2, "the button"}});
        // The remaining kinds have no numbers to range-check; the amount text of Borrow and
        // Amortize is not checked here.
        default: return {};
    }
}

std::string Describe(const Input& in) {
    std::string s = "seat " + std::to_string(in.seat) + " " + Input_kind_info(in.kind).name;
    std::size_t shown = 0;
    for (std::int64_t v : in.numbers) {
        // At most 8 numbers are shown and then " ...", so all 8 of a race bet show but a long bond
        // list is cut.
        if (++shown > 8) {
            s += " ...";
            break;
        }
        s += " " + std::to_string(v);
    }
    // Every text kind shows its text in quotes, even when the text is empty; the text is not
    // escaped.
    if (Input_kind_info(in.kind).text) s += " \"" + in.text + "\"";
    return s;
}

bool Is_desk_deal(InputKind k) {
    switch (k) {
        case InputKind::Stock_trade:
        case InputKind::Buy_bonds:
        case InputKind::Sell_bonds:
        case InputKind::Borrow:
        case InputKind::Amortize:
        case InputKind::Buy_infrastructure:
        case InputKind::Buy_building:
        case InputKind::Sell_building:
        case InputKind::Buy_main_building:
        case InputKind::Sell_main_building:
        case InputKind::Take_over:
        case InputKind::Sell_company:
        // Borrow and Amortize count as desk deals although they carry only a text.
        case InputKind::Rename_company: return true;
        default: return false;
    }
}

// The computer's timer is left out: only the turn button and desk deals come from a person's
// window.
bool Is_person_door_input(InputKind k) { return k == InputKind::Turn || Is_desk_deal(k); }

}  // namespace vm
