/*
 * Carries bounding volumes through a complete NIF save and load in memory, and checks the answers
 * of overlap and first-contact queries. A holder object is saved as the single top object of a
 * stream, with its block written either from a volume or from raw bytes. A second stream loads the
 * result, and the volume it read is moved out of the loaded holder to the caller. The query checks
 * ask for overlap and first contact separately, so a disagreement between the two shows up.
 */
#include "VolumeTestSupport.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test {

NI_IMPLEMENT_RTTI(TestVolumeHolder, NiObject);

TestVolumeHolder::~TestVolumeHolder()
{
    // Frees the volume only if nobody took it; LoadHolder clears the pointer when it does.
    delete m_pkLoadedVolume;
}

void TestVolumeHolder::LoadFromStream(NifStream& stream)
{
    // The base part is read first because SaveToStream writes it first; the volume's bytes follow
    // directly.
    NiObject::LoadFromStream(stream);
    m_pkLoadedVolume = NiBoundingVolume::CreateFromStream(stream);
}

void TestVolumeHolder::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    // Raw bytes win over a volume when both are set. With neither, only the base part is written,
    // so a load finds no volume data after it.
    if (!m_kRawBlock.empty()) {
        stream.WriteBytes(m_kRawBlock.data(), static_cast<uint32_t>(m_kRawBlock.size()));
    } else if (m_pkVolumeToSave) {
        m_pkVolumeToSave->SaveToStream(stream);
    }
}

namespace {

std::vector<uint8_t> SaveHolder(TestVolumeHolder* holder)
{
    NifStream stream;
    stream.InsertTopObject(holder);
    char* buffer = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    // The bytes are copied out because the stream's buffer is engine memory, which has to go back
    // through NiMemFree.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);
    return bytes;
}

// Loads the file and takes the volume out of its holder.
bool LoadHolder(const std::vector<uint8_t>& file, VolumePtr& volume)
{
    // Clearing first means that a failed load leaves null rather than the caller's earlier volume.
    volume.reset();
    NifStream stream;
    const bool loaded = stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()));
    if (loaded && stream.GetTopObjectCount() == 1) {
        // The cast is unchecked and relies on the file coming from SaveHolder, whose only top
        // object is a TestVolumeHolder.
        auto* holder = static_cast<TestVolumeHolder*>(stream.GetTopObjectAt(0));
        volume.reset(holder->m_pkLoadedVolume);
        // The volume now belongs to the caller. Without this the holder's destructor would delete
        // it a second time.
        holder->m_pkLoadedVolume = nullptr;
    }
    return loaded;
}

} // namespace

VolumePtr ReloadVolume(const NiBoundingVolume& volume)
{
    NiPointer<TestVolumeHolder> holder = new TestVolumeHolder();
    holder->m_pkVolumeToSave = &volume;
    VolumePtr reloaded;
    // A failed load is recorded but does not stop the test, so the caller can still receive null.
    EXPECT_TRUE(LoadHolder(SaveHolder(holder), reloaded));
    return reloaded;
}

bool LoadVolumeBlock(const std::vector<uint8_t>& block, VolumePtr& volume)
{
    NiPointer<TestVolumeHolder> holder = new TestVolumeHolder();
    holder->m_kRawBlock = block;
    // The load result is returned rather than expected, so a test can pass in a block that is
    // meant to fail.
    return LoadHolder(SaveHolder(holder), volume);
}

BlockBytes& BlockBytes::I32(int32_t value)
{
    return Raw(&value);
}

BlockBytes& BlockBytes::U32(uint32_t value)
{
    return Raw(&value);
}

BlockBytes& BlockBytes::F32(float value)
{
    return Raw(&value);
}

BlockBytes& BlockBytes::Raw(const void* value)
{
    // Exactly four bytes are read from the pointer, so callers must pass the address of a 32-bit
    // value.
    uint8_t bytes[4];
    std::memcpy(bytes, value, 4);  // the test machines are little-endian, like the files
    m_kBytes.insert(m_kBytes.end(), bytes, bytes + 4);
    return *this;
}

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void ExpectContact(bool contact, float time, const NiPoint3& point, const NiPoint3& normalA, const NiPoint3& normalB,
                   const ExpectedContact& expected)
{
    // A fatal failure leaves only this function; the calling test carries on with its next
    // statement.
    ASSERT_EQ(contact, expected.contact);
    if (!contact) {
        return;
    }
    EXPECT_NEAR(time, expected.time, expected.tolerance);
    ExpectNear(point, expected.point, expected.tolerance, "point");
    ExpectNear(normalA, expected.normalA, expected.tolerance, "normal A");
    ExpectNear(normalB, expected.normalB, expected.tolerance, "normal B");
}

void CheckPair(float t, NiBoundingVolume* a, const NiPoint3& velocityA, NiBoundingVolume* b,
               const NiPoint3& velocityB, const ExpectedContact& expected)
{
    EXPECT_EQ(NiBoundingVolume::PairOverlaps(t, a, velocityA, b, velocityB), expected.overlaps) << "overlap";
    float time = -1.0f;
    NiPoint3 point;
    // Not a unit vector, so a normal the query leaves unwritten cannot match an expected one.
    NiPoint3 normalA(9, 9, 9);
    NiPoint3 normalB(9, 9, 9);
    // This query runs after the overlap one, so a hit child read after CheckPair comes from the
    // first contact when there is one.
    const bool contact =
        NiBoundingVolume::PairFirstContact(t, a, velocityA, b, velocityB, time, point, true, normalA, normalB);
    ExpectContact(contact, time, point, normalA, normalB, expected);
}

void CheckTriangle(float t, NiBoundingVolume* volume, const NiPoint3& velocity, const NiPoint3 (&corners)[3],
                   const NiPoint3& triangleVelocity, const ExpectedContact& expected)
{
    EXPECT_EQ(NiBoundingVolume::TriangleOverlaps(t, volume, velocity, corners[0], corners[1], corners[2],
                                                 triangleVelocity),
              expected.overlaps)
        << "overlap";
    float time = -1.0f;
    NiPoint3 point;
    NiPoint3 volumeNormal(9, 9, 9);
    NiPoint3 triangleNormal(9, 9, 9);
    const bool contact =
        NiBoundingVolume::TriangleFirstContact(t, volume, velocity, corners[0], corners[1], corners[2],
                                               triangleVelocity, time, point, true, volumeNormal, triangleNormal);
    // The volume takes the place of operand A, so expected.normalA is compared with its normal and
    // normalB with the triangle's.
    ExpectContact(contact, time, point, volumeNormal, triangleNormal, expected);
}

} // namespace test
