// The steps that reshape the map header: the fields inserted into the old "RootInfo" (a 608-byte header
// then 16 bytes per grid vertex), its split into the 700-byte header, the height grid, the obstacles and
// the sky box, the cell-object grid words, and the last step's height-grid cut and obstacle rebuild.
#include "client/map/MapMigration.h"

#include <cstring>

namespace map_migration {

namespace {

constexpr const char* ROOT_INFO = "RootInfo";
constexpr size_t HEADER_SIZE = 700;
constexpr size_t OLD_PATH_HEADER = 904;   // the 20-byte obstacle header of the old header
constexpr size_t OLD_SKY_PATH = 608;      // the 260-byte sky-box path of the old header
constexpr size_t OLD_MOVED_WORDS = 868;   // fog, distances and map id (36 bytes), moved to 600
constexpr size_t OLD_HEADER_SIZE = 924;   // followed by 16 bytes per grid vertex
constexpr size_t PATH_HEADER_SIZE = 20;
constexpr size_t OBSTACLE_POSITION = 8;
constexpr size_t OBSTACLE_VERTICES = 32;  // four vertices of x and y

// Inserts the bytes into "RootInfo" at the offset; false when the header is shorter than the offset.
bool InsertIntoRootInfo(sMAP_MIGRATION& kMigration, size_t nOffset, const Bytes& kInserted)
{
    Bytes kInfo;
    if (!CopyBlock(kMigration.pMapRoot, ROOT_INFO, kInfo) || kInfo.size() < nOffset)
        return Fail(kMigration, L"missing or too short:", ROOT_INFO);
    kInfo.insert(kInfo.begin() + static_cast<std::ptrdiff_t>(nOffset), kInserted.begin(), kInserted.end());
    ReplaceBlock(kMigration.pMapRoot, ROOT_INFO, kInfo);
    return true;
}

Bytes Floats(std::initializer_list<float> kValues)
{
    Bytes kBytes(4 * kValues.size());
    size_t i = 0;
    for (float f : kValues)
        WriteF32(kBytes.data() + 4 * i++, f);
    return kBytes;
}

} // namespace

bool InsertSkyBoxPath(sMAP_MIGRATION& kMigration)
{
    return InsertIntoRootInfo(kMigration, OLD_SKY_PATH, Bytes(260, 0));
}

bool InsertFog(sMAP_MIGRATION& kMigration)
{
    return InsertIntoRootInfo(kMigration, 868, Floats({0.1f, 0.1f, 0.1f, 10000.0f, 30000.0f, 20000.0f}));
}

bool InsertViewDistances(sMAP_MIGRATION& kMigration)
{
    return InsertIntoRootInfo(kMigration, 892, Floats({15000.0f, 25000.0f}));
}

bool InsertPathHeader(sMAP_MIGRATION& kMigration)
{
    return InsertIntoRootInfo(kMigration, OLD_PATH_HEADER, Bytes(PATH_HEADER_SIZE, 0));
}

// The old header becomes four blocks. The obstacles' positions and vertices stand in the old
// "PathExtra" block, which is needed only when the header counts obstacles.
bool SplitRootInfo(sMAP_MIGRATION& kMigration)
{
    Bytes kOld;
    if (!CopyBlock(kMigration.pMapRoot, ROOT_INFO, kOld))
        return Fail(kMigration, L"missing", ROOT_INFO);
    const uint64_t nVertices = GridVertexCount(kOld);
    if (nVertices == 0 || kOld.size() < OLD_HEADER_SIZE + 16 * nVertices)
        return Fail(kMigration, L"shorter than its grid in", ROOT_INFO);
    const uint64_t nObstacles = ReadU32(kOld.data() + OLD_PATH_HEADER);
    Bytes kOldPath;
    const uint64_t nObstacleBytes = (OBSTACLE_POSITION + OBSTACLE_VERTICES) * nObstacles;
    if (nObstacles != 0 &&
        (!CopyBlock(kMigration.pMapRoot, "PathExtra", kOldPath) || kOldPath.size() < nObstacleBytes))
        return Fail(kMigration, L"missing or shorter than its obstacles:", "PathExtra");

    Bytes kInfo(HEADER_SIZE, 0);
    std::memcpy(kInfo.data(), kOld.data(), 600);
    std::memcpy(kInfo.data() + 600, kOld.data() + OLD_MOVED_WORDS, 36);

    const auto* pField = kOld.data() + OLD_HEADER_SIZE;
    const Bytes kField(pField, pField + 16 * nVertices);

    // Each block is made at its final size and filled: growing a small vector made from a fixed range
    // trips the optimiser's bounds warning in the 32-bit build.
    Bytes kPath(PATH_HEADER_SIZE + static_cast<size_t>(nObstacleBytes), 0);
    std::memcpy(kPath.data(), kOld.data() + OLD_PATH_HEADER, PATH_HEADER_SIZE);
    if (nObstacleBytes != 0)
        std::memcpy(kPath.data() + PATH_HEADER_SIZE, kOldPath.data(), static_cast<size_t>(nObstacleBytes));

    Bytes kSky(264, 0); // the old 260-byte path, always ended, and 4 zero bytes
    std::memcpy(kSky.data(), kOld.data() + OLD_SKY_PATH, 259);

    ReplaceBlock(kMigration.pMapRoot, ROOT_INFO, kInfo);
    ReplaceBlock(kMigration.pMapRoot, "FieldExtra", kField);
    ReplaceBlock(kMigration.pMapRoot, "PathExtra", kPath);
    ReplaceBlock(kMigration.pMapRoot, "SkyBoxInfo", kSky);
    return true;
}

bool SetCellObjectGrid(sMAP_MIGRATION& kMigration)
{
    Bytes kInfo;
    if (!CopyBlock(kMigration.pMapRoot, ROOT_INFO, kInfo) || kInfo.size() < HEADER_SIZE)
        return Fail(kMigration, L"missing or too short:", ROOT_INFO);
    WriteU32(kInfo.data() + 660, 20);
    WriteU32(kInfo.data() + 664, 500);
    ReplaceBlock(kMigration.pMapRoot, ROOT_INFO, kInfo);
    return true;
}

// "FieldExtra" keeps its heights; "PathExtra" gets the current layout: every obstacle a four-vertex
// shape (kind 0) with its 8 coordinates.
bool CutFieldAndRebuildPath(sMAP_MIGRATION& kMigration)
{
    Bytes kInfo;
    Bytes kField;
    Bytes kPath;
    if (!CopyBlock(kMigration.pMapRoot, ROOT_INFO, kInfo))
        return Fail(kMigration, L"missing", ROOT_INFO);
    const uint64_t nVertices = GridVertexCount(kInfo);
    if (!CopyBlock(kMigration.pMapRoot, "FieldExtra", kField) || nVertices == 0 || kField.size() < 4 * nVertices)
        return Fail(kMigration, L"missing or shorter than its grid:", "FieldExtra");
    if (!CopyBlock(kMigration.pMapRoot, "PathExtra", kPath) || kPath.size() < PATH_HEADER_SIZE)
        return Fail(kMigration, L"missing or too short:", "PathExtra");
    const uint64_t nObstacles = ReadU32(kPath.data());
    if (kPath.size() < PATH_HEADER_SIZE + (OBSTACLE_POSITION + OBSTACLE_VERTICES) * nObstacles)
        return Fail(kMigration, L"shorter than its obstacles:", "PathExtra");

    kField.resize(static_cast<size_t>(4 * nVertices));
    const auto n = static_cast<size_t>(nObstacles);
    const size_t nObstacleBytes = (OBSTACLE_POSITION + OBSTACLE_VERTICES) * n;
    Bytes kNew(28 + n + nObstacleBytes, 0); // header, the count at 24, n kinds 0, then the obstacles
    std::memcpy(kNew.data(), kPath.data(), PATH_HEADER_SIZE);
    WriteU32(kNew.data() + 24, static_cast<uint32_t>(8 * n));
    std::memcpy(kNew.data() + 28 + n, kPath.data() + PATH_HEADER_SIZE, nObstacleBytes);

    ReplaceBlock(kMigration.pMapRoot, "FieldExtra", kField);
    ReplaceBlock(kMigration.pMapRoot, "PathExtra", kNew);
    return true;
}

} // namespace map_migration
