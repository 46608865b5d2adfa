#include "support/Bench.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

double BestSeconds(const std::function<void()>& work, int repeats)
{
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

double MemcpySeconds(size_t bytes, int repeats)
{
    std::vector<char> from(bytes, 1), to(bytes);
    volatile char sink = 0;
    const double seconds = BestSeconds([&] {
        std::memcpy(to.data(), from.data(), bytes);
        sink = sink + to[bytes / 2];
    }, repeats);
    return seconds;
}

double RawFileReadSeconds(const std::string& path, int repeats)
{
    std::vector<char> buffer(1 << 20);
    return BestSeconds([&] {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
        DWORD got = 0;
        while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
        }
        CloseHandle(file);
    }, repeats);
}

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

void Report(const std::string& name, double value, const std::string& unit, double baselineValue,
            const std::string& baselineName)
{
    const double ratio = baselineValue != 0 ? value / baselineValue : 0.0;
    std::printf("%-40s %12.2f %-10s (%.3f x %s)\n", name.c_str(), value, unit.c_str(), ratio, baselineName.c_str());
    std::fflush(stdout);
}

} // namespace bench
