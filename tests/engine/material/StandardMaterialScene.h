#pragma once
// Scenes for the standard-material tests, built in code: a triangle with the vertex data asked for,
// the property and effect states it is drawn with, lights and texture effects, and the standard
// material over the standard fragment library.

#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiStandardMaterialDescriptor.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/material/NiStandardMaterial.h"

#include <cstdint>
#include <vector>

class NiTextureEffect;

namespace test {

struct ShapeSpec {
    bool normals = true;
    bool tangents = false;  // binormals and tangents after the normals
    bool colors = false;
    uint16_t uvSets = 1;
};

NiPointer<NiTriShape> MakeShape(const ShapeSpec& spec);

// A skin instance whose one partition uses `bones` bones for the shape's three vertices.
void AddSkin(NiTriShape* shape, uint16_t bones);

NiTexturingProperty::Map* MakeMap(uint32_t uvSet, bool transformed = false);

// Everything a descriptor is computed from; the states hold what the test adds.
struct StandardScene {
    StandardScene();

    void AddProperty(NiProperty* property) { m_spProperties->SetProperty(property); }
    // A texturing property (modulate) the maps go into.
    NiTexturingProperty* Texturing();
    NiDynamicEffect* AddLight(uint8_t effectType);  // 2 point, 3 directional, 4 spot
    NiTextureEffect* AddTextureEffect(uint32_t textureType, uint32_t coordinateGeneration, bool clipped = false);
    // The descriptor of the shape (true from the material).
    NiStandardMaterialDescriptor Compute();

    std::vector<NiPointer<NiDynamicEffect>> m_kEffects;  // declared first: they outlive the effect state
    NiPointer<NiTriShape> m_spShape;
    NiPropertyStatePtr m_spProperties;
    NiDynamicEffectStatePtr m_spEffects;
    NiPointer<NiTexturingProperty> m_spTexturing;
    NiStandardMaterialPtr m_spMaterial;
};

} // namespace test
