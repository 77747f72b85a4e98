// The reader of saved games: every item of the layout in order, each checked
// against its field before it is stored.
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "state/game.h"
#include "state/item_reader.h"
#include "state/saved_game.h"

namespace vm {

namespace {

// Names an item for a message: `what` with "%1" and "%2" standing for a and b.
struct Where {
    const char* what;
    int a = 0;
    int b = 0;
};

// Copies `what`, putting the decimal a in place of each "%1" and b in place of each "%2"; a "%"
// followed by any other character is kept as it stands. {"the cash of player %1", 3} gives "the
// cash of player 3".
std::string Describe(const Where& w) {
    std::string s;
    for (const char* p = w.what; *p; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            s += std::to_string(p[1] == '1' ? w.a : w.b);
            // Skips the placeholder's digit so it is not copied after the number.
            ++p;
        } else {
            s.push_back(*p);
        }
    }
    return s;
}

// An item as a message may quote it: at most 24 characters, printable ASCII.
std::string Quote_item(std::string_view item) {
    std::string s;
    // Any byte outside space..tilde, such as a tab, a CR or each byte of a multi-byte UTF-8
    // character, shows as "?", so the message stays one line of plain ASCII.
    for (char c : item.substr(0, 24)) s.push_back(c >= ' ' && c <= '~' ? c : '?');
    if (item.size() > 24) s += "...";
    return s;
}

// The decimal digits of v with a comma before each group of three from the right, as the ranges in
// messages read: 100000000 gives "100,000,000" and -1000 gives "-1,000".
std::string Grouped(std::int64_t v) {
    // The magnitude is taken in unsigned arithmetic so that the smallest 64-bit value, whose
    // negation does not fit in int64, still prints.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const std::string digits = std::to_string(magnitude);
    std::string s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before digit i when the digits after it form whole groups of three: with
        // nine digits, before i = 3 and i = 6.
        if (i > 0 && (digits.size() - i) % 3 == 0) s.push_back(',');
        s.push_back(digits[i]);
    }
    return v < 0 ? "-" + s : s;
}

// Why the reading stopped: where in the text, and what to tell.
struct Damaged {
    // The byte offset in the text of the item that stopped the reading, or the text's size when
    // the file ends early; Line_at turns it into the line the message names.
    std::size_t offset;
    std::string detail;
};

// Line 1.. of an offset: one more than the line breaks before it (CR LF, LF or
// a lone CR each count once).
int Line_at(std::string_view text, std::size_t offset) {
    int line = 1;
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
        } else if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
        }
    }
    return line;
}

constexpr std::int64_t Int16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t Int16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

class Reader {
public:
    // The text is walked once through items_. g_ is written item by item, so a throw leaves it
    // half filled, and Read_saved_game copies the prepared state back.
    Reader(Game& g, std::string_view text) : g_(g), text_(text), items_(text) {}

    void Run();

private:
    // Next gives the following item and sets start_ to its offset; when no item is left, the item
    // named by w is reported missing at the end of the text.
    std::string_view Item(const Where& w) {
        std::string_view item;
        if (!items_.Next(item, start_)) throw Damaged{text_.size(), "the file ends early, before " + Describe(w)};
        return item;
    }

    [[noreturn]] void Not_a_number(std::string_view item, const Where& w) {
        // An item holding only blanks is reported as empty rather than quoted.
        if (Trim_blanks(item).empty()) throw Damaged{start_, Describe(w) + " is empty"};
        throw Damaged{start_, Describe(w) + " is not a number: \"" + Quote_item(item) + "\""};
    }

    // A whole number lo..hi.
    std::int64_t Whole(const Where& w, std::int64_t lo, std::int64_t hi) {
        const std::string_view item = Item(w);
        std::int64_t v = 0;
        switch (Read_whole_number(item, v)) {
            case NumberRead::Ok:
                // A number in range is returned. A number outside lo..hi, or beyond 64 bits, falls
                // through to the range message below; the NotANumber case never returns.
                if (v >= lo && v <= hi) return v;
                break;
            case NumberRead::NotANumber: Not_a_number(item, w);
            case NumberRead::OutOfRange: break;
        }
        // For example, a history count of 2000000000 checked against 0..100,000,000 gives "... is
        // 2000000000; it must be 0 to 100,000,000".
        throw Damaged{start_, Describe(w) + " is " + Quote_item(Trim_blanks(item)) + "; it must be " + Grouped(lo) +
                                  " to " + Grouped(hi)};
    }

    // The default bounds are the whole int16 range, so the cast never truncates; callers narrow
    // them to the table a value must index.
    std::int16_t Short(const Where& w, std::int64_t lo = Int16Min, std::int64_t hi = Int16Max) {
        return static_cast<std::int16_t>(Whole(w, lo, hi));
    }
    std::int32_t Long(const Where& w, std::int64_t lo = Int32Min, std::int64_t hi = Int32Max) {
        return static_cast<std::int32_t>(Whole(w, lo, hi));
    }
    // Only -1 is true. 1, or any other number that fits 16 bits, is false, and a number outside 16
    // bits stops the reading.
    bool Bool(const Where& w) { return Short(w) == -1; }

    Money Amount(const Where& w) {
        const std::string_view item = Item(w);
        std::int64_t raw = 0;
        switch (Read_amount_number(item, raw)) {
            case NumberRead::Ok: return Money::from_raw(raw);
            case NumberRead::NotANumber: Not_a_number(item, w);
            case NumberRead::OutOfRange: break;
        }
        throw Damaged{start_, Describe(w) + " is too large: \"" + Quote_item(Trim_blanks(item)) + "\""};
    }

    // A whole number of `unit` dollars, as an amount.
    Money Amount_in_units(const Where& w, std::int64_t unit) {
        // The bound keeps value × unit within Money::MaxWhole dollars before it is scaled to raw
        // units. With unit 100,000, an item of 3 becomes 300,000 dollars.
        const std::int64_t limit = Money::MaxWhole / unit;
        return Money::from_raw(Whole(w, -limit, limit) * unit * Money::Scale);
    }

    // A whole number divided by `scale`, as a float.
    float Scaled(const Where& w, double scale) {
        // Any 64-bit number is accepted. The division is done in double and the result narrowed to
        // float, so large values lose precision instead of stopping the reading.
        const std::int64_t v = Whole(w, Int64Min, Int64Max);
        return static_cast<float>(static_cast<double>(v) / scale);
    }

    // Texts have no range check; only the escapes are decoded, since the item reader has already
    // taken off the quotes.
    void Text(std::string& field, const Where& w) { field = Decode_saved_text(Item(w)); }

    void Header();
    void Seat(int s);
    void Company(int c);
    void District(int d);
    void Check_values();
    void Prices();
    void Bonds();
    void History();
    void Rates();
    void News();

    Game& g_;
    std::string_view text_;
    ItemStream items_;
    // The offset of the item last taken, kept for the message about a damaged item.
    std::size_t start_ = 0;
    // The check values of seats 1..Seats in the order read, with index 0 unused. They are compared
    // only after the whole file has been read and are never stored in the game.
    std::int64_t check_[Seats + 1] = {};
};

// The sections are read in the order Write_saved_game writes them. A change in one must be made in
// the other, or every later item shifts.
void Reader::Run() {
    Header();
    for (int s = 1; s <= Seats; ++s) Seat(s);
    for (int c = 1; c <= Companies; ++c) Company(c);
    for (int d = 0; d < Districts; ++d) District(d);
    Check_values();
    Prices();
    Bonds();
    History();
    Rates();
    News();

    // The check values of a game eligible for the Hall of Fame.
    if (g_.GameType == 3 && g_.TimeLimitMinutes == 60 && g_.AgainstComputer) {
        for (int s = 1; s <= Seats; ++s) {
            if (check_[s] != Check_value(g_.Cash[s])) {
                g_.Cash[s] = Money();
                g_.AgainstComputer = false;
            }
        }
    }
    // This runs after the check, which needs type 3, so a type-0 file never has its check values
    // applied.
    if (g_.GameType == 0) g_.GameType = 4;
}

void Reader::Header() {
    g_.GameType = Short({"the game type"}, 0, 4);
    g_.GameTarget = Amount({"the target net worth"});
    g_.TimeLeftSeconds = Short({"the time left in seconds"});
    g_.TimeLeftMinutes = Short({"the time left in minutes"});
    g_.TimeLimitMinutes = Short({"the time limit"});
    // CurrentPlayer and LastSeat index seats, so 0 is refused; Mayor and the two counts allow 0.
    g_.CurrentPlayer = Short({"the current player"}, 1, Seats);
    g_.Mayor = Short({"the mayor"}, 0, Seats);
    g_.LastSeat = Short({"the last seat"}, 1, Seats);
    g_.PlayerCount = Short({"the number of players"}, 0, Seats);
    g_.SeatsAtStart = Short({"the number of seats at the start"}, 0, Seats);
    g_.AgainstComputer = Bool({"the mark of a game against the computer"});
}

void Reader::Seat(int s) {
    g_.PlayerKind[s] = Short({"the kind of player %1", s}, Person, Out);
    g_.PlayerKindAtStart[s] = Short({"the kind at the start of player %1", s}, Person, Out);
    g_.PlayerColour[s] = Long({"the colour of player %1", s});
    g_.PlayerToken[s] = Short({"the token of player %1", s}, 0, 5);
    g_.PlayerSquare[s] = Short({"the square of player %1", s}, 0, Squares);
    g_.PrisonTurns[s] = Short({"the number of prison turns of player %1", s});
    Text(g_.PlayerName[s], {"the name of player %1", s});
    g_.Cash[s] = Amount({"the cash of player %1", s});
    g_.SitesOwned[s] = Short({"the number of sites of player %1", s});
    g_.SitesValue[s] = Amount({"the value of the sites of player %1", s});
    g_.BuildingsOwned[s] = Short({"the number of buildings of player %1", s});
    g_.BuildingsValue[s] = Amount({"the value of the buildings of player %1", s});
    g_.SharesValue[s] = Amount({"the value of the shares of player %1", s});
    g_.Bonds[s] = Amount({"the number of bonds of player %1", s});
    g_.CreditRating[s] = Short({"the credit rating of player %1", s}, 0, 10);
    g_.LoanInterestDue[s] = Amount({"the loan interest due of player %1", s});
    g_.CashInterestDue[s] = Amount({"the cash interest due of player %1", s});
    g_.BondInterestDue[s] = Amount({"the bond interest due of player %1", s});
    g_.Loans[s] = Amount({"the amount of loans of player %1", s});
    g_.NetWorth[s] = Amount({"the net worth of player %1", s});
    g_.Salary[s] = Amount({"the salary of player %1", s});
    // The count may exceed the history table; section 11 reads only up to the table's last entry.
    g_.NetWorthHistoryCount[s] = Long({"the number of turns in the net-worth history of player %1", s}, 0,
                                      MaxSavedHistoryCount);
    for (int c = 1; c <= Companies; ++c) {
        g_.SharesHeld[s][c] = Amount({"the number of shares of player %1 in company %2", s, c});
        g_.ShareCost[c][s] = Amount({"the share cost of player %1 in company %2", s, c});
        // Infrastructure and Recommendation are indexed by company, not by seat, so each seat
        // block overwrites them and the last seat block's values stand.
        for (int k = 0; k < 3; ++k) {
            g_.Infrastructure[c][k] = Bool({"the infrastructure of company %1 (kind %2)", c, k});
            g_.Recommendation[c][k] = Short({"the recommendation for company %1 (analyst %2)", c, k}, 0, 4);
        }
    }
}

void Reader::Company(int c) {
    g_.MainBuildings[c] = Short({"the main-building level of company %1", c}, 0, 4);
    g_.CompanyOwner[c] = Short({"the owner of company %1", c}, 0, Seats);
    Text(g_.CompanyName[c], {"the name of company %1", c});
    g_.CompanyKind[c] = Short({"the kind of company %1", c});
    g_.SitePrice[c] = Amount({"the site price of company %1", c});
    g_.CompanyFileValue[c] = Amount({"the second amount of company %1", c});
    Text(g_.MainBuildingName[c], {"the main building name of company %1", c});
    g_.MainBuildingMax[c] = Short({"the number of main-building levels allowed for company %1", c}, 0, 4);
    g_.MainBuildingCost[c] = Amount({"the main building cost of company %1", c});
    g_.MainBuildingFee[c] = Amount({"the main building fee of company %1", c});
    g_.PriceHigh[c] = Amount({"the highest price of company %1", c});
    g_.PriceLow[c] = Amount({"the lowest price of company %1", c});
    g_.SharePrice[c] = Amount({"the share price of company %1", c});
    g_.AskPrice[c] = Amount({"the ask price of company %1", c});
    g_.PriceChange[c] = Amount({"the price change of company %1", c});
}

void Reader::District(int d) {
    // Messages count districts from 1, and n is also BuildingsBuilt's district index, which runs
    // one above d as in the writer.
    const int n = d + 1;
    Text(g_.BuildingTypeName[d], {"the name of building type %1", n});
    for (int row = 0; row < 4; ++row) {
        g_.BuildingCost[d][row] = Amount({"the building cost of district %1, row %2", n, row});
        g_.BuildingFee[d][row] = Amount({"the building fee of district %1, row %2", n, row});
        // Row 3 has no infrastructure cost, since there are only three kinds.
        if (row < 3) g_.InfrastructureCost[d][row] = Amount({"the infrastructure cost of district %1, kind %2", n, row});
        g_.BuildingType[d][row] = Short({"the building type of district %1, row %2", n, row}, 0, 8);
        g_.BuildingMax[d][row] = Short({"the number of buildings allowed in district %1, row %2", n, row});
        g_.BuildingsBuilt[n][row] = Short({"the number of buildings built in district %1, row %2", n, row});
    }
}

void Reader::Check_values() {
    for (int s = 1; s <= Seats; ++s) check_[s] = Whole({"the check value of player %1", s}, Int64Min, Int64Max);
}

void Reader::Prices() {
    // Unit 1 reads a whole number of dollars, limited to ±Money::MaxWhole.
    g_.MarketBefore = Amount_in_units({"the market before the last move"}, 1);
    g_.MarketAfter = Amount_in_units({"the market after the last move"}, 1);
    g_.TurnCount = Long({"the number of market moves"}, 0, MaxSavedTurnCount);
    for (int slot = 0; slot < PriceSlots; ++slot) {
        // Column 0 of PriceHistory holds the exchange ratio, stored × 1,000,000, so 1500000 reads
        // back as 1.5.
        g_.PriceHistory[slot][0] = Scaled({"the exchange ratio of slot %1", slot}, 1'000'000.0);
        g_.ExchangeIndex[slot] = Amount_in_units({"the exchange index of slot %1", slot}, 1);
    }
    for (int c = 1; c <= Companies; ++c)
        for (int slot = 0; slot < PriceSlots; ++slot)
            g_.PriceHistory[slot][c] = Scaled({"the price of company %1 in slot %2", c, slot}, 1.0);
}

void Reader::Bonds() {
    // Series runs fastest, the same order in which the writer walks each loan's row.
    for (int loan = 0; loan < BondLoans; ++loan)
        for (int series = 0; series < BondSeries; ++series)
            g_.BondOwner[loan][series] = static_cast<std::uint8_t>(
                Whole({"the owner of bond series %2 of loan %1", loan + 100, series + 1000}, 0, Seats));
}

void Reader::History() {
    for (int s = 1; s <= Seats; ++s) {
        // Reads one entry more than the count, capped at the table's last index HistoryEntries -
        // 1. A count of 5 reads entries 0..5, six items; a larger count reads only up to the cap.
        const int last = g_.NetWorthHistoryCount[s] < HistoryEntries - 1 ? g_.NetWorthHistoryCount[s] : HistoryEntries - 1;
        for (int entry = 0; entry <= last; ++entry)
            g_.NetWorthHistory[entry][s - 1] =
                Amount_in_units({"entry %2 of the net-worth history of player %1", s, entry}, 100'000);
    }
}

void Reader::Rates() {
    // RateSlot is read before the ring and bounds the loop below, so it must lie within the ring.
    g_.RateSlot = Short({"the slot of the rates"}, 0, RateSlots - 1);
    g_.InterestTrend = Short({"the interest trend"});
    for (int slot = 0; slot <= g_.RateSlot; ++slot) {
        g_.CashRate[slot] = Scaled({"the cash rate of slot %1", slot}, 1'000'000.0);
        g_.LoanRate[slot] = Scaled({"the loan rate of slot %1", slot}, 1'000'000.0);
        g_.BondRate[slot] = Scaled({"the bond rate of slot %1", slot}, 1'000'000.0);
        g_.SitePriceIndex[slot] = Long({"the site price index of slot %1", slot});
        g_.ConstructionIndex[slot] = Long({"the construction index of slot %1", slot});
        g_.ConsumerPriceIndex[slot] = Long({"the consumer price index of slot %1", slot});
    }
}

void Reader::News() {
    g_.PendingNewsTop = Short({"the size of the news queue"}, 0, MaxSavedNewsTop);
    // Slot 0 stays a default event. The vector is sized from the bounded top, so at most 10,001
    // events are allocated whatever the file says.
    g_.PendingNews.assign(static_cast<std::size_t>(g_.PendingNewsTop) + 1, NewsEvent{});
    for (int slot = 1; slot <= g_.PendingNewsTop; ++slot) {
        NewsEvent& n = g_.PendingNews[slot];
        n.Company = Short({"the company of news item %1", slot}, 0, Companies);
        n.Percent = Short({"the percentage of news item %1", slot});
        n.Odds = Short({"the chance of news item %1", slot});
        n.TurnsLeft = Short({"the number of turns left of news item %1", slot});
        Text(n.RumourText, {"the rumour of news item %1", slot});
        Text(n.TelegramText, {"the telegram of news item %1", slot});
    }
}

}  // namespace

OpenResult Read_saved_game(Game& g, const Game& prepared, std::string_view text) {
    OpenResult result;
    try {
        // The copy comes first, so every field the file does not hold keeps its prepared value.
        g = prepared;
        Reader(g, text).Run();
        // Success returns here and skips the restoring copy below.
        return result;
    } catch (const Damaged& d) {
        result.ok = false;
        result.line = Line_at(text, d.offset);
        result.message = "The saved game is damaged and cannot be opened (line " + std::to_string(result.line) +
                         ": " + d.detail + ").";
    } catch (const std::bad_alloc&) {
        result.ok = false;
        result.message = "The saved game cannot be opened: there is not enough memory.";
    }
    // Both failures copy the prepared state back, so a damaged file does not leave a half-read
    // game. The copy has its own try because it can run out of memory too.
    try {
        g = prepared;
    } catch (const std::bad_alloc&) {
        // Without memory for a copy the game is left as the reader left it;
        // nothing more can be done here.
    }
    return result;
}

}  // namespace vm
