/*
 * Builds the world in which the element windows run and takes it down again. SetUp writes and
 * loads a small item table, then puts the test's own table, player data, country code and cursor
 * host in place of the global ones, which TearDown restores. The open helpers go through the
 * window manager and keep plain pointers to the windows it holds, so these are valid only until
 * the interface is destroyed. Tests fill the inventory and purse first and then drive the windows,
 * which read the same player data.
 */
#include "ElementItemTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"

#include "support/TableFileWriter.h"

#include <cwchar>
#include <gtest/gtest.h>
#include <utility>

namespace test {

namespace {

// Splits the id into its parts: 12202 gives class 122 and subclass 2, and nType is put together
// again as 122 x 100 + 2 = 12202. The value goes into nCol38 and the socket count into nCol8.
CsItemMng::sINFO Item(uint32_t nID, int32_t nValue = 0, uint16_t nSockets = 0, uint8_t nBind = 0)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    const int32_t nType = static_cast<int32_t>(nID / 100);
    kItem.nType = nType * 100 + static_cast<int32_t>(nID % 100);
    kItem.nClass = static_cast<uint16_t>(nType);
    kItem.nSubClass = static_cast<uint16_t>(nID % 100);
    kItem.nMaxStack = 99;
    kItem.nCol38 = nValue;
    kItem.nCol8 = nSockets;
    kItem.nBindKind = nBind;
    std::swprintf(kItem.szName, 63, L"Item %u", nID);
    return kItem;
}

} // namespace

void ElementItemTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedItems = g_pItemMng;
    m_nSavedCountry = g_nCountryCode;
    // A fixed country code keeps the results independent of what ran before.
    g_nCountryCode = 100;
    const std::vector<CsItemMng::sINFO> kRecords = {
        Item(kElement120, 100),     Item(kElement121, 301),      Item(kElement122, 301), Item(kElement122b, 100),
        Item(kElement123, 100),     Item(kElement127, 100, 0, 1), Item(kNotElement, 100),
        Item(kHelmet, 0, 1),        Item(kArmour, 0, 2, 1),       Item(kGloves, 0, 3),    Item(kTrousers, 0, 2),
        Item(kHat, 0, 1),           Item(kBadge, 0, 1),           Item(kManySockets, 0, 5),
        Item(kCheckTool),           Item(kAttachTool),
    };
    TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    // The sections after the item records must be present even when empty, so each gets a zero
    // count.
    for (int i = 0; i < 12; ++i)
        kFile.Count(0);  // type names .. exchanges, accessory options and stones, crafting, XAI
    TableFileSet kFiles;
    kFiles.Add("Items\\ItemList.bin", kFile.Str());
    kFiles.WriteLoose(m_kDir.Path());
    ASSERT_TRUE(m_kItems.Load((m_kDir.Narrow() + "\\Items").c_str(), FT_FILE));
    g_pItemMng = &m_kItems;

    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pResist = std::make_unique<cResist>();
    m_pEvents = std::make_unique<GameEventMng>();
    // The window types are registered before the interface exists, so that OpenWindow can create
    // them by number.
    RegisterCommerceWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    // The same 84 slots that FillInventory walks.
    m_pData->GetInven().SetOpenSlotCount(84);
    m_pSeam = std::make_unique<FakeCharacters>();
    // The fake only points at the fixture's tamer, so TearDown drops it while the tamer is still
    // alive.
    m_pSeam->pTamer = &m_kTamer;
    m_pSeam->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
}

void ElementItemTest::TearDown()
{
    m_pCheck = nullptr;
    m_pAttach = nullptr;
    // The windows go first, while the player data, tooltips and events they use still exist.
    cGameInterface::DestroyGameIF();
    m_pSeam.reset();
    // The global pointer is put back before the data is freed, so it never points at a destroyed
    // object.
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    m_pFlows.reset();
    m_pEvents.reset();
    m_pResist.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    g_pItemMng = m_pSavedItems;
    g_nCountryCode = m_nSavedCountry;
    m_kItems.Delete();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

cElementItem_Check* ElementItemTest::OpenCheck(int nValue)
{
    // The cast gives null when no window opened or it has another type. The value passed here is
    // the one the window later sends in its requests.
    m_pCheck = dynamic_cast<cElementItem_Check*>(g_pGameIF->OpenWindow(cElementItem_Check::kWindowType, 0, nValue));
    EXPECT_NE(m_pCheck, nullptr);
    return m_pCheck;
}

cElementItem_Attach* ElementItemTest::OpenAttach(int nValue)
{
    m_pAttach =
        dynamic_cast<cElementItem_Attach*>(g_pGameIF->OpenWindow(cElementItem_Attach::kWindowType, 0, nValue));
    EXPECT_NE(m_pAttach, nullptr);
    return m_pAttach;
}

void ElementItemTest::PutItem(int nIndex, uint32_t nId, uint32_t nCount, uint8_t nRate)
{
    cItemData kItem{};
    // Id and count are packed into the one m_nType field, which is why m_nType 0 stands for an
    // empty slot.
    kItem.m_nType = cItemData::PackType(nId, nCount);
    kItem.m_nRate = nRate;
    m_pData->GetInven().SetSlot(nIndex, kItem);
}

void ElementItemTest::FillInventory(uint32_t nId)
{
    for (int i = 0; i < 84; ++i) {
        // Slots already in use are left alone, so a test can place its own items first and fill
        // the rest afterwards.
        if (Slot(i).m_nType == 0)
            PutItem(i, nId);
    }
}

} // namespace test
