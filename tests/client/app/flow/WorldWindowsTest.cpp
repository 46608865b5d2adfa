// The world flows and the window manager: the world's windows set up on entering and on uncovering
// (except back from the battle result), hidden in the battle, the data trade pages closed, and the closed
// windows deleted by the loading screen.
#include "FlowTestSupport.h"

#include "client/shell/flow/eFlowID.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"

#include "support/MessageBoxRecorder.h"

#include <vector>

namespace flow_test {
namespace {

constexpr int kMiniMap = 13;
constexpr int kQuestList = 63;
constexpr int kSimpleView = 130;
// The fixture's constructor registers these same four numbers one by one, because a template
// argument can't come from a loop; a page added here needs a Register line there too.
constexpr int kTradePages[] = {154, 155, 156, 157};

// A window that does nothing of its own (opening it shows it).
class PlainWindow final : public cBaseWindow
{
public:
    explicit PlainWindow(int nType) : m_nType(nType) {}
    int GetWindowType() const override { return m_nType; }
    void Destroy() override {}
    void Create(int /*nValue*/) override { BeginCreate(); }
    void Update(float* /*pfElapsed*/) override {}
    void Render() override {}
    void ResetDevice() override {}

private:
    int m_nType;
};

// The window type is a template argument because the creator is called with no arguments:
// MakeWindow<13> is a function of its own whose window reports type 13.
template <int N> cBaseWindow* MakeWindow()
{
    return new PlainWindow(N);
}

class WorldWindowsTest : public FlowTest
{
protected:
    test::MessageBoxRecorder m_kBoxes; // the enchant-card scene's missing room model shows its box
    WorldWindowsTest()
    {
        Register<kMiniMap>();
        Register<kQuestList>();
        Register<kSimpleView>();
        Register<154>();
        Register<155>();
        Register<156>();
        Register<157>();
        g_pGameIF = new cGameInterface;
    }
    ~WorldWindowsTest() override
    {
        // The flows are released while the game interface still exists, and the old creators come
        // back last, once that interface is gone.
        m_kFlows.Release();
        cGameInterface::DestroyGameIF();
        for (const auto& kOld : m_kReplaced)
            UI::RegisterWindowCreator(kOld.first, kOld.second);
    }
    // Keeps what RegisterWindowCreator returns, the creator replaced, so that the destructor can
    // put it back and other tests get their real windows.
    template <int N> void Register() { m_kReplaced.emplace_back(N, UI::RegisterWindowCreator(N, &MakeWindow<N>)); }

    // No interface, no such window and a hidden window all give false, so a test that expects
    // false must first make sure the window was there and shown.
    static bool Shown(int nType)
    {
        const cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(nType) : nullptr;
        return pWindow != nullptr && pWindow->IsShowWindow();
    }
    // The mini map and the quest list open but hidden, the simplified view closed.
    static void HideWorldWindows()
    {
        for (const int nType : {kMiniMap, kQuestList}) {
            if (cBaseWindow* pWindow = g_pGameIF->GetWindow(nType))
                pWindow->SetShowWindow(false);
        }
        // Closing alone leaves the window in the interface, so it is deleted at once too; a
        // simplified view seen later must have been opened anew.
        g_pGameIF->CloseWindow(kSimpleView, 0, /*bForce=*/true);
        g_pGameIF->DeleteClosedWindows();
    }

    std::vector<std::pair<int, UI::WindowCreator>> m_kReplaced;
};

TEST_F(WorldWindowsTest, EnteringTheWorldShowsItsWindows)
{
    g_pGameIF->OpenWindow(kMiniMap);
    g_pGameIF->OpenWindow(kQuestList);
    // Hidden before the flow is entered, so that only the entry itself can make the checks below
    // succeed.
    HideWorldWindows();
    EnterFlow(FLOW_INGAME);
    EXPECT_TRUE(Shown(kMiniMap));
    EXPECT_TRUE(Shown(kQuestList));
    EXPECT_TRUE(Shown(kSimpleView)) << "opened and shown";
}

TEST_F(WorldWindowsTest, UncoveredFromASpecialScreenTheWorldShowsItsWindowsAgainButNotAfterTheBattleResult)
{
    g_pGameIF->OpenWindow(kMiniMap);
    g_pGameIF->OpenWindow(kQuestList);
    EnterFlow(FLOW_INGAME);

    struct sCASE
    {
        int nCover;
        bool bSetUp;
    };
    for (const sCASE& kCase : {sCASE{FLOW_KEST_CENTER, true}, sCASE{FLOW_BATTLE_RESULT, false}}) {
        m_kFlows.PushFlow(kCase.nCover);
        SettleFades();
        // Hidden while the cover is on top, in both rounds: whatever is shown after the pop comes
        // from the uncovering, and the second case doesn't inherit windows shown by the first.
        HideWorldWindows();
        m_kFlows.PopFlow(kCase.nCover);
        SettleFades();
        ASSERT_EQ(FLOW_INGAME, m_kFlows.GetTopFlowID());
        EXPECT_EQ(kCase.bSetUp, Shown(kMiniMap)) << "back from " << kCase.nCover;
        EXPECT_EQ(kCase.bSetUp, Shown(kQuestList)) << "back from " << kCase.nCover;
        EXPECT_EQ(kCase.bSetUp, Shown(kSimpleView)) << "back from " << kCase.nCover;
    }
}

TEST_F(WorldWindowsTest, TheBattleHidesTheMiniMapAndTheQuestList)
{
    g_pGameIF->OpenWindow(kMiniMap);
    g_pGameIF->OpenWindow(kQuestList);
    EnterFlow(FLOW_BATTLE);
    EXPECT_FALSE(Shown(kMiniMap));
    EXPECT_FALSE(Shown(kQuestList));
}

TEST_F(WorldWindowsTest, LeavingTheDataTradeCentreClosesItsFourPages)
{
    EnterFlow(FLOW_INGAME);
    m_kFlows.PushFlow(FLOW_DATA_TRADE_CENTER);
    SettleFades();
    for (const int nType : kTradePages)
        g_pGameIF->OpenWindow(nType);
    // Without this check the last loop would also pass if the pages had never opened.
    for (const int nType : kTradePages)
        ASSERT_TRUE(Shown(nType));
    m_kFlows.PopFlow(FLOW_DATA_TRADE_CENTER);
    SettleFades();
    for (const int nType : kTradePages)
        EXPECT_FALSE(Shown(nType)) << "page " << nType;
}

TEST_F(WorldWindowsTest, TheLoadingScreenDeletesTheClosedWindows)
{
    g_pGameIF->OpenWindow(kMiniMap);
    g_pGameIF->OpenWindow(154);
    // The forced close leaves the window findable, as the next line asserts; that is the state the
    // loading screen has to clear up.
    g_pGameIF->CloseWindow(154, 0, /*bForce=*/true);
    ASSERT_NE(nullptr, g_pGameIF->GetWindow(154)) << "closed, not yet deleted";
    EnterFlow(FLOW_LOADING);
    EXPECT_EQ(nullptr, g_pGameIF->GetWindow(154));
    EXPECT_TRUE(Shown(kMiniMap)) << "a shown window stays";
}

} // namespace
} // namespace flow_test
