/*
 * Checks how an image cuts its texture into a grid of cells, which cell it shows, and what its
 * mouse pass returns. A typical test writes a TGA, initialises a 32 x 32 image from it, cuts the
 * grid with SetTexToken and then picks a cell through SetState or one of the render calls. Results
 * are read back from the screen data: texture coordinates tell the cell, change marks tell whether
 * the quad was rewritten, and the renderer's list tells what was drawn. Marks stay until cleared,
 * so they are cleared just before the step being measured.
 */
#include "support/ui/UITestSupport.h"

#include "client/ui/CCursor.h"
#include "client/ui/cImage.h"

namespace test {
namespace {

constexpr float kEps = 1e-6f;

class cImageTest : public UITest {
protected:
    void Build(cImage& kImage, const char* pcFile, uint16_t width, uint16_t height)
    {
        WriteTga(pcFile, width, height);
        kImage.Init(nullptr, 0, 0, 32, 32, pcFile, false, 1.0f, 1.0f, 1.0f, true);
    }
    static void ExpectCell(const cImage& kImage, float l, float t, float r, float b, const char* what)
    {
        // Corner 0 is the left top and corner 2 the right bottom, so these two fix the whole
        // rectangle.
        const auto akUV = TexCoords(kImage.GetScreenData());
        EXPECT_NEAR(akUV[0].x, l, kEps) << what;
        EXPECT_NEAR(akUV[0].y, t, kEps) << what;
        EXPECT_NEAR(akUV[2].x, r, kEps) << what;
        EXPECT_NEAR(akUV[2].y, b, kEps) << what;
    }
};

TEST_F(cImageTest, TypeAnswers)
{
    cImage kImage;
    EXPECT_EQ(kImage.GetType(), CT_SPRITE);
    EXPECT_EQ(kImage.GetImageType(), 3);
    EXPECT_EQ(kImage.GetCurrentCell(), -1);
    EXPECT_EQ(kImage.GetColumns(), 1);
    EXPECT_EQ(kImage.GetRows(), 1);
}

TEST_F(cImageTest, GridCuts)
{
    // Counts round down: 128 / 30 gives 4 columns with 8 pixels over, and 64 / 30 gives 2 rows
    // with 4 over. A width of 0 or a cell larger than the texture ends at one column instead of
    // none.
    const struct {
        const char* what;
        uint16_t texWidth, texHeight;
        int cellWidth, cellHeight;
        int columns, rows;
    } kCases[] = {
        {"128x64 cut at 32x32", 128, 64, 32, 32, 4, 2},
        {"cell width 0 gives one column", 128, 64, 0, 32, 1, 2},
        {"30-pixel cells on 128 leave the rest unused", 128, 64, 30, 30, 4, 2},
        {"cells larger than the texture", 16, 16, 32, 32, 1, 1},
    };
    for (const auto& c : kCases) {
        cImage kImage;
        Build(kImage, "Sheet.tga", c.texWidth, c.texHeight);
        kImage.SetTexToken(c.cellWidth, c.cellHeight);
        EXPECT_EQ(kImage.GetColumns(), c.columns) << c.what;
        EXPECT_EQ(kImage.GetRows(), c.rows) << c.what;
        EXPECT_EQ(kImage.GetCurrentCell(), 0) << c.what;
        ExpectCell(kImage, 0.0f, 0.0f, kImage.GetCellWidth(), kImage.GetCellHeight(), c.what);
    }
}

TEST_F(cImageTest, CellsAreNumberedRowByRowAndWrap)
{
    cImage kImage;
    Build(kImage, "Sheet.tga", 128, 64);
    kImage.SetTexToken(32, 32);

    // The cut is 4 x 2, each cell 0.25 wide and 0.5 high. Index 5 is row 5 / 4 = 1, column 5 % 4 =
    // 1, hence left 0.25 and top 0.5. Index 13 wraps by 13 % 8 = 5.
    const struct {
        int index;
        float l, t, r, b;
    } kCases[] = {
        {5, 0.25f, 0.5f, 0.5f, 1.0f},
        {3, 0.75f, 0.0f, 1.0f, 0.5f},
        {8, 0.0f, 0.0f, 0.25f, 0.5f},     // past the end: wraps to cell 0
        {13, 0.25f, 0.5f, 0.5f, 1.0f},    // wraps to cell 5
    };
    for (const auto& c : kCases) {
        kImage.SetState(c.index);
        ExpectCell(kImage, c.l, c.t, c.r, c.b, ("index " + std::to_string(c.index)).c_str());
    }
}

TEST_F(cImageTest, RecutAppliesTheNewCellZero)
{
    cImage kImage;
    Build(kImage, "Sheet.tga", 128, 64);
    kImage.SetTexToken(32, 32);
    ExpectCell(kImage, 0.0f, 0.0f, 0.25f, 0.5f, "first grid");
    // The index is 0 before and after this cut, so comparing indices alone would leave the old
    // 0.25 x 0.5 rectangle on the quad.
    kImage.SetTexToken(64, 64);
    EXPECT_EQ(kImage.GetColumns(), 2);
    EXPECT_EQ(kImage.GetRows(), 1);
    ExpectCell(kImage, 0.0f, 0.0f, 0.5f, 1.0f, "cell 0 of the new grid, though cell 0 was current");
}

TEST_F(cImageTest, SameIndexEveryFrameRewritesOnce)
{
    cImage kImage;
    Build(kImage, "Sheet.tga", 128, 64);
    kImage.SetTexToken(32, 32);
    kImage.GetScreenData()->ClearChangeMarks();
    kImage.RenderState(5);
    EXPECT_EQ(kImage.GetScreenData()->GetChangeMarks(), NiGeometryData::TEXTURE_MASK);
    kImage.GetScreenData()->ClearChangeMarks();
    kImage.RenderState(5);
    // Same cell and an unchanged offset: neither texture coordinates nor positions are rewritten,
    // yet the image is still drawn, which makes three draws.
    kImage.RenderStateAt(0, 0, 5);
    EXPECT_EQ(kImage.GetScreenData()->GetChangeMarks(), 0);
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), 3u);

    kImage.RenderStateAt(4, 2, 6);
    ExpectCell(kImage, 0.5f, 0.5f, 0.75f, 1.0f, "RenderStateAt selects first");
    EXPECT_EQ(kImage.GetRenderOffset(), (CsPoint{4, 2}));
}

TEST_F(cImageTest, HiddenImageNeitherDrawsNorMovesItsQuad)
{
    cImage kImage;
    Build(kImage, "Sheet.tga", 128, 64);
    kImage.SetVisible(false);
    kImage.GetScreenData()->ClearChangeMarks();
    // No grid was cut, so the current cell is still -1 and this first selection marks the texture
    // coordinates even though the image is hidden.
    kImage.RenderStateAt(7, 7, 1);
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty());
    EXPECT_EQ(kImage.GetRenderOffset(), (CsPoint{0, 0}));
    EXPECT_EQ(kImage.GetScreenData()->GetChangeMarks(), NiGeometryData::TEXTURE_MASK) << "the cell is still chosen";
}

TEST_F(cImageTest, SelectionWithoutQuadOnlyRecordsTheIndex)
{
    cImage kImage;
    // Before Init there is no quad and the index is kept as given, not wrapped into the 1 x 1
    // grid. The cut that follows sets it back to 0.
    kImage.SetState(2);
    EXPECT_EQ(kImage.GetCurrentCell(), 2);
    kImage.SetTexToken(32, 32);
    EXPECT_EQ(kImage.GetCurrentCell(), 0);
    EXPECT_EQ(kImage.GetColumns(), 1) << "no texture: cells of 0 width make one column";
    EXPECT_EQ(kImage.GetRows(), 1);

    WriteTga("Sheet.tga", 128, 64);
    kImage.Init(nullptr, 0, 0, 32, 32, "Sheet.tga", false, 1.0f, 1.0f, 1.0f, true);
    kImage.SetTexToken(32, 32);
    kImage.Delete();
    kImage.SetState(5);
    EXPECT_EQ(kImage.GetCurrentCell(), 5);
    kImage.RenderState(5);
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty());
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST_F(cImageTest, MousePassWithoutEventsOrLook)
{
    cImage kImage;
    Build(kImage, "Sheet.tga", 64, 64);
    // The image now covers 10 to 42 on both axes. The steps at (42, 42) show that the far edge
    // still counts as inside.
    kImage.SetPos(10, 10);
    EXPECT_EQ(kImage.CheckMouse(), 10) << "no cursor: outside";
    CCursor kCursor;
    // The steps depend on each other and must run in this order. State 1 over the image starts a
    // press (2), state 3 carries it on (3) even out at (90, 90), and state 2 back over the image
    // completes it (4). Without that press, states 2 and 3 over the image give just 1.
    const struct {
        int x, y, nState, nResult;
    } kSteps[] = {
        {20, 20, 0, 1},  {20, 20, 2, 1},  {20, 20, 3, 1}, {42, 42, 1, 2}, {42, 42, 3, 3},
        {90, 90, 3, 3},  {20, 20, 2, 4},  {20, 20, 0, 1}, {20, 20, 2, 1}, {90, 90, 3, 0},
        {90, 90, 0, 0},
    };
    for (const auto& s : kSteps) {
        kCursor.SetPos({s.x, s.y});
        kCursor.SetButtonState(s.nState);
        EXPECT_EQ(kImage.Update_ForMouse(), s.nResult) << s.x << "," << s.y << " state " << s.nState;
    }
    EXPECT_EQ(kImage.GetCurrentCell(), -1) << "the look does not change: no cell was chosen";
    // State 1 over a visible image would start a press, so the 0 comes from the hiding.
    kImage.SetVisible(false);
    kCursor.SetButtonState(1);
    kCursor.SetPos({20, 20});
    EXPECT_EQ(kImage.Update_ForMouse(), 0);
}

} // namespace
} // namespace test
