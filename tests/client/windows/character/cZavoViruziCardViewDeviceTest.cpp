// The seal card view on the device: the card model read from a file written by the engine's writer, its
// face given the seal's plate picture, drawn through slot camera 9 into the screen-sized target and the
// target drawn at the screen's origin; the face's colour is read back at the screen's centre.
#include "SealCardViewTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/cZavoViruzi.h"
#include "client/windows/character/cZavoViruziContents.h"

#include "support/client/FakeCameraView.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include "engine/main/scene/NiCamera.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace test {
namespace {

// Shows one seal's card in the window and reads the drawn screen back to learn which picture its
// face carries. SetUp writes the model and two pictures of different colours, builds the contents
// object and the seal tables, sends the seal data as an event, and only then binds and creates the
// window. In the test, ShowCardView comes first, as the render target must exist before
// RenderCardView draws. CardCamera stands in for the world's camera: it records what the window
// asks for and supplies a real camera to draw with.
constexpr int32_t kWolf = 9001;
constexpr uint32_t kPlate = 0xE0A040;
constexpr uint32_t kOwn = 0x20C0F0;

// Any other id gives null, so the registry can build just the one contents object that the window
// binds to.
IUIContentBase* MakeContents(int nID)
{
    return nID == CONTENTS_ZAVO_VIRUZI ? new cZavoViruziContents : nullptr;
}

// Slot camera 9 of the world: it looks along +y at the origin from the distance it is placed at.
class CardCamera final : public FakeCameraView
{
public:
    CardCamera()
    {
        NiMat3 kRotate;
        kRotate.SetCol(0, NiPoint3(0.0f, 1.0f, 0.0f));   // direction
        kRotate.SetCol(1, NiPoint3(0.0f, 0.0f, 1.0f));   // up
        kRotate.SetCol(2, NiPoint3(-1.0f, 0.0f, 0.0f));  // right
        m_spCamera->SetRotate(kRotate);
        // The frustum is 1 wide at distance 1, so at the placed distance of 1000 it spans 1000
        // units, about 4 to a pixel on a 256 wide target. The far plane at 3000 keeps the origin
        // in view.
        m_spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 3000.0f, false));
    }
    CsGBSubCamera* GetSubCamera(int32_t nSlot) override
    {
        nAskedSlot = nSlot;
        // A made-up handle that is not null. It must never be read through; PlaceSubCamera ignores
        // the one it is given.
        return reinterpret_cast<CsGBSubCamera*>(0x2000);
    }
    NiCamera* PlaceSubCamera(CsGBSubCamera*, const UI::sSUB_CAMERA_PLACEMENT& kPlacement) override
    {
        kPlaced = kPlacement;
        // The camera steps back from the target along y: target (0, 0, 0) and distance 1000 give
        // (0, -1000, 0). Yaw and pitch are only recorded, as the rotation is fixed in the
        // constructor.
        m_spCamera->SetTranslate(kPlacement.kTarget - NiPoint3(0.0f, kPlacement.fDistance, 0.0f));
        // Carries the new place into the camera's world transform, which drawing uses.
        m_spCamera->Update(0.0f);
        return m_spCamera;
    }

    // Stays -1 until a slot is asked for, so a view that never asks can't pass for one that asked
    // for slot 9.
    int32_t nAskedSlot = -1;
    UI::sSUB_CAMERA_PLACEMENT kPlaced;

private:
    NiPointer<NiCamera> m_spCamera = new NiCamera;
};

class cZavoViruziCardViewDeviceTest : public DeviceTest<FontTest, 256, 256> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 256, 256>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const std::string strFolder = m_kFolder.Narrow() + "\\";
        std::filesystem::create_directories(m_kFolder.Path() / "ZavoViruzi");
        // The model names Own.tga as its own picture. The seal's plate has another colour, so the
        // pixel read later tells which of the two is on the face.
        ASSERT_TRUE(WriteCardModel(strFolder + "ZavoViruzi\\Card0.nif", strFolder + "ZavoViruzi\\Own.tga"));
        WriteTgaOf(m_kFolder, "ZavoViruzi\\Own.tga", 8, 8, [](uint32_t, uint32_t) { return 0xFF000000u | kOwn; });
        WriteTgaOf(m_kFolder, "ZavoViruzi\\Plate0.tga", 8, 8, [](uint32_t, uint32_t) { return 0xFF000000u | kPlate; });
        cString::CreateElementPools();
        cStringParser::Create();
        m_pEvents = std::make_unique<GameEventRecorder>();
        // The factory is needed only while CreateContents runs, and it is released straight after.
        auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_ZAVO_VIRUZI);
        pFakeContents.reset();
        SealKind kSeal;
        kSeal.nSealID = kWolf;
        kSeal.nCardID = 1;
        kSeal.strName = L"Wolf";
        kSeal.nModelID = kWolf + 100;
        SealArt kArt;
        kArt.strFolder = strFolder;
        m_pTables = std::make_unique<SealTables>(std::vector<SealKind>{kSeal}, std::vector<SealGrouping>{{1, 101, kWolf}},
                                                 std::vector<SealLeader>{}, std::vector<SealPlace>{},
                                                 std::vector<SealPlace>{}, kArt);
        // The registry hands out the base type. The cast gives null for a missing object as well
        // as for one of another type, and the assertion stops both.
        auto* pContents = dynamic_cast<cZavoViruziContents*>(m_pRegistry->GetContents(CONTENTS_ZAVO_VIRUZI));
        ASSERT_NE(pContents, nullptr);
        pContents->OnGameEnter();
        // Sent after the contents object has entered the game and before the window is made, so
        // the seal is already known when the window binds.
        FireSealData({{kWolf, 5}}, {});
        m_pWindow = std::make_unique<cZavoViruzi>();
        // Binding comes before Create, and a failed binding stops the setup there.
        ASSERT_TRUE(m_pWindow->BindContents());
        m_pWindow->Create(0);
    }
    void TearDown() override
    {
        // The window's model and target go before the device does.
        m_pWindow.reset();
        // The contents object goes before the seal tables and the event recorder it was used with.
        m_pRegistry.reset();
        m_pTables.reset();
        m_pEvents.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 256, 256>::TearDown();
    }

    CardCamera m_kCamera;
    std::unique_ptr<GameEventRecorder> m_pEvents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<SealTables> m_pTables;
    std::unique_ptr<cZavoViruzi> m_pWindow;
};

TEST_F(cZavoViruziCardViewDeviceTest, TheCardsFaceShowsThePlateAtTheScreensCentre)
{
    m_pWindow->ShowCardView(kWolf);
    ASSERT_TRUE(m_pWindow->IsCardViewShown());
    ASSERT_NE(m_pWindow->GetCardTarget(), nullptr) << "the device makes a target of the screen's size";
    NiPixelDataPtr spPixels =
        DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->RenderCardView(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_EQ(m_kCamera.nAskedSlot, 9);
    EXPECT_EQ(m_kCamera.kPlaced.kTarget, NiPoint3(0.0f, 0.0f, 0.0f)) << "slot camera 9 looks at the origin";
    EXPECT_FALSE(m_kCamera.kPlaced.bLookAlong);
    EXPECT_FLOAT_EQ(m_kCamera.kPlaced.fYaw, 3.14f);
    EXPECT_FLOAT_EQ(m_kCamera.kPlaced.fPitch, 0.0f);
    EXPECT_FLOAT_EQ(m_kCamera.kPlaced.fDistance, 1000.0f);
    // The quotient is compared because only the ratio matters: 256 / 256 is 1, whichever unit the
    // two values are in.
    EXPECT_FLOAT_EQ(m_kCamera.kPlaced.fAspectWidth / m_kCamera.kPlaced.fAspectHeight, 1.0f);
    EXPECT_EQ(m_pWindow->GetCardTarget()->GetTexture()->GetWidth(), 256u) << "a target of the screen's size";
    // The tolerance of 8 can't blur the two pictures: their red parts alone, 0xE0 and 0x20, are
    // 192 apart.
    EXPECT_TRUE(PixelNear(*spPixels, 128, 128, kPlate, 8)) << "the plate picture, not the model's own";
    EXPECT_TRUE(PixelNear(*spPixels, 2, 2, 0x000000, 2)) << "the target is clear beside the card";
}

} // namespace
} // namespace test
