/*
 * Builds a small running client around the gift storage and the PC-room bag and offers short
 * helpers to drive it. SetUp starts the connection and clocks, then the windows, player data and
 * tables, and last the contents registry whose models use them. The helpers mostly act by firing
 * game events at the gift model, which changes the player data and the window that tests then look
 * at. Global pointers and window creators are replaced for the test's duration and put back by
 * TearDown, which takes the windows down before the models and data they read.
 */
#include "GiftStorageTestSupport.h"

#include "client/network/AchievePayloads.h"
#include "client/network/CarePayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/cPcbangInven.h"
#include "client/windows/commerce/cServer_Reward.h"
#include "client/world/playerdata/cData_ServerSync.h"
#include "support/TableFileWriter.h"
#include "support/ui/PlainWindows.h"
#include "support/client/FakeContentsFactory.h"

#include <cstring>
#include <cwchar>
#include <utility>

namespace test {
namespace {

constexpr int kNpcStore = 55;

// Knows only the two models the tests need and gives null for any other id.
IUIContentBase* MakeContents(int nContentsID)
{
    if (nContentsID == CONTENTS_ITEM_REWARD)
        return new ItemRewardContents;
    if (nContentsID == CONTENTS_TUTORIAL)
        return new FakeTutorial;
    return nullptr;
}

// The NPC store as the gift storage sees it: a window that only opens and closes.
cBaseWindow* MakeNpcStore()
{
    return new PlainWindow(kNpcStore);
}

// Unlike the element tests' records, nType here carries no number within the type: type 51 gives
// 5100 for every gift.
CsItemMng::sINFO ItemRecord(uint32_t nID, const wchar_t* szName, uint16_t nType, uint16_t nStack)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    std::wcsncpy(kItem.szName, szName, 63);
    kItem.nClass = nType;
    kItem.nType = nType * 100;
    kItem.nMaxStack = nStack;
    kItem.nCol4 = 3000;
    return kItem;
}

// The ids come in as arguments because the constants are protected members of GiftStorageTest,
// which this free function cannot reach.
std::string ItemFile(uint32_t nGiftA, uint32_t nGiftB, uint32_t nGiftC, uint32_t nPcRoom, uint32_t nWarned,
                     uint32_t nFiller)
{
    std::vector<CsItemMng::sINFO> kItems = {
        ItemRecord(nGiftA, L"Gift A", 51, 1),   ItemRecord(nGiftB, L"Gift B", 51, 1),
        ItemRecord(nGiftC, L"Gift C", 51, 1),   ItemRecord(nPcRoom, L"PC-room cap", 12, 1),
        ItemRecord(nWarned, L"Warned gift", 51, 1), ItemRecord(nFiller, L"Pebble", 90, 999),
    };
    // Index 4 is the nWarned record; changing the order of the list above moves the warning to
    // another item.
    kItems[4].nCol50 = 1;  // the receipt warning
    TableFileWriter kFile;
    // Two empty sections here and ten in the loop make the twelve that follow the item records.
    kFile.PlainSection(kItems).Count(0).Count(0);
    for (int i = 0; i < 10; ++i)
        kFile.Count(0);
    return kFile.Str();
}

CsRewardMng::sINFO RewardRecord(uint16_t nNumber, uint32_t nItemID, uint16_t nCount, const char* szEnd)
{
    CsRewardMng::sINFO kReward{};
    kReward.nNumber = nNumber;
    kReward.nItemId = static_cast<int32_t>(nItemID);
    kReward.nItemCount = nCount;
    // The record starts zeroed and the copy stops one byte short, so the text always ends in a
    // zero.
    std::strncpy(kReward.szEndTime, szEnd, sizeof(kReward.szEndTime) - 1);
    return kReward;
}

} // namespace

void GiftStorageTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kNet.Start();
    // The account's server must equal the group written into the reward table below, or its
    // rewards would not be the ones looked up.
    m_kNet.resist->m_AccountG.nServerID = kServer;
    m_pServerClock = std::make_unique<FixedServerClock>(kNow);
    m_pClientClock = std::make_unique<FakeClientClock>(100000);
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {"ITEMS_PAID_WAREHOUSE_DAY", L"%d days"}, {"ITEMS_PAID_WAREHOUSE_EXPIRATION", L"Expired"}});

    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // The creators are saved before the registrations below replace them; TearDown registers them
    // again.
    for (int nType : {cPcbangInven::kWindowType, ItemRewardContents::kWindowType, kNpcStore})
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterCommerceWindows();
    UI::RegisterWindowCreator(kNpcStore, &MakeNpcStore);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    m_pData->GetCash().Init();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());

    TableFileWriter kRewardFile;
    // One server group follows, with its id and then its two records.
    kRewardFile.Count(1).I32(kServer).Count(2);
    kRewardFile.Record(RewardRecord(kRewardOne, kGiftA, 1, kRewardEndText));
    kRewardFile.Record(RewardRecord(kRewardTwo, kGiftB, 2, "2030-01-01 00:00:00"));
    TableFileSet()
        .Add("ItemList.bin", ItemFile(kGiftA, kGiftB, kGiftC, kPcRoomItem, kWarned, kFiller))
        .Add("Reward.bin", kRewardFile.Str())
        .WriteLoose(m_kTables.Path());
    const std::string kFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kItems.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kRewards.Load(kFolder.c_str(), FT_FILE));
    m_pSavedItems = std::exchange(g_pItemMng, &m_kItems);
    m_pSavedRewards = std::exchange(g_pRewardMng, &m_kRewards);

    // The factory is replaced only while the two models are created and connected, and the real
    // one returns with the reset below.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_TUTORIAL);
    m_pRegistry->CreateContents(CONTENTS_ITEM_REWARD);
    // Connecting waits until both models exist, so the gift storage can find the tutorial.
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    // Both pointers refer to objects held by the registry and are valid only until it is reset in
    // TearDown.
    m_pModel = dynamic_cast<ItemRewardContents*>(m_pRegistry->GetContents(CONTENTS_ITEM_REWARD));
    m_pTutorial = dynamic_cast<FakeTutorial*>(m_pRegistry->GetContents(CONTENTS_TUTORIAL));
    ASSERT_NE(m_pModel, nullptr);
    ASSERT_NE(m_pTutorial, nullptr);
}

void GiftStorageTest::TearDown()
{
    // A test may end with its sends still held, so the hold is cleared before the connection
    // stops. The pointer is null when there is no game client.
    if (net::g_pGame != nullptr)
        net::g_pGame->SetCloseFlag(false);
    cGameInterface::DestroyGameIF();
    m_pRegistry.reset();
    // The globals return to their saved values before the test's own tables and data are emptied.
    g_pItemMng = m_pSavedItems;
    g_pRewardMng = m_pSavedRewards;
    m_kItems.Delete();
    m_kRewards.Delete();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    for (const auto& [nType, pfnCreator] : m_kSavedCreators)
        UI::RegisterWindowCreator(nType, pfnCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTexts.reset();
    m_pClientClock.reset();
    m_pServerClock.reset();
    m_kNet.Stop();
    FontTest::TearDown();
}

// The helpers below pass the address of a local object, so a payload is valid only until this call
// returns.
void GiftStorageTest::Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

// An end time of 0 is the default, for items given without a time limit.
cItemData GiftStorageTest::Item(uint32_t nItemID, uint32_t nCount, int32_t nEndTime)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    kItem.m_nEndTime = nEndTime;
    return kItem;
}

void GiftStorageTest::GiveGifts(const std::map<int32_t, cItemData>& kGifts)
{
    cData_ServerSync::sGIFT_LIST kList;
    kList.kRecords = kGifts;
    Fire(ItemRewardContents::EVENT_PAID_GIFTS, &kList);
}

void GiftStorageTest::GiveCompensations(const std::map<uint32_t, uint8_t>& kRewards)
{
    net::sITEM_REWARD_LIST kList;
    kList.kIndices = kRewards;
    Fire(ItemRewardContents::EVENT_COMPENSATIONS, &kList);
}

void GiftStorageTest::Receipt(int32_t nKind, int32_t nID, int32_t nCount, uint8_t nAll)
{
    sITEM_REWARD_NOTE kNote;
    kNote.nKind = nKind;
    // The names do not follow the meaning: nSecond carries the id and nFirst the count.
    kNote.nSecond = nID;
    kNote.nFirst = nCount;
    kNote.nAll = nAll;
    Fire(ItemRewardContents::EVENT_RECEIPT, &kNote);
}

void GiftStorageTest::FillInventory(int nFree)
{
    cData_Inven& kInven = m_pData->GetInven();
    // Slots below nFree keep what they hold. With nFree 2, slots 2 to 83 are overwritten; with 0,
    // all of them. 999 is the filler's full stack, so no more of it fits on top.
    for (int i = nFree; i < cData_Inven::kSlotCount; ++i)
        kInven.SetSlot(i, Item(kFiller, 999));
}

std::vector<uint8_t> GiftStorageTest::InventoryBytes() const
{
    // Reads the slots as one block starting at slot 0, which relies on them lying next to each
    // other in memory. Comparing two such copies shows a change in any field of any slot.
    const auto* pFirst = reinterpret_cast<const uint8_t*>(m_pData->GetInven().GetSlot(0));
    return {pFirst, pFirst + sizeof(cItemData) * cData_Inven::kSlotCount};
}

void GiftStorageTest::ManagerPass()
{
    // No time passes in this update, so only the manager's own housekeeping is brought about.
    float fElapsed = 0.0f;
    g_pGameIF->Update(&fElapsed);
}

cServer_Reward* GiftStorageTest::GiftWindow()
{
    // Gives null when the window does not exist, which tests can use to check that it is closed.
    return dynamic_cast<cServer_Reward*>(g_pGameIF->GetWindow(ItemRewardContents::kWindowType));
}

cPcbangInven* GiftStorageTest::PcbangWindow()
{
    return dynamic_cast<cPcbangInven*>(g_pGameIF->GetWindow(cPcbangInven::kWindowType));
}

// The client's close flag serves as the hold.
void GiftStorageTest::HoldSends(bool bHold) { m_kNet.Game().SetCloseFlag(bHold); }

void GiftStorageTest::ExpectNothingSent()
{
    // The marker has to get through itself, so the hold is lifted first. Anything sent earlier
    // would reach the server ahead of the marker and fail the check.
    HoldSends(false);
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace test
