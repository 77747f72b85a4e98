// The writer of saved games: the whole file built in one string.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/game.h"
#include "state/item_reader.h"
#include "state/saved_game.h"

namespace vm {

namespace {

constexpr std::string_view Eol = "\r\n";

// a / b rounded to a whole number, halves to even (b > 0).
std::int64_t Divide_half_even(std::int64_t a, std::int64_t b) {
    // Division truncates toward zero, so r carries a's sign. q moves one step away from zero when
    // |r| is more than half of b, or exactly half with q odd: 25/10 → 2, 35/10 → 4, -35/10 → -4.
    std::int64_t q = a / b;
    const std::int64_t r = a % b;
    if (r != 0) {
        // |r| vs b - |r| avoids overflow of 2 |r|.
        const std::int64_t ar = r < 0 ? -r : r;
        if (ar > b - ar || (ar == b - ar && q % 2 != 0)) q += a < 0 ? -1 : 1;
    }
    return q;
}

// Appends items in the text form of the saved game.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // At most 23 bytes: a blank or minus, up to 19 digits, the trailing blank, then CR LF.
    void Whole(std::int64_t v) {
        char buffer[24];
        char* p = buffer;
        if (v >= 0) *p++ = ' ';
        p = std::to_chars(p, buffer + sizeof buffer, v).ptr;
        *p++ = ' ';
        *p++ = '\r';
        *p++ = '\n';
        out_.append(buffer, static_cast<std::size_t>(p - buffer));
    }

    void Amount(Money m) {
        const std::int64_t raw = m.raw();
        // Amounts of whole dollars are written as whole numbers, for example " 1500 ".
        if (raw % Money::Scale == 0) return Whole(raw / Money::Scale);
        const bool negative = raw < 0;
        // The magnitude is taken unsigned so the most negative raw value prints; the sign is
        // written separately.
        const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
        std::uint64_t fraction = a % Money::Scale;
        int digits = 4;
        // Trailing zeros of the fraction are dropped, and the loop ends because the fraction is
        // nonzero here. For " 12.25 " the four-digit fraction 2500 becomes 25 with two digits.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        char buffer[32];
        char* p = buffer;
        *p++ = negative ? '-' : ' ';
        p = std::to_chars(p, buffer + sizeof buffer, a / Money::Scale).ptr;
        *p++ = '.';
        char* f = p + digits;
        // Fraction digits are filled right to left, with leading zeros as padding: fraction 1 with
        // four digits gives "0001", so the output is "-0.0001".
        for (char* q = f; q > p;) {
            *--q = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p = f;
        *p++ = ' ';
        *p++ = '\r';
        *p++ = '\n';
        out_.append(buffer, static_cast<std::size_t>(p - buffer));
    }

    void Bool(bool b) { out_.append(b ? "-1 \r\n" : " 0 \r\n"); }

    void Text(std::string_view t) {
        Append_saved_text(out_, t);
        out_.append(Eol);
    }

    // A float scaled and rounded to a whole number, halves to even.
    void Scaled(float value, double scale) { Whole(Rounded(static_cast<double>(value) * scale)); }

    // An amount divided by a whole number of dollars and rounded, halves to even.
    void Amount_in_units(Money m, std::int64_t dollars) { Whole(Divide_half_even(m.raw(), dollars * Money::Scale)); }

private:
    static std::int64_t Rounded(double x) {
        // NaN is written as 0. Values at or beyond ±2^63 are clamped to the int64 limits, because
        // converting them directly would be undefined.
        if (std::isnan(x)) return 0;
        // nearbyint rounds in the current rounding mode, which rounds halves to even by default.
        x = std::nearbyint(x);
        if (x >= 9223372036854775808.0) return INT64_MAX;
        if (x < -9223372036854775808.0) return INT64_MIN;
        return static_cast<std::int64_t>(x);
    }

    std::string& out_;
};

// Room for the file: about 110,000 short lines, the history and the texts.
std::size_t Estimated_size(const Game& g) {
    // Used only for reserve; a low estimate just makes the string grow.
    std::size_t size = 1'000'000;
    for (int s = 1; s <= Seats; ++s) size += 16 * (static_cast<std::size_t>(std::clamp(g.NetWorthHistoryCount[s], 0, HistoryEntries - 1)) + 1);
    for (const NewsEvent& n : g.PendingNews) size += 40 + n.RumourText.size() + n.TelegramText.size();
    return size;
}

}  // namespace

// Cash of 1,500 dollars is 1.5 thousands, rounded to 2 (halves to even), then × 7919 = 15,838;
// 2,500 dollars also gives 15,838.
std::int64_t Check_value(Money cash) {
    return Divide_half_even(cash.raw(), CheckValueDivisor * Money::Scale) * CheckValueMultiplier;
}

std::string Saved_text(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        // Each double quote becomes the three bytes of SavedQuote; every other byte is copied
        // unchanged.
        if (c == '"')
            s.append(SavedQuote);
        else
            s.push_back(c);
    }
    return s;
}

std::string Write_saved_game(const Game& g) {
    std::string out;
    out.reserve(Estimated_size(g));
    Writer w(out);

    // 1. Header.
    w.Whole(g.GameType);
    w.Amount(g.GameTarget);
    w.Whole(g.TimeLeftSeconds);
    w.Whole(g.TimeLeftMinutes);
    w.Whole(g.TimeLimitMinutes);
    w.Whole(g.CurrentPlayer);
    w.Whole(g.Mayor);
    w.Whole(g.LastSeat);
    w.Whole(g.PlayerCount);
    w.Whole(g.SeatsAtStart);
    w.Bool(g.AgainstComputer);

    // 2. Seat blocks.
    for (int s = 1; s <= Seats; ++s) {
        w.Whole(g.PlayerKind[s]);
        w.Whole(g.PlayerKindAtStart[s]);
        w.Whole(g.PlayerColour[s]);
        w.Whole(g.PlayerToken[s]);
        w.Whole(g.PlayerSquare[s]);
        w.Whole(g.PrisonTurns[s]);
        w.Text(g.PlayerName[s]);
        w.Amount(g.Cash[s]);
        w.Whole(g.SitesOwned[s]);
        w.Amount(g.SitesValue[s]);
        w.Whole(g.BuildingsOwned[s]);
        w.Amount(g.BuildingsValue[s]);
        w.Amount(g.SharesValue[s]);
        w.Amount(g.Bonds[s]);
        w.Whole(g.CreditRating[s]);
        w.Amount(g.LoanInterestDue[s]);
        w.Amount(g.CashInterestDue[s]);
        w.Amount(g.BondInterestDue[s]);
        w.Amount(g.Loans[s]);
        w.Amount(g.NetWorth[s]);
        w.Amount(g.Salary[s]);
        // The count is written as it stands, even above the history table's size; section 11 caps
        // the entries that follow it.
        w.Whole(g.NetWorthHistoryCount[s]);
        for (int c = 1; c <= Companies; ++c) {
            w.Amount(g.SharesHeld[s][c]);
            w.Amount(g.ShareCost[c][s]);
            for (int k = 0; k < 3; ++k) {
                w.Bool(g.Infrastructure[c][k]);
                w.Whole(g.Recommendation[c][k]);
            }
        }
    }

    // 3. Company blocks.
    for (int c = 1; c <= Companies; ++c) {
        w.Whole(g.MainBuildings[c]);
        w.Whole(g.CompanyOwner[c]);
        w.Text(g.CompanyName[c]);
        w.Whole(g.CompanyKind[c]);
        w.Amount(g.SitePrice[c]);
        w.Amount(g.CompanyFileValue[c]);
        w.Text(g.MainBuildingName[c]);
        w.Whole(g.MainBuildingMax[c]);
        w.Amount(g.MainBuildingCost[c]);
        w.Amount(g.MainBuildingFee[c]);
        w.Amount(g.PriceHigh[c]);
        w.Amount(g.PriceLow[c]);
        w.Amount(g.SharePrice[c]);
        w.Amount(g.AskPrice[c]);
        w.Amount(g.PriceChange[c]);
    }

    // 4. District blocks.
    for (int d = 0; d < Districts; ++d) {
        w.Text(g.BuildingTypeName[d]);
        for (int row = 0; row < 4; ++row) {
            w.Amount(g.BuildingCost[d][row]);
            w.Amount(g.BuildingFee[d][row]);
            if (row < 3) w.Amount(g.InfrastructureCost[d][row]);
            w.Whole(g.BuildingType[d][row]);
            w.Whole(g.BuildingMax[d][row]);
            // BuildingsBuilt's district index is d + 1, as the reader expects.
            w.Whole(g.BuildingsBuilt[d + 1][row]);
        }
    }

    // 5. Check values.
    for (int s = 1; s <= Seats; ++s) w.Whole(Check_value(g.Cash[s]));

    // 6., 7. The last market move and the move count.
    w.Amount_in_units(g.MarketBefore, 1);
    w.Amount_in_units(g.MarketAfter, 1);
    w.Whole(g.TurnCount);

    // 8. Exchange ratio and index of every price slot.
    for (int slot = 0; slot < PriceSlots; ++slot) {
        w.Scaled(g.PriceHistory[slot][0], 1'000'000.0);
        w.Amount_in_units(g.ExchangeIndex[slot], 1);
    }

    // 9. Share prices of every slot.
    for (int c = 1; c <= Companies; ++c)
        for (int slot = 0; slot < PriceSlots; ++slot) w.Scaled(g.PriceHistory[slot][c], 1.0);

    // 10. Bond owners (one byte each; written as the small number it is).
    for (const auto& loan : g.BondOwner)
        for (std::uint8_t owner : loan) w.Whole(owner);

    // 11. Net-worth history: the entries that exist.
    for (int s = 1; s <= Seats; ++s) {
        // The reader uses the same cap: entries 0..min(count, HistoryEntries - 1).
        const int last = std::clamp(g.NetWorthHistoryCount[s], 0, HistoryEntries - 1);
        for (int entry = 0; entry <= last && entry < static_cast<int>(g.NetWorthHistory.size()); ++entry)
            w.Amount_in_units(g.NetWorthHistory[entry][s - 1], 100'000);
        // Entries the history vector does not hold are written as 0, so the reader still finds the
        // number of items it expects.
        for (int entry = static_cast<int>(g.NetWorthHistory.size()); entry <= last; ++entry) w.Whole(0);
    }

    // 12., 13. Rate rings up to RateSlot.
    const int rate_slot = std::clamp<int>(g.RateSlot, 0, RateSlots - 1);
    w.Whole(rate_slot);
    w.Whole(g.InterestTrend);
    for (int slot = 0; slot <= rate_slot; ++slot) {
        w.Scaled(g.CashRate[slot], 1'000'000.0);
        w.Scaled(g.LoanRate[slot], 1'000'000.0);
        w.Scaled(g.BondRate[slot], 1'000'000.0);
        w.Whole(g.SitePriceIndex[slot]);
        w.Whole(g.ConstructionIndex[slot]);
        w.Whole(g.ConsumerPriceIndex[slot]);
    }

    // 14. The news queue, slots 1..PendingNewsTop.
    const int top = std::max<int>(g.PendingNewsTop, 0);
    w.Whole(top);
    static const NewsEvent Free{};
    for (int slot = 1; slot <= top; ++slot) {
        // Slots beyond the vector are written as a default event, so exactly top items follow the
        // count.
        const NewsEvent& n = slot < static_cast<int>(g.PendingNews.size()) ? g.PendingNews[slot] : Free;
        w.Whole(n.Company);
        w.Whole(n.Percent);
        w.Whole(n.Odds);
        w.Whole(n.TurnsLeft);
        w.Text(n.RumourText);
        w.Text(n.TelegramText);
    }
    return out;
}

}  // namespace vm
