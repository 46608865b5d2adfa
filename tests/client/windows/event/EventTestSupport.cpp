/*
 * Sets up and takes down the engine parts that the event tests run against, and turns plain test
 * records into the bytes and payloads the client code reads. SetUp saves each global or window
 * creator before replacing it and creates the two models last; TearDown destroys the windows
 * first, then the models, and puts the saved values back. LoadEvents writes a table file and reads
 * it through the table's own loader, so it needs a finished SetUp. The small helpers fire events
 * at the models or set the cursor and the bag, and the tests then look at the windows.
 */
#include "EventTestSupport.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/EventWindows.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"
#include "client/table/CsTableMng.h"
#include "client/network/EventPayloads.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <cwchar>

namespace test {
namespace {

// The registry gets its models through this function while the fake factory is in place. Ids other
// than these two yield null.
IUIContentBase* MakeContents(int nContentsID)
{
    if (nContentsID == CONTENTS_RECOMMEND_EVENT)
        return new CRecommendEvent_Contents;
    return nContentsID == CONTENTS_EVENT ? new EventContents : nullptr;
}

// SetUp saves the creators of these types and TearDown restores them. A type that
// RegisterEventWindows sets but this list lacks would keep its test creator after the fixture is
// gone.
constexpr int kEventTypes[] = {158, 159, 160, 109, 110, 135};
constexpr int kFriendlyCountry = 100; // a country whose event file has the friendly rows

} // namespace

EventSheets RecommendGoals()
{
    auto Row = [](int nGoal, int nType, int nValue) {
        // The braces zero the columns that are not set below, so the bytes written to the table
        // file are the same on each run.
        CsEventTableMng::sFRIENDLY kRow{};
        kRow.nCol1 = nGoal;
        kRow.nCol9 = nType;
        kRow.nCol10 = nValue;
        return kRow;
    };
    EventSheets kSheets;
    kSheets.kFriendly = {Row(1, 1, 10), Row(1, 2, 3), Row(2, 1, 20), Row(2, 3, 5)};
    return kSheets;
}

PayloadBuilder RecommendInfo(uint8_t nState, std::vector<RecommendFriend> kFriends)
{
    // Each entry takes 44 bytes: the kind, 33 for the name and 10 goals.
    constexpr size_t kNameBytes = 33;
    // The packet has a fixed four entries: missing ones are added empty and a fifth would be cut.
    // The vector is a copy, so the caller's list keeps its size.
    kFriends.resize(4);
    PayloadBuilder kPayload;
    kPayload.U8(1).U32(0).U32(0).U16(0).U32(0).U32(0).U8(nState); // result 1, 18 bytes unread, the state
    for (const RecommendFriend& kFriend : kFriends) {
        kPayload.U8(kFriend.nKind);
        for (char c : kFriend.kName)
            kPayload.U8(static_cast<uint8_t>(c));
        // Pads the name to its fixed width, so a name of 5 characters is followed by 28 zeros. The
        // subtraction is unsigned, so a name must not exceed 33 bytes.
        kPayload.Zeros(kNameBytes - kFriend.kName.size());
        for (uint8_t nGoal : kFriend.aGoals)
            kPayload.U8(nGoal);
    }
    return kPayload;
}

void EventWindowsTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont; // the board's texts are drawn in the engine's second font
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pBoardEvents = std::make_unique<GameEventLog>(std::vector<int>{EventContents::kCashStorageToggle,
                                                                     EventContents::kServerRewardToggle});
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {"DAILY_EVENT_PROGRESS_MSG", L"P"},
        {"REWARD_MINUTE", L"%d min"},
        {"REWARD_DAILY", L"played #time# (#time#)"},
        {"REWARD_DAILY_COMPLETE", L"all done"},
        {"REWARD_MONTH", L"#day# days"},
        {"REWARD_BTN_ACCEPT", L"Accept"},
    });
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // The creators have to be read before RegisterEventWindows replaces them.
    for (const int nType : kEventTypes)
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterEventWindows();
    m_pSavedEvents = g_pEventTableMng;
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pSavedPopUp = g_pPopUpWindow;
    m_pPopUp = std::make_unique<cPopUpWindow>();
    m_pPopUp->Create();
    g_pPopUpWindow = m_pPopUp.get();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    // The factory is needed just while the registry creates and connects its contents, and is
    // dropped right after ConnectAll.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_EVENT);
    m_pRegistry->CreateContents(CONTENTS_RECOMMEND_EVENT);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    // Both model pointers are borrowed from the registry and end with it in TearDown.
    m_pModel = dynamic_cast<EventContents*>(m_pRegistry->GetContents(CONTENTS_EVENT));
    ASSERT_NE(m_pModel, nullptr);
    m_pRecommend = dynamic_cast<CRecommendEvent_Contents*>(m_pRegistry->GetContents(CONTENTS_RECOMMEND_EVENT));
    ASSERT_NE(m_pRecommend, nullptr);
    // LoadEvents may change the country code, so the value to restore is taken here.
    m_nSavedCountry = g_nCountryCode;
}

void EventWindowsTest::TearDown()
{
    cGameInterface::DestroyGameIF(); // the windows leave the model first
    m_pRegistry.reset();
    m_pFlows.reset();
    // The global goes back to the saved menu before the test's own one is destroyed, so it does
    // not point at a dead object.
    g_pPopUpWindow = m_pSavedPopUp;
    m_pPopUp.reset();
    m_pTooltips.reset();
    m_kEventTable.Delete();
    g_pEventTableMng = m_pSavedEvents;
    g_nCountryCode = m_nSavedCountry;
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTexts.reset();
    m_pBoardEvents.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

// The sections go out in the order the loader reads them: two dates, daily stages, friend goals if
// there are some, quiz questions, quiz times, monthly records.
void EventWindowsTest::LoadEvents(const std::vector<DailyStage>& kStages, const std::vector<MonthlyEvent>& kMonths,
                                  const EventSheets& kSheets)
{
    std::vector<CsEventTableMng::sEVENT> kEvents;
    for (const DailyStage& kStage : kStages) {
        CsEventTableMng::sEVENT kRecord{};
        // Daily and monthly records are keyed by a base plus the id, while the tests and the fired
        // events use the bare id.
        kRecord.nKey = CsEventTableMng::BASE_DAILY + kStage.nID;
        kRecord.nValue = kStage.nMinutes;
        for (size_t i = 0; i < kStage.aItems.size(); ++i) {
            kRecord.aItemID[i] = kStage.aItems[i];
            kRecord.aItemCount[i] = kStage.aCounts[i];
        }
        // wcsncpy adds no terminator when it cuts at 511 characters; the zeroed record supplies
        // it.
        std::wcsncpy(kRecord.szMessage, kStage.kMessage.c_str(), 511);
        kEvents.push_back(kRecord);
    }
    std::vector<CsEventTableMng::sMONTHLY> kMonthly;
    for (const MonthlyEvent& kMonth : kMonths) {
        CsEventTableMng::sMONTHLY kRecord{};
        kRecord.nKey = CsEventTableMng::BASE_MONTHLY + kMonth.nID;
        std::wcsncpy(kRecord.szText, kMonth.kTitle.c_str(), 511);
        for (size_t i = 0; i < kMonth.aItems.size(); ++i) {
            kRecord.aItemID[i] = kMonth.aItems[i];
            kRecord.aItemCount[i] = static_cast<int16_t>(i + 1);
        }
        kMonthly.push_back(kRecord);
    }
    const CsEventTableMng::sDATE_TIME kDate{};
    TableFileWriter kFile;
    kFile.Record(kDate).Record(kDate).PlainSection(kEvents);
    if (!kSheets.kFriendly.empty()) {
        // The file has this section just for such a country, so the code must be set before Load,
        // together with writing the rows. Without rows both are left out.
        g_nCountryCode = kFriendlyCountry;
        kFile.PlainSection(kSheets.kFriendly);
    }
    // A question holds strings and a list of answers, so it is written field by field with its own
    // answer count instead of as a plain section.
    kFile.Count(static_cast<int32_t>(kSheets.kExams.size()));
    for (const CsEventTableMng::sEXAM& kExam : kSheets.kExams) {
        kFile.Record(kExam.nQuestionID).Record(kExam.nValue1).Record(kExam.nValue2).WideText(kExam.kText);
        kFile.Count(static_cast<int32_t>(kExam.vecAnswer.size()));
        for (const std::wstring& kAnswer : kExam.vecAnswer)
            kFile.WideText(kAnswer);
    }
    kFile.PlainSection(kSheets.kTimes).PlainSection(kMonthly);
    TableFileSet().Add("Data\\Bin\\Event.bin", kFile.Str()).WriteLoose(m_kTables.Path());
    // The table is loaded by a relative path, so the temporary folder is the current directory
    // until this function returns.
    ScopedCurrentDirectory kCwd(m_kTables.Path());
    ASSERT_TRUE(m_kEventTable.Load("Data\\Bin", FT_FILE));
    g_pEventTableMng = &m_kEventTable;
}

void EventWindowsTest::ExpInfo(int32_t nRate, int32_t nSecond, int32_t nStyle, int32_t nFourth)
{
    // The first word stays 0 and the four values follow. The array lives on the stack, so the
    // payload is valid just during Fire.
    uint32_t aWords[5] = {0, static_cast<uint32_t>(nRate), static_cast<uint32_t>(nSecond),
                          static_cast<uint32_t>(nStyle), static_cast<uint32_t>(nFourth)};
    Fire(EventContents::EVENT_EXP_INFO, aWords);
}

// Times are in seconds: 600 and 1800 mean that ten minutes of a half-hour stage remain. The tests
// pass id -1 once the day's stages are done.
void EventWindowsTest::Daily(int32_t nID, uint32_t nRemain, uint32_t nStage, uint8_t nDay)
{
    net::sDAILY_EVENT kEvent;
    kEvent.nEventID = nID;
    kEvent.nValue1 = nRemain;
    kEvent.nValue2 = nStage;
    kEvent.nDay = nDay;
    Fire(EventContents::EVENT_DAILY_INFO, &kEvent);
}

void EventWindowsTest::Monthly(uint8_t nID, uint8_t nDays, uint8_t nCountedToday)
{
    net::sREWARD_EVENT kEvent;
    kEvent.nEventID = nID;
    kEvent.nValue1 = nDays;
    kEvent.nValue2 = nCountedToday;
    Fire(EventContents::EVENT_MONTHLY_INFO, &kEvent);
}

// --- the group's fixture base ---

void EventGroupTest::Fire(int nEvent, void* pPayload)
{
    g_pGameEventMng->FireEvent(nEvent, pPayload);
}

// This just stores position and button state; a window reacts when the test next calls its
// Update_ForMouse or Update.
void EventGroupTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

void EventGroupTest::GiveItems(int nSlot, int32_t nItem, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(nItem), nCount);
    g_pDataMng->GetInven().SetSlot(nSlot, kItem);
}

uint32_t EventGroupTest::Owned(int32_t nItem)
{
    return g_pDataMng->GetInven().GetCountAll(static_cast<uint32_t>(nItem));
}

} // namespace test
