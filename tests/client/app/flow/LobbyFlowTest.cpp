// The lobby flows: each screen framed by its fade, its content told on entering and leaving, a fade-out
// before every change, and the differences between the screens.
#include "FlowTestSupport.h"

#include "client/app/flow/CInGameFlow.h"
#include "client/app/flow/CLoadingFlow.h"
#include "client/app/flow/CLobbyFlow.h"
#include "client/app/flow/CLogoFlow.h"
#include "client/app/flow/CSideScreenFlows.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/flow/CFlow.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/map/CsGBCamera.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/flow/eFlowID.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/common/cNoticeLines.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace flow_test {
namespace {

// dynamic_cast also accepts a class derived from T, and a null flow gives false. As a template it
// yields plain functions of one signature, which the table below stores as pointers.
template <class T> bool Is(Flow::CFlow* pFlow)
{
    return dynamic_cast<T*>(pFlow) != nullptr;
}

TEST(ClientFlowFactory, EveryIdFrom0To15GivesItsClassAndOthersNone)
{
    struct sCASE
    {
        int nFlowID;
        bool (*pfnIs)(Flow::CFlow*);
    };
    const sCASE akCases[] = {
        {FLOW_INTRO, &Is<Flow::CIntroFlow>},
        {FLOW_LOGO, &Is<Flow::CLogoFlow>},
        {FLOW_LOGIN, &Is<Flow::CLoginFlow>},
        {FLOW_SERVER_SELECT, &Is<Flow::CServerSelectFlow>},
        {FLOW_SECOND_PASSWORD, &Is<Flow::CSecondPasswordFlow>},
        {FLOW_CHARACTER_SELECT, &Is<Flow::CCharacterSelectFlow>},
        {FLOW_CHARACTER_CREATE, &Is<Flow::CCharacterCreateFlow>},
        {FLOW_PELKO_CREATE, &Is<Flow::CPelkoCreateFlow>},
        {FLOW_LOADING, &Is<Flow::CLoadingFlow>},
        {FLOW_INGAME, &Is<Flow::CInGameFlow>},
        {FLOW_KEST_CENTER, &Is<Flow::CKestCenterFlow>},
        {FLOW_DATA_TRADE_CENTER, &Is<Flow::CDataTradeCenterFlow>},
        {FLOW_BATTLE_REGISTER, &Is<Flow::CBattleRegisterFlow>},
        {FLOW_BATTLE, &Is<Flow::CBattleFlow>},
        {FLOW_BATTLE_RESULT, &Is<Flow::CBattleResultFlow>},
        {FLOW_CHARACTER_SERVER_RELOCATE, &Is<Flow::CCharacterServerRelocateFlow>},
    };
    // Ties the table to the enum: a flow id added without a row here stops the build. It compares
    // the number of rows, so a repeated id would still compile.
    static_assert(std::size(akCases) == FLOW_COUNT);
    const app_test::ProgramFlows kFlows; // as the application's install file registers them
    for (const sCASE& kCase : akCases) {
        const std::unique_ptr<Flow::CFlow> pFlow(CreateFlowObject(kCase.nFlowID));
        ASSERT_NE(nullptr, pFlow) << "flow " << kCase.nFlowID;
        EXPECT_TRUE(kCase.pfnIs(pFlow.get())) << "flow " << kCase.nFlowID << " is of its own class";
        EXPECT_EQ(kCase.nFlowID, pFlow->GetFlowID());
    }
    // FLOW_COUNT and -1 are the nearest ids outside the range at either end.
    EXPECT_EQ(nullptr, CreateFlowObject(FLOW_COUNT));
    EXPECT_EQ(nullptr, CreateFlowObject(-1));
}

class LobbyFlowTest : public FlowTest
{
};

constexpr int kTimedBox = 30065; // counts its ten seconds down each time it is stepped

// A message box that counts down, open over the flows with the frame time set: a step of the boxes
// writes "UpdateMessageBoxes"; the box's draw is named "RenderMessageBoxes" (the test watches the draws).
class OpenBox
{
public:
    // Reads the old frame time in the initialiser list, before the body overwrites the global. The
    // screen flow under test should already be entered, since the box stands open from here on.
    OpenBox(FlowTest& kTest, OverlayScope& kUI) : m_fSavedDelta(g_fDeltaTime)
    {
        g_fDeltaTime = 0.016f;
        m_pBox = g_MessageBoxList.ShowBox(L"title", L"text", kTimedBox, 2);
        // Google Test's ASSERT macros return from the function and can't be used in a constructor,
        // so the null check is an EXPECT followed by a plain return.
        EXPECT_NE(m_pBox, nullptr);
        if (m_pBox == nullptr)
            return;
        EXPECT_TRUE(kUI.Name("RenderMessageBoxes", [] { g_MessageBoxList.RenderAll(); })) << "the box draws";
        cMessageBox* pBox = m_pBox;
        // The watched number is the time used up, in milliseconds: one step of 0.016 s takes the
        // box from 10 to 9.984 s left, so it grows from 0 to about 16. The lambda holds its own
        // copy of the pointer and compares it with the last box before reading through it, so once
        // the box is closed it gives 0 instead of touching it.
        kTest.WatchGrowth("UpdateMessageBoxes", [pBox] {
            return g_MessageBoxList.GetLastBox() == pBox ? static_cast<size_t>((10.0f - pBox->GetTimeLeft()) * 1000.0f)
                                                         : 0u;
        });
    }
    ~OpenBox()
    {
        // Closes whatever boxes are open, not just this one. After an earlier Close() it simply
        // runs again on the list.
        g_MessageBoxList.CloseAll(false);
        g_fDeltaTime = m_fSavedDelta;
    }
    // Ends the box early, while the frame time stays at 0.016 until the destructor puts the old
    // one back.
    void Close() { g_MessageBoxList.CloseAll(false); }

private:
    cMessageBox* m_pBox = nullptr;
    float m_fSavedDelta;
};

TEST_F(LobbyFlowTest, LoginStartsItsFadeBeforeTheScreenLoadsAndForgetsTheSecondPassword)
{
    CServiceConfig kConfig;
    kConfig.SetSecondPassword("1234");
    m_kFlows.ChangeFlow(FLOW_LOGIN);
    Frame();
    auto* pLogin = dynamic_cast<Flow::CLoginFlow*>(m_kFlows.GetFlow(FLOW_LOGIN));
    ASSERT_NE(nullptr, pLogin);
    // The word "faded" in the Load line is what shows that the fade already existed when the
    // screen loaded. Screens are numbered by flow id but contents have their own numbers: flow 3
    // goes with content 4, and flow 8 with content 7.
    EXPECT_TRUE(InOrder({"screen 2 Setup", "screen 2 Load faded", "content 2 Initialize"}));
    ASSERT_NE(nullptr, pLogin->GetFade());
    EXPECT_EQ(CFade::MODE_IN, pLogin->GetFade()->GetMode());
    EXPECT_FLOAT_EQ(0.5f, pLogin->GetFade()->GetTotal());
    EXPECT_STREQ("", kConfig.GetSecondPassword());
}

TEST_F(LobbyFlowTest, CharacterCreationLoadsItsScreenBeforeItsFade)
{
    m_kFlows.ChangeFlow(FLOW_CHARACTER_CREATE);
    Frame();
    // The reverse of the login: the Load line carries no "faded", as the fade starts after the
    // screen has loaded.
    EXPECT_TRUE(InOrder({"screen 6 Setup", "screen 6 Load", "content 6 Initialize"}));
    EXPECT_TRUE(m_kFlows.IsSuspended()) << "then the fade-in holds the flows";
}

// The times are in milliseconds against a fade of 0.5 s. The request comes 0.1 s into the fade-in
// and turns it into a fade-out; 200 + 200 leaves that at 0.4 s, still short, and the third 200
// takes it to 0.6 s, past the end. One more frame lets the change show.
TEST_F(LobbyFlowTest, AChangeAskedDuringTheFirstHalfSecondRunsOnlyAfterTheFadeOut)
{
    m_kFlows.ChangeFlow(FLOW_LOGIN);
    Frame();
    Frame(100);
    ASSERT_TRUE(m_kFlows.ChangeFlow(FLOW_SERVER_SELECT));
    auto* pLogin = dynamic_cast<Flow::CLoginFlow*>(m_kFlows.GetFlow(FLOW_LOGIN));
    ASSERT_NE(nullptr, pLogin);
    EXPECT_EQ(CFade::MODE_OUT, pLogin->GetFade()->GetMode()) << "the request starts the fade-out";
    Frame(200);
    Frame(200);
    EXPECT_EQ(FLOW_LOGIN, m_kFlows.GetTopFlowID()) << "0.4 s into the fade-out";
    Frame(200);
    Frame();
    EXPECT_EQ(FLOW_SERVER_SELECT, m_kFlows.GetTopFlowID());
}

TEST_F(LobbyFlowTest, EnteringAndLeavingTheLoginTellTheLoginContentBothTimes)
{
    EnterFlow(FLOW_LOGIN);
    // Zero although entering did tell the content: EnterFlow hands over a log without the entry's
    // lines. The single line counted at the end therefore belongs to the leaving.
    EXPECT_EQ(0u, Count("content 2 Initialize"));
    m_kFlows.ChangeFlow(FLOW_SERVER_SELECT);
    SettleFades();
    EXPECT_TRUE(InOrder({"content 2 Initialize", "content 4 Initialize"}));
    EXPECT_EQ(1u, Count("content 2 Initialize")) << "told once on leaving (and once on entering before)";
}

TEST_F(LobbyFlowTest, WithAMessageBoxOpenTheScreenNeitherUpdatesNorHearsButStillDraws)
{
    // Declared before the box, so it is destroyed after it; the box's constructor also needs it to
    // name the draw.
    OverlayScope kUI;
    EnterFlow(FLOW_LOGIN);
    OpenBox kBox(*this, kUI);
    WatchLines([&kUI] { return kUI.NewDraws(); });
    Log().clear();
    Frame();
    SendMessage(WM_LBUTTONDOWN);
    EXPECT_EQ(0u, Count("screen 2 Update"));
    EXPECT_EQ(0u, Count("screen 2 MsgProc"));
    EXPECT_EQ(1u, Count("UpdateMessageBoxes"));
    EXPECT_TRUE(InOrder({"screen 2 RenderBackground", "screen 2 RenderScreenUI", "RenderMessageBoxes"}));

    // The same frame and click again without the box, to show that it was the box that held the
    // screen back.
    kBox.Close();
    Log().clear();
    Frame();
    SendMessage(WM_LBUTTONDOWN);
    EXPECT_TRUE(InOrder({"screen 2 Update", "screen 2 MsgProc"}));
    EXPECT_EQ(0u, Count("UpdateMessageBoxes"));
    m_kFlows.Release(); // before the user interface goes
}

TEST_F(LobbyFlowTest, TheSecondPasswordPageGetsNoMessages)
{
    EnterFlow(FLOW_SECOND_PASSWORD);
    SendMessage(WM_KEYDOWN);
    // 256 is WM_KEYDOWN: the cursor still hears the key though the page does not.
    EXPECT_TRUE(InOrder({"host CursorMessage 256"}));
    EXPECT_EQ(0u, Count("screen 4 MsgProc"));
}

TEST_F(LobbyFlowTest, ServerSelectionDrawsItsFadeBeforeTheNoticesAndBoxes)
{
    OverlayScope kUI;
    EnterFlow(FLOW_SERVER_SELECT);
    // The tooltip set with the main tooltip asked for, a notice line, a message box: each named by the
    // geometry it draws.
    cTooltipMng kTooltips;
    kTooltips.Create();
    cTooltipMng* pSavedTooltips = std::exchange(g_pTooltipMng, &kTooltips);
    // A tooltip shows once it has been asked for over a second of game time.
    auto AskTooltip = [&] {
        kTooltips.GetTooltip()->SetTooltip(100, 100, 32, 32, 0, 99, 1, 0);
        g_dGameTime += 1.0;
        kTooltips.GetTooltip()->SetTooltip(100, 100, 32, 32, 0, 99, 1, 0);
    };
    // Asked for before the naming, because Name learns the tooltips from the geometry this Render
    // call produces, and a tooltip not yet due would draw none.
    AskTooltip();
    ASSERT_TRUE(kUI.Name("RenderTooltips", [&] { kTooltips.Render(); }));
    cNoticeLines::CreatePanels();
    g_pNoticeLines[0]->AddLine(L"Notice");
    ASSERT_TRUE(kUI.Name("RenderNoticePanel 0", [] { g_pNoticeLines[0]->Render(); }));
    OpenBox kBox(*this, kUI);
    WatchLines([&kUI] { return kUI.NewDraws(); });
    AskTooltip(); // a new frame's game time too: the panel draws again
    Log().clear();
    Frame();
    EXPECT_TRUE(InOrder({"screen 3 Render3D", "RenderTooltips", "screen 3 RenderScreenUI", "RenderNoticePanel 0",
                         "RenderMessageBoxes"}));
    EXPECT_EQ(1u, Count("RenderTooltips")) << "no tooltips in the overlay";
    // The panels go and the global pointer is put back while the local tooltip set still exists;
    // the flows are released before the overlay scope ends.
    cNoticeLines::DestroyPanels();
    g_pTooltipMng = pSavedTooltips;
    m_kFlows.Release();
}

TEST_F(LobbyFlowTest, CoveredCharacterSelectionSkipsFramesAndFadesInWhenUncovered)
{
    EnterFlow(FLOW_CHARACTER_SELECT);
    // Pushing covers this flow without removing it, so the pointer is still used after the pop.
    Flow::CFlow* pSelect = m_kFlows.GetFlow(FLOW_CHARACTER_SELECT);
    ASSERT_NE(nullptr, pSelect);
    m_kFlows.PushFlow(FLOW_CHARACTER_CREATE);
    SettleFades();
    ASSERT_EQ(FLOW_CHARACTER_CREATE, m_kFlows.GetTopFlowID());
    EXPECT_TRUE(pSelect->IsFrameSkipped());

    Log().clear();
    m_kFlows.PopFlow(FLOW_CHARACTER_CREATE);
    // Six frames make 0.6 s: enough for the creation's fade-out of 0.5 s and the pop, but not for
    // the fade-in that follows. SettleFades would run that to its end, and the last two checks
    // would miss it.
    Frame(100);
    Frame(100);
    Frame(100);
    Frame(100);
    Frame(100);
    Frame(100);
    ASSERT_EQ(FLOW_CHARACTER_SELECT, m_kFlows.GetTopFlowID());
    EXPECT_FALSE(pSelect->IsFrameSkipped());
    auto* pScreenFlow = dynamic_cast<Flow::CScreenFlow*>(pSelect);
    ASSERT_NE(nullptr, pScreenFlow);
    EXPECT_EQ(CFade::MODE_IN, pScreenFlow->GetFade()->GetMode()) << "uncovered, it fades in";
    EXPECT_TRUE(m_kFlows.IsSuspended()) << "the fade-in holds the flows";
}

// Exposes the partner creation's passes.
class PelkoCreateProbe final : public Flow::CPelkoCreateFlow
{
public:
    using Flow::CPelkoCreateFlow::Render3D;
    using Flow::CPelkoCreateFlow::Render3DExtra;
};

TEST_F(LobbyFlowTest, PartnerCreationDrawsIn3DExtraAndTellsNoContent)
{
    // Entered by hand rather than with EnterFlow, which would drop the entry's lines from the log;
    // the count below has to cover entering as well as leaving.
    m_kFlows.ChangeFlow(FLOW_PELKO_CREATE);
    Frame();
    SettleFades();
    m_kFlows.ChangeFlow(FLOW_CHARACTER_SELECT);
    SettleFades();
    ASSERT_EQ(FLOW_CHARACTER_SELECT, m_kFlows.GetTopFlowID());
    size_t nTold = 0;
    // rfind with position 0 can match at the very start alone, so this counts the lines beginning
    // with "content ".
    for (const std::string& kLine : Log())
        nTold += kLine.rfind("content ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(1u, nTold) << "only the character selection's own content was told";
    EXPECT_EQ(1u, Count("content 5 Initialize"));

    // The world camera, whose active camera the pass hands to the renderer.
    OverlayScope kUI;
    CsGBCamera kCamera; // g_pCamera
    kCamera.Init(nullptr, nullptr);
    kCamera.SetCurrentDistance(500.0f);
    kCamera.Update(0.0f);
    kUI.spRenderer->SetFrameState(NiRenderer::FRAMESTATE_INTERNAL_FRAME); // the camera goes on inside a frame
    WatchGrowth("SetCameraOnRenderer", [&] { return kUI.spRenderer->CallCount("Do_SetCameraData"); });
    PelkoCreateProbe kProbe;
    // The probe is outside the flow manager, so the test pairs Enter and Leave itself. The log is
    // cleared after Enter, so that an empty log speaks for Render3D alone.
    kProbe.Enter();
    Log().clear();
    kProbe.Render3D();
    EXPECT_TRUE(Log().empty()) << "Render3D draws nothing";
    kProbe.Render3DExtra();
    EXPECT_TRUE(InOrder({"SetCameraOnRenderer", "screen 7 Render3D"}));
    kProbe.Leave(FLOW_NONE);
    m_kFlows.Release();
    kUI.spRenderer->SetFrameState(NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
}

TEST_F(LobbyFlowTest, TheLogoFeedsItsScreenTheFrameAndDrawsIntoTheDefaultGroupWithoutAFade)
{
    m_kFlows.ChangeFlow(FLOW_LOGO);
    Frame();
    // A single frame covers the entry, the first update and the first draw, as no fade holds the
    // flow back.
    EXPECT_TRUE(InOrder({"screen 1 Setup", "screen 1 Load", "screen 1 UpdateFrame", "host BeginTarget 1",
                         "screen 1 RenderScreenUI"}));
    EXPECT_FALSE(m_kFlows.IsSuspended()) << "the logo has no fade";
    EXPECT_EQ(0u, Count("host BeginTarget 0"));
}

TEST_F(LobbyFlowTest, TheLoadingScreenToldItsContentAndFadedIn)
{
    OverlayScope kUI;
    m_kFlows.ChangeFlow(FLOW_LOADING);
    Frame();
    EXPECT_TRUE(InOrder({"host CursorReset", "screen 8 Setup", "screen 8 Load faded", "content 7 Initialize"}));
    EXPECT_TRUE(m_kFlows.IsSuspended());
    SendMessage(WM_MOUSEMOVE);
    OpenBox kBox(*this, kUI);
    // The fade-in has to end first, as it suspends the flows. The count below spans these frames
    // as well as the message after them.
    SettleFades();
    SendMessage(WM_MOUSEMOVE);
    EXPECT_EQ(1u, Count("UpdateMessageBoxes")) << "the open boxes follow the messages";
    kBox.Close();
    m_kFlows.Release();
}

} // namespace
} // namespace flow_test
