// The sky box: the keys of its children's "UserPropBuffer" text, the order its children draw in, the
// turns in step with the server clock, the children that follow the player, and the maps whose sky
// stays empty.
#include "TerrainMapTest.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBSkyBox.h"
#include "client/map/CsGBSortList.h"
#include "client/network/GameRules.h"

#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/scene/NiTimeController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using map_test::TerrainMapTest;

constexpr const char* SKY_PATH = "Data\\Sky\\Sky.nif";
constexpr float TWO_PI = 6.2831855f;

// A controller that animates nothing; it starts inactive on application-init timing.
class IdleController : public NiTimeController
{
public:
    // Starts in the opposite of each state the animation keys must leave behind (inactive,
    // APP_INIT, CLAMP), so the three checks in the animation test can pass only if ParseUserProps
    // changed them.
    IdleController()
    {
        SetKeyTimes(0.0f, 1.0f);
        SetAnimType(APP_INIT);
        SetActive(false);
        SetCycleType(CLAMP);
    }
    void Update(float) override {}
    // Accepts any object, so a plain triangle can be its target.
    bool AcceptsTarget(NiObjectNET*) const override { return true; }
};

// Stands still until a test writes m_nTime, which makes a server-timed angle an exact number.
class FixedServerClock : public net::IGameServerClock
{
public:
    int32_t GetTime() override { return m_nTime; }
    int32_t m_nTime = 0;
};

// A triangle child of the sky carrying the text, at the translation.
NiTriShape* Child(const char* szName, const char* szText, const NiPoint3& kTranslate = NiPoint3(0, 0, 0))
{
    // The shape comes back as a raw pointer; the caller must put it in an NiPointer or attach it
    // to a parent.
    NiTriShape* pShape = map_test::Triangle(szName);
    pShape->SetTranslate(kTranslate);
    // A null text means no "UserPropBuffer" entry at all, which is how a child without settings is
    // made.
    if (szText != nullptr)
        pShape->AddExtraData("UserPropBuffer", new NiStringExtraData(NiSharedString(szText)));
    return pShape;
}

bool WriteSky(const char* szPath, std::initializer_list<NiAVObject*> kChildren)
{
    return map_test::SaveModelFile(szPath, map_test::Node("Sky", kChildren));
}

// GetChildren is in drawing order, so comparing these names checks that order.
std::vector<std::string> ChildNames(const CsGBSkyBox& kSky)
{
    std::vector<std::string> kNames;
    for (const sUSER_PROP* pRecord : kSky.GetChildren())
        kNames.emplace_back(static_cast<const char*>(pRecord->child->GetName()));
    return kNames;
}

// Puts its own server clock in the global for the length of a test. The destructor body runs
// before m_kClock dies, so the global is not left pointing at a dead clock.
class SkyBoxTest : public TerrainMapTest
{
protected:
    SkyBoxTest() { m_pSavedClock = net::SetGameServerClock(&m_kClock); }
    ~SkyBoxTest() override { net::SetGameServerClock(m_pSavedClock); }

    // Map 1 with a "SkyBoxInfo" block of these bytes, entered.
    bool EnterMapWithSky(std::vector<uint8_t> kSkyInfo)
    {
        // Takes raw bytes so that a test can pass an empty or cut block. If saving fails, the &&
        // skips ChangeMap and the caller's ASSERT_TRUE stops the test.
        test::TestMapBuilder kMap = LoadableMap();
        kMap.SetSkyBoxInfo(std::move(kSkyInfo));
        return kMap.Save(MAP_A) && m_kMng.ChangeMap(1);
    }

    // Needs an entered map. The reference belongs to the current terrain root, so ask again after
    // the map is deleted or reloaded.
    CsGBSkyBox& Sky() { return g_pTerrainRoot->GetSkyBox(); }

    FixedServerClock m_kClock;

private:
    net::IGameServerClock* m_pSavedClock = nullptr;
};

// One record read from a child's text by a sky whose height offset is 100.
struct sPARSED
{
    // kSortMap ends up holding the address of this kRecord. A copied sPARSED would have a map
    // pointing into the original, so it is filled in place.
    sUSER_PROP kRecord;
    std::map<int32_t, sUSER_PROP*> kSortMap;
    NiPointer<NiTriShape> spChild;
};

// Runs the parser alone, without Load. The sky and its map root are local and gone on return; the
// record, the sort map and the child outlive them in kOut, where spChild keeps the shape alive.
void Parse(sPARSED& kOut, const char* szText, const NiPoint3& kTranslate = NiPoint3(0, 0, 0))
{
    NiPointer<NiNode> spMapRoot = map_test::NodeWithBlock("SkyBoxInfo", test::SkyBoxInfoBytes(SKY_PATH, 100.0f));
    CsGBSkyBox kSky;
    // Must come before ParseUserProps: the height offset of 100 that the "st" key adds is read
    // from this block.
    kSky.SetInfo(spMapRoot);
    kOut.spChild = Child("Child", szText, kTranslate);
    // Clear comes first, so the flags and values seen later were set by the text; the child is
    // assigned after it.
    kOut.kRecord.Clear();
    kOut.kRecord.child = kOut.spChild;
    kSky.ParseUserProps(&kOut.kRecord, kOut.kSortMap);
}

TEST_F(SkyBoxTest, EachKeyOfAChildsTextSetsItsFlagAndValues)
{
    struct Case
    {
        const char* szText;
        int32_t nFlags;
        float fRotSpeed;
        float fPeriod;
        float fPhase;
        float fAnimSpeed;
    };
    // A speed of 60 becomes 0.017453292 radians per second, which is one degree, so a turn takes
    // 6.2831855 / 0.017453292 = 360 s. "net_ro" differs from "ro" in its starting phase of -1.
    // "anif,500" becomes 500 / 1000 = 0.5, while a bare "ani" gives 1. In "unknown,ro" the unknown
    // word is passed over and the next key still counts.
    const Case akCases[] = {
        {"ro,60", UP_ROTATION, 0.017453292f, 360.0f, 0.0f, 0.0f},
        {"net_ro,60", UP_NET_ROTATION, 0.017453292f, 360.0f, -1.0f, 0.0f},
        {"st\r", 0, 0.0f, 0.0f, 0.0f, 0.0f}, // a carriage return belongs to the token
        {"anif,500", UP_ANIMATION, 0.0f, 0.0f, 0.0f, 0.5f},
        {"ani", UP_ANIMATION, 0.0f, 0.0f, 0.0f, 1.0f},
        {"cf,sort,2", UP_CAMERA_FOLLOW | UP_SORT, 0.0f, 0.0f, 0.0f, 0.0f},
        {"ro,0", UP_ROTATION, 0.0f, 0.0f, 0.0f, 0.0f}, // no revolution, no division by zero
        {"unknown,ro", UP_ROTATION, 0.0f, 0.0f, 0.0f, 0.0f}, // a missing value reads as 0
    };
    for (const Case& kCase : akCases)
    {
        // A fresh record for each text, so no flag carries over from the case before.
        sPARSED kParsed;
        Parse(kParsed, kCase.szText);
        const sUSER_PROP& kRecord = kParsed.kRecord;
        // Compares the whole flag word, so a flag set by mistake fails as well as a missing one.
        EXPECT_EQ(kRecord.flags, kCase.nFlags) << kCase.szText;
        EXPECT_FLOAT_EQ(kRecord.rotSpeed, kCase.fRotSpeed) << kCase.szText;
        // The period is a quotient of two rounded floats, so it is compared within a thousandth of
        // a second.
        EXPECT_NEAR(kRecord.period, kCase.fPeriod, 1e-3f) << kCase.szText;
        EXPECT_FLOAT_EQ(kRecord.phase, kCase.fPhase) << kCase.szText;
        EXPECT_FLOAT_EQ(kRecord.animSpeed, kCase.fAnimSpeed) << kCase.szText;
        EXPECT_FALSE(std::isnan(kRecord.period) || std::isnan(kRecord.phase)) << kCase.szText;
    }
}

TEST_F(SkyBoxTest, SortEntersTheRecordUnderItsOrderAndASecondRecordTakesThePlace)
{
    sPARSED kFirst;
    Parse(kFirst, "cf,sort,2");
    // Count is asked first because operator[] would insert a null entry for a missing order.
    ASSERT_EQ(kFirst.kSortMap.count(2), 1u);
    EXPECT_EQ(kFirst.kSortMap[2], &kFirst.kRecord);

    // Seeds the map as if an earlier child had already taken order 2.
    std::map<int32_t, sUSER_PROP*> kSortMap = {{2, &kFirst.kRecord}};
    sPARSED kSecond;
    kSecond.kSortMap = kSortMap;
    NiPointer<NiTriShape> spChild = Child("Second", "sort,2");
    kSecond.kRecord.Clear();
    kSecond.kRecord.child = spChild;
    // A sky without SetInfo is enough here, as "sort" uses nothing from the map's block.
    CsGBSkyBox().ParseUserProps(&kSecond.kRecord, kSecond.kSortMap);
    EXPECT_EQ(kSecond.kSortMap[2], &kSecond.kRecord);
    // The flag outlives the lost place, so UP_SORT alone does not tell whether a record is in the
    // sort map; look in the map for that.
    EXPECT_NE(kFirst.kRecord.flags & UP_SORT, 0) << "the first keeps its flag";
}

TEST_F(SkyBoxTest, AnimationKeysRunTheChildsControllersOnApplicationTimeLooping)
{
    for (const char* szText : {"ani", "anif,250"})
    {
        NiPointer<NiTriShape> spChild = Child("Animated", szText);
        auto* pController = new IdleController;
        // The controller has to hang on the child before parsing, since the parser reaches it
        // through the record's child.
        pController->SetTarget(spChild);
        sUSER_PROP kRecord;
        kRecord.Clear();
        kRecord.child = spChild;
        std::map<int32_t, sUSER_PROP*> kSortMap;
        CsGBSkyBox().ParseUserProps(&kRecord, kSortMap);
        EXPECT_TRUE(pController->GetActive()) << szText;
        EXPECT_EQ(pController->GetAnimType(), NiTimeController::APP_TIME) << szText;
        EXPECT_EQ(pController->GetCycleType(), static_cast<uint16_t>(NiTimeController::LOOP)) << szText;
    }
}

TEST_F(SkyBoxTest, StaticPutsTheChildAtTheMapsCentreRaisedByTheHeightOffset)
{
    // The map is entered with an empty sky block because only its width and height are needed:
    // "st" reads them from g_pTerrainRoot, while the height offset comes from the separate sky
    // inside Parse.
    ASSERT_TRUE(EnterMapWithSky({}));
    const float fHalfWidth = g_pTerrainRoot->GetMapWidth() * 0.5f;
    const float fHalfHeight = g_pTerrainRoot->GetMapHeight() * 0.5f;
    // With a width of 0 the centre would equal the origin and the x check would prove little.
    ASSERT_GT(fHalfWidth, 0.0f);

    sPARSED kParsed;
    Parse(kParsed, "st", NiPoint3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(kParsed.kRecord.flags, UP_STATIC);
    // Base keeps 30, not 130, so the original place can still be read after the move.
    EXPECT_FLOAT_EQ(kParsed.kRecord.base[2], 30.0f) << "the base is the translation before the move";
    const NiPoint3& kAt = kParsed.spChild->GetTranslate();
    EXPECT_FLOAT_EQ(kAt.x, fHalfWidth + 10.0f);
    EXPECT_FLOAT_EQ(kAt.y, fHalfHeight + 20.0f);
    EXPECT_FLOAT_EQ(kAt.z, 130.0f);
    // SetTranslate changes the local transform alone; the world one follows when the object is
    // updated, so this fails if the parser leaves out that update.
    EXPECT_FLOAT_EQ(kParsed.spChild->GetWorldTranslate().z, 130.0f) << "updated at once";
}

TEST_F(SkyBoxTest, SortedChildrenDrawInTheirOrderAfterTheOthersWentToTheSortList)
{
    NiTriShape* pFirstUnsorted = Child("U1", "cf");
    NiTriShape* pSecondUnsorted = Child("U2", nullptr);
    map_test::Blend(pFirstUnsorted); // deferred by the sort list: what was submitted stays countable
    map_test::Blend(pSecondUnsorted);
    // The file order is A, U1, B, X, U2, C. Children without a place in the sort map keep that
    // order and come first: U1, X, U2. The map's entries follow by rising number: B at 1, C at 2,
    // A at 3.
    ASSERT_TRUE(WriteSky(SKY_PATH, {Child("A", "sort,3"), pFirstUnsorted, Child("B", "sort,1"),
                                    Child("X", "sort,2"), pSecondUnsorted, Child("C", "sort,2")}));
    ASSERT_TRUE(EnterMapWithSky(test::SkyBoxInfoBytes(SKY_PATH, 0.0f)));

    // X lost order 2 to C: it stays among the unsorted, still drawn at once.
    EXPECT_EQ(ChildNames(Sky()), (std::vector<std::string>{"U1", "X", "U2", "B", "C", "A"}));
    // Forgets what was drawn earlier, so the names below come from this Render call.
    m_pRenderer->m_kDrawn.clear();
    // Taken before Render, as the list may already hold entries; the check is on the growth by 2.
    const int32_t nDeferred = g_SortList.GetAlphaCount();
    Sky().Render();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"X", "B", "C", "A"}));
    EXPECT_EQ(g_SortList.GetAlphaCount(), nDeferred + 2) << "both unsorted children went to the sort list";
}

// One record stands for one child: a key the text repeats counts once, the last "sort" value holding (an
// earlier value of the same text takes no order number from another child).
TEST_F(SkyBoxTest, AChildWhoseTextNamesSortTwiceIsOneRecordUnderItsLastOrder)
{
    sPARSED kParsed;
    Parse(kParsed, "sort,1,sort,2");
    // Compares the whole map: an entry left under order 1 would fail it.
    EXPECT_EQ(kParsed.kSortMap, (std::map<int32_t, sUSER_PROP*>{{2, &kParsed.kRecord}}));

    struct sCASE
    {
        std::vector<std::pair<const char*, const char*>> kChildren; // name, text
        std::vector<std::string> kOrder;
    };
    // In the first case a record entered under both 1 and 2 would list A twice. In the second, A's
    // passing "sort,1" would push C out of order 1 and change the expected B, C, A.
    const sCASE akCases[] = {
        {{{"A", "sort,1,sort,2"}, {"B", "cf"}}, {"B", "A"}},
        {{{"C", "sort,1"}, {"A", "sort,1,sort,2"}, {"B", "cf"}}, {"B", "C", "A"}},
    };
    for (const sCASE& kCase : akCases)
    {
        NiPointer<NiNode> spSky = map_test::Node("Sky", {});
        for (const auto& [szName, szText] : kCase.kChildren)
            spSky->AttachChild(Child(szName, szText));
        ASSERT_TRUE(map_test::SaveModelFile(SKY_PATH, spSky));
        ASSERT_TRUE(EnterMapWithSky(test::SkyBoxInfoBytes(SKY_PATH, 0.0f)));
        EXPECT_EQ(ChildNames(Sky()), kCase.kOrder);
        ASSERT_NE(g_pUserPropPool, nullptr);
        // One record per child: two are out in the first case and three in the second.
        EXPECT_EQ(g_pUserPropPool->GetFreeCount(), g_pUserPropPool->GetCapacity() - kCase.kOrder.size());
        // A record given back twice would lift the free count above the capacity, and a forgotten
        // one would leave it below.
        m_kMng.DeleteTerrainRoot(g_pTerrainRoot);
        EXPECT_EQ(g_pUserPropPool->GetFreeCount(), g_pUserPropPool->GetCapacity()) << "every record back once";
        g_bMapChanged = true; // the next request loads the map again
    }
}

TEST_F(SkyBoxTest, ANetRotationChildHasTheSameAngleInTwoSkiesAtOneServerTime)
{
    ASSERT_TRUE(WriteSky(SKY_PATH, {Child("Moon", "net_ro,60"), Child("Still", "ro,0")}));
    ASSERT_TRUE(EnterMapWithSky(test::SkyBoxInfoBytes(SKY_PATH, 0.0f)));
    ASSERT_EQ(Sky().GetChildren().size(), 2u);

    m_kClock.m_nTime = 100000; // 13600 s into the day: 280 s into a 360 s revolution
    // This first update fixes the angle from the server time: 100000 - 86400 = 13600, and 13600 -
    // 37 * 360 = 280. The next one moves the sky's time and the server clock by the same 5 s, to
    // 285.
    Sky().Update(0.0f);
    m_kClock.m_nTime = 100005;
    Sky().Update(5.0f);
    CsGBSkyBox kLater; // a second client entering now
    kLater.SetInfo(g_pTerrainRoot->GetMapRoot());
    kLater.Load();
    ASSERT_EQ(kLater.GetChildren().size(), 2u);
    // The later sky starts at its own time 0 but reads server second 100005, so it lands on 285 s
    // too, without having seen the first 280.
    kLater.Update(0.0f);

    // Neither child has a "sort" key, so the file's order holds and index 0 is Moon in both skies.
    const sUSER_PROP& kFirst = *Sky().GetChildren()[0];
    const sUSER_PROP& kSecond = *kLater.GetChildren()[0];
    EXPECT_NEAR(kFirst.angle, 285.0f / 360.0f * TWO_PI, 1e-4f);
    EXPECT_NEAR(kSecond.angle, kFirst.angle, 1e-5f);
    NiMat3 kExpected;
    // The child's matrix must be a plain turn about Z by the record's angle, so angle and drawn
    // rotation cannot drift apart.
    kExpected.MakeZRotation(kFirst.angle);
    for (const sUSER_PROP* pRecord : {&kFirst, &kSecond})
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(pRecord->child->GetRotate().GetEntry(i, j), kExpected.GetEntry(i, j), 1e-5f);

    // The zero-speed child never turned and holds no NaN.
    const sUSER_PROP& kStill = *Sky().GetChildren()[1];
    // Exact comparison is meant: nothing should have been written here, and a NaN would equal no
    // number.
    EXPECT_EQ(kStill.angle, 0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(kStill.child->GetRotate().GetEntry(i, j), i == j ? 1.0f : 0.0f);
}

TEST_F(SkyBoxTest, AFollowingChildMovesWithThePlayerAndTheOthersStay)
{
    ASSERT_TRUE(WriteSky(SKY_PATH, {Child("Dome", "cf", NiPoint3(1.0f, 2.0f, 3.0f)),
                                    Child("Fixed", nullptr, NiPoint3(7.0f, 8.0f, 9.0f))}));
    ASSERT_TRUE(EnterMapWithSky(test::SkyBoxInfoBytes(SKY_PATH, 100.0f)));
    ASSERT_EQ(Sky().GetChildren().size(), 2u);

    // Hands the sky the player's position. The dome lands at its base plus the player, with the
    // height offset added to z: 1 + 500, 2 + 600 and 3 + 70 + 100 = 173.
    g_pTerrainRoot->UpdateDistance(500.0f, 600.0f, 70.0f);
    const NiAVObject& kDome = *Sky().GetChildren()[0]->child;
    EXPECT_EQ(kDome.GetTranslate(), NiPoint3(501.0f, 602.0f, 173.0f));
    EXPECT_EQ(kDome.GetWorldTranslate(), NiPoint3(501.0f, 602.0f, 173.0f)) << "updated";
    // Without "cf" a child gets neither the player's position nor the height offset.
    EXPECT_EQ(Sky().GetChildren()[1]->child->GetTranslate(), NiPoint3(7.0f, 8.0f, 9.0f));
}

TEST_F(SkyBoxTest, AMissingModelOrAShortBlockLeavesTheSkyEmpty)
{
    // A good model lies at SKY_PATH, so in the short-block case the block itself is what keeps the
    // sky empty.
    ASSERT_TRUE(WriteSky(SKY_PATH, {Child("Dome", nullptr)}));
    std::vector<uint8_t> kShort = test::SkyBoxInfoBytes(SKY_PATH, 0.0f);
    kShort.resize(200);
    const std::vector<uint8_t> kCases[] = {test::SkyBoxInfoBytes("Data\\Sky\\Missing.nif", 0.0f), kShort};
    for (const std::vector<uint8_t>& kInfo : kCases)
    {
        ASSERT_TRUE(EnterMapWithSky(kInfo));
        EXPECT_TRUE(Sky().GetChildren().empty()) << kInfo.size();
        EXPECT_EQ(Sky().GetRoot(), nullptr) << kInfo.size();
        m_pRenderer->m_kDrawn.clear();
        // Both calls must cope with a null root and draw nothing.
        Sky().Update(1.0f);
        Sky().Render();
        EXPECT_TRUE(m_pRenderer->m_kDrawn.empty()) << kInfo.size();
        g_bMapChanged = true; // the next request loads the map again
    }
}

TEST_F(SkyBoxTest, LeavingTheMapGivesEveryRecordBackToItsPool)
{
    // A turning, a sorted and a plain child: each takes one record whatever its text, hence
    // capacity minus 3.
    ASSERT_TRUE(WriteSky(SKY_PATH, {Child("A", "ro,60"), Child("B", "sort,1"), Child("C", nullptr)}));
    ASSERT_TRUE(EnterMapWithSky(test::SkyBoxInfoBytes(SKY_PATH, 0.0f)));
    ASSERT_NE(g_pUserPropPool, nullptr);
    EXPECT_EQ(g_pUserPropPool->GetFreeCount(), g_pUserPropPool->GetCapacity() - 3);
    m_kMng.DeleteTerrainRoot(g_pTerrainRoot);
    EXPECT_EQ(g_pUserPropPool->GetFreeCount(), g_pUserPropPool->GetCapacity());
}

} // namespace
