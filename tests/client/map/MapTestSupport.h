#pragma once
// Fixtures of the world-engine tests: small models built from engine objects (rigid and skinned
// triangles under named nodes), the three global shader constants the world engine writes (registered
// for a test's lifetime and read back), and a fixture with the recording renderer and a test shader
// registry installed.

#include "support/engine/TestRenderer.h"
#include "support/engine/TestShaderRegistry.h"

#include "engine/main/scene/NiNode.h"
#include "engine/main/geometry/NiTriShape.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace map_test {

// A one-triangle shape named `name` placed at x = depth.
NiTriShape* Triangle(const char* name, float depth = 0.0f);
// The same with a one-bone skin instance (bone: `bone`, root `root`) and a skin partition: what the
// world engine calls skinned geometry.
NiTriShape* SkinnedTriangle(const char* name, NiNode* root, NiNode* bone);
// A bare node with the world bound (centre, radius) and the app-cull flag; never updated, so the bound stays.
NiPointer<NiNode> Sphere(const NiPoint3& centre, float radius, bool appCulled = false);
// A node named `name` holding the children in order.
NiNode* Node(const char* name, std::initializer_list<NiAVObject*> children = {});
// Marks the shape alpha-blended (an alpha property with blending on).
void Blend(NiAVObject* pObject);
// Writes the model as a NIF file at the path, its folders made as needed.
bool SaveModelFile(const char* szPath, NiNode* pRoot);
// A node holding a binary extra-data block of the bytes under the name (a map root with one block).
NiPointer<NiNode> NodeWithBlock(const char* szName, const std::vector<uint8_t>& kBytes);

// Registers "OutLineSize", "LastWorld" and "BlurEffect" while it lives.
class WorldConstants {
public:
    WorldConstants();
    ~WorldConstants();
    WorldConstants(const WorldConstants&) = delete;
    WorldConstants& operator=(const WorldConstants&) = delete;

    std::array<float, 4> OutLineSize() const;
    std::array<float, 16> LastWorld() const;
    std::array<float, 4> BlurEffect() const;
    // Sets "OutLineSize" to a marker that no draw writes.
    void MarkOutLineSize() const;
};

// The recording renderer (current), a test shader registry, the three constants and a fresh outline
// cache; the geometry pools are emptied afterwards.
class MapTest : public testing::Test {
protected:
    MapTest();
    ~MapTest() override;

    // The drawn shapes' names in order.
    std::vector<std::string> DrawnNames() const;

    // The registry first: the constants are registered with it.
    NiPointer<test::TestShaderRegistry> m_spRegistry = new test::TestShaderRegistry();
    test::TestRenderer* m_pRenderer = nullptr;
    WorldConstants m_kConstants;

private:
    NiPointer<NiRenderer> m_spRenderer;
};

} // namespace map_test
