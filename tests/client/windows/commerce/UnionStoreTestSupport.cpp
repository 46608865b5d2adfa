/*
 * Builds the client world that the storage tests run in and takes it down again. SetUp writes
 * small table files to a temporary folder, loads them into managers the fixture owns, and swaps
 * those managers, fresh player data and the commerce windows' creators into the client's globals,
 * keeping the former pointers. TearDown puts the former pointers back. In between, the helpers
 * drive the storage model through game events, edit the bag behind g_pDataMng, and open or close
 * window 76 while the loopback connection checks what was sent.
 */
#include "UnionStoreTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/cUnionStore.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <cwchar>
#include <iterator>
#include <utility>

namespace test {
namespace {

// Answers null for any other id, so the storage model is the one content this factory can supply.
IUIContentBase* MakeContents(int nContentsID)
{
    return nContentsID == CONTENTS_UNION_STORE ? new UnionStoreContents : nullptr;
}

CsItemMng::sINFO ItemRecord(int32_t nID, const wchar_t* pName, uint16_t nMaxStack)
{
    CsItemMng::sINFO kRecord{};
    kRecord.nID = nID;
    kRecord.nClass = 90;
    kRecord.nType = 9000;
    kRecord.nMaxStack = nMaxStack;
    kRecord.nCol4 = 3000; // icon sheet 3, cell 0
    // wcsncpy adds no terminator when the name fills the given length. Copying at most size - 1
    // characters into the zeroed record keeps the last one a zero.
    std::wcsncpy(kRecord.szName, pName, std::size(kRecord.szName) - 1);
    return kRecord;
}

std::string ItemFile()
{
    TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsItemMng::sINFO>{ItemRecord(UnionStoreTest::kGem, L"Gem", 10),
                                                      ItemRecord(UnionStoreTest::kOre, L"Ore", 999),
                                                      ItemRecord(UnionStoreTest::kFiller, L"Pebble", 999)});
    kFile.Count(0).Count(0); // type names, time groups
    // Six empty sections, numbered 4 to 9 if the items are 1 and the two counts above are 2 and 3.
    // The table is written by position, so a section without records still needs its zero count.
    for (int i = 4; i <= 9; ++i)
        kFile.Count(0); // through the exchanges
    kFile.Count(0).Count(0); // accessory options and enchants
    kFile.Count(0).Count(0); // production, XAI
    return kFile.Str();
}

// nModelId takes the creature's id, not a model number: 31001 for kKeeper, whose own record in the
// creature table then carries model 88.
CsBaseMng::sEMPLOYMENT ShopKind(int32_t nKind, uint32_t nCreature)
{
    CsBaseMng::sEMPLOYMENT kRecord{};
    kRecord.nId = nKind;
    kRecord.nModelId = static_cast<int32_t>(nCreature);
    kRecord.fScale = 1.0f;
    return kRecord;
}

// The base settings with nothing but the shop kinds.
std::string BaseFile()
{
    TableFileWriter kFile;
    kFile.Count(0).Count(0).Count(0).Count(0); // level bases, map information, jump boosters
    kFile.Record(0.0f).Count(0);               // party value, guild levels
    kFile.Record(CsBaseMng::sLIMIT{});
    const float afPersonStore[3] = {0.05f, 0.1f, 500.0f};
    kFile.Record(afPersonStore);
    // The second shop kind names creature 31999, which SetUp leaves out of Pelko_List.bin. The
    // shop kind itself is found, but looking up its creature fails.
    kFile.PlainSection(std::vector<CsBaseMng::sEMPLOYMENT>{
        ShopKind(UnionStoreTest::kShopKind, UnionStoreTest::kKeeper),
        ShopKind(UnionStoreTest::kStrayKind, UnionStoreTest::kMissingCreature)});
    kFile.Count(0).Count(0); // fatigue penalties, evolution applies
    return kFile.Str();
}

// A table of nCounts sections without records; Empty(4) writes four zero counts.
std::string Empty(int nCounts)
{
    TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

void UnionStoreTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont;
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    m_pClock = std::make_unique<FakeClientClock>(50000);
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Read before RegisterCommerceWindows installs the new creators; afterwards the former creator
    // of window 76 could not be restored.
    m_pSavedCreator = UI::GetWindowCreator(76);
    RegisterCommerceWindows();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    g_pDataMng = m_pData.get();

    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = kKeeper;
    kCreature.nModelId = 88;
    TableFileWriter kCreatures;
    kCreatures.PlainSection(std::vector<CsPelkoMng::sINFO>{kCreature});
    TableFileSet()
        .Add("ItemList.bin", ItemFile())
        .Add("QVBase.bin", BaseFile())
        .Add("Pelko_List.bin", kCreatures.Str())
        .Add("Ride.bin", Empty(1))
        .Add("New_Element.bin", Empty(2))
        .Add("Pelko_Book.bin", Empty(4))
        .Add("Data_Exchange.bin", Empty(1))
        .WriteLoose(m_kTables.Path());
    const std::string kFolder = m_kTables.Narrow();
    // A failed ASSERT_TRUE returns from SetUp, so the globals are switched to these managers only
    // after all three loads have succeeded.
    ASSERT_TRUE(m_kItems.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kBase.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kCreatures.Load(kFolder.c_str(), FT_FILE));
    m_pSavedItems = std::exchange(g_pItemMng, &m_kItems);
    m_pSavedBase = std::exchange(g_pBaseMng, &m_kBase);
    m_pSavedCreatures = std::exchange(g_pPelkoMng, &m_kCreatures);

    // The fake factory is needed just while the registry creates and connects its content, and is
    // dropped before a test body runs.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_UNION_STORE);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    // The fixture never deletes m_pModel. It comes from the registry and must not be used once
    // TearDown has reset that.
    m_pModel = dynamic_cast<UnionStoreContents*>(m_pRegistry->GetContents(CONTENTS_UNION_STORE));
    ASSERT_NE(m_pModel, nullptr);
}

// The windows and the registry go first, while the tables, player data and tooltips they may use
// still exist. Each table global is restored before its manager is emptied, so it never points at
// a deleted table.
void UnionStoreTest::TearDown()
{
    cGameInterface::DestroyGameIF();
    m_pRegistry.reset();
    g_pItemMng = m_pSavedItems;
    g_pBaseMng = m_pSavedBase;
    g_pPelkoMng = m_pSavedCreatures;
    m_kItems.Delete();
    m_kBase.Delete();
    m_kCreatures.Delete();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    UI::RegisterWindowCreator(76, m_pSavedCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pClock.reset();
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void UnionStoreTest::Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

// The payload is a local, valid only until FireEvent returns.
void UnionStoreTest::Store(int32_t nItem, uint32_t nCount)
{
    cItemData kItem = net::MakeItemSlot(static_cast<uint32_t>(nItem), nCount, 0, 0, 0, false);
    Fire(UnionStoreContents::EVENT_ITEM, &kItem);
}

// The record's field names do not show their use here: nPresent carries the map, nValueA the
// channel and nValueB the shop kind.
void UnionStoreTest::Place(int32_t nMap, float fX, float fY, int32_t nChannel, int32_t nShopKind)
{
    sUNION_STORE_INFO kPlace;
    kPlace.nPresent = static_cast<uint32_t>(nMap);
    kPlace.fX = fX;
    kPlace.fY = fY;
    kPlace.nValueA = static_cast<uint32_t>(nChannel);
    kPlace.nValueB = static_cast<uint32_t>(nShopKind);
    Fire(UnionStoreContents::EVENT_LOCATION, &kPlace);
}

void UnionStoreTest::Give(int nSlot, int32_t nItem, uint32_t nCount)
{
    m_pData->GetInven().SetSlot(nSlot, net::MakeItemSlot(static_cast<uint32_t>(nItem), nCount, 0, 0, 0, false));
}

// Each search starts from the slot just filled and so moves on through the bag until none is left.
// Slots already taken keep their items, and 999 is the filler's full stack.
void UnionStoreTest::FillInventory()
{
    cData_Inven& kInven = m_pData->GetInven();
    for (int32_t n = kInven.FindEmptySlot(-1); n != cData_Inven::kNotFound; n = kInven.FindEmptySlot(n))
        Give(n, kFiller, 999);
}

uint32_t UnionStoreTest::Owned(int32_t nItem) const
{
    return m_pData->GetInven().GetCount(static_cast<uint32_t>(nItem), false);
}

uint64_t UnionStoreTest::PlayerMoney() const
{
    return static_cast<uint64_t>(m_pData->GetInven().GetMoney().GetTotal());
}

void UnionStoreTest::SetPlayerMoney(uint64_t nMoney) { m_pData->GetInven().SetMoney(nMoney, false); }

// Taking the list request off the connection here lets a test's next ExpectNext meet the packet
// its own action causes.
cUnionStore& UnionStoreTest::OpenWindow()
{
    g_pGameIF->OpenWindow(76, 0, 0, true);
    cUnionStore* pWindow = Window();
    EXPECT_NE(pWindow, nullptr);
    m_kNet.ExpectNext(protocol::TypeUnionStoreList, {});
    return *pWindow;
}

cUnionStore* UnionStoreTest::Window() { return dynamic_cast<cUnionStore*>(g_pGameIF->GetWindow(76)); }

void UnionStoreTest::CloseWindow()
{
    g_pGameIF->CloseWindow(76);
    float fElapsed = 0.0f;
    g_pGameIF->Update(&fElapsed);
}

} // namespace test
