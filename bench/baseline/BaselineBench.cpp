// Measures the two baselines other benchmarks compare against, so their absolute values on this machine
// are on record next to the ratios: memcpy of 64 MiB and a read of a 64 MiB file, whole.
#include "support/Bench.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    constexpr size_t kBytes = 64u << 20;
    const bench::sTIMING copy = bench::MemcpyBaseline(kBytes);
    bench::Report("memcpy 64 MiB", bench::Megabytes(kBytes), "MB/s", copy, copy, "memcpy");

    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "orv-bench-baseline.bin";
    if (!bench::WriteScratchFile(path, kBytes)) {
        std::printf("could not write %s\n", path.c_str());
        return 1;
    }
    const bench::sTIMING read = bench::RawFileReadBaseline(path);
    bench::Report("raw file read 64 MiB (whole file)", bench::Megabytes(kBytes), "MB/s", read, copy, "memcpy");
    DeleteFileA(path.c_str());
    return 0;
}
