/*
 * Builds a small drawable scene in code and asks the standard material to describe it. The free
 * functions make the parts: a one-triangle shape, a skin for it and texture maps. StandardScene
 * starts with a plain shape and empty property and effect states, and its Add methods and
 * Texturing fill those states. Compute then passes shape, skin and states to the material, so
 * whatever a test wants described has to be added before that call.
 */
#include "StandardMaterialScene.h"

#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/image/NiTextureTransform.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/material/NiStandardFragmentLibrary.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

namespace test {

namespace {

// Fills the fresh memory by assignment without constructing the elements, so T has to be a plain
// value type.
template <class T>
T* EngineArray(size_t count, const T& value)
{
    auto* array = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    for (size_t i = 0; i < count; ++i) {
        array[i] = value;
    }
    return array;
}

} // namespace

NiPointer<NiTriShape> MakeShape(const ShapeSpec& spec)
{
    constexpr uint16_t VERTICES = 3;
    NiPoint3* positions = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * VERTICES));
    positions[0] = NiPoint3(0, 0, 0);
    positions[1] = NiPoint3(1, 0, 0);
    positions[2] = NiPoint3(0, 1, 0);
    NiPoint3* normals = nullptr;
    if (spec.normals) {
        // Normals, binormals and tangents share one array, so tangents triple its length: 3 * 3 =
        // 9 vectors instead of 3, all set to (0, 0, 1).
        normals = EngineArray<NiPoint3>(spec.tangents ? 3 * VERTICES : VERTICES, NiPoint3(0, 0, 1));
    }
    NiColorRGBA* colors = spec.colors ? EngineArray<NiColorRGBA>(VERTICES, NiColorRGBA(1, 1, 1, 1)) : nullptr;
    NiPoint2* uvs = spec.uvSets ? EngineArray<NiPoint2>(size_t{VERTICES} * spec.uvSets, NiPoint2(0, 0)) : nullptr;
    // Filled with zeros first; the next two writes turn it into the indices 0, 1, 2.
    uint16_t* triangle = EngineArray<uint16_t>(3, 0);
    triangle[1] = 1;
    triangle[2] = 2;
    return new NiTriShape(VERTICES, positions, normals, colors, uvs, spec.uvSets, spec.tangents ? 0x1000 : 0, 1,
                          triangle);
}

void AddSkin(NiTriShape* shape, uint16_t bones)
{
    NiPointer<NiSkinData> skin = new NiSkinData(bones, NiTransform());
    // Every bone gets weight 1 on all three vertices, so no vertex can do without any bone. The
    // weights are not normalised: with 4 bones each vertex sums to 4.
    for (uint16_t b = 0; b < bones; ++b) {
        const NiSkinData::BoneVertData weights[3] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
        skin->SetBoneVertData(b, 3, weights);
    }
    NiSkinPartitionPtr partition = new NiSkinPartition();
    // Both limits equal the bone count, which leaves room for all bones in one partition. The
    // casts narrow to 8 bits, so bones must not exceed 255.
    EXPECT_TRUE(partition->MakePartitions(shape->GetShapeData(), skin, static_cast<uint8_t>(bones),
                                          static_cast<uint8_t>(bones), true));
    NiSkinInstancePtr instance = new NiSkinInstance(skin, nullptr, nullptr);
    instance->SetSkinPartition(partition);
    shape->SetSkinInstance(instance);
}

NiTexturingProperty::Map* MakeMap(uint32_t uvSet, bool transformed)
{
    return new NiTexturingProperty::Map(new NiSourceTexture(), uvSet, NiTexturingProperty::WRAP_S_WRAP_T,
                                        NiTexturingProperty::FILTER_BILERP,
                                        transformed ? new NiTextureTransform() : nullptr);
}

StandardScene::StandardScene()
    : m_spShape(MakeShape({})),
      m_spProperties(new NiPropertyState()),
      m_spEffects(new NiDynamicEffectState()),
      m_spMaterial(new NiStandardMaterial(NiFragmentLibraryPtr(CreateStandardFragmentLibrary()), false))
{
}

NiTexturingProperty* StandardScene::Texturing()
{
    // Created on first use and added to the property state once; later calls return the same
    // object, so several maps can be set on it.
    if (!m_spTexturing) {
        m_spTexturing = new NiTexturingProperty();
        AddProperty(m_spTexturing);
    }
    return m_spTexturing;
}

NiDynamicEffect* StandardScene::AddLight(uint8_t effectType)
{
    NiDynamicEffect* light = nullptr;
    switch (effectType) {
    case NiDynamicEffect::POINT_LIGHT:
        light = new NiPointLight();
        break;
    case NiDynamicEffect::DIR_LIGHT:
        light = new NiDirectionalLight();
        break;
    // Any value other than point or directional ends up as a spot light.
    default:
        light = new NiSpotLight();
        break;
    }
    m_kEffects.emplace_back(light);
    m_spEffects->AddEffect(light);
    return light;
}

NiTextureEffect* StandardScene::AddTextureEffect(uint32_t textureType, uint32_t coordinateGeneration, bool clipped)
{
    auto* effect = new NiTextureEffect();
    effect->SetTextureType(textureType);
    effect->SetTextureCoordGen(coordinateGeneration);
    effect->SetClippingPlaneEnable(clipped);
    effect->SetEffectTexture(new NiSourceTexture());
    m_kEffects.emplace_back(effect);
    m_spEffects->AddEffect(effect);
    return effect;
}

NiStandardMaterialDescriptor StandardScene::Compute()
{
    NiMaterialDescriptor computed;
    // The skin instance is the one AddSkin put on the shape. A failed expectation does not stop
    // here, so the descriptor is still copied and returned.
    EXPECT_TRUE(m_spMaterial->ComputeDescriptor(m_spShape, m_spShape->GetSkinInstance(), m_spProperties,
                                                m_spEffects, computed));
    NiStandardMaterialDescriptor descriptor;
    descriptor.CopyFrom(computed);
    return descriptor;
}

} // namespace test
