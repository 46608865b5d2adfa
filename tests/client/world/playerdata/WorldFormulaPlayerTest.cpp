// The player's data as the game-rule formulas read it: the tamer's level, the partner's creature and
// level, the equipment slots, the partner's three buff lists and the play mode, each read from the
// world as it stands; and a formula answering through the installed reader.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "PelkoUserTestSupport.h"
#include "TamerTestSupport.h"

#include "client/shell/formula/GameFormula.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/cItemData.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/playerdata/WorldFormulaPlayer.h"
#include "client/world/skills/cBuffList.h"
#include "support/client/FakeWorld.h"
#include "support/net/game/FixedServerClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using world_test::ScopedCharMng;
using world_test::ScopedPlayMode;

namespace {

constexpr uint32_t kRing = 910;   // an item whose effect value is its record's base value, 10
constexpr uint32_t kStone = 911;  // an item set into a socket
constexpr uint16_t kBuffUp = 1;   // a buff: skills 3001 and 3011
constexpr uint16_t kBuffDown = 2; // a debuff: skill 3002
constexpr uint16_t kSystem = 3;   // a system effect: skill 3003

CsItemMng::sINFO ItemWithBase(uint32_t nID, uint8_t nBase)
{
    CsItemMng::sINFO kInfo = tamer_test::ItemRecord(nID, 1, 5101);
    // The reader returns this column as nEffectValue, which is how the equipment test gets its 10
    // for the ring.
    kInfo.nCol11 = nBase;
    return kInfo;
}

std::vector<CsBuffMng::sBUFF_INFO> Buffs()
{
    // Only this record gets a second skill. The debuff and the system effect leave theirs at 0,
    // and the buff list test expects that 0 back.
    CsBuffMng::sBUFF_INFO kUp = world_test::Buff(kBuffUp, cBuffList::TYPE_BUFF, 3001);
    kUp.nCol15 = 3011;
    return { kUp, world_test::Buff(kBuffDown, cBuffList::TYPE_DEBUFF, 3002),
             world_test::Buff(kSystem, cBuffList::TYPE_SYSTEM, 3003) };
}

// The player's tamer as far as the formulas see it: its user stat.
class PlayerTamer : public CTamerUser
{
public:
    explicit PlayerTamer(int32_t nLevel)
    {
        // The stat is allocated here and owned by this class, which deletes it in its destructor.
        m_pBaseStat = new sUSER_STAT(this);
        m_pBaseStat->m_nLevel = nLevel;
    }
    ~PlayerTamer() override
    {
        delete m_pBaseStat;
        // The base class destructor runs after this one, so the pointer is cleared to keep it from
        // finding a deleted stat.
        m_pBaseStat = nullptr;
    }
    // A copy would hold the same stat pointer and delete it a second time.
    PlayerTamer(const PlayerTamer&) = delete;
    PlayerTamer& operator=(const PlayerTamer&) = delete;
};

class WorldFormulaPlayerTest : public testing::Test
{
protected:
    // The old pointer is saved in the initialiser list, and the global is switched in the body,
    // when m_kData and the other members are fully built.
    WorldFormulaPlayerTest() : m_pSavedData(g_pDataMng)
    {
        g_pDataMng = &m_kData;
        m_kHooks.KeepDeleted();
    }
    ~WorldFormulaPlayerTest() override
    {
        // The tamer and the partner are declared after the manager and so are destroyed before it.
        // Clearing both pointers here keeps the manager from holding dangling ones during its own
        // destruction.
        m_kCharMng.kManager.SetMyTamer(nullptr);
        m_kCharMng.kManager.SetMyPelko(0, nullptr);
        g_pDataMng = m_pSavedData;
    }

    // The tamer and the partner the character manager names as the player's.
    void LoadPlayer()
    {
        // The manager gets plain addresses of fixture members, so ownership stays with the
        // fixture. Tests that need a missing character skip this call and set the pointers
        // themselves.
        m_kCharMng.kManager.SetMyTamer(&m_kTamer);
        m_kCharMng.kManager.SetMyPelko(0, &m_kPartner);
    }

    test::FixedServerClock m_kClock{ 100 };
    // The tables stand above the world and the characters because members are built in this order
    // and destroyed in reverse, so the records exist for as long as the characters do.
    world_test::GameTables m_kGameTables{ {}, {}, Buffs() };
    user_test::PartnerTables m_kPartnerTables;
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ { ItemWithBase(kRing, 10), ItemWithBase(kStone, 0) } } };
    test::FakeWorld m_kWorld;
    test::FakeWorldHost m_kHooks; // keeps the objects that leave the world
    test::FakePelkoTalk m_kSpeech; // what the partner says
    ScopedCharMng m_kCharMng;
    CDataMng m_kData;
    CDataMng* m_pSavedData;
    PlayerTamer m_kTamer{ 35 };
    user_test::Partner m_kPartner{ 0, user_test::kLevel10 };
    cWorldFormulaPlayer m_kReader;
};

} // namespace

TEST_F(WorldFormulaPlayerTest, WithoutTheTamerOrThePartnerTheirAnswersAreFalse)
{
    struct sCASE
    {
        const char* pName;
        bool bTamer;
        bool bPartner;
    };
    // The case with both characters is left to the tests that call LoadPlayer.
    const sCASE kCases[] = {
        { "nobody", false, false },
        { "a tamer without a partner", true, false },
        { "a partner without a tamer", false, true },
    };
    // The partner carries a buff throughout, even in the cases where the manager does not name it.
    // An empty list then shows that the partner was not consulted, not that it had nothing to
    // report.
    ASSERT_TRUE(m_kPartner.GetBuffList()->AddBuff(kBuffUp, 0, cBuffList::kPermanent, 1, 0));
    for (const sCASE& kCase : kCases) {
        // Both pointers are set on every pass, because the manager keeps what the previous case
        // put there.
        m_kCharMng.kManager.SetMyTamer(kCase.bTamer ? &m_kTamer : nullptr);
        m_kCharMng.kManager.SetMyPelko(0, kCase.bPartner ? &m_kPartner : nullptr);
        int32_t nTamerLevel = -1;
        uint32_t nCreature = 0;
        int32_t nPartnerLevel = -1;
        EXPECT_EQ(m_kReader.GetTamerLevel(nTamerLevel), kCase.bTamer) << kCase.pName;
        EXPECT_EQ(m_kReader.GetPartner(nCreature, nPartnerLevel), kCase.bPartner) << kCase.pName;
        std::vector<IGameFormulaPlayer::sBUFF> vecBuffs;
        m_kReader.GetBuffList(0, vecBuffs);
        EXPECT_EQ(vecBuffs.size(), kCase.bPartner ? 1u : 0u) << kCase.pName << ": the partner's buffs only";
    }
}

TEST_F(WorldFormulaPlayerTest, TheLevelsAndTheCreatureComeFromThePlayersCharacters)
{
    LoadPlayer();
    // The level is changed on the live stat after the partner was built, so the expected 12 can
    // come only from there and not from a value taken earlier.
    m_kPartner.GetUserStat()->m_nLevel = 12;
    int32_t nTamerLevel = 0;
    uint32_t nCreature = 0;
    int32_t nPartnerLevel = 0;
    ASSERT_TRUE(m_kReader.GetTamerLevel(nTamerLevel));
    ASSERT_TRUE(m_kReader.GetPartner(nCreature, nPartnerLevel));
    EXPECT_EQ(nTamerLevel, 35);
    EXPECT_EQ(nCreature, user_test::kLevel10) << "the creature table's key of the partner's form";
    EXPECT_EQ(nPartnerLevel, 12);
}

TEST_F(WorldFormulaPlayerTest, EquipmentSlotsAreCopiedWholeAndOnlySlots0To11Exist)
{
    LoadPlayer();
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(kRing, 1);
    kItem.m_nRate = 80;
    // A socket stores its item id in 16 bits, hence the cast; 911 fits. Socket 1 is left at 0 to
    // show that a gap between filled sockets is kept.
    kItem.m_nSocket[0] = static_cast<uint16_t>(kStone);
    // No record with id 912 is in the item table of this fixture. The reader must hand the code
    // over as stored, without looking it up.
    kItem.m_nSocket[2] = 912;
    // Byte i belongs to socket i and comes back as aSocketRate[i].
    kItem.m_aBytes14[0] = 55;
    kItem.m_aBytes14[2] = 66;
    kItem.m_nOptionKind[0] = 3;
    kItem.m_nOptionValue[0] = 120;
    kItem.m_nOptionKind[1] = 9;
    kItem.m_nOptionValue[1] = 7;
    kItem.m_nEndTime = 5000;
    m_kData.GetEquip().SetSlot(4, &kItem, true);

    struct sCASE
    {
        int nSlot;
        bool bExists;
        uint32_t nItemCode;
    };
    // The cases sit on both edges of the range 0 to 11. Slots 0 and 11 are empty but exist, so the
    // answer is true with item code 0; false is kept for slots outside the range.
    const sCASE kCases[] = {
        { -1, false, 0 }, { 0, true, 0 }, { 4, true, kItem.m_nType }, { 11, true, 0 }, { 12, false, 0 },
    };
    for (const sCASE& kCase : kCases) {
        IGameFormulaPlayer::sEQUIP_SLOT kSlot;
        // The code starts at a value no case expects, so a reader that answered true without
        // filling the slot would fail the comparison with 0.
        kSlot.nItemCode = 0xDEAD;
        EXPECT_EQ(m_kReader.GetEquipSlot(kCase.nSlot, kSlot), kCase.bExists) << "slot " << kCase.nSlot;
        if (kCase.bExists) {
            EXPECT_EQ(kSlot.nItemCode, kCase.nItemCode) << "slot " << kCase.nSlot;
        }
    }

    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    ASSERT_TRUE(m_kReader.GetEquipSlot(4, kSlot));
    EXPECT_EQ(kSlot.nRate, 80);
    EXPECT_EQ(kSlot.aSocketItemCode[0], kStone);
    EXPECT_EQ(kSlot.aSocketItemCode[1], 0u);
    EXPECT_EQ(kSlot.aSocketItemCode[2], 912u);
    EXPECT_EQ(kSlot.aSocketRate[0], 55);
    EXPECT_EQ(kSlot.aSocketRate[2], 66);
    EXPECT_EQ(kSlot.aOptionCode[0], 3);
    EXPECT_EQ(kSlot.aOptionValue[0], 120);
    EXPECT_EQ(kSlot.aOptionCode[1], 9);
    EXPECT_EQ(kSlot.aOptionValue[1], 7);
    EXPECT_EQ(kSlot.aOptionCode[2], 0);
    EXPECT_EQ(kSlot.nTimeValue, 5000) << "the item's end time";
    EXPECT_EQ(kSlot.nEffectValue, 10) << "the item's effect value from its record";

    // The same structure is used again and still holds the ring's 10, so this also proves that an
    // empty slot overwrites the old effect value.
    ASSERT_TRUE(m_kReader.GetEquipSlot(0, kSlot));
    EXPECT_EQ(kSlot.nEffectValue, 0) << "an empty slot has no effect value";
}

TEST_F(WorldFormulaPlayerTest, TheEquipmentNeedsThePlayerData)
{
    // Slot 0 is a valid index, so the refusal comes from the missing data alone. The fixture's
    // destructor puts the global back.
    g_pDataMng = nullptr;
    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    EXPECT_FALSE(m_kReader.GetEquipSlot(0, kSlot));
}

TEST_F(WorldFormulaPlayerTest, ThePartnersBuffsDebuffsAndSystemEffectsAreItsThreeLists)
{
    LoadPlayer();
    cBuffList& kList = *m_kPartner.GetBuffList();
    // The three effects get the levels 3, 2 and 1, so an entry that turned up in the wrong list
    // would be noticed by its level as well as by its skill.
    ASSERT_TRUE(kList.AddBuff(kBuffUp, 0, cBuffList::kPermanent, 3, 0));
    ASSERT_TRUE(kList.AddBuff(kBuffDown, 0, cBuffList::kPermanent, 2, 0));
    ASSERT_TRUE(kList.AddBuff(kSystem, 0, cBuffList::kPermanent, 1, 0));

    struct sCASE
    {
        int nList;
        std::vector<uint32_t> kFirstSkills;
        std::vector<uint32_t> kSecondSkills;
        std::vector<int32_t> kLevels;
    };
    // List 0 holds buffs, 1 debuffs and 2 system effects. A number outside these, such as 3 or -1,
    // is not an error and adds nothing.
    const sCASE kCases[] = {
        { 0, { 3001 }, { 3011 }, { 3 } },
        { 1, { 3002 }, { 0 }, { 2 } },
        { 2, { 3003 }, { 0 }, { 1 } },
        { 3, {}, {}, {} },
        { -1, {}, {}, {} },
    };
    for (const sCASE& kCase : kCases) {
        std::vector<IGameFormulaPlayer::sBUFF> vecBuffs;
        m_kReader.GetBuffList(kCase.nList, vecBuffs);
        std::vector<uint32_t> kFirst, kSecond;
        std::vector<int32_t> kLevels;
        for (const IGameFormulaPlayer::sBUFF& kBuff : vecBuffs) {
            kFirst.push_back(kBuff.aSkillCode[0]);
            kSecond.push_back(kBuff.aSkillCode[1]);
            kLevels.push_back(kBuff.nLevel);
        }
        EXPECT_EQ(kFirst, kCase.kFirstSkills) << "list " << kCase.nList;
        EXPECT_EQ(kSecond, kCase.kSecondSkills) << "list " << kCase.nList;
        EXPECT_EQ(kLevels, kCase.kLevels) << "list " << kCase.nList;
    }

    // The vector starts with one entry and the partner has one buff, so appending gives 2 where
    // replacing would give 1. A caller who wants just the current list must pass an empty vector.
    std::vector<IGameFormulaPlayer::sBUFF> vecBuffs(1);
    m_kReader.GetBuffList(0, vecBuffs);
    EXPECT_EQ(vecBuffs.size(), 2u) << "the entries are appended";
}

TEST_F(WorldFormulaPlayerTest, ThePlayModeIsTheWorlds)
{
    for (int32_t nMode : { 1, 2, 3 }) {
        // The mode is set after the reader was built and changes on each pass, so a reader that
        // remembered an earlier mode would fail.
        ScopedPlayMode kMode(nMode);
        EXPECT_EQ(m_kReader.GetPlayMode(), nMode);
    }
}

TEST(WorldFormulaPlayerInstalled, TheAttackSpeedFormulaReadsThePlayModeThroughIt)
{
    CsPelkoMng::sINFO kCreature = world_test::Creature(40001, {});
    // This is the value behind the speeds below: 1400 is answered as about 1.4 in mode 1. Mode 2
    // gives about 1.0 from the same record, so the difference comes from the play mode alone.
    kCreature.aCol29[7] = 1400;
    world_test::GameTables kTables({}, {}, {}, { kCreature });
    cWorldFormulaPlayer kReader;
    // Installing a reader returns the one it replaces. That one must be put back at the end,
    // because kReader is local and the formulas would keep a pointer to a dead object. The checks
    // in between are EXPECTs, which do not leave the function, so the last line is reached even
    // when one fails.
    IGameFormulaPlayer* pReplaced = SetGameFormulaPlayer(&kReader);
    {
        ScopedPlayMode kMode(2);
        EXPECT_FLOAT_EQ(GameFormula::GetAttackSpeed(40001), 1.0000001f) << "the battle arena's faster timing";
    }
    {
        ScopedPlayMode kMode(1);
        EXPECT_FLOAT_EQ(GameFormula::GetAttackSpeed(40001), 1.4000001f);
    }
    SetGameFormulaPlayer(pReplaced);
}
