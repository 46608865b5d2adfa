// The quick-slot bars as the running game wires them: the player data's owners and the extra record reach
// the bars through the application's world hooks, and the protocol's windows port lets the extra bar drop
// the skills the server took away.
#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/cResist.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/QuickSlotWindows.h"
#include "client/windows/hud/cCenterbar.h"
#include "client/windows/hud/cQuickSlot.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "support/ui/FontTestSupport.h"
#include "AppSeams.h"

#include <map>
#include <memory>

namespace {

// Brings up the quick-slot bars through the window manager, with both the world host and the
// protocol's windows port installed, as the calls reach the bars by these two ways.
class QuickSlotWiring : public test::FontTest
{
protected:
    void SetUp() override
    {
        m_pEngine = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pEngine.get());
        FontTest::SetUp();
        SetScreen(1024, 768);
        app_test::InstallWorldHost();
        app_test::InstallGameWindowsPort();
        // The present creators are kept by window type before RegisterQuickSlotWindows replaces
        // them.
        for (int nType : {cQuickSlot::kWindowType, cCenterbar::kWindowType})
            m_kSaved[nType] = UI::GetWindowCreator(nType);
        RegisterQuickSlotWindows();
        m_pResist = std::make_unique<cResist>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        // Comes after the registration, because the bars the tests look up are made together with
        // the manager.
        ASSERT_NE(cGameInterface::Create(), nullptr);
    }
    void TearDown() override
    {
        // The bars go with the manager, before the settings, the hosts and the engine are taken
        // away.
        cGameInterface::DestroyGameIF();
        m_pFlows.reset();
        m_pResist.reset();
        for (const auto& kEntry : m_kSaved)
            UI::RegisterWindowCreator(kEntry.first, kEntry.second);
        app_test::RemoveGameWindowsPort();
        app_test::RemoveWorldHost();
        FontTest::TearDown();
        EngineShutdown();
    }
    // Bars share one window type and differ by index: 0 takes the tamer, 1 the partner and 2 the
    // extra record. Null means the bar is missing or of another class.
    static cQuickSlot* Bar(int nBar)
    {
        return dynamic_cast<cQuickSlot*>(g_pGameIF->GetWindow(cQuickSlot::kWindowType, nBar));
    }

    std::unique_ptr<NiAllocatorHolder> m_pEngine;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::map<int, UI::WindowCreator> m_kSaved;
};

// Three separate world host calls must each end at their own bar.
TEST_F(QuickSlotWiring, ThePlayerDataSetsTheBarsOwnersAndTheExtraRecord)
{
    // Checked for every bar first, since the lines below use the returned pointers without a test.
    for (int nBar = 0; nBar < cQuickSlot::BAR_COUNT; ++nBar)
        ASSERT_NE(Bar(nBar), nullptr) << "the manager made bar " << nBar;
    CsC_AvObject kTamer;
    CsC_AvObject kPartner;
    cResist::sCHAR_QUICKSLOT kExtra{};
    GetWorldHost().SetWindowsTamer(&kTamer);
    GetWorldHost().SetQuickSlotPartner(&kPartner);
    GetWorldHost().SetExtraSlotData(&kExtra);
    EXPECT_EQ(Bar(0)->GetOwner(), &kTamer);
    EXPECT_EQ(Bar(1)->GetOwner(), &kPartner);
    // Addresses are compared, so the bar must work on the caller's record itself and not on a
    // copy. The removal test relies on this when it reads its own record afterwards.
    EXPECT_EQ(Bar(2)->GetSet(), &kExtra.aPage[cQuickSlot::kExtraPage]);
    GetWorldHost().SetQuickSlotPartner(nullptr);
    EXPECT_EQ(Bar(1)->GetOwner(), nullptr);
}

// The page holds one slot of kind 2, a skill, and one of kind 1, an item. Only the first may be
// emptied, and only by the right event.
TEST_F(QuickSlotWiring, TheServersSkillRemovalEmptiesTheExtraBarsSkills)
{
    cResist::sCHAR_QUICKSLOT kExtra{};
    sQUICKSLOT& kPage = kExtra.aPage[cQuickSlot::kExtraPage];
    kPage.aSlot[0] = {2, 3};
    kPage.aSlot[1] = {1, 7001};
    GetWorldHost().SetExtraSlotData(&kExtra);
    // An event number other than kReasonSkillsRemoved, sent to the same bar, must leave the skill
    // alone.
    net::GetGameWindows().NotifyWindow(cQuickSlot::kWindowType, cQuickSlot::BAR_EXTRA, 12);
    EXPECT_EQ(kPage.aSlot[0].nKind, 2u) << "only the skill-removal event clears";
    net::GetGameWindows().NotifyWindow(cQuickSlot::kWindowType, cQuickSlot::BAR_EXTRA, cQuickSlot::kReasonSkillsRemoved);
    EXPECT_EQ(kPage.aSlot[0].nKind, 0u);
    // An emptied slot has kind 0 and the id kEmptyID, so both fields have to be reset.
    EXPECT_EQ(kPage.aSlot[0].nID, sQUICKSLOT::kEmptyID);
    EXPECT_EQ(kPage.aSlot[1].nKind, 1u) << "items stay";
}

} // namespace
