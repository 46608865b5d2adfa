// Render entries: the factory and its pools, the outline size written from the camera distance (once
// per change, never for an unknown distance, again after a refused write), and the blur ring.
#include "MapTestSupport.h"

#include "support/engine/EngineMemory.h"

#include "client/map/CGeometry.h"
#include "client/map/sNODE_SHADER.h"

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <cmath>
#include <cstring>

using namespace map_test;

namespace {

// Drives render entries through creation, drawing and release, and reads the results back from the
// recorded shader constants and the renderer's list of drawn geometry. Entries are built on a
// small scene of one skinned and one rigid triangle under a common root. Much of what is tested is
// state that outlives a single call: the pools that reuse released entries, the last outline size
// written, and the matrices kept for blur. Tests therefore overwrite a constant with a marker
// first when they need to see that nothing was written.
uint32_t Bits(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern without converting the number: 1.0f becomes 0x3F800000, not 1.
    // AddBlur takes its three effect values in this form.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class GeometryEntry : public MapTest {
protected:
    GeometryEntry()
    {
        m_spRoot = Node("Root");
        NiNode* bone = Node("Bone");
        m_spRoot->AttachChild(bone);
        m_pSkinned = SkinnedTriangle("Skinned", m_spRoot, bone);
        m_pRigid = Triangle("Rigid");
        m_spRoot->AttachChild(m_pSkinned);
        m_spRoot->AttachChild(m_pRigid);
        m_spRoot->Update(0.0f);
    }

    // An outline entry on the rigid triangle at the distance and alpha.
    CGeometry* Outline(float distance, float alpha = 1.0f)
    {
        // The caller owns the entry and hands it back with ReleaseGeometryEntry.
        CGeometry* entry = CreateGeometryEntry(m_pRigid, CGeometry::MESH_OUTLINE);
        entry->SetGeometry(m_pRigid);
        entry->SetAlpha(alpha);
        entry->SetDistance(distance);
        return entry;
    }

    // Holds the scene alive; the two raw pointers below stay valid because their triangles are
    // attached to this root.
    NiPointer<NiNode> m_spRoot;
    NiTriShape* m_pSkinned = nullptr;
    NiTriShape* m_pRigid = nullptr;
};

TEST_F(GeometryEntry, AReleasedPooledEntryIsTheNextOneOfItsType)
{
    for (int32_t type : {0, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        CGeometry* first = CreateGeometryEntry(m_pSkinned, type);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetType(), type);
        ReleaseGeometryEntry(first);
        // Getting the same address back shows the reuse. It also means that a pointer kept after
        // release may soon refer to somebody else's entry.
        EXPECT_EQ(CreateGeometryEntry(m_pSkinned, type), first);
        ReleaseGeometryEntry(first);
    }
}

TEST_F(GeometryEntry, AReleasedTerrainEntryIsDeleted)
{
    // Counted after the fixture has built its scene, so the difference is the entry alone: one
    // block more while it lives, none after release.
    const uint64_t before = test::LiveEngineBlocks();
    CGeometry* terrain = CreateGeometryEntry(m_pRigid, CGeometry::TR);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->GetType(), CGeometry::TR);
    EXPECT_EQ(test::LiveEngineBlocks(), before + 1);
    ReleaseGeometryEntry(terrain);
    EXPECT_EQ(test::LiveEngineBlocks(), before);
}

TEST_F(GeometryEntry, UnknownTypesMakeNoEntry)
{
    EXPECT_EQ(CreateGeometryEntry(m_pRigid, 6), nullptr);
    EXPECT_EQ(CreateGeometryEntry(m_pRigid, -1), nullptr);
}

TEST_F(GeometryEntry, AReleasedEntryKeepsNoGeometryFlagsOrEffects)
{
    CGeometry* entry = Outline(300.0f, 0.5f);
    entry->SetShaderValue(2);
    entry->AddBlur(Bits(1.0f), Bits(2.0f), Bits(3.0f), 3);
    ASSERT_NE(entry->GetBlurRecord(), nullptr);
    ReleaseGeometryEntry(entry);
    // Reading the entry after its release works here because an outline entry goes back to its
    // pool and its memory stays; a terrain entry would be gone.
    EXPECT_EQ(entry->GetNiGeometry(), nullptr);
    EXPECT_EQ(entry->GetFlags(), 0u);
    EXPECT_EQ(entry->GetAlpha(), 1.0f);
    EXPECT_EQ(entry->GetShaderValue(), 0);
    EXPECT_EQ(entry->GetBlurRecord(), nullptr);
}

TEST_F(GeometryEntry, OutlineSizeIsTheLogOfTheClampedDistanceFactor)
{
    struct Case {
        float distance;
        float size;
    };
    // The sizes 1.5 and 4.7 are the two ends of the clamp, and 750 falls between them with 3.0.
    // The constant receives the logarithm, so that row writes about 1.0986, with the alpha in the
    // second component.
    for (const Case& row : {Case{100.0f, 1.5f}, Case{750.0f, 3.0f}, Case{2000.0f, 4.7f}}) {
        SCOPED_TRACE(row.distance);
        CGeometry* entry = Outline(row.distance, 0.75f);
        entry->Render();
        const std::array<float, 4> written = m_kConstants.OutLineSize();
        EXPECT_NEAR(written[0], std::log(row.size), 1e-5f);
        EXPECT_EQ(written[1], 0.75f);
        EXPECT_EQ(written[2], 0.0f);
        EXPECT_EQ(written[3], 0.0f);
        ReleaseGeometryEntry(entry);
    }
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Rigid", "Rigid", "Rigid"}));
}

TEST_F(GeometryEntry, EqualDistanceAndAlphaWriteTheOutlineSizeOnce)
{
    CGeometry* first = Outline(300.0f);
    CGeometry* second = Outline(300.0f);
    first->Render();
    // The marker puts -7 in the first component. It survives the second entry's draw, so the
    // remembered size is shared between entries and not kept per entry.
    m_kConstants.MarkOutLineSize();
    second->Render();
    EXPECT_EQ(m_kConstants.OutLineSize()[0], -7.0f);
    // A change of alpha alone, at the same distance, is enough to cause a new write.
    second->SetAlpha(0.5f);
    second->Render();
    EXPECT_EQ(m_kConstants.OutLineSize()[1], 0.5f);
    EXPECT_EQ(m_pRenderer->m_kDrawn.size(), 3u);
    ReleaseGeometryEntry(first);
    ReleaseGeometryEntry(second);
}

TEST_F(GeometryEntry, AnUnknownDistanceLeavesTheOutlineSizeAlone)
{
    for (float distance : {-1.0f, 0.0f}) {
        m_kConstants.MarkOutLineSize();
        CGeometry* entry = Outline(distance);
        entry->Render();
        EXPECT_EQ(m_kConstants.OutLineSize()[0], -7.0f) << distance;
        ReleaseGeometryEntry(entry);
    }
    EXPECT_EQ(m_pRenderer->m_kDrawn.size(), 2u) << "the geometry is drawn all the same";
}

TEST_F(GeometryEntry, ARefusedOutlineSizeIsWrittenByTheNextDraw)
{
    CGeometry* entry = Outline(750.0f);
    // With the constant unregistered the write is refused, though the draw still happens.
    NiShaderRegistry::ReleaseGlobalConstant(NiSharedString("OutLineSize"));
    entry->Render();
    EXPECT_EQ(m_pRenderer->m_kDrawn.size(), 1u) << "drawing goes on without the constant";
    const float zero[4] = {};
    NiShaderRegistry::AddGlobalConstant(NiSharedString("OutLineSize"), NiShaderAttributeInfo::ATTRIB_TYPE_POINT4, 16,
                                        zero);
    // Distance and alpha are unchanged since the refused write. Had that attempt been remembered
    // as done, this draw would skip the write and the constant would stay at the zeros just
    // registered.
    entry->Render();
    EXPECT_NEAR(m_kConstants.OutLineSize()[0], std::log(3.0f), 1e-5f);
    ReleaseGeometryEntry(entry);
}

TEST_F(GeometryEntry, TheBlurRingSendsSlotZeroUntilFullThenTheOldestMatrix)
{
    CGeometry* entry = Outline(300.0f);
    // With a length of 3, frames 1 to 3 fill the ring and each sends the first matrix, x = 1.
    // Frame 4 replaces frame 1, the oldest left is frame 2, and x = 2 is sent.
    entry->AddBlur(Bits(0.25f), Bits(0.5f), Bits(0.75f), 3);
    std::vector<float> sentFrames;
    for (int frame = 1; frame <= 4; ++frame) {
        m_pRigid->SetTranslate(NiPoint3(static_cast<float>(frame), 0.0f, 0.0f));
        // Carries the new local translation into the world transform, which is what the draw
        // records.
        m_spRoot->Update(0.0f);
        entry->Render();
        // Element 12 is the x translation of the 4 by 4 world matrix; element 15, checked below,
        // is its constant 1.
        sentFrames.push_back(m_kConstants.LastWorld()[12]);
    }
    EXPECT_EQ(sentFrames, (std::vector<float>{1.0f, 1.0f, 1.0f, 2.0f}));
    EXPECT_EQ(m_kConstants.LastWorld()[15], 1.0f);
    EXPECT_EQ(m_kConstants.BlurEffect(), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 0.0f}));
    ReleaseGeometryEntry(entry);
}

TEST_F(GeometryEntry, ABlurRingLengthOutsideTheAcceptedRangeAddsNoRecord)
{
    CGeometry* entry = Outline(300.0f);
    // Zero, the largest unsigned value and 1025 are all refused, leaving the entry without a
    // record and still drawable.
    for (uint32_t length : {0u, 0xFFFFFFFFu, 1025u}) {
        entry->AddBlur(Bits(1.0f), Bits(1.0f), Bits(1.0f), length);
        EXPECT_EQ(entry->GetBlurRecord(), nullptr) << length;
    }
    entry->Render();
    EXPECT_EQ(m_pRenderer->m_kDrawn.size(), 1u);
    ReleaseGeometryEntry(entry);
}

TEST_F(GeometryEntry, AFullAlphaClearsTheDeferredBitUnlessTheGeometryBlends)
{
    CGeometry* entry = Outline(300.0f, 0.5f);
    // The bit is set by hand, so its absence afterwards must come from SetAlpha.
    entry->SetFlags(entry->GetFlags() | CGeometry::FLAG_ALPHA);
    entry->SetAlpha(1.0f);
    EXPECT_EQ(entry->GetFlags() & CGeometry::FLAG_ALPHA, 0u);
    ReleaseGeometryEntry(entry);

    Blend(m_pRigid);
    CGeometry* blended = Outline(300.0f, 1.0f);
    EXPECT_NE(blended->GetFlags() & CGeometry::FLAG_ALPHA, 0u);
    // Going down to 0.4 and back to 1 takes the same path that clears the bit above; blending
    // geometry keeps it.
    blended->SetAlpha(0.4f);
    blended->SetAlpha(1.0f);
    EXPECT_NE(blended->GetFlags() & CGeometry::FLAG_ALPHA, 0u);
    ReleaseGeometryEntry(blended);
}

TEST_F(GeometryEntry, ResettingTheShaderEffectDropsEffectsAndColourMode)
{
    CGeometry* entry = Outline(300.0f);
    entry->SetShaderValue(1);
    entry->AddBlur(Bits(1.0f), Bits(1.0f), Bits(1.0f), 2);
    entry->ResetShaderEffect();
    EXPECT_EQ(entry->GetShaderValue(), 0);
    EXPECT_EQ(entry->GetColorMode(), 0);
    EXPECT_EQ(entry->GetBlurRecord(), nullptr);
    // Unlike a release, the reset leaves the geometry in place, so the entry can go on being
    // drawn.
    EXPECT_EQ(entry->GetGeometry(), m_pRigid);
    ReleaseGeometryEntry(entry);
}

} // namespace
