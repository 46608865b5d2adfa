/*
 * Checks the single textured, coloured or triangular quad behind a UI control: how it is built,
 * placed, cut, recoloured and drawn. Pixel positions become fractions of the screen, 1024 by 768
 * unless a test sets another size, and pixel rectangles in a picture become fractions of the
 * texture. Most checks read the quad's vertex data after a call, while the renderer's list of
 * drawn objects shows whether it was submitted. Change marks on that data show whether a call
 * rewrote anything, so they are cleared just before the call of interest. Much of the behaviour
 * rests on a stored render offset: an unchanged offset skips the rewrite, and placements reset it
 * to (0, 0).
 */
#include "support/ui/UITestSupport.h"

#include "client/ui/BillboardProperties.h"
#include "client/ui/cSprite.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

namespace test {
namespace {

// Compared values are fractions of the screen or texture. One pixel of 1024 is about 0.001, so
// this tolerance catches errors far smaller than a pixel.
constexpr float kEps = 1e-6f;

class cSpriteTest : public UITest {
protected:
    // The quad's properties in the order they were attached (the list keeps the newest at its head).
    static std::vector<NiProperty*> AttachedProperties(const cSprite& kSprite)
    {
        std::vector<NiProperty*> kOut;
        const NiPropertyList& kList = kSprite.GetScreen()->GetPropertyList();
        // GetNext returns the element at pos and moves pos on, so the loop needs no step of its
        // own.
        for (NiTListIterator pos = kList.GetHeadPos(); pos != nullptr;)
            kOut.push_back(kList.GetNext(pos));
        std::reverse(kOut.begin(), kOut.end());
        return kOut;
    }
    // Null covers three cases alike: no texturing property, no base map, or a base map without a
    // texture. The cast relies on the lookup by type having returned a texturing property.
    static NiTexture* BoundTexture(const cSprite& kSprite)
    {
        auto* pTexturing = static_cast<NiTexturingProperty*>(
            kSprite.GetScreen()->GetPropertyByType(NiProperty::TYPE_TEXTURING));
        return pTexturing != nullptr && pTexturing->GetBaseMap() != nullptr ? pTexturing->GetBaseMap()->GetTexture()
                                                                            : nullptr;
    }
    // Counts by the address of the quad, over everything drawn since the list was last cleared.
    // Two draws of one sprite therefore give 2, and a quad built later at a freed address would
    // inherit old entries.
    size_t DrawCount(const cSprite& kSprite) const
    {
        return size_t(std::count(m_spRenderer->m_kDrawn.begin(), m_spRenderer->m_kDrawn.end(),
                                 static_cast<const void*>(kSprite.GetScreen())));
    }
    // Marks add up until they are cleared. Without this call before the one under test, marks left
    // from building the quad would hide whether it wrote anything.
    static void ClearMarks(cSprite& kSprite) { kSprite.GetScreenData()->ClearChangeMarks(); }
    static uint16_t Marks(const cSprite& kSprite) { return kSprite.GetScreenData()->GetChangeMarks(); }
    // Takes left, top, width and height as screen fractions, with y growing downwards. It also
    // pins the vertex order: 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
    static void ExpectRect(const cSprite& kSprite, float l, float t, float w, float h, const char* what)
    {
        const auto akPos = Positions(kSprite.GetScreenData());
        EXPECT_NEAR(akPos[0].x, l, kEps) << what;
        EXPECT_NEAR(akPos[0].y, t, kEps) << what;
        EXPECT_NEAR(akPos[2].x, l + w, kEps) << what;
        EXPECT_NEAR(akPos[2].y, t + h, kEps) << what;
        EXPECT_NEAR(akPos[1].x, l, kEps) << what;
        EXPECT_NEAR(akPos[1].y, t + h, kEps) << what;
        EXPECT_NEAR(akPos[3].x, l + w, kEps) << what;
        EXPECT_NEAR(akPos[3].y, t, kEps) << what;
    }
    // Unlike ExpectRect, the last two numbers are the right and bottom edges, not a width and
    // height. The corner order is the same.
    static void ExpectUV(const cSprite& kSprite, float l, float t, float r, float b, const char* what)
    {
        const auto akUV = TexCoords(kSprite.GetScreenData());
        EXPECT_NEAR(akUV[0].x, l, kEps) << what;
        EXPECT_NEAR(akUV[0].y, t, kEps) << what;
        EXPECT_NEAR(akUV[1].x, l, kEps) << what;
        EXPECT_NEAR(akUV[1].y, b, kEps) << what;
        EXPECT_NEAR(akUV[2].x, r, kEps) << what;
        EXPECT_NEAR(akUV[2].y, b, kEps) << what;
        EXPECT_NEAR(akUV[3].x, r, kEps) << what;
        EXPECT_NEAR(akUV[3].y, t, kEps) << what;
    }
};

TEST_F(cSpriteTest, QuadCarriesOwnClonesOfTheFourTemplates)
{
    WriteTga("Pic.tga", 64, 32);
    cSprite kA;
    cSprite kB;
    kA.Init(nullptr, 0, 0, 10, 10, "Pic.tga", false, 1.0f, 1.0f, 1.0f, true);
    kB.Init(nullptr, 0, 0, 10, 10, "Pic.tga", false, 1.0f, 1.0f, 1.0f, true);

    const std::vector<NiProperty*> kProps = AttachedProperties(kA);
    ASSERT_EQ(kProps.size(), 4u);
    // A cast to the wrong class gives null, so casting by index checks both the kind of each
    // property and the order in which it was attached.
    auto* pAlpha = NiTypeCastTo<NiAlphaProperty>(kProps[0]);
    auto* pTexturing = NiTypeCastTo<NiTexturingProperty>(kProps[1]);
    auto* pZBuffer = NiTypeCastTo<NiZBufferProperty>(kProps[2]);
    auto* pVertexColor = NiTypeCastTo<NiVertexColorProperty>(kProps[3]);
    ASSERT_NE(pAlpha, nullptr);
    ASSERT_NE(pTexturing, nullptr);
    ASSERT_NE(pZBuffer, nullptr);
    ASSERT_NE(pVertexColor, nullptr);
    EXPECT_EQ(pAlpha->GetFlags(), 237);
    EXPECT_EQ(pAlpha->GetTestRef(), 0);
    ASSERT_NE(pTexturing->GetBaseMap(), nullptr);
    EXPECT_EQ(pTexturing->GetBaseMap()->GetFlags(), 0x3100);
    EXPECT_EQ(pTexturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    EXPECT_EQ(pZBuffer->GetFlags(), 12);
    EXPECT_EQ(pVertexColor->GetFlags(), 16);

    const std::vector<NiProperty*> kOther = AttachedProperties(kB);
    ASSERT_EQ(kOther.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(kProps[i], kOther[i]) << "property " << i << " is each quad's own object";
    // The base map must be separate too. If the clones shared one, a new texture on one sprite
    // would appear on the other.
    EXPECT_NE(pTexturing->GetBaseMap(), NiTypeCastTo<NiTexturingProperty>(kOther[1])->GetBaseMap());

    // Templates gone: the built sprites keep their clones and still draw.
    cSprite::DeleteSharedProperties();
    kA.Render();
    EXPECT_EQ(DrawCount(kA), 1u);
    EXPECT_EQ(AttachedProperties(kA).size(), 4u);
    EXPECT_NE(BoundTexture(kA), nullptr);
}

TEST_F(cSpriteTest, WorldQuadTemplates)
{
    // The templates are global, so this first check holds only if whatever ran earlier in the
    // process deleted them again.
    EXPECT_EQ(GetBillboardAlphaProperty(), nullptr);
    CreateBillboardProperties();
    ASSERT_NE(GetBillboardAlphaProperty(), nullptr);
    EXPECT_EQ(GetBillboardAlphaProperty()->GetFlags(), 237);
    EXPECT_FALSE(GetBillboardAlphaProperty()->GetAlphaTesting());
    EXPECT_EQ(GetBillboardZBufferProperty()->GetFlags(), 13);
    const NiColor& kEmit = GetBillboardMaterialProperty()->GetEmittance();
    EXPECT_FLOAT_EQ(kEmit.r, 0.98f);
    EXPECT_FLOAT_EQ(kEmit.g, 0.98f);
    EXPECT_FLOAT_EQ(kEmit.b, 0.98f);
    EXPECT_FLOAT_EQ(GetBillboardMaterialProperty()->GetAlpha(), 1.0f);
    DeleteBillboardProperties();
    EXPECT_EQ(GetBillboardAlphaProperty(), nullptr);
    EXPECT_EQ(GetBillboardZBufferProperty(), nullptr);
    EXPECT_EQ(GetBillboardMaterialProperty(), nullptr);
}

TEST_F(cSpriteTest, InitBuildsTheQuadAtTheControlsPlace)
{
    WriteTga("Pic.tga", 64, 32);
    cSprite kSprite;
    kSprite.Init(nullptr, 256, 192, 128, 96, "Pic.tga", false, 0.5f, 0.25f, 0.75f, true);
    EXPECT_EQ(kSprite.GetType(), CT_SPRITE);
    EXPECT_STREQ(kSprite.GetFileName(), "Pic.tga");
    EXPECT_FLOAT_EQ(kSprite.GetInvTexWidth(), 1.0f / 64);
    EXPECT_FLOAT_EQ(kSprite.GetInvTexHeight(), 1.0f / 32);

    const NiScreenElementsData* pData = kSprite.GetScreenData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->GetPolygonCount(), 1);
    EXPECT_EQ(pData->GetPolygon(0)->m_usNumVertices, 4);
    EXPECT_EQ(pData->GetPolygon(0)->m_usNumTriangles, 2);
    // The position is 256/1024 and 192/768, both 0.25; the size is 128/1024 and 96/768, both
    // 0.125.
    ExpectRect(kSprite, 0.25f, 0.25f, 0.125f, 0.125f, "rectangle");
    ExpectUV(kSprite, 0.0f, 0.0f, 1.0f, 1.0f, "whole texture");
    NiColorRGBA kColor;
    // Init is given only red, green and blue; the alpha of 1 read from the last vertex is what it
    // fills in itself.
    ASSERT_TRUE(pData->GetColor(0, 3, kColor));
    EXPECT_EQ(kColor, NiColorRGBA(0.5f, 0.25f, 0.75f, 1.0f));
    EXPECT_EQ(kSprite.GetColor(), NiColorRGBA(0.5f, 0.25f, 0.75f, 1.0f));

    auto* pTexture = NiTypeCastTo<NiSourceTexture>(BoundTexture(kSprite));
    ASSERT_NE(pTexture, nullptr);
    const std::string kLoaded = pTexture->GetFilename().CStr();
    EXPECT_NE(kLoaded.find("Pic.tga"), std::string::npos) << kLoaded;
    // Finding the folder at index 0 means that the loaded path begins with it, not merely that it
    // occurs somewhere in the path.
    EXPECT_EQ(kLoaded.find(m_kFolder.Narrow()), 0u) << "the interface folder comes first: " << kLoaded;

    kSprite.Render();
    EXPECT_EQ(DrawCount(kSprite), 1u);

    // Built again: the old quad goes, the new one takes its place.
    NiScreenElementsPtr spOld = kSprite.GetScreen();
    kSprite.InitDefaultColor(nullptr, 0, 0, 16, 16, "Pic.tga", false, true);
    // Holding the old quad keeps its memory in use, so the new one cannot land at the same address
    // and make this comparison fail by chance.
    EXPECT_NE(kSprite.GetScreen(), spOld.Get());
    EXPECT_EQ(spOld->GetRefCount(), 1u) << "only this test still holds the old quad";
    EXPECT_EQ(kSprite.GetColor(), NiColorRGBA(0.98f, 0.98f, 0.98f, 1.0f));
}

TEST_F(cSpriteTest, PictureSubRectangleAndScaledPlacement)
{
    WriteTga("Sheet.tga", 64, 32);
    // The screen size has to be set before the sprite is built, because Init turns pixels into
    // screen fractions with the size current at that moment.
    SetScreen(1280, 1024);
    cSprite kSprite;
    kSprite.InitParentUV(nullptr, 512, 384, 64, 32, 16, 8, 48, 24, "Sheet.tga", true, 1.0f, 1.0f, 1.0f, true);
    // With scaling on, the position follows the screen: 512 * 1280/1024 = 640 and 384 * 1024/768 =
    // 512. The size stays 64 by 32 pixels, so its screen fraction is taken from the new screen
    // alone.
    EXPECT_EQ(kSprite.GetClient(), (CsPoint{640, 512}));
    ExpectRect(kSprite, 0.5f, 0.5f, 64.0f / 1280, 32.0f / 1024, "scaled rectangle");
    // Pixels (16, 8) to (48, 24) of a 64 by 32 picture: 16/64 and 8/32 give 0.25, 48/64 and 24/32
    // give 0.75.
    ExpectUV(kSprite, 0.25f, 0.25f, 0.75f, 0.75f, "pixel rectangle");
}

TEST_F(cSpriteTest, MissingOrUnnamablePictureStillBuildsAndDraws)
{
    cSprite kMissing;
    kMissing.Init(nullptr, 0, 0, 10, 10, "NoSuchFile.tga", false, 1.0f, 1.0f, 1.0f, true);
    // Without a loaded picture there is no size to invert, so both values are 0. Pixel rectangles
    // scaled by them would collapse to a point.
    EXPECT_EQ(kMissing.GetInvTexWidth(), 0.0f);
    EXPECT_EQ(kMissing.GetInvTexHeight(), 0.0f);
    kMissing.Render();
    EXPECT_EQ(DrawCount(kMissing), 1u);

    // Folder + name past 259 characters: not loaded under a cut name, built without a picture.
    const std::string kLong(300, 'x');
    WriteTga("Pic.tga", 8, 8);
    cSprite kLongName;
    kLongName.Init(nullptr, 0, 0, 10, 10, (kLong + ".tga").c_str(), false, 1.0f, 1.0f, 1.0f, true);
    EXPECT_EQ(BoundTexture(kLongName), nullptr);
    EXPECT_EQ(kLongName.GetInvTexWidth(), 0.0f);
    kLongName.Render();
    EXPECT_EQ(DrawCount(kLongName), 1u);
}

TEST_F(cSpriteTest, RenderAtRewritesOnlyWhenTheOffsetChanges)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 100, 50, 20, 10, 1.0f, 0.0f, 0.0f, 1.0f, false);
    ClearMarks(kSprite);

    // The offset is added to the control's own position: 100 + 10 = 110 across and 50 down.
    kSprite.RenderAt(10, 0);
    EXPECT_EQ(Marks(kSprite) & NiGeometryData::VERTEX_MASK, NiGeometryData::VERTEX_MASK);
    ExpectRect(kSprite, 110.0f / 1024, 50.0f / 768, 20.0f / 1024, 10.0f / 768, "offset (10, 0)");
    EXPECT_EQ(kSprite.GetRenderOffset(), (CsPoint{10, 0}));
    ClearMarks(kSprite);
    kSprite.RenderAt(10, 0);
    EXPECT_EQ(Marks(kSprite), 0) << "the same offset again costs nothing";
    EXPECT_EQ(DrawCount(kSprite), 2u) << "but draws both times";

    // A placement writes the quad at the new position without any offset, so the stored offset has
    // to become (0, 0) to match it.
    kSprite.SetPos(200, 60);
    EXPECT_EQ(kSprite.GetRenderOffset(), (CsPoint{0, 0}));
    ExpectRect(kSprite, 200.0f / 1024, 60.0f / 768, 20.0f / 1024, 10.0f / 768, "placed at the new position");
    ClearMarks(kSprite);
    kSprite.RenderAt(0, 0);
    EXPECT_EQ(Marks(kSprite), 0) << "offset (0, 0) after a placement costs nothing";
    // This is the same offset as before the move. Had SetPos left (10, 0) stored, the call would
    // look unchanged and the sprite would be drawn 10 pixels too far left.
    kSprite.RenderAt(10, 0);
    EXPECT_NE(Marks(kSprite) & NiGeometryData::VERTEX_MASK, 0) << "rewritten after SetPos";
    ExpectRect(kSprite, 210.0f / 1024, 60.0f / 768, 20.0f / 1024, 10.0f / 768, "offset after the move");
}

TEST_F(cSpriteTest, SizedAndTextureCoordinateForms)
{
    WriteTga("Pic.tga", 64, 64);
    cSprite kSprite;
    kSprite.Init(nullptr, 0, 0, 32, 32, "Pic.tga", false, 1.0f, 1.0f, 1.0f, true);

    // The sprite sits at (0, 0), so the offset (4, 4) is also its place on screen. The new size
    // replaces the 32 by 32 given to Init and stays for later calls.
    kSprite.RenderUV(4, 4, 16, 16, 0.25f, 0.25f, 0.5f, 0.5f);
    EXPECT_EQ(kSprite.GetSize(), (CsPoint{16, 16})) << "RenderUV stores the size";
    ExpectUV(kSprite, 0.25f, 0.25f, 0.5f, 0.5f, "first RenderUV");
    ClearMarks(kSprite);
    kSprite.RenderUV(4, 4, 16, 16, 0.25f, 0.25f, 0.75f, 0.5f);
    EXPECT_EQ(Marks(kSprite), 0);
    ExpectUV(kSprite, 0.25f, 0.25f, 0.5f, 0.5f, "a new right alone keeps the old right");
    // A caller that wants another right edge has to change something that is compared as well;
    // here the left goes from 0.25 to 0.5, and the right of 0.75 is then written too.
    kSprite.RenderUV(4, 4, 16, 16, 0.5f, 0.25f, 0.75f, 0.5f);
    ExpectUV(kSprite, 0.5f, 0.25f, 0.75f, 0.5f, "a new left rewrites");

    kSprite.RenderAtUV(8, 8, 0.0f, 0.0f, 0.5f, 1.0f);
    ExpectUV(kSprite, 0.0f, 0.0f, 0.5f, 1.0f, "RenderAtUV");
    // The size of 16 by 16 comes from the RenderUV calls above, as RenderAtUV takes an offset and
    // texture edges but no size.
    ExpectRect(kSprite, 8.0f / 1024, 8.0f / 768, 16.0f / 1024, 16.0f / 768, "RenderAtUV keeps the size");

    kSprite.RenderSize(1, 2, 40, 20);
    EXPECT_EQ(kSprite.GetSize(), (CsPoint{40, 20}));
    ExpectRect(kSprite, 1.0f / 1024, 2.0f / 768, 40.0f / 1024, 20.0f / 768, "RenderSize");
    ClearMarks(kSprite);
    kSprite.RenderSize(1, 2, 40, 20);
    EXPECT_EQ(Marks(kSprite), 0);

    kSprite.SetUV(0.5f, 0.5f, 1.0f, 1.0f);
    ExpectUV(kSprite, 0.5f, 0.5f, 1.0f, 1.0f, "SetUV with a new origin");
    // Right and bottom differ from the call before, but the origin does not, and nothing is
    // written. The order of the two calls therefore matters.
    kSprite.SetUV(0.5f, 0.5f, 0.75f, 0.75f);
    ExpectUV(kSprite, 0.5f, 0.5f, 1.0f, 1.0f, "SetUV with the same origin keeps the coordinates");
}

TEST_F(cSpriteTest, FloatPlacementKeepsTheFraction)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 0, 0, 20, 10, 1.0f, 1.0f, 1.0f, 1.0f, false);
    // A nonzero offset is stored first, so that the (0, 0) found after SetPosF shows a real reset
    // and not just the starting value.
    kSprite.RenderAt(3, 3);
    kSprite.SetPosF(10.7f, 20.2f);
    // The control stores whole pixels, so 10.7 and 20.2 are cut to 10 and 20, while the quad is
    // placed from the uncut values. Rebuilding the rectangle from the stored position would lose
    // the fraction.
    EXPECT_EQ(kSprite.GetClient(), (CsPoint{10, 20}));
    EXPECT_EQ(kSprite.GetRenderOffset(), (CsPoint{0, 0}));
    ExpectRect(kSprite, 10.7f / 1024, 20.2f / 768, 20.0f / 1024, 10.0f / 768, "SetPosF");

    kSprite.SetPosSizeF(1.5f, 2.5f, 30.9f, 40.1f);
    // Sizes are cut in the same way: 30.9 by 40.1 is stored as 30 by 40, though the quad keeps the
    // full values.
    EXPECT_EQ(kSprite.GetSize(), (CsPoint{30, 40}));
    ExpectRect(kSprite, 1.5f / 1024, 2.5f / 768, 30.9f / 1024, 40.1f / 768, "SetPosSizeF");

    kSprite.SetPosSize(5, 6, 7, 8);
    ExpectRect(kSprite, 5.0f / 1024, 6.0f / 768, 7.0f / 1024, 8.0f / 768, "SetPosSize");
}

TEST_F(cSpriteTest, RotationAboutTheCentreMovesItEachCall)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 100, 100, 40, 20, 1.0f, 1.0f, 1.0f, 1.0f, false);

    kSprite.SetRotationCentre(0.0f);
    // The call moves the stored position by half the size, (20, 10), and uses that point as the
    // pivot. The quad spans half the size to each side of it and so stays where it was.
    EXPECT_EQ(kSprite.GetClient(), (CsPoint{120, 110}));
    ExpectRect(kSprite, 100.0f / 1024, 100.0f / 768, 40.0f / 1024, 20.0f / 768, "unrotated about the centre");
    kSprite.SetRotationCentre(0.0f);
    EXPECT_EQ(kSprite.GetClient(), (CsPoint{140, 120})) << "the centre moved by half the size again";
    // The pivot is now (140, 120), so the quad starts at (120, 110). Calling this once per frame
    // would make the sprite wander unless it is placed again in between.
    ExpectRect(kSprite, 120.0f / 1024, 110.0f / 768, 40.0f / 1024, 20.0f / 768, "second call");

    kSprite.SetPos(100, 100);
    EXPECT_EQ(kSprite.GetClient(), (CsPoint{100, 100})) << "a placement ends the shift";

    // A quarter turn: (-a, -b) goes to (b, -a).
    kSprite.SetRotation(std::numbers::pi_v<float> / 2, 20.0f, 10.0f);
    // The pivot is (100, 100), with a = 20 and b = 10. The top-left corner (-20, -10) goes to (10,
    // -20), which is pixel (110, 80); the bottom-right (20, 10) goes to (-10, 20), which is (90,
    // 120). On screen that is a clockwise turn.
    const auto akPos = Positions(kSprite.GetScreenData());
    EXPECT_NEAR(akPos[0].x, 110.0f / 1024, 1e-5f);
    EXPECT_NEAR(akPos[0].y, 80.0f / 768, 1e-5f);
    EXPECT_NEAR(akPos[2].x, 90.0f / 1024, 1e-5f);
    EXPECT_NEAR(akPos[2].y, 120.0f / 768, 1e-5f);
}

// One row of the clip table. The clip bounds and the expected left and width are screen fractions,
// the expected uL and uR texture fractions. When drawn is false the last four are not read and
// stand at 0.
struct ClipCase {
    const char* what;
    uint32_t flags;
    float clipLeft, clipRight;
    bool drawn;
    float l, w, uL, uR;
};

TEST_F(cSpriteTest, HorizontalClip)
{
    // A 1000 by 500 screen keeps the fractions simple: x is (95 + 5)/1000 = 0.1, the width
    // 100/1000 = 0.1, and the top and height are both 50/500 = 0.1.
    SetScreen(1000, 500);
    // The sprite spans 0.1 .. 0.2 when drawn at offset (5, 0).
    const ClipCase kCases[] = {
        {"no bound active", 0, 0.15f, 0.15f, true, 0.1f, 0.1f, 0.0f, 1.0f},
        {"left bound inside", cSprite::CLIP_LEFT, 0.125f, 0.0f, true, 0.125f, 0.075f, 0.25f, 1.0f},
        {"left bound left of the sprite", cSprite::CLIP_LEFT, 0.05f, 0.0f, true, 0.1f, 0.1f, 0.0f, 1.0f},
        {"right bound inside", cSprite::CLIP_RIGHT, 0.0f, 0.175f, true, 0.1f, 0.075f, 0.0f, 0.75f},
        {"both bounds", cSprite::CLIP_LEFT | cSprite::CLIP_RIGHT, 0.125f, 0.175f, true, 0.125f, 0.05f, 0.25f, 0.75f},
        {"left bound right of the right edge", cSprite::CLIP_LEFT, 0.25f, 0.0f, false, 0, 0, 0, 0},
        {"left bound on the right edge", cSprite::CLIP_LEFT, 0.2f, 0.0f, false, 0, 0, 0, 0},
        {"right bound left of the left edge", cSprite::CLIP_RIGHT, 0.0f, 0.05f, false, 0, 0, 0, 0},
    };
    for (const ClipCase& c : kCases) {
        // Each pass builds a fresh sprite whose quad may reuse the freed address of the last one.
        // As draws are counted by address, old entries would spoil the count.
        m_spRenderer->m_kDrawn.clear();
        cSprite kSprite;
        kSprite.InitColor(nullptr, 95, 50, 100, 50, 1.0f, 1.0f, 1.0f, 1.0f, false);
        kSprite.SetClip(c.flags, c.clipLeft, c.clipRight);
        // The cut is worked out only when the offset changes. After building the stored offset is
        // (0, 0), so the bounds must be set first and a different offset passed.
        kSprite.RenderAtClipped(5, 0);
        if (c.drawn) {
            EXPECT_EQ(DrawCount(kSprite), 1u) << c.what;
            EXPECT_EQ(kSprite.GetRenderOffset(), (CsPoint{5, 0})) << c.what;
            ExpectRect(kSprite, c.l, 0.1f, c.w, 0.1f, c.what);
            // The texture is cut in the same proportion as the rectangle. With a left bound of
            // 0.125, (0.125 - 0.1)/0.1 = 0.25 of the picture is lost, so u starts at 0.25 and the
            // width shrinks to 0.075.
            ExpectUV(kSprite, c.uL, 0.0f, c.uR, 1.0f, c.what);
        } else {
            // A bound exactly on the far edge leaves a width of zero and counts as fully cut, the
            // same as one beyond it.
            EXPECT_EQ(DrawCount(kSprite), 0u) << c.what;
            EXPECT_EQ(kSprite.GetRenderOffset(), (CsPoint{0, 0})) << c.what << ": the offset is reset";
            // The next call at the same offset recomputes instead of drawing the stale rectangle.
            kSprite.SetClip(0, 0.0f, 0.0f);
            // The offset is the same (5, 0) as in the call that drew nothing. It is recomputed
            // only because that call reset the stored offset, and with no bounds the full
            // rectangle comes back.
            kSprite.RenderAtClipped(5, 0);
            EXPECT_EQ(DrawCount(kSprite), 1u) << c.what;
            ExpectRect(kSprite, 0.1f, 0.1f, 0.1f, 0.1f, c.what);
        }
    }
}

TEST_F(cSpriteTest, ClippedAtAnUnchangedOffsetOnlyDraws)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 0, 0, 100, 50, 1.0f, 1.0f, 1.0f, 1.0f, false);
    kSprite.RenderAtClipped(5, 0);
    ClearMarks(kSprite);
    kSprite.RenderAtClipped(5, 0);
    EXPECT_EQ(Marks(kSprite), 0);
    EXPECT_EQ(DrawCount(kSprite), 2u);
}

TEST_F(cSpriteTest, HiddenAndDeletedSpritesDrawNothing)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f, false);
    kSprite.SetVisible(false);
    ClearMarks(kSprite);
    // Visibility stops the draw but not the bookkeeping, so a sprite shown again later already has
    // its rectangle for the latest offset.
    kSprite.RenderAt(10, 0);
    kSprite.Render();
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty());
    EXPECT_NE(Marks(kSprite) & NiGeometryData::VERTEX_MASK, 0) << "a hidden sprite still keeps its rectangle";

    kSprite.SetVisible(true);
    kSprite.SetClip(cSprite::CLIP_LEFT, 0.5f, 0.0f);
    // After Delete there is no quad, so every call below has to get by without one. The control's
    // own state, such as its position, can still change.
    kSprite.Delete();
    EXPECT_EQ(kSprite.GetScreen(), nullptr);
    EXPECT_EQ(kSprite.GetClipFlags(), 0u);
    kSprite.Render();
    kSprite.RenderAt(3, 3);
    kSprite.RenderAtClipped(4, 4);
    kSprite.RenderUV(1, 1, 2, 2, 0.0f, 0.0f, 1.0f, 1.0f);
    kSprite.SetPos(5, 5);
    kSprite.SetColorA(1.0f, 0.0f, 0.0f, 0.5f);
    // On a live quad this would move the position by half the size. The (5, 5) found below shows
    // that without a quad the shift is left out.
    kSprite.SetRotationCentre(1.0f);
    kSprite.ChangeTexture("Pic.tga");
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty());
    EXPECT_EQ(kSprite.GetClient(), (CsPoint{5, 5})) << "the control itself still moves";
}

TEST_F(cSpriteTest, ColourIsWrittenOnlyWhenItChanges)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 0, 0, 10, 10, 0.2f, 0.4f, 0.6f, 0.5f, false);
    NiColorRGBA kColor;
    ASSERT_TRUE(kSprite.GetScreenData()->GetColor(0, 0, kColor));
    EXPECT_EQ(kColor, NiColorRGBA(0.2f, 0.4f, 0.6f, 0.5f)) << "a half-transparent solid colour";
    EXPECT_FLOAT_EQ(kSprite.GetInvTexWidth(), 1.0f) << "over a 1x1 texture";
    ASSERT_NE(BoundTexture(kSprite), nullptr);

    ClearMarks(kSprite);
    // All three calls repeat the current colour through different entry points; each has to see
    // that nothing changes and leave the data unmarked.
    kSprite.SetAlpha(0.5f);
    kSprite.SetColorA(0.2f, 0.4f, 0.6f, 0.5f);
    kSprite.SetColor(0.2f, 0.4f, 0.6f);
    EXPECT_EQ(Marks(kSprite), 0);
    kSprite.SetColor(1.0f, 0.0f, 0.0f);
    // Equality rather than a mask test: a colour change must mark only the colours, not the
    // positions or texture coordinates.
    EXPECT_EQ(Marks(kSprite), NiGeometryData::COLOR_MASK);
    ASSERT_TRUE(kSprite.GetScreenData()->GetColor(0, 2, kColor));
    EXPECT_EQ(kColor, NiColorRGBA(1.0f, 0.0f, 0.0f, 0.5f)) << "SetColor keeps the alpha";
    kSprite.SetAlpha(0.25f);
    ASSERT_TRUE(kSprite.GetScreenData()->GetColor(0, 1, kColor));
    EXPECT_EQ(kColor, NiColorRGBA(1.0f, 0.0f, 0.0f, 0.25f));
}

TEST_F(cSpriteTest, ChangingTheTexture)
{
    WriteTga("Small.tga", 64, 32);
    WriteTga("Big.tga", 128, 128);
    cSprite kSprite;
    kSprite.Init(nullptr, 0, 0, 10, 10, "Small.tga", false, 1.0f, 1.0f, 1.0f, true);
    NiTexture* pFirst = BoundTexture(kSprite);

    // Null means no change: the sprite keeps the texture it already has.
    kSprite.ChangeTexture(nullptr);
    EXPECT_EQ(BoundTexture(kSprite), pFirst);

    kSprite.ChangeTexture("Big.tga");
    EXPECT_NE(BoundTexture(kSprite), pFirst);
    EXPECT_FLOAT_EQ(kSprite.GetInvTexWidth(), 1.0f / 128);
    EXPECT_STREQ(kSprite.GetFileName(), "Small.tga") << "the stored file name stays";

    kSprite.ChangeTextureUV("Small.tga", 16, 8, 32, 16);
    EXPECT_FLOAT_EQ(kSprite.GetInvTexHeight(), 1.0f / 32);
    // The pixel rectangle is divided by the new picture's 64 by 32. With the 128 by 128 of the
    // previous texture it would be 0.125, 0.0625, 0.25 and 0.125, so the new size must be in place
    // before the coordinates are worked out.
    ExpectUV(kSprite, 0.25f, 0.25f, 0.5f, 0.5f, "ChangeTextureUV");

    NiTexturePtr spTexture = BoundTexture(kSprite);
    cSprite kTarget;
    kTarget.InitRenderTarget(nullptr, 10, 10, 5, 5, false, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(BoundTexture(kTarget), nullptr);
    EXPECT_EQ(kTarget.GetInvTexWidth(), 0.0f);
    // The target was built 5 by 5 and without a texture. Handing it one also sets the control's
    // size and rewrites the quad, with its position kept.
    kTarget.ChangeTextureObj(64, 32, spTexture);
    EXPECT_EQ(BoundTexture(kTarget), spTexture.Get());
    EXPECT_EQ(kTarget.GetSize(), (CsPoint{64, 32}));
    ExpectRect(kTarget, 10.0f / 1024, 10.0f / 768, 64.0f / 1024, 32.0f / 768, "ChangeTextureObj places the quad");
    EXPECT_FLOAT_EQ(kTarget.GetInvTexWidth(), 1.0f / 64);
}

TEST_F(cSpriteTest, StencilVariantsAttachTheStencilLast)
{
    NiStencilPropertyPtr spStencil = new NiStencilProperty();
    cSprite kSprite;
    kSprite.InitStencil(nullptr, 0, 0, 10, 10, "Mask.tga", false, spStencil, 1.0f, 1.0f, 1.0f);
    std::vector<NiProperty*> kProps = AttachedProperties(kSprite);
    ASSERT_EQ(kProps.size(), 5u);
    // The stencil property is not cloned, so a change to it reaches every sprite that was given
    // it; the second sprite below takes the same object.
    EXPECT_EQ(kProps[4], spStencil.Get()) << "the given property itself, after the four clones";

    cSprite kTarget;
    kTarget.InitRenderTargetStencil(nullptr, 0, 0, 10, 10, false, spStencil, 1.0f, 1.0f, 1.0f);
    kProps = AttachedProperties(kTarget);
    ASSERT_EQ(kProps.size(), 5u);
    EXPECT_EQ(kProps[4], spStencil.Get());
}

TEST_F(cSpriteTest, TrianglePlacedByRenderTriangle)
{
    cSprite kTriangle;
    kTriangle.InitTriangle(0.0f, 0.0f, 0.0f, 0.5f);
    const NiScreenElementsData* pData = kTriangle.GetScreenData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->GetPolygon(0)->m_usNumVertices, 3);
    EXPECT_EQ(pData->GetPolygon(0)->m_usNumTriangles, 1);
    const std::vector<NiProperty*> kProps = AttachedProperties(kTriangle);
    ASSERT_EQ(kProps.size(), 2u) << "alpha and vertex colour only";
    EXPECT_NE(NiTypeCastTo<NiAlphaProperty>(kProps[0]), nullptr);
    EXPECT_NE(NiTypeCastTo<NiVertexColorProperty>(kProps[1]), nullptr);
    NiColorRGBA kColor;
    ASSERT_TRUE(pData->GetColor(0, 2, kColor));
    EXPECT_EQ(kColor, NiColorRGBA(0.0f, 0.0f, 0.0f, 0.5f));

    // The three points are pixel offsets from the base (512, 384). The second lands at (512, 768),
    // which is (0.5, 1), and the third at (0, 384), which is (0, 0.5).
    kTriangle.RenderTriangle(512.0f, 384.0f, NiPoint2(0, 0), NiPoint2(0, 384), NiPoint2(-512, 0));
    const NiPoint3* pVertices = pData->GetVertices();
    EXPECT_FLOAT_EQ(pVertices[0].x, 0.5f);
    EXPECT_FLOAT_EQ(pVertices[0].y, 0.5f);
    EXPECT_FLOAT_EQ(pVertices[1].x, 0.5f);
    EXPECT_FLOAT_EQ(pVertices[1].y, 1.0f);
    EXPECT_FLOAT_EQ(pVertices[2].x, 0.0f);
    EXPECT_FLOAT_EQ(pVertices[2].y, 0.5f);
    EXPECT_EQ(DrawCount(kTriangle), 1u);
}

TEST_F(cSpriteTest, ResetDeviceFollowsANewScreenSize)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 512, 384, 64, 32, 1.0f, 1.0f, 1.0f, 1.0f, true);
    // Leaves a nonzero stored offset, so that the reset by ResetDevice can be seen.
    kSprite.RenderAt(5, 5);
    SetScreen(1280, 1024);
    // The quad holds fractions of the old screen until this call. The scaled position is worked
    // out anew, 512 to 640 and 384 to 512, and the unscaled 64 by 32 size is divided by the new
    // screen size.
    kSprite.ResetDevice();
    EXPECT_EQ(kSprite.GetClient(), (CsPoint{640, 512}));
    EXPECT_EQ(kSprite.GetRenderOffset(), (CsPoint{0, 0}));
    ExpectRect(kSprite, 0.5f, 0.5f, 64.0f / 1280, 32.0f / 1024, "re-placed for the new screen");
}

} // namespace
} // namespace test
