#pragma once
// Benchmark harness. A benchmark measures its work and a baseline in the same run and prints both with
// their ratio: figures are never pass or fail, so a slow machine only moves the absolute numbers.
//
// So that a ratio means the same from run to run:
// - each figure is the median of several timed rounds (after one warm-up round that is not counted),
//   printed with its spread;
// - only the steady state is timed: what a round needs set up (key tables, fresh objects) is made by
//   the untimed set-up step before it;
// - every timed round, of the work and of its baseline alike, starts with cold processor caches (an
//   untimed pass over a scratch buffer larger than any cache), so neither side profits from data left
//   in the cache by the round before;
// - a baseline moves the same bytes as the work it is set against: a memcpy of them into memory that
//   is already mapped, a read of the whole file into one buffer of its size (not a small buffer that
//   stays in the cache).

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

inline constexpr int kDefaultRounds = 7;

// Seconds per round: the median and the spread (interquartile range over the median).
struct sTIMING {
    double median = 0.0;
    double spread = 0.0;
    int rounds = 0;
};

// Runs `setup` (untimed, may be empty), empties the caches (untimed), then `work` (timed); once to warm
// up and then `rounds` times.
sTIMING Measure(const std::function<void()>& work, int rounds = kDefaultRounds,
                const std::function<void()>& setup = {});

// Baselines over `bytes` bytes: memcpy into a destination of that size made before the rounds, and a
// read of the whole file into a buffer of its size made before the rounds.
sTIMING MemcpyBaseline(size_t bytes, int rounds = kDefaultRounds);
sTIMING RawFileReadBaseline(const std::string& path, int rounds = kDefaultRounds);

// Writes a file of `bytes` pseudo-random bytes (for the file baseline); returns false on failure.
bool WriteScratchFile(const std::string& path, size_t bytes);

// Prints the work's rate (`amount` units per round / median seconds) with its spread, and the ratio of
// its rate to the baseline's rate (the baseline's amount per round is the same `amount`).
void Report(const std::string& name, double amount, const std::string& unit, const sTIMING& work,
            const sTIMING& baseline, const std::string& baselineName);

// Megabytes (MiB) in `bytes`, for `amount`.
inline double Megabytes(size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace bench
