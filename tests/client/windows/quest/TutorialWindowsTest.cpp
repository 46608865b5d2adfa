// The tutorial's guide window (87) and pointer (88) in the quest windows' manager: the guide's picture
// and Skip, the pointer's placement beside a control and its closing without a target window.
#include "QuestWindowsTestSupport.h"
#include "TutorialTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/commerce/cInventory.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/cTraceBase.h"
#include "client/windows/quest/tutorial/cTutorialGuideUI.h"
#include "client/windows/quest/tutorial/cTutorialTraceWindow.h"
#include "client/windows/quest/tutorial/sTraceData.h"
#include "engine/main/image/NiSourceTexture.h"

#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

constexpr int kProbeType = WT_MAIL; // a window of another group, made here by the probe
constexpr char kProbeName[] = "Mail";  // the window-id table's name of the type

// Null for any other id leaves the tutorial as the single content these tests can create.
IUIContentBase* MakeTutorialOnly(int nContentsID)
{
    return nContentsID == CONTENTS_TUTORIAL ? new CTutorialContents : nullptr;
}

// A full-screen window with a button "Target" 20 pixels high at (400, 300).
class ProbeWindow : public cBaseWindow
{
public:
    ~ProbeWindow() override { Destroy(); }
    int GetWindowType() const override { return kProbeType; }
    void Create(int) override
    {
        // A window that has already been created is left as it is, so the button is not added
        // twice.
        if (!BeginCreate())
            return;
        InitScript(nullptr, 0, 0, 1024, 768, false);
        pTarget = AddButton(400, 300, 40, 20, 0, 20, "Probe\\Button.tga", 23);
        // A step finds its control by this name, not by the member.
        pTarget->SetName("Target");
    }
    void Destroy() override
    {
        DeleteScript();
        // The button goes with the script, so the pointer to it is cleared.
        pTarget = nullptr;
    }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}

    cButton* pTarget = nullptr;
};

cBaseWindow* MakeProbe() { return new ProbeWindow; }

// Adds the probe window and a registry holding the tutorial model to the quest windows' fixture.
// Tests show a step through the model, run a frame and look at the guide or pointer that results.
class TutorialWindows : public QuestWindowsTest
{
protected:
    void SetUp() override
    {
        QuestWindowsTest::SetUp();
        // The former creator is kept so that TearDown can give the window type back to its own
        // group.
        m_pSavedProbe = UI::RegisterWindowCreator(kProbeType, &MakeProbe);
        // The factory lives only until SetUp returns, so the model has to be created here and not
        // later in a test.
        FakeContentsFactory kFactory(&MakeTutorialOnly);
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_TUTORIAL);
        ASSERT_NE(m_pRegistry->GetContents(CONTENTS_TUTORIAL), nullptr);
    }
    void TearDown() override
    {
        // Boxes and windows are closed while the model still exists; the registry goes only after
        // them, and the base fixture last.
        g_MessageBoxList.CloseAll(false);
        cGameInterface::DestroyGameIF();
        UI::RegisterWindowCreator(kProbeType, m_pSavedProbe);
        // No earlier creators were saved for these two types, so they are cleared instead of
        // restored.
        for (int nType : {WT_TUTORIAL, WT_TUTORIAL_TRACE})
            UI::RegisterWindowCreator(nType, nullptr);
        m_pRegistry.reset();
        QuestWindowsTest::TearDown();
    }
    CTutorialContents& Model() const
    {
        return *static_cast<CTutorialContents*>(m_pRegistry->GetContents(CONTENTS_TUTORIAL));
    }
    // The model shows a step with a control target.
    cTutorialTraceWindow* ShowControlStep(const char* szWindow, const char* szControl)
    {
        sTraceData kStep;
        kStep.strWindowName = szWindow;
        kStep.nTargetKind = sTraceData::TARGET_CONTROL;
        kStep.strControlName = szControl;
        // The model opens and fills the pointer itself, so this covers the way from the model to
        // the window as well as the window.
        Model().ShowTraceData(&kStep);
        return cGameInterface::GetWindowSafe<cTutorialTraceWindow>();
    }
    static void Frame(cBaseWindow& kWindow)
    {
        float fElapsed = 0.1f;
        kWindow.Update(&fElapsed);
    }

    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::WindowCreator m_pSavedProbe = nullptr;
};

TEST_F(TutorialWindows, TheGuideShowsTheStepsPictureAndIgnoresEsc)
{
    // With a picture and no target, the step is one for the guide.
    sTraceData kStep;
    kStep.strTooltipImage = "Tutorial\\step1.tga";
    Model().ShowTraceData(&kStep);
    auto* pGuide = cGameInterface::GetShownWindowSafe<cTutorialGuideUI>();
    ASSERT_NE(pGuide, nullptr);
    // The guide stands at the lower left, at (10, 248) on a screen 768 high.
    EXPECT_EQ(pGuide->GetRootClient(), (CsPoint{10, 768 - 520}));
    ASSERT_NE(pGuide->GetPicture(), nullptr);
    const auto* pTexture = dynamic_cast<const NiSourceTexture*>(pGuide->GetPicture()->GetBaseTexture());
    ASSERT_NE(pTexture, nullptr);
    const std::string strFile = static_cast<const char*>(pTexture->GetFilename());
    // The texture may carry a longer path, so the step's file name is only searched for within it.
    EXPECT_NE(strFile.find("Tutorial\\step1.tga"), std::string::npos) << strFile;
    EXPECT_FALSE(pGuide->OnEscape());
}

TEST_F(TutorialWindows, SkipAsksOnceWhileItsBoxIsOpenAndItsConfirmationFires346)
{
    // Printing a message is faked here, so the hook opens a real box with the same code; the guide
    // needs one to notice that its question is already open, and the test needs one to confirm.
    m_kMessages.kOnPrint = [this](int nCode, void*) {
        m_kMessages.kOpenBoxes.push_back(nCode);
        g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
    };
    sTraceData kStep;
    kStep.strTooltipImage = "Tutorial\\step1.tga";
    Model().ShowTraceData(&kStep);
    auto* pGuide = cGameInterface::GetShownWindowSafe<cTutorialGuideUI>();
    ASSERT_NE(pGuide, nullptr);
    ASSERT_NE(pGuide->GetSkipButton(), nullptr);
    const CsPoint kSkip = pGuide->GetSkipButton()->GetClient();
    const CsPoint kAt{kSkip.x + 10, kSkip.y + 10};
    Click(*pGuide, kAt);
    // The second click falls while the first box is open and must add nothing to the printed
    // codes.
    Click(*pGuide, kAt);
    EXPECT_EQ(Printed(), std::vector<int>{cTutorialGuideUI::kSkipCode}) << "one box while it is open";

    struct sSKIPS { int nCount = 0; void On(void*) { ++nCount; } } kSkips;
    // The listener is a local object, so it is removed again before the test ends; otherwise the
    // bus would keep a dangling pointer.
    g_pGameEventMng->AddEvent(CTutorialContents::EVENT_SKIP, &kSkips, &sSKIPS::On);
    cMessageBox* pBox = g_MessageBoxList.FindBox(cTutorialGuideUI::kSkipCode);
    ASSERT_NE(pBox, nullptr);
    // The result is set before closing, because closing the box is what passes the OK on to the
    // guide.
    pBox->SetResult(cMessageBox::RESULT_OK);
    g_MessageBoxList.CloseLastBox(0.0f);
    g_pGameEventMng->RemoveOwnerEvents(&kSkips);
    EXPECT_EQ(kSkips.nCount, 1) << "the box's OK fires 346";
}

TEST_F(TutorialWindows, ThePointerStandsLeftOfAVisibleControlAndHidesWithIt)
{
    auto* pProbe = dynamic_cast<ProbeWindow*>(g_pGameIF->OpenWindow(kProbeType));
    ASSERT_NE(pProbe, nullptr);
    ASSERT_EQ(pProbe->pTarget->GetClient(), (CsPoint{400, 300}));
    cTutorialTraceWindow* pPointer = ShowControlStep(kProbeName, "Target");
    ASSERT_NE(pPointer, nullptr);
    EXPECT_EQ(pPointer->Update_ForMouse(), 0) << "never takes the mouse";
    Frame(*pPointer);
    EXPECT_TRUE(pPointer->IsVisible());
    // The division truncates towards zero: (20 - 45) / 2 is -12, which puts the pointer at 288.
    EXPECT_EQ(pPointer->GetRootClient(), (CsPoint{350, 288})) << "(400 + 10 - 60, 300 + (20 - 45) / 2)";

    // Hiding the control hides the pointer without closing it, so it comes back with the control
    // and no new step is needed.
    pProbe->pTarget->SetVisible(false);
    Frame(*pPointer);
    EXPECT_FALSE(pPointer->IsVisible());
    pProbe->pTarget->SetVisible(true);
    Frame(*pPointer);
    EXPECT_TRUE(pPointer->IsVisible());

    // The pointer is visible at this point, so a control that cannot be found must actively hide
    // it, and so must an unknown window below.
    ShowControlStep(kProbeName, "NoSuchControl");
    Frame(*pPointer);
    EXPECT_FALSE(pPointer->IsVisible());
    ShowControlStep("NoSuchWindow", "Target");
    Frame(*pPointer);
    EXPECT_FALSE(pPointer->IsVisible());
}

TEST_F(TutorialWindows, APointerWithoutATargetWindowClosesOnItsFirstUpdate)
{
    // The marker word is used for both names, as a step without a target carries it; the pointer
    // turns it into empty strings.
    cTutorialTraceWindow* pPointer = ShowControlStep(sTraceData::kEmptyName, sTraceData::kEmptyName);
    ASSERT_NE(pPointer, nullptr);
    EXPECT_TRUE(pPointer->GetTraceData().strWindowName.empty()) << "\"empty\" stands for none";
    EXPECT_TRUE(pPointer->GetTraceData().strControlName.empty());
    // Opening alone does not close it: the missing target is noticed in Update.
    EXPECT_TRUE(pPointer->IsShowWindow());
    Frame(*pPointer);
    EXPECT_FALSE(pPointer->IsShowWindow());
}

TEST_F(TutorialWindows, AnItemStepStandsLeftOfItsBagSlotWhileThatBagIsShown)
{
    // The real inventory window is needed for its slot positions; the saved creator is put back on
    // the last line of the test.
    const UI::WindowCreator pSavedBag = UI::RegisterWindowCreator(WT_INVENTORY, &MakeWindow<cInventory>);
    m_pData->GetInven().SetOpenSlotCount(42);
    // Slot 23 is the third slot of bag 1: with 21 slots to a bag, 23 - 21 = 2, the index used for
    // the screen position below.
    m_pData->GetInven().GetSlot(23)->m_nType = cItemData::PackType(1234, 1);
    auto* pBag = dynamic_cast<cInventory*>(g_pGameIF->OpenWindow(WT_INVENTORY, 1));
    ASSERT_NE(pBag, nullptr) << "slot 23 lies in bag 1";
    sTraceData kStep;
    kStep.strWindowName = "Inventory";
    kStep.nTargetKind = sTraceData::TARGET_ITEM;
    kStep.nTargetValue = 1234;
    Model().ShowTraceData(&kStep);
    auto* pPointer = cGameInterface::GetWindowSafe<cTutorialTraceWindow>();
    ASSERT_NE(pPointer, nullptr);
    Frame(*pPointer);
    const CsPoint kSlot = pBag->GetSlotScreenPos(2);
    EXPECT_TRUE(pPointer->IsVisible());
    // Unlike a control, a slot gets no vertical centring: the pointer's top is the slot's top.
    EXPECT_EQ(pPointer->GetRootClient(), (CsPoint{kSlot.x + 10 - 60, kSlot.y}));

    pBag->SetShowWindow(false);
    Frame(*pPointer);
    EXPECT_FALSE(pPointer->IsVisible()) << "hidden while its bag is";
    pBag->SetShowWindow(true);
    // The item goes before the next frame, so the pointer, hidden with the bag, has had no chance
    // to reappear and stays hidden although the bag is back.
    m_pData->GetInven().GetSlot(23)->m_nType = 0;
    Frame(*pPointer);
    EXPECT_FALSE(pPointer->IsVisible()) << "without the item nothing changes";
    UI::RegisterWindowCreator(WT_INVENTORY, pSavedBag);
}

TEST_F(TutorialWindows, ThePageCheckPassesWhileItsFlowIsOnTheStack)
{
    const std::unique_ptr<cTraceBase> pCheck =
        MakeTraceCheck(R"(<Condition Type="GamePage" PageName="PelkoDataTradePage"/>)");
    ASSERT_NE(pCheck, nullptr);
    cTraceBase& kCheck = *pCheck;
    int32_t nQuest = 100;
    EXPECT_FALSE(kCheck.Check(&nQuest));
    // Pushing and popping a flow take effect in the manager's Update, so each is followed by one
    // before the check is asked again.
    ASSERT_TRUE(m_pFlows->PushFlow(cGamePageTrace::kDataTradePage));
    m_pFlows->Update();
    EXPECT_TRUE(kCheck.Check(&nQuest));
    ASSERT_TRUE(m_pFlows->PopFlow(cGamePageTrace::kDataTradePage));
    m_pFlows->Update();
    EXPECT_FALSE(kCheck.Check(&nQuest));
}

} // namespace
} // namespace test
