// The NPC manager: map loads with their progress, slots shared by two ids, visibility, marks,
// interaction, animation ends and picking.
#include "support/client/NpcTestSupport.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/world/characters/CItem.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/characters/cType.h"

#include "support/CriticalLogCapture.h"
#include "support/client/FakeWorld.h"

#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace npc_test;

namespace {

// The map id the fixture places its NPCs on; kMap + 1 stands for a different map when a test needs
// a change.
constexpr uint32_t kMap = 7;

// A world whose picks hit each registered pick node at its distance.
class PickWorld : public test::FakeWorld
{
public:
    // The ray is ignored: a hit depends on the node being registered. A miss leaves fDistance as
    // the caller passed it.
    bool PickNode(NiAVObject* pPickRoot, const NiPoint3&, const NiPoint3&, float& fDistance) override
    {
        const auto it = kDistances.find(pPickRoot);
        if (it == kDistances.end())
            return false;
        fDistance = it->second;
        return true;
    }
    std::map<NiAVObject*, float> kDistances;
};

// Gives each test a fresh manager behind the global pointer, with fakes for the world, its host
// and the characters. A test supplies its NPCs either with a table of its own or through LoadOne.
class NpcMngTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pPrevious = g_pNpcObjMng;
        kManager.Init();
        g_pNpcObjMng = &kManager;
    }
    void TearDown() override
    {
        // Emptied while the global still points to this manager and the fakes still exist to take
        // the released NPCs.
        kManager.Destroy();
        g_pNpcObjMng = m_pPrevious;
    }
    // A table of NPCs 90001.. (count) of a type, all placed on the map.
    std::vector<sNPC_ROW> Rows(int32_t nCount, int32_t nType = 0)
    {
        std::vector<sNPC_ROW> kRows;
        for (int32_t i = 1; i <= nCount; ++i) {
            kRows.push_back(NpcRow(90000 + i, nType));
            // NPC 90001 stands at x 100, 90002 at 200 and so on, so a position tells which NPC it
            // belongs to.
            kPlacements.Place(90000 + static_cast<uint32_t>(i), kMap, 100 * i, 50);
        }
        return kRows;
    }
    // Places the NPC, replaces the table with one of this single row and loads the map. If the
    // manager already has the map loaded, that load keeps the old NPC; tests that call this in a
    // loop therefore run Destroy and Init between the calls.
    CNpc* LoadOne(const sNPC_ROW& kRow, int32_t nX = 200, int32_t nY = 100)
    {
        kPlacements.Place(static_cast<uint32_t>(kRow.kRecord.nNpcID), kMap, nX, nY);
        m_pTable.reset(); // the previous table puts the global back first
        m_pTable = std::make_unique<ScopedNpcTable>(std::vector<sNPC_ROW>{ kRow });
        // ASSERT_TRUE returns without a value and can't be used in a function that returns a
        // pointer, so callers assert the NPC itself.
        EXPECT_TRUE(m_pTable->bLoaded);
        kManager.LoadMapNpcs(kMap);
        return kManager.GetNpc(static_cast<uint32_t>(kRow.kRecord.nNpcID));
    }
    // An NPC without an animation property gives -1, which lets before and after be compared
    // without a null check in each test.
    static int32_t AniOf(CNpc* pNpc) { return pNpc->GetAniProp() != nullptr ? pNpc->GetAniProp()->GetAniID() : -1; }

    // The manager is declared after the fakes and so is destroyed before them; keep that order
    // when adding members.
    PickWorld kWorld;
    test::FakeWorldHost kHooks{ npc_test::QueuesNpcsAndItems };
    test::FakeCharacters kSeam;
    ProgressRecorder kEvents;
    ScopedMapNpcs kPlacements;
    CNpcMng kManager;

private:
    // Held by the fixture so that the table remains loaded after LoadOne has returned, while the
    // test works with the NPC and its record.
    std::unique_ptr<ScopedNpcTable> m_pTable;
    CNpcMng* m_pPrevious = nullptr;
};

} // namespace

TEST_F(NpcMngTest, LoadingAMapOfTwentyNpcsReportsProgressUpTo99AndCreatesEach)
{
    ScopedNpcTable kTable(Rows(20));
    ASSERT_TRUE(kTable.bLoaded);
    EXPECT_TRUE(kManager.LoadMapNpcs(kMap));
    // Twenty NPCs give 16 reports: 82, 84 and then 86 to 99 one by one. The value stops at 99, and
    // a value already reported isn't sent again.
    std::vector<int32_t> kExpected{ 82, 84 };
    for (int32_t n = 86; n <= 99; ++n)
        kExpected.push_back(n);
    EXPECT_EQ(kEvents.kProgress, kExpected);
    EXPECT_EQ(kManager.GetCount(), 20);
    CNpc* pNpc = kManager.GetNpc(90003);
    ASSERT_NE(pNpc, nullptr);
    EXPECT_EQ(pNpc->GetNpcID(), 90003u);
    // The index is the slot within the table: id 90003 has slot 3.
    EXPECT_EQ(pNpc->m_nIDX, 3u);
    EXPECT_FLOAT_EQ(pNpc->GetPos().x, 300.0f);
    // That is 150 + 50 = 200; the placement itself gives no height.
    EXPECT_FLOAT_EQ(pNpc->GetPos().z, 300.0f * 0.5f + 50.0f) << "on the terrain";
    EXPECT_EQ(FindNpcById(90003), pNpc);
    // The 16-bit id joins the object class 5 in the upper digit with the slot in the lower ones,
    // so slot 3 becomes 0x5003.
    EXPECT_EQ(FindObjectByUID16(0x5003), pNpc);
    EXPECT_EQ(pNpc->GetID(), 0x5003);
}

TEST_F(NpcMngTest, TheSameMapAgainKeepsTheNpcsClearsTheirQuestMarksAndAnswersFalse)
{
    ScopedNpcTable kTable(Rows(3));
    kManager.LoadMapNpcs(kMap);
    // Every NPC gets a mark first, so that finding none later shows the second load cleared them.
    const uint32_t nMark = 5;
    kManager.ForEachObject([&](CsC_AvObject* pObject) { static_cast<CNpc*>(pObject)->SetQuestMark(0, &nMark); });
    CNpc* pBefore = kManager.GetNpc(90002);
    // Drops the reports of the first load; what is left afterwards can come from the second alone.
    kEvents.kProgress.clear();

    EXPECT_FALSE(kManager.LoadMapNpcs(kMap));
    EXPECT_TRUE(kEvents.kProgress.empty());
    // The same pointer means the NPC was kept and not made again under the same id.
    EXPECT_EQ(kManager.GetNpc(90002), pBefore);
    kManager.ForEachObject([](CsC_AvObject* pObject) {
        EXPECT_EQ(static_cast<CNpc*>(pObject)->GetQuestMarkRecord(), nullptr);
    });
}

TEST_F(NpcMngTest, TwoIdsOfOneSlotGiveOneNpcAndOneLogLineAndDeleteNeedsTheExactId)
{
    test::CriticalLogCapture kLog;
    // Ids 90000 and 180000 both come down to slot 0, where one NPC fits; the first keeps the slot
    // and the second is logged and left out.
    ScopedNpcTable kTable({ NpcRow(90000, 0), NpcRow(180000, 0) });
    kPlacements.Place(90000, kMap, 10, 10);
    kPlacements.Place(180000, kMap, 20, 20);
    kManager.LoadMapNpcs(kMap);
    EXPECT_EQ(kManager.GetCount(), 1);
    // Lookup goes by slot, so even id 0 finds the NPC 90000.
    ASSERT_NE(kManager.GetNpc(0), nullptr);
    EXPECT_EQ(kManager.GetNpc(0)->GetNpcID(), 90000u);
    const std::string kText = kLog.Text();
    EXPECT_NE(kText.find("180000"), std::string::npos) << kText;
    // The first and the last occurrence being the same means the id was logged exactly once.
    EXPECT_EQ(kText.find("180000"), kText.rfind("180000")) << "one line: " << kText;

    // Deleting compares the full id where lookup goes by slot. Without that check, removing an NPC
    // that was never created would take away the one standing in its slot.
    kManager.DeleteNpc(180000);
    EXPECT_EQ(kManager.GetNpc(90000)->GetNpcID(), 90000u) << "180000 is not the NPC of slot 0";
    kManager.DeleteNpc(90000);
    EXPECT_EQ(kManager.GetNpc(90000), nullptr);
    EXPECT_EQ(kManager.GetCount(), 0);
}

TEST_F(NpcMngTest, AMapChangeRemovesTheOldNpcsThroughTheWorldMarks)
{
    ScopedNpcTable kTable(Rows(2));
    kManager.LoadMapNpcs(kMap);
    CNpc* pOld = kManager.GetNpc(90001);
    // Just one of the two NPCs is placed on the next map, so the count must fall from 2 to 1 and
    // not merely stay the same.
    kPlacements.Place(90001, kMap + 1, 5, 5);
    EXPECT_TRUE(kManager.LoadMapNpcs(kMap + 1));
    // Both old NPCs are handed to the world host in slot order, 90001 first.
    EXPECT_EQ(kHooks.kReleased.size(), 2u);
    EXPECT_EQ(kHooks.kReleased.front(), pOld);
    EXPECT_EQ(kManager.GetCount(), 1);
}

TEST_F(NpcMngTest, PortalAndQuestMarksStandOverTheNpc)
{
    // Portal kinds 0 and 1 become mark kinds 0x10000000 and 0x10000001; kind 2 stands for a portal
    // that gets no mark.
    struct Case {
        int32_t nPortalKind;
        std::vector<uint32_t> kKinds;
    };
    for (const Case& c : { Case{ 0, { 0x10000000u } }, Case{ 1, { 0x10000001u } }, Case{ 2, {} } }) {
        sNPC_ROW kRow = NpcRow(90004, CNpc::kTypePortal);
        test::ByteWriter kPayload;
        // The payload of a portal row starts with its kind; a second number, 0 here, follows.
        kPayload.I32(c.nPortalKind).I32(0);
        kRow.kPayload = kPayload.Str();
        CNpc* pNpc = LoadOne(kRow);
        ASSERT_NE(pNpc, nullptr);
        // Marks recorded while the map was loading are dropped, so the list holds those of a
        // single update.
        kHooks.kNpcMarks.clear();
        pNpc->UpdateNpc(0.0f);
        std::vector<uint32_t> kKinds;
        for (const auto& kMark : kHooks.kNpcMarks) {
            kKinds.push_back(kMark.nKind);
            // Portal marks float 250 above the tool height, while the quest marks of the next test
            // sit right at it.
            EXPECT_FLOAT_EQ(kMark.kPos.z, pNpc->GetPos().z + pNpc->GetToolHeight() + 250.0f);
            EXPECT_EQ(kMark.nUID, 0x5004);
        }
        EXPECT_EQ(kKinds, c.kKinds) << "portal kind " << c.nPortalKind;
        // LoadOne uses the same map in each pass, and a manager that still had it loaded would
        // hand back the previous portal.
        kManager.Destroy();
        kManager.Init();
    }
}

TEST_F(NpcMngTest, QuestStateOneAddsKindOneAtTheNpcsHeightAndAHiddenNpcNone)
{
    CNpc* pNpc = LoadOne(NpcRow(90006, 0));
    ASSERT_NE(pNpc, nullptr);
    ASSERT_NE(pNpc->GetAlphaProp(), nullptr);
    pNpc->GetAlphaProp()->PostUpdate(0.0f); // measured within the fade distance
    // State 1 without a record gives mark kind 1.
    pNpc->SetQuestMark(1, nullptr);
    pNpc->UpdateNpc(0.0f);
    ASSERT_EQ(kHooks.kNpcMarks.size(), 1u);
    EXPECT_EQ(kHooks.kNpcMarks[0].nKind, 1u);
    EXPECT_FLOAT_EQ(kHooks.kNpcMarks[0].kPos.z, pNpc->GetPos().z + pNpc->GetToolHeight());

    // With state 0 the record's number itself becomes the mark kind, here 7.
    const uint32_t nRecord = 7;
    pNpc->SetQuestMark(0, &nRecord);
    kHooks.kNpcMarks.clear();
    pNpc->UpdateNpc(0.0f);
    ASSERT_EQ(kHooks.kNpcMarks.size(), 1u);
    EXPECT_EQ(kHooks.kNpcMarks[0].nKind, 7u);

    // 65536 is the first number that doesn't fit in 16 bits; such a record gives no mark at all,
    // where cutting it down would have given kind 0.
    const uint32_t nTooLarge = 65536;
    pNpc->SetQuestMark(0, &nTooLarge);
    kHooks.kNpcMarks.clear();
    pNpc->UpdateNpc(0.0f);
    EXPECT_TRUE(kHooks.kNpcMarks.empty());
}

TEST_F(NpcMngTest, VisibilityFollowsTheLastHoldingRuleOrTheDefault)
{
    // Kind 0 holds when every listed quest is completed, kind 1 when every goal of the listed
    // quests is reached. nResult is the visibility the rule sets if it holds. Rules are taken in
    // order, so with default 0 a holding rule with 1 followed by a holding rule with 0 ends
    // hidden.
    struct Rule {
        int32_t nKind;
        int32_t nResult;
        std::vector<int32_t> kQuests;
    };
    struct Case {
        const char* szWhat;
        int32_t nDefault;
        std::vector<Rule> kRules;
        bool bShown;
    };
    // Quest 1 is completed, quest 2 has every goal reached, quest 3 neither.
    const Case kCases[] = {
        { "kind 0 holds", 0, { { 0, 1, { 1 } } }, true },
        { "kind 0 needs every quest", 0, { { 0, 1, { 1, 3 } } }, false },
        { "kind 1 holds", 0, { { 1, 1, { 2 } } }, true },
        { "kind 1 is not completion", 1, { { 1, 0, { 1 } } }, true },
        { "an unknown kind never holds", 0, { { 5, 1, { 1 } } }, false },
        { "the last holding rule wins", 0, { { 0, 1, { 1 } }, { 1, 0, { 2 } } }, false },
        { "a later rule that fails changes nothing", 0, { { 0, 1, { 1 } }, { 0, 0, { 3 } } }, true },
        { "none holds: the default", 1, { { 0, 0, { 3 } } }, true },
    };
    kSeam.kCompletedQuests = { 1 };
    kSeam.kReachedQuests = { 2 };
    for (const Case& c : kCases) {
        sNPC_ROW kRow = NpcRow(90008, 0);
        test::ByteWriter kExtras;
        // After two leading numbers come the default and the number of rules; each rule then
        // writes its kind, its result, the number of its quests and their ids.
        kExtras.I32(1).I32(0).I32(c.nDefault).I32(static_cast<int32_t>(c.kRules.size()));
        for (const Rule& r : c.kRules) {
            kExtras.I32(r.nKind).I32(r.nResult).I32(static_cast<int32_t>(r.kQuests.size()));
            for (int32_t nQuest : r.kQuests)
                kExtras.I32(nQuest);
        }
        kRow.kExtras = kExtras.Str();
        CNpc* pNpc = LoadOne(kRow);
        ASSERT_NE(pNpc, nullptr);
        // Makes sure the record really carries the rules; without them a case could pass for a
        // reason other than the one it names.
        ASSERT_NE(pNpc->GetNpcRecord()->GetQuestExtra(), nullptr) << c.szWhat;
        kManager.RefreshVisibility();
        EXPECT_EQ(pNpc->IsShown(), c.bShown) << c.szWhat;
        kManager.Destroy();
        kManager.Init();
    }
}

TEST_F(NpcMngTest, AHiddenNpcIsNeitherDrawnMarkedNorPicked)
{
    // Shown by default until quest 1 is completed.
    test::ByteWriter kExtras;
    // In the layout of the previous test: the two leading numbers 1 and 0, default 1, one rule,
    // and the rule's kind 0, result 0, one quest, quest 1.
    kExtras.I32(1).I32(0).I32(1).I32(1).I32(0).I32(0).I32(1).I32(1);
    sNPC_ROW kRow = NpcRow(90009, 0);
    kRow.kExtras = kExtras.Str();
    CNpc* pNpc = LoadOne(kRow);
    ASSERT_NE(pNpc, nullptr);
    NiPointer<NiNode> spPick = new NiNode;
    // The pick node and the visible flag are set by hand, as no model is loaded that would supply
    // them.
    pNpc->m_pPickNode = spPick;
    pNpc->m_bVisible = 1;
    kWorld.kDistances[spPick] = 10.0f;
    pNpc->GetAlphaProp()->PostUpdate(0.0f);
    // With a mark, a pick node in reach and the alpha property updated, the NPC has all it needs
    // to be marked and picked, so the refusals below come from the hiding alone.
    pNpc->SetQuestMark(1, nullptr);
    kManager.RefreshVisibility();
    // Proves the setup first: the same NPC is shown and pickable until the quest is completed.
    ASSERT_TRUE(pNpc->IsShown());
    EXPECT_TRUE(pNpc->IsPickable());

    kSeam.kCompletedQuests = { 1 };
    kManager.RefreshVisibility();
    ASSERT_FALSE(pNpc->IsShown());
    kHooks.kNpcMarks.clear();
    pNpc->UpdateNpc(0.0f);
    EXPECT_TRUE(kHooks.kNpcMarks.empty());
    EXPECT_FALSE(pNpc->IsPickable());
    EXPECT_EQ(pNpc->Render(), 0);
    cType kKey;
    kKey.Clear();
    // The node is registered at distance 10, so a pick that didn't skip hidden NPCs would lower
    // this to 10 and fill the key.
    float fBest = 1000.0f;
    EXPECT_EQ(kManager.Pick(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), kKey, fBest), nullptr);
    EXPECT_FLOAT_EQ(fBest, 1000.0f);
    // The NPC lives on until TearDown while the node belongs to this test, so the link is cut
    // before the node goes.
    pNpc->m_pPickNode = nullptr;
}

TEST_F(NpcMngTest, OnlyNpcsWithFlagBitZeroBecomeTheTargetAndOtherObjectsAlways)
{
    // The fourth value is the flags: 2 leaves bit 0 clear and the NPC is refused as a target, 3
    // has it set.
    ScopedNpcTable kTable({ NpcRow(90001, 0, L"closed", 2), NpcRow(90002, 0, L"open", 3) });
    kPlacements.Place(90001, kMap, 1, 1);
    kPlacements.Place(90002, kMap, 2, 2);
    kManager.LoadMapNpcs(kMap);
    kManager.SetTarget(kManager.GetNpc(90001));
    EXPECT_EQ(kManager.GetTarget(), nullptr);
    kManager.SetTarget(kManager.GetNpc(90002));
    EXPECT_EQ(kManager.GetTarget(), kManager.GetNpc(90002));
    EXPECT_TRUE(kManager.IsFadingIn());
    EXPECT_FLOAT_EQ(kManager.GetCloseUpAlpha(), 0.0f);
    // A plain object has no NPC record and so no flags to check; it is accepted as it is.
    CsC_AvObject kOther;
    kManager.SetTarget(&kOther);
    EXPECT_EQ(kManager.GetTarget(), &kOther);
    // Also releases kOther, a local that is destroyed before the fixture's TearDown.
    kManager.ResetInteraction();
    EXPECT_EQ(kManager.GetTarget(), nullptr);
    EXPECT_EQ(kManager.GetWindowType(), CNpcMng::kNoWindow);
}

TEST_F(NpcMngTest, AWalkingNpcCountsAsInRangeAtThreeTimesTheDistance)
{
    ScopedNpcTable kTable({ NpcRow(90001, 0, L"still", 3, 0), NpcRow(90002, 0, L"walker", 3, 1) });
    kPlacements.Place(90001, kMap, 0, 0);
    kPlacements.Place(90002, kMap, 0, 0);
    kManager.LoadMapNpcs(kMap);
    EXPECT_FALSE(kManager.GetNpc(90001)->IsInRange(100.0f)) << "no tamer";
    // The distance is 250 in the plane. The height of 900 must not count: with it the distance
    // would be about 934 and the checks for true below would fail.
    kSeam.kMyTamerPos = NiPoint3(250.0f, 0.0f, 900.0f);
    EXPECT_FALSE(kManager.GetNpc(90001)->IsInRange(100.0f));
    EXPECT_TRUE(kManager.GetNpc(90001)->IsInRange(251.0f));
    EXPECT_FALSE(kManager.GetNpc(90001)->IsInRange(250.0f)) << "strictly closer";
    // A range of 100 reaches 300 for the walker, and 250 lies within it.
    EXPECT_TRUE(kManager.GetNpc(90002)->IsInRange(100.0f));
    // Three times 250 / 3 is 250 again, and the comparison is strict for a walking NPC too.
    EXPECT_FALSE(kManager.GetNpc(90002)->IsInRange(250.0f / 3.0f));
}

TEST_F(NpcMngTest, AnimationEndsOfTheNpcTypes)
{
    struct Case {
        int32_t nType;
        int32_t nEnded;
        bool bHandled;
        int32_t nNext;       // animation played next (0: none; -1: the idle animation, not checked)
        int32_t nHatch;      // hatching window notices
        std::vector<int32_t> kGotcha;
    };
    // The ends of the same animation mean different things by type: 902906 leads types 4 and 0 on
    // to another animation but leaves type 10 as it is. Type 15 starts 901113 and reports state 4
    // after 902904, yet answers false, so the return value doesn't tell whether something was
    // started.
    const Case kCases[] = {
        { 4, 902902, true, 902903, 0, {} },
        { 4, 902904, true, 0, 1, {} },
        { 4, 902909, true, 0, 1, {} },
        { 4, 902908, true, 902907, 0, {} },
        { 4, 902906, true, -1, 0, {} },
        { 10, 901113, true, 901111, 0, {} },
        { 10, 901112, true, 901113, 0, {} },
        { 10, 902906, true, 0, 0, {} },
        { 15, 902904, false, 901113, 0, { 4 } },
        { 15, 902902, true, -1, 0, {} },
        { 0, 902906, true, -1, 0, {} },
        { 0, 902904, false, 0, 0, {} },
    };
    for (const Case& c : kCases) {
        CNpc* pNpc = LoadOne(NpcRow(90010, c.nType));
        ASSERT_NE(pNpc, nullptr);
        // Cleared after the load so that the notices counted below come from OnAniEnd.
        kHooks.kCalls.clear();
        kHooks.kGotchaStates.clear();
        const int32_t nBefore = AniOf(pNpc);
        EXPECT_EQ(pNpc->OnAniEnd(c.nEnded), c.bHandled) << c.nType << " " << c.nEnded;
        if (c.nNext >= 0) {
            // An nNext of 0 means that nothing new is played, so the animation must be the one
            // from before the call.
            EXPECT_EQ(AniOf(pNpc), c.nNext != 0 ? c.nNext : nBefore) << c.nType << " " << c.nEnded;
        }
        EXPECT_EQ(kHooks.Count("OnHatchAniEnd"), c.nHatch);
        EXPECT_EQ(kHooks.kGotchaStates, c.kGotcha);
        kManager.Destroy();
        kManager.Init();
    }
}

TEST_F(NpcMngTest, OneBestDistanceIsSharedByTheNpcAndItemTablesAndTheKeyKeepsItsTypeBits)
{
    CNpc* pNpc = LoadOne(NpcRow(90011, 0));
    ASSERT_NE(pNpc, nullptr);
    NiPointer<NiNode> spNpcPick = new NiNode;
    NiPointer<NiNode> spItemPick = new NiNode;
    pNpc->m_pPickNode = spNpcPick;
    pNpc->m_bVisible = 1;
    CItem kItem;
    kItem.m_nIDX = 33;
    kItem.m_pPickNode = spItemPick;
    kItem.m_bVisible = 1;
    CItemTable kItems;
    kItems.Init(64);
    kItems.Insert(33, &kItem);

    // In the first case the NPC at 10 is found first and the item at 20 must not replace it. In
    // the second the item at 20 beats the NPC at 30 and has to overwrite the key.
    struct Case {
        float fNpc;
        float fItem;
        uint32_t nClass;
        uint32_t nIDX;
    };
    for (const Case& c : { Case{ 10.0f, 20.0f, 5, 11 }, Case{ 30.0f, 20.0f, 3, 33 } }) {
        kWorld.kDistances[spNpcPick] = c.fNpc;
        kWorld.kDistances[spItemPick] = c.fItem;
        cType kKey;
        // All 15 low bits start out set, so a pick that merely adds its class and index without
        // clearing them first would show up as a wrong key.
        kKey = 0xABCD8000u | 0x7FFFu;
        float fBest = 1000.0f;
        // The same key and best distance go through both tables; the second call starts from what
        // the first one found.
        kManager.Pick(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), kKey, fBest);
        kItems.Pick(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), kKey, fBest);
        // Class 5 is an NPC and class 3 an item. The index is the NPC's slot, 11 for id 90011, or
        // the item's own index 33.
        EXPECT_EQ(kKey.GetClass(), c.nClass);
        EXPECT_EQ(kKey.GetIDX(), c.nIDX);
        EXPECT_EQ(kKey.GetTypeID(), 0xABCD8000u >> 15) << "bits 15-31 stay";
        EXPECT_FLOAT_EQ(fBest, std::min(c.fNpc, c.fItem));
    }
    pNpc->m_pPickNode = nullptr;
}

TEST_F(NpcMngTest, ADisplayModelIsKeptForItsModelAndReplacedForAnother)
{
    CsC_AvObject kOther;
    // A target is set first so that asking for a display model has something to clear.
    kManager.SetTarget(&kOther);
    CNpc* pFirst = kManager.GetDisplayModel(95002);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(kManager.GetTarget(), nullptr) << "asking clears the target";
    EXPECT_EQ(pFirst->GetStandalone(), CNpc::DISPLAY_MODEL);
    EXPECT_EQ(pFirst->GetNpcRecord(), nullptr);
    EXPECT_EQ(pFirst->GetModelID(), 95002u) << "the stored index without a record";
    // Asking for the same model again returns the object already made, and the empty list below
    // shows that nothing was deleted for it.
    EXPECT_EQ(kManager.GetDisplayModel(95002), pFirst);
    EXPECT_TRUE(kHooks.kDeleted.empty());
    kManager.GetDisplayModel(95003);
    // The replaced model goes to the host for deletion; the pointer is compared here, not
    // followed.
    EXPECT_EQ(kHooks.kDeleted, (std::vector<CsC_AvObject*>{ pFirst }));
    kManager.ResetInteraction();
    EXPECT_EQ(kHooks.kDeleted.size(), 2u);
}

TEST(CNpcMngCloseUp, TheTargetsHeightPicksTheFirstRowWhoseBoundItIsBelow)
{
    struct Case {
        float fHeight;
        float fDistance;
        float fLook;
    };
    // The bounds are strict: 59 is below 60 and takes the first row, while 60 itself moves on to
    // the second, with the same distance but a look height of 80. From 305 upwards the last row
    // answers, however tall the target is.
    for (const Case& c : { Case{ 59.0f, 130.0f, 30.0f }, Case{ 60.0f, 130.0f, 80.0f }, Case{ 125.0f, 140.0f, 95.0f },
                           Case{ 209.9f, 220.0f, 130.0f }, Case{ 305.0f, 370.0f, 210.0f }, Case{ 5000.0f, 370.0f, 210.0f } }) {
        const CNpcMng::sCLOSE_UP_CAMERA kRow = CNpcMng::CloseUpCamera(c.fHeight);
        EXPECT_EQ(kRow.fDistance, c.fDistance) << c.fHeight;
        EXPECT_EQ(kRow.fLookHeight, c.fLook) << c.fHeight;
    }
}

TEST(CNpcMngCloseUp, AFadeOutTakesPointTwoTwoSecondsAndTheFirstFrameBelowZeroEndsIt)
{
    // No fixture here, so the host that the manager works with is set up by hand and declared
    // first, to outlive it.
    test::FakeWorldHost kHooks{ npc_test::QueuesNpcsAndItems };
    CNpcMng kManager;
    kManager.Init();
    CsC_AvObject kTarget;
    kManager.SetTarget(&kTarget);
    kManager.SetWindowType(132);
    EXPECT_TRUE(kManager.AdvanceCloseUpFade(0.11f));
    EXPECT_NEAR(kManager.GetCloseUpAlpha(), 0.5f, 1e-5f);
    // A full second would add about 4.5 to the alpha; it stops at 1.
    EXPECT_TRUE(kManager.AdvanceCloseUpFade(1.0f));
    EXPECT_FLOAT_EQ(kManager.GetCloseUpAlpha(), 1.0f) << "clamped while fading in";

    // Closing drops the window at once but keeps the target, which is still drawn while it fades.
    kManager.CloseCloseUp();
    EXPECT_EQ(kManager.GetWindowType(), CNpcMng::kNoWindow);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(kManager.AdvanceCloseUpFade(0.05f)) << "0.2 s have not emptied it: frame " << i;
    // Four frames of 0.05 s take away 0.2 / 0.22, which leaves about 0.09.
    EXPECT_NEAR(kManager.GetCloseUpAlpha(), 1.0f - 0.2f / 0.22f, 1e-4f);
    EXPECT_EQ(kManager.GetTarget(), &kTarget);
    // Setting a window during the fade-out doesn't turn it back: the fade runs on, and its end
    // clears this window as well.
    kManager.SetWindowType(132);
    // The fifth frame takes 0.227 from the remaining 0.09, which falls below 0 and ends the
    // close-up.
    EXPECT_FALSE(kManager.AdvanceCloseUpFade(0.05f)) << "0.25 s: below 0";
    EXPECT_EQ(kManager.GetTarget(), nullptr);
    EXPECT_EQ(kManager.GetWindowType(), CNpcMng::kNoWindow);
    EXPECT_FALSE(kManager.AdvanceCloseUpFade(0.022f)) << "no target";
    // Without a fixture the manager has to be emptied here, while the fake host still exists.
    kManager.Destroy();
}

TEST_F(NpcMngTest, TalkAnimationsPlayOnlyForNpcsThatStandStill)
{
    ScopedNpcTable kTable({ NpcRow(90001, 0, L"still", 3, 0), NpcRow(90002, 0, L"walker", 3, 1) });
    kPlacements.Place(90001, kMap, 1, 1);
    kPlacements.Place(90002, kMap, 2, 2);
    kManager.LoadMapNpcs(kMap);
    CNpc* pStill = kManager.GetNpc(90001);
    CNpc* pWalker = kManager.GetNpc(90002);
    // Remembered because the walker's animation isn't a fixed number here; what counts is that the
    // talk request leaves it alone.
    const int32_t nWalkerBefore = AniOf(pWalker);
    pStill->PlayTalkAni(CNpc::ANI_TALK_2);
    pWalker->PlayTalkAni(CNpc::ANI_TALK_2);
    EXPECT_EQ(AniOf(pStill), CNpc::ANI_TALK_2);
    EXPECT_EQ(AniOf(pWalker), nWalkerBefore);
    EXPECT_TRUE(pWalker->IsMoving());
    // Compared with the whole flag value, not just with zero, so every bit of it has to be
    // present.
    EXPECT_EQ(pWalker->m_kCreate.dwPropFlags & CNpcMng::kMovingPropFlag, CNpcMng::kMovingPropFlag)
        << "a walking NPC is made with its move control";
    EXPECT_EQ(pStill->m_kCreate.dwPropFlags, CNpcMng::kPropFlags);
    EXPECT_STREQ(pStill->GetName(), L"still");
}
