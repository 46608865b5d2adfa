#pragma once
// The tables the achievements read, written with the table writers and installed for the holder's
// lifetime: the quests (each achievement's quest carries its condition as its first completion
// condition), the achievement table with its category tree and the map list.

#include "support/TempDir.h"
#include "support/net/game/GameConnection.h"

#include "client/shell/ClientTick.h"
#include "client/ui/WindowFactory.h"
#include "client/table/CsAchieveMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsQuestMng.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AchieveContents;
class CCharMng;
class CCursor;
class CDataMng;
class CFlowMgr;
class ContentsSystem;
class cAchieve;
class cTooltipMng;
namespace UI { class ICursorHost; }

namespace test {

struct AchieveRow
{
    uint32_t nID = 0;
    int32_t nType = 0;          // the condition type
    int32_t nTarget = 0;
    int32_t nSecondTarget = 0;
    std::wstring strName;
    std::wstring strTitle;      // empty: no title
    uint16_t nPoints = 10;
    bool bShownOpen = true;
    int32_t nMain = 1;
    int32_t nSub = 1;
    int32_t nBuff = 0;
    uint32_t nTitleIcon = 0;
    bool bWithQuest = true;     // false: no quest record of the id
};

// A plain quest of an id and kind (no condition), for the completed-quest counts.
struct PlainQuest
{
    uint32_t nID = 0;
    int32_t nKind = 0;
};

// The live game connection the achievement tests start and stop themselves, with the server-side checks.
class AchieveConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::printed;

private:
    void TestBody() override {}
};

// The shell's millisecond clock moving on by a step each time it is read, installed while it lives: a
// wait on it ends without wall-clock time.
class SteppingClock final : public IClientClock
{
public:
    explicit SteppingClock(uint32_t uStep) : m_uStep(uStep), m_pReplaced(SetClientClock(this)) {}
    ~SteppingClock() override { SetClientClock(m_pReplaced); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

    uint32_t GetTick() override
    {
        ++nReads;
        return m_uNow += m_uStep;
    }

    int nReads = 0;

private:
    uint32_t m_uStep;
    uint32_t m_uNow = 0;
    IClientClock* m_pReplaced;
};

class AchieveTables
{
public:
    // Main categories "Main 1".."Main n" with the sub categories "Sub i.j" (kSubCounts[i - 1] of them);
    // the maps get open indexes 1, 2, ... in order.
    AchieveTables(const std::vector<AchieveRow>& kRows, const std::vector<PlainQuest>& kQuests = {},
                  const std::vector<int32_t>& kMaps = {}, const std::vector<int>& kSubCounts = {2});
    ~AchieveTables();
    AchieveTables(const AchieveTables&) = delete;
    AchieveTables& operator=(const AchieveTables&) = delete;

private:
    TempDir m_kDir;
    CsQuestMng m_kQuests;
    CsAchieveMng m_kAchieves;
    CsMapListMng m_kMaps;
    CsQuestMng* m_pSavedQuests = nullptr;
    CsAchieveMng* m_pSavedAchieves = nullptr;
    CsMapListMng* m_pSavedMaps = nullptr;
};

// What the achievement window's tests share: the rich-text pools and parser, the cursor, the flows, the
// window manager with the character group registered, the tooltip holder, the player data, the character
// manager (no tamer until the test sets one) and the contents registry with the achievement model. The
// game-event bus and the font come from the test.
class AchieveWindowFixture
{
public:
    AchieveWindowFixture();
    ~AchieveWindowFixture();
    AchieveWindowFixture(const AchieveWindowFixture&) = delete;
    AchieveWindowFixture& operator=(const AchieveWindowFixture&) = delete;

    // Builds everything but the tables; call after the bus exists.
    void Start();
    void Stop();
    // The tables (one main category with two sub categories), the listed quests completed, then the
    // model's sets built as on entering the game.
    void Tables(const std::vector<AchieveRow>& kRows, const std::vector<uint32_t>& kCompleted);
    // Window 106 through the window manager, or null.
    cAchieve* Open();

    AchieveContents* Contents() const { return m_pContents; }
    CDataMng& Data() { return *m_pData; }
    CCharMng& Chars() { return *m_pChars; }

private:
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<CCharMng> m_pChars;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<AchieveTables> m_pTables;
    AchieveContents* m_pContents = nullptr;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pfnSavedCreator = nullptr;
    CDataMng* m_pSavedData = nullptr;
    CCharMng* m_pSavedChars = nullptr;
};

} // namespace test
