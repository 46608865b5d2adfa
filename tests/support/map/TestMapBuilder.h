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
#include <vector>

namespace test {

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
};

} // namespace test
