// Random: the source of every draw of the game.
//
// A draw is a uniform number in [0, 1) in single precision; every random test
// of a rule takes its own draw. Only the odds of the rules are fixed, not the
// generator or the order of draws.
//
// Two sources:
//  - SeededRandom: the game's, in the window and the simulator alike; seeded
//    once (the window takes its seed from the clock, the simulator from its
//    command line), and reseed_from_clock() only continues its own sequence,
//    so the seed replays a whole game. The engine never reads the clock: the
//    rules' "reseed from the clock" keeps its place in the turn but draws the
//    same as if it were not there. Its state can be taken and restored exactly
//    (a game's journal starts from it, journal/journal_file.h).
//  - ScriptedRandom: tests; returns queued draws and throws RandomScriptExhausted
//    when it runs dry, so a test states exactly which branch each draw takes.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>

namespace vm {

class Random {
public:
    virtual ~Random() = default;
    // A uniform draw in [0, 1).
    virtual float draw() = 0;
    virtual void reseed_from_clock() = 0;
};

// A whole number lo..hi from one draw: lo + Int(draw × (hi − lo + 1)).
int Draw_int(Random& random, int lo, int hi);

// xoshiro256** with a splitmix64 seeding; the draw takes the top 24 bits, so
// every float in [0, 1) it returns is exact.
class Xoshiro256 {
public:
    explicit Xoshiro256(std::uint64_t seed = 0) { seed_with(seed); }
    void seed_with(std::uint64_t seed);
    std::uint64_t next();
    float next_float() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // The whole state of the generator (an all-zero state never occurs).
    using State = std::array<std::uint64_t, 4>;
    State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void set_state(const State& s) {
        for (std::size_t i = 0; i < 4; ++i) s_[i] = s[i];
    }

private:
    std::uint64_t s_[4]{};
};

class SeededRandom : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}
    float draw() override { return gen_.next_float(); }
    void reseed_from_clock() override {}
    // Starts the sequence of `seed` afresh.
    void seed(std::uint64_t seed) { gen_.seed_with(seed); }
    Xoshiro256::State state() const { return gen_.state(); }
    void set_state(const Xoshiro256::State& s) { gen_.set_state(s); }

private:
    Xoshiro256 gen_;
};

struct RandomScriptExhausted : std::logic_error {
    RandomScriptExhausted() : std::logic_error("scripted random source ran dry") {}
};

class ScriptedRandom : public Random {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<float> draws) : queue_(draws) {}
    void push(float d) { queue_.push_back(d); }
    void push(std::initializer_list<float> ds) { queue_.insert(queue_.end(), ds); }
    // Queues `count` copies of one draw.
    void repeat(float d, std::size_t count) { queue_.insert(queue_.end(), count, d); }
    float draw() override;
    void reseed_from_clock() override { ++reseeds_; }
    std::size_t remaining() const { return queue_.size(); }
    std::size_t draws_taken() const { return taken_; }
    int reseeds() const { return reseeds_; }

private:
    std::deque<float> queue_;
    std::size_t taken_ = 0;
    int reseeds_ = 0;
};

// A draw that makes Draw_int(lo, hi) return v.
float Draw_for(int v, int lo, int hi);

}  // namespace vm
