/*
 * Builds the world the NPC store tests run in and takes it down again. SetUp puts the test's own
 * managers and tables behind the global pointers, creates the store model through a contents
 * registry, and attaches the observer last. A test then puts items or money into the player data,
 * fires the open event at an NPC made on demand, and reads what came back from the observer, the
 * recorded prints and the connection. TearDown gives the saved globals back and destroys the
 * observer before the model it watches.
 */
#include "StoreTestSupport.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/cStore.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <cwchar>
#include <memory>

namespace test {
namespace {

IUIContentBase* MakeContents(int nContentsID) { return nContentsID == CONTENTS_STORE ? new CStoreContents : nullptr; }

CsItemMng::sINFO Record(int32_t nID, const wchar_t* pName, uint16_t nClass)
{
    // The record starts zeroed and the copy below stops one character short of the array, so even
    // a name that fills it stays terminated.
    CsItemMng::sINFO kRecord{};
    kRecord.nID = nID;
    kRecord.nClass = nClass;
    // The type is derived from the class, so class 21 gives type 2100 and class 161 gives 16100.
    kRecord.nType = nClass * 100;
    kRecord.nMaxStack = 999;
    kRecord.nCol39 = 10; // sellable
    std::wcsncpy(kRecord.szName, pName, std::size(kRecord.szName) - 1);
    return kRecord;
}

struct NpcRow
{
    uint32_t nID;
    int32_t nType;
    std::vector<int32_t> kGoods;
};

// Each NPC is its fixed record, a count of goods, the item ids, and a zero count. For kMoneyNpc
// that is the record, then 2, 7001, 7002, 0. The order has to match what CsNpcMng reads, since
// nothing in the data names a field.
std::string NpcFile(const std::vector<NpcRow>& kNpcs)
{
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kNpcs.size()));
    for (const NpcRow& kNpc : kNpcs) {
        CsNpcMng::sNPC_RECORD kRecord{};
        kRecord.nNpcID = static_cast<int32_t>(kNpc.nID);
        kRecord.nType = kNpc.nType;
        kRecord.nFlags = 3;
        kFile.Record(kRecord).Count(static_cast<int32_t>(kNpc.kGoods.size()));
        for (const int32_t nItem : kNpc.kGoods)
            kFile.I32(nItem);
        kFile.Count(0); // no extras
    }
    kFile.Count(0).Count(0); // no models, no events
    return kFile.Str();
}

} // namespace

StoreObserver::StoreObserver(CStoreContents& kModel) : m_kModel(kModel)
{
    // Registers for each id from 0 up to and including NOTIFY_MONEY. A notification numbered above
    // it would not reach kIds unless this bound is raised.
    for (int nID = 0; nID <= CStoreContents::NOTIFY_MONEY; ++nID)
        m_kModel.AddObserver(nID, this);
}

// Calls into the model, so the observer has to be destroyed while the model is still alive.
StoreObserver::~StoreObserver() { m_kModel.RemoveObserver(this); }

void StoreObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    kIds.push_back(nNotifyID);
    // For other ids the id alone is recorded and the stream is left unread.
    if (nNotifyID != CStoreContents::NOTIFY_BUY_BACK_ADDED && nNotifyID != CStoreContents::NOTIFY_BUY_BACK_REMOVED)
        return;
    int32_t nItem = 0;
    int32_t nCount = 0;
    // The item id comes first in the stream and the count second; swapping the reads would swap
    // the pair in kItems.
    kStream.ReadInt(nItem);
    kStream.ReadInt(nCount);
    kItems.emplace_back(nItem, nCount);
}

void StoreTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont;
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    m_pPrinted->kOnPrint = [this](int, void* P1) {
        // A print without text adds an empty string, so m_kTexts keeps one entry per print and its
        // indices stay in step with the prints.
        m_kTexts.emplace_back(P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"");
    };
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Has to be read before RegisterCommerceWindows, which puts another creator in its place;
    // TearDown registers this one again.
    m_pSavedCreator = UI::GetWindowCreator(CStoreContents::kWindowType);
    RegisterCommerceWindows();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    g_pDataMng = m_pData.get();
    m_pSavedNpcObjects = std::exchange(g_pNpcObjMng, &m_kNpcObjects);

    std::vector<CsItemMng::sINFO> kRecords;
    CsItemMng::sINFO kSwordRecord = Record(kSword, L"Sword", 21);
    kSwordRecord.nCol35 = 1;   // tab
    kSwordRecord.nCol38 = 300; // money price
    kSwordRecord.nCol39 = 100; // sale price
    kSwordRecord.nCol44 = 2;   // Tollix price
    kSwordRecord.nCol36 = kCoin;
    kSwordRecord.nCol37 = 3;
    kRecords.push_back(kSwordRecord);
    CsItemMng::sINFO kShieldRecord = Record(kShield, L"Shield", 22);
    kShieldRecord.nCol35 = 2;
    kRecords.push_back(kShieldRecord);
    CsItemMng::sINFO kGemRecord = Record(kGem, L"Gem", 90);
    kGemRecord.nUseKind = 10; // grade
    kRecords.push_back(kGemRecord);
    kRecords.push_back(Record(kTollix, L"Tollix", 161));
    kRecords.push_back(Record(kCoin, L"Coin", 90));
    kRecords.push_back(Record(kOre, L"Ore", 90));
    kRecords.push_back(Record(kWood, L"Wood", 90));
    kRecords.push_back(Record(kFiller, L"Pebble", 90));
    // Gives one item to each class from 91 to 97, with the class in the id: class 91 becomes item
    // 7191 with type 9100.
    for (const uint16_t nType : {91, 92, 93, 94, 95, 96, 97})
        kRecords.push_back(Record(7100 + nType, L"Typed", nType));

    CsItemMng::sEXCHANGE kExchange{};
    kExchange.nCol0 = static_cast<int32_t>(kExchangeNpc);
    kExchange.nCol1 = kExchangeID;
    kExchange.nCol2 = kSword;
    // In this record aCount holds the ids of the needed items and aValue the amounts, so the pairs
    // read kOre x2 and kWood x3. nCountUsed tells how many pairs are filled.
    kExchange.aCount[0] = kOre;
    kExchange.aValue[0] = 2;
    kExchange.aCount[1] = kWood;
    kExchange.aValue[1] = 3;
    kExchange.nCountUsed = 2;

    TableFileWriter kItemFile;
    // The sections follow one another in the order the loader reads them, so an empty one still
    // needs its zero count. Leaving one out would shift the sections after it.
    kItemFile.PlainSection(kRecords);
    kItemFile.Count(0).Count(0); // type names, time groups
    for (int i = 4; i <= 8; ++i)
        kItemFile.Count(0);
    kItemFile.Count(1).I32(kExchangeID).Record(kExchange);
    kItemFile.Count(0).Count(0); // accessory options and enchants
    kItemFile.Count(0).Count(0); // production, XAI

    TableFileSet()
        .Add("ItemList.bin", kItemFile.Str())
        .Add("Npc.bin", NpcFile({{kMoneyNpc, 1, {kSword, kShield}},
                                 {kTollixNpc, 9, {kSword}},
                                 {kEventNpc, 12, {kSword}},
                                 {kExchangeNpc, 14, {kSword}},
                                 {kBrokenNpc, 1, {kSword, kMissing}},
                                 {kOneTabNpc, 8, {kSword}},
                                 {kEmptyNpc, 1, {}}}))
        .WriteLoose(m_kTables.Path());
    const std::string kFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kItems.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kNpcTable.Load(kFolder.c_str(), FT_FILE));
    m_pSavedItems = std::exchange(g_pItemMng, &m_kItems);
    m_pSavedNpcs = std::exchange(g_pNpcMng, &m_kNpcTable);
    m_pTamer = std::make_unique<FakeCharacters>();
    m_pTamer->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);

    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_STORE);
    m_pRegistry->ConnectAll();
    // The factory is needed while the registry creates its contents and can go once they are
    // connected.
    pFakeContents.reset();
    m_pModel = dynamic_cast<CStoreContents*>(m_pRegistry->GetContents(CONTENTS_STORE));
    ASSERT_NE(m_pModel, nullptr);
    m_pObserver = std::make_unique<StoreObserver>(*m_pModel);
}

// Largely undoes SetUp backwards. The observer goes before the registry that owns the model, and
// the game interface is destroyed while the model still exists. g_pDataMng is put back before
// m_pData is freed, so the global does not point at a dead object.
void StoreTest::TearDown()
{
    m_pObserver.reset();
    cGameInterface::DestroyGameIF();
    m_pRegistry.reset();
    m_kNpcs.clear();
    m_pTamer.reset();
    g_pItemMng = m_pSavedItems;
    g_pNpcMng = m_pSavedNpcs;
    g_pNpcObjMng = m_pSavedNpcObjects;
    m_kItems.Delete();
    m_kNpcTable.Delete();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    UI::RegisterWindowCreator(CStoreContents::kWindowType, m_pSavedCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void StoreTest::Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

// Creates the NPC on first use and returns the same object afterwards, so a test can move it
// before OpenAt. It starts at the origin, where SetUp also puts the tamer, so the distance between
// them is zero until a test changes it.
CNpc& StoreTest::Npc(uint32_t nNpcID)
{
    std::unique_ptr<CNpc>& pNpc = m_kNpcs[nNpcID];
    if (pNpc == nullptr) {
        pNpc = std::make_unique<CNpc>();
        pNpc->InitEventNpc(0, nNpcID, nullptr, CNpc::EVENT_NPC);
        pNpc->SetPos(0.0f, 0.0f, 0.0f);
    }
    return *pNpc;
}

void StoreTest::OpenAt(uint32_t nNpcID, int nKind)
{
    // The payload lives on this stack frame and is valid just for the duration of the call, while
    // the NPC it points to stays in m_kNpcs.
    CStoreContents::sOPEN kOpen{&Npc(nNpcID), nKind};
    Fire(CStoreContents::EVENT_OPEN, &kOpen);
}

void StoreTest::Give(int nSlot, int32_t nItem, uint32_t nCount)
{
    cItemData kItem{};
    // A count of zero leaves the item zeroed, so Give(nSlot, nItem, 0) empties the slot whatever
    // nItem is.
    if (nCount != 0)
        kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(nItem), nCount);
    m_pData->GetInven().SetSlot(nSlot, kItem);
}

void StoreTest::FillInventory()
{
    for (int i = 0; i < cData_Inven::kSlotCount; ++i) {
        // Occupied slots keep what a test put there. The filler stacks hold 999, the nMaxStack of
        // its record, so they have no room left either.
        if (m_pData->GetInven().GetSlot(i)->GetId() == 0)
            Give(i, kFiller, 999);
    }
}

void StoreTest::SetMoney(uint64_t nMoney) { m_pData->GetInven().SetMoney(nMoney, false); }

uint32_t StoreTest::Owned(int32_t nItem) const
{
    return m_pData->GetInven().GetCount(static_cast<uint32_t>(nItem), false);
}

void StoreTest::CloseStoreWindow()
{
    g_pGameIF->CloseWindow(CStoreContents::kWindowType);
    float fElapsed = 0.0f;
    g_pGameIF->Update(&fElapsed);
}

cStore* StoreTest::Window() { return dynamic_cast<cStore*>(g_pGameIF->GetWindow(CStoreContents::kWindowType)); }

bool StoreTest::Shown() { return g_pGameIF->IsShowWindow(CStoreContents::kWindowType); }

CsItemMng::sINFO& StoreTest::Item(int32_t nItem)
{
    // The reference points into the table behind g_pItemMng, so a changed field takes effect at
    // once. The id must have a record, because the result is dereferenced directly; kMissing does
    // not qualify.
    return *FindRecord(m_kItems.GetItemMap(), static_cast<uint32_t>(nItem));
}

} // namespace test
