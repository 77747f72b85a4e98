/*
 * Keeps the players dialog as four rows, with row k feeding seat k + 1. Row actions edit the rows
 * in place and return them, and the helpers keep names within 14 code points and each token on at
 * most one row. Check_players tests the rows in a fixed order. Only when every check passes does
 * Write_players copy them into the Game's 1-based seat arrays, recompute net worth, set
 * ContestMode and read the company file.
 */
#include "state/setup_players.h"

#include "core/format.h"
#include "core/random.h"
#include "engine.h"
#include "state/company_file.h"

namespace vm {

namespace {

constexpr const char* BarryBroker = "Barry Broker";
constexpr const char* UncleVellmark = "Uncle Vellmark";
constexpr const char* MrVellmark = "Mr Vellmark";
constexpr const char* MrClubs = "Mr Clubs";

// Indexed by seat 1..Seats; entry 0 is never read.
constexpr std::array<std::int32_t, Seats + 1> SeatColour = {0, 16711680, 65535, 255, 16777215};

bool valid_row(int row) { return row >= 0 && row < SetupRows; }

// The first `n` characters (UTF-8 code points) of a text.
std::string first_chars(std::string_view text, std::size_t n) {
    // Counts only lead bytes (not 10xxxxxx) and stops at the lead byte of character n + 1, so no
    // multi-byte character is split. For "Åsa" with n = 2, the loop breaks at 'a', end = 3, giving
    // "Ås".
    std::size_t end = 0, chars = 0;
    while (end < text.size()) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
            if (chars == n) break;
            ++chars;
        }
        ++end;
    }
    return std::string(text.substr(0, end));
}

// A row's name as it is written to the seat.
std::string seat_name(const SeatRow& r) { return Trim(first_chars(Trim(r.name), NameMaxChars)); }

// Whether a row other than `row` carries the (trimmed) name.
bool name_used_by_other(const PlayersSetup& s, int row, std::string_view name) {
    // Compares trimmed names, so " Mr Clubs " counts as "Mr Clubs"; the asking row is skipped so
    // its own name never blocks it.
    for (int k = 0; k < SetupRows; ++k)
        if (k != row && Trim(s.rows[k].name) == name) return true;
    return false;
}

// Empties a row and leaves it out of the game.
void empty_row(SeatRow& r) {
    r.participate = false;
    r.name.clear();
    r.capital_text.clear();
    r.computer = false;
    r.token = 0;
}

// Takes `token` from every row but `row`; a computer row that lost it takes
// the lowest free token.
void take_token(PlayersSetup& s, int row, std::int16_t token) {
    // The row holds the token before the loop, so Lowest_free_token below cannot hand it back;
    // with four rows and five tokens a free one always remains. A person row that loses the token
    // stays at 0 until it picks again.
    s.rows[row].token = token;
    for (int k = 0; k < SetupRows; ++k) {
        SeatRow& other = s.rows[k];
        if (k == row || other.token != token) continue;
        other.token = 0;
        if (other.participate && other.computer) other.token = Lowest_free_token(s);
    }
}

}  // namespace

// ---- loading and the Hall of Fame box ----

const SeatRows& Set_default_values(PlayersSetup& s, Random& random) {
    s.contest = false;
    for (int k = 0; k < SetupRows; ++k) {
        SeatRow& r = s.rows[k];
        r.participate_enabled = r.computer_enabled = r.name_enabled = r.tokens_enabled = true;
        r.capital_locked = false;
        r.participate = k <= 2;
        r.computer = k == 1 || k == 2;
        r.capital_text = k <= 2 ? std::string(DefaultCapitalText) : std::string();
        r.token = static_cast<std::int16_t>(k <= 2 ? k + 1 : 0);
    }
    // Thresholds are tested from the top: d = 0.5 fails > 0.8 and > 0.6 and passes > 0.4, giving
    // Barry Broker and Mr Vellmark.
    float d = random.draw();
    const char *one, *two;
    if (d > 0.8f) {
        one = BarryBroker, two = UncleVellmark;
    } else if (d > 0.6f) {
        one = UncleVellmark, two = MrVellmark;
    } else if (d > 0.4f) {
        one = BarryBroker, two = MrVellmark;
    } else {
        one = d > 0.2f ? UncleVellmark : MrVellmark;
        two = BarryBroker;
    }
    s.rows[1].name = one;
    s.rows[2].name = two;
    s.rows[3].name.clear();
    return s.rows;
}

const SeatRows& Set_contest_values(PlayersSetup& s, Random& random) {
    s.contest = true;
    float d = random.draw();
    for (int k = 0; k < SetupRows; ++k) {
        SeatRow& r = s.rows[k];
        r.participate_enabled = r.computer_enabled = false;
        if (k <= 1) {
            r.participate = true;
            r.computer = k == 1;
            r.capital_text = ContestCapitalText;
            r.capital_locked = true;
            r.name_enabled = r.tokens_enabled = true;
        } else {
            empty_row(r);
            r.name_enabled = false;
            r.tokens_enabled = false;
        }
    }
    s.rows[1].name = d > 0.75f ? BarryBroker : d > 0.5f ? UncleVellmark : d > 0.25f ? MrClubs : MrVellmark;
    // If row 0 held token 2, it is a person and drops to 0, so OK fails on its token until one is
    // chosen.
    take_token(s, 1, 2);
    return s.rows;
}

const SeatRows& Set_hall_of_fame(PlayersSetup& s, bool on, Random& random) {
    return on ? Set_contest_values(s, random) : Set_default_values(s, random);
}

// ---- row actions ----

const SeatRows& Set_participate(PlayersSetup& s, int row, bool on) {
    if (!valid_row(row)) return s.rows;
    SeatRow& r = s.rows[row];
    if (on) {
        r.participate = true;
    } else {
        empty_row(r);
    }
    return s.rows;
}

const SeatRows& Set_computer(PlayersSetup& s, int row, bool on) {
    if (!valid_row(row)) return s.rows;
    SeatRow& r = s.rows[row];
    r.computer = on;
    if (!on) return s.rows;
    r.participate = true;
    // An empty name takes the first computer name no other row uses; with Barry Broker and Uncle
    // Vellmark taken it becomes Mr Vellmark, or Mr Clubs if that is taken too.
    if (Trim(r.name).empty()) {
        if (!name_used_by_other(s, row, BarryBroker))
            r.name = BarryBroker;
        else if (!name_used_by_other(s, row, UncleVellmark))
            r.name = UncleVellmark;
        else
            r.name = name_used_by_other(s, row, MrVellmark) ? MrClubs : MrVellmark;
    }
    std::optional<Money> capital = Capital_of(r);
    // Only a capital that parses to 0 is replaced; text that fails to parse is kept and fails at
    // OK.
    if (capital && *capital == Money(0)) r.capital_text = DefaultCapitalText;
    if (r.token == 0) r.token = Lowest_free_token(s);
    return s.rows;
}

const SeatRows& Choose_token(PlayersSetup& s, int row, int token) {
    if (!valid_row(row) || token < 1 || token > TokenCount) return s.rows;
    take_token(s, row, static_cast<std::int16_t>(token));
    return s.rows;
}

std::int16_t Lowest_free_token(const PlayersSetup& s) {
    for (std::int16_t t = 1; t <= TokenCount; ++t) {
        bool held = false;
        // Every row is scanned, taking part or not, so a token on a row out of the game is not
        // free.
        for (const SeatRow& r : s.rows) held = held || r.token == t;
        if (!held) return t;
    }
    return 0;
}

const SeatRows& Edit_name(PlayersSetup& s, int row, std::string_view text) {
    if (valid_row(row)) s.rows[row].name = first_chars(text, NameMaxChars);
    return s.rows;
}

CaretText Edit_capital(PlayersSetup& s, int row, std::string_view text, int caret_from_end) {
    if (!valid_row(row)) return {};
    SeatRow& r = s.rows[row];
    // A locked box ignores the typed text and returns its stored text with its size as the caret
    // value.
    if (r.capital_locked) return {r.capital_text, static_cast<int>(r.capital_text.size())};
    CaretText t = Format_capital_text(text, caret_from_end);
    r.capital_text = t.text;
    return t;
}

std::optional<Money> Capital_of(const SeatRow& r) { return Parse_capital(r.capital_text); }

SetupFocus Focus_after_enter(const PlayersSetup& s, int row, SetupField field) {
    if (!valid_row(row)) return {};
    if (field == SetupField::Name) return {row, SetupField::Capital};
    if (field != SetupField::Capital) return {};
    if (row + 1 >= SetupRows) return {-1, SetupField::Ok};
    // In a contest setup Enter in row 1's capital goes to row 2's capital, since row 2's name box
    // is disabled.
    return {row + 1, s.rows[row + 1].name_enabled ? SetupField::Name : SetupField::Capital};
}

// ---- OK ----

SetupCheck Check_players(const PlayersSetup& s) {
    // first_out keeps the first row not taking part, which gets the focus when fewer than two take
    // part.
    int taking_part = 0, first_out = -1;
    bool computer = false;
    for (int k = 0; k < SetupRows; ++k) {
        const SeatRow& r = s.rows[k];
        if (!r.participate) {
            if (first_out < 0) first_out = k;
            continue;
        }
        ++taking_part;
        computer = computer || r.computer;
        if (Trim(r.name).empty()) return SetupCheck::Failed("Please enter name of player.\n", k, SetupField::Name);
        std::optional<Money> capital = Capital_of(r);
        if (!capital || *capital <= Money(0))
            return SetupCheck::Failed("Please enter starting capital for player.\n", k, SetupField::Capital);
    }
    if (taking_part < 2)
        return SetupCheck::Failed("At least 2 players must participate in the game.\n", first_out,
                                  SetupField::Participate);
    if (computer) {
        for (int k = 0; k < SetupRows; ++k) {
            const SeatRow& r = s.rows[k];
            // Dereferenced without a test because the first loop already returned for any
            // taking-part row whose capital did not parse.
            if (r.participate && *Capital_of(r) > Money(ComputerGameCapitalLimit))
                return SetupCheck::Failed(
                    "When playing against one or more computer players, the starting capital must not exceed " +
                        Format_amount(Money(ComputerGameCapitalLimit)) + ".",
                    k, SetupField::Capital);
        }
    }
    for (int k = 0; k < SetupRows; ++k) {
        const SeatRow& r = s.rows[k];
        if (!r.participate) continue;
        bool held_before = false;
        // Only earlier taking-part rows count, so of rows 0 and 2 both on token 3, row 2 is
        // reported.
        for (int j = 0; j < k; ++j) held_before = held_before || (s.rows[j].participate && s.rows[j].token == r.token);
        if (r.token < 1 || r.token > TokenCount || held_before)
            return SetupCheck::Failed("Please choose token for " + Trim(r.name) + ".", k, SetupField::Token);
    }
    return SetupCheck::Passed();
}

void Write_players(Engine& e, const PlayersSetup& s) {
    Game& g = e.game;
    g.AgainstComputer = false;
    g.CurrentPlayer = 0;
    g.LastSeat = 0;
    g.PlayerCount = 0;
    // CurrentPlayer ends as the lowest taking-part seat and LastSeat as the highest.
    for (int seat = 1; seat <= Seats; ++seat) {
        const SeatRow& r = s.rows[seat - 1];
        if (r.participate) {
            g.AgainstComputer = g.AgainstComputer || r.computer;
            if (g.CurrentPlayer == 0) g.CurrentPlayer = static_cast<std::int16_t>(seat);
            g.LastSeat = static_cast<std::int16_t>(seat);
            ++g.PlayerCount;
            g.PlayerKind[seat] = r.computer ? Computer : Person;
            g.PlayerColour[seat] = SeatColour[seat];
            g.PlayerToken[seat] = r.token;
            g.PlayerName[seat] = seat_name(r);
            g.Cash[seat] = g.NetWorth[seat] = Capital_of(r).value_or(Money(0));
            g.Salary[seat] = Money(2000000);
            g.PlayerSquare[seat] = 1;
        } else {
            // A seat out of the game holds nothing, so no test of fortunes can pick it.
            g.PlayerKind[seat] = Out;
            g.PlayerColour[seat] = 0;
            g.PlayerToken[seat] = 0;
            g.PlayerName[seat].clear();
            g.Cash[seat] = g.NetWorth[seat] = g.Salary[seat] = Money(0);
            g.PlayerSquare[seat] = 0;
        }
    }
    g.SeatsAtStart = g.LastSeat;
    for (int seat = 1; seat <= Seats; ++seat) g.PlayerKindAtStart[seat] = g.PlayerKind[seat];
    // Net worth is recomputed after every seat's cash is set, and only then copied into history
    // entry 0.
    Recompute_net_worth(g);
    for (int seat = 1; seat <= Seats; ++seat) g.NetWorthHistory[0][seat - 1] = g.NetWorth[seat];
    g.ContestMode = s.contest ? 2 : 0;
    Read_company_file(e);
}

SetupCheck Accept_players(Engine& e, const PlayersSetup& s) {
    SetupCheck check = Check_players(s);
    if (check.ok)
        Write_players(e, s);
    else
        Show_message(e, check.message);
    return check;
}

}  // namespace vm
