#include "GeometryTestClasses.h"

#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/object/NifStream.h"

#include <cstring>

namespace test {

NI_IMPLEMENT_RTTI(TestGeometryData, NiGeometryData);
NI_IMPLEMENT_RTTI(TestTexture, NiTexture);

template <class T>
T* EngineCopy(const std::vector<T>& values)
{
    if (values.empty()) {
        return nullptr;
    }
    // The block comes from NiMemAlloc, so it must go back through the engine's allocator, not
    // delete[] or free.
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    // Copies raw bytes without running constructors, so T must be a plain value type; the cast to
    // void* keeps compilers from warning about class types.
    std::memcpy(static_cast<void*>(copy), values.data(), sizeof(T) * values.size());
    return copy;
}

// The header only declares the template, so each element type used by other source files needs an
// explicit instantiation here, or linking fails.
template NiPoint3* EngineCopy(const std::vector<NiPoint3>&);
template NiColorRGBA* EngineCopy(const std::vector<NiColorRGBA>&);
template NiPoint2* EngineCopy(const std::vector<NiPoint2>&);

// Only the vertex count is passed on, cut to 16 bits: give at most 65535 vertices, and normals and
// colours either empty or one per vertex.
TestGeometryData::TestGeometryData(const std::vector<NiPoint3>& vertices, const std::vector<NiPoint3>& normals,
                                   const std::vector<NiColorRGBA>& colors, const std::vector<NiPoint2>& textures,
                                   uint16_t textureSets, uint16_t nbtMethod)
    : NiGeometryData(static_cast<uint16_t>(vertices.size()), EngineCopy(vertices), EngineCopy(normals),
                     EngineCopy(colors), EngineCopy(textures), textureSets, nbtMethod)
{
}

void RegisterGeometryTestClasses()
{
    NifStream::RegisterStreamableClass("TestGeometryData", TestGeometryData::CreateObject);
    NifStream::RegisterStreamableClass("NiAdditionalGeometryData", NiAdditionalGeometryData::CreateObject);
    NifStream::RegisterStreamableClass("TestTexture", TestTexture::CreateObject);
    NifStream::RegisterStreamableClass("NiTexturingProperty", NiTexturingProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiTextureEffect", NiTextureEffect::CreateObject);
}

} // namespace test
