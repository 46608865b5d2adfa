// Reads every file of an archive of a few thousand files through PackReadFile, and the same bytes as
// loose files (open, size, read into a fresh buffer, close), in the same run; prints both and their
// ratio. Both sides read the same bytes into buffers of the same sizes.
#include "support/Bench.h"

#include "base/PathUtil.h"
#include "pack/PackArchives.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Spread over kFolders by remainder, this makes 100 files in each folder.
constexpr int kFiles = 3000;
constexpr int kFolders = 30;

// The two path lists run in parallel: entry i names the same content in the archive and on disk.
// totalBytes is the sum that both readers have to reach.
struct Fixture {
    std::vector<std::string> archivePaths; // as the program asks for them
    std::vector<std::string> loosePaths;
    size_t totalBytes = 0;
};

// Makes one file's content, 256 to 16639 bytes long. The caller's state carries on from file to
// file, so sizes and contents differ between files yet are the same in every run.
std::string Bytes(int index, unsigned& state)
{
    state = state * 1103515245u + 12345u;
    std::string bytes(256 + (state >> 8) % (16 * 1024), '\0');
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes the top byte of the state, because the low bits of such a generator repeat after
        // short periods.
        b = static_cast<char>((state >> 24) ^ static_cast<unsigned>(index));
    }
    return bytes;
}

bool WriteLoose(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write. The result of fclose counts as well, since
    // buffered data may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// Writes each file twice, into the archive and as a loose copy. All paths are relative, so main
// must have entered the scratch folder first.
bool Build(Fixture& fixture)
{
    CreateDirectoryTree("Data");
    cPackArchive archive;
    if (!archive.Create("Data\\Pack01"))
        return false;
    unsigned state = 2024;
    for (int i = 0; i < kFiles; ++i) {
        const std::string folder = "Data\\Model\\Set" + std::to_string(i % kFolders);
        const std::string path = folder + "\\Object" + std::to_string(i) + ".nif";
        const std::string bytes = Bytes(i, state);
        // The loose copies go below a separate root, so the path asked of the archive never exists
        // as a file on disk.
        CreateDirectoryTree(("Loose\\" + folder).c_str());
        if (!archive.AddFileData(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())) ||
            !WriteLoose("Loose\\" + path, bytes))
            return false;
        fixture.archivePaths.push_back(path);
        fixture.loosePaths.push_back("Loose\\" + path);
        fixture.totalBytes += bytes.size();
    }
    // The index is saved once, after the last file has been added. The archive object is then
    // destroyed on return, before main opens the same archive through PackInit.
    return archive.SaveIndex();
}

// PackReadFile allocates a buffer for each file, which the caller frees with delete[]. That
// allocation is part of the measured cost, and ReadLoose allocates per file to match.
size_t ReadPacked(const Fixture& fixture)
{
    size_t bytes = 0;
    for (const std::string& path : fixture.archivePaths) {
        char* pBuffer = nullptr;
        bytes += PackReadFile(0, &pBuffer, path.c_str());
        delete[] pBuffer;
    }
    return bytes;
}

size_t ReadLoose(const Fixture& fixture)
{
    size_t bytes = 0;
    for (const std::string& path : fixture.loosePaths) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // A file that can't be opened is skipped here and shows up only as a total below
        // totalBytes, which main checks.
        if (file == INVALID_HANDLE_VALUE)
            continue;
        const DWORD size = GetFileSize(file, nullptr);
        char* pBuffer = new char[size];
        DWORD got = 0;
        if (ReadFile(file, pBuffer, size, &got, nullptr))
            bytes += got;
        delete[] pBuffer;
        CloseHandle(file);
    }
    return bytes;
}

} // namespace

int main()
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The process id in the name keeps two runs at the same time out of each other's files.
    const std::string folder = std::string(temp) + "orv-bench-pack-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(folder.c_str());

    Fixture fixture;
    int result = 0;
    // PackInit runs only if Build succeeded, so it never meets a half-written archive.
    if (!Build(fixture) || !PackInit(true, {"Data\\Pack01"}, false)) {
        std::printf("could not build the archive in %s\n", folder.c_str());
        result = 1;
    } else {
        size_t packed = 0, loose = 0;
        // Each round overwrites the total, so the check below sees the byte count of the last
        // round.
        const bench::sTIMING packTiming = bench::Measure([&] { packed = ReadPacked(fixture); });
        const bench::sTIMING looseTiming = bench::Measure([&] { loose = ReadLoose(fixture); });
        if (packed != fixture.totalBytes || loose != fixture.totalBytes) {
            std::printf("short reads: %zu packed, %zu loose of %zu bytes\n", packed, loose, fixture.totalBytes);
            result = 1;
        }
        std::printf("%d files, %.1f MiB\n", kFiles, static_cast<double>(fixture.totalBytes) / (1024.0 * 1024.0));
        const double megabytes = bench::Megabytes(fixture.totalBytes);
        // The loose timing is set against itself and prints a ratio of 1.000, as the reference
        // line for the two below.
        bench::Report("loose files (open, read, close)", megabytes, "MB/s", looseTiming, looseTiming, "loose");
        bench::Report("PackReadFile", megabytes, "MB/s", packTiming, looseTiming, "loose");
        bench::Report("PackReadFile files per second", kFiles, "files/s", packTiming, looseTiming, "loose files");
    }
    // The order matters: the pack system shuts down first, then the process leaves the folder,
    // because Windows won't remove a directory that is still a process's current one.
    PackShutdown();
    SetCurrentDirectoryA(previous);
    const std::wstring wideFolder(folder.begin(), folder.end());
    DeleteDirectoryTreeW(wideFolder.c_str());
    return result;
}
