/*
 * Turns the state items, visited by Visit_state_items in one fixed order, into a text image and
 * back, and compares two states. Each item becomes one line: its name, a list's length, then its
 * elements flattened in memory order, with a run of equal elements written once and followed by "
 * *N". Reading parses the same lines with strict checks (single blanks, ranges from the item's
 * spec, escaped texts). Failures throw an ImageError internally, which Read_state_image turns into
 * an ImageRead. Two states are compared either by packed bytes (First_unequal_item) or by element
 * text with the position of the first difference (First_difference).
 */
#include "journal/state_items.h"

#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <vector>

namespace vm {

namespace {

// Compile-time tests that tell tables (std::array) and lists (std::vector) from single elements,
// so the walkers below can recurse into them.
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Strips const and reference so the traits above match a field however it is passed.
template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

// Calls f(element) for every element of a field in memory order (a table row
// by row; a list's elements, each flattened in turn).
template <class T, class F>
void For_each_leaf(T& v, F&& f) {
    using P = Plain<T>;
    // Nested containers are walked depth first, so an array of 2 arrays of 3 numbers yields 6
    // leaves, the first row before the second.
    if constexpr (IsArray<P>::value || IsVector<P>::value) {
        for (auto& x : v) For_each_leaf(x, f);
    } else {
        f(v);
    }
}

// The sizes of a field's dimensions, outermost first ({} for a single element).
template <class T>
void Push_dims(const T& v, std::vector<std::size_t>& dims) {
    using P = Plain<T>;
    // Dimensions are read from the first element only, so every row is assumed to have the same
    // size.
    if constexpr (IsArray<P>::value || IsVector<P>::value) {
        dims.push_back(v.size());
        // An empty list of fixed-size tables still records the inner size; for example, an empty
        // vector of array<int,5> gives dims {0, 5}.
        if (!v.empty()) Push_dims(v[0], dims);
        else if constexpr (IsArray<typename P::value_type>::value)
            dims.push_back(std::tuple_size<typename P::value_type>::value);
    }
}

// ---- writing elements ----

void Append_whole(std::string& out, std::int64_t v) {
    // 24 bytes hold any 64-bit integer in decimal (at most 20 characters with the sign), so
    // to_chars cannot run short here.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Writes an amount as whole units, then a point and at most four fraction digits with trailing
// zeros dropped; a zero fraction writes no point at all.
void Append_amount(std::string& out, Money m) {
    const std::int64_t raw = m.raw();
    // The magnitude is taken in unsigned arithmetic so that the most negative raw value does not
    // overflow when negated.
    const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    if (raw < 0) out.push_back('-');
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude / static_cast<std::uint64_t>(Money::Scale));
    out.append(buf, r.ptr);
    std::uint64_t fraction = magnitude % static_cast<std::uint64_t>(Money::Scale);
    if (fraction == 0) return;
    char digits[4];
    // Fills all four digits from the right, keeping leading zeros: a fraction of 500 gives "0500",
    // trimmed to "05", so the amount reads "x.05".
    for (int i = 3; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    // Trimming always stops at a nonzero digit, because a zero fraction has already returned.
    int len = 4;
    while (digits[len - 1] == '0') --len;
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(len));
}

void Append_float(std::string& out, float f) {
    // to_chars without a format writes the shortest text that reads back to the same float, so
    // Read_leaf restores the exact bits.
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    out.append(buf, r.ptr);
}

}  // namespace

// Backslash, quote, LF, CR and tab are escaped by letter, other control bytes and DEL as \x with
// two lowercase hex digits, and bytes from 0x80 up pass through unchanged. The result never holds
// a raw line break, which the line-based reader depends on.
void Append_quoted_text(std::string& out, std::string_view t) {
    static constexpr char Hex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : t) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    out += "\\x";
                    out.push_back(Hex[u >> 4]);
                    out.push_back(Hex[u & 15]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

// pos must stand on the opening quote and, on success, is left just past the closing one. limit
// counts decoded bytes and is checked before each one is added, so with a limit of 3 "abc" is read
// and "abcd" fails at the fourth byte.
bool Read_quoted_text(std::string_view text, std::size_t& pos, std::string& out, std::size_t limit, std::string& error) {
    out.clear();
    auto fail = [&](const char* what) {
        error = what;
        return false;
    };
    if (pos >= text.size() || text[pos] != '"') return fail("a text must stand in double quotes");
    ++pos;
    for (;;) {
        // A raw LF inside the quotes counts as an unclosed text, since the writer never puts one
        // there.
        if (pos >= text.size() || text[pos] == '\n') return fail("a text is not closed");
        const char c = text[pos++];
        if (c == '"') return true;
        if (out.size() >= limit) {
            error = "a text is longer than " + std::to_string(limit) + " bytes";
            return false;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (pos >= text.size()) return fail("a text is not closed");
        const char e = text[pos++];
        switch (e) {
            case '\\': out.push_back('\\'); break;
            case '"': out.push_back('"'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'x': {
                int v = 0;
                for (int i = 0; i < 2; ++i) {
                    if (pos >= text.size()) return fail("a text is not closed");
                    const char h = text[pos++];
                    // Only lowercase hex digits are accepted, matching what Append_quoted_text
                    // writes.
                    const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
                    if (d < 0) return fail("\\x in a text must be followed by two hexadecimal digits");
                    v = v * 16 + d;
                }
                out.push_back(static_cast<char>(v));
                break;
            }
            default: return fail("a text holds an unknown escape");
        }
    }
}

namespace {

void Append_text(std::string& out, std::string_view t) { Append_quoted_text(out, t); }

// Each element type gets its own text form. Small integers are widened to int64 so a uint8_t
// prints as a number, not a character; flags print as 0 or 1.
void Append_leaf(std::string& out, std::int16_t v) { Append_whole(out, v); }
void Append_leaf(std::string& out, std::int32_t v) { Append_whole(out, v); }
void Append_leaf(std::string& out, std::uint8_t v) { Append_whole(out, v); }
void Append_leaf(std::string& out, bool v) { out.push_back(v ? '1' : '0'); }
void Append_leaf(std::string& out, float v) { Append_float(out, v); }
void Append_leaf(std::string& out, Money v) { Append_amount(out, v); }
void Append_leaf(std::string& out, const std::string& v) { Append_text(out, v); }
// A news item is written as six blank-separated tokens, in the order its Read_leaf overload reads
// them back.
void Append_leaf(std::string& out, const NewsEvent& n) {
    Append_whole(out, n.Company);
    out.push_back(' ');
    Append_whole(out, n.Percent);
    out.push_back(' ');
    Append_whole(out, n.Odds);
    out.push_back(' ');
    Append_whole(out, n.TurnsLeft);
    out.push_back(' ');
    Append_text(out, n.RumourText);
    out.push_back(' ');
    Append_text(out, n.TelegramText);
}

// Equal neighbouring elements are compressed. For example, leaves 0, 0, 0, 5 on an item named N
// give "N 0 *3 5". A list writes its length first, so an empty list writes only its name and 0.
template <class T>
void Write_item(std::string& out, const ItemSpec& spec, const T& field) {
    out += spec.name;
    if constexpr (IsVector<Plain<T>>::value) {
        out.push_back(' ');
        Append_whole(out, static_cast<std::int64_t>(field.size()));
    }
    // Runs are detected by comparing each element's text, which handles every element type the
    // same way.
    std::string previous, current;
    std::int64_t run = 0;
    // flush writes the pending run; a run of 0 means no element has been seen yet.
    auto flush = [&] {
        if (run == 0) return;
        out.push_back(' ');
        out += previous;
        if (run > 1) {
            out += " *";
            Append_whole(out, run);
        }
    };
    For_each_leaf(field, [&](const auto& leaf) {
        current.clear();
        Append_leaf(current, leaf);
        if (run > 0 && current == previous) {
            ++run;
            return;
        }
        flush();
        previous.swap(current);
        run = 1;
    });
    flush();
    out.push_back('\n');
}

// ---- reading elements ----

struct ImageError {
    // The offset in the text where reading stopped, reported back as ImageRead::error_at.
    std::size_t offset;
    std::string message;
};

// The tokens of one item line.
class LineCursor {
public:
    // Walks the tokens of one item's line starting at pos; item_ names the item in messages. Fail
    // throws an ImageError at the current position, which unwinds to Read_state_image.
    LineCursor(std::string_view text, std::size_t pos, const char* item) : text_(text), pos_(pos), item_(item) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw ImageError{pos_, std::string("item ") + item_ + ": " + what};
    }
    std::size_t pos() const { return pos_; }
    // An LF or the end of the text ends the line.
    bool At_end() const { return pos_ >= text_.size() || text_[pos_] == '\n'; }

    // The separating blank before the next token.
    void Blank() {
        // Exactly one blank must stand between tokens: a missing blank, a double blank or a blank
        // just before the line's end is rejected.
        if (At_end()) Fail("the line ends before all its elements");
        if (text_[pos_] != ' ') Fail("a single blank must separate the elements");
        ++pos_;
        if (At_end() || text_[pos_] == ' ') Fail("a single blank must separate the elements");
    }
    // A token without quotes: up to the next blank or the line's end.
    std::string_view Bare() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\n') ++pos_;
        if (pos_ == start) Fail("an element is empty");
        return text_.substr(start, pos_ - start);
    }
    // Looks ahead for " *" without moving, so the caller can tell a repeat count from the next
    // element.
    bool Next_is_repeat() const { return pos_ + 1 < text_.size() && text_[pos_] == ' ' && text_[pos_ + 1] == '*'; }
    // The end of the line: its LF (or the end of the text).
    void End() {
        if (!At_end()) Fail("the line goes on after its last element");
        // Steps past the LF so pos lands on the next item's line.
        if (pos_ < text_.size()) ++pos_;
    }
    void Text(std::string& out) {
        std::string error;
        if (!Read_quoted_text(text_, pos_, out, MaxImageText, error)) Fail(error);
    }

private:
    std::string_view text_;
    std::size_t pos_;
    const char* item_;
};

// Rejects partial parses such as "12x"; a value outside int64 fails through from_chars' error
// code.
bool Strict_whole(std::string_view s, std::int64_t& v) {
    if (s.empty() || (s[0] == '+')) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// At most 24 characters of a bad token are quoted in the message.
std::int64_t Whole_in(LineCursor& c, std::int64_t lo, std::int64_t hi) {
    const std::string_view t = c.Bare();
    std::int64_t v = 0;
    if (!Strict_whole(t, v)) c.Fail("\"" + std::string(t.substr(0, 24)) + "\" is not a whole number");
    if (v < lo || v > hi)
        c.Fail(std::to_string(v) + " lies outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// The spec's range is clipped to the type's range, so a wider spec cannot let the cast below wrap
// a value.
void Read_leaf(LineCursor& c, const ItemSpec& s, std::int16_t& v) {
    v = static_cast<std::int16_t>(Whole_in(c, std::max<std::int64_t>(s.lo, INT16_MIN), std::min<std::int64_t>(s.hi, INT16_MAX)));
}
void Read_leaf(LineCursor& c, const ItemSpec& s, std::int32_t& v) {
    v = static_cast<std::int32_t>(Whole_in(c, std::max<std::int64_t>(s.lo, INT32_MIN), std::min<std::int64_t>(s.hi, INT32_MAX)));
}
void Read_leaf(LineCursor& c, const ItemSpec& s, std::uint8_t& v) {
    v = static_cast<std::uint8_t>(Whole_in(c, std::max<std::int64_t>(s.lo, 0), std::min<std::int64_t>(s.hi, 255)));
}
void Read_leaf(LineCursor& c, const ItemSpec&, bool& v) {
    const std::string_view t = c.Bare();
    if (t != "0" && t != "1") c.Fail("a flag must be 0 or 1");
    v = t == "1";
}
// Any form from_chars accepts is taken, then non-finite values and magnitudes above 1e19 are
// refused.
void Read_leaf(LineCursor& c, const ItemSpec&, float& v) {
    const std::string_view t = c.Bare();
    float f = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), f);
    if (r.ec != std::errc{} || r.ptr != t.data() + t.size()) c.Fail("\"" + std::string(t.substr(0, 24)) + "\" is not a number");
    // As far as a saved game's numbers reach, and no further.
    if (!std::isfinite(f) || std::fabs(f) > 1e19f) c.Fail("\"" + std::string(t.substr(0, 24)) + "\" is out of range");
    v = f;
}
// The accepted form is an optional '-', 1 to 19 digits, then optionally '.' and 1 to 4 digits. For
// example, with four fraction digits, "-1.25" reads whole 1 and fraction 25, scaled to 2500,
// giving a magnitude of 12500 and raw -12500.
void Read_leaf(LineCursor& c, const ItemSpec&, Money& v) {
    const std::string_view t = c.Bare();
    auto bad = [&] { c.Fail("\"" + std::string(t.substr(0, 24)) + "\" is not an amount"); };
    std::size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (negative) ++i;
    const std::size_t digits_start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    const std::size_t whole_len = i - digits_start;
    if (whole_len == 0 || whole_len > 19) bad();
    std::size_t fraction_len = 0;
    std::uint64_t fraction = 0;
    if (i < t.size()) {
        if (t[i] != '.') bad();
        ++i;
        // The loop stops after four fraction digits, so a fifth leaves i short of the end and the
        // token is refused.
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && fraction_len < 4) {
            fraction = fraction * 10 + static_cast<std::uint64_t>(t[i] - '0');
            ++fraction_len;
            ++i;
        }
        if (fraction_len == 0 || i != t.size()) bad();
    }
    for (std::size_t k = fraction_len; k < 4; ++k) fraction *= 10;
    std::uint64_t whole = 0;
    for (std::size_t k = digits_start; k < digits_start + whole_len; ++k) {
        if (whole > (UINT64_MAX - 9) / 10) bad();
        whole = whole * 10 + static_cast<std::uint64_t>(t[k] - '0');
    }
    // The negative side reaches one further, to the magnitude of INT64_MIN, which `0 - magnitude`
    // then casts back exactly.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(INT64_MAX) + 1 : static_cast<std::uint64_t>(INT64_MAX);
    // Checks whole × Scale + fraction against the limit without letting the product overflow.
    if (whole > (limit - fraction) / static_cast<std::uint64_t>(Money::Scale)) bad();
    const std::uint64_t magnitude = whole * static_cast<std::uint64_t>(Money::Scale) + fraction;
    if (magnitude > limit) bad();
    v = Money::from_raw(negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
}
void Read_leaf(LineCursor& c, const ItemSpec&, std::string& v) { c.Text(v); }
void Read_leaf(LineCursor& c, const ItemSpec&, NewsEvent& n) {
    n.Company = static_cast<std::int16_t>(Whole_in(c, 0, Companies));
    c.Blank();
    n.Percent = static_cast<std::int16_t>(Whole_in(c, INT16_MIN, INT16_MAX));
    c.Blank();
    n.Odds = static_cast<std::int16_t>(Whole_in(c, INT16_MIN, INT16_MAX));
    c.Blank();
    n.TurnsLeft = static_cast<std::int16_t>(Whole_in(c, INT16_MIN, INT16_MAX));
    c.Blank();
    c.Text(n.RumourText);
    c.Blank();
    c.Text(n.TelegramText);
}

// The name must match and be followed by a blank or LF, so a name that is only a prefix of the
// line's first token is refused. pos moves only when the whole line has been read.
template <class T>
void Read_item(std::string_view text, std::size_t& pos, const ItemSpec& spec, T& field) {
    const std::string_view name = spec.name;
    if (text.substr(pos, name.size()) != name ||
        (pos + name.size() < text.size() && text[pos + name.size()] != ' ' && text[pos + name.size()] != '\n'))
        throw ImageError{pos, std::string("item ") + spec.name + " was expected here"};
    LineCursor c(text, pos + name.size(), spec.name);
    // A news list takes its length from the line and is resized to it; any other list must state
    // exactly the length it already has.
    if constexpr (IsVector<Plain<T>>::value) {
        c.Blank();
        using Element = typename Plain<T>::value_type;
        if constexpr (std::is_same_v<Element, NewsEvent>) {
            const auto n = Whole_in(c, 0, static_cast<std::int64_t>(MaxImageNews));
            field.assign(static_cast<std::size_t>(n), NewsEvent{});
        } else {
            // A list of fixed length (the net-worth history).
            const auto n = Whole_in(c, static_cast<std::int64_t>(field.size()), static_cast<std::int64_t>(field.size()));
            (void)n;
        }
    }
    // The elements in order; "*N" repeats the one before until N stand in all.
    std::int64_t repeats_left = 0;
    // Points at the element just read; each following element is copied from it until the repeat
    // is used up. Every element of one item has the same type, so the cast is to the right type.
    const void* repeat_from = nullptr;
    For_each_leaf(field, [&](auto& leaf) {
        using L = Plain<decltype(leaf)>;
        if (repeats_left > 0) {
            leaf = *static_cast<const L*>(repeat_from);
            --repeats_left;
            return;
        }
        c.Blank();
        Read_leaf(c, spec, leaf);
        if (c.Next_is_repeat()) {
            c.Blank();
            const std::string_view t = c.Bare();
            std::int64_t n = 0;
            // The count includes the element itself, so "*3" fills two more. Counts below 2 are
            // refused because the writer never produces them.
            if (!Strict_whole(t.substr(1), n) || n < 2) c.Fail("\"" + std::string(t.substr(0, 24)) + "\" is no repeat count (*2 or more)");
            repeats_left = n - 1;
            repeat_from = &leaf;
        }
    });
    // A count that runs past the item's last element is refused instead of being spread into the
    // next item.
    if (repeats_left > 0) c.Fail("a repeat count reaches beyond the item's last element");
    c.End();
    pos = c.pos();
}

// The elements of every item as the image writes them (no repeats), for comparing.
struct ItemLeaves {
    // dims come from Push_dims, and each entry of leaves is one element in its written text form.
    std::vector<std::size_t> dims;
    std::vector<std::string> leaves;
};

std::vector<ItemLeaves> Leaves_of(const Game& g, const RunState& run) {
    std::vector<ItemLeaves> items;
    items.reserve(StateItemCount);
    Visit_state_items(g, run, [&](const ItemSpec&, const auto& field) {
        ItemLeaves item;
        Push_dims(field, item.dims);
        For_each_leaf(field, [&](const auto& leaf) {
            std::string s;
            Append_leaf(s, leaf);
            item.leaves.push_back(std::move(s));
        });
        items.push_back(std::move(item));
    });
    return items;
}

// Decodes a flat element index into one index per dimension, last dimension fastest: dims {4, 3}
// with element 7 gives [2][1]. A zero dimension counts as 1 so the division stays defined.
std::string Where(std::string_view name, const std::vector<std::size_t>& dims, std::size_t leaf) {
    std::string w(name);
    std::vector<std::size_t> index(dims.size());
    for (std::size_t d = dims.size(); d-- > 0;) {
        const std::size_t size = dims[d] == 0 ? 1 : dims[d];
        index[d] = leaf % size;
        leaf /= size;
    }
    for (std::size_t i : index) w += "[" + std::to_string(i) + "]";
    return w;
}

// A default Game and RunState are visited only to collect each spec's name in item order.
std::vector<std::string> Item_names() {
    std::vector<std::string> names;
    const Game g;
    const RunState run;
    Visit_state_items(g, run, [&](const ItemSpec& spec, const auto&) { names.emplace_back(spec.name); });
    return names;
}

}  // namespace

std::string_view State_item_name(int item) {
    // The names are built once, on the first call; an index outside them gives an empty view.
    static const std::vector<std::string> names = Item_names();
    if (item < 0 || item >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(item)];
}

std::string Write_state_image(const Game& g, const RunState& run) {
    std::string out;
    Visit_state_items(g, run, [&](const ItemSpec& spec, const auto& field) { Write_item(out, spec, field); });
    return out;
}

// On success pos moves past the last item. On failure pos is left as it was, but items read before
// the error have already been stored into g and run.
ImageRead Read_state_image(std::string_view text, std::size_t& pos, Game& g, RunState& run) {
    ImageRead result;
    std::size_t at = pos;
    try {
        Visit_state_items(g, run, [&](const ItemSpec& spec, auto& field) { Read_item(text, at, spec, field); });
        pos = at;
    } catch (const ImageError& e) {
        result.ok = false;
        result.message = e.message;
        result.error_at = e.offset;
    }
    return result;
}

// Collects the address of each field of the source, then assigns them in a second visit. This
// relies on both visits listing the same items in the same order and types.
void Copy_state_items(const Game& from, const RunState& run_from, Game& to, RunState& run_to) {
    std::array<const void*, StateItemCount> fields{};
    std::size_t i = 0;
    Visit_state_items(from, run_from, [&](const ItemSpec&, const auto& field) { fields[i++] = &field; });
    i = 0;
    Visit_state_items(to, run_to, [&](const ItemSpec&, auto& field) {
        field = *static_cast<const std::remove_cvref_t<decltype(field)>*>(fields[i++]);
    });
}

// Items are compared in order, element by element, as text; the first differing element wins. If
// all shared elements match but the lengths differ, the lengths are reported. Equal states return
// the default StateDifference.
StateDifference First_difference(const Game& a, const RunState& run_a, const Game& b, const RunState& run_b) {
    const std::vector<ItemLeaves> first = Leaves_of(a, run_a);
    const std::vector<ItemLeaves> second = Leaves_of(b, run_b);
    StateDifference d;
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        const ItemLeaves& x = first[i];
        const ItemLeaves& y = second[i];
        const std::string_view name = State_item_name(static_cast<int>(i));
        const std::size_t n = std::min(x.leaves.size(), y.leaves.size());
        for (std::size_t k = 0; k < n; ++k) {
            if (x.leaves[k] == y.leaves[k]) continue;
            d.item = static_cast<int>(i);
            d.where = Where(name, x.dims, k);
            d.first = x.leaves[k];
            d.second = y.leaves[k];
            return d;
        }
        if (x.leaves.size() != y.leaves.size()) {
            d.item = static_cast<int>(i);
            d.where = std::string(name) + " (its length)";
            // The outer dimension is the list's length, and 0 stands for a single element.
            d.first = std::to_string(x.dims.empty() ? 0 : x.dims[0]);
            d.second = std::to_string(y.dims.empty() ? 0 : y.dims[0]);
            return d;
        }
    }
    return d;
}

namespace {

// Each element's bytes (a text: its length and bytes; a list: its length
// first), for comparing two states without writing them as text.
template <class T>
void Pack_bytes(std::string& out, const T& v) {
    // Copies the value's object bytes as they lie in memory.
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void Pack_leaf(std::string& out, std::int16_t v) { Pack_bytes(out, v); }
void Pack_leaf(std::string& out, std::int32_t v) { Pack_bytes(out, v); }
void Pack_leaf(std::string& out, std::uint8_t v) { Pack_bytes(out, v); }
// A flag is packed as '0' or '1', so only its truth value counts, not how the bool is stored.
void Pack_leaf(std::string& out, bool v) { out.push_back(v ? '1' : '0'); }
void Pack_leaf(std::string& out, float v) { Pack_bytes(out, v); }
void Pack_leaf(std::string& out, Money v) { Pack_bytes(out, v.raw()); }
// The length goes first so that texts "ab" then "c" pack differently from "a" then "bc".
void Pack_leaf(std::string& out, const std::string& v) {
    Pack_bytes(out, v.size());
    out += v;
}
void Pack_leaf(std::string& out, const NewsEvent& n) {
    Pack_leaf(out, n.Company);
    Pack_leaf(out, n.Percent);
    Pack_leaf(out, n.Odds);
    Pack_leaf(out, n.TurnsLeft);
    Pack_leaf(out, n.RumourText);
    Pack_leaf(out, n.TelegramText);
}

template <class T>
void Pack_field(std::string& out, const T& v) {
    using P = Plain<T>;
    // A list's length goes first so that lists of different lengths never pack the same.
    if constexpr (IsVector<P>::value) {
        Pack_bytes(out, v.size());
        for (const auto& x : v) Pack_field(out, x);
    } else if constexpr (IsArray<P>::value) {
        for (const auto& x : v) Pack_field(out, x);
    } else {
        Pack_leaf(out, v);
    }
}

}  // namespace

// Packs every item of a, then packs b's items one at a time until the first mismatch, returning
// its index or -1. Floats are compared by their bits here, so 0 and -0 count as different.
int First_unequal_item(const Game& a, const RunState& run_a, const Game& b, const RunState& run_b) {
    std::vector<std::string> first;
    first.reserve(StateItemCount);
    Visit_state_items(a, run_a, [&](const ItemSpec&, const auto& field) {
        first.emplace_back();
        Pack_field(first.back(), field);
    });
    int item = 0, unequal = -1;
    std::string packed;
    Visit_state_items(b, run_b, [&](const ItemSpec&, const auto& field) {
        if (unequal < 0) {
            packed.clear();
            Pack_field(packed, field);
            if (std::size_t(item) >= first.size() || packed != first[std::size_t(item)]) unequal = item;
        }
        ++item;
    });
    return unequal;
}

// Writes one line naming the element and its value in each state, labelled with the given names;
// an empty difference gives an empty string.
std::string Describe(const StateDifference& d, std::string_view first, std::string_view second) {
    if (!d) return {};
    return d.where + ": " + d.first + " in " + std::string(first) + ", " + d.second + " in " + std::string(second);
}

}  // namespace vm
