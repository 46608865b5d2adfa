#pragma once
// Helpers of the collision tests: a streamable object that carries one bounding volume through a
// NIF file (or writes hand-made bytes in its place), stand-in volumes of kinds no class has, and the
// checks of a pair or triangle test asked through the public entry points.

#include "engine/collision/NiBoundingVolume.h"
#include "engine/main/object/NiObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace test {

using VolumePtr = std::unique_ptr<NiBoundingVolume>;

// Its block is a volume block: written from the volume to save, or the raw bytes when they are set,
// and read back with NiBoundingVolume::CreateFromStream into the loaded volume.
class TestVolumeHolder : public NiObject {
    NI_DECLARE_STREAMABLE(TestVolumeHolder)

public:
    ~TestVolumeHolder() override;

    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;

    const NiBoundingVolume* m_pkVolumeToSave = nullptr;  // borrowed
    std::vector<uint8_t> m_kRawBlock;
    NiBoundingVolume* m_pkLoadedVolume = nullptr;  // owned
};

// Writes the volume into a NIF file and reads it back; null when the load made no volume.
VolumePtr ReloadVolume(const NiBoundingVolume& volume);

// Loads a file whose holder block is `block`. Returns whether the load succeeded; `volume` gets what
// it read (null when nothing).
bool LoadVolumeBlock(const std::vector<uint8_t>& block, VolumePtr& volume);

// Little-endian bytes of a volume block, built by hand.
class BlockBytes {
public:
    BlockBytes& I32(int32_t value);
    BlockBytes& U32(uint32_t value);
    BlockBytes& F32(float value);
    BlockBytes& Point(float x, float y, float z) { return F32(x).F32(y).F32(z); }
    const std::vector<uint8_t>& Data() const { return m_kBytes; }

private:
    BlockBytes& Raw(const void* value);
    std::vector<uint8_t> m_kBytes;
};

// A volume that reports any kind number, for the dispatch's guards (the base kind -1, the stream-only
// kind 3, numbers beyond the tables).
class FakeKindVolume : public NiBoundingVolume {
public:
    explicit FakeKindVolume(int kind) : m_iKind(kind) {}
    int GetType() const override { return m_iKind; }
    void UpdateWorldData(const NiBoundingVolume&, const NiTransform&) override {}
    NiBoundingVolume* CreateDefault() const override { return new FakeKindVolume(m_iKind); }
    NiBoundingVolume* Clone() const override { return new FakeKindVolume(m_iKind); }
    void CopyFrom(const NiBoundingVolume&) override {}
    bool IsEqual(const NiBoundingVolume& other) const override { return other.GetType() == m_iKind; }
    void AddViewerStrings(const char*, NiDebugStringList&) const override {}

private:
    int m_iKind;
};

// --- checks of the tests between moving volumes ---

constexpr float EXACT = 1e-5f;   // closed forms
constexpr float SOLVED = 2e-3f;  // contact-time solver

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance, const char* what);

struct ExpectedContact {
    bool overlaps;
    bool contact;
    float time = 0.0f;
    NiPoint3 point;
    NiPoint3 normalA;  // the first operand's (the volume's, against a triangle)
    NiPoint3 normalB;
    float tolerance = EXACT;
};

inline constexpr ExpectedContact NO_TOUCH{false, false, 0.0f, {}, {}, {}, EXACT};

// Checks a first-contact answer: the result, and on contact the outputs.
void ExpectContact(bool contact, float time, const NiPoint3& point, const NiPoint3& normalA, const NiPoint3& normalB,
                   const ExpectedContact& expected);
// Asks PairOverlaps and PairFirstContact (normals wanted) and checks both answers.
void CheckPair(float t, NiBoundingVolume* a, const NiPoint3& velocityA, NiBoundingVolume* b,
               const NiPoint3& velocityB, const ExpectedContact& expected);
// The same with TriangleOverlaps and TriangleFirstContact.
void CheckTriangle(float t, NiBoundingVolume* volume, const NiPoint3& velocity, const NiPoint3 (&corners)[3],
                   const NiPoint3& triangleVelocity, const ExpectedContact& expected);

} // namespace test
