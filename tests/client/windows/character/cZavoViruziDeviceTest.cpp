// The seal master window drawn on the device and read back: the frame at (102, 64) on a 1024 x 768
// screen, and the plate of a card without seals drawn darker than the plate of an owned card.
#include "SealTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/cZavoViruzi.h"
#include "client/windows/character/cZavoViruziContents.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <memory>

namespace test {
namespace {

// Fills the window's textures with flat colours, renders one frame on a real device and compares
// single pixels with those colours. The contents object is registered through a fake factory and
// receives the seal tables and counts before the window binds to it and is created. Seal 501 has a
// count and 502 has none, and both use the same plate picture, so a difference between the two
// plates comes from the dimming. Teardown runs the other way round, from the window down to the
// string pools.
constexpr uint32_t kFrameBack = 0x3060A0;
constexpr uint32_t kPlate = 0xF0C080;
// Per channel: 240 x 0.2 = 48 (0x30), 192 x 0.2 = 38.4, so 38 (0x26), and 128 x 0.2 = 25.6, so 26
// (0x1A). The comparison's tolerance of 3 absorbs the rounding.
constexpr uint32_t kDimmedPlate = 0x30261A;  // kPlate x 0.2

// Creates the seal contents for its own id and answers null for every other id.
IUIContentBase* MakeContents(int nID)
{
    return nID == CONTENTS_ZAVO_VIRUZI ? new cZavoViruziContents : nullptr;
}

SealKind Seal(int32_t nSealID, uint16_t nCardID)
{
    SealKind kSeal;
    kSeal.nSealID = nSealID;
    kSeal.nCardID = nCardID;
    kSeal.strName = L"Seal";
    kSeal.nModelID = nSealID;
    return kSeal;
}

class cZavoViruziDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A failed assertion or a skip in the base only leaves the base's SetUp, so it is checked
        // again here before textures and the window are built.
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "ZavoViruzi\\zavoviruzi_window.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        WriteTgaOf(m_kFolder, "ZavoViruzi\\Zavoviruzi_bg_00.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF102030u; });
        WriteTgaOf(m_kFolder, "ZavoViruzi\\Plate0.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kPlate; });
        cString::CreateElementPools();
        cStringParser::Create();
        m_pEvents = std::make_unique<GameEventRecorder>();
        // The factory is needed just while CreateContents runs and is dropped straight afterwards;
        // the registry keeps the object that was made.
        auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_ZAVO_VIRUZI);
        pFakeContents.reset();
        m_pTables = std::make_unique<SealTables>(std::vector<SealKind>{Seal(501, 1), Seal(502, 2)},
                                                 std::vector<SealGrouping>{{1, 101, 501}, {1, 101, 502}});
        auto* pContents = dynamic_cast<cZavoViruziContents*>(m_pRegistry->GetContents(CONTENTS_ZAVO_VIRUZI));
        ASSERT_NE(pContents, nullptr);
        pContents->OnGameEnter();
        FireSealData({{501, 5}}, {});
        m_pWindow = std::make_unique<cZavoViruzi>();
        // The contents are bound before Create, which builds the cards from them.
        ASSERT_TRUE(m_pWindow->BindContents());
        m_pWindow->Create(0);
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWindow.reset();
        m_pRegistry.reset();
        m_pTables.reset();
        m_pEvents.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<GameEventRecorder> m_pEvents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<SealTables> m_pTables;
    std::unique_ptr<cZavoViruzi> m_pWindow;
};

TEST_F(cZavoViruziDeviceTest, TheFrameSitsAt102x64AndACardWithoutSealsIsDimmed)
{
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 102 + 10, 64 + 590, kFrameBack, 2)) << "the frame's bottom left";
    EXPECT_TRUE(PixelNear(*spPixels, 100, 64 + 300, 0x000000)) << "nothing left of (102, 64)";
    EXPECT_TRUE(PixelNear(*spPixels, 102 + 300, 62, 0x000000)) << "nothing above it";

    // The grid starts at (248, 94) in the window; the plate at (0, 22) in a card, cards 102 apart. The plate
    // shows between the favourite mark (to x 27) and the picture (from y 26).
    const auto& kCells = m_pWindow->GetCells();
    // With the window at (102, 64) this is (350, 158), so the lit sample is at (400, 181) and the
    // dimmed one at (502, 181). Row 23 falls in the narrow strip from 22 to 25 where the plate is
    // uncovered.
    const CsPoint kLit = kCells.at(501).pItem->GetDrawnPos();
    const CsPoint kDim = kCells.at(502).pItem->GetDrawnPos();
    EXPECT_EQ(kLit, (CsPoint{102 + 248, 64 + 94}));
    EXPECT_EQ(kDim.x, kLit.x + 102);
    EXPECT_TRUE(PixelNear(*spPixels, kLit.x + 50, kLit.y + 23, kPlate, 3)) << "an owned card's plate";
    EXPECT_TRUE(PixelNear(*spPixels, kDim.x + 50, kDim.y + 23, kDimmedPlate, 3)) << "the same plate at 0.2";
}

} // namespace
} // namespace test
