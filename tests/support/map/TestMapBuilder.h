#pragma once
// The map builder of the world-engine tests: a map root (CsNiNode) whose first child is the template
// terrain mesh, with the blocks the terrain reads: the header ("RootInfo", current version), a node
// block per quadtree node and a "_data" block per leaf, written as the map tool writes them.
//
//     test::TestMapBuilder map(1);                 // depth 1: 2 x 2 leaves
//     map.Leaf(1, 0).texture = 7;
//     NiPointer<CsNiNode> root = map.Build();

#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsNiNode.h"

#include "engine/main/object/NiPointer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

struct TestMapLeaf {
    bool content = true;        // false: no "_data" block and no content in its node block
    uint16_t texture = 0;       // the geometry's "%d_TBase" number
    uint32_t objectCount = 0;
    std::vector<float> heights; // empty: one height per template vertex, 10 x the vertex index
    size_t cutBytes = 0;        // the "_data" block is written this many bytes short
};

class TestMapBuilder {
public:
    static constexpr float LEAF_SIZE = 1000.0f;

    // A depth up to 7 (the header says what is asked, also depths the tree refuses); the template mesh
    // has side x side vertices.
    explicit TestMapBuilder(int32_t depth, int32_t side = 17);

    int32_t LeavesPerSide() const { return m_leavesPerSide; }
    int32_t VertexCount() const { return m_side * m_side; }
    TestMapLeaf& Leaf(int32_t column, int32_t row);
    // The header as written into "RootInfo".
    CsGBTerrainRoot::sINFO& Info() { return m_info; }

    // Bytes of a "PathExtra" block to add to the map root.
    void SetPathExtra(std::vector<uint8_t> bytes) { m_pathExtra = std::move(bytes); }

    NiPointer<CsNiNode> Build() const;

private:
    void AddNode(CsNiNode& root, const std::string& key, int32_t column, int32_t row, int32_t span,
                 bool leaf) const;
    bool AnyContent(int32_t column, int32_t row, int32_t span) const;

    int32_t m_depth;
    int32_t m_side;
    int32_t m_leavesPerSide;
    std::vector<TestMapLeaf> m_leaves;
    CsGBTerrainRoot::sINFO m_info{};
    std::vector<uint8_t> m_pathExtra;
};

} // namespace test
