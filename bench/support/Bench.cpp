/*
 * Times a piece of work over repeated rounds and condenses them into a median and a relative
 * spread. The memcpy and file-read baselines go through the same Measure call as the work itself,
 * so their medians can be divided by one another. Report does that division and prints one line
 * per figure. The caches are emptied by walking a static buffer shared by all measurements, so the
 * harness is meant for one thread at a time.
 */
#include "support/Bench.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

namespace {

// Interpolates between the two nearest values; the input must be sorted and not empty. With 7
// values, q = 0.25 lands at position 1.5, halfway between the second and the third. The clamp on
// high keeps q = 1 inside the vector.
double Quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * static_cast<double>(sorted.size() - 1);
    const size_t low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

// Larger than the last-level cache of any machine these run on.
constexpr size_t kEvictBytes = 64u << 20;

// Touches one byte in every 64, a common cache line size, which pushes older data out. The
// volatile sink uses the sum, so the compiler can't drop the reads.
void EvictCaches()
{
    static std::vector<unsigned char> scratch(kEvictBytes, 1);
    volatile unsigned sink = 0;
    unsigned sum = 0;
    for (size_t i = 0; i < scratch.size(); i += 64) {
        scratch[i] = static_cast<unsigned char>(scratch[i] + 1);
        sum += scratch[i];
    }
    sink = sink + sum;
}

} // namespace

sTIMING Measure(const std::function<void()>& work, int rounds, const std::function<void()>& setup)
{
    // At least one counted round is needed, or Quantile would get an empty vector.
    rounds = std::max(rounds, 1);
    std::vector<double> seconds;
    // Runs rounds + 1 times, so the work and the set-up are each called 8 times for 7 counted
    // rounds.
    for (int i = 0; i <= rounds; ++i) {
        if (setup)
            setup();
        // Comes after the set-up, so that data the set-up has just written isn't left in the cache
        // for the timed part.
        EvictCaches();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (i > 0) // round 0 warms caches, the allocator and the file cache
            seconds.push_back(elapsed.count());
    }
    std::sort(seconds.begin(), seconds.end());
    sTIMING timing;
    timing.rounds = rounds;
    timing.median = Quantile(seconds, 0.5);
    // For rounds of 10 to 16 ms in steps of 1, the quartiles are 11.5 and 14.5 and the median 13,
    // which gives 3 / 13, or about 0.23.
    timing.spread = timing.median > 0 ? (Quantile(seconds, 0.75) - Quantile(seconds, 0.25)) / timing.median : 0.0;
    return timing;
}

// Both vectors are filled before the rounds, so no timed copy pays for first-touch page faults.
// bytes must be above 0, because one copied byte is read back to keep the memcpy from being
// optimised away.
sTIMING MemcpyBaseline(size_t bytes, int rounds)
{
    const std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes, 0);
    volatile char sink = 0;
    return Measure(
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            sink = sink + to[bytes / 2];
        },
        rounds);
}

sTIMING RawFileReadBaseline(const std::string& path, int rounds)
{
    std::vector<char> buffer;
    return Measure(
        [&] {
            HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                return;
            const DWORD size = GetFileSize(file, nullptr);
            if (buffer.size() < size)
                buffer.assign(size, 0); // the warm-up round makes it; the timed rounds reuse it
            DWORD got = 0;
            ReadFile(file, buffer.data(), size, &got, nullptr);
            CloseHandle(file);
        },
        rounds);
}

// Writes in pieces of 65536 bytes, the last one cut to what is left: 100000 bytes become 65536 and
// 34464. The fixed seed gives the same content every time, and 0 bytes leaves an empty file.
bool WriteScratchFile(const std::string& path, size_t bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::vector<unsigned char> chunk(1 << 16);
    unsigned state = 12345;
    size_t left = bytes;
    while (left > 0) {
        for (auto& b : chunk) {
            state = state * 1103515245u + 12345u;
            b = static_cast<unsigned char>(state >> 24);
        }
        const size_t n = std::min(left, chunk.size());
        if (std::fwrite(chunk.data(), 1, n, file) != n) {
            std::fclose(file);
            return false;
        }
        left -= n;
    }
    return std::fclose(file) == 0;
}

void Report(const std::string& name, double amount, const std::string& unit, const sTIMING& work,
            const sTIMING& baseline, const std::string& baselineName)
{
    const double rate = work.median > 0 ? amount / work.median : 0.0;
    // The amount is the same on both sides and cancels out, leaving the baseline's time over the
    // work's. Work of 20 ms against a baseline of 5 ms prints 0.250. A median of zero prints 0
    // instead of dividing by it.
    const double ratio = work.median > 0 ? baseline.median / work.median : 0.0;
    std::printf("%-40s %12.2f %-8s +-%4.1f%%  (%.3f x %s, +-%.1f%%; median of %d)\n", name.c_str(), rate, unit.c_str(),
                work.spread * 100.0, ratio, baselineName.c_str(), baseline.spread * 100.0, work.rounds);
    // Flushed line by line, so finished figures still appear if a later measurement ends the
    // program.
    std::fflush(stdout);
}

} // namespace bench
