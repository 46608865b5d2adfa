// The incubator window as the running game wires it: the contents factory makes the hatching model
// (content 25), the character group's registration makes window 64, the windows port hands it the
// insertion answers and the server's opening, and the world hooks the incubator's animation end and the
// portable incubator item. The server's chance game opens its window (126) bound to the same model, the
// factory's egg trade model (content 24) takes the sale answers, and the window service and the world hooks
// reach the egg scan (58) and egg sale (57) windows.
#include "client/network/GamePayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/network/CarePayloads.h"
#include "client/network/ItemPayloads.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/windows/character/OvrelContents.h"
#include "client/windows/character/cMinigame.h"
#include "client/windows/character/cMakeTactics.h"
#include "client/windows/character/cOvrel_Scan.h"
#include "client/windows/character/cOvrel_Sell.h"
#include "client/shell/IWindows.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Builds a small client for one test and takes it down in the reverse order. The two globals it
// replaces, g_pDataMng and g_pGameIF, get their former values back, so a later test in the same
// program finds what was there before.
class HatchingWiring : public testing::Test
{
protected:
    HatchingWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        m_pEvents = std::make_unique<GameEventMng>();
        app_test::InstallGameWindows();  // registers the game windows
        app_test::InstallGameWindowsPort();
        app_test::InstallWorldHost();
        // pProgramContents needs to live only while the two CreateContents calls run. It is reset
        // before any test body starts, while the models made under it stay in m_pRegistry for the
        // tests to fetch.
        auto pProgramContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_MAKE_TACTICS);
        m_pRegistry->CreateContents(CONTENTS_OVREL);
        pProgramContents.reset();
        m_pData = std::make_unique<CDataMng>();
        // Opens 84 bag slots, which puts slot 4 of the sale test inside the open range.
        m_pData->GetInven().SetOpenSlotCount(84);
        // The exchange stores the new pointer and returns the old one in a single step, and the
        // destructor writes that old one back.
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~HatchingWiring() override
    {
        // The windows go first, while the models, the player data, the hooks and g_pGameIF that
        // they may still use are all in place.
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        m_pRegistry.reset();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveGameWindows();
        m_pEvents.reset();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
};

TEST_F(HatchingWiring, TheFactoryMakesTheHatchingModelAndTheRegistrationItsWindow)
{
    // The cast gives null both when the registry holds nothing under this id and when the factory
    // made another class, so the next check covers both.
    auto* pContents = dynamic_cast<MakeTacticsContents*>(m_pRegistry->GetContents(CONTENTS_MAKE_TACTICS));
    ASSERT_NE(pContents, nullptr);
    auto* pWindow = dynamic_cast<cMakeTactics*>(g_pGameIF->OpenWindow(cMakeTactics::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    // Comparing addresses proves that the window took the registry's model and did not make one of
    // its own.
    EXPECT_EQ(pWindow->GetContents(), pContents);
}

// Follows an insertion in two stages. Step 3 only stores RESULT_SUCCESS in the window and ends the
// wait; the end of the animation then uses up the stored result, which returns to RESULT_NONE, and
// prints message 20009.
TEST_F(HatchingWiring, ThePortPlaysTheInsertionAnswerAndTheAnimationEndAppliesIt)
{
    auto* pContents = dynamic_cast<MakeTacticsContents*>(m_pRegistry->GetContents(CONTENTS_MAKE_TACTICS));
    ASSERT_NE(pContents, nullptr);
    sHATCH_VALUES kValues;
    kValues.aValue[0] = 9301;
    kValues.aValue[2] = 1;
    g_pGameEventMng->FireEvent(net::GE_HATCH_VALUES, &kValues);
    net::GetGameWindows().SetHatchStep(3);  // no window: nothing happens
    auto* pWindow = dynamic_cast<cMakeTactics*>(g_pGameIF->OpenWindow(cMakeTactics::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    // Sets the wait by hand because no request is sent here. The zero read later can then only
    // come from the answer.
    pContents->SetWaiting(1);
    int32_t nLevel = 2;
    g_pGameEventMng->FireEvent(net::GE_TACTICS_GRADE, &nLevel);

    net::GetGameWindows().SetHatchStep(3);
    EXPECT_EQ(pWindow->GetPendingResult(), cMakeTactics::RESULT_SUCCESS);
    EXPECT_EQ(pContents->IsWaiting(), 0) << "the answer ends the wait";
    GetWorldHost().OnHatchAniEnd();
    EXPECT_EQ(pWindow->GetPendingResult(), cMakeTactics::RESULT_NONE);
    EXPECT_EQ(pContents->GetEggLevel(), 2u);
    // Looks at the latest message alone, so others printed earlier do not matter.
    EXPECT_EQ(m_kMessages.kPrinted.back(), 20009);
}

// Two separate routes make the window portable: the port's UnbindHatchWindow and the world hook
// for an item in use. Each starts from a window that is not portable.
TEST_F(HatchingWiring, TheServersOpeningAndTheItemUseServeThePortableIncubator)
{
    auto* pWindow = dynamic_cast<cMakeTactics*>(g_pGameIF->OpenWindow(cMakeTactics::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    ASSERT_FALSE(pWindow->IsPortable());
    net::GetGameWindows().UnbindHatchWindow();
    EXPECT_TRUE(pWindow->IsPortable());

    // Takes the portable state of the first route away again; otherwise the item checks below
    // would pass without the hook doing anything.
    pWindow->SetTarget(nullptr, false);
    ASSERT_FALSE(pWindow->IsPortable());
    // The hook must compare window types: 75 is not the incubator's 64, so this call has to leave
    // the flag alone.
    GetWorldHost().OpenedByItem(75, true, nullptr);
    EXPECT_FALSE(pWindow->IsPortable()) << "another window's item";
    GetWorldHost().OpenedByItem(cMakeTactics::kWindowType, true, nullptr);
    EXPECT_TRUE(pWindow->IsPortable());
}

TEST_F(HatchingWiring, TheServersChanceGameOpensItsWindowOnTheHatchingModel)
{
    auto* pContents = dynamic_cast<MakeTacticsContents*>(m_pRegistry->GetContents(CONTENTS_MAKE_TACTICS));
    ASSERT_NE(pContents, nullptr);
    sINCUBATOR_START kStart;
    kStart.nValue = 1200;
    g_pGameEventMng->FireEvent(net::GE_INCUBATOR_START, &kStart);
    // GetWindow and not OpenWindow, since the event itself must have opened the window; opening it
    // here would hide a missing listener.
    auto* pGame = dynamic_cast<cMinigame*>(g_pGameIF->GetWindow(cMinigame::kWindowType));
    ASSERT_NE(pGame, nullptr);
    EXPECT_EQ(pGame->GetContents(), pContents);
    EXPECT_TRUE(pGame->IsCountingDown());
    // The 1200 sent in nValue arrives as the limit of the first column.
    EXPECT_EQ(pGame->GetColumn(0).nLimit, 1200u);
}

// The answer sets only the money, so the model must remember which slot was sold. With slot 4
// locked and 700 received, the purse goes from 0 to 700 and the slot is emptied.
TEST_F(HatchingWiring, TheFactorysEggTradeModelTakesTheSaleAnswer)
{
    auto* pTrade = dynamic_cast<OvrelContents*>(m_pRegistry->GetContents(CONTENTS_OVREL));
    ASSERT_NE(pTrade, nullptr);
    // PackType joins 9101 and 3 in one value. The later check for 0 therefore means that the whole
    // stack is gone, not just a part of it.
    m_pData->GetInven().GetSlot(4)->m_nType = cItemData::PackType(9101, 3);
    // Must come before the event, because the lock is what tells the model which slot the answer
    // is about.
    pTrade->LockSellSlot(4);
    net::sEGG_SOLD kSold;
    kSold.nMoney = 700;
    g_pGameEventMng->FireEvent(net::GE_EGG_SOLD, &kSold);
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 700u);
    EXPECT_EQ(m_pData->GetInven().GetSlot(4)->m_nType, 0u);
    EXPECT_EQ(m_kMessages.kPrinted.back(), OvrelContents::kMsgSold);
}

TEST_F(HatchingWiring, ThePortableItemsPlaceTheEggTradeWindowsBesideTheBagAtTheTamersPlace)
{
    const NiPoint3 kTamer(400.0f, -250.0f, 0.0f);
    for (const int nType : {cOvrel_Scan::kWindowType, cOvrel_Sell::kWindowType}) {
        // The third argument, 6, is kept by the window and comes back from GetOpenValue.
        auto* pWindow = dynamic_cast<cOvrelWindow*>(g_pGameIF->OpenWindow(nType, 0, 6));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetOpenValue(), 6) << "the item's position";
        GetWorldHost().OpenedByItem(nType, true, &kTamer);
        EXPECT_EQ(pWindow->GetOriginX(), 400.0f);
        EXPECT_EQ(pWindow->GetOriginY(), -250.0f);
        // The test never opens the bag itself, so finding it here shows that the item hook did.
        cBaseWindow* pBag = g_pGameIF->GetWindow(50, 0);
        ASSERT_NE(pBag, nullptr);
        EXPECT_TRUE(pBag->IsShowWindow()) << "the main bag opens";
        const CsPoint kBag = pBag->GetRootClient();
        EXPECT_EQ(pWindow->GetRootClient().y, kBag.y) << nType;
        const int x = pWindow->GetRootClient().x;
        // Either side of the bag is accepted. With a bag at x 600 that is 300 wide and a window
        // 250 wide, the window's left edge must be at 900 (right side) or 350 (left side).
        EXPECT_TRUE(x == kBag.x + pBag->GetRootSize().x || x == kBag.x - pWindow->GetRootSize().x) << "beside it";
        g_pGameIF->CloseWindow(nType);
    }
}

// The two windows end a wait differently. The scan is enabled by EndWindowWait and goes on running
// until RefreshWindow makes it idle, while for the sale RefreshWindow alone does both.
TEST_F(HatchingWiring, TheWindowServiceCarriesTheEggTradeAnswers)
{
    IWindows& kWindows = GetWindows();
    kWindows.OpenWindowAt(cOvrel_Scan::kWindowType, 30.0f, 40.0f);
    auto* pScan = cGameInterface::GetShownWindowSafe<cOvrel_Scan>();
    ASSERT_NE(pScan, nullptr);
    EXPECT_EQ(pScan->GetOriginX(), 30.0f);
    EXPECT_EQ(pScan->GetOriginY(), 40.0f);
    // Disabling the window by hand gives it the look of a pending request without sending one.
    pScan->SetEnableWindow(false);  // a scan waits for the server
    kWindows.EndWindowWait(cOvrel_Scan::kWindowType);
    EXPECT_TRUE(pScan->IsEnableWindow());
    EXPECT_TRUE(pScan->IsRunning());
    kWindows.RefreshWindow(cOvrel_Scan::kWindowType, 0, 0);
    EXPECT_FALSE(pScan->IsRunning()) << "nothing more to scan: idle";
    EXPECT_EQ(pScan->GetState(), cOvrelWindow::STATE_IDLE);
    kWindows.ClearWindow(cOvrel_Scan::kWindowType);
    EXPECT_EQ(pScan->GetNpc(), nullptr);

    auto* pSale = dynamic_cast<cOvrel_Sell*>(g_pGameIF->OpenWindow(cOvrel_Sell::kWindowType));
    ASSERT_NE(pSale, nullptr);
    pSale->SetEnableWindow(false);  // a sale waits for the server
    kWindows.RefreshWindow(cOvrel_Sell::kWindowType, 0, 0);
    EXPECT_TRUE(pSale->IsEnableWindow());
    EXPECT_EQ(pSale->GetState(), cOvrelWindow::STATE_IDLE);
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "an answered wait says nothing";
}

} // namespace
