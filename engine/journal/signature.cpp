#include "journal/signature.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace vm {

namespace {

inline std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

inline std::uint64_t Read64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // the machines we build for are little-endian
}

// The n ≤ 8 bytes at p read little-endian (two overlapping loads; the bytes
// they share land in the same place).
inline std::uint64_t Read_rest(const unsigned char* p, std::size_t n) {
    if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        return lo | static_cast<std::uint64_t>(hi) << (8 * (n - 4));
    }
    if (n == 0) return 0;
    return static_cast<std::uint64_t>(p[0]) | static_cast<std::uint64_t>(p[n / 2]) << (8 * (n / 2)) |
           static_cast<std::uint64_t>(p[n - 1]) << (8 * (n - 1));
}

// The keys of the first positions, computed once.
constexpr std::size_t KeyTableSize = 256;
struct KeyTable {
    std::uint64_t key[KeyTableSize];
    constexpr KeyTable() : key{} {
        for (std::size_t i = 0; i < KeyTableSize; ++i) key[i] = Position_key(i);
    }
};
constexpr KeyTable Keys{};
inline std::uint64_t Key(std::size_t i) { return i < KeyTableSize ? Keys.key[i] : Position_key(i); }

// A run of n bytes as a number: itself when 8 bytes or fewer, else its Hash64.
inline std::uint64_t Value_of(const unsigned char* p, std::size_t n) {
    if (n == 8) return Read64(p);
    if (n == 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    return n < 8 ? Read_rest(p, n) : Hash64(p, n);
}

// Whether n bytes at a and b are the same: small tables compared in place,
// larger ones by the library.
inline bool Same_bytes(const unsigned char* a, const unsigned char* b, std::size_t n) {
    if (n > 64) return std::memcmp(a, b, n) == 0;
    std::uint64_t diff = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) diff |= Read64(a + i) ^ Read64(b + i);
    if (i < n) diff |= Read_rest(a + i, n - i) ^ Read_rest(b + i, n - i);
    return diff == 0;
}

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

// A number or a table of numbers: taken as its bytes.
template <class T>
constexpr bool Is_bytes = std::is_trivially_copyable_v<T>;

// A table of texts.
template <class T>
struct IsTextTable : std::false_type {};
template <std::size_t N>
struct IsTextTable<std::array<std::string, N>> : std::true_type {};

inline std::uint64_t Text_value(const std::string& s) { return Hash64(s.data(), s.size()); }

// A news item's four numbers as one value.
static_assert(offsetof(NewsEvent, Company) == 0 && offsetof(NewsEvent, Percent) == 2 &&
              offsetof(NewsEvent, Odds) == 4 && offsetof(NewsEvent, TurnsLeft) == 6);
inline std::uint64_t News_numbers(const NewsEvent& n) { return Read64(reinterpret_cast<const unsigned char*>(&n)); }

}  // namespace

std::uint64_t Hash64(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t n = size;
    std::uint64_t a = HashK0 ^ static_cast<std::uint64_t>(size), b = HashK1, c = HashK2;
    while (n >= 48) {
        a = Fold(Read64(p) ^ HashK1, Read64(p + 8) ^ a);
        b = Fold(Read64(p + 16) ^ HashK2, Read64(p + 24) ^ b);
        c = Fold(Read64(p + 32) ^ HashK3, Read64(p + 40) ^ c);
        p += 48;
        n -= 48;
    }
    a ^= b ^ c;
    while (n > 16) {
        a = Fold(Read64(p) ^ HashK1, Read64(p + 8) ^ a);
        p += 16;
        n -= 16;
    }
    std::uint64_t x = 0, y = 0;
    if (n > 8) {
        x = Read64(p);
        y = Read_rest(p + 8, n - 8);
    } else {
        x = Read_rest(p, n);
    }
    return Fold(HashK1 ^ static_cast<std::uint64_t>(size), Fold(x ^ HashK1, y ^ a));
}

// What the signature keeps of one item between updates: for an item followed
// by rows, each row's value (the pending news: three values an item).
struct StateSignature::Item {
    std::vector<std::uint64_t> row_values;
};

StateSignature::StateSignature() : items_(StateItemCount) {}
StateSignature::~StateSignature() = default;

void StateSignature::Reset(Game& g, const RunState& run) {
    Hash_all(g, run);
    g.Written = Game::WrittenMarks{};
}

inline void StateSignature::Set_digest(std::size_t item, std::uint64_t digest) {
    const std::uint64_t before = digests_[item];
    if (digest == before) return;
    sum_ += Key(item) * (digest - before);
    digests_[item] = digest;
    changed_marks_[item / 64] |= std::uint64_t{1} << (item % 64);
}

void StateSignature::Hash_all(const Game& g, const RunState& run) {
    changed_.clear();
    blocks_.clear();
    hot_.clear();
    runs_.clear();
    loose_.clear();
    rows_.clear();
    copies_.clear();
    const auto* base = reinterpret_cast<const unsigned char*>(&g);
    const auto* run_base = reinterpret_cast<const unsigned char*>(&run);
    int index = 0;
    Visit_state_items(g, run, [&](const ItemSpec& spec, const auto& field) {
        using T = Plain<decltype(field)>;
        const auto item = static_cast<std::uint32_t>(index++);
        Item& kept = items_[item];
        changed_.push_back(static_cast<int>(item));
        if constexpr (IsTextTable<T>::value) {
            kept.row_values.resize(field.size());
            std::uint64_t digest = 0;
            for (std::size_t r = 0; r < field.size(); ++r) {
                kept.row_values[r] = Text_value(field[r]);
                digest += Key(r) * kept.row_values[r];
            }
            digests_[item] = digest;
        } else if constexpr (std::is_same_v<T, std::vector<NewsEvent>>) {
            news_item_ = item;
            Follow_news(g, true, true);
        } else {
            bool whole = spec.rows == ItemRows::Whole;
            if constexpr (!IsArray<T>::value && !IsVector<T>::value) whole = true;
            const auto* bytes = reinterpret_cast<const unsigned char*>(&field);
            if constexpr (Is_bytes<T>) {
                if (whole) {
                    digests_[item] = Value_of(bytes, sizeof(T));
                    const bool in_game = bytes >= base && bytes + sizeof(T) <= base + sizeof(Game);
                    Block b{static_cast<std::uint32_t>(in_game ? bytes - base : bytes - run_base),
                            static_cast<std::uint32_t>(sizeof(T)), item, 0};
                    if (!in_game) {
                        b.copy_at = static_cast<std::uint32_t>(copies_.size());
                        copies_.insert(copies_.end(), bytes, bytes + sizeof(T));
                        loose_.push_back(b);
                    } else if (!spec.every_turn) {
                        blocks_.push_back(b);
                    } else {
                        hot_.push_back(b);
                    }
                    return;
                }
            }
            if constexpr (std::is_same_v<T, decltype(g.PriceHistory)>) {
                price_item_ = item;
                Follow_price_cells(g, true, 0);
                return;
            }
            if constexpr (IsArray<T>::value || IsVector<T>::value) {
                RowsItem r;
                r.item = item;
                r.kind = spec.rows;
                r.in_vector = IsVector<T>::value;
                r.offset = r.in_vector ? 0 : static_cast<std::uint32_t>(bytes - base);
                r.rows = static_cast<std::uint32_t>(field.size());
                r.row_size = static_cast<std::uint32_t>(sizeof(field[0]));
                rows_.push_back(r);
                Rehash_all_rows(rows_.back(), Row_data(rows_.back(), g));
            }
        }
    });
    // The other numbers in the game lie in a few stretches of its memory:
    // each stretch is compared with its copy at once, and only a stretch that
    // differs is looked at item by item. A stretch takes in a gap of up to
    // 64 bytes between two items, but never a number that changes in most turns.
    std::sort(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) { return a.offset < b.offset; });
    auto hot_between = [&](std::uint32_t from, std::uint32_t to) {
        return std::any_of(hot_.begin(), hot_.end(),
                           [&](const Block& h) { return h.offset < to && h.offset + h.size > from; });
    };
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& b = blocks_[i];
        const std::uint32_t run_end = runs_.empty() ? 0 : runs_.back().offset + runs_.back().size;
        if (runs_.empty() || b.offset > run_end + 64 || hot_between(run_end, b.offset))
            runs_.push_back({b.offset, 0, static_cast<std::uint32_t>(copies_.size()), static_cast<std::uint32_t>(i), 0});
        Run& r = runs_.back();
        const std::uint32_t end = b.offset + b.size;
        if (end > r.offset + r.size) {
            copies_.resize(copies_.size() + (end - (r.offset + r.size)));
            r.size = end - r.offset;
        }
        r.last_block = static_cast<std::uint32_t>(i);
    }
    for (const Run& r : runs_) std::memcpy(copies_.data() + r.copy_at, base + r.offset, r.size);
    turn_count_ = g.TurnCount;
    rate_slot_ = g.RateSlot;
    history_count_ = g.NetWorthHistoryCount;
    value_ = Signature_of(digests_);
    sum_ = 0;
    for (std::size_t i = 0; i < digests_.size(); ++i) sum_ += Key(i) * digests_[i];
}

void StateSignature::Update(Game& g, const RunState& run) {
    changed_marks_ = {};
    const auto* base = reinterpret_cast<const unsigned char*>(&g);
    // The numbers and tables of numbers.
    for (const Run& r : runs_) {
        unsigned char* copy = copies_.data() + r.copy_at;
        const unsigned char* now = base + r.offset;
        if (std::memcmp(now, copy, r.size) == 0) continue;
        for (std::uint32_t i = r.first_block; i <= r.last_block; ++i) {
            const Block& b = blocks_[i];
            const std::uint32_t at = b.offset - r.offset;
            if (Same_bytes(now + at, copy + at, b.size)) continue;
            Set_digest(b.item, Value_of(now + at, b.size));
        }
        std::memcpy(copy, now, r.size);
    }
    // The numbers that change in most turns: their values taken again.
    for (const Block& b : hot_) Set_digest(b.item, Value_of(base + b.offset, b.size));
    const auto* run_base = reinterpret_cast<const unsigned char*>(&run);
    for (const Block& b : loose_) {
        unsigned char* copy = copies_.data() + b.copy_at;
        if (Same_bytes(run_base + b.offset, copy, b.size)) continue;
        std::memcpy(copy, run_base + b.offset, b.size);
        Set_digest(b.item, Value_of(run_base + b.offset, b.size));
    }
    // The big tables, by the rows written.
    const std::int64_t moves = static_cast<std::int64_t>(g.TurnCount) - turn_count_;
    // Each market move writes the exchange index's slot of its number, then
    // counts on; each turn moves RateSlot on by one and writes that slot.
    Spans spans;
    spans.price_all = g.Written.exchange_index || moves < 0 || moves > PriceSlots;
    if (!spans.price_all && moves > 0) {
        spans.price_first = static_cast<std::size_t>(Price_slot(turn_count_));
        spans.price_count = static_cast<std::size_t>(moves);
    }
    spans.rate_all = moves < 0 || moves >= RateSlots || g.RateSlot < 0 || g.RateSlot >= RateSlots || rate_slot_ < 0 ||
                     rate_slot_ >= RateSlots;
    if (!spans.rate_all && g.RateSlot != rate_slot_) {
        spans.rate_first = static_cast<std::size_t>(rate_slot_ + 1 == RateSlots ? 0 : rate_slot_ + 1);
        spans.rate_count = static_cast<std::size_t>((g.RateSlot - rate_slot_ + RateSlots) % RateSlots);
    }
    for (const RowsItem& r : rows_) Follow_rows(r, g, spans);
    Follow_price_cells(g, false, moves);
    // The pending news; the texts only where a rule marked them.
    Follow_news(g, false, g.Written.texts);
    if (g.Written.texts) {
        int index = 0;
        Visit_state_items(g, run, [&](const ItemSpec&, const auto& field) {
            using T = Plain<decltype(field)>;
            const auto item = static_cast<std::size_t>(index++);
            if constexpr (IsTextTable<T>::value) {
                Item& kept = items_[item];
                std::uint64_t delta = 0;
                for (std::size_t r = 0; r < field.size() && r < kept.row_values.size(); ++r) {
                    const std::uint64_t v = Text_value(field[r]);
                    delta += Key(r) * (v - kept.row_values[r]);
                    kept.row_values[r] = v;
                }
                Set_digest(item, digests_[item] + delta);
            }
        });
    }
    // In item order.
    changed_.clear();
    for (std::size_t w = 0; w < changed_marks_.size(); ++w)
        for (std::uint64_t bits = changed_marks_[w]; bits != 0; bits &= bits - 1)
            changed_.push_back(static_cast<int>(64 * w + static_cast<std::size_t>(__builtin_ctzll(bits))));
    g.Written = Game::WrittenMarks{};
    turn_count_ = g.TurnCount;
    rate_slot_ = g.RateSlot;
    history_count_ = g.NetWorthHistoryCount;
    value_ = Fold(sum_ ^ HashK1, HashK2);
}

const unsigned char* StateSignature::Row_data(const RowsItem& r, const Game& g) const {
    if (r.in_vector) return reinterpret_cast<const unsigned char*>(g.NetWorthHistory.data());
    return reinterpret_cast<const unsigned char*>(&g) + r.offset;
}

void StateSignature::Rehash_all_rows(const RowsItem& r, const unsigned char* data) {
    Item& kept = items_[r.item];
    kept.row_values.resize(r.rows);
    std::uint64_t digest = 0;
    for (std::size_t row = 0; row < r.rows; ++row) {
        kept.row_values[row] = Value_of(data + row * r.row_size, r.row_size);
        digest += Key(row) * kept.row_values[row];
    }
    Set_digest(r.item, digest);
}

void StateSignature::Follow_rows(const RowsItem& r, const Game& g, const Spans& spans) {
    const unsigned char* data = Row_data(r, g);
    std::vector<std::uint64_t>& kept = items_[r.item].row_values;
    const std::size_t n = r.rows, size = r.row_size;
    if (kept.size() != n || (r.in_vector && g.NetWorthHistory.size() != n)) {
        Rehash_all_rows(r, data);
        return;
    }
    std::uint64_t delta = 0;
    // A row's change moves the digest by its key times the change (nothing
    // when it did not change).
    auto follow = [&](std::size_t row) {
        const std::uint64_t v = Value_of(data + row * size, size);
        delta += Key(row) * (v - kept[row]);
        kept[row] = v;
    };
    // Rows first..first+count−1 (first < n, count ≤ n), wrapping round the table.
    auto follow_span = [&](std::size_t first, std::size_t count) {
        if (first >= n || count > n) {
            Rehash_all_rows(r, data);
            return false;
        }
        for (std::size_t row = first; count != 0; --count) {
            follow(row);
            if (++row == n) row = 0;
        }
        return true;
    };
    switch (r.kind) {
        case ItemRows::History:
            // A seat's turn writes the entry at its count, counts on, and
            // writes the entry at its new count.
            for (std::size_t s = 1; s <= Seats; ++s) {
                const std::int64_t from = history_count_[s], to = g.NetWorthHistoryCount[s];
                if (from == to) continue;
                if (to < from || to - from > 64 || from < 0) {
                    Rehash_all_rows(r, data);
                    return;
                }
                for (std::int64_t row = from; row <= to && row < static_cast<std::int64_t>(n); ++row)
                    follow(static_cast<std::size_t>(row));
            }
            break;
        case ItemRows::PriceRing:
            if (spans.price_all) {
                Rehash_all_rows(r, data);
                return;
            }
            if (!follow_span(spans.price_first, spans.price_count)) return;
            break;
        case ItemRows::RateRing:
            if (spans.rate_all) {
                Rehash_all_rows(r, data);
                return;
            }
            if (!follow_span(spans.rate_first, spans.rate_count)) return;
            break;
        case ItemRows::BondGrid: {
            const auto& loans = g.Written.bond_loans;
            for (std::size_t row = loans._Find_first(); row < loans.size() && row < n; row = loans._Find_next(row))
                follow(row);
            break;
        }
        case ItemRows::PriceCells:
        case ItemRows::Whole: Rehash_all_rows(r, data); return;
    }
    if (delta != 0) Set_digest(r.item, digests_[r.item] + delta);
}

// The price history by its cells: each move writes the slot of its number
// (all its columns), and a split rescales its company's column.
void StateSignature::Follow_price_cells(const Game& g, bool full, std::int64_t moves) {
    constexpr std::size_t Columns = Companies + 1;
    auto bits = [&](std::size_t slot, std::size_t c) {
        std::uint32_t b;
        std::memcpy(&b, &g.PriceHistory[slot][c], 4);
        return b;
    };
    if (full || moves < 0 || moves > PriceSlots || price_cells_.size() != PriceSlots * Columns) {
        price_cells_.resize(PriceSlots * Columns);
        std::uint64_t digest = 0;
        for (std::size_t slot = 0; slot < PriceSlots; ++slot)
            for (std::size_t c = 0; c < Columns; ++c) {
                price_cells_[slot * Columns + c] = bits(slot, c);
                digest += Key(slot * Columns + c) * price_cells_[slot * Columns + c];
            }
        if (full) digests_[price_item_] = digest;
        else Set_digest(price_item_, digest);
        return;
    }
    std::uint64_t delta = 0;
    auto follow = [&](std::size_t slot, std::size_t c) {
        const std::size_t cell = slot * Columns + c;
        const std::uint32_t now = bits(slot, c);
        delta += Key(cell) * (static_cast<std::uint64_t>(now) - price_cells_[cell]);
        price_cells_[cell] = now;
    };
    for (std::int64_t k = 0; k < moves; ++k) {
        // A slot's cells one after another: their keys step by K0.
        const auto slot = static_cast<std::size_t>(Price_slot(static_cast<std::int32_t>(turn_count_ + k)));
        std::uint32_t now[Columns];
        std::memcpy(now, &g.PriceHistory[slot][0], sizeof now);
        std::uint32_t* kept = price_cells_.data() + slot * Columns;
        std::uint64_t step = (static_cast<std::uint64_t>(slot * Columns) + 1) * HashK0;
        for (std::size_t c = 0; c < Columns; ++c, step += HashK0) {
            delta += ((step ^ HashK3) | 1) * (static_cast<std::uint64_t>(now[c]) - kept[c]);
            kept[c] = now[c];
        }
    }
    const auto& columns = g.Written.price_columns;
    for (std::size_t c = columns._Find_first(); c < columns.size() && c < Columns; c = columns._Find_next(c))
        for (std::size_t slot = 0; slot < PriceSlots; ++slot) follow(slot, c);
    Set_digest(price_item_, digests_[price_item_] + delta);
}

// A news item's numbers are compared every time (its turns left count down);
// its texts are hashed again only when `texts` (a rule marked them).
void StateSignature::Follow_news(const Game& g, bool full, bool texts) {
    const std::vector<NewsEvent>& news = g.PendingNews;
    std::vector<std::uint64_t>& kept = items_[news_item_].row_values;
    if (full || kept.size() != 3 * news.size()) {
        kept.resize(3 * news.size());
        std::uint64_t digest = 0;
        for (std::size_t r = 0; r < news.size(); ++r) {
            kept[3 * r] = News_numbers(news[r]);
            kept[3 * r + 1] = Text_value(news[r].RumourText);
            kept[3 * r + 2] = Text_value(news[r].TelegramText);
            for (std::size_t k = 3 * r; k < 3 * r + 3; ++k) digest += Key(k) * kept[k];
        }
        if (full) digests_[news_item_] = digest;
        else Set_digest(news_item_, digest);
        return;
    }
    std::uint64_t delta = 0;
    auto follow = [&](std::size_t row, std::uint64_t v) {
        delta += Key(row) * (v - kept[row]);
        kept[row] = v;
    };
    for (std::size_t r = 0; r < news.size(); ++r) {
        if (const std::uint64_t numbers = News_numbers(news[r]); numbers != kept[3 * r]) follow(3 * r, numbers);
        if (texts) {
            follow(3 * r + 1, Text_value(news[r].RumourText));
            follow(3 * r + 2, Text_value(news[r].TelegramText));
        }
    }
    Set_digest(news_item_, digests_[news_item_] + delta);
}

int StateSignature::Stale_item(const Game& g, const RunState& run) const {
    const ItemDigests fresh = Item_digests(g, run);
    for (int i = 0; i < StateItemCount; ++i)
        if (fresh[static_cast<std::size_t>(i)] != digests_[static_cast<std::size_t>(i)]) return i;
    return -1;
}

ItemDigests Item_digests(const Game& g, const RunState& run) {
    StateSignature s;
    s.Hash_all(g, run);
    return s.digests();
}

std::uint64_t Signature_of(const ItemDigests& digests) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < digests.size(); ++i) sum += Key(i) * digests[i];
    return Fold(sum ^ HashK1, HashK2);
}

std::uint64_t Signature_of(const Game& g, const RunState& run) { return Signature_of(Item_digests(g, run)); }

std::string Hex64(std::uint64_t v) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = Hex[v & 15];
        v >>= 4;
    }
    return s;
}

std::string Short_digest(std::uint64_t digest) { return Hex64(digest & 0xffffffffULL).substr(8); }

}  // namespace vm
