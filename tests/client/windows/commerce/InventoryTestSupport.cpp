/*
 * Builds the world in which the bag window's tests run and offers the helpers that drive it. An
 * item table is written to a temporary folder as ItemList.bin, read back by CsItemMng's loader and
 * put behind g_pItemMng for as long as InventoryTables lives. SetUp then replaces further globals
 * and window creators with the fixture's own objects, keeping the earlier values, and TearDown
 * puts those back once the windows are gone. The helpers change slots in the live inventory, set
 * the cursor before calling the bag's mouse pass, and hand key messages straight to the game
 * input.
 */
#include "InventoryTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cSeparate.h"

#include "support/TableFileWriter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <utility>

namespace test {

namespace {

// The number is given twice in each row and must match: the first registers the creator, the
// template argument becomes what the window answers from GetWindowType.
const std::pair<int, UI::WindowCreator> kStubCreators[] = {
    {54, &MakeStub<54>}, {55, &MakeStub<55>}, {56, &MakeStub<56>},   {57, &MakeStub<57>},
    {58, &MakeStub<58>}, {60, &MakeStub<60>}, {64, &MakeStub<64>},   {73, &MakeStub<73>},
    {74, &MakeStub<74>}, {75, &MakeStub<75>}, {77, &MakeStub<77>},   {134, &MakeStub<134>},
    {136, &MakeStub<136>}, {146, &MakeStub<146>},
};

// The nType parameter lands in nClass, while the record's own nType is class x 100 + sub class: 51
// and 1 give 5101. It need not equal the id: the lance has id 2103 but type 21 x 100 + 2 = 2102.
CsItemMng::sINFO ItemRecord(uint32_t nId, const wchar_t* szName, uint16_t nType, uint16_t nSubType, uint16_t nStack)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nId);
    // wcsncpy writes no terminator once 63 characters are used up; the zeros from kItem{} have to
    // supply it.
    std::wcsncpy(kItem.szName, szName, 63);
    kItem.nClass = nType;
    kItem.nSubClass = nSubType;
    kItem.nType = nType * 100 + nSubType;
    kItem.nMaxStack = nStack;
    kItem.nCol4 = 3000;  // icon sheet 3, cell 0
    return kItem;
}

// "ItemList.bin": the items, no type names, no time groups, then ten empty sections.
std::string ItemFile()
{
    std::vector<CsItemMng::sINFO> kItems = {
        ItemRecord(kPotion, L"Potion", 51, 1, 20),      ItemRecord(kSword, L"Sword", 21, 1, 1),
        ItemRecord(kSecondSword, L"Blade", 21, 1, 1),   ItemRecord(kLance, L"Lance", 21, 2, 1),
        ItemRecord(kRing, L"Ring", 29, 1, 1),           ItemRecord(kChipA, L"Chip A", 70, 1, 1),
        ItemRecord(kChipB, L"Chip B", 70, 2, 1),        ItemRecord(kOtherChip, L"Other chip", 71, 1, 1),
        ItemRecord(kTicket, L"Ticket", 88, 1, 50),      ItemRecord(kStartBound, L"Bound box", 60, 1, 1),
        ItemRecord(kStartFree, L"Free box", 60, 2, 1),  ItemRecord(kStartOther, L"Other box", 60, 3, 1),
        ItemRecord(kBattleItem, L"Peace potion", 51, 2, 20),
    };
    // kStartFree needs no branch, because its nCol31 stays 0 from the zeroed record.
    for (CsItemMng::sINFO& kItem : kItems) {
        if (kItem.nID == kStartBound)
            kItem.nCol31 = 1;
        else if (kItem.nID == kStartOther)
            kItem.nCol31 = 5;
        else if (kItem.nID == kBattleItem)
            kItem.nCol23 = 1;
    }
    TableFileWriter kFile;
    kFile.PlainSection(kItems).Count(0).Count(0);
    for (int i = 0; i < 10; ++i)
        kFile.Count(0);
    return kFile.Str();
}

// Builds the lParam of a key message: repeat count 1 in the low word, the scan code from bit 16,
// the extended flag in bit 24. Scan code 0x1D gives 0x001D0001, or 0x011D0001 when extended.
// KeyDown and KeyUp share this value, so the message number alone tells them apart.
intptr_t KeyData(uint32_t uKey, bool bExtended)
{
    const uint32_t uScan = MapVirtualKeyW(uKey, MAPVK_VK_TO_VSC);
    return static_cast<intptr_t>((uScan << 16) | (bExtended ? 1u << 24 : 0u) | 1u);
}

} // namespace

InventoryTables::InventoryTables() : m_pSaved(g_pItemMng)
{
    TableFileSet().Add("ItemList.bin", ItemFile()).WriteLoose(m_kDir.Path());
    // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be used
    // in a constructor. After a failed load the table is still installed.
    EXPECT_TRUE(m_kItems.Load(m_kDir.Path().string().c_str(), FT_FILE));
    g_pItemMng = &m_kItems;
}

InventoryTables::~InventoryTables()
{
    // The global lets go of the table before Delete empties it. The folder, declared first, is
    // destroyed last.
    g_pItemMng = m_pSaved;
    m_kItems.Delete();
}

void InventoryTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_pTables = std::make_unique<InventoryTables>();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pResist = std::make_unique<cResist>();
    m_pEvents = std::make_unique<GameEventMng>();
    m_pEvents->AddEvent(94, this, &InventoryTest::OnIndexEvent94);
    m_pEvents->AddEvent(105, this, &InventoryTest::OnIndexEvent105);
    m_pInput = std::make_unique<cGameInput>();
    // This creator is read before RegisterCommerceWindows runs; the stub types get theirs from
    // what RegisterWindowCreator returns. Both go into the one map that TearDown walks.
    m_kSavedCreators[cInventory::kWindowType] = UI::GetWindowCreator(cInventory::kWindowType);
    for (const auto& [nType, pfnCreator] : kStubCreators)
        m_kSavedCreators[nType] = UI::RegisterWindowCreator(nType, pfnCreator);
    RegisterCommerceWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(84);
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pSavedNpcs = std::exchange(g_pNpcObjMng, &m_kNpcs);
    m_kSeam.emplace();
    m_kWorldHost.emplace();
    m_kWorldHost->kIsInventoryShown = [] { return ::IsInventoryShown(); };
    m_kWorldHost->kOnInventoryWindowsEnabled = [](bool bEnable) { ::SetInventoryWindowsEnabled(bEnable); };
    // Another window type is answered with false before HandBagItem is reached.
    m_kWorldHost->kHandItemPos = [](int32_t nWindowType, int32_t nOperation, int32_t nPos) {
        return nWindowType == cInventory::kWindowType && HandBagItem(nOperation, nPos);
    };
    g_dGameTime = 1000.0;
}

void InventoryTest::TearDown()
{
    g_dGameTime = 0.0;
    m_pCursor->ReleaseIcon();  // a held icon's slot lives in its bag
    cCreateName::DeleteInstance();
    cSeparate::DeleteInstance();
    // The windows go while the cursor, the player data, the tooltips and the item table still
    // exist.
    cGameInterface::DestroyGameIF();
    m_kWorldHost.reset();
    m_kSeam.reset();
    // Both globals are restored before their objects end, so neither is left pointing at freed
    // memory.
    g_pNpcObjMng = m_pSavedNpcs;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    m_pFlows.reset();
    for (const auto& [nType, pfnCreator] : m_kSavedCreators)
        UI::RegisterWindowCreator(nType, pfnCreator);
    m_pInput.reset();
    m_pEvents.reset();
    m_pResist.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTables.reset();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

cInventory* InventoryTest::OpenBag(int nBag)
{
    auto* pBag = dynamic_cast<cInventory*>(g_pGameIF->OpenWindow(cInventory::kWindowType, nBag, nBag));
    // A missing window is reported, yet the null pointer is still returned, so a caller must
    // expect it.
    EXPECT_NE(pBag, nullptr);
    return pBag;
}

void InventoryTest::OpenStub(int nType)
{
    EXPECT_NE(g_pGameIF->OpenWindow(nType), nullptr) << nType;
}

cItemData InventoryTest::Item(uint32_t nItemID, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    return kItem;
}

// Overwrites the whole slot, so nothing of an earlier item remains, and returns the live slot for
// a test to set further fields.
cItemData& InventoryTest::Put(int32_t nIndex, uint32_t nItemID, uint32_t nCount)
{
    cItemData& kSlot = Slot(nIndex);
    kSlot = Item(nItemID, nCount);
    return kSlot;
}

CsPoint InventoryTest::SlotCentre(const cInventory& kBag, int nSlot)
{
    const CsPoint kAt = kBag.GetSlotScreenPos(nSlot);
    return {kAt.x + cInventory::kSlotSize / 2, kAt.y + cInventory::kSlotSize / 2};
}

int InventoryTest::Mouse(cInventory& kBag, CsPoint kScreen, int nState)
{
    // Update_ForMouse takes no arguments, so position and button state must be in the cursor
    // first. They stay there after the call.
    m_pCursor->SetPos(kScreen);
    m_pCursor->SetButtonState(nState);
    return kBag.Update_ForMouse();
}

void InventoryTest::SendKey(uint32_t uMessage, uint32_t uKey, bool bExtended)
{
    cGameInput::sKEY_MESSAGE kMessage;
    kMessage.uMessage = uMessage;
    kMessage.wParam = uKey;
    kMessage.lParam = KeyData(uKey, bExtended);
    m_pInput->OnMessage(kMessage);
}

void InventoryTest::KeyDown(uint32_t uKey, bool bExtended) { SendKey(WM_KEYDOWN, uKey, bExtended); }

void InventoryTest::KeyUp(uint32_t uKey, bool bExtended) { SendKey(WM_KEYUP, uKey, bExtended); }

size_t InventoryTest::Printed(int nCode) const
{
    return static_cast<size_t>(std::count(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), nCode));
}

} // namespace test
