// The main bag's sort button: usable only when the cooldown has run, no position waits for the server,
// no NPC window is open, the partner does not fight and no sort runs; a click starts the inventory sort
// and stores its time, the sort holding every bag while it runs.
#include "InventoryTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CPelko.h"

#include "support/windows/CursorClick.h"

#include <gtest/gtest.h>

namespace test {
namespace {

class SortPartner : public CsC_AvObject
{
};

class InventorySortTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        m_pData->Init();  // the sort's cooldown of 20 s
        m_pBag = OpenBag(0);
        ASSERT_NE(m_pBag, nullptr);
    }
    bool SortEnabled()
    {
        float fElapsed = 0.016f;
        m_pBag->Update(&fElapsed);
        return m_pBag->GetSortButton()->IsEnable();
    }
    CsPoint SortButton() const
    {
        const CsPoint kRoot = m_pBag->GetRootClient();
        return {kRoot.x + cInventory::kSortAt.x + 10, kRoot.y + cInventory::kSortAt.y + 10};
    }

    cInventory* m_pBag = nullptr;
    SortPartner m_kPartner;
};

TEST_F(InventorySortTest, TheButtonWaitsOutTheCooldownOfTheLastSort)
{
    ASSERT_NE(m_pBag->GetSortButton(), nullptr);
    EXPECT_TRUE(SortEnabled()) << "no sort yet";
    m_pData->SetSortTime(g_dGameTime - 19.9);
    EXPECT_FALSE(SortEnabled());
    m_pData->SetSortTime(g_dGameTime - 20.0);
    EXPECT_TRUE(SortEnabled());
}

TEST_F(InventorySortTest, EachBusyStateDisablesTheButton)
{
    ASSERT_TRUE(SortEnabled());
    m_pData->LockPos(7);
    EXPECT_FALSE(SortEnabled()) << "a position waits for the server";
    m_pData->UnlockPos(7);
    ASSERT_TRUE(SortEnabled());

    OpenStub(55);
    EXPECT_FALSE(SortEnabled()) << "the NPC store is open";
    g_pGameIF->CloseWindow(55, 0, true);
    ASSERT_TRUE(SortEnabled());

    m_kSeam->pPartner = &m_kPartner;
    m_kSeam->kBattleState[&m_kPartner] = CPelko::BS_BATTLE;
    EXPECT_FALSE(SortEnabled()) << "the partner fights";
    m_kSeam->kBattleState[&m_kPartner] = 0;
    ASSERT_TRUE(SortEnabled());

    Put(5, kPotion, 3);
    Put(2, kSword);
    m_pData->StartSort();
    ASSERT_FALSE(m_pData->GetSortQueue().empty());
    m_pData->SetSortTime(g_dGameTime - 100.0);
    m_pBag->SetEnableWindow(true);
    EXPECT_FALSE(SortEnabled()) << "a sort runs";
}

TEST_F(InventorySortTest, AClickSortsAndStoresTheTime)
{
    Put(5, kPotion, 3);
    Put(2, kSword);
    ASSERT_TRUE(SortEnabled());
    ClickFrames(*m_pCursor, SortButton(), [this] { return m_pBag->Update_ForMouse(); });
    EXPECT_FALSE(m_pData->GetSortQueue().empty()) << "the sort runs";
    EXPECT_EQ(m_pData->GetSortCooldown().dLastStart, g_dGameTime);
    EXPECT_FALSE(SortEnabled());
    // The sort holds every bag of the player's four: the others opened, all disabled.
    for (int nBag = 0; nBag < 4; ++nBag) {
        SCOPED_TRACE(nBag);
        cBaseWindow* pBag = g_pGameIF->GetWindow(cInventory::kWindowType, nBag);
        ASSERT_NE(pBag, nullptr);
        EXPECT_TRUE(pBag->IsShowWindow());
        EXPECT_FALSE(pBag->IsEnableWindow());
        EXPECT_FALSE(pBag->Close(true)) << "not closed while the sort runs";
    }
    m_pData->ClearSort();
    EXPECT_TRUE(m_pBag->IsEnableWindow()) << "the end of the sort gives the bags back";
}

} // namespace
} // namespace test
