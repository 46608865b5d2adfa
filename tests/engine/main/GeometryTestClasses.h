#pragma once
// Test stand-ins for the geometry-data, texturing-property and texture-effect tests: a concrete data
// class (the engine's are abstract until the triangle and line classes exist), a texture that streams
// only its name, and the registration of the classes these tests stream.

#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/image/NiTexture.h"

#include <vector>

namespace test {

class TestGeometryData : public NiGeometryData {
    NI_DECLARE_STREAMABLE(TestGeometryData)

public:
    TestGeometryData() = default;
    // Copies of the given arrays (empty vectors give null arrays) handed over as the data's own.
    TestGeometryData(const std::vector<NiPoint3>& vertices, const std::vector<NiPoint3>& normals,
                     const std::vector<NiColorRGBA>& colors, const std::vector<NiPoint2>& textures,
                     uint16_t textureSets, uint16_t nbtMethod = 0);

    void CalculateNormals() override { ++m_iNormalCalculations; }

    int m_iNormalCalculations = 0;
};

// A texture without an image: its NIF block is the NiObjectNET part (its name tells textures apart).
class TestTexture : public NiTexture {
    NI_DECLARE_STREAMABLE(TestTexture)

public:
    TestTexture() = default;
    explicit TestTexture(const char* name) { SetName(name); }
    uint32_t GetWidth() const override { return 0; }
    uint32_t GetHeight() const override { return 0; }
};

// An engine-allocated copy of `values` (null for none), as the data classes expect arrays.
template <class T>
T* EngineCopy(const std::vector<T>& values);

// Registers the classes above, NiAdditionalGeometryData, NiTexturingProperty and NiTextureEffect with
// the class registry (idempotent).
void RegisterGeometryTestClasses();

} // namespace test
