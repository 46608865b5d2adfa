// Small engine operations: the frustum's debug text, exact colour equality, the float-pair savers
// in both byte orders and the selective-update helpers of scene objects.
#include "SceneTestClasses.h"

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiFrustum.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/object/NiStreamFloatPair.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace test {
namespace {

// Saves (1.5, -2.25) and (0.125, 3e5) twice: through the pair savers, or as four Write(float).
class FloatPairObject : public NiObject {
    NI_DECLARE_RTTI

public:
    explicit FloatPairObject(bool usePairSavers) : m_bUsePairSavers(usePairSavers) {}

    // Both branches must write the same four floats in the same order after the base part. Then
    // two saved files can differ only through the way the pair savers encode a float.
    void SaveToStream(NifStream& stream) override
    {
        NiObject::SaveToStream(stream);
        const float second[2] = {0.125f, 3e5f};
        if (m_bUsePairSavers) {
            NiStreamSaveFloatPair(NiPoint2(1.5f, -2.25f), stream);
            NiStreamSaveFloatPairAt(second, stream);
        } else {
            stream.Write(1.5f);
            stream.Write(-2.25f);
            stream.Write(second[0]);
            stream.Write(second[1]);
        }
    }

private:
    bool m_bUsePairSavers;
};

NI_IMPLEMENT_RTTI(FloatPairObject, NiObject);

// Saves a file with one top object into memory. The byte order is set before SaveBuffer, and the
// buffer it hands back is copied into the vector and then released with NiMemFree.
std::vector<uint8_t> Save(bool usePairSavers, bool littleEndian)
{
    NifStream stream;
    stream.SetSaveAsLittleEndian(littleEndian);
    stream.InsertTopObject(new FloatPairObject(usePairSavers));
    char* bytes = nullptr;
    uint32_t size = 0;
    // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(stream.SaveBuffer(bytes, size));
    std::vector<uint8_t> saved(bytes, bytes + size);
    NiMemFree(bytes);
    return saved;
}

bool Contains(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern)
{
    return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end();
}

// Records which selective pass ran, with its time.
class SelectiveRecorder : public TestLeaf {
public:
    SelectiveRecorder() : TestLeaf("recorder", NiBound()) {}
    // Neither override calls its base, so a pass leaves the leaf's bound and transform alone. The
    // codes 1 and 2 are the ones the test cases list as expected.
    void UpdateSubtreeSelected(float time) override { m_kCalls.push_back({1, time}); }
    void UpdateSubtreeRigid(float time) override { m_kCalls.push_back({2, time}); }

    std::vector<std::pair<int, float>> m_kCalls;  // 1 selected, 2 rigid
};

} // namespace
} // namespace test

TEST(NiFrustum, TheDebugStringListsNearFarAndTheFourSides)
{
    // The arguments run left, right, top, bottom, near, far, ortho, while the text puts near and
    // far first.
    const NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f, false);
    char* text = frustum.GetDebugString("m_kViewFrustum");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "m_kViewFrustum = (N=1,F=1000,L=-1,R=1,T=1,B=-1,O=0)");
    // The text is a fresh allocation that the caller has to release, once for each call.
    NiMemFree(text);

    NiFrustum ortho(true);
    EXPECT_TRUE(ortho.m_bOrtho);
    // Only the near plane is changed, so the far plane of 2 and the sides of 0.5 in the text below
    // are what the one-argument constructor sets.
    ortho.m_fNear = 0.5f;
    text = ortho.GetDebugString("");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, " = (N=0.5,F=2,L=-0.5,R=0.5,T=0.5,B=-0.5,O=1)");
    NiMemFree(text);
    EXPECT_FALSE(NiFrustum(false).m_bOrtho);
}

TEST(NiColorRGBA, EqualsComparesEveryComponentExactly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        NiColorRGBA other;
        bool equal;
    };
    const NiColorRGBA red(1.0f, 0.0f, 0.0f, 1.0f);
    // Alpha 0.999 against 1 rules out a loose tolerance, and -0.0 against 0.0 shows that values
    // are compared, not bit patterns.
    const Case cases[] = {
        {NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), true},
        {NiColorRGBA(1.0f, 0.0f, 0.0f, 0.999f), false},
        {NiColorRGBA(1.0f, -0.0f, 0.0f, 1.0f), true},
        {NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), false},
        {NiColorRGBA(1.0f, nan, 0.0f, 1.0f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(red.Equals(c.other), c.equal) << c.other.r << "," << c.other.g << "," << c.other.a;
    }
    // Comparing the object with itself catches a shortcut on equal addresses or a raw memory
    // compare, as either would answer true.
    const NiColorRGBA withNan(nan, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(withNan.Equals(withNan)) << "a NaN equals nothing, itself included";
}

TEST(NiStreamSaveFloatPair, WritesTheSameBytesAsTheStreamsOwnFloatWrites)
{
    // Whole files are compared, so this also covers the second pair, which the byte patterns below
    // do not look for.
    for (bool little : {true, false}) {
        EXPECT_EQ(test::Save(true, little), test::Save(false, little)) << (little ? "little-endian" : "big-endian");
    }
    // Each component in the stream's byte order: 1.5 is 3F C0 00 00, -2.25 is C0 10 00 00.
    EXPECT_TRUE(test::Contains(test::Save(true, true), {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x10, 0xC0}));
    EXPECT_TRUE(test::Contains(test::Save(true, false), {0x3F, 0xC0, 0x00, 0x00, 0xC0, 0x10, 0x00, 0x00}));
}

TEST(NiAVObject, UpdateSelectedByFlagsPicksThePassTheFlagsAsk)
{
    struct Case {
        uint16_t flags;
        int expected;  // 0 none, 1 selected, 2 rigid
    };
    // The rigid bit alone asks for nothing; it only turns a requested update from pass 1 into pass
    // 2. The transforms bit leaves the choice at pass 1.
    const Case cases[] = {
        {0, 0},
        {NiAVObject::SELECTIVE_RIGID_MASK, 0},
        {NiAVObject::SELECTIVE_UPDATE_MASK, 1},
        {NiAVObject::SELECTIVE_UPDATE_MASK | NiAVObject::SELECTIVE_RIGID_MASK, 2},
        {NiAVObject::SELECTIVE_UPDATE_MASK | NiAVObject::SELECTIVE_XFORMS_MASK, 1},
    };
    for (const Case& c : cases) {
        // A new leaf for each case starts with an empty call list, so the size check counts this
        // case's calls alone.
        NiPointer<test::SelectiveRecorder> leaf = new test::SelectiveRecorder();
        leaf->SetFlags(c.flags);
        leaf->UpdateSelectedByFlags(2.5f);
        if (c.expected == 0) {
            EXPECT_TRUE(leaf->m_kCalls.empty()) << "flags " << c.flags;
        } else {
            ASSERT_EQ(leaf->m_kCalls.size(), 1u) << "flags " << c.flags;
            EXPECT_EQ(leaf->m_kCalls[0].first, c.expected) << "flags " << c.flags;
            EXPECT_EQ(leaf->m_kCalls[0].second, 2.5f);
        }
    }
}

TEST(NiAVObject, UpdateIfRequestedRunsTheSelectiveUpdateAndTheParentsBound)
{
    NiNodePtr parent = new NiNode();
    NiPointer<test::SelectiveRecorder> leaf = new test::SelectiveRecorder();
    parent->AttachChild(leaf);
    // The bound is set by hand. The recorder's passes compute nothing, so it is still there when
    // the parent gathers its children's bounds.
    leaf->SetWorldBound(NiBound(NiPoint3(1.0f, 2.0f, 3.0f), 4.0f));

    // Without the request nothing may happen: no pass on the leaf, and the parent keeps its radius
    // of 0 although the child already has one of 4.
    leaf->UpdateIfRequested(1.0f, false);
    EXPECT_TRUE(leaf->m_kCalls.empty());
    EXPECT_EQ(parent->GetWorldBound().GetRadius(), 0.0f);

    leaf->UpdateIfRequested(1.0f, true);
    ASSERT_EQ(leaf->m_kCalls.size(), 1u);
    EXPECT_EQ(leaf->m_kCalls[0], std::make_pair(1, 1.0f));
    // With a single child the parent's bound is simply the child's, centre (1, 2, 3) and radius 4.
    EXPECT_EQ(parent->GetWorldBound().GetRadius(), 4.0f) << "the parent took the child's bound";
    EXPECT_EQ(parent->GetWorldBound().GetCenter(), NiPoint3(1.0f, 2.0f, 3.0f));
}
