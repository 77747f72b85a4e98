#include "journal/signature.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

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

inline std::uint32_t Read32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline std::uint16_t Read16(const unsigned char* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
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
constexpr std::size_t KeyTableSize = 512;
static_assert(static_cast<std::size_t>(StateItemCount) <= KeyTableSize);
struct KeyTable {
    std::uint64_t key[KeyTableSize];
    constexpr KeyTable() : key{} {
        for (std::size_t i = 0; i < KeyTableSize; ++i) key[i] = Position_key(i);
    }
};
constexpr KeyTable Keys{};
inline std::uint64_t Key(std::size_t i) { return i < KeyTableSize ? Keys.key[i] : Position_key(i); }

// More than 8 bytes as a number: the sum over its 8-byte words w (the last
// zero-filled) of Position_key(w) × the word.
std::uint64_t Words_value(const unsigned char* p, std::size_t n) {
    const std::size_t words = n / 8;
    std::uint64_t v0 = 0, v1 = 0, v2 = 0, v3 = 0;
    std::size_t w = 0;
    if (words <= KeyTableSize) {
        const std::uint64_t* key = Keys.key;
        for (; w + 4 <= words; w += 4) {
            v0 += key[w] * Read64(p + 8 * w);
            v1 += key[w + 1] * Read64(p + 8 * w + 8);
            v2 += key[w + 2] * Read64(p + 8 * w + 16);
            v3 += key[w + 3] * Read64(p + 8 * w + 24);
        }
    }
    for (; w < words; ++w) v0 += Key(w) * Read64(p + 8 * w);
    if (8 * w < n) v0 += Key(w) * Read_rest(p + 8 * w, n - 8 * w);
    return v0 + v1 + v2 + v3;
}

// A run of n bytes as a number: itself when 8 bytes or fewer, else its Hash64.
inline std::uint64_t Value_of(const unsigned char* p, std::size_t n) {
    switch (n) {
        case 1: return p[0];
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 4: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case 8: return Read64(p);
        default: return n < 8 ? Read_rest(p, n) : Words_value(p, n);
    }
}

// Value_of for the sizes of the numbers that change in most turns, without
// a call.
template <std::size_t... W>
inline std::uint64_t Fixed_words(const unsigned char* p, std::index_sequence<W...>) {
    return ((Keys.key[W] * Read64(p + 8 * W)) + ...);
}
template <std::size_t Words>
inline std::uint64_t Fixed_words(const unsigned char* p) {
    return Fixed_words(p, std::make_index_sequence<Words>{});
}
inline std::uint64_t Hot_value(const unsigned char* p, std::size_t n) {
    switch (n) {
        case 2:
        case 4:
        case 8: return Value_of(p, n);
        case 10: {
            std::uint16_t tail;
            std::memcpy(&tail, p + 8, 2);
            return Keys.key[0] * Read64(p) + Keys.key[1] * tail;
        }
        case 20: return Fixed_words<2>(p) + Keys.key[2] * Read32(p + 16);
        case 40: return Fixed_words<5>(p);
        case 232: return Fixed_words<29>(p);
        default: return Value_of(p, n);
    }
}

// The cells of a price history row, each into its column of the copy kept by
// column (`to` at the row's slot of the first column).
template <std::size_t... C>
inline void Scatter_cells(const unsigned char* row, std::uint32_t* to, std::index_sequence<C...>) {
    ((to[C * PriceSlots] = Read32(row + 4 * C)), ...);
}

// Copies n bytes, the small sizes of the game's numbers without a call.
inline void Copy_bytes(unsigned char* to, const unsigned char* from, std::size_t n) {
    switch (n) {
        case 1: *to = *from; return;
        case 2: std::memcpy(to, from, 2); return;
        case 4: std::memcpy(to, from, 4); return;
        case 8: std::memcpy(to, from, 8); return;
        case 10: std::memcpy(to, from, 10); return;
        case 20: std::memcpy(to, from, 20); return;
        case 40: std::memcpy(to, from, 40); return;
        default: std::memcpy(to, from, n);
    }
}

// Whether n bytes at a and b are the same: small tables compared in place,
// larger ones by the library.
inline bool Same_bytes(const unsigned char* a, const unsigned char* b, std::size_t n) {
    switch (n) {
        case 1: return *a == *b;
        case 2: return Read16(a) == Read16(b);
        case 4: return Read32(a) == Read32(b);
        case 8: return Read64(a) == Read64(b);
        default: break;
    }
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
    Visit_marked_tables(g, [](auto& table) { table.written = 0; });
}

inline void StateSignature::Set_digest(std::size_t item, std::uint64_t digest) {
    const std::uint64_t before = digests_[item];
    sum_ += Keys.key[item] * (digest - before);
    digests_[item] = digest;
    changed_marks_[item] |= static_cast<unsigned char>(digest != before);
}

// A number or table of numbers at `now + b.offset`, its copy at
// `copy + b.offset`: the digest and the copy brought up to it.
inline void StateSignature::Follow_block(const Block& b, const unsigned char* now, unsigned char* copy) {
    now += b.offset;
    copy += b.offset;
    if (Same_bytes(now, copy, b.size)) return;
    Copy_bytes(copy, now, b.size);
    Set_digest(b.item, Hot_value(now, b.size));
}

void StateSignature::Hash_all(const Game& g, const RunState& run) {
    changed_listed_ = false;
    changed_marks_ = {};
    for (std::size_t i = 0; i < static_cast<std::size_t>(StateItemCount); ++i) changed_marks_[i] = 1;
    blocks_.clear();
    hot_.clear();
    runs_.clear();
    loose_.clear();
    marked_.clear();
    rows_.clear();
    rate_rings_.clear();
    text_items_.clear();
    copies_.clear();
    const auto* base = reinterpret_cast<const unsigned char*>(&g);
    const auto* run_base = reinterpret_cast<const unsigned char*>(&run);
    int index = 0;
    Visit_state_items(g, run, [&](const ItemSpec& spec, const auto& field) {
        using T = Plain<decltype(field)>;
        const auto item = static_cast<std::uint32_t>(index++);
        Item& kept = items_[item];
        if constexpr (IsTextTable<T>::value) {
            RowsItem t;
            t.item = item;
            t.offset = static_cast<std::uint32_t>(reinterpret_cast<const unsigned char*>(&field) - base);
            t.rows = static_cast<std::uint32_t>(field.size());
            text_items_.push_back(t);
            kept.row_values.resize(field.size());
            std::uint64_t digest = 0;
            for (std::size_t r = 0; r < field.size(); ++r) {
                kept.row_values[r] = Text_value(field[r]);
                digest += Key(r) * kept.row_values[r];
            }
            digests_[item] = digest;
        } else if constexpr (std::is_same_v<T, std::vector<NewsEvent>>) {
            news_item_ = item;
            Follow_news(g, true, ~std::uint64_t{0});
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
            if constexpr (IsArray<T>::value || IsVector<T>::value) {
                RowsItem r;
                r.item = item;
                r.kind = spec.rows;
                r.in_vector = IsVector<T>::value;
                r.offset = r.in_vector ? 0 : static_cast<std::uint32_t>(bytes - base);
                r.rows = static_cast<std::uint32_t>(field.size());
                r.row_size = static_cast<std::uint32_t>(sizeof(field[0]));
                Rehash_all_rows(r, Row_data(r, g));
                if constexpr (std::is_same_v<T, decltype(g.PriceHistory)>) {
                    price_rows_ = r;
                    Take_price_cells(g);
                    return;
                }
                const bool rate_ring = r.kind == ItemRows::RateRing && r.row_size == 4 && r.rows == RateSlots && !r.in_vector;
                (rate_ring ? rate_rings_ : rows_).push_back(r);
            }
        }
    });
    // The Marked tables, each with its own copy.
    Visit_marked_tables(g, [&](const auto& table) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&table.table);
        const auto at = static_cast<std::uint32_t>(bytes - base);
        const auto b = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& x) { return x.offset == at; });
        MarkedBlock m{{at, 0, 0, static_cast<std::uint32_t>(copies_.size())},
                      static_cast<std::uint32_t>(sizeof(table.table[0]))};
        if (b != blocks_.end()) {
            m.block = *b;
            m.block.copy_at = static_cast<std::uint32_t>(copies_.size());
            copies_.insert(copies_.end(), bytes, bytes + m.block.size);
            blocks_.erase(b);
        }
        marked_.push_back(m);
    });
    // The per-seat amounts (5 words) first, then the per-company amounts (29 words).
    constexpr std::uint32_t SeatSums = (Seats + 1) * sizeof(Money), CompanyTables = (Companies + 1) * sizeof(Money);
    static_assert(SeatSums == 40 && CompanyTables == 232);
    std::stable_partition(hot_.begin(), hot_.end(), [](const Block& b) { return b.size == CompanyTables; });
    std::stable_partition(hot_.begin(), hot_.end(), [](const Block& b) { return b.size == SeatSums; });
    hot_seat_sums_ = static_cast<std::size_t>(std::count_if(hot_.begin(), hot_.end(), [](const Block& b) { return b.size == SeatSums; }));
    hot_company_tables_ =
        static_cast<std::size_t>(std::count_if(hot_.begin(), hot_.end(), [](const Block& b) { return b.size == CompanyTables; }));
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
    // The small numbers (those whose 8 bytes from their start lie in the game) apart.
    hot_small_.clear();
    auto small = [](const Block& b) { return b.size <= 8 && b.offset + 8 <= sizeof(Game); };
    for (const Block& b : hot_)
        if (small(b)) hot_small_.push_back({b.offset, b.item, b.size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * b.size)) - 1});
    hot_.erase(std::remove_if(hot_.begin() + static_cast<std::ptrdiff_t>(hot_seat_sums_ + hot_company_tables_), hot_.end(), small),
               hot_.end());
    for (const Run& r : runs_) std::memcpy(copies_.data() + r.copy_at, base + r.offset, r.size);
    copies_.resize(copies_.size() + 8);  // a Marked table's last word is read whole
    turn_count_ = g.TurnCount;
    rate_slot_ = g.RateSlot;
    history_count_ = g.NetWorthHistoryCount;
    value_ = Signature_of(digests_);
    sum_ = 0;
    for (std::size_t i = 0; i < digests_.size(); ++i) sum_ += Key(i) * digests_[i];
}

void StateSignature::Update(Game& g, const RunState& run) {
    changed_marks_ = {};
    changed_listed_ = false;
    const auto* base = reinterpret_cast<const unsigned char*>(&g);
    // The numbers and tables of numbers.
    for (const Run& r : runs_) {
        unsigned char* copy = copies_.data() + r.copy_at;
        const unsigned char* now = base + r.offset;
        if (Same_bytes(now, copy, r.size)) continue;
        for (std::uint32_t i = r.first_block; i <= r.last_block; ++i) Follow_block(blocks_[i], now - r.offset, copy - r.offset);
        Copy_bytes(copy, now, r.size);
    }
    // The Marked tables reached for writing since (their marks read where
    // they lie, without a list).
    std::size_t k = 0;
    Visit_marked_tables(g, [&](auto& table) {
        if (const std::uint64_t rows = table.written) {
            table.written = 0;
            Follow_marked(k, rows, g);
        }
        ++k;
    });
    // The numbers that change in most turns: their values taken again.
    const Block* hot = hot_.data();
    std::size_t h = 0;
    for (const std::size_t n = hot_seat_sums_; h < n; ++h) Set_digest(hot[h].item, Fixed_words<5>(base + hot[h].offset));
    for (const std::size_t n = hot_seat_sums_ + hot_company_tables_; h < n; ++h)
        Set_digest(hot[h].item, Fixed_words<Companies + 1>(base + hot[h].offset));
    for (const std::size_t n = hot_.size(); h < n; ++h) Set_digest(hot[h].item, Hot_value(base + hot[h].offset, hot[h].size));
    for (const SmallNumber& n : hot_small_) Set_digest(n.item, Read64(base + n.offset) & n.mask);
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
    spans.rate_all = g.Written.index_rings || moves < 0 || moves >= RateSlots || g.RateSlot < 0 || g.RateSlot >= RateSlots || rate_slot_ < 0 ||
                     rate_slot_ >= RateSlots;
    if (!spans.rate_all && g.RateSlot != rate_slot_) {
        spans.rate_first = static_cast<std::size_t>(rate_slot_ + 1 == RateSlots ? 0 : rate_slot_ + 1);
        spans.rate_count = static_cast<std::size_t>((g.RateSlot - rate_slot_ + RateSlots) % RateSlots);
    }
    Follow_rate_rings(g, spans);
    for (const RowsItem& r : rows_) {
        if (r.kind == ItemRows::BondGrid && g.Written.bond_loans.none()) continue;
        if (r.kind == ItemRows::PriceRing && !spans.price_all && spans.price_count == 1 && r.row_size == 8 &&
            spans.price_first < r.rows && items_[r.item].row_values.size() == r.rows) {
            // A move's slot of the exchange index.
            const std::size_t row = spans.price_first;
            std::uint64_t& kept = items_[r.item].row_values[row];
            const std::uint64_t v = Read64(base + r.offset + 8 * row);
            if (v != kept) Set_digest(r.item, digests_[r.item] + Key(row) * (v - kept));
            kept = v;
            continue;
        }
        if (r.kind == ItemRows::History && r.in_vector && r.row_size == 4 * sizeof(Money) &&
            g.NetWorthHistory.size() == r.rows && items_[r.item].row_values.size() == r.rows && Follow_history(r, g))
            continue;
        Follow_rows(r, g, spans);
    }
    Follow_price_history(g, moves);
    // The pending news; the texts only of the items a rule marked.
    if (g.Written.news == 0 && items_[news_item_].row_values.size() == 3 * g.PendingNews.size()) Follow_counting_news(g);
    else Follow_news(g, false, g.Written.news);
    if (g.Written.texts) {
        for (const RowsItem& t : text_items_) {
            const auto* texts = reinterpret_cast<const std::string*>(base + t.offset);
            std::vector<std::uint64_t>& kept = items_[t.item].row_values;
            std::uint64_t delta = 0;
            for (std::size_t r = 0; r < t.rows && r < kept.size(); ++r) {
                const std::uint64_t v = Text_value(texts[r]);
                delta += Key(r) * (v - kept[r]);
                kept[r] = v;
            }
            Set_digest(t.item, digests_[t.item] + delta);
        }
    }
    g.Written = Game::WrittenMarks{};
    turn_count_ = g.TurnCount;
    rate_slot_ = g.RateSlot;
    history_count_ = g.NetWorthHistoryCount;
    value_ = Fold(sum_ ^ HashK1, HashK2);
}

// The rows of a Marked table reached for writing: the table's value is a sum
// over its words, so it moves by the change of the words those rows lie in.
// Each such word is taken without comparing it first (a turn marks a row or
// two, and a branch a word would cost more than the product): the last word
// of a table whose size is not a whole number of words is read whole and
// masked, which stays inside the game (the marks lie behind the table) and
// inside the copies (padded at their end).
void StateSignature::Follow_marked(std::size_t k, std::uint64_t rows, const Game& g) {
    if (k >= marked_.size()) return;
    const Block& b = marked_[k].block;
    const std::size_t row_size = marked_[k].row_size, size = b.size;
    const unsigned char* now = reinterpret_cast<const unsigned char*>(&g) + b.offset;
    unsigned char* copy = copies_.data() + b.copy_at;
    if (size == 0) return;
    if (rows == ~std::uint64_t{0} || size <= 8 || row_size == 0 || 64 * row_size < size || size > 8 * KeyTableSize) {
        Follow_block(b, reinterpret_cast<const unsigned char*>(&g), copy - b.offset);
        return;
    }
    const std::size_t words = (size + 7) / 8;
    const std::uint64_t last_mask = size % 8 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (size % 8))) - 1;
    std::uint64_t delta = 0;
    std::size_t next_word = 0;  // the words before it are done
    for (; rows != 0; rows &= rows - 1) {
        const std::size_t row = static_cast<std::size_t>(__builtin_ctzll(rows)), from = row * row_size;
        if (from >= size) break;
        const std::size_t end = std::min((from + row_size + 7) / 8, words);
        for (std::size_t w = std::max(from / 8, next_word); w < end; ++w) {
            const std::uint64_t mask = w + 1 == words ? last_mask : ~std::uint64_t{0};
            const std::uint64_t word = Read64(now + 8 * w) & mask, was = Read64(copy + 8 * w);
            delta += Keys.key[w] * (word - (was & mask));
            const std::uint64_t kept = (was & ~mask) | word;
            std::memcpy(copy + 8 * w, &kept, 8);
        }
        next_word = end;
    }
    Set_digest(b.item, digests_[b.item] + delta);
}

const std::vector<int>& StateSignature::changed() const {
    if (!changed_listed_) {
        changed_.clear();
        for (std::size_t w = 0; w < changed_marks_.size(); w += 8)
            for (std::uint64_t bytes = Read64(changed_marks_.data() + w); bytes != 0; bytes &= bytes - 1)
                changed_.push_back(static_cast<int>(w + static_cast<std::size_t>(__builtin_ctzll(bytes)) / 8));
        changed_listed_ = true;
    }
    return changed_;
}

// The rate and index rings: every turn writes the same slot of each.
void StateSignature::Follow_rate_rings(const Game& g, const Spans& spans) {
    if (spans.rate_all || spans.rate_count != 1 || spans.rate_first >= static_cast<std::size_t>(RateSlots)) {
        for (const RowsItem& r : rate_rings_) Follow_rows(r, g, spans);
        return;
    }
    // A turn's slot (every ring is RateSlots rows long, as Hash_all made it).
    const auto* base = reinterpret_cast<const unsigned char*>(&g);
    const std::size_t slot = spans.rate_first;
    const std::uint64_t key = Key(slot);
    for (const RowsItem& r : rate_rings_) {
        std::uint64_t& kept = items_[r.item].row_values[slot];
        const std::uint64_t v = Read32(base + r.offset + 4 * slot);
        if (v == kept) continue;
        Set_digest(r.item, digests_[r.item] + key * (v - kept));
        kept = v;
    }
}

// The history entries of the seats whose count moved on by a little (a seat's
// turn writes the entry at its count, counts on, and writes the entry at its
// new count); false, and nothing done, for any other change of the counts.
bool StateSignature::Follow_history(const RowsItem& r, const Game& g) {
    const std::int32_t* counts = g.NetWorthHistoryCount.data();
    const std::int32_t* was = history_count_.data();
    unsigned moved = 0;  // bit s for seat s
    bool other = false;  // a count moved back, or on by more than 64
    for (unsigned s = 1; s <= Seats; ++s) {  // without a branch a seat (one seat moves in a turn)
        const std::int64_t d = static_cast<std::int64_t>(counts[s]) - was[s];
        moved |= unsigned{d != 0} << s;
        other |= (d != 0) & ((static_cast<std::uint64_t>(d - 1) > 63) | (was[s] < 0));
    }
    if (other) return false;
    if (moved == 0) return true;
    const auto* data = reinterpret_cast<const unsigned char*>(g.NetWorthHistory.data());
    std::uint64_t* kept = items_[r.item].row_values.data();
    const std::int64_t last = static_cast<std::int64_t>(r.rows) - 1;
    std::uint64_t delta = 0;
    for (; moved != 0; moved &= moved - 1) {
        const unsigned s = static_cast<unsigned>(__builtin_ctz(moved));
        for (std::int64_t row = was[s], to = std::min<std::int64_t>(counts[s], last); row <= to; ++row) {
            const std::uint64_t v = Fixed_words<4>(data + 32 * row);
            delta += Key(static_cast<std::size_t>(row)) * (v - kept[row]);
            kept[row] = v;
        }
    }
    if (delta != 0) Set_digest(r.item, digests_[r.item] + delta);
    return true;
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
        const std::uint64_t v = size == 32 ? Fixed_words<4>(data + row * size) : Value_of(data + row * size, size);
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
            // Follow_history takes the counts that moved on by a little; any
            // other change of them takes the table whole.
            Rehash_all_rows(r, data);
            return;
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

// The price history's cells, kept by column (a split rescales a column).
void StateSignature::Take_price_cells(const Game& g) {
    constexpr std::size_t Columns = Companies + 1;
    price_cells_.resize(PriceSlots * Columns);
    for (std::size_t slot = 0; slot < PriceSlots; ++slot)
        for (std::size_t c = 0; c < Columns; ++c) price_cells_[c * PriceSlots + slot] = std::bit_cast<std::uint32_t>(g.PriceHistory[slot][c]);
}

// The price history by slots: each move writes the slot of its number (all
// its columns), and a split rescales its company's column in every slot.
void StateSignature::Follow_price_history(const Game& g, std::int64_t moves) {
    constexpr std::size_t Columns = Companies + 1, RowBytes = Columns * sizeof(float);
    static_assert(sizeof(Game::PriceHistory) == PriceSlots * RowBytes && PriceSlots <= KeyTableSize);
    const RowsItem& r = price_rows_;
    const auto* data = reinterpret_cast<const unsigned char*>(&g.PriceHistory);
    std::vector<std::uint64_t>& row_values = items_[r.item].row_values;
    if (moves < 0 || moves > PriceSlots || price_cells_.size() != PriceSlots * Columns || row_values.size() != PriceSlots) {
        Take_price_cells(g);
        Rehash_all_rows(r, data);
        return;
    }
    // A move's slot: its value taken again, its cells kept.
    std::uint64_t delta = 0;
    for (std::int64_t k = 0; k < moves; ++k) {
        const auto slot = static_cast<std::size_t>(Price_slot(static_cast<std::int32_t>(turn_count_ + k)));
        const unsigned char* row = data + slot * RowBytes;
        static_assert(RowBytes % 8 == 4);
        const std::uint64_t v = Fixed_words<RowBytes / 8>(row) + Keys.key[RowBytes / 8] * Read32(row + RowBytes - 4);
        delta += Keys.key[slot] * (v - row_values[slot]);
        row_values[slot] = v;
        Scatter_cells(row, price_cells_.data() + slot, std::make_index_sequence<Columns>{});
    }
    // A cell is half of a word: column c the low (c even) or high half of
    // word c / 2, so its change counts 2^32 times in the word when c is odd.
    const auto& columns = g.Written.price_columns;
    static_assert(PriceSlots % 4 == 0);
    for (std::size_t c = columns._Find_first(); c < columns.size() && c < Columns; c = columns._Find_next(c)) {
        const std::uint64_t key = c % 2 == 0 ? Key(c / 2) : Key(c / 2) << 32;
        std::uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        const unsigned char* cell = data + c * sizeof(float);
        std::uint32_t* old = price_cells_.data() + c * PriceSlots;
        std::uint64_t* value = row_values.data();
        for (std::size_t slot = 0; slot < PriceSlots; slot += 4, cell += 4 * RowBytes) {
            const std::uint32_t n0 = Read32(cell), n1 = Read32(cell + RowBytes), n2 = Read32(cell + 2 * RowBytes),
                                n3 = Read32(cell + 3 * RowBytes);
            const std::uint64_t d0 = std::uint64_t{n0} - old[slot], d1 = std::uint64_t{n1} - old[slot + 1],
                                d2 = std::uint64_t{n2} - old[slot + 2], d3 = std::uint64_t{n3} - old[slot + 3];
            s0 += Keys.key[slot] * d0;
            s1 += Keys.key[slot + 1] * d1;
            s2 += Keys.key[slot + 2] * d2;
            s3 += Keys.key[slot + 3] * d3;
            value[slot] += key * d0, value[slot + 1] += key * d1, value[slot + 2] += key * d2, value[slot + 3] += key * d3;
            old[slot] = n0, old[slot + 1] = n1, old[slot + 2] = n2, old[slot + 3] = n3;
        }
        delta += key * (s0 + s1 + s2 + s3);
    }
    if (delta != 0) Set_digest(r.item, digests_[r.item] + delta);
}

// A news item's numbers change without a mark only while it has turns left
// (the market counts them down): those are compared every time, the others
// and the texts only when a rule marked the item written (a rule that writes
// one marks it). The list grows and shrinks at its end.
void StateSignature::Follow_news(const Game& g, bool full, std::uint64_t written) {
    const std::vector<NewsEvent>& news = g.PendingNews;
    std::vector<std::uint64_t>& kept = items_[news_item_].row_values;
    if (full || kept.size() % 3 != 0) {
        kept.resize(3 * news.size());
        news_counting_.clear();
        std::uint64_t digest = 0;
        for (std::size_t r = 0; r < news.size(); ++r) {
            kept[3 * r] = News_numbers(news[r]);
            kept[3 * r + 1] = Text_value(news[r].RumourText);
            kept[3 * r + 2] = Text_value(news[r].TelegramText);
            for (std::size_t k = 3 * r; k < 3 * r + 3; ++k) digest += Key(k) * kept[k];
            if (news[r].TurnsLeft > 0) news_counting_.push_back(static_cast<std::uint32_t>(r));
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
    auto follow_item = [&](std::size_t r) {
        if (const std::uint64_t numbers = News_numbers(news[r]); numbers != kept[3 * r]) follow(3 * r, numbers);
        follow(3 * r + 1, Text_value(news[r].RumourText));
        follow(3 * r + 2, Text_value(news[r].TelegramText));
    };
    bool recount = written != 0;
    if (const std::size_t was = kept.size() / 3; was != news.size()) {
        // The items gone leave the digest; the new ones come in as written.
        for (std::size_t k = 3 * news.size(); k < kept.size(); ++k) delta -= Key(k) * kept[k];
        kept.resize(3 * news.size(), 0);
        for (std::size_t r = was; r < news.size(); ++r) {
            follow(3 * r, News_numbers(news[r]));
            follow_item(r);
        }
        recount = true;
    }
    Follow_counting_news(g);
    if (written == ~std::uint64_t{0}) {
        for (std::size_t r = 0; r < news.size(); ++r) follow_item(r);
    } else {
        for (; written != 0; written &= written - 1)
            if (const auto r = static_cast<std::size_t>(__builtin_ctzll(written)); r < news.size()) follow_item(r);
    }
    if (recount) {
        news_counting_.clear();
        for (std::size_t r = 0; r < news.size(); ++r)
            if (news[r].TurnsLeft > 0) news_counting_.push_back(static_cast<std::uint32_t>(r));
    }
    if (delta != 0) Set_digest(news_item_, digests_[news_item_] + delta);
}

// The news when no rule marked an item and the list kept its length: only
// the numbers of the items counting down can have changed.
void StateSignature::Follow_counting_news(const Game& g) {
    const std::vector<NewsEvent>& news = g.PendingNews;
    std::uint64_t* kept = items_[news_item_].row_values.data();
    std::uint64_t delta = 0;
    std::size_t still = 0;
    for (const std::uint32_t r : news_counting_) {
        if (r >= news.size()) continue;
        const std::uint64_t numbers = News_numbers(news[r]);
        delta += Key(3 * std::size_t{r}) * (numbers - kept[3 * std::size_t{r}]);
        kept[3 * std::size_t{r}] = numbers;
        news_counting_[still] = r;
        still += news[r].TurnsLeft > 0 ? 1 : 0;
    }
    news_counting_.resize(still);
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
