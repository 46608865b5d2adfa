#pragma once
// The set-up of the event model and window tests: a live game connection (the loopback server records
// what is sent), the window manager on a 1024 x 768 screen with the event group's windows, a cursor the
// test moves, the item tooltip and the pop-up menu, the contents registry holding the event model, a UI
// text table and an event table written by the test, and a log of the events the board fires (40, 141).

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsEventTableMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltipMng.h"
#include "support/TempDir.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EventContents;
class CRecommendEvent_Contents;

namespace test {

// One "Event_Daily" stage as the test writes it.
struct DailyStage
{
    int32_t nID = 0;
    int32_t nMinutes = 0;
    std::array<int32_t, 6> aItems{};
    std::array<int16_t, 6> aCounts{};
    std::wstring kMessage;
};

// One "Event_Monthly" record: the title and the 28 day rewards (counts 1 + day index).
struct MonthlyEvent
{
    int32_t nID = 0;
    std::wstring kTitle;
    std::array<int32_t, 28> aItems{};
};

// The friend goals, quiz questions and quiz schedules of an event table ("FriendlyEvent", "Exam_Event",
// "Exam_TimeSet"); the friendly rows go in order, stored by position.
struct EventSheets
{
    std::vector<CsEventTableMng::sFRIENDLY> kFriendly;
    std::vector<CsEventTableMng::sEXAM> kExams;
    std::vector<CsEventTableMng::sEXAM_TIME> kTimes;
};

// The friend recommendation's fixtures: goals 1 and 2 of each kind (kind 1, even rows: levels 10 and 20;
// kind 2, odd rows: region 3 and 5 achievements), and packet 3129 with result 1, the state and four
// entries (the missing ones empty; names of ASCII characters).
struct RecommendFriend
{
    uint8_t nKind = 0;
    std::string kName;
    std::array<uint8_t, 10> aGoals{};
};
EventSheets RecommendGoals();
PayloadBuilder RecommendInfo(uint8_t nState, std::vector<RecommendFriend> kFriends);

// The live game connection, driven by the fixture below.
class EventConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::Deliver;
    using GameConnectionTest::printed;
    using GameConnectionTest::ports;

private:
    void TestBody() override {}
};

// What every fixture of the event group drives: game events, the cursor, the windows by type and the
// player's bag (g_pDataMng).
class EventGroupTest : public FontTest
{
protected:
    static void Fire(int nEvent, void* pPayload = nullptr);
    // The cursor at the point with the button state.
    void Mouse(CsPoint kPoint, int nState);
    static cBaseWindow* Window(int nType) { return g_pGameIF->GetWindow(nType); }
    static bool Shown(int nType) { return g_pGameIF->IsShowWindow(nType); }
    // Inventory slot i holds n units of the item (0 empties it).
    static void GiveItems(int nSlot, int32_t nItem, uint32_t nCount);
    static uint32_t Owned(int32_t nItem);

    std::unique_ptr<CCursor> m_pCursor;
};

class EventWindowsTest : public EventGroupTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The event table of the stages and monthly records, loaded as g_pEventTableMng.
    void LoadEvents(const std::vector<DailyStage>& kStages, const std::vector<MonthlyEvent>& kMonths = {},
                    const EventSheets& kSheets = {});
    // Event 95 with the handler's five words, 122 and 123 with the handlers' records.
    static void ExpInfo(int32_t nRate, int32_t nSecond, int32_t nStyle, int32_t nFourth = 0);
    static void Daily(int32_t nID, uint32_t nRemain, uint32_t nStage, uint8_t nDay);
    static void Monthly(uint8_t nID, uint8_t nDays, uint8_t nCountedToday);

    EventConnection m_kNet;
    EventContents* m_pModel = nullptr; // the registry's
    CRecommendEvent_Contents* m_pRecommend = nullptr; // the registry's
    std::unique_ptr<GameEventLog> m_pBoardEvents; // 40 and 141
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<cPopUpWindow> m_pPopUp;
    std::unique_ptr<UITextTable> m_pTexts;
    std::unique_ptr<CFlowMgr> m_pFlows;

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    TempDir m_kTables;
    CsEventTableMng m_kEventTable;
    CsEventTableMng* m_pSavedEvents = nullptr;
    int m_nSavedCountry = 0;
    cPopUpWindow* m_pSavedPopUp = nullptr;
};

} // namespace test
