#include "journal/signature.h"

#include <algorithm>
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

// A number or a table of numbers: hashed as its bytes.
template <class T>
constexpr bool Is_bytes = std::is_trivially_copyable_v<T>;

// A table of texts.
template <class T>
struct IsTextTable : std::false_type {};
template <std::size_t N>
struct IsTextTable<std::array<std::string, N>> : std::true_type {};

std::uint64_t Row_hash(const std::string& s) { return Hash64(s.data(), s.size()); }

std::uint64_t Row_hash(const NewsEvent& n, std::uint64_t rumour, std::uint64_t telegram) {
    unsigned char row[24];
    const std::int16_t numbers[4] = {n.Company, n.Percent, n.Odds, n.TurnsLeft};
    std::memcpy(row, numbers, 8);
    std::memcpy(row + 8, &rumour, 8);
    std::memcpy(row + 16, &telegram, 8);
    return Hash64(row, sizeof row);
}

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

std::uint64_t Row_mix(std::size_t row, std::uint64_t hash) {
    return Fold(hash ^ HashK2, (static_cast<std::uint64_t>(row) + 1) * HashK0 ^ HashK3);
}

// What the signature keeps of one item between updates.
struct StateSignature::Item {
    std::vector<std::uint64_t> row_hashes;   // an item followed by rows: each row's hash
    std::vector<std::uint64_t> text_hashes;  // the pending news: each item's rumour and telegram hash
    std::vector<std::array<std::int16_t, 4>> numbers;  // the pending news: each item's numbers, as they stood
};

StateSignature::StateSignature() : items_(StateItemCount) {}
StateSignature::~StateSignature() = default;

void StateSignature::Reset(Game& g, const RunState& run) {
    Hash_all(g, run);
    g.Written = Game::WrittenMarks{};
}

void StateSignature::Hash_all(const Game& g, const RunState& run) {
    changed_.clear();
    blocks_.clear();
    hot_.clear();
    runs_.clear();
    loose_.clear();
    rows_.clear();
    const auto* base = reinterpret_cast<const unsigned char*>(&g);
    const auto* run_base = reinterpret_cast<const unsigned char*>(&run);
    int index = 0;
    Visit_state_items(g, run, [&](const ItemSpec& spec, const auto& field) {
        using T = Plain<decltype(field)>;
        const auto item = static_cast<std::uint32_t>(index++);
        std::uint64_t& digest = digests_[item];
        Item& kept = items_[item];
        changed_.push_back(static_cast<int>(item));
        if constexpr (IsTextTable<T>::value) {
            kept.row_hashes.resize(field.size());
            digest = 0;
            for (std::size_t r = 0; r < field.size(); ++r) {
                kept.row_hashes[r] = Row_hash(field[r]);
                digest += Row_mix(r, kept.row_hashes[r]);
            }
        } else if constexpr (std::is_same_v<T, std::vector<NewsEvent>>) {
            news_item_ = item;
            kept.numbers.clear();
            kept.row_hashes.clear();
            kept.text_hashes.clear();
            Follow_news(g, true, true);
        } else {
            bool whole = spec.rows == ItemRows::Whole;
            if constexpr (!IsArray<T>::value && !IsVector<T>::value) whole = true;
            const auto* bytes = reinterpret_cast<const unsigned char*>(&field);
            if constexpr (Is_bytes<T>) {
                if (whole) {
                    digest = Hash64(bytes, sizeof(T));
                    const bool in_game = bytes >= base && bytes + sizeof(T) <= base + sizeof(Game);
                    const Block b{static_cast<std::uint32_t>(in_game ? bytes - base : bytes - run_base),
                                  static_cast<std::uint32_t>(sizeof(T)), item, 0};
                    if (!in_game) loose_.push_back(b);
                    else if (spec.every_turn) hot_.push_back(b);
                    else blocks_.push_back(b);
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
    // The numbers in the game lie in a few stretches of its memory: each
    // stretch is compared with its copy at once, and only a stretch that
    // differs is looked at item by item.
    std::sort(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) { return a.offset < b.offset; });
    copies_.clear();
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& b = blocks_[i];
        if (runs_.empty() || b.offset > runs_.back().offset + runs_.back().size + 16)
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
    for (Block& b : loose_) {
        b.copy_at = static_cast<std::uint32_t>(copies_.size());
        copies_.insert(copies_.end(), run_base + b.offset, run_base + b.offset + b.size);
    }
    turn_count_ = g.TurnCount;
    rate_slot_ = g.RateSlot;
    history_count_ = g.NetWorthHistoryCount;
    value_ = Signature_of(digests_);
}

void StateSignature::Update(Game& g, const RunState& run) {
    changed_.clear();
    changed_marks_.reset();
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
            digests_[b.item] = Hash64(now + at, b.size);
            changed_marks_.set(b.item);
        }
        std::memcpy(copy, now, r.size);
    }
    // The numbers that change in most turns: hashed every time.
    for (const Block& b : hot_) {
        const std::uint64_t h = Hash64(base + b.offset, b.size);
        if (h == digests_[b.item]) continue;
        digests_[b.item] = h;
        changed_marks_.set(b.item);
    }
    const auto* run_base = reinterpret_cast<const unsigned char*>(&run);
    for (const Block& b : loose_) {
        if (std::memcmp(run_base + b.offset, copies_.data() + b.copy_at, b.size) == 0) continue;
        std::memcpy(copies_.data() + b.copy_at, run_base + b.offset, b.size);
        digests_[b.item] = Hash64(run_base + b.offset, b.size);
        changed_marks_.set(b.item);
    }
    // The big tables, by the rows written.
    const std::int64_t moves = static_cast<std::int64_t>(g.TurnCount) - turn_count_;
    for (const RowsItem& r : rows_) Follow_rows(r, g, moves);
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
                const std::uint64_t before = digests_[item];
                for (std::size_t r = 0; r < field.size() && r < kept.row_hashes.size(); ++r) {
                    const std::uint64_t h = Row_hash(field[r]);
                    if (h == kept.row_hashes[r]) continue;
                    digests_[item] += Row_mix(r, h) - Row_mix(r, kept.row_hashes[r]);
                    kept.row_hashes[r] = h;
                }
                if (digests_[item] != before) changed_marks_.set(item);
            }
        });
    }
    // In item order.
    changed_.clear();
    for (std::size_t i = changed_marks_._Find_first(); i < changed_marks_.size(); i = changed_marks_._Find_next(i))
        changed_.push_back(static_cast<int>(i));
    g.Written = Game::WrittenMarks{};
    turn_count_ = g.TurnCount;
    rate_slot_ = g.RateSlot;
    history_count_ = g.NetWorthHistoryCount;
    value_ = Signature_of(digests_);
}

const unsigned char* StateSignature::Row_data(const RowsItem& r, const Game& g) const {
    if (r.in_vector) return reinterpret_cast<const unsigned char*>(g.NetWorthHistory.data());
    return reinterpret_cast<const unsigned char*>(&g) + r.offset;
}

// A row's hash: Hash64 of its bytes; a row of 8 bytes or fewer stands for
// itself (read little-endian).
std::uint64_t StateSignature::Row_value(const unsigned char* row, std::size_t size) {
    if (size == 4) {
        std::uint32_t v;
        std::memcpy(&v, row, 4);
        return v;
    }
    if (size == 8) return Read64(row);
    return size < 8 ? Read_rest(row, size) : Hash64(row, size);
}

void StateSignature::Rehash_all_rows(const RowsItem& r, const unsigned char* data) {
    Item& kept = items_[r.item];
    kept.row_hashes.resize(r.rows);
    std::uint64_t digest = 0;
    for (std::size_t row = 0; row < r.rows; ++row) {
        kept.row_hashes[row] = Row_value(data + row * r.row_size, r.row_size);
        digest += Row_mix(row, kept.row_hashes[row]);
    }
    digests_[r.item] = digest;
}

void StateSignature::Follow_rows(const RowsItem& r, const Game& g, std::int64_t moves) {
    const unsigned char* data = Row_data(r, g);
    Item& kept = items_[r.item];
    std::uint64_t& digest = digests_[r.item];
    const std::uint64_t before = digest;
    const auto n = static_cast<std::int64_t>(r.rows);
    auto rehash = [&](std::int64_t row) {
        const auto k = static_cast<std::size_t>(row);
        const std::uint64_t h = Row_value(data + k * r.row_size, r.row_size);
        if (h == kept.row_hashes[k]) return;
        digest += Row_mix(k, h) - Row_mix(k, kept.row_hashes[k]);
        kept.row_hashes[k] = h;
    };
    // Rows first..first+count−1, wrapping round the table.
    auto rehash_span = [&](std::int64_t first, std::int64_t count) {
        first = ((first % n) + n) % n;
        for (std::int64_t k = 0; k < count; ++k) rehash((first + k) % n);
    };
    bool all = kept.row_hashes.size() != r.rows;
    if (!all) {
        switch (r.kind) {
            case ItemRows::History:
                // A seat's turn writes the entry at its count, counts on, and
                // writes the entry at its new count.
                for (int s = 1; s <= Seats && !all; ++s) {
                    const std::int64_t from = history_count_[s], to = g.NetWorthHistoryCount[s];
                    if (from == to) continue;
                    if (to < from || to - from > 64) all = true;
                    else
                        for (std::int64_t row = from; row <= to && row < n; ++row) rehash(row);
                }
                break;
            case ItemRows::PriceRing:
                // Each move writes the slot of its number, then counts on.
                if (g.Written.exchange_index || moves < 0 || moves > n) all = true;
                else rehash_span(turn_count_, moves);
                break;
            case ItemRows::RateRing:
                // Each turn moves RateSlot on by one and writes that slot.
                if (moves < 0 || moves >= n) all = true;
                else rehash_span(rate_slot_ + 1, ((g.RateSlot - rate_slot_) % n + n) % n);
                break;
            case ItemRows::BondGrid:
                if (g.Written.bond_loans.any())
                    for (std::int64_t row = 0; row < n && row < static_cast<std::int64_t>(g.Written.bond_loans.size()); ++row)
                        if (g.Written.bond_loans.test(static_cast<std::size_t>(row))) rehash(row);
                break;
            case ItemRows::PriceCells:
            case ItemRows::Whole: all = true; break;
        }
    }
    if (all) Rehash_all_rows(r, data);
    if (digest != before) changed_marks_.set(r.item);
}

// The price history by its cells: each move writes the slot of its number
// (all its columns), and a split rescales its company's column.
void StateSignature::Follow_price_cells(const Game& g, bool full, std::int64_t moves) {
    constexpr std::size_t Columns = Companies + 1;
    std::uint64_t& digest = digests_[price_item_];
    const std::uint64_t before = digest;
    auto bits = [&](std::size_t slot, std::size_t c) {
        std::uint32_t b;
        std::memcpy(&b, &g.PriceHistory[slot][c], 4);
        return b;
    };
    auto follow = [&](std::size_t slot, std::size_t c) {
        const std::uint32_t now = bits(slot, c);
        std::uint32_t& kept = price_cells_[slot * Columns + c];
        if (now == kept) return;
        const std::size_t cell = slot * Columns + c;
        digest += Row_mix(cell, now) - Row_mix(cell, kept);
        kept = now;
    };
    if (full || moves < 0 || moves > PriceSlots || price_cells_.size() != PriceSlots * Columns) {
        price_cells_.resize(PriceSlots * Columns);
        digest = 0;
        for (std::size_t slot = 0; slot < PriceSlots; ++slot)
            for (std::size_t c = 0; c < Columns; ++c) {
                price_cells_[slot * Columns + c] = bits(slot, c);
                digest += Row_mix(slot * Columns + c, price_cells_[slot * Columns + c]);
            }
    } else {
        for (std::int64_t k = 0; k < moves; ++k) {
            const auto slot = static_cast<std::size_t>(Price_slot(static_cast<std::int32_t>(turn_count_ + k)));
            for (std::size_t c = 0; c < Columns; ++c) follow(slot, c);
        }
        if (g.Written.price_columns.any())
            for (std::size_t c = 0; c < Columns; ++c)
                if (g.Written.price_columns.test(c))
                    for (std::size_t slot = 0; slot < PriceSlots; ++slot) follow(slot, c);
    }
    if (!full && digest != before) changed_marks_.set(price_item_);
}

// A news item's numbers are compared every time (its turns left count down);
// its texts are hashed again only when `texts` (a rule marked them).
void StateSignature::Follow_news(const Game& g, bool full, bool texts) {
    const std::vector<NewsEvent>& news = g.PendingNews;
    Item& kept = items_[news_item_];
    std::uint64_t& digest = digests_[news_item_];
    const std::uint64_t before = digest;
    const bool all = full || kept.numbers.size() != news.size();
    if (all) {
        kept.numbers.assign(news.size(), {});
        kept.row_hashes.assign(news.size(), 0);
        kept.text_hashes.assign(2 * news.size(), 0);
        digest = 0;
    }
    for (std::size_t r = 0; r < news.size(); ++r) {
        const NewsEvent& n = news[r];
        const std::array<std::int16_t, 4> numbers{n.Company, n.Percent, n.Odds, n.TurnsLeft};
        std::uint64_t now_word, kept_word;
        std::memcpy(&now_word, numbers.data(), 8);
        std::memcpy(&kept_word, kept.numbers[r].data(), 8);
        bool same = !all && now_word == kept_word;
        if (all || texts) {
            const std::uint64_t rumour = Row_hash(n.RumourText), telegram = Row_hash(n.TelegramText);
            same = same && rumour == kept.text_hashes[2 * r] && telegram == kept.text_hashes[2 * r + 1];
            kept.text_hashes[2 * r] = rumour;
            kept.text_hashes[2 * r + 1] = telegram;
        }
        if (same) continue;
        kept.numbers[r] = numbers;
        const std::uint64_t h = Row_hash(n, kept.text_hashes[2 * r], kept.text_hashes[2 * r + 1]);
        if (!all) digest -= Row_mix(r, kept.row_hashes[r]);
        digest += Row_mix(r, h);
        kept.row_hashes[r] = h;
    }
    if (!full && digest != before) changed_marks_.set(news_item_);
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

std::uint64_t Signature_of(const ItemDigests& digests) { return Hash64(digests.data(), sizeof digests); }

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
