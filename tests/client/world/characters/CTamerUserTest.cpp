// The player's tamer: its stat block, portal entry, the partner's comments, the skill time-out, the
// charge sound, expiry, the camera's auto-turn, the interaction at a path's end and the manager's own
// tamer.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "PelkoTestSupport.h"
#include "SceneTestSupport.h"
#include "TamerTestSupport.h"
#include "WorldTestSupport.h"

#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/QuickSlot.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cGameCharacter.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeCursorHost.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakePelkoTalk.h"
#include "support/client/FakeWorld.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "support/net/game/FixedServerClock.h"

#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

using world_test::EventRecorder;
using world_test::ScopedPlayMode;
using world_test::ScopedCharMng;

// The route of a test's walking tamer: only its address is used (the default path finder neither reads
// nor frees it).
struct CsPathRoute
{
    int nUnused = 0;
};

namespace {

constexpr float kPi = 3.1415927f;

// A path finder that answers one remaining route length.
class LengthPathFinder : public CsC_PathFinder
{
public:
    float GetRemainingLength(const CsPathRoute*) override { return fRemaining; }
    // Tests set this to place the route length just below or just above a bound.
    float fRemaining = 0.0f;
};

// The fake world with a portal the tamer stands in (or not), the regions, weather and a path finder.
class TamerWorld : public test::FakeWorld
{
public:
    // Ignores the position and answers with pPortal, so a test moves the tamer in and out of a
    // portal by changing one pointer. The radius is kept for checking.
    const void* PickPortal(const NiPoint3&, float fRadius) override
    {
        fLastRadius = fRadius;
        return pPortal;
    }
    CsC_PathFinder& GetPathFinder() override { return kFinder; }
    // The scripted region answers, one per query, then "no change".
    int32_t GetMapRegion(float, float, sMAP_REGION& kOut) override
    {
        // With the script used up, kOut is left untouched and the region reads as none.
        if (kRegions.empty())
            return CTamerUser::kNoRegion;
        // The entry is copied out before the erase, which destroys the element and would leave a
        // reference to it dangling.
        const auto [nRegion, kRegion] = kRegions.front();
        kRegions.erase(kRegions.begin());
        kOut = kRegion;
        return nRegion;
    }
    void SetWeatherEffect(int32_t nEffect, int32_t nIntensity) override { kWeather.emplace_back(nEffect, nIntensity); }
    bool IsLineFree(int32_t, int32_t, int32_t, int32_t) override { return bLineFree; }

    const void* pPortal = nullptr;
    std::vector<std::pair<int32_t, sMAP_REGION>> kRegions;
    std::vector<std::pair<int32_t, int32_t>> kWeather;
    bool bLineFree = true;
    // Starts at -1, a value no real radius has, so it stands out when PickPortal was not called.
    float fLastRadius = -1.0f;
    LengthPathFinder kFinder;
};

// The player's tamer with an animation, path and effect property, loaded at once on request.
class TestTamerUser : public CTamerUser
{
public:
    // InitTamer runs in the constructor body, when the members exist and the overrides below are
    // in effect. Animations played during creation are therefore already recorded, and a test that
    // wants a clean list has to clear it.
    explicit TestTamerUser(uint32_t nIDX = 1)
    {
        sCREATE_INFO kCreate;
        kCreate.dwPropFlags = 0x1121;
        kCreate.dwLoadOption = 0x1111;
        InitTamer(nIDX, 80001, 0.0f, 0.0f, 0.0f, 0.0f, L"Taichi", &kCreate, 0);
    }
    // The planted route is taken away first, because it is a member of this object and the path
    // property must not keep its address. The teardown runs in this destructor, while the
    // overrides and the recorded lists still exist.
    ~TestTamerUser() override
    {
        Stop();
        PreDelete();
        ResetObject();
    }

    // Notes the request and then lets the real method run, so the list holds what was asked for,
    // whether or not the base plays it.
    void SetAnimation(int32_t nAniID, float fSpeed) override
    {
        kAnimations.push_back(nAniID);
        CTamerUser::SetAnimation(nAniID, fSpeed);
    }
    void Update(float fDeltaTime, int32_t nFull) override
    {
        // Keeps the flag that tells a full update from a reduced one; the simplified-tamers test
        // reads it.
        kFullUpdates.push_back(nFull);
        CTamerUser::Update(fDeltaTime, nFull);
    }
    int32_t Render() override
    {
        ++nRenders;
        return CTamerUser::Render();
    }
    // Puts the tamer in the loaded state without reading a model: an empty root node is enough.
    // The smart pointer member keeps that node alive alongside the tamer.
    void MarkLoaded()
    {
        m_spRoot = new NiNode;
        m_pNode->SetNode(m_spRoot, 0, false);
        m_nLoadState = kLoadedState;
    }
    // A route is planted on the path property, so the tamer counts as walking.
    void Walk() { CsC_GetPathProp(this)->GetRoute().pPath = &m_kRoute; }
    // Clears just the pointer. The route is a member, so there is nothing to free.
    void Stop() { CsC_GetPathProp(this)->GetRoute().pPath = nullptr; }

    std::vector<int32_t> kAnimations;
    std::vector<int32_t> kFullUpdates;
    int32_t nRenders = 0;

private:
    CsPathRoute m_kRoute;
    NiPointer<NiNode> m_spRoot;
};

} // namespace

// --- the stat block ---

TEST(CTamerUserStat, StartsAtTheLargestValues)
{
    // 2147483647 is the largest int32_t. With maxima that high, a gauge set before its real
    // maximum arrives is not cut down; the first value is the exception and starts at 0.
    CTamerUser::sUSER_STAT kStat(nullptr);
    EXPECT_EQ(kStat.GetMaxHP(), 2147483647);
    EXPECT_EQ(kStat.GetMaxKV(), 2147483647);
    EXPECT_EQ(kStat.GetHP(), 2147483647);
    EXPECT_EQ(kStat.GetKV(), 2147483647);
    EXPECT_EQ(kStat.GetValue3(), 2147483647);
    EXPECT_EQ(kStat.GetExp(), 2147483647);
    EXPECT_EQ(kStat.GetFirst(), 0);
}

// Each case gets a new stat block with the same starting values, applies one change and reads one
// value back, so the cases do not depend on their order.
TEST(CTamerUserStat, AddersClampToTheirMaxima)
{
    struct sCase
    {
        const char* szWhat;
        // The lambdas in the table capture nothing, which is what lets them convert to plain
        // function pointers.
        void (*fnApply)(CTamerUser::sUSER_STAT&);
        int32_t (*fnRead)(const CTamerUser::sUSER_STAT&);
        int32_t nExpected;
    };
    // Starting from HP 60 of 100, KV 40 of 50 and value 3 at 30: 60 + 80 = 140 is cut to 100, 60 -
    // 80 is raised to 0, and 40 - 25 stays 15. SetValue3 cuts 250 to 100, yet AddValue3 has no
    // upper bound and gives 30 + 500 = 530.
    const sCase kCases[] = {
        { "gauge 1 past its maximum", [](CTamerUser::sUSER_STAT& s) { s.AddHP(80); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetHP(); }, 100 },
        { "gauge 1 below zero", [](CTamerUser::sUSER_STAT& s) { s.AddHP(-80); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetHP(); }, 0 },
        { "gauge 2 past its maximum", [](CTamerUser::sUSER_STAT& s) { s.AddKV(80); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetKV(); }, 50 },
        { "gauge 2 down", [](CTamerUser::sUSER_STAT& s) { s.AddKV(-25); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetKV(); }, 15 },
        { "the first value is bound by max gauge 2", [](CTamerUser::sUSER_STAT& s) { s.AddFirst(70); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetFirst(); }, 50 },
        { "the first value not below zero", [](CTamerUser::sUSER_STAT& s) { s.AddFirst(-1); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetFirst(); }, 0 },
        { "max gauge 1 not below zero", [](CTamerUser::sUSER_STAT& s) { s.AddMaxHP(-500); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetMaxHP(); }, 0 },
        { "value 3 at most max gauge 1", [](CTamerUser::sUSER_STAT& s) { s.SetValue3(250); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetValue3(); }, 100 },
        { "value 3 added without a bound", [](CTamerUser::sUSER_STAT& s) { s.AddValue3(500); },
          [](const CTamerUser::sUSER_STAT& s) { return s.GetValue3(); }, 530 },
    };
    for (const sCase& kCase : kCases) {
        CTamerUser::sUSER_STAT kStat(nullptr);
        // The maxima go in before the gauges, so the gauges are set against the real bounds and
        // not the huge starting ones.
        kStat.SetMaxHP(100);
        kStat.SetMaxKV(50);
        kStat.SetHP(60);
        kStat.SetGauge2(40);
        kStat.SetValue3(30);
        kCase.fnApply(kStat);
        EXPECT_EQ(kCase.fnRead(kStat), kCase.nExpected) << kCase.szWhat;
    }
}

// 50 of 200 and 10 of 40 both give 0.25. Value 3 is divided by the HP maximum, 100 / 200 = 0.5,
// and not by the KV maximum, which would give 2.5.
TEST(CTamerUserStat, RatesAreOverTheirMaxima)
{
    CTamerUser::sUSER_STAT kStat(nullptr);
    kStat.SetMaxHP(200);
    kStat.SetMaxKV(40);
    kStat.SetHP(50);
    kStat.SetGauge2(10);
    kStat.SetValue3(100);
    EXPECT_FLOAT_EQ(kStat.GetHPRate(), 0.25f);
    EXPECT_FLOAT_EQ(kStat.GetKVRate(), 0.25f);
    EXPECT_FLOAT_EQ(kStat.GetValue3Rate(), 0.5f);
}

TEST(CTamerUser, InitialisationGivesTheUserStatBlockAndFollowsThePartner)
{
    // The world is declared before the tamer in these tests so that it is still there when the
    // tamer's destructor runs its teardown.
    test::FakeWorld kWorld;
    TestTamerUser kTamer;
    EXPECT_EQ(kTamer.GetClassID(), CHAR_CLASS_TAMER_USER);
    ASSERT_NE(kTamer.GetUserStat(), nullptr);
    EXPECT_EQ(kTamer.GetUserStat()->GetMaxHP(), 2147483647);
    EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_FOLLOW);
    EXPECT_TRUE(kTamer.IsUrgentLoad());
    // The player's tamer answers to both casts, so code that handles tamers in general also meets
    // this one.
    EXPECT_EQ(AsTamerUser(&kTamer), &kTamer);
    EXPECT_NE(AsTamer(&kTamer), nullptr) << "the player's tamer is a tamer";
}

// --- portals ---

TEST(CTamerUser, EntersAPortalOncePerEntry)
{
    // The tamer remembers the portal it stands in and fires when that changes from none to one.
    // The steps in, still in, out and in again give 1, 1, 1 and 2 events.
    TamerWorld kWorld;
    EventRecorder kEvents({ GE_PORTAL_MOVE });
    TestTamerUser kTamer;
    kTamer.MarkLoaded();
    kTamer.SetBoundRadius(42.0f);
    kTamer.Walk();
    // Any address does as a portal, since it is handed over as a const void pointer; the value of
    // the integer is not read.
    int nPortal = 0;

    kWorld.pPortal = &nPortal;
    kTamer.CheckPortal();
    EXPECT_EQ(kEvents.kFired.size(), 1u) << "entering";
    // The search radius is the tamer's bound radius, not a fixed reach.
    EXPECT_FLOAT_EQ(kWorld.fLastRadius, 42.0f);
    kTamer.CheckPortal();
    EXPECT_EQ(kEvents.kFired.size(), 1u) << "standing inside fires nothing more";
    kWorld.pPortal = nullptr;
    // This check with no portal is needed: it clears the remembered portal, and without it the
    // next entry would count as standing inside.
    kTamer.CheckPortal();
    EXPECT_EQ(kTamer.GetPortal(), nullptr) << "left";
    kWorld.pPortal = &nPortal;
    kTamer.CheckPortal();
    EXPECT_EQ(kEvents.kFired.size(), 2u) << "re-entering fires again";
}

// Checks the two conditions one at a time: walking but not loaded, then loaded but standing, then
// both. A refused check must not remember the portal either, or the last step would fire nothing.
TEST(CTamerUser, PortalsWaitForAWalkingLoadedTamer)
{
    TamerWorld kWorld;
    EventRecorder kEvents({ GE_PORTAL_MOVE });
    TestTamerUser kTamer;
    int nPortal = 0;
    kWorld.pPortal = &nPortal;

    kTamer.Walk();
    kTamer.CheckPortal();
    EXPECT_TRUE(kEvents.kFired.empty()) << "not loaded";
    kTamer.MarkLoaded();
    kTamer.Stop();
    kTamer.CheckPortal();
    EXPECT_TRUE(kEvents.kFired.empty()) << "standing still";
    kTamer.Walk();
    kTamer.CheckPortal();
    EXPECT_EQ(kEvents.kFired.size(), 1u);
}

TEST(CTamerUser, APortalMoveUnderWayKeepsTheTamerOutOfPortals)
{
    TamerWorld kWorld;
    EventRecorder kEvents({ GE_PORTAL_MOVE });
    TestTamerUser kTamer;
    kTamer.MarkLoaded();
    kTamer.Walk();
    int nPortal = 0;
    kWorld.pPortal = &nPortal;
    // The settings object installs itself while it lives; the one before comes back after it.
    struct sSAVED
    {
        // Declared before kResist and therefore destroyed after it, so the old settings pointer is
        // written back last.
        sSAVED() : pSaved(g_pResist) {}
        ~sSAVED() { g_pResist = pSaved; }
        cResist* pSaved;
    } kSaved;
    cResist kResist;

    // The portal state in the settings blocks interactions and portal checks alike. Clearing it is
    // all that is needed for the same portal to fire.
    kResist.SetPortalState(true);
    EXPECT_FALSE(kTamer.CanInteract());
    kTamer.CheckPortal();
    EXPECT_TRUE(kEvents.kFired.empty()) << "a portal move is under way";
    kResist.SetPortalState(false);
    EXPECT_TRUE(kTamer.CanInteract());
    kTamer.CheckPortal();
    EXPECT_EQ(kEvents.kFired.size(), 1u);
}

// --- the partner's comments ---

TEST(CTamerUser, PartnerCommentsOnTheConditionValue)
{
    test::FakeWorld kWorld;
    test::FakePelkoTalk kPartner;
    TestTamerUser kTamer;
    CTamerUser::sUSER_STAT* pStat = kTamer.GetUserStat();
    pStat->SetMaxHP(100);
    pStat->SetValue3(10);
    // The comment value is what the last check saw. Setting it to the current value makes the
    // first step a step without change.
    kTamer.SetCommentValue(10);

    struct sStep
    {
        int32_t nValue;
        int32_t nState;
        std::vector<int> kTalks;
    };
    // The expected talks add up from step to step. With a maximum of 100 the rises to 20, 50 and
    // 90 bring 50015, 50016 and 50017. The drop from 50 to 45 brings 50019, and the further drop
    // to 40 adds nothing because the state is already CS_FELL.
    const sStep kSteps[] = {
        { 10, CTamerUser::CS_START, {} },
        { 20, CTamerUser::CS_LOW, { 50015 } },
        { 50, CTamerUser::CS_MIDDLE, { 50015, 50016 } },
        { 45, CTamerUser::CS_FELL, { 50015, 50016, 50019 } },
        { 40, CTamerUser::CS_FELL, { 50015, 50016, 50019 } },
        { 90, CTamerUser::CS_HIGH, { 50015, 50016, 50019, 50017 } },
    };
    for (const sStep& kStep : kSteps) {
        pStat->SetValue3(kStep.nValue);
        kTamer.UpdateComments();
        EXPECT_EQ(kTamer.GetCommentState(), kStep.nState) << "value " << kStep.nValue;
        EXPECT_EQ(kPartner.TalkIDs(), kStep.kTalks) << "value " << kStep.nValue;
        // The seen value moves on even when the partner stays silent, so the next step is compared
        // with the latest value.
        EXPECT_EQ(kTamer.GetCommentValue(), kStep.nValue);
    }
}

TEST(CTamerUser, BattleCommentRepeatsEveryTenSeconds)
{
    test::FakeWorld kWorld;
    // The battle comment is timed by this clock, starting at 1000, so the test controls the wait
    // exactly.
    test::FakeClientClock kClock(1000);
    test::FakePelkoTalk kPartner;
    TestTamerUser kTamer;
    CTamerUser::sUSER_STAT* pStat = kTamer.GetUserStat();
    pStat->SetMaxHP(100);
    pStat->SetValue3(50);
    // The value stays at 50 throughout, which leaves the battle flag as the sole cause of the
    // comments.
    kTamer.SetCommentValue(50);

    pStat->m_bBattle = 1;
    kTamer.UpdateComments();
    EXPECT_EQ(kPartner.TalkIDs(), std::vector<int>({ 50018 }));
    kClock.uNow = 10999;
    kTamer.UpdateComments();
    EXPECT_EQ(kPartner.kTalks.size(), 1u) << "9999 ms later";
    // 11000 - 1000 = 10000 ms, and the bound is inclusive: one millisecond earlier nothing was
    // said.
    kClock.uNow = 11000;
    kTamer.UpdateComments();
    EXPECT_EQ(kPartner.TalkIDs(), std::vector<int>({ 50018, 50018 }));
    // Leaving battle counts as a fall: the state becomes CS_FELL and 50019 is said although the
    // value did not move.
    pStat->m_bBattle = 0;
    kTamer.UpdateComments();
    EXPECT_EQ(kPartner.TalkIDs(), std::vector<int>({ 50018, 50018, 50019 }));
    EXPECT_EQ(kTamer.GetCommentState(), CTamerUser::CS_FELL);
}

TEST(CTamerUser, CommentsWithoutAMaximumTakeARateOfZero)
{
    test::FakeWorld kWorld;
    test::FakePelkoTalk kPartner;
    TestTamerUser kTamer;
    CTamerUser::sUSER_STAT* pStat = kTamer.GetUserStat();
    // With a maximum of 0 a plain division would have no valid result, so the rate is taken as 0
    // and falls in the low band.
    pStat->SetMaxHP(0);
    // Value 3 starts at 2147483647 and AddValue3 has no upper bound, so adding the negative of
    // that lands exactly on 0.
    pStat->AddValue3(-2147483647); // 0
    // A remembered value of -5 makes the current 0 look like a rise, which is what prompts a
    // comment at all.
    kTamer.SetCommentValue(-5);
    kTamer.UpdateComments();
    EXPECT_EQ(kPartner.TalkIDs(), std::vector<int>({ 50015 }));
}

// --- skills ---

TEST(CTamerUser, UnansweredSkillRequestEndsAfterFiveSeconds)
{
    // A request is stamped with the client clock when it is made and given up 5000 ms later.
    // Giving up undoes everything the request had set: the use and pending flags, the action and
    // the control locks.
    test::FakeWorld kWorld;
    test::FakeClientClock kClock(1000);
    test::FakeMessageBoxes kMessages;
    TestTamerUser kTamer;
    ASSERT_TRUE(kTamer.UseSkill(2, 0x4005));
    EXPECT_TRUE(kTamer.IsSkillInUse());
    EXPECT_TRUE(kTamer.IsSkillPending());
    EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_SKILL);
    EXPECT_TRUE(kTamer.IsControlLocked(0));
    // UseSkill is checked for slot 0 above; locking every slot by hand makes the loop at the end
    // show that the time-out frees them all.
    kTamer.SetAllControlLocks(1);

    kClock.uNow = 5999;
    // The frame time is 0 in both updates, so the time-out has to come from the clock and not from
    // added-up frame times.
    kTamer.Update(0.0f, 1);
    EXPECT_TRUE(kMessages.kPrinted.empty()) << "4999 ms: still waiting";
    // Sent at 1000, so 6000 is exactly 5000 ms later and already counts as too late.
    kClock.uNow = 6000;
    kTamer.Update(0.0f, 1);
    EXPECT_EQ(kMessages.kPrinted, std::vector<int>({ 30015 }));
    EXPECT_FALSE(kTamer.IsSkillInUse());
    EXPECT_FALSE(kTamer.IsSkillPending());
    EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_NONE);
    for (int32_t i = 0; i < CsC_AvObject::kControlSlots; ++i)
        EXPECT_FALSE(kTamer.IsControlLocked(i)) << "slot " << i;
    // An answer that comes after the time-out finds no waiting request and is refused.
    EXPECT_FALSE(kTamer.OnSkillResult(1, 0)) << "no request waits any more";
}

TEST(CTamerUser, ChargeSoundFollowsTheEvolutionType)
{
    struct sCase
    {
        int32_t nType;
        const char* szFile;
    };
    // Several types share a file: 5 and 13 use the second, 8 and 16 the fourth. The types that
    // answer null have no charge sound, so a caller must check before playing.
    const sCase kCases[] = {
        { 2, nullptr },
        { 3, "\\KV_Charge01.wav" },
        { 5, "\\KV_Charge02.wav" },
        { 6, "\\KV_Charge03.wav" },
        { 8, "\\KV_Charge04.wav" },
        { 10, nullptr },
        { 13, "\\KV_Charge02.wav" },
        { 16, "\\KV_Charge04.wav" },
        { 17, nullptr },
        { 18, nullptr },
    };
    for (const sCase& kCase : kCases) {
        const char* szFile = CTamerUser::ChargeSoundFile(kCase.nType);
        if (kCase.szFile == nullptr)
            EXPECT_EQ(szFile, nullptr) << "type " << kCase.nType;
        else
            EXPECT_STREQ(szFile, kCase.szFile) << "type " << kCase.nType;
    }
}

// --- expiry ---

TEST(CTamerUser, ExpiryIsTenSecondsPastTheServerTimeAndNeverOffline)
{
    test::FakeWorld kWorld;
    TestTamerUser kTamer;
    // The server time 1000 is stored as 1000 + 10 = 1010. Zero is kept as 0 and not turned into
    // 10, because it stands for no expiry.
    kTamer.SetExpireTime(1000);
    EXPECT_EQ(kTamer.GetExpireTime(), 1010u);
    kTamer.SetExpireTime(0);
    EXPECT_EQ(kTamer.GetExpireTime(), 0u) << "0: none";
    EXPECT_FALSE(kTamer.IsExpired()) << "without a game connection";
}

// --- the camera's auto-turn ---

TEST(CTamerUser, CameraTurnsBehindOnlyInFixedViewAndOnALongEnoughPath)
{
    // Each case sets up one camera position and one remaining route length, then counts the turns
    // the camera was asked for.
    struct sCase
    {
        const char* szWhat;
        uint32_t nFixed;
        // An offset of pi puts the camera directly behind the tamer, and pi / 2 puts it at the
        // side.
        float fCameraOffset; // camera heading minus the tamer's heading
        float fRemaining;
        bool bTurns;
    };
    // Behind (offset pi): f = 0, so the path must exceed 2000. Beside (offset pi/2): f = pi/2, so the
    // path must exceed (pi - f) x 800 / pi + 500 = 900.
    const sCase kCases[] = {
        { "free view", 0, kPi / 2.0f, 5000.0f, false },
        { "behind, short", 1, kPi, 1999.0f, false },
        { "behind, long", 1, kPi, 2001.0f, true },
        { "beside, below the bound", 1, kPi / 2.0f, 899.0f, false },
        { "beside, above the bound", 1, kPi / 2.0f, 901.0f, true },
    };
    for (const sCase& kCase : kCases) {
        TamerWorld kWorld;
        test::FakeCameraView kCamera;
        cResist kResist;
        kResist.m_AccountC.nCameraFixed = kCase.nFixed;
        // A base speed of 1 makes the expected turn speed easy to read as 1 plus the share from
        // the angle.
        kResist.m_AccountC.fCameraRotationSpeed = 1.0f;
        TestTamerUser kTamer;
        // The auto-turn looks at the remaining route, so the tamer has to have one.
        kTamer.Walk();
        kWorld.kFinder.fRemaining = kCase.fRemaining;
        // The first call is there to learn the heading for this direction. Its camera turns are
        // thrown away before the camera is placed relative to that heading and the same call is
        // made for the check.
        kTamer.SetDestRotByDir(1.0f, 0.0f, 0.0f);
        const float fHeading = kTamer.GetDestRot();
        kCamera.kTurns.clear();
        kCamera.fCameraHeading = fHeading + kCase.fCameraOffset;
        kTamer.SetDestRotByDir(1.0f, 0.0f, 0.0f);
        // Asserted, because the lines below read the first turn.
        ASSERT_EQ(kCamera.kTurns.size(), kCase.bTurns ? 1u : 0u) << kCase.szWhat;
        if (!kCase.bTurns)
            continue;
        // The angle still to turn also sets the speed: from the side it is pi / 2, giving 1 +
        // 1.5708 x 0.5, about 1.785; from behind it is 0 and the speed stays 1.
        const float fTurn = std::fabs(kCase.fCameraOffset - kPi);
        EXPECT_NEAR(kCamera.kTurns[0].fYaw, fHeading + kPi, 1e-5f) << kCase.szWhat;
        EXPECT_NEAR(kCamera.kTurns[0].fSpeed, 1.0f + fTurn * 0.5f, 1e-5f) << kCase.szWhat;
    }
}

// --- the end of a path ---

TEST(CTamerUser, ReachedItemWithTheInventoryLockedKeepsTheTarget)
{
    test::FakeWorld kWorld;
    test::FakeMessageBoxes kMessages;
    ScopedCharMng kScope;
    // The global inventory owner is swapped for a local one and put back at the end, before kData
    // is destroyed.
    CDataMng* pSaved = g_pDataMng;
    CDataMng kData;
    g_pDataMng = &kData;
    kData.LockPos(3);
    TestTamerUser kTamer;
    world_test::TestCharacter* pItem = kScope.Make(CHAR_CLASS_ITEM, 3, 3);
    pItem->m_vPos = NiPoint3(100.0f, 0.0f, 0.0f);
    // A new tamer starts with ACT_FOLLOW; it is set to ACT_NONE so the path's end is treated as
    // reaching a target.
    kTamer.SetAction(CTamerUser::ACT_NONE);
    kTamer.SetActionTarget(pItem);

    // With the inventory locked the tamer prints message 30490 and keeps the target, but starts no
    // pick-up.
    kTamer.OnPathDropped();
    EXPECT_EQ(kMessages.kPrinted, std::vector<int>({ 30490 }));
    EXPECT_EQ(kTamer.GetActionTarget(), pItem) << "kept for the next try";
    EXPECT_EQ(kTamer.GetPickTarget(), nullptr);

    kData.UnlockPos(3);
    // After the unlock the same call goes through without naming the target again. There is no
    // connection to wait for, so target, pick-up and lock are all gone by the time it returns.
    kTamer.OnPathDropped();
    EXPECT_EQ(kTamer.GetActionTarget(), nullptr);
    EXPECT_EQ(kTamer.GetPickTarget(), nullptr) << "offline, the pick-up ends at once";
    EXPECT_FALSE(kTamer.IsControlLocked(0));
    g_pDataMng = pSaved;
}

TEST(CTamerUser, InteractionsNeedTheTargetWithinReach)
{
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    test::FakeWorldHost kHooks;
    // Supplies the world host's answer to whether deleting a character is queued, which the
    // manager's characters need when they are removed.
    kHooks.kQueuesDelete = &world_test::RecyclesOnDelete;
    TestTamerUser kTamer;
    world_test::TestCharacter* pNpc = kScope.Make(CHAR_CLASS_NPC, 5, 4);

    // The reach is 500, and 501 is just outside: no window opens, and the target is dropped and
    // not kept for later.
    pNpc->m_vPos = NiPoint3(501.0f, 0.0f, 0.0f);
    kTamer.SetAction(CTamerUser::ACT_NONE);
    kTamer.SetActionTarget(pNpc);
    kTamer.OnPathDropped();
    EXPECT_TRUE(kHooks.kNpcWindows.empty()) << "501 away";
    EXPECT_EQ(kTamer.GetActionTarget(), nullptr);

    // The distance is taken on the ground: 300 and 400 give 500, which still counts, and the
    // height of 900 plays no part. In three dimensions the target would be over 1000 away.
    pNpc->m_vPos = NiPoint3(300.0f, 400.0f, 900.0f);
    // The failed attempt cleared the target, so it has to be given again.
    kTamer.SetActionTarget(pNpc);
    kTamer.OnPathDropped();
    EXPECT_EQ(kHooks.kNpcWindows, std::vector<CsC_AvObject*>({ pNpc })) << "500 away on the ground";
}

// --- the manager's own tamer ---

TEST(CTamerUser, TargetCyclingClearsThePendingAttackTarget)
{
    test::FakeWorld kWorld;
    // Play mode 1 moves on to the next monster, while mode 0 ends with no target. The pending
    // attack target is cleared in both.
    for (int32_t nMode : { 1, 0 }) {
        ScopedPlayMode kMode(nMode);
        ScopedCharMng kScope;
        TestTamerUser kTamer(1);
        kScope.kManager.AddTamer(1, &kTamer);
        kScope.kManager.SetMyTamer(&kTamer);
        world_test::TestCharacter* pNear = kScope.Monster(1, 100.0f);
        world_test::TestCharacter* pMiddle = kScope.Monster(2, 200.0f);
        // A monster 2000 away stands beside the near ones at 100 and 200; with the near one
        // selected, the middle one is the expected next.
        kScope.Monster(3, 2000.0f);
        kScope.kHooks.pTarget = pNear;
        kTamer.SetActionTarget(pMiddle);

        kScope.kManager.SelectNextTarget();
        EXPECT_EQ(kTamer.GetActionTarget(), nullptr) << "play mode " << nMode;
        EXPECT_EQ(kScope.kHooks.pTarget, nMode == 1 ? pMiddle : nullptr) << "play mode " << nMode;
        // The tamer is destroyed before the manager in each round, so both of the manager's
        // pointers to it are cleared first.
        kScope.kManager.Tamers().Remove(1);
        kScope.kManager.SetMyTamer(nullptr);
    }
}

TEST(CTamerUser, ManagerMakesTheOwnTamerOutsideThePools)
{
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    // Asking for the value with no own tamer gives 0 and does not read through a null pointer.
    EXPECT_EQ(kScope.kManager.GetMyTamerStatValue(), 0) << "no tamer yet";
    CsC_PartObject::PartSet kParts{};
    for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
        kParts[static_cast<size_t>(i)] = { 0, i, 0 };
    // One call makes the tamer, files it under its index and makes it the manager's own tamer, as
    // the next checks show.
    CTamerUser* pTamer = kScope.kManager.CreateTamerUser(5, 80001, 10, 20, 0.0f, L"Taichi", kParts, 0);
    ASSERT_NE(pTamer, nullptr);
    EXPECT_EQ(kScope.kManager.GetMyTamer(), pTamer);
    EXPECT_EQ(kScope.kManager.GetTamer(5), pTamer);
    EXPECT_TRUE(kScope.kManager.IsTamerUser(5));
    EXPECT_EQ(kScope.kManager.CreateTamerUser(5, 80001, 0, 0, 0.0f, L"Other", kParts, 0), pTamer)
        << "a repeated create changes nothing";
    pTamer->SetLevel(37);
    EXPECT_EQ(kScope.kManager.GetMyTamerStatValue(), 37) << "the level word of the stat block";
    // The class is not a pooled one, which is why the test ends by deleting the object with delete
    // and does not hand it back to a pool.
    EXPECT_FALSE(IsPooledCharacterClass(pTamer->GetClassID()));
    // The order matters: the manager lets go of both its pointers, then PreDelete and ResetObject
    // take the tamer apart, and the memory is freed last.
    kScope.kManager.Tamers().Remove(5);
    kScope.kManager.SetMyTamer(nullptr);
    pTamer->PreDelete();
    pTamer->ResetObject();
    delete pTamer;
}

TEST(CTamerUser, CharactersReachesThePlayersTamerOnly)
{
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    TestTamerUser kTamer;
    // Has the tamer class but is not the player's tamer, so it shows what the interface answers
    // for someone else's.
    world_test::TestCharacter* pOther = kScope.Make(CHAR_CLASS_TAMER, 2, 9);
    world_test::TestCharacter* pMonster = kScope.Monster(3, 100.0f);
    ICharacters& kSeam = GetCharacters();

    EXPECT_EQ(kSeam.GetMoveControl(&kTamer), &kTamer.GetMoveControl());
    EXPECT_EQ(kSeam.GetMoveControl(pOther), nullptr);
    kSeam.SetPendingAction(&kTamer, CTamerUser::ACT_KEYBOARD);
    EXPECT_EQ(kSeam.GetPendingAction(&kTamer), CTamerUser::ACT_KEYBOARD);
    // For any tamer other than the player's the pending action reads as 0, not as an error.
    EXPECT_EQ(kSeam.GetPendingAction(pOther), 0);
    kSeam.SetActionTarget(&kTamer, pMonster);
    EXPECT_EQ(kTamer.GetActionTarget(), pMonster);
    // Passing null would clear the player's target if the call ignored which tamer it was given.
    kSeam.SetActionTarget(pOther, nullptr);
    EXPECT_EQ(kTamer.GetActionTarget(), pMonster) << "another tamer is not the player's";
    EXPECT_FALSE(kSeam.TamerMoveTo(&kTamer, NiPoint3(500.0f, 0.0f, 0.0f), 0.0f, false, false))
        << "no path finder: no path";
}

TEST(CTamerUser, CharactersQueuesTheRidingTamersAttacksAndKeepsItsTargets)
{
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    TestTamerUser kTamer;
    world_test::TestCharacter* pMonster = kScope.Monster(3, 100.0f);
    ICharacters& kSeam = GetCharacters();

    // The tamer stores the order for after the dismount as three integers: the range 650.0 becomes
    // 650, then the skill 4, and the flag true becomes 1.
    kSeam.QueueSkillAttack(&kTamer, pMonster, 4, 650.0f, true);
    EXPECT_EQ(kTamer.GetRideEndAction(), 3) << "the partner's attack property takes the skill after the dismount";
    EXPECT_EQ(kTamer.GetRideEndTarget(), pMonster);
    // GetRideEndData gives a bare pointer, so the test itself has to know that three values follow
    // it.
    EXPECT_EQ(std::vector<int32_t>(kTamer.GetRideEndData(), kTamer.GetRideEndData() + 3),
              (std::vector<int32_t>{ 650, 4, 1 }));
    EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_AFTER_RIDE);
    EXPECT_EQ(kSeam.GetMoveTarget(&kTamer), pMonster);
    // The second order replaces the first: one ride-end action is held at a time.
    kSeam.QueueMountedAttack(&kTamer, pMonster);
    EXPECT_EQ(kTamer.GetRideEndAction(), 2) << "the partner attacks the target after the dismount";

    // The move target and the action target are one and the same for the player's tamer, so
    // clearing one clears the other.
    kSeam.SetMoveTarget(&kTamer, nullptr);
    EXPECT_EQ(kTamer.GetActionTarget(), nullptr);
    EXPECT_EQ(kSeam.GetMoveTarget(&kTamer), nullptr);
    // A monster as the first argument is accepted without effect, and reading it back gives null.
    kSeam.SetMoveTarget(pMonster, &kTamer);
    EXPECT_EQ(kSeam.GetMoveTarget(pMonster), nullptr) << "only the player's tamer has a move target";

    kSeam.SetCurrentTamerSkill(&kTamer, 6);
    EXPECT_EQ(kTamer.GetAttackSkill(), 6) << "action 1 uses it on reaching the target";
    kSeam.SetSkillAttack(&kTamer, pMonster, 300.0f, 2, false);
    kSeam.StartTamerAction(&kTamer, CTamerUser::ACT_ATTACK);
    EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_ATTACK);

    EXPECT_FALSE(kSeam.IsWalkingPath(&kTamer));
    kTamer.Walk();
    EXPECT_TRUE(kSeam.IsWalkingPath(&kTamer));
    kTamer.Stop();
    // A null character counts as not walking, so a caller need not test for it.
    EXPECT_FALSE(kSeam.IsWalkingPath(nullptr));
}

// --- the click-to-move control ---

// Makes a control the one in use for its lifetime.
class ScopedMoveControl
{
public:
    // Saves the control in use and installs the given one, which may be null. Tests that later
    // write g_pMoveControl themselves still get the old one back at the end.
    explicit ScopedMoveControl(CMoveControl* pControl) : m_pSaved(g_pMoveControl) { g_pMoveControl = pControl; }
    ~ScopedMoveControl() { g_pMoveControl = m_pSaved; }
    // Copying is ruled out, as a second object would write the saved pointer back a second time,
    // at a moment of its own.
    ScopedMoveControl(const ScopedMoveControl&) = delete;
    ScopedMoveControl& operator=(const ScopedMoveControl&) = delete;

private:
    CMoveControl* m_pSaved;
};

TEST(CTamerUser, KeyboardActionEndsWhenNoKeyIsHeld)
{
    test::FakeWorld kWorld;
    TestTamerUser kTamer;
    // Declared after the tamer and so destroyed before it: the global stops pointing at the
    // tamer's control while that still exists.
    ScopedMoveControl kInUse(&kTamer.GetMoveControl());
    EXPECT_EQ(kTamer.GetMoveControl().GetOwner(), &kTamer) << "initialised with the tamer as owner";
    kTamer.SetAction(CTamerUser::ACT_KEYBOARD);
    // No key is held in the test, so a single update is enough to end the keyboard action.
    kTamer.Update(0.0f, 1);
    EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_NONE);
}

TEST(CTamerUser, DeletingTheTamerLetsGoOfItsControl)
{
    test::FakeWorld kWorld;
    // Here the guard comes first and does the restoring at the end, while the inner block sets the
    // global directly and destroys the tamer with its control still in use.
    ScopedMoveControl kInUse(nullptr);
    {
        TestTamerUser kTamer;
        g_pMoveControl = &kTamer.GetMoveControl();
    }
    // The control is part of the tamer, so a global that was not reset would point into freed
    // stack space.
    EXPECT_EQ(g_pMoveControl, nullptr);
}

TEST(CTamerUser, ManagerUpdatesTheCameraOfTheControlInUseLast)
{
    TamerWorld kWorld;
    test::FakeCameraView kCamera;
    ScopedCharMng kScope;
    TestTamerUser kTamer;
    kTamer.SetPos(100.0f, 200.0f, 0.0f);
    // The control in use starts as none, to show that the manager then leaves the camera alone.
    ScopedMoveControl kInUse(nullptr);
    kScope.kManager.UpdateAll(0.1f);
    EXPECT_TRUE(kCamera.kCameraTargets.empty()) << "no control in use";

    g_pMoveControl = &kTamer.GetMoveControl();
    // With a control in use, one UpdateAll moves the camera exactly once, to the position of the
    // control's owner.
    kScope.kManager.UpdateAll(0.1f);
    ASSERT_EQ(kCamera.kCameraTargets.size(), 1u);
    EXPECT_FLOAT_EQ(kCamera.kCameraTargets[0].x, 100.0f);
    EXPECT_FLOAT_EQ(kCamera.kCameraTargets[0].y, 200.0f);
}

TEST(CTamerUser, ProtocolPortEndsThePickUpOfThePlayersTamer)
{
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    TestTamerUser kTamer;
    world_test::TestCharacter* pItem = kScope.Make(CHAR_CLASS_ITEM, 3, 3);
    kTamer.SetPickTarget(pItem);
    // The call goes through the cGameCharacter view of the tamer, and the tamer's own pick target
    // shows the effect.
    cGameCharacter::Of(&kTamer)->ClearPickupTarget();
    EXPECT_EQ(kTamer.GetPickTarget(), nullptr);
}

TEST(CTamerUser, AnItemPickedUpFreesTheTamerAnItemFromElsewhereDoesNot)
{
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    TestTamerUser kTamer;
    world_test::TestCharacter* pItem = kScope.Make(CHAR_CLASS_ITEM, 3, 3);
    // An empty item is enough, since the test is about the control locks and not about what
    // arrives in the bag.
    const cItemData kItem{};

    kTamer.SetAllControlLocks(1); // a skill's wait, say
    // The same call is made twice, and the pick target is the one difference. Without a target it
    // must leave locks that belong to something else alone.
    kTamer.OnItemResult(kItem, 0);
    for (int32_t i = 0; i < CsC_AvObject::kControlSlots; ++i)
        EXPECT_TRUE(kTamer.IsControlLocked(i)) << "no pick-up waited: slot " << i;

    kTamer.SetPickTarget(pItem); // the pick-up request waits for its answer
    kTamer.OnItemResult(kItem, 0);
    EXPECT_EQ(kTamer.GetPickTarget(), nullptr);
    for (int32_t i = 0; i < CsC_AvObject::kControlSlots; ++i)
        EXPECT_FALSE(kTamer.IsControlLocked(i)) << "the answered pick-up: slot " << i;
}

TEST(CTamerUser, ResettingCooldownsEndsEveryRunningOneAndTellsTheChat)
{
    test::FakeWorld kWorld;
    // The skills need rows in the tables, or AddSkill would have nothing to build the entries from
    // that are read below.
    world_test::GameTables kTables({ world_test::Skill(700014, 5000.0f), world_test::Skill(700015, 5000.0f) }, {}, {});
    struct ChatLines
    {
        ChatLines()
        {
            // The result of new is not stored, because the event manager puts itself into
            // g_pGameEventMng; the next line and the destructor use it from there.
            new GameEventMng;
            g_pGameEventMng->AddEvent(GE_SYSTEM_MESSAGE, this, &ChatLines::OnLine);
        }
        ~ChatLines() { delete g_pGameEventMng; }
        void OnLine(void* pPayload)
        {
            const sCHAT_MSG& kLine = *static_cast<sCHAT_MSG*>(pPayload);
            // The code and text are copied out, as the payload belongs to the sender and may be
            // gone after the call.
            kLines.push_back({ kLine.nCode, kLine.strText });
        }
        std::vector<std::pair<int32_t, std::wstring>> kLines;
    } kChat;
    TestTamerUser kTamer;
    cSkillList& kSkills = *kTamer.GetSkillList();
    kSkills.AddSkill(700014, 0);
    kSkills.AddSkill(700015, 0);
    // Skills are reached by position, so the codes are first turned into indices.
    const int32_t nCooling = kSkills.FindSkillCode(700014);
    const int32_t nReady = kSkills.FindSkillCode(700015);
    ASSERT_NE(kSkills.GetSkill(nCooling), nullptr);
    ASSERT_NE(kSkills.GetSkill(nReady), nullptr);
    // The game time is a global, saved here and put back at the end so that later tests are not
    // affected.
    const double dSavedTime = g_dGameTime;
    g_dGameTime = 50.0;
    // At time 50 the first skill started at 48 with length 5 and runs until 53, so it is still
    // cooling. The second started at 40 and ended at 45.
    kSkills.GetSkill(nCooling)->dCoolStart = 48.0;
    kSkills.GetSkill(nCooling)->dCoolLength = 5.0;
    kSkills.GetSkill(nReady)->dCoolStart = 40.0;
    kSkills.GetSkill(nReady)->dCoolLength = 5.0;

    kTamer.ResetSkillCooldowns();
    // A reset moves the start to the never-used mark and does not shorten the length. The finished
    // cooldown keeps its start of 40, which shows that the method skips it.
    EXPECT_EQ(kSkills.GetSkill(nCooling)->dCoolStart, cSkillList::kNeverUsed);
    EXPECT_FALSE(kSkills.GetSkill(nCooling)->IsCooling(g_dGameTime));
    EXPECT_EQ(kSkills.GetSkill(nReady)->dCoolStart, 40.0) << "a finished cooldown is left alone";
    ASSERT_EQ(kChat.kLines.size(), 1u);
    EXPECT_EQ(kChat.kLines[0].first, 3339);
    EXPECT_EQ(kChat.kLines[0].second, L"스킬 쿨타임 초기화 효과 발동");
    g_dGameTime = dSavedTime;
}

TEST(CTamerUser, ArmedItemUseIsDisarmedWithinItsRange)
{
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    TestTamerUser kTamer;
    world_test::TestCharacter* pTarget = kScope.Make(CHAR_CLASS_MONSTER, 4, 3);
    pTarget->m_vPos = NiPoint3(1000.0f, 0.0f, 0.0f);
    // Arms the use of the item with a range of 300 while the target is 1000 away. The request
    // stays armed until a later check finds the tamer close enough.
    kTamer.ApproachAndUseItem(pTarget, 300.0f, 7);
    ASSERT_TRUE(kTamer.IsItemUseArmed());
    kTamer.CheckItemUseRequest();
    EXPECT_TRUE(kTamer.IsItemUseArmed()) << "1000 away";
    // 1000 - 700 = 300, exactly the range, which counts as reached.
    kTamer.SetPos(700.0f, 0.0f, 0.0f);
    kTamer.CheckItemUseRequest();
    EXPECT_FALSE(kTamer.IsItemUseArmed()) << "300 away: sent when connected, disarmed either way";
}

TEST(CTamerUser, PendingActionsByKind)
{
    // Every block makes a new tamer, so no action or target carries over between the kinds.
    test::FakeWorld kWorld;
    test::FakeClientClock kClock(700);
    ScopedCharMng kScope;
    world_test::TestCharacter* pTarget = kScope.Make(CHAR_CLASS_MONSTER, 4, 3);
    {
        TestTamerUser kTamer;
        kTamer.SetPendingAction(CTamerUser::ACT_AFTER_RIDE, pTarget);
        EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_AFTER_RIDE);
        EXPECT_EQ(kTamer.GetActionTarget(), pTarget);
    }
    {
        TestTamerUser kTamer;
        // A busy tamer still takes on the action but not the target, so the two can differ after
        // this call.
        kTamer.SetBusy(true);
        kTamer.SetPendingAction(CTamerUser::ACT_USE_ITEM, pTarget);
        EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_USE_ITEM);
        EXPECT_EQ(kTamer.GetActionTarget(), nullptr) << "busy: no target is taken";
    }
    {
        TestTamerUser kTamer;
        kTamer.SetPendingAction(CTamerUser::ACT_SKILL, nullptr);
        EXPECT_TRUE(kTamer.IsSkillPending());
        // The request was stamped at 700, so this is 4999 ms later, one short of the five seconds.
        // Without the stamp the wait would be measured from some other time and could already be
        // over.
        kClock.uNow = 5699;
        kTamer.CheckSkillTimeout();
        EXPECT_TRUE(kTamer.IsSkillPending()) << "stamped at 700";
    }
}

TEST(CTamerUser, KneelsByItsFallenPartner)
{
    pelko_test::PelkoTables kTables;
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    pelko_test::TestPelko kPartner;
    // Puts the partner in the manager's first place for own partners, which is where the tamer
    // finds it; no partner index is set in this test.
    kScope.kManager.SetMyPelko(0, &kPartner);
    TestTamerUser kTamer;

    // The first update runs with a living partner, so the kneeling found later can be put down to
    // the partner's fall.
    kTamer.Update(0.0f, 1);
    EXPECT_TRUE(std::find(kTamer.kAnimations.begin(), kTamer.kAnimations.end(), 901509) == kTamer.kAnimations.end())
        << "the partner lives";
    kPartner.SetDieStat();
    kTamer.Update(0.0f, 1);
    // The animation is counted and not just searched for, so a second start within the update
    // would show.
    EXPECT_EQ(std::count(kTamer.kAnimations.begin(), kTamer.kAnimations.end(), 901509), 1);
    for (int32_t i = 0; i < CsC_AvObject::kControlSlots; ++i)
        EXPECT_TRUE(kTamer.IsControlLocked(i)) << "slot " << i;
    kScope.kManager.SetMyPelko(0, nullptr);
}

TEST(CTamerUser, ItemUseAtThePathsEndUsesTheItemOnceAndStops)
{
    test::FakeWorld kWorld;
    test::FakeCursorHost kCursor;
    ScopedCharMng kScope;
    TestTamerUser kTamer;
    world_test::TestCharacter* pTarget = kScope.Make(CHAR_CLASS_MONSTER, 4, 3);
    // Position 21 is what the cursor host receives when the item is used, and is what identifies
    // the use in the check.
    kTamer.SetUseItemPos(21);
    kTamer.SetAction(CTamerUser::ACT_USE_ITEM);
    kTamer.SetActionTarget(pTarget);
    kTamer.Walk();

    // Dropping the path makes the path property report its end again, from inside this call. The
    // target is already cleared by then, so the second pass uses nothing and the item is used
    // once.
    kTamer.OnPathDropped();
    EXPECT_EQ(kCursor.kUsed, std::vector<int>({ 21 })) << "dropping the path reports back once, without a target";
    EXPECT_EQ(kTamer.GetActionTarget(), nullptr);
    EXPECT_FALSE(CsC_HasPath(&kTamer));
}

TEST(CTamerUser, SimplifiedTamersLeaveThePlayersTamerFullyUpdatedAndDrawn)
{
    test::FakeWorld kWorld;
    cResist kResist;
    // Turns on simplified tamers, which gives other tamers the reduced update and leaves them
    // undrawn.
    kResist.m_Global.bSimpleTamers = 1;
    ScopedCharMng kScope;
    TestTamerUser kTamer(1);
    kScope.kManager.AddTamer(1, &kTamer);
    kScope.kManager.SetMyTamer(&kTamer);
    world_test::TestCharacter* pOther = kScope.Make(CHAR_CLASS_TAMER, 2, 2);
    kScope.kManager.AddTamer(2, pOther);

    kScope.kManager.UpdateAll(0.1f);
    kScope.kManager.RenderAll();
    // The player's tamer gets the full flag 1 and is drawn once; the other tamer gets 0 and is not
    // drawn at all.
    EXPECT_EQ(kTamer.kFullUpdates, std::vector<int32_t>({ 1 }));
    // The animation switch is a global, so leaving it changed after the other tamer's update would
    // affect everything updated later.
    EXPECT_EQ(g_bAniUpdateVisible, 1) << "the switch is restored";
    ASSERT_EQ(pOther->kUpdates.size(), 1u);
    EXPECT_EQ(pOther->kUpdates[0].nFull, 0);
    EXPECT_EQ(kTamer.nRenders, 1);
    EXPECT_EQ(pOther->nRenders, 0);
    kScope.kManager.Tamers().Remove(1);
    kScope.kManager.SetMyTamer(nullptr);
}

TEST(CTamerUser, UsingAnItemTakesOneFromItsSlot)
{
    test::FakeWorld kWorld;
    CDataMng* pSaved = g_pDataMng;
    CDataMng kData;
    g_pDataMng = &kData;
    cItemData kStack{};
    // The packed type holds both the item id and the count, here 5001 and 3, so using one changes
    // the packed value and leaves 2.
    kStack.m_nType = cItemData::PackType(5001, 3);
    kData.GetInven().SetSlot(4, kStack);
    TestTamerUser kTamer;
    kTamer.OnItemUsed(4);
    EXPECT_EQ(kData.GetInven().GetSlot(4)->GetCount(), 2u);
    // A position past the bag is ignored, and the stack in slot 4 stays at 2.
    kTamer.OnItemUsed(84); // outside the inventory: nothing
    EXPECT_EQ(kData.GetInven().GetSlot(4)->GetCount(), 2u);
    g_pDataMng = pSaved;
}

TEST(CTamerUser, CostumePutOnWhileHiddenIsAnnounced)
{
    test::FakeWorld kWorld;
    test::FakeMessageBoxes kMessages;
    TestTamerUser kTamer;
    // The same change is made before and after the hide bit is set, and just the second one prints
    // message 20070.
    kTamer.ChangePart(CTamer::sPART_RECORD{ 11033, CsC_PartObject::PART_COSTUME, 0 }, false);
    EXPECT_TRUE(kMessages.kPrinted.empty()) << "the costume is shown";
    kTamer.SetCondition(CTamer::kHideCostume);
    kTamer.ChangePart(CTamer::sPART_RECORD{ 11033, CsC_PartObject::PART_COSTUME, 0 }, false);
    EXPECT_EQ(kMessages.kPrinted, std::vector<int>({ 20070 }));
    // Item 0 means taking the costume off. The bit is still set, so it is the empty item that
    // keeps this change quiet.
    kTamer.ChangePart(CTamer::sPART_RECORD{ 0, CsC_PartObject::PART_COSTUME, 0 }, false);
    EXPECT_EQ(kMessages.kPrinted.size(), 1u) << "taking it off says nothing";
}

// --- the map's regions and weather ---

TEST(CTamerUser, EnteringTheWorldGivesTheWindowsTheTamerAndRefreshesTheQuickSlots)
{
    test::FakeWorld kWorld;
    test::FakeWorldHost kHooks;
    cResist kResist;
    CDataMng kData;
    CDataMng* pSavedData = g_pDataMng;
    // The new bag is empty, so the item named in the quick slot below has a count of zero once the
    // slots are refreshed.
    g_pDataMng = &kData;
    // A centre-bar entry of an item the player no longer holds.
    sQUICKSLOT::sENTRY& kEntry = kResist.m_CenterBar.aSlot[3];
    kEntry = { QuickSlot::KIND_ITEM, cItemData::PackType(4101, 2) };
    {
        // Creating the tamer is the whole action here, as InitTamer runs in its constructor and
        // does the hand-over and the refresh.
        TestTamerUser kTamer;
        EXPECT_EQ(kHooks.pWindowsTamer, &kTamer);
        EXPECT_EQ(kTamer.GetRegionID(), CTamerUser::kNoRegion);
    }
    g_pDataMng = pSavedData;
    // The entry lives in kResist, so it can still be read after the tamer is gone and the bag has
    // been switched back.
    EXPECT_EQ(kEntry.nKind, static_cast<uint32_t>(QuickSlot::KIND_EMPTY)) << "the counts were refreshed";
    EXPECT_EQ(kEntry.nID, sQUICKSLOT::kEmptyID);
}

TEST(CTamerUser, ARegionChangeReachesTheZoneMapAndTheRegionsNoticesOnce)
{
    TamerWorld kWorld;
    kWorld.nMapID = 12;
    test::FakeWorldHost kHooks;
    TestTamerUser kTamer;
    // These integers stand for table records. Their values are equal but their addresses differ,
    // and the address is what tells one region from another.
    const int kMap = 0;
    const int kRegionA = 0;
    const int kRegionB = 0;

    // The script is still empty, so the world answers with no region and nothing is passed on.
    kTamer.UpdateRegion();
    EXPECT_TRUE(kHooks.kZoneMap.empty()) << "no region found";

    // Four answers in a row: enter region 2, stay in it, go to region 4, leave every region.
    // Staying adds nothing, so three of them reach the zone map.
    kWorld.kRegions = { { 2, { &kMap, &kRegionA, nullptr } },
                        { 2, { &kMap, &kRegionA, nullptr } },
                        { 4, { &kMap, &kRegionB, nullptr } },
                        { -1, { &kMap, nullptr, nullptr } } };
    kTamer.UpdateRegion();
    EXPECT_EQ(kTamer.GetRegionID(), 2);
    EXPECT_EQ(kTamer.GetRegionRecord(), &kRegionA);
    kTamer.UpdateRegion();
    EXPECT_EQ(kHooks.kZoneMap.size(), 1u) << "the same records again";
    kTamer.UpdateRegion();
    kTamer.UpdateRegion();
    using Zone = std::pair<uint32_t, int32_t>;
    EXPECT_EQ(kHooks.kZoneMap, (std::vector<Zone>{ { 12, 2 }, { 12, 4 }, { 12, -1 } }));
    // A notice is numbered 1200 plus the region, giving 1202 and 1204. Region -1 would give 1199,
    // and it is left out.
    EXPECT_EQ(kHooks.kNotices, (std::vector<int32_t>{ 1202, 1204 })) << "outside every region no notice waits";
    EXPECT_EQ(kTamer.GetRegionRecord(), &kMap) << "outside, the map's music plays";
}

TEST(CTamerUser, WhileABossHasAppearedItsMusicPlaysOverTheRegionsOwn)
{
    TamerWorld kWorld;
    kWorld.nMapID = 12;
    test::FakeWorldHost kHooks;
    cResist kResist;
    // Music has to be switched on in the settings, or no file would be played in any of the steps.
    kResist.m_Global.bMusic = 1;
    scene_test::SoundFixture kSound;
    TestTamerUser kTamer;
    const int kMap = 0;
    const int kForest = 0;
    const int kCave = 0;
    // The tamer goes from the forest to the cave and back. Music is chosen at each change of
    // region, so every step needs a different region from the one before.
    kWorld.kRegions = { { 2, { &kMap, &kForest, "Forest.mp3" } },
                        { 4, { &kMap, &kCave, "Cave.mp3" } },
                        { 2, { &kMap, &kForest, "Forest.mp3" } } };

    kTamer.UpdateRegion();
    EXPECT_EQ(kSound.Music(), "Forest.mp3");
    // The boss appears between two region changes, and the next UpdateRegion call picks its music
    // up.
    kHooks.szBossMusic = "Boss.mp3";
    kTamer.UpdateRegion();
    EXPECT_EQ(kSound.Music(), "Boss.mp3") << "the boss's music, not the cave's";
    EXPECT_STREQ(kTamer.GetRegionMusic(), "Cave.mp3") << "the region's music is kept for when the boss is gone";
    // With the boss gone the following region change plays the region's own file again.
    kHooks.szBossMusic = nullptr;
    kTamer.UpdateRegion();
    EXPECT_EQ(kSound.Music(), "Forest.mp3");
}

// The map list with one map and the region list of that map, loaded while it lives.
class PlaceNameTables
{
public:
    // Writes the two table files to a temporary folder, loads them through the real loaders and
    // then makes them the tables in use. A region's number is its position in kRegions.
    PlaceNameTables(int32_t nMapID, const wchar_t* szMap, const std::vector<const wchar_t*>& kRegions)
        : m_pSavedMaps(g_pMapListMng), m_pSavedRegions(g_pMapRegionMng)
    {
        // The record starts zeroed and the copy stops one character short of the array, so a name
        // that is too long is cut but still ends in a zero.
        CsMapListMng::sMAP kMap{};
        kMap.nMapId = nMapID;
        std::wcsncpy(kMap.szName, szMap, std::size(kMap.szName) - 1);
        std::vector<CsMapRegionMng::sREGION> kRecords(kRegions.size());
        for (size_t i = 0; i < kRegions.size(); ++i) {
            kRecords[i].nMapId = nMapID;
            std::wcsncpy(kRecords[i].szName, kRegions[i], std::size(kRecords[i].szName) - 1);
        }
        test::TableFileWriter kRegionFile;
        // The region file has a count before its records and two zero counts after them, while the
        // map list consists of its one section alone. A loader reading past the records would fail
        // without the trailing counts.
        kRegionFile.Count(1).PlainSection(kRecords).Count(0).Count(0);
        test::TableFileSet kFiles;
        kFiles.Add("MapList.bin", test::TableFileWriter().PlainSection(std::vector{kMap}).Str());
        kFiles.Add("MapRegion.bin", kRegionFile.Str());
        kFiles.WriteLoose(m_kDir.Path());
        EXPECT_TRUE(m_kMaps.Load(m_kDir.Narrow().c_str(), FT_FILE));
        EXPECT_TRUE(m_kRegions.Load(m_kDir.Narrow().c_str(), FT_FILE));
        // The globals are switched after both loads, so nothing sees a half-filled table through
        // them.
        g_pMapListMng = &m_kMaps;
        g_pMapRegionMng = &m_kRegions;
    }
    // The old tables are put back before these are emptied, so the globals do not point at deleted
    // data in between.
    ~PlaceNameTables()
    {
        g_pMapListMng = m_pSavedMaps;
        g_pMapRegionMng = m_pSavedRegions;
        m_kMaps.Delete();
        m_kRegions.Delete();
    }

private:
    // Declared first and thus destroyed last, so the folder outlives both tables.
    test::TempDir m_kDir;
    CsMapListMng m_kMaps;
    CsMapRegionMng m_kRegions;
    CsMapListMng* m_pSavedMaps;
    CsMapRegionMng* m_pSavedRegions;
};

TEST(CTamerUser, ThePlaceBannerShowsTheMapsNameFirstThenEachNamedRegionEntered)
{
    TamerWorld kWorld;
    kWorld.nMapID = 12;
    test::FakeWorldHost kHooks;
    // Gives region 0 the name Gate and region 1 the name Dock, which is how the numbers in the
    // script below are to be read.
    PlaceNameTables kTables(12, L"Harbour", {L"Gate", L"Dock"});
    TestTamerUser kTamer;
    const int kMap = 0;
    const int kDock = 0;
    const int kGate = 0;
    kWorld.kRegions = { { 1, { &kMap, &kDock, nullptr } },
                        { 0, { &kMap, &kGate, nullptr } },
                        { -1, { &kMap, nullptr, nullptr } },
                        { 1, { &kMap, &kDock, nullptr } } };
    for (int i = 0; i < 4; ++i)
        kTamer.UpdateRegion();
    using Banner = std::pair<std::wstring, int32_t>;
    // The first step enters region 1 but shows the map's name, with 0 as the second value. Gate
    // follows with 1, leaving shows nothing, and Dock gets its banner on the second visit.
    EXPECT_EQ(kHooks.kBanners, (std::vector<Banner>{ { L"Harbour", 0 }, { L"Gate", 1 }, { L"Dock", 1 } }))
        << "first the map, then the regions; outside every region nothing new";
}

TEST(CTamerUser, TheWeatherFollowsTheMapsTableAtMostOncePerCheckInterval)
{
    TamerWorld kWorld;
    kWorld.nMapID = 3;
    test::FakeClientClock kClock(10000);
    // Ten minutes of snow at level 4, ten of rain at level 7, ten clear, over a 30-minute cycle.
    tamer_test::WeatherTable kTable({ 3, 0, 0, 5000, 0, 30 }, { { 10, 1, 4 }, { 10, 2, 7 }, { 10, 0, 0 } });
    // Two clocks are at work: the server clock picks the phase of the cycle, and the client clock
    // decides whether a check is due at all.
    test::FixedServerClock kServer(0);
    TestTamerUser kTamer;
    using Effect = std::pair<int32_t, int32_t>;

    // The first check runs at once, without waiting for an interval. Server time 0 falls in the
    // first ten minutes, so the snow row with level 4 applies.
    kTamer.UpdateWeather();
    EXPECT_EQ(kWorld.kWeather, (std::vector<Effect>{ { 0, 4 } })) << "snow";
    // 661 seconds is just past eleven minutes and so in the rain phase, but the client clock is
    // still one millisecond short of the interval and the weather stays as it was.
    kServer.now = 601 + 60;
    kClock.uNow += CsWeatherMng::kCheckIntervalMs - 1;
    kTamer.UpdateWeather();
    EXPECT_EQ(kWorld.kWeather.size(), 1u) << "within the interval";
    kClock.uNow += 1;
    kTamer.UpdateWeather();
    // 1261 seconds is just past 21 minutes, in the clear phase. Clear weather is passed on as
    // effect -1 with level 0.
    kServer.now = 1201 + 60;
    kClock.uNow += CsWeatherMng::kCheckIntervalMs;
    kTamer.UpdateWeather();
    EXPECT_EQ(kWorld.kWeather, (std::vector<Effect>{ { 0, 4 }, { 1, 7 }, { -1, 0 } })) << "rain, then clear";

    kTamer.SetPos(9000.0f, 0.0f, 0.0f);
    // At server time 0 it would be snowing inside the zone, so the -1 here comes from the position
    // alone.
    kServer.now = 0;
    kClock.uNow += CsWeatherMng::kCheckIntervalMs;
    kTamer.UpdateWeather();
    EXPECT_EQ(kWorld.kWeather.back(), Effect(-1, 0)) << "outside the zone";
}

// --- the approach to an attack target ---

TEST(CTamerUser, TheApproachStepTurnsToATargetInReachAndSaysWhenTheViewIsBlocked)
{
    TamerWorld kWorld;
    test::FakeMessageBoxes kMessages;
    ScopedCharMng kScope;
    TestTamerUser kTamer;
    world_test::TestCharacter* pTarget = kScope.Make(CHAR_CLASS_MONSTER, 4, 3);
    pTarget->m_vPos = NiPoint3(100.0f, 0.0f, 0.0f);
    // The range is 300 and the target stands 100 away, so the approach step has no walking left to
    // do and goes on to the view and the turn.
    CsC_GetAttackProp(&kTamer)->SetTarget(pTarget, 300.0f, 5, 0);
    kTamer.SetAction(CTamerUser::ACT_ATTACK);

    // With the line blocked the step prints 17003. The action stays ACT_ATTACK, so the same step
    // can be tried again once the view is free.
    kWorld.bLineFree = false;
    kTamer.UpdateApproach();
    EXPECT_EQ(kMessages.kPrinted, std::vector<int>({ 17003 }));

    kWorld.bLineFree = true;
    kTamer.UpdateApproach();
    EXPECT_EQ(kMessages.kPrinted.size(), 1u);
    // The target lies straight along x, so the heading of (1, 0) is the expected one.
    EXPECT_FLOAT_EQ(kTamer.GetDestRot(), CsC_HeadingOfDir(1.0f, 0.0f)) << "turned toward the target";
    EXPECT_FALSE(kTamer.IsSkillInUse()) << "no attack request without a game connection";
    EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_ATTACK);
}

// --- orders for the partner ---

TEST(CTamerUser, AClickedEnemyIsAttackedByThePartnerAndABusyTamerHandsItsTargetOver)
{
    pelko_test::PelkoTables kCreatures;
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    pelko_test::TestPelko kPartner(pelko_test::kTiltRide, 12);
    kScope.kManager.AddPelko(12, &kPartner);
    // Records the calls made through the character interface, which lets the test compare whole
    // orders as text lines.
    test::FakeCharacters kOrders; // the orders the player's tamer hands its partner
    TestTamerUser kTamer;
    kTamer.SetPartnerIndex(12);
    world_test::TestCharacter* pEnemy = kScope.Make(CHAR_CLASS_MONSTER, 4, 3);

    kTamer.CommandPartnerAttack(pEnemy);
    // One order is expected, with behaviour 2, the attack, and the enemy as its target.
    EXPECT_EQ(kOrders.Calls("SetBehaviourByMode"),
              std::vector<std::string>{ kOrders.Line("SetBehaviourByMode", &kPartner, 2, pEnemy) });

    // A busy tamer cannot walk up to the enemy itself, so its attack is passed to the partner's
    // attack property, with the partner's own range and attack index 5.
    kTamer.SetBusy(true);
    kTamer.SetPendingAction(CTamerUser::ACT_ATTACK, pEnemy);
    CsC_AttackProp* pAttack = CsC_GetAttackProp(&kPartner);
    EXPECT_EQ(pAttack->GetAttackTarget(), pEnemy);
    EXPECT_FLOAT_EQ(pAttack->GetRange(), kPartner.GetAttackRange());
    EXPECT_EQ(pAttack->GetAttackIndex(), 5) << "the normal attack";
    // The tamer still shows ACT_ATTACK, although it is the partner that holds the target.
    EXPECT_EQ(kTamer.GetAction(), CTamerUser::ACT_ATTACK);
    kScope.kManager.Pelkos().Remove(12);
}

TEST(CTamerUser, WhileRidingThePartnerWalksAndADismountHandsItTheStoredOrder)
{
    pelko_test::PelkoTables kCreatures;
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    pelko_test::TestPelko kPartner(pelko_test::kTiltRide, 12);
    kScope.kManager.AddPelko(12, &kPartner);
    // The partner has to be in its riding state before the tamer mounts.
    ASSERT_TRUE(kPartner.StartRide());
    test::FakeCharacters kOrders; // the orders the player's tamer hands its partner
    TestTamerUser kTamer;
    kTamer.SetPartnerIndex(12);
    world_test::TestCharacter* pEnemy = kScope.Make(CHAR_CLASS_MONSTER, 4, 3);
    ASSERT_TRUE(kTamer.StartRide());

    // A mounted tamer does not walk itself. The target point, the range 50 and the mark, true
    // becoming 1, are handed on to the partner.
    kTamer.MoveTo(500.0f, 600.0f, 0.0f, 50.0f, true, false);
    ASSERT_EQ(kOrders.kPartnerWalks.size(), 1u);
    EXPECT_EQ(kOrders.kPartnerWalks[0].kTo, NiPoint3(500.0f, 600.0f, 0.0f));
    EXPECT_FLOAT_EQ(kOrders.kPartnerWalks[0].fRange, 50.0f);
    EXPECT_EQ(kOrders.kPartnerWalks[0].nMark, 1);

    // An attack order without its target falls back to following.
    kTamer.SetRideEndAction(2, nullptr, nullptr);
    ASSERT_TRUE(kTamer.EndRide());
    // Behaviour 1 is following. Action 2 needs a target, and with null the dismount falls back to
    // this and does not send an attack without an enemy.
    EXPECT_EQ(kOrders.Calls("SetBehaviourByMode"),
              std::vector<std::string>{ kOrders.Line("SetBehaviourByMode", &kPartner, 1, nullptr) });
    // The stored order is used up by the dismount, so it cannot run again at the next one.
    EXPECT_EQ(kTamer.GetRideEndAction(), 0);

    // The tamer has to mount again before each case, since it is EndRide that carries out the
    // stored order.
    ASSERT_TRUE(kTamer.StartRide());
    kTamer.SetRideEndAction(2, pEnemy, nullptr);
    ASSERT_TRUE(kTamer.EndRide());
    ASSERT_EQ(kOrders.Calls("SetBehaviourByMode").size(), 2u);
    EXPECT_EQ(kOrders.Calls("SetBehaviourByMode")[1], kOrders.Line("SetBehaviourByMode", &kPartner, 2, pEnemy));

    ASSERT_TRUE(kTamer.StartRide());
    // The same layout as a queued skill attack: range 250, attack index 1 and a flag. The
    // partner's attack property is checked for the first two.
    const int32_t aData[3] = { 250, 1, 1 };
    kTamer.SetRideEndAction(3, pEnemy, aData);
    ASSERT_TRUE(kTamer.EndRide());
    // The recorded calls add up over the whole test, so the third dismount is read at index 2, and
    // the size is asserted before that.
    ASSERT_EQ(kOrders.Calls("SetBehaviourByMode").size(), 3u);
    EXPECT_EQ(kOrders.Calls("SetBehaviourByMode")[2], kOrders.Line("SetBehaviourByMode", &kPartner, 3, pEnemy));
    CsC_AttackProp* pAttack = CsC_GetAttackProp(&kPartner);
    EXPECT_EQ(pAttack->GetAttackTarget(), pEnemy);
    EXPECT_FLOAT_EQ(pAttack->GetRange(), 250.0f);
    EXPECT_EQ(pAttack->GetAttackIndex(), 1);
    kScope.kManager.Pelkos().Remove(12);
}

// --- what the server gives the player's tamer ---

TEST(CTamerUser, AnItemResultPutsTheItemInTheBagNamesItAndEndsThePickUp)
{
    test::FakeWorld kWorld;
    test::FakeMessageBoxes kMessages;
    test::FakePelkoTalk kTalk;
    // The two records differ in id and in nUseKind, 5 against 1, and that field alone decides
    // whether the partner makes its remark.
    CsItemMng::sINFO kRare = tamer_test::ItemRecord(5001, 99, 2101);
    kRare.nUseKind = 5;
    CsItemMng::sINFO kPlain = tamer_test::ItemRecord(5002, 99, 2101);
    kPlain.nUseKind = 1;
    tamer_test::ItemTable kItems{ tamer_test::ItemTable::sRECORDS{ { kRare, kPlain } } };
    CDataMng* pSaved = g_pDataMng;
    CDataMng kData;
    g_pDataMng = &kData;
    // The bag needs open slots before an item can be put in; 21 is far more than the two used
    // here.
    kData.GetInven().SetOpenSlotCount(21);
    TestTamerUser kTamer;
    CsC_AvObject kItem;

    struct sCASE
    {
        uint32_t nItemID;
        std::vector<int32_t> kTalks; // the partner's remark on a rare grade
    };
    for (const sCASE& kCase : { sCASE{ 5001, { 50008 } }, sCASE{ 5002, {} } }) {
        // Both recorders are emptied in each round, so the lists compared below hold the current
        // case alone.
        kMessages.kPrinted.clear();
        kTalk.kTalks.clear();
        // A pick target is set so that the result also has a waiting pick-up to end.
        kTamer.SetPickTarget(&kItem);
        kTamer.OnItemResult(tamer_test::ItemStack(kCase.nItemID, 1), 11023);
        // FindItem answers with a position, and 0 is a valid one, so the check is for not
        // negative.
        EXPECT_GE(kData.GetInven().FindItem(kCase.nItemID), 0) << kCase.nItemID << " is in the bag";
        EXPECT_EQ(kMessages.kPrinted, std::vector<int>({ 11023 })) << kCase.nItemID;
        EXPECT_EQ(kTalk.TalkIDs(), kCase.kTalks) << kCase.nItemID;
        EXPECT_EQ(kTamer.GetPickTarget(), nullptr) << kCase.nItemID;
    }
    g_pDataMng = pSaved;
}

TEST(CTamerUser, PickedUpMoneyReachesThePurseAndTheOwnPickUpEndsWithTheGreeting)
{
    using Parts = std::array<int32_t, 3>;
    test::FakeWorld kWorld;
    test::FakeMessageBoxes kMessages;
    std::vector<Parts> kParts; // the money parts of each argument printed
    // The printed arguments arrive as untyped pointers, of which unused ones are null. The parts
    // are copied during the call, since the values pointed at may not last beyond it.
    kMessages.kOnPrintAll = [&kParts](int, const std::array<void*, 5>& kArguments) {
        for (void* pArgument : kArguments)
            if (pArgument != nullptr)
                kParts.push_back(*static_cast<const Parts*>(pArgument));
    };
    CDataMng* pSaved = g_pDataMng;
    CDataMng kData;
    g_pDataMng = &kData;
    TestTamerUser kTamer;
    CsC_AvObject kItem;
    kTamer.SetPickTarget(&kItem);
    kTamer.kAnimations.clear();

    // The own tamer picked 1234567 + 1000 without a bonus.
    kTamer.OnMoneyPicked(static_cast<uint16_t>(kTamer.GetID()), 1235567, 0);
    // The picker's id equals the tamer's own, so the greeting plays and the waiting pick-up ends.
    EXPECT_EQ(kTamer.kAnimations, std::vector<int32_t>({ 901105 })) << "the greeting";
    EXPECT_EQ(kTamer.GetPickTarget(), nullptr);
    EXPECT_EQ(kData.GetInven().GetMoney().GetTotal(), int64_t{ 1235567 });
    EXPECT_EQ(kMessages.kPrinted, std::vector<int>({ 30170 }));
    // The amount is split in groups of three digits: 1235567 becomes 1, 235 and 567.
    EXPECT_EQ(kParts, std::vector<Parts>({ { 1, 235, 567 } }));

    // Someone else picked it: the purse still grows, by base and bonus, and the bonus is told apart.
    kMessages.kPrinted.clear();
    kParts.clear();
    kTamer.kAnimations.clear();
    kTamer.OnMoneyPicked(static_cast<uint16_t>(kTamer.GetID() + 1), 8000000000ull, 2500);
    EXPECT_TRUE(kTamer.kAnimations.empty());
    // 8000000000 + 2500 is added to the 1235567 already there, giving 8001238067. That is beyond
    // 32 bits, so the purse and the base amount need 64.
    EXPECT_EQ(kData.GetInven().GetMoney().GetTotal(), int64_t{ 1235567 } + int64_t{ 8000002500 });
    EXPECT_EQ(kMessages.kPrinted, std::vector<int>({ 30222 }));
    // With a bonus three amounts are printed: the sum, the base and the bonus. The sum 8000002500
    // becomes 8000, 2 and 500, so the first part is not limited to three digits while the other
    // two are.
    EXPECT_EQ(kParts, std::vector<Parts>({ { 8000, 2, 500 }, { 8000, 0, 0 }, { 0, 2, 500 } }));
    g_pDataMng = pSaved;
}
