#pragma once
// The fixture of the quest windows' tests: the test fonts, a 1024 x 768 screen, the rich-text pools and
// parser, the cursor, the game events, the character settings, the window manager with the quest group
// registered (the helper panel made as a fixed window), the tooltips, the player data and a quest table
// written by the test. Quests are put into active slots and their progress records built the way the
// player data rebuild them after a replacement.

#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/TempDir.h"
#include "support/client/QuestTableFile.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWorld.h"
#include "support/ui/FontTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cBaseWindow;
class cQuestDiscript;
class cQuestHelper;
class cQuestList;
struct cQuestProcess;

namespace test {

// One quest of the table, its texts by name.
struct sQUEST_ROW : sQUEST_FILE_ROW
{
    std::wstring szGroup = L"Group";
    std::wstring szTitle = L"Quest";
    std::wstring szSimple = L"Simple";
    std::wstring szHelper;
    std::wstring szBody = L"Body";
};

// A quest row with the usual texts.
inline sQUEST_ROW QuestRow(uint32_t nID, int32_t nKind, const std::wstring& szGroup = L"Group",
                           const std::wstring& szTitle = L"Quest")
{
    sQUEST_ROW kRow;
    kRow.nID = nID;
    kRow.nKind = nKind;
    kRow.szGroup = szGroup;
    kRow.szTitle = szTitle;
    return kRow;
}

class QuestWindowsTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The quest table (g_pQuestMng) written from the rows.
    void LoadQuests(const std::vector<sQUEST_ROW>& kRows);
    // The quest in an active slot (helper flag set) with its progress record built; the record.
    cQuestProcess* PutInSlot(int nSlot, uint32_t nQuestID);
    // Rebuilds every progress record from the slots.
    void RebuildProgress();
    cQuestProcess* Progress(uint32_t nQuestID);

    cQuestList* OpenList(int nValue = 0);
    cQuestList* List() const;
    cQuestDiscript* Description() const;
    cQuestHelper* Helper() const;
    // The cursor at the screen point in the button state.
    void SetCursor(CsPoint kPoint, int nState);
    // A click at the screen point through the window's mouse pass: a frame resting there (a button takes
    // a press only after it saw the cursor over it), the press, the release.
    void Click(cBaseWindow& kWindow, CsPoint kPoint);
    std::vector<int>& Printed() { return m_kMessages.kPrinted; }

    FakeMessageBoxes m_kMessages;
    FakeWorld m_kWorld;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    CsQuestMng m_kQuests;

private:
    TempDir m_kDir;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    CDataMng* m_pSavedData = nullptr;
    CsQuestMng* m_pSavedQuests = nullptr;
};

} // namespace test
