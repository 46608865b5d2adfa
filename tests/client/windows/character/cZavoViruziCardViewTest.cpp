// The seal master window's card view on the recording renderer: a left click on an owned card reads the
// grade's card model, gives three of its parts the seal's pictures, animates it from time 0 and plays its
// sound; a card without seals, or a model that cannot be read, shows nothing; while shown it takes every
// input and the next left release closes it and releases the NPC target; a target the renderer cannot make
// leaves a view that draws nothing but still closes on a click.
#include "SealCardViewTestSupport.h"
#include "SealWindowSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cRenderTex.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CNpcMng.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace test {
namespace {

// Puts a card model and its textures in the test folder, gives the wolf's seal a count of 5 and
// the bear's none, opens the window and draws one frame. The tests then click a card and read the
// outcome from the window's model, target and time, and from the fakes that record sounds and
// camera placements. Tables and art are set before the window opens, and the global NPC manager is
// swapped for a local one that the closing view acts on. Teardown stops the window first, while
// that manager is still installed.
constexpr int32_t kWolf = 9001;
constexpr int32_t kBear = 9002;

// Adds nothing to its base: the release test needs just an address to set as the target and
// compare.
class NpcStandIn : public CsC_AvObject
{
};

class cZavoViruziCardViewTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        // Ends in a backslash because the file names are joined to it by plain concatenation.
        m_strFolder = m_kFolder.Narrow() + "\\";
        std::filesystem::create_directories(m_kFolder.Path() / "ZavoViruzi");
        // Own.tga is none of the pictures the tests expect, so a part that kept it would fail the
        // name comparison.
        ASSERT_TRUE(WriteCardModel(m_strFolder + "ZavoViruzi\\Card0.nif", m_strFolder + "ZavoViruzi\\Own.tga"));
        for (const char* pcName : {"Own", "Plate0", "Nature16", "Pelko9101"})
            WriteTgaOf(m_kFolder, std::string("ZavoViruzi\\") + pcName + ".tga", 4, 4,
                       [](uint32_t, uint32_t) { return 0xFF808080u; });
        m_pCreatures = std::make_unique<SealCreatureTable>(kWolf + 100, kCardNature);
        m_kFixture.Start();
        SealKind kWolfSeal;
        kWolfSeal.nSealID = kWolf;
        kWolfSeal.nCardID = 1;
        kWolfSeal.strName = L"Wolf";
        kWolfSeal.nModelID = kWolf + 100;
        // A copy of the wolf's seal, name included; the seal, card and model ids are what tell the
        // two apart.
        SealKind kBearSeal = kWolfSeal;
        kBearSeal.nSealID = kBear;
        kBearSeal.nCardID = 2;
        kBearSeal.nModelID = kBear + 100;
        SealArt kArt;
        kArt.strFolder = m_strFolder;
        kArt.kNatures = {{kCardNature, "ZavoViruzi\\Nature16.tga"}};
        m_kFixture.Tables({kWolfSeal, kBearSeal}, {{1, 101, kWolf}, {1, 101, kBear}}, {}, kArt);
        // The bear is in the tables but gets no count, which makes it the card without seals.
        FireSealData({{kWolf, 5}}, {});
        m_kNpcs.Init();
        // The old pointer is kept so that teardown can put it back; otherwise the global would
        // point into a destroyed fixture.
        m_pSavedNpcs = std::exchange(g_pNpcObjMng, &m_kNpcs);
        m_kCamera.pSubCamera = m_pSlot;
        m_kCamera.pPlacedCamera = m_spCamera;
        ASSERT_NE(m_kFixture.Open(), nullptr);
        m_kFixture.Draw();
    }
    void TearDown() override
    {
        m_kFixture.Stop();
        g_pNpcObjMng = m_pSavedNpcs;
        m_kNpcs.Destroy();
        m_pCreatures.reset();
        FontTest::TearDown();
    }

    cZavoViruzi& W() { return *m_kFixture.Window(); }
    // The offset (40, 60) lies to the right of the favourite mark, so the click lands on the card
    // itself.
    int LeftClickCard(int32_t nSealID) { return m_kFixture.Click(m_kFixture.CardPoint(nSealID, {40, 60})); }
    size_t Sounds() const
    {
        return static_cast<size_t>(
            std::count(m_kHost.kPlayed.begin(), m_kHost.kPlayed.end(), std::string("System\\ZavoViruzi.wav")));
    }
    // Finds the part by name, follows its texturing property to the base map and strips the
    // folder: "ZavoViruzi\Plate0.tga" gives "Plate0.tga". A missing part, property, base map or
    // file name all give "none". A model must be shown, since GetCardModel is used without a null
    // check.
    std::string PictureOf(const char* pcPart)
    {
        NiAVObject* pPart = W().GetCardModel()->FindByName(NiSharedString(pcPart));
        auto* pProperty = pPart != nullptr ? static_cast<NiTexturingProperty*>(
                                                 pPart->GetPropertyByType(NiProperty::TYPE_TEXTURING))
                                           : nullptr;
        if (pProperty == nullptr || pProperty->GetBaseMap() == nullptr)
            return "none";
        auto* pTexture = static_cast<NiSourceTexture*>(pProperty->GetBaseMap()->GetTexture());
        const char* pcFile = pTexture != nullptr ? pTexture->GetFilename().CStr() : nullptr;
        if (pcFile == nullptr)
            return "none";
        const std::string strFile = pcFile;
        const size_t nSlash = strFile.find_last_of("\\/");
        return nSlash == std::string::npos ? strFile : strFile.substr(nSlash + 1);
    }
    // Reads the local z of the animated node, so it needs a shown model that contains
    // "card_swing".
    float SwingHeight() { return W().GetCardModel()->FindByName(NiSharedString("card_swing"))->GetTranslate().z; }

    GameEventRecorder m_kEvents;
    FakeMessageBoxes m_kMessages;
    FakeWorldView m_kView;
    FakeCameraView m_kCamera;
    SealWindowFixture m_kFixture;
    std::unique_ptr<SealCreatureTable> m_pCreatures;
    CNpcMng m_kNpcs;
    CNpcMng* m_pSavedNpcs = nullptr;
    std::string m_strFolder;
    // An address made from a number, with no object behind it: it may be passed on and compared
    // but not dereferenced.
    CsGBSubCamera* const m_pSlot = reinterpret_cast<CsGBSubCamera*>(0x2000);
    NiPointer<NiCamera> m_spCamera = new NiCamera;
};

TEST_F(cZavoViruziCardViewTest, ACardWithoutSealsOpensNothing)
{
    LeftClickCard(kBear);
    EXPECT_FALSE(W().IsCardViewShown());
    EXPECT_EQ(W().GetCardModel(), nullptr);
    EXPECT_EQ(Sounds(), 0u);
}

TEST_F(cZavoViruziCardViewTest, AnOwnedCardShowsItsModelWithTheSealsPictures)
{
    LeftClickCard(kWolf);
    ASSERT_TRUE(W().IsCardViewShown());
    ASSERT_NE(W().GetCardModel(), nullptr);
    EXPECT_EQ(Sounds(), 1u);
    // A count of 5 leaves the wolf at grade 0, hence Plate0. The nature picture comes from the art
    // table's entry for kCardNature, and the monster picture from the model id, 9001 + 100 = 9101.
    EXPECT_EQ(PictureOf("zavoviruzi_bg"), "Plate0.tga");
    EXPECT_EQ(PictureOf("zavoviruzi_elemental"), "Nature16.tga");
    EXPECT_EQ(PictureOf("zavoviruzi_monster"), "Pelko9101.tga");
    EXPECT_EQ(PictureOf("zavoviruzi_type"), "none") << "a part without a texturing property keeps its look";
    EXPECT_FLOAT_EQ(W().GetCardTime(), 0.0f);
    EXPECT_FLOAT_EQ(SwingHeight(), 0.0f);
}

TEST_F(cZavoViruziCardViewTest, TheAnimationRunsAndStartsAgainAtTimeZero)
{
    LeftClickCard(kWolf);
    ASSERT_TRUE(W().IsCardViewShown());
    // The step is handed over by address. Half a second puts the swing node at 50, far enough from
    // 0 to show below that a reopened view does not carry on from the old time.
    float fStep = 0.5f;
    W().Update(&fStep);
    EXPECT_FLOAT_EQ(W().GetCardTime(), 0.5f);
    EXPECT_NEAR(SwingHeight(), 50.0f, 0.01f);
    m_kFixture.Click({500, 500});
    ASSERT_FALSE(W().IsCardViewShown());
    m_kFixture.Draw();
    LeftClickCard(kWolf);
    ASSERT_TRUE(W().IsCardViewShown());
    EXPECT_FLOAT_EQ(W().GetCardTime(), 0.0f);
    EXPECT_FLOAT_EQ(SwingHeight(), 0.0f) << "the controller's node is back at its time-0 place";
}

TEST_F(cZavoViruziCardViewTest, OnlyALeftReleaseClosesTheViewAndReleasesTheNpcTarget)
{
    LeftClickCard(kWolf);
    ASSERT_TRUE(W().IsCardViewShown());
    // Lives on the stack, so the manager must have dropped it by the end of the test; the last
    // check proves that it has.
    NpcStandIn kNpc;
    m_kNpcs.SetTarget(&kNpc);
    ASSERT_EQ(m_kNpcs.GetTarget(), &kNpc);
    // The press and the held state come last, so the release further down completes an ordinary
    // left click. Each pass must answer 1, meaning the view took the input.
    for (const int nState : {int{CCursor::SECONDARY_DOWN}, int{CCursor::SECONDARY_UP}, int{CCursor::NONE},
                             int{CCursor::PRIMARY_DOWN}, int{CCursor::PRIMARY_HELD}}) {
        SCOPED_TRACE(nState);
        EXPECT_EQ(m_kFixture.Mouse({400, 300}, nState), 1);
        EXPECT_TRUE(W().IsCardViewShown());
    }
    // The message is the Windows mouse wheel message, which carries the turn in the high word of
    // its first parameter; 120 is one notch. The next mouse pass has to swallow it.
    m_kFixture.Cursor().OnMessage(0x020A, static_cast<uintptr_t>(120) << 16, 0);  // a wheel turn
    EXPECT_EQ(m_kFixture.Mouse({400, 300}, CCursor::NONE), 1);
    EXPECT_TRUE(W().IsCardViewShown());
    EXPECT_FALSE(g_pPopUpWindow->IsShown()) << "the right click reached no card";

    // The closing release is answered with 1 as well, so it does not go on to whatever lies under
    // the view.
    EXPECT_EQ(m_kFixture.Mouse({400, 300}, CCursor::PRIMARY_UP), 1);
    EXPECT_FALSE(W().IsCardViewShown());
    EXPECT_EQ(W().GetCardModel(), nullptr) << "the model is freed";
    EXPECT_EQ(W().GetCardTarget(), nullptr);
    EXPECT_EQ(m_kNpcs.GetTarget(), nullptr);
}

TEST_F(cZavoViruziCardViewTest, AnUnreadableModelShowsNothingAndPlaysNoSound)
{
    // The window is already open at this point, so the failure shows that the model is read at the
    // click and not when the window opens.
    std::filesystem::remove(m_kFolder.Path() / "ZavoViruzi" / "Card0.nif");
    LeftClickCard(kWolf);
    EXPECT_FALSE(W().IsCardViewShown());
    EXPECT_EQ(W().GetCardModel(), nullptr);
    EXPECT_EQ(Sounds(), 0u);
}

TEST_F(cZavoViruziCardViewTest, WithoutATargetTheViewDrawsNothingButAClickClosesIt)
{
    // Has to be set before the click, because the target is made while the view opens.
    m_spRenderer->FailOperation("CreateRenderedTextureRendererData");
    LeftClickCard(kWolf);
    ASSERT_TRUE(W().IsCardViewShown());
    EXPECT_EQ(W().GetCardTarget(), nullptr);
    EXPECT_EQ(Sounds(), 1u);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_kFixture.Draw();
    m_spRenderer->EndFrame();
    m_spRenderer->DisplayFrame();
    EXPECT_TRUE(m_kCamera.kPlacements.empty()) << "nothing is drawn";
    // The press alone leaves the view up; the full click after it brings the release that closes
    // it.
    EXPECT_EQ(m_kFixture.Mouse({10, 10}, CCursor::PRIMARY_DOWN), 1);
    EXPECT_TRUE(W().IsCardViewShown());
    m_kFixture.Click({10, 10});
    EXPECT_FALSE(W().IsCardViewShown());
}

TEST_F(cZavoViruziCardViewTest, ClosingTheWindowEndsTheView)
{
    LeftClickCard(kWolf);
    ASSERT_TRUE(W().IsCardViewShown());
    // Goes past the mouse path: the view has to end with its window even when no release arrives.
    W().CloseInternal();
    EXPECT_EQ(W().GetCardTarget(), nullptr);
    EXPECT_FALSE(W().IsCardViewShown());
}

} // namespace
} // namespace test
