#pragma once
// Bringing the blocks of an old map up to the current layout, one version at a time. Every step
// rewrites blocks of the map root in memory (a rewritten block replaces the old one of the same name);
// two steps also rewrite texture streams beside the map on disk. Nothing is saved into the map NIF.
// CsGBTerrainRoot::MigrateMap runs the step of a version and then reads the header again, so a map
// climbs the whole chain in one load.
//
// Files: MapMigration.cpp (the step table and the block helpers), MapMigration_header.cpp (the header,
// height-grid and obstacle steps), MapMigration_objects.cpp (the leaf object and leaf data steps),
// MapMigration_light.cpp (the light and cell-object steps), MapMigration_streams.cpp (the side files).
// Main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class NiBinaryExtraData;
class NiNode;

// What a step works on: the map root, the map path (side files, the legacy light) and the keys of the
// quadtree's leaves in index order (the terrain root rebuilds the tree to name them; empty when the
// header does not describe a tree).
struct sMAP_MIGRATION
{
    NiNode* pMapRoot = nullptr;
    const char* szMapPath = nullptr;
    std::function<std::vector<std::string>()> fnLeafKeys;
};

// One step: false when an expected block is missing or shorter than its counts (the step has logged).
using MapMigrationStep = bool (*)(sMAP_MIGRATION& kMigration);

struct sMAP_MIGRATION_STEP
{
    uint32_t dwFrom;
    uint32_t dwTo;
    MapMigrationStep fnStep;
};

// The step that starts at the version, or null for a version outside the chain.
const sMAP_MIGRATION_STEP* FindMapMigrationStep(uint32_t dwVersion);
// "Version %d.%d.%d" of the major, minor and patch bytes.
std::wstring FormatMapVersion(uint32_t dwVersion);

namespace map_migration {

// --- the steps, one per starting version ---
bool VersionOnly(sMAP_MIGRATION& kMigration);
bool InsertSkyBoxPath(sMAP_MIGRATION& kMigration);       // 1.0.2
bool InsertFog(sMAP_MIGRATION& kMigration);              // 1.0.3
bool ShortenObjectRecords(sMAP_MIGRATION& kMigration);   // 1.0.4
bool InsertViewDistances(sMAP_MIGRATION& kMigration);    // 1.0.5
bool InsertMapIdAndFlagWords(sMAP_MIGRATION& kMigration); // 1.0.6
bool InsertPathHeader(sMAP_MIGRATION& kMigration);       // 1.0.7
bool MarkDarkMapObjects(sMAP_MIGRATION& kMigration);     // 1.0.8
bool SplitRootInfo(sMAP_MIGRATION& kMigration);          // 1.0.9
bool AddFifthLayerAndClearAlpha(sMAP_MIGRATION& kMigration); // 1.0.10
bool MakeLightInfo(sMAP_MIGRATION& kMigration);          // 1.0.11
bool RewriteShadowStreams(sMAP_MIGRATION& kMigration);   // 1.0.13
bool WidenDarkMapTexels(sMAP_MIGRATION& kMigration);     // 1.0.14
bool SetObjectAnimation(sMAP_MIGRATION& kMigration);     // 1.0.15
bool SetCellObjectGrid(sMAP_MIGRATION& kMigration);      // 1.0.16
bool GrowCellObjectKinds(sMAP_MIGRATION& kMigration);    // 1.0.17
bool CutFieldAndRebuildPath(sMAP_MIGRATION& kMigration); // 1.0.18

// The parts of the 1.0.10 step: the leaf headers' fifth layer and the alpha stream.
bool AddFifthLayer(sMAP_MIGRATION& kMigration);
bool ClearAlphaStream(sMAP_MIGRATION& kMigration);

// --- block helpers ---
using Bytes = std::vector<uint8_t>;
// A copy of the named block's bytes; false when the map root has no such block.
bool CopyBlock(NiNode* pMapRoot, const char* szName, Bytes& kOut);
// Removes the block of that name (when there is one) and adds one holding the bytes.
void ReplaceBlock(NiNode* pMapRoot, const char* szName, const Bytes& kBytes);
// One log line naming the map and what is wrong; answers false.
bool Fail(const sMAP_MIGRATION& kMigration, const wchar_t* szWhat, const char* szBlock);
uint32_t ReadU32(const uint8_t* p);
void WriteU32(uint8_t* p, uint32_t n);
void WriteF32(uint8_t* p, float f);
// The grid vertex count of a header (words at 4 and 12); 0 when either is not positive.
uint64_t GridVertexCount(const Bytes& kRootInfo);

} // namespace map_migration
