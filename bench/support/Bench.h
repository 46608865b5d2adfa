#pragma once
// Benchmark harness. A benchmark measures its work and a baseline in the same run and prints both with
// their ratio: figures are never pass or fail, so a slow machine only moves the absolute numbers.

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

// Seconds of the best of `repeats` runs of `work` (the minimum is the least disturbed run).
double BestSeconds(const std::function<void()>& work, int repeats = 5);

// Baselines over `bytes` bytes: memcpy between two buffers, and a raw read of a file of that size.
double MemcpySeconds(size_t bytes, int repeats = 5);
double RawFileReadSeconds(const std::string& path, int repeats = 5);

// Writes a file of `bytes` pseudo-random bytes (for the file baseline); returns false on failure.
bool WriteScratchFile(const std::string& path, size_t bytes);

// Prints "name: value unit (ratio x baseline-name)". `higherIsBetter` only orders the words.
void Report(const std::string& name, double value, const std::string& unit, double baselineValue,
            const std::string& baselineName);

// Megabytes per second for `bytes` bytes done in `seconds`.
inline double MegabytesPerSecond(size_t bytes, double seconds)
{
    return seconds > 0 ? static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds : 0.0;
}

} // namespace bench
