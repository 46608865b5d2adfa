/*
 * Builds the world the cash shop model runs in and takes it down again. Set-up writes item and
 * catalogue tables to a temporary folder, loads them, swaps them and the player's objects into the
 * program's global pointers, and then creates the contents and lets the model enter the game.
 * Tests drive the model by firing game events, and read back what it did from the observer's notes
 * and from the printed messages with their arguments. Tear-down must run in nearly the reverse
 * order, because the observer refers to the model and the globals point at members of the fixture.
 */
#include "CashshopTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/social/cFriendListContents.h"
#include "support/TableFileWriter.h"

#include "net/NetClock.h"
#include "support/client/FakeContentsFactory.h"

#include <cwchar>
#include <optional>
#include <string>

namespace test {
namespace {

// The server's time lies inside this period, so rows that carry it are on sale, while a row with
// 2020 dates has run out.
constexpr char kInPeriodStart[] = "2026-01-01 00:00:00";
constexpr char kInPeriodEnd[] = "2026-12-31 23:59:59";
constexpr char kServerNow[] = "2026-06-01 12:00:00";

// The fake contents factory calls this for each id the registry creates; an id outside these four
// gives null. The new object is handed to the caller.
IUIContentBase* MakeContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_NEW_CASHSHOP:
        return new NewCashshopContents;
    case CONTENTS_FRIEND_LIST:
        return new cFriendListContents;
    case CONTENTS_TUTORIAL:
        return new TutorialStandIn;
    case CONTENTS_BATTLE_SYSTEM:
        return new BattleStandIn;
    default:
        return nullptr;
    }
}

// The type is stored twice: as the class, and times 100 as the type, so 21 gives class 21 and type
// 2100. The record starts zeroed and the copy stops one character short of the field, so a long
// name is cut and still ends in a terminator.
CsItemMng::sINFO ItemRow(uint32_t nID, const wchar_t* pName, uint16_t nType, uint8_t nTimeKind = 0)
{
    CsItemMng::sINFO kRecord{};
    kRecord.nID = static_cast<int32_t>(nID);
    kRecord.nClass = nType;
    kRecord.nType = nType * 100;
    kRecord.nMaxStack = 99;
    kRecord.nTimeKind = nTimeKind;
    std::wcsncpy(kRecord.szName, pName, std::size(kRecord.szName) - 1);
    return kRecord;
}

// The sections follow one another with nothing to name them, so their order and number must match
// what the item table reads. A section without rows still needs its zero count.
std::string ItemFile()
{
    std::vector<CsItemMng::sINFO> kRecords = {
        ItemRow(8101, L"Hat", 21), ItemRow(8105, L"Coat", 25), ItemRow(8190, L"Gem", 90),
        ItemRow(8191, L"Timed", 90, 1)};
    TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    kFile.Count(0).Count(0); // type names, time groups
    // Five sections, 4 to 8, all empty.
    for (int i = 4; i <= 8; ++i)
        kFile.Count(0);
    kFile.Count(0);          // exchanges
    kFile.Count(0).Count(0); // accessory options and enchants
    kFile.Count(0).Count(0); // production, XAI
    return kFile.Str();
}

// Rows for the cases the tests need: hidden products, a package whose products are all hidden, an
// ended sale period, an empty sub category, an item id without an item row (8199) and a gap in the
// main ids (no 4).
std::vector<MainRow> Catalogue()
{
    std::vector<GroupRow> kPotions = {{301, {{L"Secret Potion", 30010001, 0, 0, 50}}},
                                      {302, {{L"Potion", 30010002, 1, 100, 100}}}};
    // For n = 1 this gives package 303 with product 30010011, and for n = 9 package 311 with
    // product 30010019.
    for (int n = 1; n <= 9; ++n)
        kPotions.push_back({302 + n, {{L"Filler " + std::to_wstring(n), 30010010 + n, 1, 10, 10}}});
    // Package 302 is listed a second time on purpose, so the same id appears twice in one sub
    // category.
    kPotions.push_back({302, {{L"Potion", 30010002, 1, 100, 100}}});
    return {
        {1, L"Home", {{1, L"Best", {{20010002, {{L"Home entry", 10010001, 1, 1, 1}}}}}}},
        {2,
         L"Avatar",
         {{1,
           L"Hats",
           {{201,
             {{L"Red Hat", 20010001, 1, 600, 500, {{8101, 1}}, kInPeriodStart, kInPeriodEnd, 20, 1203, 2},
              {L"Red Hat 30d", 20010002, 1, 1000, 900, {{8101, 1}}},
              {L"Hidden Hat", 20010003, 0, 70, 70, {{8101, 1}}}}},
            {202, {{L"Blue Coat", 20010004, 1, 300, 300, {{8105, 1}, {8190, 1}, {8199, 1}, {8101, 1}}}}},
            {203, {{L"Old Cap", 20010005, 1, 50, 50, {{8101, 1}}, "2020-01-01 00:00:00", "2020-12-31 00:00:00"}}}}},
          {2, L"Empty", {}},
          {3, L"Coats", {{231, {{L"sword Coat", 20030001, 1, 200, 200, {{8105, 1}}}}}}}}},
        {3, L"Items", {{1, L"Potions", kPotions}}},
        {5, L"Events", {{1, L"Gifts", {{501, {{L"Gift Box", 50010001, 1, 1000, 1000, {{8190, 3}}}}}}}}},
    };
}

} // namespace

// ---------------------------------------------------------------- observer

CashshopObserver::CashshopObserver(NewCashshopContents& kModel) : m_kModel(kModel)
{
    // Subscribes to each id from the first to the last, which relies on the notification ids being
    // consecutive. An id added outside these two ends would not be recorded.
    for (int nID = NewCashshopContents::NOTIFY_SHOW_PACKAGE; nID <= NewCashshopContents::NOTIFY_HISTORY; ++nID)
        m_kModel.AddObserver(nID, this);
}

// Uses the model, so the observer has to be destroyed while the model is still alive.
CashshopObserver::~CashshopObserver() { m_kModel.RemoveObserver(this); }

// Reads the stream to its end as 32-bit integers, so it suits only notifications that carry
// nothing else. One without a payload is noted with an empty list.
void CashshopObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    std::vector<int32_t> kValues;
    while (!kStream.IsEnd()) {
        int32_t nValue = 0;
        kStream.ReadInt(nValue);
        kValues.push_back(nValue);
    }
    kNotes.emplace_back(nNotifyID, std::move(kValues));
}

std::vector<int> CashshopObserver::Ids() const
{
    std::vector<int> kIds;
    for (const auto& kNote : kNotes)
        kIds.push_back(kNote.first);
    return kIds;
}

int CashshopObserver::Count(int nNotifyID) const
{
    int nCount = 0;
    for (const auto& kNote : kNotes)
        nCount += kNote.first == nNotifyID ? 1 : 0;
    return nCount;
}

// ---------------------------------------------------------------- fixture

void CashshopTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont;
    cString::CreateElementPools();
    cStringParser::Create();
    InitInterfaceResources(); // the interface sounds
    m_kNet.Start();
    // The clock stands still at this time, so the sale periods give the same result whatever day
    // the tests run.
    m_pServerTime = std::make_unique<FixedServerClock>(static_cast<int32_t>(ParseDateTimeUTC(kServerNow)));
    m_pWindows = std::make_unique<PlainWindowManager<WT_CASHSHOP, WT_CASHSHOP_STORAGE>>();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    // The arguments arrive as untyped pointers, and the message code alone tells what they point
    // at. Texts and numbers are copied here instead of keeping the pointers. Each call adds one
    // entry to both lists, empty or -1 where there is nothing, so the two stay in step.
    m_pPrinted->kOnPrintAll = [this](int nCode, const std::array<void*, 5>& kArguments) {
        std::vector<std::wstring> kTexts;
        int32_t nNumber = -1;
        switch (nCode) {
        case Model::MSG_CONFIRM_GIFT:
            kTexts.emplace_back(static_cast<const wchar_t*>(kArguments[0]));
            break;
        // The one message here with both kinds: two texts first, then the number as the third
        // argument.
        case Model::MSG_GIFT_SENT:
            kTexts.emplace_back(static_cast<const wchar_t*>(kArguments[0]));
            kTexts.emplace_back(static_cast<const wchar_t*>(kArguments[1]));
            nNumber = *static_cast<const int32_t*>(kArguments[2]);
            break;
        case Model::MSG_PURCHASED:
        case Model::MSG_PURCHASED_TYPE3:
        case Model::MSG_TAKE_OUT_LIMIT:
            nNumber = *static_cast<const int32_t*>(kArguments[0]);
            break;
        default:
            break;
        }
        m_kTexts.push_back(std::move(kTexts));
        m_kNumbers.push_back(nNumber);
    };

    m_pSavedConfig = g_pServiceConfig;
    m_pConfig = std::make_unique<CServiceConfig>();
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {"CASHSHOP_WINDOW_MAINTAB_RECENT_PURCHASES", L"Recent purchases"},
        {"CASHSHOP_WINDOW_SUBTAB_PURCHASES_HISTORY", L"History"}});

    TableFileSet()
        .Add("ItemList.bin", ItemFile())
        .Add("CashShop.bin", CashShopFile(Catalogue(), std::vector<BannerRow>{{"banner.tga", "https://shop.example/banner"}}))
        .WriteLoose(m_kTables.Path());
    const std::string kFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kItems.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kCashShop.Load(kFolder.c_str(), FT_FILE));
    // The globals are switched only after both tables have loaded, and the old pointers are kept
    // for tear-down.
    m_pSavedItems = std::exchange(g_pItemMng, &m_kItems);
    m_pSavedCashShop = std::exchange(g_pCashShopMng, &m_kCashShop);

    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    g_pDataMng = m_pData.get();

    m_pSavedCharacters = std::exchange(g_pCharMng, &m_kCharacters);
    // The character manager now points at members of the fixture; tear-down clears both pointers
    // before those members go.
    m_kCharacters.SetMyTamer(&m_kTamer);
    m_kCharacters.SetMyPelko(0, &m_kPartner);
    m_nSavedPlayMode = std::exchange(g_nPlayMode, 1);

    // The fake factory has to exist while the registry creates and connects the contents, and is
    // dropped straight after.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    for (const int nID : {CONTENTS_FRIEND_LIST, CONTENTS_BATTLE_SYSTEM, CONTENTS_TUTORIAL, CONTENTS_NEW_CASHSHOP})
        m_pRegistry->CreateContents(nID);
    // Connecting comes after all four are created, so that each content can find the others.
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pModel = dynamic_cast<Model*>(m_pRegistry->GetContents(CONTENTS_NEW_CASHSHOP));
    m_pTutorial = dynamic_cast<TutorialStandIn*>(m_pRegistry->GetContents(CONTENTS_TUTORIAL));
    ASSERT_NE(m_pModel, nullptr);
    ASSERT_NE(m_pTutorial, nullptr);
    // The model enters the game before the observer is attached, so the notes start without
    // anything sent on entering.
    m_pModel->OnGameEnter();
    m_pObserver = std::make_unique<CashshopObserver>(*m_pModel);
}

void CashshopTest::TearDown()
{
    g_MessageBoxList.CloseAll(false);
    // The observer removes itself from the model, so it goes before the registry that owns the
    // model. The registry in turn goes while the tables, characters and player data are still in
    // place.
    m_pObserver.reset();
    m_pRegistry.reset();
    g_nPlayMode = m_nSavedPlayMode;
    m_kCharacters.SetMyTamer(nullptr);
    m_kCharacters.SetMyPelko(0, nullptr);
    g_pCharMng = m_pSavedCharacters;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    g_pItemMng = m_pSavedItems;
    g_pCashShopMng = m_pSavedCashShop;
    // The tables are emptied only once the globals no longer point at them.
    m_kItems.Delete();
    m_kCashShop.Delete();
    m_pTexts.reset();
    m_pConfig.reset();
    g_pServiceConfig = m_pSavedConfig;
    m_pPrinted.reset();
    m_pWindows.reset();
    m_pServerTime.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void CashshopTest::UseCatalogue(const std::vector<MainRow>& kMains,
                                const std::optional<std::vector<BannerRow>>& kBanners)
{
    // The folder lasts only for this call. If the load fails, the assertion leaves this function
    // before the model enters again, but the calling test goes on unless it checks for the
    // failure.
    TempDir kFolder;
    TableFileSet().Add("CashShop.bin", CashShopFile(kMains, kBanners)).WriteLoose(kFolder.Path());
    m_kCashShop.Delete();
    ASSERT_TRUE(m_kCashShop.Load(kFolder.Narrow().c_str(), FT_FILE));
    m_pModel->OnGameLeave();
    m_pModel->OnGameEnter();
}

void CashshopTest::Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

void CashshopTest::SetCash(int nReal, int nBonus)
{
    // The answer holds the result, then the bonus, then the real cash, the reverse of the
    // parameters: SetCash(500, 20) sends {0, 20, 500}.
    uint32_t aAnswer[3] = {0, static_cast<uint32_t>(nBonus), static_cast<uint32_t>(nReal)};
    Fire(Model::EVENT_BALANCE, aAnswer);
}

void CashshopTest::OpenAt(uint32_t nTick)
{
    // The clock is set first, because the model handles the event at the time it then reads.
    m_kClock.uNow = nTick;
    Fire(Model::EVENT_OPEN);
}

bool CashshopTest::ShopShown() { return g_pGameIF->IsShowWindow(WT_CASHSHOP); }

// Printed codes, texts and numbers are cleared together, so that their entries still match
// afterwards.
void CashshopTest::ClearRecords()
{
    Printed().clear();
    m_kTexts.clear();
    m_kNumbers.clear();
    m_pPrinted->kClosed.clear();
    m_pPrinted->kBoxValues.clear();
    m_pObserver->Clear();
}

void CashshopTest::GiveStorage(const std::vector<cItemData>& kRecords)
{
    // The payload is a pointer to non-const data, so a copy is sent and the caller's list stays as
    // it was. The copy lives only until the event has been handled.
    std::vector<cItemData> kList = kRecords;
    Fire(Model::EVENT_STORAGE_LIST, &kList);
}

cItemData CashshopTest::Record(uint32_t nItemID, uint32_t nCount, int32_t nEndTime)
{
    cItemData kItem{};
    // The item id and the count share one packed field, so neither can be set on its own here.
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    kItem.m_nEndTime = nEndTime;
    return kItem;
}

} // namespace test
