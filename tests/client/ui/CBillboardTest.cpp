// Camera-facing world quads: corners in the camera plane, offsets, scale, material writes and the
// visibility test.
#include "WorldQuadTestSupport.h"

#include "client/ui/CBillboard.h"

#include "engine/main/scene/NiMaterialProperty.h"

#include <cmath>

namespace test {
namespace {

using CBillboardTest = WorldQuadTest<UITest>;

constexpr float kPi = 3.14159265358979f;

// Compares each axis on its own with an absolute tolerance of 0.001. A NaN fails too, since its
// comparison is false, and the failure text shows both points.
testing::AssertionResult Near(const NiPoint3& a, const NiPoint3& b)
{
    if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// The pointer leads into the quad's own vertex array, so a later draw of the same quad changes
// what it shows.
const NiPoint3* Corners(const CBillboard& kQuad)
{
    return kQuad.GetShape()->GetModelData()->GetVertices();
}

TEST_F(CBillboardTest, CornersSpanTheHalfSizesInTheCameraPlaneForEveryCameraRotation)
{
    NiMat3 kYaw;
    kYaw.MakeZRotation(kPi / 2.0f);
    NiMat3 kPitch;
    kPitch.MakeYRotation(kPi / 4.0f);
    const NiMat3 akRotations[] = {NiMat3::IDENTITY, kYaw, kPitch};
    // A fixed answer keeps the visibility test from rejecting a quad under one of the rotations,
    // so the corners are judged alone.
    m_kCamera.bVisible = true;
    for (const NiMat3& kRotation : akRotations) {
        m_kCamera.kAxes = kRotation;
        // Column 1 of the axes is the right direction and column 0 is up. With the identity, right
        // is (0, 1, 0) and up is (1, 0, 0), so corner 0 is expected at (-30, -20, 0).
        const NiPoint3 kRight = kRotation.GetCol(1);
        const NiPoint3 kUp = kRotation.GetCol(0);
        CBillboard kQuad;
        kQuad.Init(20.0f, 30.0f, nullptr);
        ASSERT_TRUE(kQuad.DrawPos(1.0f, 2.0f, 3.0f, 0.0f, 0.0f));
        const NiPoint3* pCorner = Corners(kQuad);
        EXPECT_TRUE(Near(pCorner[0], kRight * -20.0f + kUp * -30.0f));
        EXPECT_TRUE(Near(pCorner[1], kRight * 20.0f + kUp * -30.0f));
        EXPECT_TRUE(Near(pCorner[2], kRight * 20.0f + kUp * 30.0f));
        EXPECT_TRUE(Near(pCorner[3], kRight * -20.0f + kUp * 30.0f));
        // Init takes half sizes: 20 and 30 give edges of 40 and 60 units.
        EXPECT_NEAR((pCorner[1] - pCorner[0]).Length(), 40.0f, 1e-3f);
        EXPECT_NEAR((pCorner[3] - pCorner[0]).Length(), 60.0f, 1e-3f);
        // The world position goes into the shape's translation. The corners stay relative to it,
        // which is why the expected corners above leave out (1, 2, 3).
        EXPECT_TRUE(Near(kQuad.GetShape()->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f)));
    }
}

TEST_F(CBillboardTest, WholeTextureCoordinatesRunLeftBottomToLeftTop)
{
    CBillboard kQuad;
    kQuad.Init(20.0f, 30.0f, nullptr);
    const NiPoint2* pUV = kQuad.GetShape()->GetModelData()->GetTextures();
    // V grows downwards, so the two bottom corners have v = 1. The order has to match that of the
    // corners, or the picture would appear turned or mirrored.
    EXPECT_EQ(pUV[0], NiPoint2(0.0f, 1.0f));
    EXPECT_EQ(pUV[1], NiPoint2(1.0f, 1.0f));
    EXPECT_EQ(pUV[2], NiPoint2(1.0f, 0.0f));
    EXPECT_EQ(pUV[3], NiPoint2(0.0f, 0.0f));
    // The corners are rewritten to follow the camera, so the geometry is marked as changing often.
    EXPECT_EQ(kQuad.GetShape()->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
}

TEST_F(CBillboardTest, OffsetsShiftEveryCornerAlongRightAndUp)
{
    NiMat3 kYaw;
    kYaw.MakeZRotation(kPi / 2.0f);
    m_kCamera.kAxes = kYaw;
    m_kCamera.bVisible = true;
    const NiPoint3 kRight = m_kCamera.kAxes->GetCol(1);
    const NiPoint3 kUp = m_kCamera.kAxes->GetCol(0);
    CBillboard kQuad;
    kQuad.Init(20.0f, 30.0f, nullptr);
    kQuad.DrawPos(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    NiPoint3 akCentred[4];
    // The centred corners are copied because the second DrawPos writes into the same array.
    // Without the copy, the shifted corners would be compared with themselves.
    std::copy(Corners(kQuad), Corners(kQuad) + 4, akCentred);
    kQuad.DrawPos(0.0f, 0.0f, 0.0f, 10.0f, 5.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(Corners(kQuad)[i], akCentred[i] + kRight * 10.0f + kUp * 5.0f)) << "corner " << i;
}

TEST_F(CBillboardTest, NegativeScaleDrawsAtItsMagnitude)
{
    m_kCamera.bVisible = true;
    CBillboard kQuad;
    kQuad.Init(20.0f, 30.0f, nullptr);
    // The last two arguments are the alpha, 0.5, and the scale, -2. The sign is dropped both for
    // the shape and for the scale handed to the visibility test, so the two agree on the size.
    EXPECT_TRUE(kQuad.Draw(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, -2.0f));
    EXPECT_FLOAT_EQ(kQuad.GetShape()->GetScale(), 2.0f);
    ASSERT_EQ(m_kCamera.kVisibility.size(), 1u);
    EXPECT_FLOAT_EQ(m_kCamera.kVisibility[0].fScale, 2.0f);
    EXPECT_FLOAT_EQ(kQuad.GetAlpha(), 0.5f);
}

TEST_F(CBillboardTest, ColourAndAlphaReachTheMaterialOnlyWhenTheyChange)
{
    CBillboard kQuad;
    kQuad.Init(20.0f, 30.0f, nullptr);
    auto* pMaterial =
        static_cast<NiMaterialProperty*>(kQuad.GetShape()->GetPropertyByType(NiProperty::TYPE_MATERIAL));
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(kQuad.GetColor(), NiColor(0.98f, 0.98f, 0.98f));
    // The revision number counts writes to the material. It is compared relative to this value
    // because Init may already have written the material.
    const uint32_t uBefore = pMaterial->GetRevisionID();
    kQuad.SetColor(1.0f, 0.0f, 0.0f);
    kQuad.SetColor(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(pMaterial->GetRevisionID(), uBefore + 1) << "the same colour twice writes the material once";
    // The quad's colour is carried by the emittance.
    EXPECT_EQ(pMaterial->GetEmittance(), NiColor(1.0f, 0.0f, 0.0f));
    kQuad.SetAlpha(0.25f);
    kQuad.SetAlpha(0.25f);
    EXPECT_EQ(pMaterial->GetRevisionID(), uBefore + 2);
    EXPECT_FLOAT_EQ(pMaterial->GetAlpha(), 0.25f);
}

TEST_F(CBillboardTest, APointTheVisibilityTestRejectsDrawsNothing)
{
    CBillboard kQuad;
    kQuad.Init(20.0f, 30.0f, nullptr);
    m_kCamera.bVisible = false;
    EXPECT_FALSE(kQuad.DrawPos(5.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty());
    // The point was put to the visibility test once, with the quad's shape, and the refusal came
    // before anything reached the renderer.
    ASSERT_EQ(m_kCamera.kVisibility.size(), 1u);
    EXPECT_EQ(m_kCamera.kVisibility[0].pObject, kQuad.GetShape());

    m_kCamera.bVisible = true;
    // Same quad and same point: the answer alone has changed, so a refused draw leaves the quad
    // usable.
    EXPECT_TRUE(kQuad.DrawPos(5.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_spRenderer->m_kDrawn, (std::vector<const void*>{kQuad.GetShape()}));
}

TEST_F(CBillboardTest, WithoutAVisibilityOperationTheViewVolumeDecides)
{
    // The camera at the origin looks along +x; the volume reaches from 1 to 1000 units.
    NiFrustum kFrustum = m_spCamera->GetViewFrustum();
    // With the far plane at 1000 units, the point at x = 200 lies well inside the depth range. The
    // quad reaches about 36 units from its centre, the root of 20 * 20 + 30 * 30, so at x = -200
    // it is wholly behind the camera.
    kFrustum.m_fFar = 1000.0f;
    m_spCamera->SetViewFrustum(kFrustum);
    CBillboard kQuad;
    kQuad.Init(20.0f, 30.0f, nullptr);
    EXPECT_TRUE(kQuad.DrawPos(200.0f, 0.0f, 0.0f, 0.0f, 0.0f)) << "in front";
    EXPECT_FALSE(kQuad.DrawPos(-200.0f, 0.0f, 0.0f, 0.0f, 0.0f)) << "behind";
    EXPECT_FALSE(kQuad.DrawPos(200.0f, 0.0f, 400.0f, 0.0f, 0.0f)) << "far to the right";
    // The two refused draws add nothing; the single entry is the quad in front.
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), 1u);
}

TEST_F(CBillboardTest, WithoutAWorldCameraNothingIsDrawn)
{
    m_kCamera.kAxes.reset();
    // Visibility is answered with yes, so the refusal can come from the missing camera axes alone.
    m_kCamera.bVisible = true;
    CBillboard kQuad;
    kQuad.Init(20.0f, 30.0f, nullptr);
    EXPECT_FALSE(kQuad.DrawPos(0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty());
}

} // namespace
} // namespace test
