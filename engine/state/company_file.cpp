#include "state/company_file.h"

#include <exception>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine.h"
#include "state/game.h"

namespace vm {

namespace {

constexpr std::string_view Marker = " *EOC* ";
constexpr std::string_view Separators = ",\r\n";

bool Is_blank(char c) { return c == ' ' || c == '\t'; }
bool Is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim_blanks(std::string_view s) {
    while (!s.empty() && Is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// The items of the text, one after the other.
class ItemStream {
public:
    explicit ItemStream(std::string_view text) : text_(text) {}

    // The next item and the offset where it starts; false at the end of the text.
    bool Next(std::string_view& item, std::size_t& start) {
        const std::size_t n = text_.size();
        if (pos_ >= n) return false;
        std::size_t p = pos_;
        while (p < n && Is_blank(text_[p])) ++p;
        start = p;
        if (p < n && text_[p] == '"') {
            const std::size_t close = text_.find('"', p + 1);
            if (close == std::string_view::npos) {  // never closed: runs to the end
                item = text_.substr(p + 1);
                pos_ = n;
                return true;
            }
            item = text_.substr(p + 1, close - p - 1);
            Pass_separator(text_.find_first_of(Separators, close + 1));
        } else {
            const std::size_t sep = text_.find_first_of(Separators, p);
            item = text_.substr(p, (sep == std::string_view::npos ? n : sep) - p);
            while (!item.empty() && Is_blank(item.back())) item.remove_suffix(1);
            Pass_separator(sep);
        }
        return true;
    }

    std::size_t Size() const { return text_.size(); }

private:
    // Moves past the separator at `sep` (CR LF counts as one line break).
    void Pass_separator(std::size_t sep) {
        const std::size_t n = text_.size();
        if (sep == std::string_view::npos || sep >= n) {
            pos_ = n;
        } else if (text_[sep] == '\r' && sep + 1 < n && text_[sep + 1] == '\n') {
            pos_ = sep + 2;
        } else {
            pos_ = sep + 1;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A decimal number item split into its parts: sign, whole digits, fraction digits.
struct Decimal {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
};

// Optional sign, digits, optional "." and fraction, at least one digit;
// blanks and tabs around it are allowed. False for anything else.
bool Parse_decimal(std::string_view item, Decimal& d) {
    item = Trim_blanks(item);
    std::size_t i = 0;
    const std::size_t n = item.size();
    d = Decimal{};
    if (i < n && (item[i] == '+' || item[i] == '-')) {
        d.negative = item[i] == '-';
        ++i;
    }
    std::size_t b = i;
    while (i < n && Is_digit(item[i])) ++i;
    d.whole = item.substr(b, i - b);
    if (i < n && item[i] == '.') {
        ++i;
        b = i;
        while (i < n && Is_digit(item[i])) ++i;
        d.fraction = item.substr(b, i - b);
    }
    return i == n && (!d.whole.empty() || !d.fraction.empty());
}

// value x factor x 10^shift rounded to a whole number, halves to even, exactly.
// `factor` must divide 1000 (1, 2, 4, 5 ...). False when the result does not
// fit into 64 bits.
bool Scale_decimal(const Decimal& d, int shift, int factor, std::int64_t& out) {
    // Whole part shifted by `shift` fraction digits: I = Int(|value| x 10^shift).
    constexpr __int128 Limit = static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) * 10;
    __int128 whole = 0;
    std::string_view w = d.whole;
    while (!w.empty() && w.front() == '0') w.remove_prefix(1);
    for (char c : w) {
        whole = whole * 10 + (c - '0');
        if (whole > Limit) return false;
    }
    std::string_view f = d.fraction;
    for (int k = 0; k < shift; ++k) {
        int digit = 0;
        if (!f.empty()) {
            digit = f.front() - '0';
            f.remove_prefix(1);
        }
        whole = whole * 10 + digit;
        if (whole > Limit) return false;
    }
    // The next three fraction digits, and whether any later digit is not zero.
    int three = 0;
    for (int k = 0; k < 3; ++k) {
        int digit = 0;
        if (!f.empty()) {
            digit = f.front() - '0';
            f.remove_prefix(1);
        }
        three = three * 10 + digit;
    }
    bool sticky = false;
    for (char c : f)
        if (c != '0') {
            sticky = true;
            break;
        }
    // |value| x factor x 10^shift = (total + factor x tail) / 1000 with tail in
    // [0, 1), tail > 0 exactly when `sticky`. As factor divides 1000, the
    // remainder is a multiple of factor and the tail never carries it across
    // the half or the next whole, so the remainder decides the rounding.
    const __int128 total = (whole * 1000 + three) * factor;
    __int128 q = total / 1000;
    const int r = static_cast<int>(total % 1000);
    if (r > 500 || (r == 500 && (sticky || q % 2 != 0))) ++q;
    if (q > std::numeric_limits<std::int64_t>::max()) return false;
    out = static_cast<std::int64_t>(d.negative ? -q : q);
    return true;
}

bool Fits_16_bit(std::int64_t v) { return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max(); }

// Reads the five sections into the game, storing each value as it is read.
class Reader {
public:
    Reader(Game& g, std::string_view text, bool large_layout) : g_(g), items_(text), large_(large_layout) {}

    CompanyFileResult Run() {
        // Section 1: companies.
        if (!Header()) return result_;
        for (int c = 1; c <= Companies; ++c) {
            if (!Text(g_.CompanyName[c]) || !Short(g_.CompanyKind[c]) || !Amount(g_.SitePrice[c], 8, 1) ||
                !Amount(g_.CompanyFileValue[c], 7, 1) || !Text(g_.MainBuildingName[c]) ||
                !Short(g_.MainBuildingMax[c], 0, 4) || !Amount(g_.MainBuildingCost[c], 9, 4) ||
                !Main_building_fee(g_.MainBuildingFee[c]))
                return result_;
        }
        ++result_.sections_read;

        // Section 2: infrastructure costs.
        if (!Header()) return result_;
        for (int d = 0; d < Districts; ++d)
            for (int k = 0; k < 3; ++k)
                if (!Amount(g_.InfrastructureCost[d][k], 8, 1)) return result_;
        ++result_.sections_read;

        // Section 3: building rows.
        if (!Header()) return result_;
        for (int d = 0; d < Districts; ++d)
            for (int row = 0; row < 4; ++row)
                if (!Short(g_.BuildingType[d][row], 1, 8) || !Short(g_.BuildingMax[d][row]) ||
                    !Amount(g_.BuildingCost[d][row], 7, 2) || !Amount(g_.BuildingFee[d][row], 7, 1))
                    return result_;
        ++result_.sections_read;

        // Section 4: building type names.
        if (!Header()) return result_;
        for (auto& name : g_.BuildingTypeName)
            if (!Text(name)) return result_;
        ++result_.sections_read;

        // Section 5: square positions.
        if (!Header()) return result_;
        for (int q = 1; q <= Squares; ++q)
            if (!Position(g_.SquareX[q]) || !Position(g_.SquareY[q])) return result_;
        ++result_.sections_read;
        result_.stop = CompanyFileStop::None;
        return result_;
    }

private:
    bool Stop(CompanyFileStop why, std::size_t offset) {
        result_.stop = why;
        result_.stop_offset = offset;
        return false;
    }

    // The next item of a section; stops at the end of the text.
    bool Item(std::string_view& item) {
        if (items_.Next(item, start_)) return true;
        return Stop(CompanyFileStop::EndOfText, items_.Size());
    }

    // Skips to the next marker item and drops the caption item after it.
    bool Header() {
        std::string_view item;
        for (;;) {
            if (!items_.Next(item, start_)) return Stop(CompanyFileStop::NoMarker, items_.Size());
            if (item.find(Marker) != std::string_view::npos) break;
        }
        items_.Next(item, start_);  // the caption; at the end of the text the next read stops
        return true;
    }

    bool Text(std::string& field) {
        std::string_view item;
        if (!Item(item)) return false;
        field.assign(item);
        ++result_.values_stored;
        return true;
    }

    bool Number(Decimal& d) {
        std::string_view item;
        if (!Item(item)) return false;
        if (!Parse_decimal(item, d)) return Stop(CompanyFileStop::NotANumber, start_);
        return true;
    }

    // A 16-bit whole number (a fraction is rounded halves to even) within lo..hi.
    bool Short_value(std::int16_t& value, int lo, int hi) {
        Decimal d;
        if (!Number(d)) return false;
        std::int64_t v = 0;
        if (!Scale_decimal(d, 0, 1, v) || !Fits_16_bit(v) || v < lo || v > hi)
            return Stop(CompanyFileStop::OutOfRange, start_);
        value = static_cast<std::int16_t>(v);
        return true;
    }

    bool Short(std::int16_t& field, int lo = std::numeric_limits<std::int16_t>::min(),
               int hi = std::numeric_limits<std::int16_t>::max()) {
        std::int16_t v = 0;
        if (!Short_value(v, lo, hi)) return false;
        field = v;
        ++result_.values_stored;
        return true;
    }

    // An amount in units of factor x 10^shift ten-thousandths of a dollar.
    bool Amount(Money& field, int shift, int factor) {
        Decimal d;
        if (!Number(d)) return false;
        std::int64_t raw = 0;
        if (!Scale_decimal(d, shift, factor, raw)) return Stop(CompanyFileStop::OutOfRange, start_);
        field = Money::from_raw(raw);
        ++result_.values_stored;
        return true;
    }

    // The main building fee: (value x 10,000) as money, then halved as money.
    bool Main_building_fee(Money& field) {
        Decimal d;
        if (!Number(d)) return false;
        std::int64_t raw = 0;
        if (!Scale_decimal(d, 8, 1, raw)) return Stop(CompanyFileStop::OutOfRange, start_);
        field = Money::from_raw(raw) / 2;  // cannot overflow
        ++result_.values_stored;
        return true;
    }

    // A square position, stored scaled in the large layout; it must fit into
    // 16 bits in both layouts.
    bool Position(std::int16_t& field) {
        std::int16_t v = 0;
        if (!Short_value(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()))
            return false;
        const std::int32_t large = Large_layout_position(v);
        if (!Fits_16_bit(large)) return Stop(CompanyFileStop::OutOfRange, start_);
        field = large_ ? static_cast<std::int16_t>(large) : v;
        ++result_.values_stored;
        return true;
    }

    Game& g_;
    ItemStream items_;
    bool large_;
    std::size_t start_ = 0;  // where the last item began
    CompanyFileResult result_;
};

}  // namespace

std::int32_t Large_layout_position(std::int32_t v) {
    const std::int64_t n = static_cast<std::int64_t>(v) * 1205;
    const std::int64_t a = n < 0 ? -n : n;
    std::int64_t q = a / 1000;
    const std::int64_t r = a % 1000;
    if (r > 500 || (r == 500 && q % 2 != 0)) ++q;
    return static_cast<std::int32_t>(n < 0 ? -q : q);
}

CompanyFileResult Read_company_text(Game& g, std::string_view text, bool large_layout) {
    return Reader(g, text, large_layout).Run();
}

void Read_company_file(Engine& e) {
    try {
        std::ifstream in(e.data_dir / "company.txt", std::ios::binary);
        if (!in) return;
        std::ostringstream buffer;
        buffer << in.rdbuf();
        Read_company_text(e.game, buffer.str(), e.display.LargeLayout);
    } catch (const std::exception&) {
        // An unreadable file (or one too large to hold) is a missing file: nothing changes.
    }
}

}  // namespace vm
