// The bag windows as the running game wires them: the commerce group's registration makes window 50;
// the world hooks tell the inventory sort whether the main bag is shown, hold the bags while it runs and
// hand the rename items to the bag that shows them; the window service opens a new bag when the server
// opens more slots.
#include "client/network/port/IGameWindows.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/cInventory.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "support/client/ProgramWindowService.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Opens real bag windows in a test-owned window manager over test-owned player data, and drives
// them through the world host and the window service. The fixture points the globals g_pDataMng
// and g_pGameIF at its own objects, so hooks and tests see the same state, and restores the former
// pointers afterwards. Set-up runs from engine to renderer, shared drawing resources,
// registrations and finally data; teardown must undo this with the windows going first.
class InventoryWiring : public testing::Test
{
protected:
    InventoryWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows();  // registers the game windows
        app_test::InstallGameWindowsPort();
        app_test::InstallWorldHost();
        test::InstallWindowService();
        m_pData = std::make_unique<CDataMng>();
        // With 21 slots to a bag, 43 slots fill bags 0 and 1 (slots 0 to 41) and leave slot 42
        // alone in bag 2, the smallest count that needs a third bag.
        m_pData->GetInven().SetOpenSlotCount(43);
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~InventoryWiring() override
    {
        cCreateName::DeleteInstance();
        // The manager is a member and would otherwise outlive this body. Destroying its windows
        // here happens while the player data, sprite properties, string pools and engine still
        // exist.
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        test::RemoveWindowService();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Released by hand, because the member's own destructor would run only after
        // EngineShutdown.
        m_spRenderer = nullptr;
        EngineShutdown();
    }
    // Gives null when the manager has no such window or when it is of another class.
    cInventory* Bag(int nBag) const
    {
        return dynamic_cast<cInventory*>(g_pGameIF->GetWindow(cInventory::kWindowType, nBag));
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
};

TEST_F(InventoryWiring, TheWorldHostAnswerForTheBags)
{
    IWorldHost& kHooks = GetWorldHost();
    EXPECT_FALSE(kHooks.IsInventoryShown());
    // Only bag 0 is asked for, yet the loop below expects all three bags to be shown.
    ASSERT_NE(g_pGameIF->OpenWindow(cInventory::kWindowType, 0, 0), nullptr);
    EXPECT_TRUE(kHooks.IsInventoryShown());

    // Disabling must not hide: each bag stays shown while it refuses input, and the second call
    // enables it again.
    kHooks.SetInventoryWindowsEnabled(false);
    for (int nBag = 0; nBag < 3; ++nBag) {
        ASSERT_NE(Bag(nBag), nullptr) << nBag;
        EXPECT_TRUE(Bag(nBag)->IsShowWindow()) << "43 slots make three bags";
        EXPECT_FALSE(Bag(nBag)->IsEnableWindow()) << nBag;
        EXPECT_EQ(Bag(nBag)->GetFirstSlot(), 21 * nBag);
    }
    EXPECT_EQ(Bag(3), nullptr);
    kHooks.SetInventoryWindowsEnabled(true);
    EXPECT_TRUE(Bag(2)->IsEnableWindow());

    // Slot 23 lies in bag 1, whose slots start at 21; slot 2 below lies in bag 0. The bag passed
    // has to match the slot.
    EXPECT_TRUE(kHooks.HandItemPos(cInventory::kWindowType, 1, 23)) << "the tamer rename item in bag 1";
    EXPECT_TRUE(cCreateName::IsInstanceOf(cInventory::kTamerNaming, 1));
    // The naming window from the tamer item is still there at this point, so the checks below also
    // show that the partner request takes its place, with slot 2 as its target.
    EXPECT_TRUE(kHooks.HandItemPos(cInventory::kWindowType, 0, 2)) << "the partner rename item in bag 0";
    EXPECT_TRUE(cCreateName::IsInstanceOf(cInventory::kPartnerNaming, 0));
    ASSERT_NE(g_pCreateName, nullptr);
    EXPECT_EQ(g_pCreateName->GetTarget(), 2);
}

TEST_F(InventoryWiring, TheWindowServiceOpensTheNewBag)
{
    // No bag has been opened before this, so the service has to create the window itself.
    GetWindows().ReopenWindow(cInventory::kWindowType, 2);
    ASSERT_NE(Bag(2), nullptr);
    EXPECT_TRUE(Bag(2)->IsShowWindow());
    EXPECT_EQ(Bag(2)->GetFirstSlot(), 42) << "the bag's index is its open value";
}

} // namespace
