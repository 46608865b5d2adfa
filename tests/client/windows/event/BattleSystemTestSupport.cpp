/*
 * Builds the surroundings the battle model runs in and takes them down again around each test.
 * SetUp replaces the global managers, writes the creature tables into a temporary folder, and has
 * the registry create the model and the party fake. A test then adds its battle table, characters
 * and room file before it opens the registration, because the model reads them at that moment.
 * Events go in through Fire and flow changes take effect in RunFlows. TearDown has to empty the
 * model first, then restore the globals, and only then release what they pointed to.
 */
#include "BattleSystemTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsTableBase.h"
#include "client/windows/event/battle/CBattleSystemContents.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cwchar>
#include <initializer_list>

namespace test {
namespace {

constexpr uint32_t kPlayerProps = 0x1001;
constexpr uint32_t kPlayerLoad = 0x1100;
// The model table written below has no row for this id; it holds just 81101 and 81102, the two
// creatures.
constexpr uint32_t kTamerModel = 80001;

// Only the two contents these tests need exist; any other id gives null. The objects belong to the
// registry afterwards, and the fixture keeps plain pointers to them.
IUIContentBase* MakeContents(int nContentsID)
{
    if (nContentsID == CONTENTS_BATTLE_SYSTEM)
        return new CBattleSystemContents;
    if (nContentsID == CONTENTS_PARTY)
        return new FakePartyContents;
    return nullptr;
}

// A table file whose sections are all empty. The number has to match the count of sections the
// loader of that file reads.
std::string Empties(int nCounts)
{
    TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

// The memory comes from the engine's allocator because the arrays are handed to a NiTriShape and
// nothing here frees them. The values are assigned into raw memory, so T has to be a plain type.
template <class T> T* EngineCopy(std::initializer_list<T> kValues)
{
    auto* pArray = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    std::copy(kValues.begin(), kValues.end(), pArray);
    return pArray;
}

} // namespace

// --- the observer ---

BattleObserver::BattleObserver(CBattleSystemContents& kModel) : m_kModel(kModel)
{
    // Relies on the notification ids being consecutive; an id added outside these two ends would
    // not be recorded.
    for (int nID = BN_STEP_CHANGED; nID <= BN_BATTLE_END; ++nID)
        m_kModel.AddObserver(nID, this);
}

BattleObserver::~BattleObserver()
{
    // The observer has to go before the model does. The tests keep it as a local, so it is gone
    // before TearDown.
    m_kModel.RemoveObserver(this);
}

void BattleObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    kIds.push_back(nNotifyID);
    // Copies only the bytes written so far, since the stream belongs to the caller. Both vectors
    // grow together, so an index means the same notification in each.
    kStreams.emplace_back(kStream.GetData(), kStream.GetData() + kStream.GetWritePos());
}

float BattleObserver::LastFloat() const
{
    // -1 stands for no notification at all, or a last one with fewer than four bytes.
    if (kStreams.empty() || kStreams.back().size() < sizeof(float))
        return -1.0f;
    uint32_t nBits = 0;
    std::memcpy(&nBits, kStreams.back().data(), sizeof nBits);
    return std::bit_cast<float>(nBits);
}

// --- the fixture ---

void BattleSystemTest::SetUp()
{
    FontTest::SetUp();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    m_pCharacters = std::make_unique<FakeCharacters>();
    m_pWindows = std::make_unique<BattleWindows>();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    // Remembered before the new camera is built and put back only after that camera is destroyed.
    m_pSavedCamera = g_pCamera;
    m_pCamera = std::make_unique<CsGBCamera>();
    m_pSavedChars = g_pCharMng;
    m_kChars.InitTables();
    g_pCharMng = &m_kChars;
    // The test folder becomes the current directory, so relative paths such as the room file's
    // lead to what WriteRoom saves.
    m_pCurrent = std::make_unique<ScopedCurrentDirectory>(m_kFolder.Path());
    m_pSavedBattles = g_pBattleTableMng;
    m_pSavedPelkos = g_pPelkoMng;
    m_pSavedTactics = g_pTacticsMng;
    m_pSavedModels = g_pModelTable;
    m_pItems = std::make_unique<GameTables>(std::vector<GameTables::Item>{{kItem, 9001, L"Chip"}},
                                            std::vector<GameTables::TimeGroup>{}, 0, 0);
    LoadCreatures();

    // The fake factory has to live while the registry creates its contents. Both are created
    // before they are connected, and the factory can go afterwards.
    auto pFakeContents = std::make_unique<FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_PARTY);
    m_pRegistry->CreateContents(CONTENTS_BATTLE_SYSTEM);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pModel = dynamic_cast<CBattleSystemContents*>(m_pRegistry->GetContents(CONTENTS_BATTLE_SYSTEM));
    m_pParty = dynamic_cast<FakePartyContents*>(m_pRegistry->GetContents(CONTENTS_PARTY));
    ASSERT_NE(m_pModel, nullptr);
    ASSERT_NE(m_pParty, nullptr);
}

void BattleSystemTest::TearDown()
{
    // TearDown also runs when SetUp stopped at a failed assertion, so the model may still be null.
    if (m_pModel != nullptr)
        m_pModel->Reset(); // the previews go before the characters' manager
    m_pRegistry.reset();
    // The NPCs are destroyed before the table they were created from.
    if (m_pNpcs != nullptr)
        m_pNpcs->Destroy();
    m_pNpcs.reset();
    m_pNpcTable.reset();
    // The characters are cleared while the global tables are still the test's own; the globals are
    // switched back next, before those tables are emptied.
    m_kChars.Clear();
    g_pCharMng = m_pSavedChars;
    g_pBattleTableMng = m_pSavedBattles;
    g_pPelkoMng = m_pSavedPelkos;
    g_pTacticsMng = m_pSavedTactics;
    g_pModelTable = m_pSavedModels;
    m_kBattles.Delete();
    m_kPelkos.Delete();
    m_kTactics.Delete();
    m_kModels.Clear();
    m_pItems.reset();
    // The working directory is left before the temporary folder, a member of the fixture, is
    // removed.
    m_pCurrent.reset();
    m_pCamera.reset();
    g_pCamera = m_pSavedCamera;
    m_pFlows.reset();
    m_pWindows.reset();
    m_pCharacters.reset();
    m_pPrinted.reset();
    m_kNet.Stop();
    FontTest::TearDown();
}

void BattleSystemTest::LoadCreatures()
{
    std::vector<CsPelkoMng::sINFO> kPelkos;
    for (const uint32_t nType : {kTall, kSmall}) {
        CsPelkoMng::sINFO kPelko{};
        kPelko.nId = nType;
        // Links the creature to its model: 31101 gives 81101. The model rows below use the same
        // sum, and the two have to agree.
        kPelko.nModelId = nType + 50000;
        kPelkos.push_back(kPelko);
    }
    TableFileWriter kPelkoList;
    kPelkoList.PlainSection(kPelkos);
    TableFileWriter kTactics;
    // Three sections in a fixed order: an empty one, the two explanations, and another empty one
    // after the loop.
    kTactics.Count(0).Count(2);
    for (const auto& [nType, pName] : {std::pair{kTall, L"Tall"}, std::pair{kSmall, L"Small"}}) {
        CsTacticsMng::sEXPLAIN kExplain{};
        kExplain.nID = static_cast<int32_t>(nType);
        std::wcsncpy(kExplain.szName, pName, 63);
        // The id is written twice, once as the key in front of the record and once inside it.
        kTactics.I32(kExplain.nID).Record(kExplain);
    }
    kTactics.Count(0);
    TableFileSet()
        .Add("Pelko_List.bin", kPelkoList.Str())
        .Add("Ride.bin", Empties(1))
        .Add("New_Element.bin", Empties(2))
        .Add("Pelko_Book.bin", Empties(4))
        .Add("Data_Exchange.bin", Empties(1))
        .Add("Tactics.bin", kTactics.Str())
        .WriteLoose(m_kFolder.Path() / "tables");
    const std::string kTables = (m_kFolder.Path() / "tables").string();
    ASSERT_TRUE(m_kPelkos.Load(kTables.c_str(), FT_FILE));
    ASSERT_TRUE(m_kTactics.Load(kTables.c_str(), FT_FILE));
    g_pPelkoMng = &m_kPelkos;
    g_pTacticsMng = &m_kTactics;

    TableFileWriter kModels;
    kModels.U32(2);
    for (const auto& [nType, fHeight] : {std::pair{kTall, 1.5f}, std::pair{kSmall, 0.8f}}) {
        CsC_ModelTable::sMODEL_INFO kModel{};
        kModel.nModelID = nType + 50000;
        // The portrait path expected by the room test, P31101XL.tga, shares this folder and stem.
        std::snprintf(kModel.szPath, sizeof(kModel.szPath), "Data\\Pelko\\P%u\\P%u.nif", nType, nType);
        kModel.fScale = 1.0f;
        // Heights are in units of 100: 1.5 is the 150 that is compared with the box size, 0.8 is
        // 80.
        kModel.fHeight = fHeight;
        kModel.fSize = 1.0f;
        kModels.Record(kModel);
    }
    const std::string kBytes = kModels.Str();
    ASSERT_TRUE(m_kModels.LoadFromBytes(std::vector<uint8_t>(kBytes.begin(), kBytes.end())));
    g_pModelTable = &m_kModels;
}

void BattleSystemTest::LoadBattleTable(const std::vector<BattleRow>& kRows, const std::vector<uint32_t>& kEnterable,
                                       const std::map<int32_t, std::vector<std::pair<uint32_t, int32_t>>>& kRewards)
{
    // The file nests rows under their type, so they are grouped first. Types come out in ascending
    // order, while rows of one type keep the caller's order, which decides which row is the first
    // of a mode.
    std::map<int32_t, std::vector<BattleRow>> kByType;
    for (const BattleRow& kRow : kRows)
        kByType[kRow.nType].push_back(kRow);
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kByType.size()));
    for (const auto& [nType, kTypeRows] : kByType) {
        kFile.I32(nType).Count(static_cast<int32_t>(kTypeRows.size()));
        for (const BattleRow& kRow : kTypeRows) {
            kFile.U8(kRow.nEnabled).I32(kRow.nMode).U32(kRow.nMapID).Text("Battle\\map.tga");
            kFile.I32(kRow.nMinLevel).I32(kRow.nTickets).I32(kRow.nEntryLimit).I32(0).I32(0);
            kFile.I32(kRow.nWinReward).I32(kRow.nLoseReward);
        }
    }
    kFile.Count(static_cast<int32_t>(kRewards.size()));
    for (const auto& [nRewardID, kPairs] : kRewards) {
        kFile.I32(nRewardID).Count(static_cast<int32_t>(kPairs.size()));
        for (const auto& [nItemID, nCount] : kPairs)
            kFile.U32(nItemID).I32(nCount);
    }
    // One list under key 1. Repeated types are written as given, which lets a test list a creature
    // twice.
    kFile.Count(1).I32(1).Count(static_cast<int32_t>(kEnterable.size()));
    for (const uint32_t nType : kEnterable)
        kFile.U32(nType);
    TableFileSet().Add("BattleTable.bin", kFile.Str()).WriteLoose(m_kFolder.Path() / "battle");
    // Emptied first, because a test may load several tables in a row and the rows of the earlier
    // one must not remain.
    m_kBattles.Delete();
    ASSERT_TRUE(m_kBattles.Load((m_kFolder.Path() / "battle").string().c_str(), FT_FILE));
    g_pBattleTableMng = &m_kBattles;
}

CTamer* BattleSystemTest::MakeTamer()
{
    CsC_PartObject::PartSet kParts{};
    // Every part gets its own id, from 5000 upwards, and only part 3 has an extra value of 7
    // instead of -1, so a copy can be recognised.
    for (int i = 0; i < static_cast<int>(kParts.size()); ++i)
        kParts[static_cast<size_t>(i)] = {static_cast<uint32_t>(5000 + i), i, i == 3 ? 7 : -1};
    CTamer* pTamer = m_kChars.AddTempTamer(0.0f, 0.0f, 0.0f, 0.0f, kTamerModel, {kPlayerProps, kPlayerLoad, 0}, kParts);
    m_pCharacters->pTamer = pTamer;
    return pTamer;
}

CPelko* BattleSystemTest::MakePartner(uint32_t nType, int32_t nLevel)
{
    CPelko* pPartner = m_kChars.AddTempPelko({kPlayerProps, kPlayerLoad, 0}, 0.0f, 0.0f, 0.0f, 0.0f, nType);
    // The level is set only when the creature and its stats exist; a failed creation still ends up
    // as a null partner. An earlier partner stays in the manager until it is cleared.
    if (pPartner != nullptr && pPartner->GetBaseStat() != nullptr)
        pPartner->GetBaseStat()->m_nLevel = nLevel;
    m_pCharacters->pPartner = pPartner;
    return pPartner;
}

void BattleSystemTest::WriteRoom(const NiPoint3& kBox, float fRadius) const
{
    NiPointer<NiNode> spRoot = new NiNode();
    spRoot->SetName("room");
    auto* pBox = new NiNode();
    pBox->SetName("pelkobox");
    pBox->SetTranslate(kBox);
    // Four points at the radius on the x and y axes, centred on the node, so the bound is exactly
    // that radius around the box's place.
    auto* pVertices = EngineCopy<NiPoint3>(
        {{fRadius, 0.0f, 0.0f}, {-fRadius, 0.0f, 0.0f}, {0.0f, fRadius, 0.0f}, {0.0f, -fRadius, 0.0f}});
    // Two triangles sharing the edge between points 0 and 1, six indices in all.
    auto* pIndices = EngineCopy<uint16_t>({0, 2, 1, 0, 1, 3});
    pBox->AttachChild(new NiTriShape(4, pVertices, nullptr, nullptr, nullptr, 0, 0, 2, pIndices));
    spRoot->AttachChild(pBox);
    std::filesystem::create_directories(m_kFolder.Path() / "Data" / "etcobject");
    NifStream kOut;
    kOut.InsertTopObject(spRoot);
    ASSERT_TRUE(kOut.SaveFile((m_kFolder.Path() / "Data" / "etcobject" / "BattleWaitRoom.nif").string().c_str()));
}

CNpc* BattleSystemTest::Npc(bool bRegistrant)
{
    // Both NPCs are made on the first call and reused later, so repeated calls in one test return
    // the same objects.
    if (m_pNpcs == nullptr) {
        m_pNpcTable = std::make_unique<npc_test::ScopedNpcTable>(std::vector<npc_test::sNPC_ROW>{
            npc_test::NpcRow(static_cast<int32_t>(kNpcID), 21), npc_test::NpcRow(static_cast<int32_t>(kNpcID) + 1, 20)});
        EXPECT_TRUE(m_pNpcTable->bLoaded);
        m_pNpcs = std::make_unique<CNpcMng>();
        m_pNpcs->Init();
        // The first argument is the id without its 90000: 90040 gives 40 and its neighbour 41. The
        // lookup below takes the full id.
        m_pNpcs->CreateNpc(kNpcID % 90000, kNpcID);
        m_pNpcs->CreateNpc((kNpcID + 1) % 90000, kNpcID + 1);
    }
    return m_pNpcs->GetNpc(bRegistrant ? kNpcID : kNpcID + 1);
}

void BattleSystemTest::OpenRegistration()
{
    // Characters a test has already made are kept. A room file has to be written before this point
    // to count for the previews.
    if (m_pCharacters->pTamer == nullptr)
        MakeTamer();
    if (m_pCharacters->pPartner == nullptr)
        MakePartner(kTall, 10);
    Fire(CBattleSystemContents::GE_BATTLE_REGIST_NPC, Npc());
    EXPECT_EQ(RunFlows(), FLOW_BATTLE_REGISTER);
}

int BattleSystemTest::RunFlows()
{
    // Flow changes are queued, so a test sees them only after this update.
    m_pFlows->Update();
    return m_pFlows->GetTopFlowID();
}

void BattleSystemTest::Fire(int nEvent, void* pPayload)
{
    // The payload travels untyped, so the caller has to pass the structure that belongs to the
    // event.
    g_pGameEventMng->FireEvent(nEvent, pPayload);
}

} // namespace test
