#pragma once
// The help window and event sprite tests' set-up: the engine's first font, the rich-text pools and
// parser, a cursor the test moves, the window manager with the HUD group's help and sprite windows and
// stubs for the windows they open, the player data, the tooltip holder, the event bus with a log, and
// the clocks and random source the test sets. The help table and the event table are written by the
// table writer and loaded as g_pHelp and g_pEventTableMng.

#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsEventTableMng.h"
#include "client/table/CsHelp.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/ScriptedRandom.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

// One help record as the test writes it.
struct HelpPiece
{
    std::wstring kText;
    int16_t nLinkKind = 0;
    int32_t nTarget = 0;
    int32_t nScroll = 0;
    int32_t aRect[4] = {};
};
struct HelpBlock
{
    int32_t nX = 0;
    int32_t nY = 0;
    std::vector<HelpPiece> kPieces;
};
struct HelpImage
{
    int32_t nKind = 0;  // 0 picture, 1 video
    int32_t nX = 0, nY = 0, nWidth = 10, nHeight = 10;
    std::string kPath;
};
struct HelpRecord
{
    int32_t nID = 0;
    std::wstring kTitle;
    int32_t nHeight = 50;
    std::vector<HelpBlock> kBlocks;
    std::vector<HelpImage> kImages;
};

class HelpEventTest : public FontTest {
protected:
    static constexpr int kStubTypes[] = {54, 135, 159};

    void SetUp() override;
    void TearDown() override;

    // The help table of the records, loaded as g_pHelp.
    void LoadHelp(const std::vector<HelpRecord>& kRecords);
    // The event table with the attendance period and the quiz schedules, loaded as g_pEventTableMng.
    void LoadEvents(const CsEventTableMng::sDATE_TIME& kStart, const CsEventTableMng::sDATE_TIME& kEnd,
                    const std::vector<CsEventTableMng::sEXAM_TIME>& kExamTimes = {});
    // The cursor at the point with the button state.
    void Mouse(int x, int y, int nState);
    // One frame of the window's update with the elapsed seconds.
    static void Step(cBaseWindow& kWindow, float fSeconds);

    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<GameEventLog> m_pLog;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    FakeMessageBoxes m_kMessages;
    FakeClientClock m_kClock{1000};
    ScriptedRandom m_kRandom{{0}};
    FixedServerClock m_kServer{100000};
    std::vector<float> m_kEvent61;  // the values event 61 fired with

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    TempDir m_kTables;
    CsHelp m_kHelp;
    CsEventTableMng m_kEventTable;
    CsHelp* m_pSavedHelp = nullptr;
    CsEventTableMng* m_pSavedEvents = nullptr;
    CDataMng* m_pSavedData = nullptr;
    int m_nSavedCountry = 0;
};

} // namespace test
