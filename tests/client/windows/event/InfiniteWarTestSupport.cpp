/*
 * Builds and takes down the world the infinite war tests run in. Most of it works by substitution:
 * SetUp writes small table files into a temporary folder, loads them into the fixture's own
 * managers and points the global manager pointers at these, keeping the old pointers for TearDown.
 * The contents models are then created through a registry, so they talk to the real window code
 * but to a fake party. A test calls LoadWar for its stages, then feeds server results to the model
 * through StageResult and StartResult, which fire events directly instead of going over the
 * connection.
 */
#include "InfiniteWarTestSupport.h"

#include "client/object/CsC_Property.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/event/EventWindows.h"
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"
#include "client/windows/event/infinitewar/CInfiniteWarRankRewardContents.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <cstring>
#include <cwchar>
#include <map>

namespace test {
namespace {

// Window types whose creators SetUp saves before RegisterEventWindows runs and TearDown registers
// again, so that other tests keep their own creators.
constexpr int kWarWindows[] = {167, 168, 170, 171, 172};

// The creator behind FakeContentsFactory. An ID added to the list in SetUp needs a case here too,
// or it gets nullptr. The party is the fake one, whose bInParty a test can set.
IUIContentBase* MakeContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_INFINITE_WAR:
        return new CInfiniteWarContents;
    case CONTENTS_INFINITE_WAR_RANK_REWARD:
        return new CInfiniteWarRankRewardContents;
    case CONTENTS_PARTY:
        return new FakePartyContents;
    default:
        return nullptr;
    }
}

// The IDs have to match kWarNpc, kOtherNpc and kBareNpc, because SetUp initialises the three world
// NPCs with those. The counts are part of the format: one follows each record, and two more end
// the file.
std::string NpcFile()
{
    TableFileWriter kFile;
    kFile.Count(3);
    for (const uint32_t nID : {90101u, 90102u, 90103u}) {
        CsNpcMng::sNPC_RECORD kRecord{};
        kRecord.nNpcID = static_cast<int32_t>(nID);
        kRecord.nType = 24;
        kRecord.nFlags = 3;
        kFile.Record(kRecord).Count(0); // no payload for the type, no extras
    }
    kFile.Count(0).Count(0); // no models, no events
    return kFile.Str();
}

std::string MapFile()
{
    CsMapListMng::sMAP kTown{};
    kTown.nMapId = 10;
    std::wcsncpy(kTown.szName, L"Harbor Town", 63);
    CsMapListMng::sMAP kWar{};
    kWar.nMapId = 11;
    // The war map names the town by its ID. This is how the pop-ups arrive at "Harbor Town" while
    // FakeWorld says that map 11 is loaded.
    kWar.nCol8 = 10;
    std::wcsncpy(kWar.szName, L"Endless Arena", 63);
    return TableFileWriter().PlainSection(std::vector{kTown, kWar}).Str();
}

// nModel has to be an ID in the model table SetUp writes, since the stage list takes a revealed
// monster's portrait path from its model.
CsMonsterMng::sINFO Monster(int32_t nID, int32_t nModel, const wchar_t* szName)
{
    CsMonsterMng::sINFO kMonster{};
    kMonster.nID = nID;
    kMonster.nModelId = nModel;
    std::wcsncpy(kMonster.szName, szName, 63);
    return kMonster;
}

} // namespace

// The order matters: the pools, clocks, world and saved creators come before the windows and
// models that use them, and the tables are in place before the contents are created. What is
// replaced globally here has its counterpart in TearDown.
void InfiniteWarTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont; // the stage lines and button labels use the engine's second font
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    // The words between # signs are placeholders the windows fill in. The tests compare the
    // finished sentences, so a changed text here needs the same change in their expectations.
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {"INFINITEWAR_GIVEUP_WINDOW_MESSAGE", L"You keep #totalpoint# points and return to #returnmapname#."},
        {"INFINITEWAR_NEXTSTAGE_WINDOW_MASTER_MESSAGE",
         L"Stage #curStage# done: #totalpoint#. Next: +#winPoint# / -#losePoint#"},
        {"INFINITEWAR_NEXTSTAGE_WINDOW_MEMBER_MESSAGE", L"Wait for the leader (#totalpoint#)"},
        {"INFINITEWAR_ALLCLEAR_WINDOW_WINDOW_MESSAGE", L"All clear: #totalpoint#, back to #returnmapname#"},
        {"INFINITEWAR_START_WINDOW_STEP_TEXT", L"Stage #step#"},
        {"INFINITEWAR_START_WINDOW_WIN_POINT_TEXT", L"+#win#"},
        {"INFINITEWAR_START_WINDOW_LOSE_POINT_TEXT", L"-#lose#"},
    });
    m_pCharacters = std::make_unique<FakeCharacters>();
    m_pCharacters->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
    m_pClock = std::make_unique<FakeClientClock>(100000);
    m_pServerClock = std::make_unique<FixedServerClock>(1000000);
    m_pWorld = std::make_unique<FakeWorld>();
    m_pWorld->nMapID = kWarMap;
    // The call hands back the host it replaces, which TearDown sets again once the test's cursor
    // is gone.
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Has to run before RegisterEventWindows, which would otherwise leave only the new creators to
    // save.
    for (const int nType : kWarWindows)
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterEventWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    g_pDataMng = m_pData.get();
    std::vector<GameTables::Item> kItems;
    for (const auto& [nID, szName] : {std::pair<int32_t, const wchar_t*>{kTokenA, L"Copper token"},
                                      {kTokenB, L"Silver token"},
                                      {kTokenC, L"Gold token"},
                                      {kRewardItem, L"Prize"}})
        kItems.push_back({nID, 9001, szName, 0, 0, 0, 0, 0, "", 0, 0, 99});
    m_pItems = std::make_unique<GameTables>(kItems, std::vector<GameTables::TimeGroup>{}, 0, 0);
    m_pMonsters = std::make_unique<MonsterSkillTable>(
        std::vector<CsMonsterMng::sSKILL>{}, std::vector<CsMonsterMng::sSKILL_TERMS>{},
        std::vector<CsMonsterMng::sINFO>{Monster(kGorgon, 7701, L"Gorgon"), Monster(kWisp, 7702, L"Wisp")});

    TableFileSet().Add("Npc.bin", NpcFile()).Add("MapList.bin", MapFile()).WriteLoose(m_kTables.Path());
    const std::string kFolder = m_kTables.Narrow();
    ASSERT_TRUE(m_kNpcs.Load(kFolder.c_str(), FT_FILE));
    ASSERT_TRUE(m_kMaps.Load(kFolder.c_str(), FT_FILE));
    // Each exchange installs the test's manager and returns the previous pointer in one step.
    m_pSavedNpcs = std::exchange(g_pNpcMng, &m_kNpcs);
    m_pSavedMaps = std::exchange(g_pMapListMng, &m_kMaps);
    m_pSavedWar = std::exchange(g_pInfiniteWarMng, &m_kWar);
    TableFileWriter kModels;
    kModels.U32(2);
    // The portrait is expected beside the model file: Gorgon.nif leads to GorgonL.tga in the same
    // folder.
    for (const auto& [nID, szPath] : {std::pair<uint32_t, const char*>{7701, "Data\\Monster\\Gorgon\\Gorgon.nif"},
                                      {7702, "Data\\Monster\\Wisp\\Wisp.nif"}}) {
        CsC_ModelTable::sMODEL_INFO kModel{};
        kModel.nModelID = nID;
        // Copying one character less than the array holds keeps the last zero of the
        // value-initialised record as terminator.
        std::strncpy(kModel.szPath, szPath, sizeof(kModel.szPath) - 1);
        kModels.Record(kModel);
    }
    // Kept in a local because begin() and end() must belong to the same string; two calls of Str()
    // could give two.
    const std::string kBytes = kModels.Str();
    ASSERT_TRUE(m_kModels.LoadFromBytes(std::vector<uint8_t>(kBytes.begin(), kBytes.end())));
    m_pSavedModels = std::exchange(g_pModelTable, &m_kModels);

    m_kWarNpc.InitEventNpc(0, kWarNpc, nullptr, CNpc::EVENT_NPC);
    m_kOtherNpc.InitEventNpc(0, kOtherNpc, nullptr, CNpc::EVENT_NPC);
    m_kBareNpc.InitEventNpc(0, kBareNpc, nullptr, CNpc::EVENT_NPC);

    // The fake factory is needed only while the registry creates and connects its contents, and is
    // dropped right after.
    auto pFakeContents = std::make_unique<FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    for (const int nID : {CONTENTS_PARTY, CONTENTS_INFINITE_WAR, CONTENTS_INFINITE_WAR_RANK_REWARD})
        m_pRegistry->CreateContents(nID);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    // These three pointers are borrowed from the registry and dangle once TearDown resets it. A
    // contents object of the wrong type becomes nullptr here and fails the asserts below.
    m_pWar = dynamic_cast<CInfiniteWarContents*>(m_pRegistry->GetContents(CONTENTS_INFINITE_WAR));
    m_pRank = dynamic_cast<CInfiniteWarRankRewardContents*>(m_pRegistry->GetContents(CONTENTS_INFINITE_WAR_RANK_REWARD));
    m_pParty = dynamic_cast<FakePartyContents*>(m_pRegistry->GetContents(CONTENTS_PARTY));
    ASSERT_NE(m_pWar, nullptr);
    ASSERT_NE(m_pRank, nullptr);
    ASSERT_NE(m_pParty, nullptr);
}

// Runs roughly backwards through SetUp, so that users go before what they use: windows, then
// contents, NPCs, tables, and last the string pools and the font.
void InfiniteWarTest::TearDown()
{
    cGameInterface::DestroyGameIF(); // the windows leave the models first
    m_pRegistry.reset();
    // The NPCs' properties go back to their lists, which go with the test.
    for (CNpc* pNpc : {&m_kWarNpc, &m_kOtherNpc, &m_kBareNpc})
        pNpc->ResetObject();
    CsC_DestroyPropertyPools();
    // The global pointers go back before the managers are emptied, so no global is left pointing
    // at a cleared table.
    g_pModelTable = m_pSavedModels;
    m_kModels.Clear();
    g_pInfiniteWarMng = m_pSavedWar;
    g_pMapListMng = m_pSavedMaps;
    g_pNpcMng = m_pSavedNpcs;
    m_kWar.Delete();
    m_kMaps.Delete();
    m_kNpcs.Delete();
    m_pMonsters.reset();
    m_pItems.reset();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pFlows.reset();
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pWorld.reset();
    m_pServerClock.reset();
    m_pClock.reset();
    m_pCharacters.reset();
    m_pTexts.reset();
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

// Points grow with the stage number, so a mixed-up row shows: stage 3 wins 300 and loses 30 at the
// war NPC, while stage 2 at the other NPC wins 20 and loses 2.
std::vector<InfiniteWarTest::Stage> InfiniteWarTest::DefaultStages()
{
    return {{kWarNpc, 1, 100, 10},  {kWarNpc, 2, 200, 20},   {kWarNpc, 3, 300, 30}, {kWarNpc, 4, 400, 40},
            {kWarNpc, 5, 500, 50},  {kOtherNpc, 1, 10, 1}, {kOtherNpc, 2, 20, 2}};
}

// Writes the sections in the order the loader reads them: stages by NPC, summoned monsters, daily
// tiers, rank tiers by kind, awards. An empty section still needs its zero count, or the following
// ones would be read from the wrong place.
void InfiniteWarTest::LoadWar(const std::vector<Stage>& kStages, const std::vector<DailyTier>& kDaily,
                              const std::vector<RankTier>& kRanks)
{
    TableFileWriter kFile;
    // The file wants one group per NPC with its row count first. The default stages become two
    // groups, 90101 with five rows and 90102 with two; rows keep their order within a group.
    std::map<uint32_t, std::vector<Stage>> kByNpc;
    for (const Stage& kStage : kStages)
        kByNpc[kStage.nNpc].push_back(kStage);
    kFile.Count(static_cast<int32_t>(kByNpc.size()));
    for (const auto& [nNpc, kList] : kByNpc) {
        kFile.I32(static_cast<int32_t>(nNpc)).Count(static_cast<int32_t>(kList.size()));
        for (const Stage& kStage : kList)
            kFile.I32(kStage.nStage).I32(0).I32(0).I32(kStage.nWin).I32(kStage.nLose).I32(0);
    }
    kFile.Count(0); // no summoned monsters
    // All daily tiers share the single group kDailyKey, and each tier rewards one kRewardItem.
    // Without tiers there is no group at all.
    kFile.Count(kDaily.empty() ? 0 : 1);
    if (!kDaily.empty()) {
        kFile.I32(kDailyKey).Count(static_cast<int32_t>(kDaily.size()));
        for (const DailyTier& kTier : kDaily)
            kFile.U32(static_cast<uint32_t>(kTier.nItem)).I32(kTier.nNeed).Count(1).U32(kRewardItem).I32(1);
    }
    std::map<int32_t, std::vector<RankTier>> kByKind;
    for (const RankTier& kTier : kRanks)
        kByKind[kTier.nKind].push_back(kTier);
    kFile.Count(static_cast<int32_t>(kByKind.size()));
    for (const auto& [nKind, kList] : kByKind) {
        kFile.I32(nKind).Count(static_cast<int32_t>(kList.size()));
        for (const RankTier& kTier : kList)
            kFile.I32(kTier.nPercent).I32(kTier.nMin).I32(kTier.nMax).Count(1).U32(static_cast<uint32_t>(kTier.nItem))
                .I32(kTier.nCount);
    }
    kFile.Count(0); // no awards
    // Drops the rows of an earlier load, so the table holds just what this call passes.
    m_kWar.Delete();
    TableFileSet().Add("InfiniteWar.bin", kFile.Str()).WriteLoose(m_kTables.Path());
    ASSERT_TRUE(m_kWar.Load(m_kTables.Narrow().c_str(), FT_FILE));
}

// The live list of the fake message boxes, not a copy; the reference is good until TearDown.
std::vector<int>& InfiniteWarTest::Printed()
{
    return m_pPrinted->kPrinted;
}

// nPoints is 16 bits wide as in the record, so 65535 is the most a test can report this way. The
// record lives on the stack and is valid only during Fire.
void InfiniteWarTest::StageResult(int32_t nStage, int32_t nMonster, uint16_t nPoints, uint32_t nNpc, bool bAllClear)
{
    sINFINITE_WAR_STATE kState;
    kState.nValue1 = static_cast<uint32_t>(nStage);
    kState.nFlag = bAllClear ? 1 : 0;
    kState.nValue2 = static_cast<uint32_t>(nMonster);
    kState.nValue3 = nPoints;
    kState.nWarID = nNpc;
    Fire(CInfiniteWarContents::EVENT_STAGE_RESULT, &kState);
}

// Takes milliseconds, while the countdown window works in seconds: 2500 becomes 2.5 there.
void InfiniteWarTest::StartResult(uint32_t nMilliseconds, uint32_t nNpc)
{
    sINFINITE_WAR_TIME kTime;
    kTime.nWarID = nNpc;
    kTime.nTimeMs = nMilliseconds;
    Fire(CInfiniteWarContents::EVENT_START_RESULT, &kTime);
}

// Advances the stage model alone by 0.016 seconds, about one frame at 60 per second. Windows are
// not updated by it; a test calls their Update itself.
void InfiniteWarTest::Frame() const
{
    m_pWar->Update(0.016f);
}

} // namespace test
