// The state signature: a 64-bit hash of every state item
// (journal/state_items.h), cheap enough to take after every turn.
//
// Each item has a digest, and each position (an item, a row of a table, a
// cell) a key:
//     Position_key(i) = ((i + 1) × K0 xor K3) or 1    (odd; products modulo 2^64)
// A value is a run of bytes read as a number: bytes as they lie in memory
// (little-endian; tables row by row, flags one byte 0 or 1, floats their bits,
// amounts their count of ten-thousandths). 8 bytes or fewer stand for
// themselves (read little-endian, zero-filled); more stand for the sum over
// their 8-byte words w (the last zero-filled) of Position_key(w) × the word.
//   - a number or a table of numbers: its value;
//   - a table of texts, and the tables a turn writes only a few rows of
//     (NetWorthHistory by entry, PriceHistory, ExchangeIndex and the rate and
//     index rings by slot, BondOwner by loan): the sum over its rows r of
//     Position_key(r) × the row's value, a text's value being Hash64 of its
//     bytes;
//   - the pending news: the sum over its items n of Position_key(3n) × its
//     four numbers (8 bytes) + Position_key(3n + 1) × Hash64 of its rumour +
//     Position_key(3n + 2) × Hash64 of its telegram.
// The signature is Fold(S xor K1, K2), S the sum over the 96 items i of
// Position_key(i) × digest(i): a change of one digest moves it by a product
// of an odd key and the change, never by nothing, and it is kept up to date
// by adding just that.
//
// Hash64 of n bytes p: with Fold(a, b) the low 64 bits xor the high 64 bits
// of the 128-bit product a × b, r(i) the 8 bytes at p + i read little-endian,
// and the constants K0..K3 below:
//     a = K0 xor n, b = K1, c = K2
//     while 48 or more bytes are left: a = Fold(r(0) xor K1, r(8) xor a);
//         b = Fold(r(16) xor K2, r(24) xor b); c = Fold(r(32) xor K3, r(40) xor c);
//         p += 48
//     a = a xor b xor c
//     while more than 16 bytes are left: a = Fold(r(0) xor K1, r(8) xor a); p += 16
//     the last 1..16 bytes (none when n = 0) as x, y: when more than 8 are
//         left x = r(0) and y = the rest read little-endian, zero-filled;
//         else x = the rest and y = 0
//     result = Fold(K1 xor n, Fold(x xor K1, y xor a))
//
// Taking it after every turn costs a fraction of the turn. Since a value is
// a sum over words and rows, a change moves it by the changed parts alone:
//   - a number or table that changes in most turns (ItemSpec::every_turn) is
//     taken again;
//   - of a table a turn seldom writes (Marked, state/game.h) only the words
//     of the rows reached for writing since the last update are taken again,
//     by their change against the copy kept then;
//   - the other numbers lie in a few stretches of the game's memory, each
//     compared with its copy at once;
//   - of the big tables only the rows the turn can have written are taken
//     again: the history entries from each seat's count at the last update to
//     its count now, the price slots of the market moves since, the rate slots
//     since, and what a rule marked written (Game::Written): the loans of the
//     bond grid, the price columns a split rescales (a cell is half a word, so
//     only its change counts), the exchange index ring or a city index ring
//     when it is divided, and the names (a company's new name);
//   - of the pending news, the numbers of the items with turns left (the
//     market counts them down), and all of it when a rule marked an item.
// A rule that writes a big table or a news item elsewhere must mark it, and a
// Marked table reached past its mark (through `table`) is not followed;
// Stale_item finds both.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "journal/state_items.h"

namespace vm {

inline constexpr std::uint64_t HashK0 = 0xa0761d6478bd642fULL;
inline constexpr std::uint64_t HashK1 = 0xe7037ed1a0b428dbULL;
inline constexpr std::uint64_t HashK2 = 0x8ebc6af09c88c6e3ULL;
inline constexpr std::uint64_t HashK3 = 0x589965cc75374cc3ULL;

std::uint64_t Hash64(const void* data, std::size_t size);
inline constexpr std::uint64_t Position_key(std::size_t i) {
    return ((static_cast<std::uint64_t>(i) + 1) * HashK0 ^ HashK3) | 1;
}

using ItemDigests = std::array<std::uint64_t, StateItemCount>;

// Every item's digest and the signature, computed afresh.
ItemDigests Item_digests(const Game& g, const RunState& run);
std::uint64_t Signature_of(const ItemDigests& digests);
std::uint64_t Signature_of(const Game& g, const RunState& run);

class StateSignature {
public:
    StateSignature();
    ~StateSignature();
    StateSignature(const StateSignature&) = delete;
    StateSignature& operator=(const StateSignature&) = delete;

    // Hashes every item afresh (a journal's start, a reopened game) and clears
    // the marks of written rows.
    void Reset(Game& g, const RunState& run);
    // Brings the digests up to the state now and clears the marks.
    void Update(Game& g, const RunState& run);
    // Hashes every item afresh, leaving the marks as they are.
    void Hash_all(const Game& g, const RunState& run);

    std::uint64_t value() const { return value_; }
    const ItemDigests& digests() const { return digests_; }
    // The items whose digest changed in the last Update (every item after
    // Reset), in item order.
    const std::vector<int>& changed() const;

    // Recomputes every digest from the state and returns the first item whose
    // kept digest differs from it (-1 when none): a write the update did not
    // follow. Costs a whole hashing of the state.
    int Stale_item(const Game& g, const RunState& run) const;

private:
    struct Item;
    // A number or table of numbers: where it lies (in the game, or in the
    // run values), its size and its item; `copy_at` where its copy lies.
    struct Block {
        std::uint32_t offset, size, item, copy_at;
    };
    // A stretch of the game's memory holding blocks first_block..last_block.
    struct Run {
        std::uint32_t offset, size, copy_at, first_block, last_block;
    };
    // A table followed by rows.
    struct RowsItem {
        std::uint32_t item = 0;
        ItemRows kind = ItemRows::Whole;
        bool in_vector = false;  // NetWorthHistory: the rows lie in its list, not in the game
        std::uint32_t offset = 0, rows = 0, row_size = 0;
    };
    const unsigned char* Row_data(const RowsItem& r, const Game& g) const;
    // Sets an item's digest, keeping the signature's sum and the marks.
    void Set_digest(std::size_t item, std::uint64_t digest);
    void Follow_block(const Block& b, const unsigned char* now, unsigned char* copy);
    void Rehash_all_rows(const RowsItem& r, const unsigned char* data);
    // The rows of the rings written since the last update.
    struct Spans {
        bool price_all = false, rate_all = false;  // every row
        std::size_t price_first = 0, price_count = 0, rate_first = 0, rate_count = 0;
    };
    void Follow_rows(const RowsItem& r, const Game& g, const Spans& spans);
    void Follow_rate_rings(const Game& g, const Spans& spans);
    bool Follow_history(const RowsItem& r, const Game& g);
    void Follow_news(const Game& g, bool full, std::uint64_t written);
    void Follow_counting_news(const Game& g);
    void Follow_price_history(const Game& g, std::int64_t moves);
    void Take_price_cells(const Game& g);

    std::vector<Item> items_;
    std::vector<Block> blocks_;  // in the game, by offset
    std::vector<Block> hot_;     // in the game, changing in most turns: their values taken every time
    std::vector<Run> runs_;
    std::vector<Block> loose_;   // in the run values
    // The Marked tables (state/game.h), in the order of Visit_marked_tables:
    // the rows of each compared with its copy only when their marks are set
    // (size 0 for a table that is not a whole item).
    struct MarkedBlock {
        Block block;
        std::uint32_t row_size;
    };
    std::vector<MarkedBlock> marked_;
    void Follow_marked(std::size_t k, std::uint64_t rows, const Game& g);
    std::size_t hot_seat_sums_ = 0;         // hot_ begins with this many per-seat amounts (5 words),
    std::size_t hot_company_tables_ = 0;    // then this many per-company amounts (29 words)
    // The numbers of 8 bytes or fewer among them: the 8 bytes at `offset`
    // masked to the number's own.
    struct SmallNumber {
        std::uint32_t offset, item;
        std::uint64_t mask;
    };
    std::vector<SmallNumber> hot_small_;
    std::vector<RowsItem> rows_;
    std::vector<RowsItem> rate_rings_;  // the rate and index rings, all of 4-byte rows
    std::vector<RowsItem> text_items_;  // the tables of texts
    std::uint32_t news_item_ = 0;
    // The news items whose numbers a turn can change without a mark: those
    // with turns left (the market counts them down).
    std::vector<std::uint32_t> news_counting_;
    RowsItem price_rows_;                     // PriceHistory by slots (each slot's value kept in its row values)
    std::vector<std::uint32_t> price_cells_;  // its cells as they stood, column by column
    std::vector<unsigned char> copies_;
    ItemDigests digests_{};
    std::uint64_t sum_ = 0;  // the sum of Position_key(item) × digest
    std::uint64_t value_ = 0;
    mutable std::vector<int> changed_;
    mutable bool changed_listed_ = false;
    // One byte an item, 1 when its digest changed (8 items a word, as read by changed()).
    alignas(8) std::array<unsigned char, (StateItemCount + 7) / 8 * 8> changed_marks_{};
    // Where the turn-written rows stood at the last update.
    std::int32_t turn_count_ = 0;
    std::int16_t rate_slot_ = 0;
    std::array<std::int32_t, Seats + 1> history_count_{};
};

// A digest as a journal line shows it: its low 32 bits in 8 hexadecimal digits.
std::string Short_digest(std::uint64_t digest);
// A signature as 16 hexadecimal digits.
std::string Hex64(std::uint64_t value);

}  // namespace vm
