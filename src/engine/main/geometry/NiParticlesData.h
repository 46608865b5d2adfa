#pragma once
// The vertex data of a point-sprite set: per particle a position, optional normal and colour (the
// geometry-data arrays), a radius, a size and an optional rotation (a quaternion, or an angle and an
// axis). The live particles are the first active ones; the particle systems move that count with
// SetActiveVertexCount and RemoveParticle.
//
// Created VOLATILE with no particle arrays. Every array is a NiMemAlloc'd block the data own; the
// setters take them over.

#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/math/NiQuaternion.h"

#include <cstdint>

class NiParticlesData : public NiGeometryData {
    NI_DECLARE_STREAMABLE(NiParticlesData)

public:
    NiParticlesData();  // VOLATILE, no arrays, no particles
    // Takes the vertex arrays (as the geometry-data constructor); VOLATILE, no particle arrays.
    NiParticlesData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                    NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod);
    ~NiParticlesData() override;  // frees the five particle arrays

    // Each frees the array held (unless it is the same) and takes the given one (vertex count entries).
    void SetRadii(float* radii);
    void SetSizes(float* sizes);
    void SetRotations(NiQuaternion* rotations);
    void SetRotationAngles(float* angles);
    void SetRotationAxes(NiPoint3* axes);
    float* GetRadii() const { return m_pfRadii; }
    float* GetSizes() const { return m_pfSizes; }
    NiQuaternion* GetRotations() const { return m_pkRotations; }
    float* GetRotationAngles() const { return m_pfRotationAngles; }
    NiPoint3* GetRotationAxes() const { return m_pkRotationAxes; }

    // --- NiGeometryData operations ---
    void SetActiveVertexCount(uint16_t count) override;  // clamped to the vertex count
    void CalculateNormals() override {}                  // sprites face the camera

    // --- the operation added here ---
    // Moves the last live particle into position `index` (every present array) and drops the live
    // count by one: the particles' order is not kept. An index that is not live changes nothing.
    virtual void RemoveParticle(uint16_t index);

    // --- NiObject operations ---
    // Radii and sizes exist after every load (1.0 when the file has none). Files before 10.3.0.5
    // store rotations as quaternions; they become angles and unit axes.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void FreeParticleArrays();
    template <class T>
    T* LoadOptionalArray(NifStream& stream, uint32_t elementFloats);
    void ConvertRotationsToAngleAxis();

    float* m_pfRadii = nullptr;
    float* m_pfSizes = nullptr;
    NiQuaternion* m_pkRotations = nullptr;
    float* m_pfRotationAngles = nullptr;
    NiPoint3* m_pkRotationAxes = nullptr;
};

using NiParticlesDataPtr = NiPointer<NiParticlesData>;
