#pragma once
// The map builder of the world-engine tests: a map root (CsNiNode) whose first child is the template
// terrain mesh, with the blocks the terrain reads: the header ("RootInfo", current version), the height
// grid ("FieldExtra"), the path obstacles ("PathExtra"), a node block per quadtree node, and a "_data"
// block and an "_object" block (records written by CsGBObject::Save) per leaf, written as the map tool
// writes them. Save writes the map NIF with the engine's writer and its side files beside it: the
// ground (the path finder's writer), the movement grid and the three texture streams.
//
//     test::TestMapBuilder map(1);                 // depth 1: 2 x 2 leaves
//     map.Leaf(1, 0).texture = 7;
//     map.Leaf(0, 0).objects.push_back(box);       // a TestMapObject
//     NiPointer<CsNiNode> root = map.Build();
//
// SetVersion writes the map as an older map tool did, with the layouts of that version: before 1.0.10
// the 608-byte header (plus the fields later versions inserted) followed by 16 bytes per grid vertex and
// the obstacles' positions and vertices alone in "PathExtra"; from 1.0.10 to 1.0.18 a 16-byte-per-vertex
// "FieldExtra", an obstacle block of a 20-byte header, positions and vertices, and a "SkyBoxInfo";
// 1076-byte "_data" headers before 1.0.11; 352-byte (before 1.0.5) and 356-byte (before 1.0.7) object
// bodies; 160-byte cell-object kinds before 1.0.18; and a legacy light saved first before 1.0.12.

#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsNiNode.h"

#include "support/map/MoveGridWriter.h"

#include "engine/main/object/NiPointer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class NiPixelData;

namespace test {

// One obstacle of the "PathExtra" block: a shape kind (0, 1, 2: 4, 6, 8 vertices) and a position.
struct PathObstacle {
    uint8_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// The "PathExtra" block: count, five unused words, the coordinate count, kinds, positions, coordinates.
std::vector<uint8_t> PathExtraBytes(const std::vector<PathObstacle>& obstacles,
                                    const std::vector<int32_t>& coordinates);

// One map object of a leaf: a full record, or a reference record to an object whose full record an
// earlier leaf holds.
struct TestMapObject {
    int32_t id = 0;
    std::string path;                         // the model NIF
    uint32_t flags = 0;                       // the stored flag word
    std::array<float, 4> bound = {0, 0, 0, 0}; // min x, min y, max x, max y
    std::array<float, 3> position = {0, 0, 0};
    float scale = 1.0f;                       // the placement's scale
    bool reference = false;
    std::vector<uint8_t> tail;                // bytes after the body (the record's size counts them)
};

// A 4 x 4 image of one colour (0xAARRGGBB), bytes red, green, blue, alpha.
NiPixelData* SolidImage(uint32_t color);

// The bytes of one object record, as CsGBObject::Save writes it (a plain object: no obstacles, no
// options).
std::vector<uint8_t> ObjectRecordBytes(const TestMapObject& object);
// The same in the layout of a map version (see TestMapBuilder::SetVersion), the tail appended.
std::vector<uint8_t> ObjectRecordBytesAt(const TestMapObject& object, uint32_t version);

// A "SkyBoxInfo" block: the model path (260 bytes, zero-padded) and the height offset.
std::vector<uint8_t> SkyBoxInfoBytes(const std::string& modelPath, float heightOffset);

// A map version word: major, minor and patch bytes.
constexpr uint32_t MapVersion(uint32_t major, uint32_t minor, uint32_t patch)
{
    return (major << 16) | (minor << 8) | patch;
}

// An obstacle of the layouts before the current one: a position and four vertices (x, y).
struct OldPathObstacle {
    int32_t x = 0;
    int32_t y = 0;
    std::array<int32_t, 8> vertices = {};
};

// The engine light maps before 1.0.12 held as their first top-level object.
struct LegacyLight {
    std::array<float, 3> diffuse = {1, 1, 1};
    std::array<float, 3> ambient = {0, 0, 0};
    std::array<float, 9> rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // row major
};

struct TestMapLeaf {
    bool content = true;        // false: no "_data" block and no content in its node block
    uint16_t texture = 0;       // the geometry's "%d_TBase" number
    std::vector<std::string> layers; // the texture files of its layers (up to five), in the "_data" header
    std::vector<float> heights; // empty: one height per template vertex, 10 x the vertex index
    size_t cutBytes = 0;        // the "_data" block is written this many bytes short
    // The "_object" block: the records in order, then the raw bytes; none when both are empty.
    std::vector<TestMapObject> objects;
    std::vector<uint8_t> rawObjectBytes;
    std::optional<uint32_t> objectCount; // the header's count, when not the number of objects
    uint32_t color = 0xFF808080;         // the base-map image: 0xAARRGGBB
};

class TestMapBuilder {
public:
    static constexpr float LEAF_SIZE = 1000.0f;
    static constexpr uint32_t CURRENT = 65555;

    // A depth up to 7 (the header says what is asked, also depths the tree refuses); the template mesh
    // has side x side vertices.
    explicit TestMapBuilder(int32_t depth, int32_t side = 17);

    int32_t LeavesPerSide() const { return m_leavesPerSide; }
    int32_t VertexCount() const { return m_side * m_side; }
    TestMapLeaf& Leaf(int32_t column, int32_t row);
    // The header as written into "RootInfo".
    CsGBTerrainRoot::sINFO& Info() { return m_info; }

    // The layouts of an older map tool (65555, the current version, by default).
    void SetVersion(uint32_t version) { m_version = version; }
    uint32_t Version() const { return m_version; }
    // The obstacles of an old map (versions before 1.0.19).
    void SetOldObstacles(std::vector<OldPathObstacle> obstacles) { m_oldObstacles = std::move(obstacles); }
    // Saved first by Save when the version is before 1.0.12.
    void SetLegacyLight(const LegacyLight& light) { m_legacyLight = light; }
    // A "CellObjectInfo" block: the kind count, kind records filled with their index (160 or 176 bytes by
    // the version), then the placement bytes.
    void SetCellObjects(uint32_t kinds, std::vector<uint8_t> placement)
    {
        m_cellKinds = kinds;
        m_cellPlacement = std::move(placement);
    }
    // Bytes of a "SkyBoxInfo" block to add to the map root of the current version (older versions
    // write an empty one).
    void SetSkyBoxInfo(std::vector<uint8_t> bytes) { m_skyBoxInfo = std::move(bytes); }
    // Bytes of a "PathExtra" block to add to the map root.
    void SetPathExtra(std::vector<uint8_t> bytes) { m_pathExtra = std::move(bytes); }
    // A block of another name ("LightInfo" ...) added to the map root as it is.
    void AddRootBlock(std::string name, std::vector<uint8_t> bytes)
    {
        m_rootBlocks.emplace_back(std::move(name), std::move(bytes));
    }
    // The height grid of "FieldExtra": grid X x grid Y heights, row after row (all 0 at first).
    std::vector<float>& FieldHeights();
    // The movement grid Save writes (the map's extent, cells of 100, all passable at first).
    MoveGrid& Grid();

    NiPointer<CsNiNode> Build() const;
    // Writes the map NIF at the path (folders made as needed) and beside it the ground (".xml", the
    // map's square), the movement grid (".emr") and the streams "_BM.cst" (one 4 x 4 image of its
    // colour per leaf with content), "_SM.cst" and "_AM.cst" (white images). False when a file fails.
    bool Save(const std::string& mapPath) const;

private:
    void AddNode(CsNiNode& root, const std::string& key, int32_t column, int32_t row, int32_t span,
                 bool leaf) const;
    bool AnyContent(int32_t column, int32_t row, int32_t span) const;
    // The version-dependent blocks of the map root.
    void AddVersionedBlocks(CsNiNode& root) const;
    std::vector<uint8_t> RootInfoBytes() const;
    std::vector<uint8_t> OldPathBytes() const;
    std::vector<uint8_t> DataBytes(const CsGBTerrainLeaf::sDATA& data, const std::vector<float>& heights) const;

    int32_t m_depth;
    int32_t m_side;
    int32_t m_leavesPerSide;
    std::vector<TestMapLeaf> m_leaves;
    CsGBTerrainRoot::sINFO m_info{};
    std::vector<uint8_t> m_pathExtra;
    std::vector<uint8_t> m_skyBoxInfo;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_rootBlocks;
    std::vector<float> m_field;
    MoveGrid m_grid;
    uint32_t m_version = 65555;
    std::vector<OldPathObstacle> m_oldObstacles;
    std::optional<LegacyLight> m_legacyLight;
    std::optional<uint32_t> m_cellKinds;
    std::vector<uint8_t> m_cellPlacement;
};

} // namespace test
