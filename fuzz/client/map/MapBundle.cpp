/*
 * Packs a map and its side files into one byte string and unpacks such a string onto the disk. The
 * two directions share no state but the ordered list from MapFiles: a file's position there is the
 * byte that starts its record, so the reader and the writer agree only while both use that list.
 * Unpacking accepts arbitrary bytes, as it wraps the index and cuts the size to fit. It leaves
 * files the bundle doesn't name untouched, so a caller that wants them absent clears the bundle
 * first, as RunMap does.
 */
#include "MapBundle.h"

#include "client/map/MapSideFiles.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace map_fuzz {

namespace {

// Every file of a map, by the byte that names it in a bundle (taken modulo the count): the NIF, the
// ground, the movement grid, the texture streams and the streams the migration of old maps writes.
std::vector<std::string> MapFiles(const char* mapPath)
{
    // The order is part of the bundle format: moving an entry gives the records of existing
    // bundles another file, and the map must stay at index 0, which WriteBundle tests for.
    // Changing the number of entries also changes what an index byte past the end wraps to.
    return {mapPath,
            MakeMapSideFileName(mapPath, "xml"),
            MakeMapSideFileName(mapPath, "emr"),
            MakeMapStreamFileName(mapPath, "_BM.cst"),
            MakeMapStreamFileName(mapPath, "_SM.cst"),
            MakeMapStreamFileName(mapPath, "_AM.cst"),
            MakeMapStreamFileName(mapPath, "_SMorg.cst"),
            MakeMapStreamFileName(mapPath, "_EM.cst")};
}

} // namespace

// Records follow in list order, each with a five-byte header. An empty file still gets its header,
// which keeps it apart from an absent one, and a path with no files gives an empty bundle.
fuzz::Bytes ReadBundle(const char* mapPath)
{
    const std::vector<std::string> files = MapFiles(mapPath);
    fuzz::Bytes bundle;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!std::filesystem::exists(files[i])) {
            continue;
        }
        const std::string bytes = test::ReadFileBytes(files[i]);
        const uint32_t size = static_cast<uint32_t>(bytes.size());
        bundle.push_back(static_cast<uint8_t>(i));
        // The size goes out low byte first whatever the host's byte order: 258 (0x102) becomes 02
        // 01 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            bundle.push_back(static_cast<uint8_t>(size >> shift));
        }
        bundle.insert(bundle.end(), bytes.begin(), bytes.end());
    }
    return bundle;
}

// Records are applied in order, and a file named twice keeps the later bytes because each write
// truncates. Every whole record is written even when the result is false.
bool WriteBundle(const char* mapPath, const fuzz::Bytes& bundle)
{
    const std::vector<std::string> files = MapFiles(mapPath);
    std::filesystem::create_directories(std::filesystem::path(mapPath).parent_path());
    bool hasMap = false;
    size_t at = 0;
    // Fewer than five bytes left can't hold a header, so such a tail is ignored.
    while (at + 5 <= bundle.size()) {
        // With eight files, a byte of 9 selects index 1, so no index byte is refused.
        const size_t which = bundle[at] % files.size();
        const uint32_t stated = static_cast<uint32_t>(bundle[at + 1]) | (static_cast<uint32_t>(bundle[at + 2]) << 8) |
                                (static_cast<uint32_t>(bundle[at + 3]) << 16) |
                                (static_cast<uint32_t>(bundle[at + 4]) << 24);
        at += 5;
        // The header check above keeps the position within the bundle, so the subtraction can't
        // wrap. A stated size of 1000 with 20 bytes left takes 20, and the loop then ends.
        const size_t size = std::min<size_t>(stated, bundle.size() - at);
        std::ofstream(files[which], std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bundle.data() + at), static_cast<std::streamsize>(size));
        // Index 0 counts even when its record carries no bytes.
        hasMap = hasMap || which == 0;
        at += size;
    }
    return hasMap;
}

void ClearBundle(const char* mapPath)
{
    // Passing an error code keeps remove from throwing on a file-system error; the code isn't
    // read, so clearing goes on with the next file.
    std::error_code error;
    for (const std::string& file : MapFiles(mapPath)) {
        std::filesystem::remove(file, error);
        std::filesystem::remove(file + ".tmp", error);
    }
}

} // namespace map_fuzz
