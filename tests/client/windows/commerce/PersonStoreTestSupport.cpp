/*
 * Builds and takes down the surroundings in which the personal store tests run. Setting up starts
 * the connection, window manager and player data, then writes small table files, loads them and
 * points the global managers at the results, keeping the old pointers. The store model is created
 * after the tables and the world are in place, and the observer is attached to it last. Tests then
 * act through fired events and inventory changes, and read back printed messages and notification
 * ids. Taking down runs largely in reverse, because the globals and the observer refer to objects
 * that the fixture owns.
 */
#include "PersonStoreTestSupport.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sPERSON_STORE_ADD_ITEM.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/system/cItemSeparate.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <cwchar>

namespace test {
namespace {

IUIContentBase* MakeContents(int nContentsID)
{
    // Any other contents id yields null, so the registry gets no model but the personal store from
    // this factory.
    return nContentsID == CONTENTS_PERSON_STORE ? new PersonStoreContents : nullptr;
}

// The type is derived from the class: class 21 becomes type 2100 and class 80 becomes 8000. The
// record starts zeroed and the copy stops one character before the end of the name, so even an
// overlong name stays terminated.
CsItemMng::sINFO ItemRecord(int32_t nID, const wchar_t* pName, uint16_t nClass, uint16_t nMaxStack)
{
    CsItemMng::sINFO kRecord{};
    kRecord.nID = nID;
    kRecord.nClass = nClass;
    kRecord.nType = nClass * 100;
    kRecord.nMaxStack = nMaxStack;
    std::wcsncpy(kRecord.szName, pName, std::size(kRecord.szName) - 1);
    return kRecord;
}

// The twelve sections after the items are written as zero counts, because a reader that walks the
// file in order still expects a count where a section is empty.
std::string ItemFile(const std::vector<CsItemMng::sINFO>& kRecords)
{
    TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    for (int nSection = 0; nSection < 12; ++nSection)
        kFile.Count(0); // type names, time groups, ... production, XAI
    return kFile.Str();
}

CsBaseMng::sEMPLOYMENT ShopKind(int32_t nKind, int32_t nLimit)
{
    CsBaseMng::sEMPLOYMENT kRecord{};
    kRecord.nId = nKind;
    kRecord.nModelId = 31001;
    kRecord.fScale = 1.0f;
    kRecord.nCol5 = nLimit;
    return kRecord;
}

// "QVBase.bin" with the shop fee rates and the shop kinds only.
std::string BaseFile(const std::vector<CsBaseMng::sEMPLOYMENT>& kKinds)
{
    // The sections are told apart by position alone, so the empty ones must be written too;
    // dropping one count would shift everything behind it.
    TableFileWriter kFile;
    kFile.Count(0).Count(0).Count(0).Count(0); // level bases, map information, jump boosters
    kFile.Record(0.0f).Count(0);               // party value, guild levels
    kFile.Record(CsBaseMng::sLIMIT{});
    const float afPersonStore[3] = {0.05f, 0.1f, 800.0f};
    kFile.Record(afPersonStore);
    kFile.PlainSection(kKinds).Count(0).Count(0); // shop kinds, fatigue penalties, evolution applies
    return kFile.Str();
}

} // namespace

PersonStoreObserver::PersonStoreObserver(PersonStoreContents& kModel) : m_kModel(kModel)
{
    // Registers for the whole id range from NOTIFY_ADDED to NOTIFY_TITLE, which relies on the ids
    // in between being consecutive.
    for (int nID = PersonStoreContents::NOTIFY_ADDED; nID <= PersonStoreContents::NOTIFY_TITLE; ++nID)
        m_kModel.AddObserver(nID, this);
}

// Uses the model reference, so the observer has to be destroyed while the model still exists.
PersonStoreObserver::~PersonStoreObserver() { m_kModel.RemoveObserver(this); }

void PersonStoreObserver::Notify(const int& nNotifyID, ContentsStream&) { kIds.push_back(nNotifyID); }

void PersonStoreTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont;
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Read before the commerce windows are registered, so that the creator put back at the end is
    // the one from before this test.
    m_pSavedCreator = UI::GetWindowCreator(Model::kWindowType);
    RegisterCommerceWindows();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    g_pDataMng = m_pData.get();

    CsItemMng::sINFO kGemRecord = ItemRecord(kGem, L"Gem", 90, 999);
    kGemRecord.nUseKind = 1; // grade
    CsCuidMng::sNAME_PATTERN kEvil{};
    std::wcscpy(kEvil.szText, L"evil");
    kEvil.nMode = CsCuidMng::MATCH_CONTAINS;
    // The files are written loose into the temporary folder before the loads below, which read
    // them from there.
    TableFileSet()
        .Add("ItemList.bin", ItemFile({kGemRecord, ItemRecord(kPotion, L"Potion", 91, 999),
                                       ItemRecord(kSword, L"Sword", 21, 1), ItemRecord(kQuestItem, L"Letter", 80, 1)}))
        .Add("QVBase.bin", BaseFile({ShopKind(0, kEntryLimit), ShopKind(kUnionKind, kEntryLimit)}))
        .Add("Cuid\\Cuid.bin", TableFileWriter().PlainSection(std::vector<CsCuidMng::sNAME_PATTERN>{kEvil}).Count(0).Str())
        .WriteLoose(m_kTables.Path());
    const std::string kFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kItems.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kBase.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kCuid.Load((kFolder + "\\Cuid").c_str(), FT_FILE));
    m_pSavedItems = std::exchange(g_pItemMng, &m_kItems);
    m_pSavedBase = std::exchange(g_pBaseMng, &m_kBase);
    m_pSavedCuid = std::exchange(g_pCuidMng, &m_kCuid);
    m_pWorld = std::make_unique<ShopWorld>();

    // The factory is needed just while the contents are created and connected, and is dropped
    // before the model is fetched.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_PERSON_STORE);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pModel = dynamic_cast<PersonStoreContents*>(m_pRegistry->GetContents(CONTENTS_PERSON_STORE));
    ASSERT_NE(m_pModel, nullptr);
    m_pObserver = std::make_unique<PersonStoreObserver>(*m_pModel);
}

void PersonStoreTest::TearDown()
{
    // Goes before the registry, which holds the model that the observer's destructor calls.
    m_pObserver.reset();
    cItemSeparate::DeleteInstance();
    cGameInterface::DestroyGameIF();
    m_pRegistry.reset();
    m_pWorld.reset();
    // The globals get their old values before the tables are emptied, so they do not point at
    // emptied tables.
    g_pItemMng = m_pSavedItems;
    g_pBaseMng = m_pSavedBase;
    g_pCuidMng = m_pSavedCuid;
    m_kItems.Delete();
    m_kBase.Delete();
    m_kCuid.Delete();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    UI::RegisterWindowCreator(Model::kWindowType, m_pSavedCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void PersonStoreTest::Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

cItemData PersonStoreTest::Item(int32_t nItem, uint32_t nCount, int32_t nEndTime, uint8_t nRate)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(nItem), nCount);
    kItem.m_nEndTime = nEndTime;
    kItem.m_nRate = nRate;
    return kItem;
}

void PersonStoreTest::Give(int nSlot, const cItemData& kItem) { m_pData->GetInven().SetSlot(nSlot, kItem); }

void PersonStoreTest::List(const cItemData& kItem, uint64_t nUnitPrice)
{
    // The payload lives on the stack, so it is valid for handlers during the Fire call and no
    // longer.
    sPERSON_STORE_ADD_ITEM kAdd{kItem, nUnitPrice};
    Fire(Model::EVENT_ADD, &kAdd);
}

void PersonStoreTest::SetShopKind(int32_t nKind) { Fire(Model::EVENT_SHOP_KIND, &nKind); }

void PersonStoreTest::SetMoney(uint64_t nMoney) { m_pData->GetInven().SetMoney(nMoney, false); }

uint64_t PersonStoreTest::Money() const { return static_cast<uint64_t>(m_pData->GetInven().GetMoney().GetTotal()); }

uint32_t PersonStoreTest::Owned(int32_t nItem) const
{
    return m_pData->GetInven().GetCount(static_cast<uint32_t>(nItem), false);
}

cPersonStore& PersonStoreTest::Open(int nMode)
{
    auto* pWindow = dynamic_cast<cPersonStore*>(g_pGameIF->OpenWindow(Model::kWindowType, 0, nMode, true));
    EXPECT_NE(pWindow, nullptr);
    // Both records are emptied here, so a test sees just the messages and notifications that
    // follow the opening.
    Printed().clear();
    m_pObserver->kIds.clear();
    return *pWindow;
}

cPersonStore* PersonStoreTest::Window() { return FindPersonStore(); }

bool PersonStoreTest::Shown() { return g_pGameIF->IsShowWindow(Model::kWindowType); }

void PersonStoreTest::ManagerPass()
{
    // A zero time step lets the manager do its pass without moving time forward.
    float fElapsed = 0.0f;
    g_pGameIF->Update(&fElapsed);
}

} // namespace test
