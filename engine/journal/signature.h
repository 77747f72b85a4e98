// The state signature: a 64-bit hash of every state item
// (journal/state_items.h), cheap enough to take after every turn.
//
// Each item has a digest:
//   - a number or a table of numbers: Hash64 of its bytes as they lie in
//     memory (little-endian; tables row by row, flags one byte 0 or 1, floats
//     their bits, amounts their count of ten-thousandths);
//   - a table of texts, the pending news, and the tables a turn writes only a
//     few rows of (NetWorthHistory by entry, ExchangeIndex by slot, the rate
//     and index rings by slot, BondOwner by loan): the sum, modulo 2^64, of
//     Row_mix(row, Hash64 of the row) over its rows, a row of 8 bytes or
//     fewer standing for itself (its bytes read little-endian) instead of
//     its hash; a text's row is its bytes, a news item's row is its four
//     numbers (8 bytes) then Hash64 of its rumour and of its telegram (8
//     bytes each);
//   - PriceHistory, whose columns a split rescales whole: the sum of
//     Row_mix(slot × 29 + column, the cell's 4 bytes read as a number) over
//     its cells.
// The signature is Hash64 of the 96 digests in item order (8 bytes each).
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
// Row_mix(row, h) = Fold(h xor K2, (row + 1) × K0 xor K3) (products modulo 2^64).
//
// Taking it after every turn costs a fraction of the turn: a number or table
// that changes in most turns (ItemSpec::every_turn) is hashed again, any
// other is compared with the copy kept at the last update (the game's numbers
// lie in a few stretches of memory, each compared at once) and hashed again
// only when it changed, and of the big tables only the rows the turn can have
// written are hashed again: the history entries from each seat's count at the last
// update to its count now, the price slots of the market moves since, the
// rate slots since, and what a rule marked written (Game::Written): the loans
// of the bond grid, the price columns a split rescales, the exchange index
// ring when it is divided, and the texts (a company's new name, a news item).
// A rule that writes such a table elsewhere must mark it; Stale_item finds
// one that does not.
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
std::uint64_t Row_mix(std::size_t row, std::uint64_t hash);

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
    const std::vector<int>& changed() const { return changed_; }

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
    static std::uint64_t Row_value(const unsigned char* row, std::size_t size);
    void Rehash_all_rows(const RowsItem& r, const unsigned char* data);
    void Follow_rows(const RowsItem& r, const Game& g, std::int64_t moves);
    void Follow_news(const Game& g, bool full, bool texts);
    void Follow_price_cells(const Game& g, bool full, std::int64_t moves);

    std::vector<Item> items_;
    std::vector<Block> blocks_;  // in the game, by offset
    std::vector<Block> hot_;     // in the game, changing in most turns
    std::vector<Run> runs_;
    std::vector<Block> loose_;   // in the run values
    std::vector<RowsItem> rows_;
    std::uint32_t news_item_ = 0;
    std::uint32_t price_item_ = 0;
    std::vector<std::uint32_t> price_cells_;  // PriceHistory's cells as they stood
    std::vector<unsigned char> copies_;
    ItemDigests digests_{};
    std::uint64_t value_ = 0;
    std::vector<int> changed_;
    std::bitset<StateItemCount> changed_marks_;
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
