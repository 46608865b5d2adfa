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
#include "client/world/cData_Quest.h"
#include "client/world/cQuestProcess.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <utility>

namespace test {

namespace {

constexpr size_t kTextWidths[8] = { 80, 80, 2048, 128, 512, 320, 700, 320 };

std::string QuestFile(const std::vector<sQUEST_ROW>& kRows)
{
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kRows.size()));
    for (const sQUEST_ROW& kRow : kRows) {
        CsQuestMng::sFILE_HEAD kHead{};
        kHead.nQuestID = kRow.nID;
        kHead.nValue3 = static_cast<int16_t>(kRow.nLevel);
        kHead.nKeep = 1;
        kHead.nKind = kRow.nKind;
        kHead.nValue11 = kRow.nGiverKind;
        kHead.nFirstNpc = kRow.nGiverNpc;
        kHead.nTargetNpcChoice = kRow.nTurnIn;
        kHead.nSecondNpc = kRow.nSecondNpc;
        kFile.Record(kHead);
        const std::wstring aTexts[8] = { kRow.szGroup, kRow.szTitle, kRow.szBody, kRow.szSimple,
                                         kRow.szHelper, L"", L"", L"" };
        for (size_t i = 0; i < 8; ++i)
            kFile.Bytes().FixedWide(aTexts[i], kTextWidths[i]);
        const std::vector<CsQuestMng::sPRECONDITION> kNoPreconditions;
        kFile.PlainSection(kRow.kSupply).PlainSection(kNoPreconditions).PlainSection(kRow.kConditions);
        kFile.PlainSection(kRow.kRewards);
        kFile.Count(0);
    }
    return kFile.Str();
}

} // namespace

void QuestWindowsTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHooks = UI::SetCursorHooks(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pResist = std::make_unique<cResist>();
    m_pEvents = std::make_unique<GameEventMng>();
    CreateQuestProcessPool();
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pSavedQuests = std::exchange(g_pQuestMng, &m_kQuests);
    RegisterQuestWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
}

void QuestWindowsTest::TearDown()
{
    cGameInterface::DestroyGameIF();
    m_pTooltips.reset();
    m_pFlows.reset();
    for (int nType : { 61, 62, 63 })
        UI::RegisterWindowCreator(nType, nullptr);
    g_pQuestMng = m_pSavedQuests;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    DestroyQuestProcessPool();
    m_kQuests.Delete();
    m_pEvents.reset();
    m_pResist.reset();
    m_pCursor.reset();
    UI::SetCursorHooks(m_pSavedCursorHooks);
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void QuestWindowsTest::LoadQuests(const std::vector<sQUEST_ROW>& kRows)
{
    TableFileSet().Add("Quest.bin", QuestFile(kRows)).WriteLoose(m_kDir.Path());
    ASSERT_TRUE(m_kQuests.Load(m_kDir.Narrow().c_str(), FT_FILE));
}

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

} // namespace test
