// Small helpers for the simulator's command lines.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vm::sim {

// A whole number in [lo, hi], or nothing when the text is not one.
inline std::optional<std::int64_t> Parse_int(std::string_view text, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace vm::sim
