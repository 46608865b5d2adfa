// What the item use reads of the item, skill, monster, buff, quest and base-settings records: the general
// checks' flows, holds, battle rule, quest and cooldown; the item's effect value and code, the look its
// skill gives the user, the class of a target monster, the partner skill items' check, and the buff and
// box items that go straight to the server.
#include "client/shell/ShellGlobals.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/skills/cSkillList.h"

#include "CharacterFakes.h"
#include "PlayerDataTestSupport.h"
#include "QuestTestSupport.h"
#include "TamerTestSupport.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GamePorts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace world_test;

namespace {

// Each names the general class as its base, so the fakes made with them stand for the user's own
// characters and not just for some tamer or partner.
const CsC_ClassRTTI kTamerUserRTTI = { 13, &kTamerRTTI };
const CsC_ClassRTTI kPartnerUserRTTI = { 11, &kPartnerRTTI };

// Items: the id says the type where it can.
constexpr uint32_t kAskPartner = 6201;   // type 62 sub 1, effect value 77
constexpr uint32_t kByModel = 18600;     // type 186 sub 0: wants model 61001
constexpr uint32_t kByClass3 = 18603;    // type 186 sub 3: wants a class-3 monster
constexpr uint32_t kFood = 6111;         // type 61, skill of effect kind 1
constexpr uint32_t kDrink = 6112;        // effect kind 2
constexpr uint32_t kExp = 6113;          // effect kind 15
constexpr uint32_t kPlain = 6114;        // effect kind 3: no look
constexpr uint32_t kChangeSkill = 18001; // type 180 naming the tamer skill's code
constexpr uint32_t kLoneChange = 18002;  // type 180 whose code no tamer skill names
constexpr uint32_t kLearn = 6701;        // type 67, teaches skill 7200, partner level 20
constexpr uint32_t kLearnHigh = 6702;    // type 67, partner level 25
constexpr uint32_t kLearnBarred = 6801;  // type 68, restricted to ordinary partners
constexpr uint32_t kTamerBuff = 6301;    // type 63
constexpr uint32_t kBox = 17001;         // type 170
constexpr uint32_t kValued = 17201;      // type 172, money value 250

// These four share type 6101 and differ in one column each, so a refusal can be traced to that
// column. kPotion is the one that must pass whenever the state of the game allows it.
constexpr uint32_t kPotion = 6120;       // type 61, nothing asked
constexpr uint32_t kGroupPotion = 6121;  // type 61, time group 5 (10 s)
constexpr uint32_t kQuestPotion = 6122;  // type 61, quest 77 first
constexpr uint32_t kCalmPotion = 6123;   // type 61, not in battle

constexpr int32_t kHoldSkill = 7300;
constexpr uint32_t kHoldDebuff = 31; // holds at level 2

constexpr int32_t kFoodSkill = 7001;
constexpr int32_t kDrinkSkill = 7002;
constexpr int32_t kExpSkill = 7003;
constexpr int32_t kPlainSkill = 7004;
constexpr int32_t kTaughtSkill = 7200;
constexpr int32_t kOtherSkill = 7201;

constexpr uint32_t kMonsterID = 61001;

// The name matters: the messages about an item carry it as their first text, so the skill item
// cases below expect "item".
CsItemMng::sINFO Item(uint32_t nID, int32_t nType, int32_t nSkill = 0)
{
    CsItemMng::sINFO kItem = tamer_test::ItemRecord(nID, 99, nType);
    kItem.nSkillCode = nSkill;
    std::wcscpy(kItem.szName, L"item");
    return kItem;
}

// Each special item starts from the plain record and sets the one column its check reads. The
// columns have no telling names, so the meaning of each can be seen from the test that uses the
// item.
std::vector<CsItemMng::sINFO> Items()
{
    CsItemMng::sINFO kAsk = Item(kAskPartner, 6201);
    kAsk.nCol18 = 77;
    CsItemMng::sINFO kModel = Item(kByModel, 18600);
    // Holds the model id that the target must have; Monster() gives its record the same 61001.
    kModel.nCol18 = static_cast<int32_t>(kMonsterID);
    CsItemMng::sINFO kLearnItem = Item(kLearn, 6701, kTaughtSkill);
    // The partner level asked for. The fixture's partner is level 20, so this item just passes and
    // the next one, at 25, fails.
    kLearnItem.nCol29 = 20;
    CsItemMng::sINFO kHigh = Item(kLearnHigh, 6701, kOtherSkill);
    kHigh.nCol29 = 25;
    CsItemMng::sINFO kBarred = Item(kLearnBarred, 6801, kOtherSkill);
    // Bars partners that are not of an ordinary evolution type. kHigh leaves this column alone, so
    // a special partner gets past this check there and meets the level check.
    kBarred.nCol59 = 1;
    CsItemMng::sINFO kValuedItem = Item(kValued, 17201);
    kValuedItem.nCol39 = 250;
    CsItemMng::sINFO kGroup = Item(kGroupPotion, 6101);
    // Must match the id of the time group given to m_kItems, or the item would have no cooldown to
    // share.
    kGroup.nTimeGroup = 5;
    CsItemMng::sINFO kQuest = Item(kQuestPotion, 6101);
    // The id of the quest that must come first. The test's quest table gives 77 a title, and the
    // message shows it.
    kQuest.nCol52 = 77;
    CsItemMng::sINFO kCalm = Item(kCalmPotion, 6101);
    kCalm.nCol23 = 1;
    return { kValuedItem, Item(kPotion, 6101), kGroup, kQuest, kCalm, kAsk, kModel, Item(kByClass3, 18603), Item(kFood, 6101, kFoodSkill), Item(kDrink, 6101, kDrinkSkill),
             Item(kExp, 6101, kExpSkill), Item(kPlain, 6101, kPlainSkill), Item(kChangeSkill, 18001, kExpSkill),
             Item(kLoneChange, 18001, kFoodSkill), kLearnItem, kHigh, kBarred, Item(kTamerBuff, 6301, kFoodSkill),
             Item(kBox, 17001) };
}

// The first number of each pair is the effect kind that picks the look. The taught skills have no
// effects, as they are looked up by code alone. The hold skill's second effect carries the hold
// class that makes the debuff stop item use.
std::vector<CsSkillMng::sINFO> Skills()
{
    return { Skill(kFoodSkill, 0.0f, 2, { { 1, 0 } }), Skill(kDrinkSkill, 0.0f, 2, { { 2, 0 } }),
             Skill(kExpSkill, 0.0f, 2, { { 15, 0 } }), Skill(kPlainSkill, 0.0f, 2, { { 3, 0 } }),
             Skill(kTaughtSkill), Skill(kOtherSkill),
             Skill(kHoldSkill, 0.0f, 2, { { 1, 0 }, { 39, cBuffList::kHoldEffectClass } }) };
}

// A character that tells the effects put on it, with their scale.
class LookCharacter : public FakeCharacter
{
public:
    using FakeCharacter::FakeCharacter;
    // The scale goes into the log as text with two decimals, so a float result such as 0.02 × 150
    // compares exactly as "3.00". The log puts the character's name in front, which is why the
    // expected lines begin with "Tamer".
    bool AddEffect(const char* szFile, float fScale, uint32_t dwFlags, bool) override
    {
        char szScale[32];
        std::snprintf(szScale, sizeof(szScale), "%.2f", static_cast<double>(fScale));
        Log(std::string("effect ") + szFile + " " + szScale + " " + std::to_string(dwFlags));
        return true;
    }
};

// A monster of the monster table, made as the world makes it.
class TableMonster : public CMonster
{
public:
    // Looks its record up while it is built, so a MonsterTable holding kMonsterID must already be
    // alive.
    TableMonster()
    {
        sCREATE_INFO kCreate;
        kCreate.dwPropFlags = PF_ANIMATION | PF_EFFECT;
        kCreate.dwLoadOption = CsC_AvObject::kLoadOptionStatBlock;
        InitFromTable(9, kMonsterID, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate, CMonster::ST_IDLE);
    }
    // Runs before the base destructor, so the object is still a complete CMonster while it is
    // taken apart.
    ~TableMonster() override
    {
        PreDelete();
        ResetObject();
    }
};

// Fields not named here are zero. nGrade is what a class item compares: 3 suits item type 18603
// and 2 does not.
CsMonsterMng::sINFO Monster(uint16_t nClass)
{
    CsMonsterMng::sINFO kRecord{};
    kRecord.nID = static_cast<int32_t>(kMonsterID);
    kRecord.nModelId = static_cast<int32_t>(kMonsterID);
    kRecord.fScale = 1.0f;
    kRecord.nGrade = nClass;
    return kRecord;
}

// "QVBase.bin" naming the texts 8, 16 and 17, as g_pBaseMng while it lives.
class NamedTextsTable
{
public:
    // Keeps the old pointer first and replaces it last, once the table has been loaded.
    NamedTextsTable() : m_pSaved(g_pBaseMng)
    {
        test::TableFileWriter kFile;
        // The sections have no tags and are read by position. An empty section therefore still
        // needs its zero count; leaving one out would make the loader take the next section's
        // bytes for it.
        kFile.Count(0).Count(0).Count(0).Count(0); // level bases, map information, jump boosters
        kFile.Record(0.0f).Count(0);               // party value, guild levels
        kFile.Record(CsBaseMng::sLIMIT{});
        const float afPersonStore[3] = { 0.0f, 0.0f, 0.0f };
        kFile.Record(afPersonStore);
        kFile.Count(0).Count(0); // hired shops, fatigue penalties
        // Must equal the number of text records written after it, so a further text means raising
        // this count too.
        kFile.Count(3);
        kFile.Record(int32_t{ 8 }).WideText(L"special").Record(uint32_t{ 100 });
        kFile.Record(int32_t{ 16 }).WideText(L"kind 16").Record(uint32_t{ 100 });
        kFile.Record(int32_t{ 17 }).WideText(L"kind 17").Record(uint32_t{ 100 });
        test::TableFileSet kFiles;
        kFiles.Add("QVBase.bin", kFile.Str());
        kFiles.WriteLoose(m_kDir.Path());
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor. A failed load is reported, and the test goes on.
        EXPECT_TRUE(m_kBase.Load(m_kDir.Narrow().c_str(), FT_FILE));
        g_pBaseMng = &m_kBase;
    }
    ~NamedTextsTable()
    {
        // The global goes back before the table is emptied, so it does not point at a deleted
        // table in between.
        g_pBaseMng = m_pSaved;
        m_kBase.Delete();
    }
    // The global points at the member m_kBase and is restored by the destructor; a copy would
    // restore it a second time.
    NamedTextsTable(const NamedTextsTable&) = delete;
    NamedTextsTable& operator=(const NamedTextsTable&) = delete;

private:
    test::TempDir m_kDir;
    CsBaseMng m_kBase;
    CsBaseMng* m_pSaved;
};

class ItemUseRecordsTest : public testing::Test
{
protected:
    // Puts a tamer and a partner in the world and makes the fixture's own data manager the global
    // one. The tests call m_kData directly, but code reached from it may ask for g_pDataMng, so
    // both must be the same object.
    ItemUseRecordsTest()
    {
        m_kSeam.pTamer = &m_kTamer;
        m_kSeam.pPartner = &m_kPartner;
        m_kSeam.Place(2, m_kTamer);
        m_kSeam.Place(1, m_kPartner);
        m_kHooks.bInventoryShown = true;
        m_kTamer.GetBaseStat()->m_nLevel = 30;
        // Lies between the two level requirements: enough for kLearn (20), too low for kLearnHigh
        // (25).
        m_kPartner.GetBaseStat()->m_nLevel = 20;
        // Chosen to be visible in the level-up look, whose scale is 0.02 × 150 = 3.00, while the
        // food and drink looks stay at 1.00.
        m_kTamer.m_fModelSize = 150.0f;
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        // The tests put items in positions 0 to 4, well inside the 21 open ones.
        m_kData.GetInven().SetOpenSlotCount(21);
        m_nSavedPlayMode = g_nPlayMode;
        g_nPlayMode = 1;
    }
    // The body runs before the members are destroyed, so the global stops pointing at m_kData
    // while that object still exists.
    ~ItemUseRecordsTest() override
    {
        g_pDataMng = m_pSaved;
        g_nPlayMode = m_nSavedPlayMode;
    }

    // Replaces whatever the slot held, so a loop can reuse one position without clearing it first.
    void Give(int32_t nIndex, uint32_t nID, uint32_t nCount = 1)
    {
        m_kData.GetInven().SetSlot(nIndex, tamer_test::ItemStack(nID, nCount));
    }
    uint32_t CountAt(int32_t nIndex) { return m_kData.GetInven().GetSlot(nIndex)->GetCount(); }
    // The id is cut to a signed 16-bit value and widened again, the form OnItemUsed is given. An
    // id whose low half is 0x8000 or more would come out negative.
    int32_t TamerUID() { return static_cast<int16_t>(m_kTamer.GetID()); }
    // The inventory positions the tamer walked up to a target to use, in order.
    std::vector<int32_t> Approached() const
    {
        // The position is the last word of the logged call. The prefix searched for ends in a
        // space, so rfind finds one; a last word that is no number would make stoi throw.
        std::vector<int32_t> kPositions;
        for (const std::string& kLine : m_kSeam.Calls("ApproachAndUseItem "))
            kPositions.push_back(std::stoi(kLine.substr(kLine.rfind(' ') + 1)));
        return kPositions;
    }

    GameEventMng m_kEvents;
    test::GameEventLog m_kFired{ { 270 } };
    // Declared before the characters, because they are built with a reference to its call log;
    // moving it below them would hand them a log that does not exist yet.
    test::FakeCharacters m_kSeam;
    test::FakeWorldHost m_kHooks;
    test::FakeMessageBoxes m_kMessages;
    // The last list is the time group: id 5 with a cooldown of 10 seconds, the one kGroupPotion
    // names.
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items(), {}, { { 5, 0, 10.0 } } } };
    // Tamer skill 40 names kExpSkill. That makes kChangeSkill resolve to a skill, while
    // kLoneChange, linked to kFoodSkill, finds no tamer skill.
    GameTables m_kTables{ Skills(), { TamerSkill(40, kExpSkill) }, { Buff(kHoldDebuff, 2, kHoldSkill, 2) } };
    LookCharacter m_kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", m_kSeam.kCalls };
    FakeCharacter m_kPartner{ kPartnerUserRTTI, 1, 6, L"Partner", m_kSeam.kCalls };
    cResist m_kResist;
    CDataMng m_kData;
    CDataMng* m_pSaved = nullptr;
    int32_t m_nSavedPlayMode = 0;
};

} // namespace

TEST_F(ItemUseRecordsTest, TheGeneralChecksRefuseByFlowHoldBattleQuestAndCooldown)
{
    test::FakeGamePorts kPorts;
    quest_test::sQUEST kQuest;
    kQuest.nID = 77;
    kQuest.kTitle = L"Find the egg";
    quest_test::ScopedQuestTable kQuests({ kQuest });
    cBuffList kPartnerBuffs;
    kPartnerBuffs.Init(&m_kPartner);
    // The seam holds a bare pointer to a list local to this test, so it has to be cleared before
    // the test returns.
    m_kSeam.kBuffList[&m_kPartner] = &kPartnerBuffs;
    struct sCASE
    {
        const char* szName;
        uint32_t nItem;
        bool bUsable;
        std::vector<int> kPrinted;
        std::wstring strText = L"";
        int nFlow = -1;
        bool bHeld = false;
        bool bInBattle = false;
        bool bCooling = false;
    };
    // Each row departs from the plain potion in one respect, and the fields left out keep their
    // defaults. Flow 8 refuses without a word, 10 and 11 refuse with 10004, and 9 does not refuse.
    // The last two rows share a running cooldown: the item in group 5 is refused and the item
    // without that group is not.
    const sCASE kCases[] = {
        { "a plain potion", kPotion, true, {} },
        { "flow 8", kPotion, false, {}, L"", 8 },
        { "flow 10", kPotion, false, { 10004 }, L"", 10 },
        { "flow 11", kPotion, false, { 10004 }, L"", 11 },
        { "flow 9", kPotion, true, {}, L"", 9 },
        { "the partner held at level 2", kPotion, false, { 30455 }, L"", -1, true },
        { "a calm potion in battle", kCalmPotion, false, { 16002 }, L"", -1, false, true },
        { "a quest the table knows", kQuestPotion, false, { 14008 }, L"Find the egg" },
        { "its group cools down", kGroupPotion, false, { 13002 }, L"", -1, false, false, true },
        { "another group's item", kPotion, true, {}, L"", -1, false, false, true },
    };
    for (const sCASE& c : kCases) {
        // A new flow manager for each row, so a flow pushed for one row is not still there in the
        // next.
        CFlowMgr kFlows;
        kFlows.Init();
        if (c.nFlow >= 0) {
            kFlows.PushFlow(c.nFlow);
            kFlows.Update();
        }
        if (c.bHeld)
            kPartnerBuffs.AddBuff(kHoldDebuff, 0, cBuffList::kPermanent, 0, 0);
        // Written for every row, false included, so the battle of one row does not carry over.
        m_kSeam.kInBattle[&m_kTamer] = c.bInBattle;
        if (c.bCooling)
            cData_Inven::StartCooldown(FindRecord(g_pItemMng->GetItemMap(), kGroupPotion));
        std::wstring strText;
        // The text parameter may be null, and a null is recorded as an empty string, the value
        // expected of rows whose message has no text.
        m_kMessages.kOnPrint = [&](int, void* P1) { strText = P1 != nullptr ? static_cast<const wchar_t*>(P1) : L""; };
        m_kMessages.kPrinted.clear();
        kPorts.log.Clear();
        Give(3, c.nItem);

        EXPECT_EQ(m_kData.UseItem(3), c.bUsable) << c.szName;
        EXPECT_EQ(m_kMessages.kPrinted, c.kPrinted) << c.szName;
        EXPECT_EQ(strText, c.strText) << c.szName;
        // Being in battle also brings up a talk besides the printed message; no other refusal here
        // does so.
        EXPECT_EQ(kPorts.log.StartingWith("ShowPelkoTalk"),
                  c.bInBattle ? std::vector<std::string>{ "ShowPelkoTalk 30011" } : std::vector<std::string>{})
            << c.szName;

        // Undoes the state of the row for all rows alike. Without it the hold would refuse the
        // rows that follow, and the running cooldown would last into the next row, far less than
        // 10 seconds later.
        kPartnerBuffs.RemoveBuff(kHoldDebuff);
        g_pItemMng->GetTimeGroup(*FindRecord(g_pItemMng->GetItemMap(), kGroupPotion))->dLastStart =
            CsItemMng::sCOOLDOWN::kLongAgo;
    }
    // kPartnerBuffs ends with this test, while the seam lives on until the fixture is destroyed.
    m_kSeam.kBuffList[&m_kPartner] = nullptr;
}

TEST_F(ItemUseRecordsTest, APartnerItemAsksWithItsEffectValue)
{
    // Starts at a value the item does not have, so an event that never came would show as -1 and
    // not as a wrong number.
    int32_t nAsked = -1;
    // The payload of event 270 is read as a pointer to int32_t and copied at once, while the event
    // is still being handled.
    m_kFired.inspectors = { [&](int nID, void* pPayload) {
        if (nID == 270)
            nAsked = *static_cast<int32_t*>(pPayload);
    } };
    Give(0, kAskPartner);
    m_kData.UseItemByPos(0);
    EXPECT_EQ(nAsked, 77) << "column 18 is the effect value";
}

TEST_F(ItemUseRecordsTest, ATargetItemMatchesTheMonsterByModelOrByClass)
{
    struct sCASE
    {
        uint32_t nItem;
        uint16_t nMonsterClass;
        bool bUsed;
    };
    const sCASE kCases[] = {
        { kByModel, 1, true },   // effect code 18600: the monster's model is the effect value
        { kByClass3, 3, true },  // 18603: a class-3 monster
        { kByClass3, 2, false }, // 18603 on a class-2 monster: 11101
    };
    for (const sCASE& c : kCases) {
        // Built before the monster, which reads its record from it, and destroyed after it, since
        // locals go in reverse order. The class changes with the row, so the table is made anew
        // each time.
        tamer_test::MonsterTable kMonsters({ Monster(c.nMonsterClass) });
        TableMonster kMonster;
        // A monster without a record would make every later check meaningless, so the test stops
        // here.
        ASSERT_NE(kMonster.GetMonsterRecord(), nullptr);
        m_kHooks.pTarget = &kMonster;
        m_kMessages.kPrinted.clear();
        // Approached() reads the whole call log, so the walk of an earlier row has to be cleared
        // or it would be counted again.
        m_kSeam.kCalls.clear();
        Give(0, c.nItem);
        m_kData.UseItemByPos(0);
        if (c.bUsed) {
            EXPECT_TRUE(m_kMessages.kPrinted.empty()) << c.nItem << " on class " << c.nMonsterClass;
            // A match sends the tamer walking to the target with inventory position 0; a mismatch
            // prints 11101 and no walk begins.
            EXPECT_EQ(Approached(), std::vector<int32_t>{ 0 }) << c.nItem << " on class " << c.nMonsterClass;
        } else {
            EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 11101 }) << c.nItem << " on class " << c.nMonsterClass;
            EXPECT_TRUE(Approached().empty()) << c.nItem << " on class " << c.nMonsterClass;
        }
        // The monster dies at the end of this pass, so the host must not keep pointing at it.
        m_kHooks.pTarget = nullptr;
    }
}

TEST_F(ItemUseRecordsTest, TheAnswerShowsTheLookOfTheItemsSkillOnItsUser)
{
    struct sCASE
    {
        uint32_t nItem;
        std::vector<std::string> kLook;
    };
    // The lists are compared whole, so the order counts: the level-up sound comes before its
    // effect. An empty list means that nothing at all was logged.
    const sCASE kCases[] = {
        { kFood, { "Tamer effect System/Food.nif 1.00 16" } },
        { kDrink, { "Tamer effect System/DG.nif 1.00 16" } },
        // 0.02 times the tamer's model size (150) and scale (1).
        { kExp, { "Tamer sound Game\\Character_levelup_01.wav", "Tamer effect System/levelup.nif 3.00 16" } },
        { kPlain, {} },
        // A tamer skill item shows the skill its tamer skill names; without one, nothing.
        { kChangeSkill, { "Tamer sound Game\\Character_levelup_01.wav", "Tamer effect System/levelup.nif 3.00 16" } },
        { kLoneChange, {} },
    };
    for (const sCASE& c : kCases) {
        m_kSeam.kCalls.clear();
        // Two units, so that one is left to count: the answer takes a single unit, also for items
        // that show no look.
        Give(0, c.nItem, 2);
        // Called directly, in place of the server's answer, with the id of the user and the
        // position of the item.
        m_kData.OnItemUsed(TamerUID(), 0);
        EXPECT_EQ(m_kSeam.kCalls, c.kLook) << c.nItem;
        EXPECT_EQ(CountAt(0), 1u) << c.nItem;
    }
}

TEST_F(ItemUseRecordsTest, APartnerSkillItemIsCheckedBeforeItAsks)
{
    NamedTextsTable kTexts;
    struct sCASE
    {
        uint32_t nItem;
        int32_t nBattle;
        int32_t nKind;
        bool bKnowsTaught;
        int nMessage;
        std::wstring strText; // the message's first text
    };
    // The rows show the order of the checks. The texts of message 30684 come from the table above:
    // kinds 16 and 17 use their own text, and kind 12 falls back to text 8, "special". Kind 5
    // counts as ordinary. Battle state 1 still lets the item ask; state 3 does not.
    const sCASE kCases[] = {
        { kLearn, 3, 0, false, 13006, L"" },           // between battle states
        { kLearn, 0, 0, true, 30682, L"" },            // the skill is known
        { kLearnBarred, 0, 16, false, 30684, L"kind 16" },
        { kLearnBarred, 0, 17, false, 30684, L"kind 17" },
        { kLearnBarred, 0, 12, false, 30684, L"special" },
        { kLearnHigh, 0, 16, false, 30683, L"item" },  // unrestricted, partner level 20 below 25 (the general
                                                       // checks speak first when used from the bag)
        { kLearnBarred, 0, 5, false, 30680, L"item" }, // an ordinary partner
        { kLearn, 1, 0, false, 30680, L"item" },
    };
    for (const sCASE& c : kCases) {
        m_kSeam.kBattleState[&m_kPartner] = c.nBattle;
        m_kSeam.kEvolutionType[&m_kPartner] = c.nKind;
        // A new list for each row, so the taught skill learned in one row is unknown again in the
        // next.
        cSkillList kPartnerSkills;
        m_kSeam.kSkillList[&m_kPartner] = &kPartnerSkills;
        if (c.bKnowsTaught)
            kPartnerSkills.AddSkill(kTaughtSkill, 0);
        // Known in every row, which shows that knowing some other skill does not bring message
        // 30682.
        kPartnerSkills.AddSkill(kFoodSkill, 0);
        std::wstring strText;
        m_kMessages.kOnPrint = [&](int, void* P1) {
            strText = P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"";
        };
        m_kMessages.kPrinted.clear();
        m_kMessages.kBoxValues.clear();
        // The answer is true just when the confirmation 30680 was put up. The 4 is the item's
        // position, which the box carries along.
        EXPECT_EQ(m_kData.CheckSkillItem(*FindRecord(g_pItemMng->GetItemMap(), c.nItem), 4), c.nMessage == 30680)
            << c.nItem << " kind " << c.nKind;
        EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ c.nMessage }) << c.nItem << " kind " << c.nKind;
        EXPECT_EQ(strText, c.strText) << c.nItem << " kind " << c.nKind;
        // The box must remember the position, since the use is sent later, from its answer. A
        // refusal leaves no box value behind.
        if (c.nMessage == 30680)
            EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 4 }) << c.nItem << " kind " << c.nKind;
        else
            EXPECT_TRUE(m_kMessages.kBoxValues.empty()) << c.nItem << " kind " << c.nKind;
        // Takes the pointer out before the list it points to goes out of scope.
        m_kSeam.kSkillList.kOf.erase(&m_kPartner);
    }

    // Used from the bag the item is checked the same way; the box's answer sends the use.
    m_kSeam.kBattleState[&m_kPartner] = 0;
    m_kMessages.kPrinted.clear();
    Give(4, kLearn);
    m_kData.UseItemByPos(4);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30680 });
    // Asking has no cost yet: the unit is still there and the position is free until the player
    // answers.
    EXPECT_EQ(CountAt(4), 1u);
    EXPECT_FALSE(m_kData.IsLockedPos(4));
}

TEST_F(ItemUseRecordsTest, BuffAndBoxItemsGoStraightToTheServer)
{
    // Without a game connection the use applies at once: the item is used up.
    for (const uint32_t nItem : { kTamerBuff, kBox }) {
        m_kMessages.kPrinted.clear();
        // With two units, the one left shows that a single unit was used up and that the slot was
        // not simply emptied.
        Give(0, nItem, 2);
        m_kData.UseItemByPos(0);
        // Unlike the partner skill items, these put up no question and no refusal on the way.
        EXPECT_TRUE(m_kMessages.kPrinted.empty()) << nItem;
        EXPECT_EQ(CountAt(0), 1u) << nItem;
        EXPECT_FALSE(m_kData.IsLockedPos(0)) << nItem;
    }
}

TEST_F(ItemUseRecordsTest, AValuedItemsAnswerPaysItsMoneyValueForTheWholeStack)
{
    // The payment is measured against the money held before, so the test does not depend on what a
    // new inventory starts with.
    const int64_t nMoney = m_kData.GetInven().GetMoney().GetTotal();
    Give(2, kValued, 3);
    // Locks the position by hand, as a use waiting for its answer would; the answer has to release
    // it even though the slot ends up empty.
    m_kData.LockPos(2);
    m_kData.OnItemUsed(TamerUID(), 2);
    // 3 × 250 = 750. The whole stack goes in one answer, whereas the other items lose one unit per
    // use.
    EXPECT_EQ(m_kData.GetInven().GetMoney().GetTotal(), nMoney + 750) << "3 × the money value of column 39";
    EXPECT_FALSE(m_kData.GetInven().HasItem(2));
    EXPECT_FALSE(m_kData.IsLockedPos(2));
}
