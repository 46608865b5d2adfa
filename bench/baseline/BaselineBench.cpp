// Measures the two baselines other benchmarks compare against, so their absolute values on this
// machine are on record next to the ratios.
#include "support/Bench.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    constexpr size_t kBytes = 64u << 20;
    const double copy = bench::MemcpySeconds(kBytes);
    const double copyRate = bench::MegabytesPerSecond(kBytes, copy);
    bench::Report("memcpy 64 MiB", copyRate, "MB/s", copyRate, "memcpy");

    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "orv-bench-baseline.bin";
    if (!bench::WriteScratchFile(path, kBytes)) {
        std::printf("could not write %s\n", path.c_str());
        return 1;
    }
    const double read = bench::RawFileReadSeconds(path);
    bench::Report("raw file read 64 MiB", bench::MegabytesPerSecond(kBytes, read), "MB/s", copyRate, "memcpy");
    DeleteFileA(path.c_str());
    return 0;
}
