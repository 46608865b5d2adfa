/*
 * Puts up the surroundings the quest windows need and takes them down again, swapping the global
 * data and quest managers for the fixture's own meanwhile. A test's rows are written to a table
 * file and loaded, quests are then placed in active slots, and a rebuild of the player data makes
 * their progress records. The windows are opened and looked up through the global window manager
 * by type, and clicks reach them through the fixture's cursor.
 */
#include "QuestWindowsTestSupport.h"

#include "client/shell/cResist.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/quest/QuestWindows.h"
#include "client/windows/quest/cQuestDiscript.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/windows/quest/cQuestList.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include "support/TableFileWriter.h"
#include "support/windows/CursorClick.h"

#include <gtest/gtest.h>

#include <utility>

namespace test {

namespace {

std::string QuestFile(const std::vector<sQUEST_ROW>& kRows)
{
    std::vector<sQUEST_FILE_ROW> kFileRows;
    for (const sQUEST_ROW& kRow : kRows) {
        // This copies just the file-row part of the row; the named texts are put into the array
        // below.
        sQUEST_FILE_ROW kFileRow = kRow;
        // The array's order differs from that of the named members: the body stands third, before
        // the simple text.
        kFileRow.aTexts = { kRow.szGroup, kRow.szTitle, kRow.szBody, kRow.szSimple, kRow.szHelper, L"", L"", L"" };
        kFileRows.push_back(std::move(kFileRow));
    }
    return QuestTableFile(kFileRows);
}

} // namespace

void QuestWindowsTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    // The former host is kept so that TearDown can put it back.
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pResist = std::make_unique<cResist>();
    m_pEvents = std::make_unique<GameEventMng>();
    CreateQuestProcessPool();
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pSavedQuests = std::exchange(g_pQuestMng, &m_kQuests);
    // The creators must be known before the window manager is created, as that already makes the
    // helper panel.
    RegisterQuestWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
}

void QuestWindowsTest::TearDown()
{
    // The windows go first, while the data, events and tables they use still exist.
    cGameInterface::DestroyGameIF();
    m_pTooltips.reset();
    m_pFlows.reset();
    // The creators are registered outside the fixture and would otherwise outlast it.
    for (int nType : { 61, 62, 63, 13, 98, 54, 59, 60, 15, 103, 104 })
        UI::RegisterWindowCreator(nType, nullptr);
    // The globals are put back before the player data are freed, so they never point at a dead
    // object.
    g_pQuestMng = m_pSavedQuests;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    DestroyQuestProcessPool();
    m_kQuests.Delete();
    m_pEvents.reset();
    m_pResist.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void QuestWindowsTest::LoadQuests(const std::vector<sQUEST_ROW>& kRows)
{
    TableFileSet().Add("Quest.bin", QuestFile(kRows)).WriteLoose(m_kDir.Path());
    ASSERT_TRUE(m_kQuests.Load(m_kDir.Narrow().c_str(), FT_FILE));
}

// The slot stores 16 bits, so an ID must stay below 65536. The result is null when the rebuild
// makes no record, as for kind 5.
cQuestProcess* QuestWindowsTest::PutInSlot(int nSlot, uint32_t nQuestID)
{
    m_pData->GetQuest().GetInfo().GetActiveSlots()[nSlot].nQuestID = static_cast<uint16_t>(nQuestID);
    m_pResist->m_AccountC.aQuestShown[nSlot] = 1;
    RebuildProgress();
    return Progress(nQuestID);
}

void QuestWindowsTest::RebuildProgress()
{
    m_pData->GetQuest().Rebuild();
}

cQuestProcess* QuestWindowsTest::Progress(uint32_t nQuestID)
{
    return m_pData->GetQuest().FindProcess(nQuestID);
}

cQuestList* QuestWindowsTest::OpenList(int nValue)
{
    // The value selects the quest shown. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value, so callers test for null themselves.
    auto* pList = dynamic_cast<cQuestList*>(g_pGameIF->OpenWindow(cQuestList::kWindowType, 0, nValue, true));
    EXPECT_NE(pList, nullptr);
    return pList;
}

cQuestList* QuestWindowsTest::List() const
{
    return dynamic_cast<cQuestList*>(g_pGameIF->GetWindow(cQuestList::kWindowType));
}

cQuestDiscript* QuestWindowsTest::Description() const
{
    return dynamic_cast<cQuestDiscript*>(g_pGameIF->GetWindow(cQuestDiscript::kWindowType));
}

cQuestHelper* QuestWindowsTest::Helper() const
{
    return dynamic_cast<cQuestHelper*>(g_pGameIF->GetWindow(cQuestHelper::kWindowType));
}

void QuestWindowsTest::SetCursor(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

void QuestWindowsTest::Click(cBaseWindow& kWindow, CsPoint kPoint)
{
    ClickFrames(*m_pCursor, kPoint, [&kWindow] { return kWindow.Update_ForMouse(); });
}

} // namespace test
