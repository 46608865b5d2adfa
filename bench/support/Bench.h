#pragma once
// Benchmark harness. A benchmark measures its work and a baseline in the same run and prints both with
// their ratio: figures are never pass or fail, so a slow machine only moves the absolute numbers.
//
// So that a ratio means the same from run to run:
// - each figure is the median of several timed rounds (after one warm-up round that is not counted),
//   printed with its spread;
// - only the steady state is timed: what a round needs set up (key tables, fresh objects) is made by
//   the untimed set-up step before it;
// - a baseline moves the same bytes through the same working-set size as the work it is set against
//   (a fresh destination of the full size each round, a file read whole), so neither side profits from
//   data that stays in the cache while the other does not.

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

// Runs `setup` (untimed, may be empty) then `work` (timed), once to warm up and then `rounds` times.
sTIMING Measure(const std::function<void()>& work, int rounds = kDefaultRounds,
                const std::function<void()>& setup = {});

// Baselines over `bytes` bytes: memcpy into a destination of that size allocated fresh for each round
// (as a load allocates what it fills), and a whole-file read into a buffer of the file's size.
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
