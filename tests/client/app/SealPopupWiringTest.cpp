// The seal popups as the running game wires them: the character group's registration makes windows 139
// and 140, and the world hooks hand the request table's completions (kinds 42 and 43) to the shown popup,
// which completes and closes.
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/character/cCardIdentify.h"
#include "client/windows/character/cCardReSeal.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Used as the type of the cards in the bag and as the open value of the reseal popup.
constexpr uint32_t kCardItem = 9001;

// Gives the popups a window manager, player data with an inventory, and fake message boxes that
// record the printed message numbers, so a completion can be followed to its visible results.
class SealPopupWiring : public testing::Test
{
protected:
    // The data and the manager are put into the globals last, when the engine, the shared
    // resources and the hosts they work with are in place.
    SealPopupWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows();  // registers the game windows
        app_test::InstallWorldHost();
        m_pData = std::make_unique<CDataMng>();
        m_pData->GetInven().SetOpenSlotCount(84);
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    // Destroys the popups first, while the player data and the shared sprites and strings still
    // exist. The globals are put back before the data they pointed to is deleted.
    ~SealPopupWiring() override
    {
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
};

// The windows are made by the factory without a manager, so the test owns them and the unique_ptr
// deletes them.
TEST_F(SealPopupWiring, BothPopupsAreRegisteredUnderTheirNames)
{
    for (const auto& [nType, pcName] : {std::pair{139, "CardIdentify"}, std::pair{140, "CardReSeal"}}) {
        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(nType, 0));
        ASSERT_NE(pWindow, nullptr) << nType;
        EXPECT_EQ(pWindow->GetWindowType(), nType);
        EXPECT_EQ(pWindow->GetWindowName(), pcName);
    }
}

// The completion carries the bag slot, the count and a result. The slot 3 is also the popup's open
// value, which ties the answer to the cards shown.
TEST_F(SealPopupWiring, TheUnsealCompletionReachesTheShownPopupWhichCloses)
{
    GetWorldHost().AnswerUnseal(3, 60, 2);  // no popup: nothing happens
    cItemData kCards{};
    // The type word packs the item id with a count of 80; unsealing 60 of them must leave 80 - 60
    // = 20 in the slot.
    kCards.m_nType = cItemData::PackType(kCardItem, 80);
    m_pData->GetInven().SetSlot(3, kCards);
    ASSERT_NE(g_pGameIF->OpenWindow(cCardIdentify::kWindowType, 0, 3), nullptr);
    GetWorldHost().AnswerUnseal(3, 60, 0);
    EXPECT_EQ(m_pData->GetInven().GetSlot(3)->GetCount(), 20u) << "the stack fell by the count";
    // Looks at the last message, the one printed by the completion.
    EXPECT_EQ(m_kMessages.kPrinted.back(), cCardIdentify::kMsgApplied);
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cCardIdentify::kWindowType));
}

// Unlike the unseal completion, this one names the item and not a bag slot, so the popup is opened
// with the item id as its open value.
TEST_F(SealPopupWiring, TheResealCompletionReachesTheShownPopupWhichCloses)
{
    GetWorldHost().AnswerReseal(static_cast<int32_t>(kCardItem), 60, 2);  // no popup: nothing happens
    // Shows that a completion without an open popup prints nothing, so the message checked below
    // comes from the second answer.
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    ASSERT_NE(g_pGameIF->OpenWindow(cCardReSeal::kWindowType, 0, static_cast<int>(kCardItem)), nullptr);
    GetWorldHost().AnswerReseal(static_cast<int32_t>(kCardItem), 60, 0);
    EXPECT_EQ(m_kMessages.kPrinted.back(), cCardReSeal::kMsgResealed);
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cCardReSeal::kWindowType));
}

} // namespace
