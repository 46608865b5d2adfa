/*
 * Builds the surroundings a tutorial test runs in by swapping the game's global managers for
 * objects of its own and putting the old ones back afterwards. The fixture first sets up events,
 * settings, the quest process pool, player data and the quest table, then characters and windows,
 * and creates the tutorial model last; teardown starts with the model. A test usually loads quest
 * rows before putting a quest in progress or entering the game. The free functions make the quest
 * rows, conditions and indicator checks that tests feed in.
 */
#include "TutorialTestSupport.h"

#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/cTraceBase.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <utility>

namespace test {

namespace {

// Any other content id gives null, so the registry can hold no content but the tutorial.
IUIContentBase* MakeTutorialOnly(int nContentsID)
{
    return nContentsID == CONTENTS_TUTORIAL ? new CTutorialContents : nullptr;
}

} // namespace

namespace {

std::vector<npc_test::sNPC_ROW> PlainNpcRows(const std::vector<int32_t>& kNpcIDs)
{
    std::vector<npc_test::sNPC_ROW> kRows;
    for (const int32_t nNpcID : kNpcIDs)
        kRows.push_back(npc_test::NpcRow(nNpcID, 0, L"Npc"));
    return kRows;
}

} // namespace

TutorialCharacters::TutorialCharacters(const std::vector<int32_t>& kNpcIDs)
    : TutorialCharacters(kWithRows, PlainNpcRows(kNpcIDs))
{
}

// The old managers are saved in the initialiser list, before the body points the globals at its
// own.
TutorialCharacters::TutorialCharacters(sWITH_ROWS, const std::vector<npc_test::sNPC_ROW>& kRows)
    : m_pSavedManager(g_pCharMng), m_pSavedNpcs(g_pNpcObjMng)
{
    m_kManager.InitTables();
    kTamer.GetBaseStat()->m_nLevel = 1; // a new character
    g_pCharMng = &m_kManager;
    m_kManager.SetMyTamer(&kTamer);
    m_kManager.SetMyPelko(0, &kPartner);
    kNpcs.Init();
    g_pNpcObjMng = &kNpcs;
    // With no rows no table is loaded and the NPC manager stays empty.
    if (kRows.empty())
        return;
    m_pNpcTable = std::make_unique<npc_test::ScopedNpcTable>(kRows);
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(m_pNpcTable->bLoaded);
    for (const npc_test::sNPC_ROW& kRow : kRows) {
        const int32_t nNpcID = kRow.kRecord.nNpcID;
        if (nNpcID >= static_cast<int32_t>(CNpcMng::kEventNpcBase))
            continue; // the event NPC is made by the NPC manager on first use
        // The slot is the id modulo 90000: 90002 goes to slot 2 and 7 to slot 7, so ids 7 and
        // 90007 must not be used together.
        kNpcs.CreateNpc(static_cast<uint32_t>(nNpcID) % 90000, static_cast<uint32_t>(nNpcID));
        EXPECT_NE(kNpcs.GetNpc(static_cast<uint32_t>(nNpcID)), nullptr);
    }
}

TutorialCharacters::~TutorialCharacters()
{
    // The NPCs go while the global still points at their manager and the table rows are still
    // loaded; the table is a member and ends after this body.
    kNpcs.Destroy();
    g_pNpcObjMng = m_pSavedNpcs;
    // The tamer and partner are members of this object, so the manager lets go of them before
    // either side is destroyed.
    m_kManager.SetMyTamer(nullptr);
    m_kManager.SetMyPelko(0, nullptr);
    g_pCharMng = m_pSavedManager;
}

sQUEST_FILE_ROW TutorialQuest(uint32_t nID, const std::vector<CsQuestMng::sCONDITION_RECORD>& kConditions)
{
    sQUEST_FILE_ROW kRow;
    kRow.nID = nID;
    kRow.nKind = 7;
    kRow.nGiverKind = 1; // the device gives it: no start NPC to wait for
    kRow.kConditions = kConditions;
    return kRow;
}

// Null stands for text without a root element, a type that names no check, or attributes the check
// refuses to load.
std::unique_ptr<cTraceBase> MakeTraceCheck(const std::string& strElement)
{
    TiXmlDocument kDocument;
    kDocument.Parse(strElement.c_str());
    const TiXmlElement* pElement = kDocument.RootElement();
    if (pElement == nullptr)
        return nullptr;
    std::unique_ptr<cTraceBase> pCheck = cTraceBase::Create(pElement->Attribute("Type"));
    if (pCheck == nullptr || !pCheck->Load(*pElement))
        return nullptr;
    return pCheck;
}

// The leading 2 is the same for every condition made here; ClientCondition(5) gives {2, 5, 1, 0,
// 0, 0}.
CsQuestMng::sCONDITION_RECORD ClientCondition(int32_t nType, int32_t nNeeded, int32_t nP1, int32_t nP2, int32_t nP3)
{
    return CsQuestMng::sCONDITION_RECORD{ 2, nType, nNeeded, nP1, nP2, nP3 };
}

void TutorialModelTest::SetUp()
{
    // A test with a game connection brings the connection's event bus.
    if (g_pGameEventMng == nullptr)
        m_pEvents = std::make_unique<GameEventMng>();
    // The old settings are saved first, because constructing the new object already replaces the
    // global.
    m_pSavedResist = g_pResist;
    m_pResist = std::make_unique<cResist>(); // becomes g_pResist
    CreateQuestProcessPool();
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pSavedQuests = std::exchange(g_pQuestMng, &m_kQuests);
    m_pCharacters = std::make_unique<TutorialCharacters>();
    m_pWindows = std::make_unique<PlainWindowManager<54, 59, 60, 87, 88>>();
    // The factory has to be in place before CreateContents below, which gets the model from it.
    m_pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeTutorialOnly);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_TUTORIAL);
    ASSERT_NE(m_pRegistry->GetContents(CONTENTS_TUTORIAL), nullptr);
}

void TutorialModelTest::TearDown()
{
    // The model is dropped first, while the windows, characters and globals it works with still
    // exist.
    m_pRegistry.reset();
    m_pFakeContents.reset();
    m_pWindows.reset();
    m_pCharacters.reset();
    // The globals are put back before the player data is freed, so they never point at a dead
    // object.
    g_pQuestMng = m_pSavedQuests;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    DestroyQuestProcessPool();
    m_kQuests.Delete();
    m_pResist.reset();
    // Restored after the object is gone, so whatever its destruction leaves in the global is
    // overwritten.
    g_pResist = m_pSavedResist;
    m_pEvents.reset();
}

void TutorialModelTest::LoadQuests(const std::vector<sQUEST_FILE_ROW>& kRows)
{
    std::vector<sQUEST_FILE_ROW> kNamed = kRows;
    // Every row gets the same eight texts in a copy, replacing any the caller set.
    for (sQUEST_FILE_ROW& kRow : kNamed)
        kRow.aTexts = { L"Group", L"Quest", L"Body", L"Simple", L"", L"", L"", L"" };
    TableFileSet().Add("Quest.bin", QuestTableFile(kNamed)).WriteLoose(m_kDir.Path());
    ASSERT_TRUE(m_kQuests.Load(m_kDir.Narrow().c_str(), FT_FILE));
}

void TutorialModelTest::PutInProgress(int nSlot, uint32_t nQuestID)
{
    // The slot holds 16 bits: 65537 would be stored as 1, and the lookup at the end would then
    // fail the test.
    m_pData->GetQuest().GetInfo().GetActiveSlots()[nSlot].nQuestID = static_cast<uint16_t>(nQuestID);
    m_pData->GetQuest().Rebuild();
    ASSERT_NE(m_pData->GetQuest().FindProcess(nQuestID), nullptr);
}

void TutorialModelTest::Complete(uint32_t nQuestID)
{
    m_pData->GetQuest().GetInfo().SetCompletedBit(static_cast<int32_t>(nQuestID));
}

CTutorialContents& TutorialModelTest::Model() const
{
    // The cast holds because the factory makes just this class for the id, and SetUp has checked
    // that it exists.
    return *static_cast<CTutorialContents*>(m_pRegistry->GetContents(CONTENTS_TUTORIAL));
}

void TutorialModelTest::EnterGame()
{
    Model().OnGameEnter();
    Model().OnGameShow();
}

} // namespace test
