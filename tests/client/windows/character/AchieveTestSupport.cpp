/*
 * Writes small quest, achievement and map tables to a temporary folder, loads them through the
 * managers, and builds around them the UI and player state an achievement window needs.
 * AchieveTables swaps its loaded managers into the global pointers and puts the earlier ones back
 * when destroyed. The window fixture runs in a fixed order: Start, then Tables, then Open, with
 * Stop last. Tables marks quests in the player data that Start made, and Contents() is null until
 * Tables has run.
 */
#include "AchieveTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/AchieveContents.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/character/cAchieve.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/TableFileWriter.h"
#include "support/client/QuestTableFile.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <utility>

namespace test {

namespace {

IUIContentBase* MakeContents(int nID)
{
    return nID == CONTENTS_ACHIEVE ? new AchieveContents : nullptr;
}

// Cuts a text that is too long and still terminates it: a 32-unit name keeps at most 31
// characters.
template <size_t N> void SetText(wchar_t (&szTarget)[N], const std::wstring& strText)
{
    std::wcsncpy(szTarget, strText.c_str(), N - 1);
    szTarget[N - 1] = L'\0';
}

// Writes one category as a fixed 32-unit, zero-padded name and its child count. The children must
// follow directly, since nothing but the count ties them to their parent.
void Node(TableFileWriter& kFile, const std::wstring& strName, int32_t nChildren)
{
    wchar_t szName[32] = {};
    SetText(szName, strName);
    kFile.Bytes().Bytes(szName, sizeof(szName));
    kFile.I32(nChildren);
}

// Writes the category tree depth first, then the achievement records. The default {2} gives Root
// (1 child), Main 1 (2 children), Sub 1.1 and Sub 1.2 (0 each).
std::string AchieveFile(const std::vector<AchieveRow>& kRows, const std::vector<int>& kSubCounts)
{
    TableFileWriter kFile;
    Node(kFile, L"Root", static_cast<int32_t>(kSubCounts.size()));
    for (size_t i = 0; i < kSubCounts.size(); ++i) {
        Node(kFile, L"Main " + std::to_wstring(i + 1), kSubCounts[i]);
        for (int j = 0; j < kSubCounts[i]; ++j)
            Node(kFile, L"Sub " + std::to_wstring(i + 1) + L"." + std::to_wstring(j + 1), 0);
    }
    std::vector<CsAchieveMng::sINFO> kRecords;
    for (const AchieveRow& kRow : kRows) {
        CsAchieveMng::sINFO kRecord{};
        kRecord.nID = kRow.nID;
        kRecord.nTitleIcon = kRow.nTitleIcon;
        // Points are narrowed to a signed 16-bit column, so rows should stay at or below 32767.
        kRecord.nCol10 = static_cast<int16_t>(kRow.nPoints);
        kRecord.nCol11Flag = kRow.bShownOpen ? 1 : 0;
        SetText(kRecord.szName, kRow.strName);
        SetText(kRecord.szDesc, L"About " + kRow.strName);
        SetText(kRecord.szText3, kRow.strTitle);
        kRecord.nCol12 = kRow.nMain;
        kRecord.nCol14 = kRow.nSub;
        kRecord.nCol22 = kRow.nBuff;
        kRecords.push_back(kRecord);
    }
    kFile.PlainSection(kRecords);
    return kFile.Str();
}

// Gives each achievement's quest the achievement's own id, which is what links the two tables.
// Plain quests go into the same file after them, and ids are not checked for duplicates between
// the two lists.
std::string QuestFile(const std::vector<AchieveRow>& kRows, const std::vector<PlainQuest>& kQuests)
{
    std::vector<sQUEST_FILE_ROW> kFileRows;
    for (const AchieveRow& kRow : kRows) {
        // AchieveFile still writes this row, which yields an achievement without a quest of its
        // own.
        if (!kRow.bWithQuest)
            continue;
        sQUEST_FILE_ROW kQuest;
        kQuest.nID = kRow.nID;
        kQuest.nKind = 5; // achievements' quests are of their own kind
        kQuest.kConditions.push_back({2, kRow.nType, kRow.nTarget, kRow.nSecondTarget, 0, 0});
        kFileRows.push_back(kQuest);
    }
    for (const PlainQuest& kPlain : kQuests) {
        sQUEST_FILE_ROW kQuest;
        kQuest.nID = kPlain.nID;
        kQuest.nKind = kPlain.nKind;
        kFileRows.push_back(kQuest);
    }
    return QuestTableFile(kFileRows);
}

// An empty map list still produces a section, with no records in it, so the file exists for
// loading.
std::string MapFile(const std::vector<int32_t>& kMaps)
{
    std::vector<CsMapListMng::sMAP> kRecords;
    uint16_t nIndex = 1;
    for (const int32_t nMap : kMaps) {
        CsMapListMng::sMAP kMap{};
        kMap.nMapId = nMap;
        kMap.nOpenIndex = nIndex++;
        kRecords.push_back(kMap);
    }
    return TableFileWriter().PlainSection(kRecords).Str();
}

} // namespace

// The initializers save the current global managers before the body replaces them. Each manager is
// installed right after its own load, so the quests are already global when the achievements load.
AchieveTables::AchieveTables(const std::vector<AchieveRow>& kRows, const std::vector<PlainQuest>& kQuests,
                             const std::vector<int32_t>& kMaps, const std::vector<int>& kSubCounts)
    : m_pSavedQuests(g_pQuestMng), m_pSavedAchieves(g_pAchieveMng), m_pSavedMaps(g_pMapListMng)
{
    TableFileSet kFiles;
    kFiles.Add("Quest.bin", QuestFile(kRows, kQuests));
    kFiles.Add("Achieve.bin", AchieveFile(kRows, kSubCounts));
    kFiles.Add("MapList.bin", MapFile(kMaps));
    kFiles.WriteLoose(m_kDir.Path());
    const std::string strFolder = m_kDir.Narrow();
    // The achievements take their condition type from the quests as they load.
    EXPECT_TRUE(m_kQuests.Load(strFolder.c_str(), FT_FILE));
    g_pQuestMng = &m_kQuests;
    EXPECT_TRUE(m_kAchieves.Load(strFolder.c_str(), FT_FILE));
    g_pAchieveMng = &m_kAchieves;
    EXPECT_TRUE(m_kMaps.Load(strFolder.c_str(), FT_FILE));
    g_pMapListMng = &m_kMaps;
}

// The globals are restored before the managers are emptied, so they never point at deleted
// records. Holders that overlap must be destroyed in reverse order of creation, because each
// restores what it found.
AchieveTables::~AchieveTables()
{
    g_pQuestMng = m_pSavedQuests;
    g_pAchieveMng = m_pSavedAchieves;
    g_pMapListMng = m_pSavedMaps;
    m_kAchieves.Delete();
    m_kQuests.Delete();
    m_kMaps.Delete();
}

// Defined here because the header only forward-declares types held by unique_ptr, which need to be
// complete for deletion. The destructor does not call Stop; the test has to.
AchieveWindowFixture::AchieveWindowFixture() = default;
AchieveWindowFixture::~AchieveWindowFixture() = default;

void AchieveWindowFixture::Start()
{
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Read before the registration below, which may replace the creator for this window type; Stop
    // registers the saved one again.
    m_pfnSavedCreator = UI::GetWindowCreator(cAchieve::kWindowType);
    RegisterCharacterWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pChars = std::make_unique<CCharMng>();
    m_pSavedChars = std::exchange(g_pCharMng, m_pChars.get());
}

// Takes the interface down first, while the model, player data and flows its windows may use still
// exist. The global pointers are restored before the objects behind them are freed, and the tables
// go last.
void AchieveWindowFixture::Stop()
{
    cGameInterface::DestroyGameIF();
    m_pChars->SetMyTamer(nullptr);
    g_pCharMng = m_pSavedChars;
    m_pChars.reset();
    // The registry is released while g_pDataMng still points at the fixture's player data.
    // m_pContents only borrows from the registry, so it is cleared along with it.
    m_pRegistry.reset();
    m_pContents = nullptr;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    m_pFlows.reset();
    UI::RegisterWindowCreator(cAchieve::kWindowType, m_pfnSavedCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    cStringParser::Destroy();
    cString::DestroyElementPools();
    m_pTables.reset();
}

// Completion is marked before OnGameEnter, so the model finds those quests already completed when
// it builds its sets. Call it once after Start.
void AchieveWindowFixture::Tables(const std::vector<AchieveRow>& kRows, const std::vector<uint32_t>& kCompleted)
{
    m_pTables = std::make_unique<AchieveTables>(kRows);
    for (const uint32_t nID : kCompleted)
        EXPECT_TRUE(m_pData->GetQuest().GetInfo().MarkCompleted(static_cast<int32_t>(nID)));
    // The fake factory has to be alive only while CreateContents runs, and is released straight
    // after.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_ACHIEVE);
    pFakeContents.reset();
    m_pContents = dynamic_cast<AchieveContents*>(m_pRegistry->GetContents(CONTENTS_ACHIEVE));
    ASSERT_NE(m_pContents, nullptr);
    m_pContents->OnGameEnter();
}

// Gives null both when no window opens and when the opened window is of another class.
cAchieve* AchieveWindowFixture::Open()
{
    return dynamic_cast<cAchieve*>(g_pGameIF->OpenWindow(cAchieve::kWindowType));
}

} // namespace test
