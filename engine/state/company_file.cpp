#include "state/company_file.h"

#include <exception>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine.h"
#include "state/game.h"
#include "state/item_reader.h"

namespace vm {

namespace {

constexpr std::string_view Marker = " *EOC* ";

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
