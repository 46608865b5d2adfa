/*
 * Builds the world in which the egg scan and egg sale windows can run without the game: an item
 * table written to a temporary folder and loaded back, the contents model, the window service, the
 * sound manager and one trader NPC. Several of these are reached through globals, so the code
 * saves each earlier pointer, installs its own and puts the old one back at the end. SetUp starts
 * from the base fixture and adds the rest, and TearDown closes the windows before the objects they
 * use go away. The helpers then open windows, fill bag slots, run frames and look through the
 * printed codes.
 */
#include "OvrelTestSupport.h"

#include "client/shell/IWindows.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/WindowsHud.h"
#include "client/world/characters/CNpc.h"

#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <utility>

namespace test {

namespace {

constexpr int32_t kTraderType = 2;  // the egg trade NPCs

// Creates the one model these tests need; for another id it returns null. The object is a plain
// new, so whoever called the factory takes it over.
IUIContentBase* MakeContents(int nID)
{
    return nID == CONTENTS_OVREL ? new OvrelContents : nullptr;
}

// Splits the id into kind and number as the table does: 9201 gives class 92 and subclass 1, 7704
// gives 77 and 4. Columns not set here stay zero.
CsItemMng::sINFO Item(uint32_t nID, const wchar_t* szName, int32_t nFee, int32_t nPrice, uint16_t nGrade = 0)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    kItem.nClass = static_cast<uint16_t>(nID / 100);
    kItem.nSubClass = static_cast<uint16_t>(nID % 100);
    kItem.nType = static_cast<int32_t>(nID);
    kItem.nMaxStack = 99;
    kItem.nCol38 = nFee;
    kItem.nCol39 = nPrice;
    kItem.nUseKind = nGrade;
    std::wcsncpy(kItem.szName, szName, 63);
    return kItem;
}

// Key and entry are written to the file one after the other, not as one block, so padding in this
// struct doesn't reach the file.
struct sSCAN_ROW
{
    int32_t nItemID;
    CsItemMng::sRANK kEntry;
};

} // namespace

// Keeps the previous item manager before the global is replaced at the end of the constructor.
OvrelTables::OvrelTables() : m_pSavedItems(g_pItemMng)
{
    const std::vector<CsItemMng::sINFO> kItems = {
        Item(kScanEgg, L"Scan egg", static_cast<int32_t>(kScanFee), 0),
        Item(kRefusedEgg, L"Sealed egg", 100, 0),
        Item(kNoEntryEgg, L"Plain egg", 100, 0),
        Item(kOtherKind, L"Stone", 100, 200),
        Item(kRoomyEgg, L"Big egg", 10, 0),
        Item(kSaleEgg91, L"Egg 91", 0, 200),
        Item(kSaleEgg92, L"Egg 92", 0, 50),
        Item(kSaleEgg93, L"Egg 93", 0, 70),
        Item(kFreeEgg, L"Free egg", 0, 0),
        Item(kRestrictedEgg, L"Event egg", 0, 200, 10),
        Item(kScanner, L"Scanner", 0, 0),
        Item(kSeller, L"Seller", 0, 0),
        Item(kResultItem, L"Find", 0, 0),
    };
    // The scan map: item id, then {column 4, the bag room one scan needs}.
    const std::vector<sSCAN_ROW> kScanMap = {
        {static_cast<int32_t>(kScanEgg), {0, 1}},
        {static_cast<int32_t>(kRefusedEgg), {0, 1}},
        {static_cast<int32_t>(kOtherKind), {0, 1}},
        {static_cast<int32_t>(kRoomyEgg), {0, 2}},
    };
    // The sections are read back by position, so an empty one still needs its zero count. Leaving
    // one out would make the loader take the next section's count for it.
    TableFileWriter kFile;
    kFile.PlainSection(kItems);
    for (int i = 0; i < 4; ++i)
        kFile.Count(0);  // type names, time groups, sub-category values and texts
    kFile.Count(static_cast<int32_t>(kScanMap.size()));
    for (const sSCAN_ROW& kRow : kScanMap)
        kFile.I32(kRow.nItemID).Record(kRow.kEntry);
    for (int i = 0; i < 7; ++i)
        kFile.Count(0);  // exchanges .. XAI
    TableFileSet kFiles;
    kFiles.Add("Items\\ItemList.bin", kFile.Str());
    kFiles.WriteLoose(m_kDir.Path());
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and gtest
    // doesn't allow it in a constructor.
    EXPECT_TRUE(m_kItems.Load((m_kDir.Narrow() + "\\Items").c_str(), FT_FILE));
    g_pItemMng = &m_kItems;
}

OvrelTables::~OvrelTables()
{
    // The global goes back first, so nothing can reach the table through it while its records are
    // deleted.
    g_pItemMng = m_pSavedItems;
    m_kItems.Delete();
}

void OvrelWindowTest::SetUp()
{
    TamerStatusTest::SetUp();
    cButton::InitSharedTextInfo();
    m_pTables = std::make_unique<OvrelTables>();
    // The fake factory is needed only while CreateContents runs and is removed right after it.
    auto pFakeContents = std::make_unique<FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_OVREL);
    pFakeContents.reset();
    // The registry keeps the model; this pointer only borrows it and is cleared when the registry
    // goes.
    m_pContents = dynamic_cast<OvrelContents*>(m_pRegistry->GetContents(CONTENTS_OVREL));
    ASSERT_NE(m_pContents, nullptr);
    m_pData->GetInven().SetOpenSlotCount(84);
    CSoundMgr::Create();
    m_pSavedWindows = SetWindows(&GetWindowsHud());
    m_pNpcTable = std::make_unique<npc_test::ScopedNpcTable>(
        std::vector<npc_test::sNPC_ROW>{npc_test::NpcRow(static_cast<int32_t>(kTraderID), kTraderType)});
    ASSERT_TRUE(m_pNpcTable->bLoaded);
    m_kNpcs.Init();
    m_pSavedNpcs = std::exchange(g_pNpcObjMng, &m_kNpcs);
    m_kSeam.kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
    m_kSeam.pTamer = m_pTamer.get();
    // Keeps a copy of the first argument, since the pointer is the caller's. A code printed
    // without one leaves the earlier name in place.
    m_kMessages.kOnPrintAll = [this](int, const std::array<void*, 5>& kArguments) {
        if (kArguments[0] != nullptr)
            m_strName = static_cast<const wchar_t*>(kArguments[0]);
    };
}

void OvrelWindowTest::TearDown()
{
    // The windows go while the NPCs they hold still live, each enabled so that it may close.
    for (int nType : {cOvrel_Scan::kWindowType, cOvrel_Sell::kWindowType}) {
        // The window manager may be missing and either window may never have been opened, so both
        // pointers are tested.
        if (cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(nType) : nullptr) {
            pWindow->SetEnableWindow(true);
            g_pGameIF->CloseWindow(nType, 0, true);
        }
    }
    cGameInterface::DestroyGameIF();
    m_kNpcs.Destroy();
    g_pNpcObjMng = m_pSavedNpcs;
    m_pNpcTable.reset();
    SetWindows(m_pSavedWindows);
    CSoundMgr::Destroy();
    m_pRegistry.reset();
    m_pContents = nullptr;
    m_pTables.reset();
    TamerStatusTest::TearDown();
}

cOvrel_Scan* OvrelWindowTest::OpenScan(int nValue)
{
    // The cast gives null when the window is missing or of another class; the failure is recorded
    // and null is returned.
    auto* pWindow = dynamic_cast<cOvrel_Scan*>(g_pGameIF->OpenWindow(cOvrel_Scan::kWindowType, 0, nValue));
    EXPECT_NE(pWindow, nullptr);
    return pWindow;
}

cOvrel_Sell* OvrelWindowTest::OpenSale(int nValue)
{
    auto* pWindow = dynamic_cast<cOvrel_Sell*>(g_pGameIF->OpenWindow(cOvrel_Sell::kWindowType, 0, nValue));
    EXPECT_NE(pWindow, nullptr);
    return pWindow;
}

cItemData& OvrelWindowTest::PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount)
{
    cItemData& kSlot = Slot(nIndex);
    // The slot is reset first, so no field of an earlier item survives. Id and count are then
    // packed together into the type.
    kSlot = cItemData{};
    kSlot.m_nType = cItemData::PackType(nItemID, nCount);
    return kSlot;
}

void OvrelWindowTest::LeaveEmpty(int32_t nEmpty)
{
    const auto nOpen = static_cast<int32_t>(m_pData->GetInven().GetOpenSlotCount());
    // With 84 open slots and nEmpty 2, slots 1 and 2 are cleared and 3 to 83 each get one item.
    for (int32_t i = 1; i < nOpen; ++i) {
        if (i <= nEmpty)
            Slot(i) = cItemData{};
        else
            PutItem(i, kResultItem, 1);
    }
}

void OvrelWindowTest::Frames(cBaseWindow* pWindow, int n, float fElapsed)
{
    for (int i = 0; i < n; ++i) {
        // Update takes a pointer, so every frame gets a fresh copy and a change made through it
        // can't alter the next step.
        float fFrame = fElapsed;
        pWindow->Update(&fFrame);
    }
}

CNpc* OvrelWindowTest::Trader()
{
    // The NPC is created on the first call and found again on later ones, so a test may call this
    // repeatedly.
    if (m_kNpcs.GetNpc(kTraderID) == nullptr)
        m_kNpcs.CreateNpc(kTraderID % CNpc::kFirstNpcID, kTraderID);
    return m_kNpcs.GetNpc(kTraderID);
}

bool OvrelWindowTest::Printed(int nCode) const
{
    for (const int nEach : m_kMessages.kPrinted) {
        if (nEach == nCode)
            return true;
    }
    return false;
}

} // namespace test
