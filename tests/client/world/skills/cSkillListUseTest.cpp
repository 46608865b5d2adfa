// Using a skill of the player's lists: the common refusals, the attack and party skills, the tamer-skill
// path with its windows, and the tamer's basic actions, against a connected game client whose frames
// the loopback server reads back.
#include "SkillUseTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/world/characters/CItem.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/characters/CPelko.h"
#include "client/world/skills/KeyedTamerSkill.h"
#include "client/world/skills/SkillUse.h"
#include "client/world/skills/SkillUseSteps.h"

#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>

#include <string>
#include <vector>

using namespace skill_use_test;
using test::PayloadBuilder;

namespace {

// Type numbers of the frames the client sends; ExpectNext checks them together with the payload.
constexpr uint16_t kTypePartnerAction = 1120;
constexpr uint16_t kTypeTamerAction = 1327;
constexpr uint16_t kTypeRest = 1069;
constexpr uint16_t kTypeRideOff = 1326;
constexpr uint16_t kTypeChangePartner = 1041;
constexpr uint16_t kTypeJump = 1329;

// kHereMap is the one map in every area record below and kOtherMap is in none, so changing the
// world's map flips the outcome of an area rule.
constexpr uint16_t kHereMap = 100;
constexpr uint16_t kOtherMap = 200;

// Skill codes by kind.
constexpr int32_t kParty = 3101;          // kind 22, range 500, item flag (no count)
constexpr int32_t kPartyNoItem = 3102;    // kind 22 without the item flag
constexpr int32_t kPartnerAttack = 3001;  // kind 17, range 2 body radii
constexpr int32_t kHighStat = 3201;       // kind 17, base stat minimum 50
constexpr int32_t kAttack = 4001;         // kind 18, tamer skill 21
constexpr int32_t kAttackOnly = 4002;     // kind 51, tamer skill 22, allowed only on map 100
constexpr int32_t kAttackNotHere = 4003;  // kind 51, tamer skill 23, refused on map 100
constexpr int32_t kRequest = 5001;        // kind 12, tamer skill 31, use type 2
constexpr int32_t kBooster = 5002;        // kind 24, tamer skill 32, use type 3/1, effect 9801
constexpr int32_t kSummon = 5003;         // kind 55, tamer skill 33, use type 3/3
constexpr int32_t kSelfRequest = 5004;    // kind 13, tamer skill 34, use type 2
constexpr int32_t kNoTamerRecord = 5009;  // kind 12 without a tamer-skill record

// With range kind 2 the range is a plain distance. With kind 1 it is a multiple of the body
// radius, so a range of 2 with a radius of 150 reaches 300.
CsSkillMng::sINFO KindSkill(int32_t nCode, uint16_t nKind, float fRange = 0.0f, uint16_t nRangeKind = 2)
{
    CsSkillMng::sINFO kSkill = world_test::Skill(nCode, 0.0f, nRangeKind);
    kSkill.nCol30 = nKind;
    kSkill.fRange = fRange;
    return kSkill;
}

// One skill for each path through UseSkill. Cooldowns are all 0 here, so a test that needs a
// cooling skill sets the entry's times itself.
std::vector<CsSkillMng::sINFO> Skills()
{
    std::vector<CsSkillMng::sINFO> kSkills;
    for (int32_t nCode = 1000001; nCode <= 1000008; ++nCode)
        kSkills.push_back(world_test::Skill(nCode, 0.0f, 0));
    CsSkillMng::sINFO kParty22 = KindSkill(kParty, 22, 500.0f);
    // Without this flag a kind 22 skill is refused silently, which is what kPartyNoItem is for.
    kParty22.nItemRequire = 1;
    kSkills.push_back(kParty22);
    kSkills.push_back(KindSkill(kPartyNoItem, 22, 500.0f));
    kSkills.push_back(KindSkill(kPartnerAttack, 17, 2.0f, 1));
    CsSkillMng::sINFO kStat = KindSkill(kHighStat, 17, 100.0f);
    kStat.nRequiredValue = 50;
    kSkills.push_back(kStat);
    kSkills.push_back(KindSkill(kAttack, 18, 300.0f));
    CsSkillMng::sINFO kOnly = KindSkill(kAttackOnly, 51, 300.0f);
    // The name is passed along with message 30555 when an area rule refuses the skill.
    wcscpy(kOnly.szName, L"Blast");
    kSkills.push_back(kOnly);
    CsSkillMng::sINFO kNotHere = KindSkill(kAttackNotHere, 51, 300.0f);
    wcscpy(kNotHere.szName, L"Storm");
    kSkills.push_back(kNotHere);
    kSkills.push_back(KindSkill(kRequest, 12));
    kSkills.push_back(KindSkill(kBooster, 24));
    kSkills.push_back(KindSkill(kSummon, 55));
    kSkills.push_back(KindSkill(kSelfRequest, 13));
    kSkills.push_back(KindSkill(kNoTamerRecord, 12));
    return kSkills;
}

// The use type and subtype choose the path: 2 sends a request, 3/1 opens window 85 with nEffect as
// its value, and 3/3 opens window 131. A nonzero area kind also switches the area rule on: 1
// refuses the listed maps, 2 allows the listed maps alone.
CsSkillMng::sTAMER_SKILL Tamer(uint16_t nIndex, int32_t nCode, uint16_t nUseType, int32_t nSubType,
                               uint16_t nAreaKind = 0, int32_t nEffect = 0)
{
    CsSkillMng::sTAMER_SKILL kTamerSkill = world_test::TamerSkill(nIndex, nCode);
    kTamerSkill.nCol3 = nUseType;
    kTamerSkill.nCol4 = nSubType;
    kTamerSkill.nCol6 = nEffect;
    kTamerSkill.nAreaRule = nAreaKind != 0 ? 1 : 0;
    kTamerSkill.nAreaKind = nAreaKind;
    return kTamerSkill;
}

// The index is that of the tamer skill the record belongs to, so a tamer skill with an area kind
// needs an Area with the same number. The other fields stay zero.
CsSkillMng::sAREA_CHECK Area(int32_t nIndex)
{
    CsSkillMng::sAREA_CHECK kArea{};
    kArea.nIndex = nIndex;
    kArea.aMapId[0] = kHereMap;
    return kArea;
}

// A test picks a target through m_kHooks, sets the answers of m_kSeam and calls UseTamer or
// UsePartner. The outcome is then read from three places: the printed message numbers, the ordered
// call log and the frames that reach the server.
class SkillUseTest : public test::ReadyGameConnectionTest
{
protected:
    SkillUseTest()
        : m_kTables(Skills(),
                    { Tamer(21, kAttack, 2, 1), Tamer(22, kAttackOnly, 2, 1, 2), Tamer(23, kAttackNotHere, 2, 1, 1),
                      Tamer(31, kRequest, 2, 0), Tamer(32, kBooster, 3, 1, 2, 9801), Tamer(33, kSummon, 3, 3, 2),
                      Tamer(34, kSelfRequest, 2, 0) },
                    {}, {}, { Area(22), Area(23), Area(32), Area(33) })
    {
    }

    void SetUp() override
    {
        // The base class goes first because it sets up the connection that the skills send over.
        test::ReadyGameConnectionTest::SetUp();
        m_pSavedData = g_pDataMng;
        // Skill use reads pending requests and mercenary records through this global, so it has to
        // point at the data the tests change.
        g_pDataMng = &m_kData;
        m_nSavedPlayMode = g_nPlayMode;
        g_nPlayMode = 1;
        m_dSavedTime = g_dGameTime;
        g_dGameTime = 1000.0;
        m_kWorld.nMapID = kHereMap;
        SetSkillUseAnswers(m_kSeam);
        // The seam's calls go into the same log as the characters' own lines, so a test can check
        // the order across both.
        m_kSeam.kOnCall = [this](const std::string& kCall) { m_kLog.push_back(kCall); };
        m_kSeam.pTamer = &m_kTamer;
        m_kSeam.pPartner = &m_kPartner;
        m_kSeam.kStateFlags[&m_kTamer] = &m_kFlags;
        m_kTamer.SetLevel(10);
        m_kPartner.SetLevel(10);
        // Three open slots give eight basic actions at 0 to 7, so the tamer skills added next
        // stand at 8 to 14 in the order of their numbers.
        m_kTamerList.BuildTamerList(&m_kTamer, nullptr, 3);
        for (int32_t nIndex : { 21, 22, 23, 31, 32, 33, 34 })
            m_kTamerList.AddTamerSkill(nIndex, 0, 0);
        // There is no creature record, so the four skills added by code make up the partner's
        // list, from index 0 on.
        m_kPartnerList.BuildPartnerList(&m_kPartner, nullptr);
        for (int32_t nCode : { kParty, kPartyNoItem, kPartnerAttack, kHighStat })
            m_kPartnerList.AddSkill(nCode, 0);
        // Tests compare the whole log, so anything written during the setup must be gone.
        m_kLog.clear();
    }
    void TearDown() override
    {
        // The globals are put back before the members go away; g_pDataMng would otherwise point at
        // a destroyed m_kData.
        g_dGameTime = m_dSavedTime;
        g_nPlayMode = m_nSavedPlayMode;
        g_pDataMng = m_pSavedData;
        test::ReadyGameConnectionTest::TearDown();
    }

    // A code that is not in the list leads to an index UseSkill refuses with 0, so a mistyped code
    // looks just like a refusal.
    uint8_t UseTamer(int32_t nCode) { return m_kTamerList.UseSkill(m_kTamerList.FindSkillCode(nCode)); }
    uint8_t UsePartner(int32_t nCode) { return m_kPartnerList.UseSkill(m_kPartnerList.FindSkillCode(nCode)); }
    // Nothing was printed, logged or sent.
    void ExpectNothing()
    {
        EXPECT_TRUE(printed->kPrinted.empty());
        EXPECT_TRUE(m_kLog.empty()) << (m_kLog.empty() ? "" : m_kLog.front());
        ExpectNothingBeforeMarker();
    }
    void ExpectTamerRequest(uint16_t nIndex) { ExpectNext(kTypeTamerAction, PayloadBuilder().U32(nIndex).Data()); }
    // The payload is the partner's id in 16 bits, its form key in 8, the skill code in 32 and the
    // target's id in 16, in that order.
    void ExpectPartnerAction(int32_t nCode, uint16_t nTarget)
    {
        ExpectNext(kTypePartnerAction, PayloadBuilder()
                                           .U16(static_cast<uint16_t>(m_kPartner.GetID()))
                                           .U8(m_kSeam.kFormKey(&m_kPartner))
                                           .I32(nCode)
                                           .U16(nTarget)
                                           .Data());
    }

    // Comes before the characters and the seam since they write into it: it is built first and
    // destroyed last.
    std::vector<std::string> m_kLog;
    world_test::GameTables m_kTables;
    // Gives the models a body radius of 150, from which ranges of kind 1 are worked out.
    OneModelTable m_kModels{ 0, 150.0f };
    CDataMng m_kData;
    test::FakeWorld m_kWorld;
    test::FakeInterfaceHost m_kInterface;
    test::FakeCharacters m_kSeam; // its lines go into m_kLog too
    test::FakeWorldHost m_kHooks;
    Character m_kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", m_kLog };
    Character m_kPartner{ kPartnerUserRTTI, 1, 6, L"Partner", m_kLog };
    Character m_kSecond{ kPartnerUserRTTI, 1, 7, L"Second", m_kLog };
    Character m_kMonster{ world_test::kMonsterRTTI, 4, 9, L"Monster", m_kLog };
    Character m_kRival{ world_test::kPartnerRTTI, 1, 8, L"Rival", m_kLog };
    cStateFlags m_kFlags;
    cSkillList m_kTamerList;
    cSkillList m_kPartnerList;
    CDataMng* m_pSavedData = nullptr;
    int32_t m_nSavedPlayMode = 0;
    double m_dSavedTime = 0.0;
};

// --- refusals ---

TEST_F(SkillUseTest, RefusalsChangeNothing)
{
    // Each case carries its own use as a function, so it can set a state and undo it before the
    // next case runs.
    struct sCASE
    {
        const char* szWhat;
        std::function<uint8_t()> kUse;
        std::vector<int> kPrinted;
    };
    // With a target present the attack would otherwise go through, so a 0 comes from the state
    // under test and not from a missing target.
    m_kHooks.pTarget = &m_kMonster;
    const sCASE kCases[] = {
        { "a dead owner does nothing",
          [this]() {
              m_kTamer.m_bDie = 1;
              const uint8_t n = UseTamer(kAttack);
              // Undone before returning, because the cases after this one share the same tamer.
              m_kTamer.m_bDie = 0;
              return n;
          },
          {} },
        { "an index at the count does nothing",
          [this]() { return m_kTamerList.UseSkill(m_kTamerList.GetCount()); }, {} },
        { "an index of -1 does nothing", [this]() { return m_kTamerList.UseSkill(-1); }, {} },
        { "a base stat below the minimum does nothing", [this]() { return UsePartner(kHighStat); },
          {} },
        { "a pending partner skill request refuses the tamer with 30015",
          [this]() {
              // A request waiting for its answer is enough to refuse the tamer's skill; ResetAll
              // then clears it for the later cases.
              m_kData.GetServerSync().SendRequest(cData_ServerSync::EVOLUTION_RUNNING, 0);
              const uint8_t n = UseTamer(kAttack);
              m_kData.GetServerSync().ResetAll();
              return n;
          },
          { 30015 } },
    };
    for (const sCASE& kCase : kCases) {
        printed->kPrinted.clear();
        EXPECT_EQ(kCase.kUse(), 0) << kCase.szWhat;
        EXPECT_EQ(printed->kPrinted, kCase.kPrinted) << kCase.szWhat;
        EXPECT_TRUE(m_kLog.empty()) << kCase.szWhat;
    }
    // Frames are checked once for all the cases together, since none of them may send anything.
    ExpectNothingBeforeMarker();
}

TEST_F(SkillUseTest, ACooldownRefusesWithAClientButNotWithout)
{
    const int32_t nStay = m_kTamerList.FindSkillCode(1000002);
    cSkillList::sSKILL* pStay = m_kTamerList.GetSkill(nStay);
    // 0.1 s of the 0.2 s have passed, so the entry is still cooling, and it stays so for the
    // offline use further down because the clock does not move.
    pStay->dCoolStart = g_dGameTime - 0.1; // 0.2 s cooldown
    EXPECT_EQ(m_kTamerList.UseSkill(nStay), 0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 13002 });
    EXPECT_TRUE(m_kLog.empty());

    printed->kPrinted.clear();
    cSkillList::sSKILL* pAttack = m_kPartnerList.GetSkill(m_kPartnerList.FindSkillCode(kPartnerAttack));
    // An entry added by code has length 0 and cannot cool, so both values are set: 2 s long and
    // half over.
    pAttack->dCoolLength = 2.0;
    pAttack->dCoolStart = g_dGameTime - 1.0;
    EXPECT_EQ(UsePartner(kPartnerAttack), 0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 13002 });
    EXPECT_TRUE(ports->log.Has("ShowPelkoTalk 13002")) << "the partner says it too";

    printed->kPrinted.clear();
    cSkillList::sSKILL* pPickUp = m_kTamerList.GetSkill(m_kTamerList.FindSkillCode(1000004));
    pPickUp->dCoolStart = g_dGameTime - 0.5;
    EXPECT_EQ(UseTamer(1000004), 0);
    EXPECT_TRUE(printed->kPrinted.empty()) << "the automatic pick-up is refused silently";

    // The null client stands for offline play. The pointer is put back right after the call, ahead
    // of the checks, because the fixture still needs its connection.
    cCliGame* pGame = net::g_pGame;
    net::g_pGame = nullptr;
    const uint8_t nOffline = m_kTamerList.UseSkill(nStay);
    net::g_pGame = pGame;
    EXPECT_EQ(nOffline, 1) << "offline the cooldown is not checked";
    EXPECT_EQ(m_kLog, (std::vector<std::string>{ "SetOrderTimer Partner -100000000", "SetPartnerOrder Partner 1 none" }));
    EXPECT_TRUE(printed->kPrinted.empty());
}

// --- the partner's skill on a party member (kind 22) ---

TEST_F(SkillUseTest, APartySkillReachesExactlyItsRange)
{
    int32_t nPartyAnswer = 0;
    // The game asks through an event whether a character is in the party, and the listener answers
    // by writing into the query. Going through nPartyAnswer lets the test change the answer
    // midway.
    struct sLISTENER
    {
        int32_t* pAnswer;
        void On(void* pPayload) { static_cast<CPelko::sNAME_COLOR_QUERY*>(pPayload)->nResult = *pAnswer; }
    } kListener{ &nPartyAnswer };
    g_pGameEventMng->AddEvent(GE_PARTNER_NAME_COLOR, &kListener, &sLISTENER::On);

    EXPECT_EQ(UsePartner(kParty), 0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 16001 }) << "no target in the target window";

    m_kHooks.pTargetWindowObject = &m_kRival;
    // Exactly 500 away, at the edge of the range, which still counts as inside; 501 further down
    // does not.
    m_kRival.SetPos(500.0f, 0.0f, 0.0f);
    printed->kPrinted.clear();
    EXPECT_EQ(UsePartner(kParty), 0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 17004 }) << "not a party member and not the partner";

    nPartyAnswer = 1;
    printed->kPrinted.clear();
    EXPECT_EQ(UsePartner(kParty), 1);
    // The frame names the target of the target window, not the one of pTarget, which is not set in
    // this test.
    ExpectPartnerAction(kParty, static_cast<uint16_t>(m_kRival.GetID()));

    m_kRival.SetPos(501.0f, 0.0f, 0.0f);
    EXPECT_EQ(UsePartner(kParty), 0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 17005 });

    // 300 and 400 on the two ground axes again make a distance of 500. The target is in range, so
    // 14009 is due to its death alone.
    m_kRival.SetPos(300.0f, 0.0f, 400.0f);
    m_kRival.m_bDie = 1;
    printed->kPrinted.clear();
    EXPECT_EQ(UsePartner(kParty), 0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 14009 });

    m_kRival.m_bDie = 0;
    printed->kPrinted.clear();
    EXPECT_EQ(UsePartner(kPartyNoItem), 0);
    EXPECT_TRUE(printed->kPrinted.empty());
    ExpectNothingBeforeMarker();
    // The listener lives on this function's stack, so it must be unregistered before the test
    // returns or the event would call into dead memory.
    g_pGameEventMng->DeleteEventHandler(GE_PARTNER_NAME_COLOR, &kListener);
}

// --- attack skills ---

TEST_F(SkillUseTest, WithoutATargetAnAttackSkillShows16001)
{
    EXPECT_EQ(UseTamer(kAttack), 0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 16001 });
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(SkillUseTest, ARidingTamerDismountsAndAttacksWithItsSkillIndex)
{
    m_kHooks.pTarget = &m_kMonster;
    // kOther is the answer for every character without one of its own, so the tamer counts as
    // riding.
    m_kSeam.kRiding.kOther = true;
    const int32_t nIndex = m_kTamerList.FindSkillCode(kAttack);
    EXPECT_EQ(m_kTamerList.UseSkill(nIndex), 1);
    // The dismount comes before the attack. The skill number passed on is the list index minus 7:
    // kAttack stands at 8 behind eight basic actions, so 1 is expected.
    EXPECT_EQ(m_kLog, (std::vector<std::string>{ "EndRide Tamer", "SetMoveTarget Tamer none",
                                                 "SetSkillAttack Tamer Monster 300 " + std::to_string(nIndex - 7) + " 1",
                                                 "SetCurrentTamerSkill Tamer 21", "StartTamerAction Tamer 1" }));
    // The dismount is a request to the server: it is marked as pending and sent as a frame without
    // payload.
    EXPECT_TRUE(m_kData.GetServerSync().IsPending(cData_ServerSync::RIDE_OFF));
    ExpectNext(kTypeRideOff, {});
}

TEST_F(SkillUseTest, APartnerAttackSkillOrdersThePartnerAndWalksTheTamer)
{
    m_kHooks.pTarget = &m_kMonster;
    const int32_t nIndex = m_kPartnerList.FindSkillCode(kPartnerAttack);
    EXPECT_EQ(m_kPartnerList.UseSkill(nIndex), 1);
    // The partner's skill goes by its plain list index, 2 here, without the shift used for the
    // tamer. The partner gets its orders before the tamer starts walking.
    EXPECT_EQ(m_kLog, (std::vector<std::string>{
                          "SetSkillAttack Partner Monster 300 " + std::to_string(nIndex) + " 0",
                          "SetPartnerOrder Partner 3 Monster", "SetMoveTarget Tamer none",
                          "TamerWalkToward Tamer Monster 1500" }))
        << "the range is two body radii of 150; the tamer walks within at least 1500";
    ExpectNothingBeforeMarker();
}

TEST_F(SkillUseTest, InPlayModeTwoOwnTeamPartnersAreNotAttackable)
{
    g_nPlayMode = 2;
    // The partner's team is the one the target's is compared with, so both must be set for the two
    // to count as the same side.
    m_kSeam.kTeam[&m_kPartner] = 1;
    m_kSeam.kTeam[&m_kRival] = 1;
    EXPECT_FALSE(IsAttackableTarget(&m_kRival));
    EXPECT_TRUE(IsAttackableTarget(&m_kMonster));
    m_kSeam.kTeam[&m_kRival] = 2;
    EXPECT_TRUE(IsAttackableTarget(&m_kRival));
    // In play mode 4 even the monster, which could be attacked a moment ago, is refused.
    g_nPlayMode = 4;
    EXPECT_FALSE(IsAttackableTarget(&m_kMonster));

    g_nPlayMode = 2;
    m_kSeam.kTeam[&m_kRival] = 1;
    m_kHooks.pTarget = &m_kRival;
    EXPECT_EQ(UseTamer(kAttack), 0);
    EXPECT_TRUE(printed->kPrinted.empty());
    EXPECT_TRUE(m_kLog.empty());
    m_kHooks.pTarget = &m_kMonster;
    EXPECT_EQ(UseTamer(kAttack), 1);
    // On foot in play mode 2 the tamer gets an attack target and an order for the partner, not the
    // SetSkillAttack seen in the riding test.
    EXPECT_EQ(m_kLog, (std::vector<std::string>{ "SetAttackTarget Tamer Monster", "SetPartnerOrder Tamer 3 Monster" }));
}

TEST_F(SkillUseTest, InPlayModeTwoTheAreaRuleRefusesWithTheSkillName)
{
    g_nPlayMode = 2;
    m_kHooks.pTarget = &m_kMonster;
    std::vector<std::wstring> kNames;
    // The message's first parameter is a wide string with the skill name. It is copied during the
    // print, so the later check does not depend on the pointer.
    printed->kOnPrint = [&kNames](int, void* P1) {
        kNames.push_back(P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"");
    };
    // The map decides each refusal: skill 22 may be used on map 100 alone and is tried on 200, and
    // skill 23 is barred from map 100 and is tried there.
    m_kWorld.nMapID = kOtherMap;
    EXPECT_EQ(UseTamer(kAttackOnly), 0) << "rule 2 off its maps";
    m_kWorld.nMapID = kHereMap;
    EXPECT_EQ(UseTamer(kAttackNotHere), 0) << "rule 1 on its maps";
    EXPECT_EQ(printed->kPrinted, (std::vector<int>{ 30555, 30555 }));
    EXPECT_EQ(kNames, (std::vector<std::wstring>{ L"Blast", L"Storm" }));
    EXPECT_TRUE(m_kLog.empty());
    ExpectNothingBeforeMarker();
}

// --- the tamer-skill path ---

TEST_F(SkillUseTest, ATamerSkillRequestWaitsForNpcWindowsToClose)
{
    PlainWindowManager kWindows;
    // While this window is open the request is held back without a message; the same use goes
    // through once it is closed.
    ASSERT_NE(kWindows.Manager().OpenWindow(55), nullptr);
    EXPECT_EQ(UseTamer(kRequest), 0);
    ExpectNothingBeforeMarker();
    kWindows.Manager().CloseWindow(55);
    EXPECT_EQ(UseTamer(kRequest), 1);
    ExpectTamerRequest(31);
    EXPECT_EQ(UseTamer(kSelfRequest), 1) << "kind 13, use type 2: the request at once";
    ExpectTamerRequest(34);
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(SkillUseTest, ATamerSkillWithoutItsTamerSkillRecordDoesNothing)
{
    // The code is in the skill table and now in the list, so the use gets past both look-ups and
    // stops at the missing tamer-skill record.
    m_kTamerList.AddSkill(kNoTamerRecord, 0);
    EXPECT_EQ(UseTamer(kNoTamerRecord), 0);
    ExpectNothing();
}

TEST_F(SkillUseTest, SkillAnimationsPlayOnTheTamerAndItsPartner)
{
    struct sCASE
    {
        int32_t nTamerAni;
        int32_t nPartnerAni;
        bool bPartner;
        std::vector<std::string> kPlayed;
    };
    // An animation number of 0 means none, and each side is judged by itself: a missing tamer
    // animation does not hold back the partner's.
    const sCASE kCases[] = {
        { 901401, 901402, true, { "Tamer play 901401", "Partner play 901402" } },
        { 0, 901402, true, { "Partner play 901402" } },
        { 901401, 0, true, { "Tamer play 901401" } },
        { 901401, 901402, false, { "Tamer play 901401" } }, // no partner: its animation is skipped
    };
    for (const sCASE& kCase : kCases) {
        m_kLog.clear();
        m_kSeam.pPartner = kCase.bPartner ? &m_kPartner : nullptr;
        PlaySkillAnis(kCase.nTamerAni, kCase.nPartnerAni);
        EXPECT_EQ(m_kLog, kCase.kPlayed) << kCase.nTamerAni << " " << kCase.nPartnerAni << " " << kCase.bPartner;
    }
}

TEST_F(SkillUseTest, TheJumpBoosterSkillOpensItsWindow)
{
    PlainWindowManager kWindows;
    // Use type 3/1 opens window 85 and sends nothing yet. The server hears of the skill when
    // SendKeyedTamerSkill runs.
    EXPECT_EQ(UseTamer(kBooster), 1);
    ASSERT_NE(kWindows.Window(85), nullptr);
    EXPECT_EQ(kWindows.Window(85)->nOpenValue, 9801);
    EXPECT_EQ(m_kTamerList.GetLastOpened(), 32) << "the tamer skill index";
    int32_t nKept = 0;
    ASSERT_TRUE(m_kTamerList.FindKeyedSkill(kKeyedSkillTeleport, nKept));
    EXPECT_EQ(nKept, kBooster) << "the teleport list's kind holds the skill that opened it";
    ExpectNothingBeforeMarker();

    // Closing the list tells the server the skill's tamer-skill index and forgets the kind.
    m_kSeam.kSkillList[&m_kTamer] = &m_kTamerList;
    SendKeyedTamerSkill(kKeyedSkillTeleport);
    // The list keeps the skill code 5002, but the frame carries the tamer skill index 32.
    ExpectNext(kTypeJump, PayloadBuilder().U32(32).Data());
    EXPECT_FALSE(m_kTamerList.FindKeyedSkill(kKeyedSkillTeleport, nKept));
}

TEST_F(SkillUseTest, TheJumpBoosterSkillKeepsNothingWhenItOpensNoList)
{
    int32_t nKept = 0;
    {
        // This manager makes window 131 alone, so opening 85 gives null. The use still returns 1,
        // but no skill is kept, since no list exists that could report back. The inner block ends
        // the manager before the next one is made.
        test::PlainWindowManager<131> kNoList; // a manager that cannot make the list
        EXPECT_EQ(UseTamer(kBooster), 1);
        EXPECT_EQ(kNoList.Manager().GetWindow(85), nullptr);
        EXPECT_FALSE(m_kTamerList.FindKeyedSkill(kKeyedSkillTeleport, nKept)) << "no list to tell the server";
        // Back to -1, so the check at the end shows that the two later uses left the value alone.
        m_kTamerList.SetLastOpened(-1);
    }

    PlainWindowManager kWindows;
    m_kWorld.nMapID = kOtherMap;
    EXPECT_EQ(UseTamer(kBooster), 0) << "area rule 2 off its maps";
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 30555 });
    EXPECT_EQ(kWindows.Window(85), nullptr);

    m_kWorld.nMapID = kHereMap;
    // Opened directly, the window has the value 0; a second opening by the skill would leave 9801
    // in it.
    ASSERT_NE(kWindows.Manager().OpenWindow(85), nullptr);
    EXPECT_EQ(UseTamer(kBooster), 1);
    EXPECT_EQ(kWindows.Window(85)->nOpenValue, 0) << "the list already shown is not opened again";
    EXPECT_FALSE(m_kTamerList.FindKeyedSkill(kKeyedSkillTeleport, nKept));
    EXPECT_EQ(m_kTamerList.GetLastOpened(), -1);
    ExpectNothingBeforeMarker();
}

TEST_F(SkillUseTest, TheSummonSkillClosesTheNamingDialogAndOpensTheSummonWindow)
{
    PlainWindowManager kWindows;
    const int32_t nIndex = m_kTamerList.FindSkillCode(kSummon);
    EXPECT_EQ(m_kTamerList.UseSkill(nIndex), 1);
    EXPECT_EQ(m_kInterface.kCalls, std::vector<std::string>{ "delete dialog 2" });
    ASSERT_NE(kWindows.Window(131), nullptr);
    EXPECT_TRUE(kWindows.Window(131)->IsShowWindow());
    EXPECT_EQ(m_kHooks.pSummonWindow, kWindows.Window(131)) << "kept as the current summon window";
    // This path stores the list index, 13 here, and not the tamer skill index 33, unlike the
    // booster skill, which stores 32.
    EXPECT_EQ(m_kTamerList.GetLastOpened(), nIndex) << "the entry index";
    ExpectNothingBeforeMarker();
}

// --- the basic actions ---

TEST_F(SkillUseTest, TheThirdMercenaryChangeIsListedWithThreeOpenSlots)
{
    for (int32_t nOpen : { 2, 3 }) {
        m_kData.GetTactics().SetOpenSlotCount(nOpen);
        cSkillList kList;
        // Without the third argument the number of open slots comes from the tactics data behind
        // g_pDataMng, which is why the test sets it there.
        kList.BuildTamerList(&m_kTamer, nullptr);
        EXPECT_EQ(kList.IsValidIndex(kList.FindSkillCode(1000008)), nOpen == 3) << nOpen << " open slots";
    }
}

TEST_F(SkillUseTest, CallingThePartnersLetsTheNearOnesFollow)
{
    m_kSeam.apMorePartners[0] = &m_kSecond;
    // The limit lies between 2599 and 2601. The near partner gets order 0 and the far one order 1,
    // and each stands on a different ground axis, so both axes have to count.
    m_kPartner.SetPos(2599.0f, 0.0f, 0.0f);
    m_kSecond.SetPos(0.0f, 2601.0f, 0.0f);
    EXPECT_EQ(UseTamer(1000001), 1);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{ "SetPartnerOrder Partner 0 none", "SetPartnerOrder Second 1 none" }));
    EXPECT_EQ(m_kTamerList.GetSkill(m_kTamerList.FindSkillCode(1000001))->dCoolStart, g_dGameTime);
}

TEST_F(SkillUseTest, AttackingWithoutATargetShows16001)
{
    EXPECT_EQ(UseTamer(1000003), 0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 16001 });
    // A refused use must not start the cooldown, or the player would have to wait after an attack
    // that did not happen.
    EXPECT_EQ(m_kTamerList.GetSkill(m_kTamerList.FindSkillCode(1000003))->dCoolStart, cSkillList::kNeverUsed);
}

TEST_F(SkillUseTest, PickingUpIsRefusedWhileRiding)
{
    m_kSeam.kRiding.kOther = true;
    EXPECT_EQ(UseTamer(1000004), 0);
    // Riding is refused with a message, unlike a pick-up that is cooling down, which is refused
    // silently.
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 30014 });
    EXPECT_EQ(m_kTamerList.GetSkill(m_kTamerList.FindSkillCode(1000004))->dCoolStart, cSkillList::kNeverUsed);
}

TEST_F(SkillUseTest, PickingUpMakesTheNearestItemTheMoveTarget)
{
    // An item id in the item table; it shares its number with the skill kRequest, but the two are
    // looked up in different tables.
    constexpr int32_t kBoxItem = 5001;
    test::GameTables kItems{ { { kBoxItem, 100, L"box" } }, {}, 0, 0 };
    m_kWorld.bTerrain = true;
    m_kWorld.kTerrain = { 0.0f, 0.0f, 4000.0f, 4000.0f };
    CItemTable kTable;
    kTable.InitDefault();
    CItemTable* pSaved = g_pDropItemMng;
    // The pick-up searches this global table, so the test's own table takes its place until the
    // end.
    g_pDropItemMng = &kTable;
    CItem* pNear = CItemTable::NewItem();
    // The tamer stands at the origin, so this item is exactly 1500 away and just in reach, while
    // the other, at 1501, is not.
    EXPECT_TRUE(pNear->Init(3, kBoxItem, 1500, 0, nullptr, 0));
    kTable.Insert(3, pNear);
    CItem* pFar = CItemTable::NewItem();
    EXPECT_TRUE(pFar->Init(4, kBoxItem, 0, 1501, nullptr, 0));
    kTable.Insert(4, pFar);

    EXPECT_EQ(UseTamer(1000004), 1);
    EXPECT_EQ(m_kSeam.kMoveTarget(&m_kTamer), pNear) << "the one within 1500";
    EXPECT_EQ(m_kLog.size(), 2u) << "the move target and the walk";
    cSkillList::sSKILL* pEntry = m_kTamerList.GetSkill(m_kTamerList.FindSkillCode(1000004));
    EXPECT_EQ(pEntry->dCoolStart, g_dGameTime);

    // The first use started the cooldown. Without this reset the second would be refused for
    // cooling and would not reach the check for a tamer already on its way.
    pEntry->dCoolStart = cSkillList::kNeverUsed;
    m_kLog.clear();
    EXPECT_EQ(UseTamer(1000004), 1);
    EXPECT_TRUE(m_kLog.empty()) << "already walking to pick it up";
    // The table is emptied while it is still the global one, and the earlier table is put back
    // afterwards.
    kTable.Destroy();
    g_pDropItemMng = pSaved;
}

TEST_F(SkillUseTest, ChangingToAMercenaryPassesItsChecksInOrder)
{
    sCHAR_INFO kRecord{};
    kRecord.kType.SetTypeID(31001);
    cSkillList::sSKILL* pEntry = m_kTamerList.GetSkill(m_kTamerList.FindSkillCode(1000005));

    // Three obstacles are met in turn: a flagged form gives 30511, a shop in preparation 30058 and
    // an empty mercenary record 13007. Each is lifted before the next try, so the messages also
    // show the order of the checks.
    m_kSeam.kFormFlagged.kOther = true;
    EXPECT_EQ(UseTamer(1000005), 0);
    m_kSeam.kFormFlagged.kOther = false;
    m_kFlags.Set(cStateFlags::SHOP_PREPARE);
    EXPECT_EQ(UseTamer(1000005), 0);
    m_kFlags.Set(0);
    EXPECT_EQ(UseTamer(1000005), 0);
    EXPECT_EQ(printed->kPrinted, (std::vector<int>{ 30511, 30058, 13007 }));
    EXPECT_EQ(pEntry->dCoolStart, cSkillList::kNeverUsed);

    m_kData.GetTactics().SetRecord(0, kRecord);
    printed->kPrinted.clear();
    // With a record present the use gets past those checks and starts the cooldown, and is then
    // refused because the partner is not loaded. A refusal this late does cost the cooldown.
    EXPECT_EQ(UseTamer(1000005), 0) << "the change check refuses a partner that is not loaded";
    EXPECT_EQ(pEntry->dCoolStart, g_dGameTime) << "the cooldown starts once nothing is pending";
    EXPECT_FALSE(m_kData.GetServerSync().IsPending(cData_ServerSync::PARTNER_CHANGE));

    m_kPartner.MarkLoaded();
    // The refused try left the entry cooling, so it is reset; otherwise the next use would fail
    // for that reason.
    pEntry->dCoolStart = cSkillList::kNeverUsed;
    EXPECT_EQ(UseTamer(1000005), 1);
    EXPECT_TRUE(m_kData.GetServerSync().IsPending(cData_ServerSync::PARTNER_CHANGE));
    // Record 0 goes out as 1, so the number in the frame counts from 1.
    ExpectNext(kTypeChangePartner, PayloadBuilder().U8(1).Data());
}

TEST_F(SkillUseTest, RestingStopsBothAndSendsTheRequest)
{
    const int32_t nIndex = m_kTamerList.FindSkillCode(1000007);
    cSkillList::sSKILL& kEntry = *m_kTamerList.GetSkill(nIndex);
    const CsSkillMng::sINFO& kSkill = *kEntry.pSkill;
    // Built by hand to call the basic action directly. UseSkill turns a dead owner away silently
    // beforehand, so the action's own message 20050 cannot be reached through the list.
    const SkillUse::sUSE kUse{ m_kTamerList, nIndex, kEntry, kSkill, &m_kTamer };

    m_kTamer.m_bDie = 1;
    EXPECT_EQ(SkillUse::RunBasicAction(kUse), 0);
    EXPECT_EQ(m_kTamerList.UseSkill(nIndex), 0) << "through the list a dead owner gets nothing";
    m_kTamer.m_bDie = 0;
    m_kSeam.kInBattle.kOther = true;
    EXPECT_EQ(UseTamer(1000007), 0);
    m_kSeam.kInBattle.kOther = false;
    // The partner's walk alone is enough to refuse the rest, although the tamer is standing still.
    m_kSeam.kWalkingPath[&m_kPartner] = true;
    EXPECT_EQ(UseTamer(1000007), 0);
    m_kSeam.kWalkingPath.kOf.clear();
    // Four refusals leave three messages, because the dead owner's use through the list prints
    // nothing.
    EXPECT_EQ(printed->kPrinted, (std::vector<int>{ 20050, 16002, 20068 }));
    ExpectNothingBeforeMarker();

    EXPECT_EQ(UseTamer(1000007), 1);
    // Both are stopped, the tamer first, and the rest request has no payload.
    EXPECT_EQ(m_kLog, (std::vector<std::string>{ "Tamer stop", "Partner stop" }));
    ExpectNext(kTypeRest, {});
    EXPECT_EQ(kEntry.dCoolStart, g_dGameTime);
}

} // namespace
