// The start data: building the player's tamer and partner after the map has loaded from the records
// the login data left (character records, timed skills, cooldowns, buffs), the tutorial's start, the
// camera by play mode and the click-to-move control in use.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "support/client/NpcTestSupport.h"
#include "PelkoUserTestSupport.h"
#include "QuestTestSupport.h"
#include "SkillUseTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/port/WindowTypes.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_EffectTable.h"
#include "client/network/cNetwork.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/playerdata/cData_PostLoad.h"

#include "pack/PackPathHash.h"
#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeCameraView.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using namespace world_test;

namespace {

constexpr uint32_t kTamerIDX = 7;
constexpr uint32_t kTamerType = 80001;
constexpr uint32_t kPartnerIDX = 9;
// The fixed clock reports this time in seconds. End times in the records are written relative to
// it, so a test can say exactly how long something has left.
constexpr int32_t kServerNow = 1000;
constexpr int32_t kCooledSkill = 1000002;  // a basic action of the tamer, cooldown 2000 ms
constexpr int32_t kOtherSkill = 1000003;   // likewise
constexpr int32_t kTimedSkill = 2001;      // tamer skill 1
constexpr int32_t kFormSkillA = 3001;      // skills of the partner's form (evolution slot 1)
constexpr int32_t kFormSkillB = 3002;
constexpr int32_t kOtherFormSkill = 3003;  // kept for evolution slot 2
constexpr uint16_t kBuffA = 501;
constexpr uint16_t kBuffB = 502;
constexpr int kEventWorldBuilt = 132;

// The eight basic actions, the timed tamer skill and the three form skills all need a record here,
// since the tests look them up by code in the built characters' skill lists.
std::vector<CsSkillMng::sINFO> Skills()
{
    std::vector<CsSkillMng::sINFO> kSkills;
    for (int32_t nCode = 1000001; nCode <= 1000008; ++nCode)
        kSkills.push_back(Skill(nCode, 2000.0f, 2));
    kSkills.push_back(Skill(kTimedSkill, 3000.0f, 2));
    for (int32_t nCode : { kFormSkillA, kFormSkillB, kOtherFormSkill })
        kSkills.push_back(Skill(nCode, 2000.0f, 2));
    return kSkills;
}

// The world's door answers, recorded (the camera's turns, targets and resets are the camera view fake's:
// a reset is the rig brought up to date at once, UpdateCameraNode).
class BuildWorld : public user_test::PartnerWorld
{
public:
    bool IsWalkableArea(uint32_t, uint32_t) override { return true; }
    // The position is written even when the answer is false, so a caller must go by the returned
    // value and not by kPos.
    bool FindDoorNear(float, float, NiPoint3& kPos) override
    {
        kPos = kDoor;
        return bDoor;
    }

    bool bDoor = false;
    NiPoint3 kDoor{ 0.0f, 0.0f, 0.0f };
};

// The map list (g_pMapListMng) with maps {id, opened-map index}, while it lives.
class MapListTable
{
public:
    // Writes the maps to a table file in a temporary directory, loads it through the real loader
    // and only then makes the table global. The pointer that was global before is kept for the
    // destructor.
    explicit MapListTable(const std::vector<std::pair<int32_t, uint16_t>>& kMaps) : m_pSaved(g_pMapListMng)
    {
        std::vector<CsMapListMng::sMAP> kRecords;
        for (const auto& [nID, nIndex] : kMaps) {
            // Value-initialised, so the fields not set below are zero in the file.
            CsMapListMng::sMAP kMap{};
            kMap.nMapId = nID;
            kMap.nOpenIndex = nIndex;
            kRecords.push_back(kMap);
        }
        test::TableFileSet().Add("MapList.bin", test::TableFileWriter().PlainSection(kRecords).Str()).WriteLoose(m_kDir.Path());
        EXPECT_TRUE(m_kTable.Load(m_kDir.Narrow().c_str(), FT_FILE));
        g_pMapListMng = &m_kTable;
    }
    ~MapListTable()
    {
        // The global pointer goes back before the table is emptied, so it never names a deleted
        // table.
        g_pMapListMng = m_pSaved;
        m_kTable.Delete();
    }

private:
    test::TempDir m_kDir;
    CsMapListMng m_kTable;
    CsMapListMng* m_pSaved;
};

// The portal table (g_pMapPortalMng) with portals {map, trigger key, trigger centre, position} of
// radius 100, while it lives.
class PortalTable
{
public:
    // A row applies to a move whose previous position lies at the trigger centre, on the given map
    // and with the given key; nPosX and nPosY are the point the camera turns toward.
    struct sROW
    {
        int32_t nPortalID, nMapID, nTriggerKey, nCenterX, nCenterY, nPosX, nPosY;
    };
    explicit PortalTable(const std::vector<sROW>& kRows) : m_pSaved(g_pMapPortalMng)
    {
        std::vector<CsMapPortalMng::sPORTAL> kRecords;
        for (const sROW& r : kRows) {
            // As in the map list, fields without a value in the row stay zero.
            CsMapPortalMng::sPORTAL k{};
            k.nPortalId = r.nPortalID;
            k.nMapId = r.nMapID;
            k.nTriggerKey = r.nTriggerKey;
            k.nCenterX = r.nCenterX;
            k.nCenterY = r.nCenterY;
            k.nRadius = 100;
            k.nPosX = r.nPosX;
            k.nPosY = r.nPosY;
            kRecords.push_back(k);
        }
        test::TableFileWriter kFile;
        // This file has a count of 1 ahead of its record section, which the map list's file does
        // not have; the loader reads the two layouts differently.
        kFile.Count(1).PlainSection(kRecords);
        test::TableFileSet().Add("MapPortal.bin", kFile.Str()).WriteLoose(m_kDir.Path());
        EXPECT_TRUE(m_kTable.Load(m_kDir.Narrow().c_str(), FT_FILE));
        g_pMapPortalMng = &m_kTable;
    }
    ~PortalTable()
    {
        // Same order as for the map list: the saved pointer is restored first, then the records
        // are deleted.
        g_pMapPortalMng = m_pSaved;
        m_kTable.Delete();
    }

private:
    test::TempDir m_kDir;
    CsMapPortalMng m_kTable;
    CsMapPortalMng* m_pSaved;
};

// The effect table ("EffectSound.dat") with the two effects the build puts on the characters, as
// g_pEffectTable while it lives.
class EffectTable
{
public:
    EffectTable() : m_pSaved(g_pEffectTable)
    {
        test::ByteWriter kFile;
        // The record count leads the data and must equal the number of names in the loop below;
        // adding an effect means changing both.
        kFile.I32(2);
        for (const char* szName : { cData_PostLoad::kCreateEffect, cData_PostLoad::kBattleMarkEffect }) {
            // Each record starts with the hash of its name, followed by the name itself in a field
            // of fixed width. The hash must come from the same function the lookup uses, or Find
            // would miss the record.
            kFile.I32(static_cast<int32_t>(PackPathHash(szName))).FixedText(szName, sEFFECT_INFO::kFileChars);
            kFile.I32(0).I32(0).F32(1.0f).U32(0).F32(0.0f).F32(0.0f).F32(0.0f); // no sounds, fixed scale 1
        }
        EXPECT_TRUE(m_kTable.LoadFromBytes(kFile.Data()));
        g_pEffectTable = &m_kTable;
    }
    ~EffectTable() { g_pEffectTable = m_pSaved; }
    // A copy's destructor would restore the saved pointer while the first object still relies on
    // its own table being global.
    EffectTable(const EffectTable&) = delete;
    EffectTable& operator=(const EffectTable&) = delete;

    // The character's effect of the table record of the name; null when it carries none.
    static CsC_EffectObject* Find(CsC_AvObject& kCharacter, const char* szName)
    {
        // Effects are matched by the address of their table record, not by name. This works only
        // while the table the effect was made from is still the global one.
        const sEFFECT_INFO* pInfo = g_pEffectTable->Find(szName);
        CsC_EffectProp* pEffects = kCharacter.GetEffectProp();
        // Both null checks sit in the loop condition, so an unknown name or a character without
        // effect properties falls through to the null result.
        for (int32_t i = 0; pInfo != nullptr && pEffects != nullptr && i < pEffects->GetTableEffectCount(); ++i)
            if (pEffects->GetTableEffect(i).pInfo == pInfo)
                return pEffects->GetTableEffect(i).pEffect;
        return nullptr;
    }

private:
    CsC_EffectTable m_kTable;
    CsC_EffectTable* m_pSaved;
};

// The tamer's record in the tamer table: a listed tamer gets the basic actions in its skill list.
CsTamerMng::sTAMER TamerType()
{
    // The id must equal the type packed into the tamer's character record, otherwise the tamer
    // counts as unlisted and gets no basic actions.
    CsTamerMng::sTAMER kTamer{};
    kTamer.nTamerID = static_cast<int32_t>(kTamerType);
    std::wcscpy(kTamer.szName, L"Tamer");
    return kTamer;
}

// The login record of a new tamer: level 1 with no experience, which is also what the tutorial's
// start requires. Tests change single fields of it before building.
sCHAR_INFO TamerRecord()
{
    sCHAR_INFO kRecord{};
    kRecord.Init();
    // Packs three numbers into one value: the index in the low 12 bits, the kind from bit 12 and
    // the model type from bit 15. The index must stay below 4096 or it would spill into the kind.
    kRecord.kType = (kTamerType << 15) | (cType::TAMER << 12) | kTamerIDX;
    const wchar_t szName[] = L"Tamer";
    // std::size counts the terminator too, so six elements are copied and the name stays
    // terminated.
    for (size_t i = 0; i < std::size(szName); ++i)
        kRecord.szName[i] = szName[i];
    kRecord.nLevel = 1;
    kRecord.nExp = 0;
    return kRecord;
}

// The login record of a level 4 partner in its base form, with three evolution slots. The type and
// the base evolution unit name the same form, so the partner is built unevolved.
sCHAR_INFO PartnerRecord()
{
    sCHAR_INFO kRecord{};
    kRecord.Init();
    kRecord.kType = (user_test::kBase << 15) | (cType::PELKO << 12) | kPartnerIDX;
    kRecord.nBaseEvoUnit = user_test::kBase;
    kRecord.nLevel = 4;
    kRecord.fScale = 1.0f;
    kRecord.nEvoSlotCount = 3;
    // Evolution slots are numbered from 1; entry 0 is left as Init made it.
    for (int i = 1; i <= 3; ++i)
        kRecord.aEvoSlot[i].nFlags = sEVOLUTION_SLOT::FLAG_OPENED;
    return kRecord;
}

// A test edits the two login records in the post-load data, then Build turns them into characters
// and fetches those from the manager. Release takes the characters away again, and Rebuild joins
// the two with fresh records, so one test can run many builds. The globals that steer a build
// (play mode, portal move, first-build flag, game time) are set in SetUp and may be changed before
// each build.
class PostLoadTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        m_kHooks.KeepDeleted(); // deleted characters stay the test's
        m_pSavedData = g_pDataMng;
        g_pDataMng = &m_kData;
        m_nSavedMode = g_nPlayMode;
        g_nPlayMode = 1;
        // A build clears this flag, so whoever builds again as after a login has to set it once
        // more.
        g_bFirstBuild = true;
        g_bPortalMove = 0;
        g_nPortalValue = 0;
        // Frame time in seconds. Restored cooldowns are placed relative to it, not to the server
        // time.
        g_dGameTime = 50.0;
        // Neither the tutorial's map nor map 3, which has camera directions of its own, so a plain
        // build triggers no map-specific step.
        m_kWorld.nMapID = 2;
        Start().GetTamerRecord() = TamerRecord();
        Start().GetPartnerRecord() = PartnerRecord();
    }
    void TearDown() override
    {
        // Runs first, while the tables, the world and the player data the characters were built
        // with are still in place.
        Release();
        g_pMoveControl = nullptr;
        g_bFirstBuild = false;
        g_bPortalMove = 0;
        g_nPortalValue = 0;
        g_bPcRoomNotice = false;
        g_nPlayMode = m_nSavedMode;
        g_pDataMng = m_pSavedData;
        GameConnectionTest::TearDown();
    }

    cData_PostLoad& Start() { return m_kData.GetPostLoad(); }

    // Builds, then hands back the player's characters the manager made (null when missing).
    void Build()
    {
        Start().BuildCharacters();
        // The characters belong to the manager; these are plain pointers, valid until Release.
        m_pTamer = AsTamerUser(m_kChars.kManager.GetMyTamer());
        m_pPartner = AsPelkoUser(m_kChars.kManager.GetMyPelko(0));
    }
    // The manager lets them go; the test resets them as the release routing would and keeps them until the
    // fixture ends (as the delete thread keeps them a while): the player data's quick-slot bars still
    // name the last ones until the next build assigns them.
    void Release()
    {
        m_kChars.kManager.Clear();
        m_kChars.kManager.InitTables(); // Clear let its slot tables go: the next build needs them
        for (CsC_AvObject* pObject : { static_cast<CsC_AvObject*>(m_pTamer), static_cast<CsC_AvObject*>(m_pPartner) }) {
            // Null before the first build, after an earlier Release, or when the build made no
            // such character.
            if (pObject == nullptr)
                continue;
            pObject->PreDelete();
            pObject->ResetObject();
            // From here the test owns the object. Each character may be added just once, or it
            // would be freed twice.
            m_kReleased.emplace_back(pObject);
        }
        // Clearing both pointers lets TearDown call Release again after a test already did,
        // without taking ownership of the same objects a second time.
        m_pTamer = nullptr;
        m_pPartner = nullptr;
        // It points into one of the released characters, so it must not survive them.
        g_pMoveControl = nullptr;
    }
    // Another build from fresh records.
    void Rebuild()
    {
        // Also fits as a test's first build, since Release skips characters that do not exist yet.
        Release();
        // A build uses up parts of the records, such as the timed skills and cooldowns, so the
        // next one needs them written anew.
        Start().GetTamerRecord() = TamerRecord();
        Start().GetPartnerRecord() = PartnerRecord();
        g_bFirstBuild = true;
        Build();
    }

    std::vector<std::unique_ptr<CsC_AvObject>> m_kReleased; // freed last, after the player data
    test::FixedServerClock m_kClock{ kServerNow };
    test::TamerTable m_kTamerTable{ { TamerType() } };
    EffectTable m_kEffects;
    // The timed key 1 in a tamer record leads through the tamer skill entry made here to skill
    // code 2001. Both buffs used by the tests are listed as well.
    GameTables m_kTables{ Skills(), { TamerSkill(1, kTimedSkill) }, { Buff(kBuffA, 1), Buff(kBuffB, 1) } };
    user_test::PartnerTables m_kPartnerTables;
    BuildWorld m_kWorld;
    test::FakeCameraView m_kCamera;
    ScopedCharMng m_kChars;
    test::FakeWorldHost m_kHooks;
    // Declared after the clock, tables, world and character manager, so it is destroyed before
    // them.
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    int32_t m_nSavedMode = 0;
    CTamerUser* m_pTamer = nullptr;
    CPelkoUser* m_pPartner = nullptr;
};

} // namespace

TEST_F(PostLoadTest, AScriptedEntryBuildsTheTamerAndPartnerWithTheirLinksSkillsAndBuffs)
{
    // Lies within no special place; the same pair comes back in the partner's stop message at the
    // end of the test.
    Start().SetPosition(500, 600);
    sCHAR_INFO& kTamer = Start().GetTamerRecord();
    // Entry 2 is filled while 0 and 1 stay empty, so the build has to go through the whole array
    // and not stop at the first empty entry.
    kTamer.anTimedKey[2] = 1;
    kTamer.anTimedValue[2] = 77;
    kTamer.anTimedEnd[2] = kServerNow + 3;
    sCHAR_INFO& kPartner = Start().GetPartnerRecord();
    // The entry's key, not its place in the array, ties it to an evolution slot: entry 4 holds the
    // skills of slot 1 and entry 5 those of slot 2.
    kPartner.aEvoSkill[4].nKey = 1; // the form of evolution slot 1
    kPartner.aEvoSkill[4].anSkill[0] = kFormSkillA;
    kPartner.aEvoSkill[4].anSkill[1] = kFormSkillB;
    kPartner.aEvoSkill[5].nKey = 2;
    kPartner.aEvoSkill[5].anSkill[0] = kOtherFormSkill;
    Start().AddTamerBuff({ kBuffA, 2, kServerNow + 60 });
    Start().AddTamerBuff({ kBuffB, 1, kServerNow + 60 });
    Start().AddPartnerBuff({ kBuffA, 1, kServerNow + 60 });
    Start().AddPartnerBuff({ kBuffB, 3, kServerNow + 60 });
    test::GameEventLog kBuilt({ kEventWorldBuilt });
    // Drops whatever was logged before the build, so exactly one event is expected afterwards.
    kBuilt.Clear();

    Build();
    ASSERT_NE(m_pTamer, nullptr);
    ASSERT_NE(m_pPartner, nullptr);
    EXPECT_EQ(m_pTamer->GetClassID(), 13);
    EXPECT_EQ(m_pPartner->GetClassID(), 11);
    EXPECT_EQ(m_kChars.kManager.GetTamer(kTamerIDX), m_pTamer);
    EXPECT_EQ(m_kChars.kManager.GetPelko(kPartnerIDX), m_pPartner);
    EXPECT_EQ(m_pTamer->m_nModelID, kTamerType);
    EXPECT_EQ(m_pPartner->m_nModelID, user_test::kBase);
    // The link is checked from both ends: the tamer holds the partner's index and the partner
    // holds its owner's.
    EXPECT_EQ(m_pTamer->GetPartnerIndex(), static_cast<int32_t>(kPartnerIDX));
    EXPECT_EQ(m_pPartner->GetOwnerTamerIDX(), static_cast<int32_t>(kTamerIDX));
    EXPECT_EQ(m_pPartner->GetSlotCount(), 3);
    EXPECT_NE(EffectTable::Find(*m_pTamer, cData_PostLoad::kCreateEffect), nullptr);
    EXPECT_NE(EffectTable::Find(*m_pPartner, cData_PostLoad::kCreateEffect), nullptr);

    cSkillList& kTamerSkills = *m_pTamer->GetSkillList();
    const int32_t nTimed = kTamerSkills.FindSkillCode(kTimedSkill);
    ASSERT_TRUE(kTamerSkills.IsValidIndex(nTimed));
    EXPECT_EQ(kTamerSkills.GetSkill(nTimed)->nExtra, 77);
    // The combined bits are zero only when key, value and end are all zero. Every entry must be
    // cleared, or a later build would add the timed skill again.
    for (int i = 0; i < sCHAR_INFO::kTimedEntries; ++i)
        EXPECT_EQ(kTamer.anTimedKey[i] | kTamer.anTimedValue[i] | kTamer.anTimedEnd[i], 0) << "entry " << i;
    cSkillList& kPartnerSkills = *m_pPartner->GetSkillList();
    EXPECT_TRUE(kPartnerSkills.IsValidIndex(kPartnerSkills.FindSkillCode(kFormSkillA)));
    EXPECT_TRUE(kPartnerSkills.IsValidIndex(kPartnerSkills.FindSkillCode(kFormSkillB)));
    EXPECT_FALSE(kPartnerSkills.IsValidIndex(kPartnerSkills.FindSkillCode(kOtherFormSkill))) << "another form's";

    EXPECT_TRUE(m_pTamer->GetBuffList()->HasBuff(kBuffA));
    EXPECT_TRUE(m_pTamer->GetBuffList()->HasBuff(kBuffB));
    EXPECT_TRUE(m_pPartner->GetBuffList()->HasBuff(kBuffB));
    // The pending buffs are used up by the build as well, so they cannot be applied twice.
    EXPECT_TRUE(Start().GetTamerBuffs().empty());
    EXPECT_TRUE(Start().GetPartnerBuffs().empty());

    EXPECT_EQ(m_kHooks.kQuestRefreshes, std::vector<bool>{ false }) << "rebuilt progress: the description closes";
    EXPECT_EQ(m_kHooks.Count("RefreshMapWindows"), 1);
    EXPECT_EQ(m_kCamera.nNodeUpdates, 1);
    EXPECT_FALSE(g_bFirstBuild);
    EXPECT_EQ(kBuilt.Fired(), std::vector<int>{ kEventWorldBuilt });
    // In play mode 1 with the fixture's options, the tamer's control is the one in use.
    EXPECT_EQ(g_pMoveControl, &m_pTamer->GetMoveControl());
    // The partner's stop where it stands.
    ExpectNext(protocol::TypeMove, test::PayloadBuilder().I32(500).I32(600).U32(protocol::MoveStamp).Data());
}

TEST_F(PostLoadTest, StatValuesLandWhereTheRecordSays)
{
    sCHAR_INFO& kTamer = Start().GetTamerRecord();
    sCHAR_INFO& kPartner = Start().GetPartnerRecord();
    // Value n becomes 100 + n for the tamer and 200 + n for the partner, so each number found in a
    // character tells which value it came from. The labels below count from 1: value 5 is
    // anStat[4], hence 105.
    for (int i = 0; i < sCHAR_INFO::kStatCount; ++i) {
        kTamer.anStat[i] = 100 + i + 1;
        kPartner.anStat[i] = 200 + i + 1;
    }
    // Replaces the 108 the loop put there. As value 1 sets the upper limit to 101, 999999 must
    // come out as 101.
    kTamer.anStat[7] = 999999; // value 8, above maxGauge1
    // Enchant values use a third range, 301 upward, so they cannot be mistaken for a stat value.
    for (int i = 0; i < sCHAR_INFO::kEnchantCount; ++i)
        kPartner.anEnchant[i] = static_cast<uint16_t>(300 + i + 1);
    kPartner.nEnchantGrade = 5;
    kPartner.nTeam = 2;
    kTamer.nExp = 12345;
    Build();
    ASSERT_NE(m_pTamer, nullptr);
    ASSERT_NE(m_pPartner, nullptr);

    const CTamerUser::sUSER_STAT& kT = *m_pTamer->GetUserStat();
    // Everything is compared as double so that fields of different types fit one table; the small
    // whole numbers used here convert exactly.
    struct Case {
        const char* pcWhat;
        double dActual;
        double dExpected;
    };
    const Case akTamer[] = {
        { "maxGauge1 <- 1", static_cast<double>(kT.GetMaxHP()), 101 },
        { "maxGauge2 <- 2", static_cast<double>(kT.GetMaxKV()), 102 },
        { "gauge1 <- 5", static_cast<double>(kT.GetHP()), 105 },
        { "gauge2 <- 6", static_cast<double>(kT.GetKV()), 106 },
        { "value3 <- 8, clamped to maxGauge1", static_cast<double>(kT.GetValue3()), 101 },
        { "move speed <- 11", static_cast<double>(kT.GetMoveSpeed()), 111 },
        { "first status <- 4", static_cast<double>(kT.m_anStatus[0]), 104 },
        { "second status <- 3", static_cast<double>(kT.m_anStatus[1]), 103 },
        { "experience", static_cast<double>((kT.GetExp())), 12345 },
        { "level", static_cast<double>(kT.m_nLevel), 1 },
    };
    for (const Case& c : akTamer)
        EXPECT_DOUBLE_EQ(c.dActual, c.dExpected) << "tamer " << c.pcWhat;

    const CPelkoUser::sUSER_STAT& kP = *m_pPartner->GetUserStat();
    const CPelko::sENCHANT_STAT& kE = *m_pPartner->GetEnchantStat();
    // The order of the record is not the order of the target. Enchant values 4 and 5, for example,
    // cross over into words 9 and 8, and the grade 5 is stored as 4 in word 0.
    const Case akPartner[] = {
        { "max HP <- 1", static_cast<double>(kP.GetMaxHP()), 201 },
        { "max KV <- 2", static_cast<double>(kP.GetMaxKV()), 202 },
        { "HP <- 5", static_cast<double>(kP.GetHP()), 205 },
        { "KV <- 6", static_cast<double>(kP.GetKV()), 206 },
        { "move speed <- 11", static_cast<double>(kP.GetMoveSpeed()), 211 },
        { "attack speed <- 12", static_cast<double>(kP.GetAttackSpeed()), 212 },
        { "attack range <- 13", static_cast<double>(kP.GetAttackRange()), 213 },
        { "last value <- 18", static_cast<double>(kP.GetLastValue()), 218 },
        { "further 1 <- 7", static_cast<double>(kP.GetValue(0)), 207 },
        { "further 2 <- 4", static_cast<double>(kP.GetValue(1)), 204 },
        { "further 3 <- 3", static_cast<double>(kP.GetValue(2)), 203 },
        { "further 4 <- 10", static_cast<double>(kP.GetValue(3)), 210 },
        { "further 5 <- 9", static_cast<double>(kP.GetValue(4)), 209 },
        { "further 6 <- 14", static_cast<double>(kP.GetValue(5)), 214 },
        { "enchant grade, one lower", static_cast<double>(kE.anWord[0]), 4 },
        { "enchant 1 -> word 5", static_cast<double>(kE.anWord[5]), 301 },
        { "enchant 2 -> word 6", static_cast<double>(kE.anWord[6]), 302 },
        { "enchant 3 -> word 7", static_cast<double>(kE.anWord[7]), 303 },
        { "enchant 4 -> word 9", static_cast<double>(kE.anWord[9]), 304 },
        { "enchant 5 -> word 8", static_cast<double>(kE.anWord[8]), 305 },
        { "enchant 6 -> word 10", static_cast<double>(kE.anWord[10]), 306 },
        { "enchant 7 -> word 1", static_cast<double>(kE.anWord[1]), 307 },
        { "enchant 8 -> word 2", static_cast<double>(kE.anWord[2]), 308 },
        { "enchant 9 -> word 3", static_cast<double>(kE.anWord[3]), 309 },
        { "enchant 11 -> word 4", static_cast<double>(kE.anWord[4]), 311 },
        { "team", static_cast<double>(m_pPartner->GetTeam()), 2 },
        { "level", static_cast<double>(kP.m_nLevel), 4 },
    };
    for (const Case& c : akPartner)
        EXPECT_DOUBLE_EQ(c.dActual, c.dExpected) << "partner " << c.pcWhat;
    // Looks through every word for 310, 312 and 313, so a value landing in an unexpected word is
    // noticed too.
    for (int nWord = 0; nWord < CPelko::kEnchantWords; ++nWord)
        for (int nUnused : { 310, 312, 313 })
            EXPECT_NE(kE.anWord[nWord], nUnused) << "enchant values 10, 12 and 13 go nowhere";
}

TEST_F(PostLoadTest, CooldownsEndingAtLeastASecondAheadAreRestoredOnTheFrameClock)
{
    sCHAR_INFO& kTamer = Start().GetTamerRecord();
    kTamer.anCooldownSkill[0] = kCooledSkill;
    // The smallest remaining time that is still restored. One second left on the server clock
    // becomes an end two seconds after the build: 50 + 2 = 52 on the frame clock.
    kTamer.anCooldownEnd[0] = kServerNow + 1; // 1 s left of 2 s
    kTamer.anCooldownSkill[3] = kOtherSkill;
    // No whole second is left, so the skill must be ready at once.
    kTamer.anCooldownEnd[3] = kServerNow;     // ends within the next second
    Build();
    ASSERT_NE(m_pTamer, nullptr);
    cSkillList& kSkills = *m_pTamer->GetSkillList();
    const cSkillList::sSKILL* pCooled = kSkills.GetSkill(kSkills.FindSkillCode(kCooledSkill));
    ASSERT_NE(pCooled, nullptr);
    // The table's 2000 ms give a length of 2.15 s, not 2. With the end at 52 the start is
    // therefore 49.85, slightly before the build.
    EXPECT_DOUBLE_EQ(pCooled->dCoolLength, 2.15);
    EXPECT_NEAR(pCooled->dCoolStart + pCooled->dCoolLength, g_dGameTime + 2.0, 1e-9) << "ends 2 s after the build";
    const cSkillList::sSKILL* pOther = kSkills.GetSkill(kSkills.FindSkillCode(kOtherSkill));
    ASSERT_NE(pOther, nullptr);
    EXPECT_FALSE(pOther->IsCooling(g_dGameTime)) << "not restored";
    // Both entries are cleared, including the one that was too short to restore.
    for (int i = 0; i < sCHAR_INFO::kTimedEntries; ++i)
        EXPECT_EQ(kTamer.anCooldownSkill[i] | kTamer.anCooldownEnd[i], 0) << "entry " << i;
}

TEST_F(PostLoadTest, OfflineTheTamerTakesOnlyItsLevelAndAPartnerWithoutTheFullFlagNoStats)
{
    sCHAR_INFO& kTamer = Start().GetTamerRecord();
    kTamer.nLevel = 6;
    kTamer.anStat[0] = 500;
    cCliGame* pGame = net::g_pGame;
    // Without a game connection object the build takes its offline path. The pointer is put back
    // directly after the build because the fixture still needs it.
    net::g_pGame = nullptr;
    Build();
    net::g_pGame = pGame;
    ASSERT_NE(m_pTamer, nullptr);
    ASSERT_NE(m_pPartner, nullptr);
    EXPECT_EQ(m_pTamer->GetUserStat()->m_nLevel, 6);
    // The record's 500 is not taken over; the starting value stays.
    EXPECT_EQ(m_pTamer->GetUserStat()->GetMaxHP(), CTamerUser::sUSER_STAT::kStart);

    sCHAR_INFO kRecord = PartnerRecord();
    kRecord.anStat[0] = 700;
    kRecord.nExp = 4321;
    kRecord.nLevel = 12;
    kRecord.fScale = 1.5f;
    kRecord.nEvoSlotCount = 2;
    kRecord.anElementValue[3] = 9;
    // Applies a second record to the partner already built. With false as the last argument,
    // experience, level, scale, slot count and element values are taken, but the stat value 700 is
    // not.
    kRecord.ApplyTo(m_pPartner, false);
    const CPelkoUser::sUSER_STAT& kP = *m_pPartner->GetUserStat();
    EXPECT_EQ(kP.GetExp(), 4321);
    EXPECT_EQ(kP.m_nLevel, 12);
    EXPECT_EQ(m_pPartner->GetSlotCount(), 2);
    EXPECT_EQ(m_pPartner->GetElementValue(3), 9);
    EXPECT_FLOAT_EQ(m_pPartner->m_fOrgScale, 1.5f);
    EXPECT_EQ(kP.GetMaxHP(), CPelkoUser::sUSER_STAT::kStart) << "no stat value";
}

TEST_F(PostLoadTest, TheTutorialStartsOnlyForANewTamerOnItsFirstMap)
{
    enum eQUEST { NONE, RUNNING, COMPLETED };
    struct Case {
        const char* pcWhat;
        uint64_t nExp;
        uint32_t nMap;
        eQUEST eQuest;
        bool bFirstBuild;
        bool bExpected;
    };
    // The first row meets every condition for the start. Each later row breaks a single one, so a
    // failing row names the condition that is no longer respected.
    const Case akCases[] = {
        { "level 1, experience 0, map 1", 0, 1, NONE, true, true },
        { "experience 1", 1, 1, NONE, true, false },
        { "map 2", 0, 2, NONE, true, false },
        { "quest 143 running", 0, 1, RUNNING, true, false },
        { "quest 143 completed", 0, 1, COMPLETED, true, false },
        { "not the first build after login", 0, 1, NONE, false, false },
    };
    // The tutorial quest is listed and kept over a login, so a running one stays running.
    quest_test::sQUEST kTutorialQuest;
    kTutorialQuest.nID = cData_PostLoad::kTutorialQuest;
    quest_test::ScopedQuestTable kQuests({ kTutorialQuest });
    // All other conditions hold for this build, which leaves the absent guide record as the sole
    // reason that nothing starts.
    m_kWorld.nMapID = cData_PostLoad::kTutorialMap;
    Rebuild();
    EXPECT_TRUE(m_kHooks.kTutorialStarts.empty()) << "without its guide's record no tutorial starts";
    // The name the tutorial shows is the record's second name (88 bytes into it).
    npc_test::sNPC_ROW kGuide = npc_test::NpcRow(cData_PostLoad::kTutorialNpc, 0, L"Ren");
    std::wcsncpy(kGuide.kRecord.szTitle, L"Guide", 31);
    npc_test::ScopedNpcTable kNpcs({ kGuide });
    for (const Case& c : akCases) {
        m_kHooks.kTutorialStarts.clear();
        m_kWorld.nMapID = c.nMap;
        nQuest::cInfo& kInfo = m_kData.GetQuest().GetInfo();
        // Wipes the quest progress of the row before; otherwise the running quest would still be
        // running in the rows after it.
        kInfo = nQuest::cInfo{};
        if (c.eQuest == RUNNING) {
            ASSERT_TRUE(kInfo.Begin(cData_PostLoad::kTutorialQuest));
        } else if (c.eQuest == COMPLETED) {
            kInfo.SetCompletedBit(cData_PostLoad::kTutorialQuest);
        }
        // The steps of Rebuild written out, because Rebuild would reset the experience and set the
        // first-build flag, the very values the rows vary.
        Release();
        Start().GetTamerRecord() = TamerRecord();
        Start().GetTamerRecord().nExp = c.nExp;
        Start().GetPartnerRecord() = PartnerRecord();
        g_bFirstBuild = c.bFirstBuild;
        Build();
        ASSERT_NE(m_pPartner, nullptr) << c.pcWhat;
        // Asserted before the first element is read below.
        ASSERT_EQ(m_kHooks.kTutorialStarts.size(), c.bExpected ? 1u : 0u) << c.pcWhat;
        if (c.bExpected) {
            EXPECT_EQ(m_kHooks.kTutorialStarts[0].first, cData_PostLoad::kTutorialNpc) << c.pcWhat;
            EXPECT_EQ(m_kHooks.kTutorialStarts[0].second, L"Guide") << c.pcWhat;
        }
    }
    m_kHooks.kTutorialStarts.clear();
    // Map, level, experience and quest state still allow a start after the last row, and Rebuild
    // sets the first-build flag, so only the running tutorial explains that none is started.
    m_kHooks.bTutorialRunning = true;
    Rebuild();
    EXPECT_EQ(m_kHooks.Count("ContinueTutorial"), 1) << "a running tutorial continues";
    EXPECT_TRUE(m_kHooks.kTutorialStarts.empty()) << "instead of starting again";
}

TEST_F(PostLoadTest, TheControlInUseFollowsThePlayModeAndTheMoveTargetOption)
{
    resist->m_Global.nMoveTarget = 0;
    Build();
    ASSERT_NE(m_pTamer, nullptr);
    EXPECT_EQ(g_pMoveControl, &m_pTamer->GetMoveControl());
    // Still play mode 1: the option alone moves control from the tamer to the partner.
    resist->m_Global.nMoveTarget = 1;
    Rebuild();
    ASSERT_NE(m_pPartner, nullptr);
    EXPECT_EQ(g_pMoveControl, &m_pPartner->GetMoveControl());
    ASSERT_FALSE(m_kCamera.kCameraTargets.empty());
    const NiPoint3 kPartner = m_pPartner->GetPos();
    // The camera aims 500 above the ground at the partner's position, not at its feet.
    EXPECT_FLOAT_EQ(m_kCamera.kCameraTargets.back().z, m_kWorld.GetHeight(kPartner.x, kPartner.y) + 500.0f);

    g_nPlayMode = 2;
    // The option goes back to 0, so the partner's control can only come from the play mode.
    resist->m_Global.nMoveTarget = 0;
    Rebuild();
    ASSERT_NE(m_pPartner, nullptr);
    EXPECT_EQ(g_pMoveControl, &m_pPartner->GetMoveControl()) << "play mode 2 steers the partner";
    CsC_EffectObject* pMark = EffectTable::Find(*m_pPartner, cData_PostLoad::kBattleMarkEffect);
    ASSERT_NE(pMark, nullptr);
    // The mark found in the effect list must be the same object the slot holds, not a second
    // effect of the same record.
    EXPECT_EQ(m_pPartner->GetEffectProp()->GetSlotEffect(cData_PostLoad::kBattleMarkSlot), pMark);
}

TEST_F(PostLoadTest, TheCameraTurnsByPlayModePortalAndMap)
{
    // Two calls are needed: the second pushes (1000, 2000) into the previous position, which is
    // where the portal trigger lies.
    Start().SetPosition(1000, 2000);
    Start().SetPosition(3000, 4000); // previous (1000, 2000)
    // The same portal exists on maps 2 and 3, so the fixed direction expected on map 3 is taken in
    // spite of a matching record.
    PortalTable kPortals({ { 5, 2, 7, 1000, 2000, 6000, 8000 }, { 5, 3, 7, 1000, 2000, 6000, 8000 } });

    struct Case {
        const char* pcWhat;
        int32_t nMode;
        uint8_t bPortal;
        int32_t nPortalValue;
        uint32_t nMap;
        bool bDoor;
        std::vector<NiPoint3> kTurns;
    };
    // The turn starts 500 above the ground at the previous position and ends on the ground at the
    // portal's target.
    const float fFromZ = m_kWorld.GetHeight(1000.0f, 2000.0f) + 500.0f;
    const float fToZ = m_kWorld.GetHeight(6000.0f, 8000.0f);
    // For the first row the direction is target minus previous position: 6000 - 1000 = 5000 and
    // 8000 - 2000 = 6000. Portal value 8 matches no record, so the camera is not turned at all.
    const Case akCases[] = {
        { "a portal move turns toward the portal", 1, 1, 7, 2, false,
          { NiPoint3(5000.0f, 6000.0f, fToZ - fFromZ) } },
        { "map 3 after a portal", 1, 1, 7, 3, false, { NiPoint3(18970.0f, 14500.0f, -400.0f) } },
        { "no portal record", 1, 1, 8, 2, false, {} },
        { "map 3 without a portal move", 1, 0, 0, 3, false, { NiPoint3(419.0f, 1598.0f, -400.0f) } },
        { "another map without a portal move", 3, 0, 0, 2, false, {} },
        { "play mode 2 without a door", 2, 0, 0, 2, false, {} },
    };
    for (const Case& c : akCases) {
        g_nPlayMode = c.nMode;
        g_bPortalMove = c.bPortal;
        g_nPortalValue = c.nPortalValue;
        m_kWorld.nMapID = c.nMap;
        m_kWorld.bDoor = c.bDoor;
        // The fake keeps recording over all rows, so the turns are cleared and the reset count is
        // remembered before each build.
        m_kCamera.kLookAlong.clear();
        const int nResets = m_kCamera.nNodeUpdates;
        Rebuild();
        // Equal sizes must be certain before the loop indexes both lists; an expected empty list
        // also proves that no turn was made.
        ASSERT_EQ(m_kCamera.kLookAlong.size(), c.kTurns.size()) << c.pcWhat;
        for (size_t i = 0; i < c.kTurns.size(); ++i) {
            EXPECT_FLOAT_EQ(m_kCamera.kLookAlong[i].x, c.kTurns[i].x) << c.pcWhat;
            EXPECT_FLOAT_EQ(m_kCamera.kLookAlong[i].y, c.kTurns[i].y) << c.pcWhat;
            EXPECT_FLOAT_EQ(m_kCamera.kLookAlong[i].z, c.kTurns[i].z) << c.pcWhat;
        }
        EXPECT_EQ(m_kCamera.nNodeUpdates, nResets + 1) << c.pcWhat << ": reset in every mode";
        EXPECT_FALSE(g_bFirstBuild) << c.pcWhat;
    }
}

TEST_F(PostLoadTest, PlayModeTwoTurnsTheCameraToTheDoorNearThePartner)
{
    g_nPlayMode = 2;
    m_kWorld.bDoor = true;
    m_kWorld.kDoor = NiPoint3(800.0f, 900.0f, 100.0f);
    Build();
    ASSERT_NE(m_pPartner, nullptr);
    const NiPoint3 kPos = m_pPartner->GetPos();
    ASSERT_EQ(m_kCamera.kLookAlong.size(), 1u);
    EXPECT_FLOAT_EQ(m_kCamera.kLookAlong[0].x, 800.0f - kPos.x);
    EXPECT_FLOAT_EQ(m_kCamera.kLookAlong[0].y, 900.0f - kPos.y);
    // The direction starts 500 above the partner, so a door at height 100 seen from ground height
    // 0 would give -400.
    EXPECT_FLOAT_EQ(m_kCamera.kLookAlong[0].z, 100.0f - kPos.z - 500.0f);
}

TEST_F(PostLoadTest, TheLoadedMapIsMarkedOpenedAndAPendingPcRoomNoticeOpensTheBackgroundSpriteWindow)
{
    // The map's id and its opened-map index differ, so the two numbers cannot be mixed up
    // unnoticed; the check below asks with the id.
    MapListTable kMaps({ { 2, 5 } });
    // The background-sprite window (84) as a plain window that keeps its open value.
    const UI::WindowCreator pfnSaved = UI::RegisterWindowCreator(
        WT_BG_SPRITE, [] { return static_cast<cBaseWindow*>(new skill_use_test::PlainWindow(WT_BG_SPRITE)); });
    skill_use_test::PlainWindowManager kWindows;
    struct Case {
        const char* pcWhat;
        bool bNotice;
        uint8_t nPcRoom;
        bool bOpens;
    };
    // The window needs both a pending notice and the PC-room flag; the second and third rows each
    // take one of them away.
    const Case akCases[] = {
        { "a pending notice from a PC room", true, 1, true },
        { "no pending notice", false, 1, false },
        { "a pending notice outside a PC room", true, 0, false },
    };
    for (const Case& c : akCases) {
        // A window left over from the row before would make a row that opens nothing look as if it
        // had.
        if (cBaseWindow* pOpened = kWindows.Manager().GetWindow(WT_BG_SPRITE, 3))
            kWindows.Manager().DeleteWindow(pOpened);
        m_kData.GetPcRoom().nFlag = c.nPcRoom;
        g_bPcRoomNotice = c.bNotice;
        Rebuild();
        ASSERT_NE(m_pPartner, nullptr) << c.pcWhat;
        EXPECT_TRUE(m_kData.GetMapOpen().IsOpened(2)) << c.pcWhat;
        // The notice is used up even when no window opens, as in the row outside a PC room.
        EXPECT_FALSE(g_bPcRoomNotice) << c.pcWhat << ": the notice is cleared";
        auto* pWindow = static_cast<skill_use_test::PlainWindow*>(kWindows.Manager().GetWindow(WT_BG_SPRITE, 3));
        EXPECT_EQ(pWindow != nullptr, c.bOpens) << c.pcWhat;
        if (pWindow != nullptr) {
            EXPECT_EQ(pWindow->nOpenValue, 3) << c.pcWhat << ": opened in its PC-room mode";
        }
    }
    // Without this, windows of this type created by later tests would still be the plain test
    // windows.
    UI::RegisterWindowCreator(WT_BG_SPRITE, pfnSaved);
}
