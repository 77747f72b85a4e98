/*
 * Supplies the game's draws: Draw_int maps one draw onto lo..hi and Draw_for inverts it for tests,
 * Xoshiro256 advances four state words seeded through splitmix64, and ScriptedRandom replays
 * queued draws.
 */
#include "core/random.h"

namespace vm {

int Draw_int(Random& random, int lo, int hi) {
    int v = lo + static_cast<int>(static_cast<double>(random.draw()) * (hi - lo + 1));
    // Caps at hi a product that rounds up to the size of the range.
    return v > hi ? hi : v;
}

float Draw_for(int v, int lo, int hi) {
    // Middle of the interval that maps to v.
    return static_cast<float>((v - lo + 0.5) / (hi - lo + 1));
}

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Xoshiro256::seed_with(std::uint64_t seed) {
    for (auto& s : s_) s = splitmix64(seed);
}

std::uint64_t Xoshiro256::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

float ScriptedRandom::draw() {
    // Throws before changing anything, so draws_taken counts only delivered draws.
    if (queue_.empty()) throw RandomScriptExhausted{};
    float d = queue_.front();
    queue_.pop_front();
    ++taken_;
    return d;
}

}  // namespace vm
