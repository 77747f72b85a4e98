/*
 * Plays a numbered series of games on a thread pool and reports them in index order. Each worker
 * claims the next index under the mutex, plays it unlocked and files the result in a map; the
 * calling thread takes results out one index at a time and calls report without the lock. A failed
 * game lowers the end of the series to just after it, so later games are neither started nor
 * reported. Workers wait when they get too far ahead of reporting.
 */
#include "game_series.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace vm::sim {

namespace {

// `play`, with anything it throws turned into the failure of its game.
SeriesGame Play_guarded(const std::function<SeriesGame(std::uint64_t)>& play, std::uint64_t seed) {
    // Only std::exception is caught; anything else thrown leaves this function.
    try {
        return play(seed);
    } catch (const std::exception& ex) {
        SeriesGame failed;
        failed.result.seed = seed;
        failed.failure = "seed " + std::to_string(seed) + ": the engine failed: " + ex.what();
        failed.status = 3;
        return failed;
    }
}

// The state the threads share, under `lock`.
struct Series {
    std::mutex lock;
    std::condition_variable changed;
    std::int64_t next = 0;       // the index of the next game to start
    std::int64_t reported = 0;   // the games handed to the report so far
    std::int64_t end = 0;        // no game from this index on is started or reported
    std::map<std::int64_t, SeriesGame> done;  // finished, waiting for their turn to be reported
};

}  // namespace

int Default_jobs() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

void Play_series(std::uint64_t first, std::int64_t count, int jobs,
                 const std::function<SeriesGame(std::uint64_t)>& play,
                 const std::function<void(SeriesGame&)>& report) {
    const auto seed_of = [first](std::int64_t i) { return first + static_cast<std::uint64_t>(i); };
    // Never more threads than games: jobs 8 with count 3 gives 3. A count of 0 or less takes the
    // sequential path and plays nothing.
    const std::int64_t threads = std::min<std::int64_t>(std::max(jobs, 1), count);
    if (threads <= 1) {
        for (std::int64_t i = 0; i < count; ++i) {
            SeriesGame game = Play_guarded(play, seed_of(i));
            // Read before report, which takes the game by non-const reference.
            const bool stop = game.status != 0;
            report(game);
            if (stop) return;
        }
        return;
    }

    Series s;
    s.end = count;
    // With 4 threads, lead is 256: index 300 waits until 45 games have been reported.
    const std::int64_t lead = SeriesLeadPerThread * threads;
    auto work = [&] {
        std::unique_lock<std::mutex> held(s.lock);
        for (;;) {
            s.changed.wait(held, [&] { return s.next >= s.end || s.next < s.reported + lead; });
            if (s.next >= s.end) return;
            const std::int64_t i = s.next++;
            held.unlock();
            SeriesGame game = Play_guarded(play, seed_of(i));
            held.lock();
            // A later failure at a lower index can lower end further; results with i at or past
            // end are dropped at 750.
            if (game.status != 0) s.end = std::min(s.end, i + 1);
            if (i < s.end) s.done.emplace(i, std::move(game));
            s.changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (std::int64_t t = 0; t < threads; ++t) pool.emplace_back(work);

    std::unique_lock<std::mutex> held(s.lock);
    while (s.reported < s.end) {
        // Results may arrive out of order; only the one at index reported ends the wait.
        s.changed.wait(held, [&] { return s.done.count(s.reported) != 0 || s.reported >= s.end; });
        if (s.reported >= s.end) break;
        auto at = s.done.find(s.reported);
        SeriesGame game = std::move(at->second);
        s.done.erase(at);
        held.unlock();
        // Unlocked, so workers keep playing during a slow report.
        report(game);
        held.lock();
        ++s.reported;
        s.changed.notify_all();
    }
    held.unlock();
    // Workers exit once next reaches end; games already running finish but are never reported.
    for (std::thread& t : pool) t.join();
}

}  // namespace vm::sim
