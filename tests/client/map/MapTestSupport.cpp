/*
 * Builds small scene-graph models for the world-engine tests and sets up the renderer and shader
 * constants those tests draw with. The model builders mostly return bare engine pointers, which a
 * parent node or a smart pointer has to take over. The constants live in the global shader
 * registry, so the engine writes them during a draw and a test reads them back by name. The
 * fixture ties these together: it makes its renderer before a test and empties the geometry pools
 * before letting that renderer go.
 */
#include "MapTestSupport.h"

#include "support/animation/AnimatedModel.h"
#include "support/animation/SkinnedModel.h"

#include "client/map/CGeometry.h"

#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/geometry/NiSkinPartition.h"

#include <cstring>
#include <filesystem>

namespace map_test {

NiTriShape* Triangle(const char* name, float depth)
{
    NiTriShape* shape = test::NamedTriangle(name);
    shape->SetTranslate(NiPoint3(depth, 0.0f, 0.0f));
    return shape;
}

NiTriShape* SkinnedTriangle(const char* name, NiNode* root, NiNode* bone)
{
    NiTriShape* shape = Triangle(name);
    NiSkinInstance* skin = test::MakeSkinInstance(root, bone);
    skin->SetSkinPartition(new NiSkinPartition());
    shape->SetSkinInstance(skin);
    return shape;
}

NiPointer<NiNode> Sphere(const NiPoint3& centre, float radius, bool appCulled)
{
    NiPointer<NiNode> object = new NiNode();
    object->SetWorldBound(NiBound(centre, radius));
    object->SetAppCulled(appCulled);
    return object;
}

NiNode* Node(const char* name, std::initializer_list<NiAVObject*> children)
{
    auto* node = new NiNode();
    node->SetName(NiSharedString(name));
    for (NiAVObject* child : children)
        node->AttachChild(child);
    return node;
}

bool SaveModelFile(const char* szPath, NiNode* pRoot)
{
    std::filesystem::create_directories(std::filesystem::path(szPath).parent_path());
    // Holds a reference during the write. A root fresh from Node() has no other owner and is
    // deleted on return, so a caller that needs it afterwards must keep its own smart pointer.
    NiPointer<NiNode> spRoot = pRoot;
    return test::WriteNifFile(szPath, {spRoot.Get()});
}

NiPointer<NiNode> NodeWithBlock(const char* szName, const std::vector<uint8_t>& kBytes)
{
    NiPointer<NiNode> spNode = new NiNode;
    auto* pBlock = new NiBinaryExtraData;
    pBlock->SetValue(static_cast<uint32_t>(kBytes.size()), kBytes.data());
    spNode->AddExtraData(szName, pBlock);
    return spNode;
}

void Blend(NiAVObject* pObject)
{
    auto* alpha = new NiAlphaProperty();
    alpha->SetAlphaBlending(true);
    pObject->AddProperty(alpha);
}

namespace {

// The three arrays run in parallel: one index gives a constant's name, type and size in bytes,
// such as 16 floats of 4 bytes, 64, for the matrix.
constexpr const char* kNames[] = {"OutLineSize", "LastWorld", "BlurEffect"};
constexpr uint32_t kTypes[] = {NiShaderAttributeInfo::ATTRIB_TYPE_POINT4, NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX4,
                               NiShaderAttributeInfo::ATTRIB_TYPE_POINT4};
constexpr uint32_t kSizes[] = {16, 64, 16};

// Returns zeros when the constant is missing, has no data or is smaller than N floats, so an
// all-zero result does not prove that a draw wrote zeros. A larger constant yields its first N
// floats.
template <size_t N> std::array<float, N> Read(const char* name)
{
    std::array<float, N> values{};
    uint32_t size = 0;
    const void* data = nullptr;
    if (NiShaderRegistry::GetGlobalConstant(NiSharedString(name), size, data) && data != nullptr && size >= N * 4)
        std::memcpy(values.data(), data, N * 4);
    return values;
}

} // namespace

WorldConstants::WorldConstants()
{
    // Sixteen floats cover the largest constant, so one array can serve as the initial value of
    // all three.
    const float zero[16] = {};
    for (size_t i = 0; i < 3; ++i)
        NiShaderRegistry::AddGlobalConstant(NiSharedString(kNames[i]), kTypes[i], kSizes[i], zero);
}

WorldConstants::~WorldConstants()
{
    for (const char* name : kNames)
        NiShaderRegistry::ReleaseGlobalConstant(NiSharedString(name));
}

std::array<float, 4> WorldConstants::OutLineSize() const { return Read<4>("OutLineSize"); }
std::array<float, 16> WorldConstants::LastWorld() const { return Read<16>("LastWorld"); }
std::array<float, 4> WorldConstants::BlurEffect() const { return Read<4>("BlurEffect"); }

void WorldConstants::MarkOutLineSize() const
{
    // Differs from both the initial zeros and the zeros of a failed read, so reading -7 back means
    // nothing has written the constant since.
    const float marker[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
    NiShaderRegistry::SetGlobalConstant(NiSharedString("OutLineSize"), sizeof marker, marker);
}

MapTest::MapTest()
{
    m_pRenderer = new test::TestRenderer();
    m_spRenderer = m_pRenderer;
    // What a renderer's start-up does: its standard material is the default one.
    m_pRenderer->SetDefaultMaterial(m_pRenderer->GetInitialDefaultMaterial());
    // The cache outlives a single test, so it is reset here to keep an earlier test's outline size
    // from affecting this one.
    ResetOutlineSizeCache();
}

// The pools are emptied while the renderer is still held. Members then go in reverse order of
// declaration, so the constants are released before the fixture drops its registry.
MapTest::~MapTest()
{
    DestroyGeometryPools();
    m_spRenderer = nullptr;
}

std::vector<std::string> MapTest::DrawnNames() const
{
    std::vector<std::string> names;
    // The recorded pointers are untyped, so this needs each one to be a NiTriShape that is still
    // alive. A shape recorded twice is listed twice.
    for (const void* drawn : m_pRenderer->m_kDrawn)
        names.emplace_back(static_cast<const char*>(static_cast<const NiTriShape*>(drawn)->GetName()));
    return names;
}

} // namespace map_test
