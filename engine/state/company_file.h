// The company data file: the city of the game read from company.txt.
//
// The file fills the companies and their sites, the districts' infrastructure
// costs and building rows, the building type names and the token position of
// every square. It is a stream of items in five sections, each behind a
// marker item; see data/company.txt for a commented example.
//
// Item syntax (read by the item reader of state/item_reader.h, which the
// saved games share)
//   - Items are separated by a comma or a line break (CR LF, LF or a lone CR).
//     A separator at the very end of the text starts no further item; two
//     separators in a row give an empty item.
//   - Blanks and tabs before an item are skipped.
//   - A text item that starts with a double quote runs to the next double
//     quote; commas and line breaks inside are part of it, and whatever stands
//     between the closing quote and the next separator is skipped. A quote that
//     is never closed runs to the end of the text.
//   - Any other item runs to the next separator; blanks and tabs at its end
//     are dropped.
//   - A number item (quoted or not) is: optional sign, digits, optional "."
//     and fraction digits, with at least one digit; blanks and tabs around it
//     are accepted. Anything else (an empty item, a letter, a second point, an
//     exponent, a NUL byte...) is not a number and stops the reading.
//     Numbers are decimal fixed point, never floating point: a value is scaled
//     exactly and only then rounded to the field (four decimals for amounts,
//     a whole number for 16-bit fields), halves to even.
//   - A 16-bit field must fit into -32,768..32,767 and an amount into Money,
//     otherwise the reading stops.
//
// Sections, each preceded by its header: items are skipped up to one that
// contains the seven characters blank, asterisk, E, O, C, asterisk, blank
// (write it inside quotes, since the blanks before an unquoted item are
// skipped), then one caption item is read and dropped.
//   1. Companies, 28 records of 8 items: name, kind (1 service company, other
//      trading company), site price (10,000s), second amount (1,000s), main
//      building name, main-building levels (0..4), main building cost level I
//      (400,000s), main building fee level I (5,000s, stored as
//      (value x 10,000) / 2).
//   2. Infrastructure costs, districts 1..8 x 3 kinds (10,000s).
//   3. Building rows, districts 1..8 x rows 0..3 x 4 items: type 1..8, how
//      many allowed, cost (2,000s), fee (1,000s).
//   4. Building type names, 8 texts.
//   5. Square positions, squares 1..45 x (x, y) in pixels of the small board.
// Items after section 5 are not read.
//
// Failure: the reading stops silently at the first item that is missing or
// does not fit its field. What was stored before stays, everything after it
// keeps the value it had (the values of the last reset for a new game).
//
// Large layout: every square position is stored multiplied by 1.205 and
// rounded halves to even (100 -> 120), computed exactly in integers. The
// scaling is applied to each position as it is read, so a second reading of
// the same file (even one that stops early) never scales a position twice.
// A position is accepted only when its large-layout value fits into 16 bits
// as well (-27,193..27,192), so a file reads the same way in both layouts.
//
// The reader takes time linear in the length of the text, never reads outside
// it and never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vm {

struct Engine;
struct Game;

// Why the reading stopped.
enum class CompanyFileStop : std::uint8_t {
    None,        // all five sections were read
    EndOfText,   // the text ended inside a section
    NoMarker,    // the text ended while looking for a section marker
    NotANumber,  // a numeric field holds something that is not a number
    OutOfRange,  // a number does not fit its field
};

// How far the reading got; the game ignores it, tests and diagnostics use it.
struct CompanyFileResult {
    int sections_read = 0;      // sections read completely, 0..5
    int values_stored = 0;      // field values stored into the game
    CompanyFileStop stop = CompanyFileStop::None;
    std::size_t stop_offset = 0;  // offset in the text of the item that stopped it (its end for EndOfText/NoMarker)

    bool complete() const { return sections_read == 5; }
};

// Values stored by a complete file: 28 x 8 + 8 x 3 + 8 x 4 x 4 + 8 + 45 x 2.
inline constexpr int CompanyFileValues = 28 * 8 + 8 * 3 + 8 * 4 * 4 + 8 + 45 * 2;

// Reads a company data file held in `text` into the company, district and
// board tables of `g`; `large_layout` scales the square positions.
CompanyFileResult Read_company_text(Game& g, std::string_view text, bool large_layout);

// Reads company.txt from the program's data folder (e.data_dir) into the game,
// scaling the square positions for e.display.LargeLayout. A missing or
// unreadable file changes nothing; a file that ends early or holds a bad item
// fills what comes before it. No message is shown either way.
void Read_company_file(Engine& e);

// Position `v` of the small board in the large layout: v x 1.205 rounded
// halves to even, exact. The result may not fit into 16 bits for |v| > 27,192.
std::int32_t Large_layout_position(std::int32_t v);

}  // namespace vm
