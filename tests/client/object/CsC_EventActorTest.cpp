// The actors of a scripted scene and the scene holder: frozen until started, back to idle when their
// scripted path stops, the tamer actor's set-up, and the running scene's actors found by id.
#include "ObjectTestSupport.h"
#include "PartTestSupport.h"

#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_EventObject.h"
#include "client/object/CsC_EventTamerObject.h"
#include "client/object/CsC_ModelTable.h"

#include <gtest/gtest.h>

using namespace object_test;

namespace {

// The scripted-movement property as the actors see it.
class PathProperty : public CsC_Property {
public:
    PathProperty() : CsC_Property(CsC_Property::MOVE_CONTROL) {}
    bool IsMoving() const override { return bMoving; }
    bool bMoving = true;
};

// Swaps the two animation calls for recorders, so an actor can be driven through its states with
// no model loaded and the test can read which animations it asked for. It works for both actor
// classes because it only needs these two virtual methods from Base.
template <class Base> class RecordingActor : public Base {
public:
    void SetAnimation(int32_t nAniID, float) override { kAnimations.push_back(nAniID); }
    void SetDefaultAni() override { ++nDefaultAni; }
    std::vector<int32_t> kAnimations;
    int32_t nDefaultAni = 0;
};

// Reports its own destruction through a bool that belongs to the test. The bool is held by
// reference, so it must outlive the scene; the test can then still read it after the scene is
// gone.
class TestScene : public CEventScene {
public:
    explicit TestScene(bool& bDeleted) : m_bDeleted(bDeleted) {}
    ~TestScene() override { m_bDeleted = true; }

private:
    bool& m_bDeleted;
};

// Runs an actor through its states with a counting property in slot 0 and a path in slot 5.
template <class Actor> void CheckStates(Actor& kActor, const char* szClass)
{
    TestProperty kCounter;
    PathProperty kPath;
    // The actor only borrows these two properties, which live in this function's frame. They have
    // to leave their slots again before the function returns.
    kActor.m_pProp[CsC_Property::PATH] = &kCounter;
    kActor.m_pProp[CsC_Property::MOVE_CONTROL] = &kPath;

    kActor.Update(0.1f);
    EXPECT_EQ(kCounter.nUpdate, 0) << szClass << ": a created actor is frozen";
    kActor.m_eEventState = EVENT_STATE_ACTIVE;
    kActor.Update(0.1f);
    EXPECT_EQ(kCounter.nUpdate, 1) << szClass;

    // The state is set by hand, as a scene would do on starting a walk. While IsMoving answers
    // true the actor keeps this state and requests no animation.
    kActor.m_eEventState = EVENT_STATE_MOVING;
    kActor.Update(0.1f);
    EXPECT_TRUE(kActor.kAnimations.empty()) << szClass << ": still walking";
    EXPECT_EQ(kActor.m_eEventState, EVENT_STATE_MOVING) << szClass;
    kPath.bMoving = false;
    // A single update both notices the stopped path and acts on it: it requests 901101 and goes
    // back to ACTIVE.
    kActor.Update(0.1f);
    EXPECT_EQ(kActor.kAnimations, std::vector<int32_t>{ 901101 }) << szClass << ": idle once the path stopped";
    EXPECT_EQ(kActor.m_eEventState, EVENT_STATE_ACTIVE) << szClass;
    // One more update shows that idle is requested once per stop and not on each frame. The
    // counter is then 4: one ACTIVE update, one while walking, one at the stop and this one. The
    // first, frozen update added nothing.
    kActor.Update(0.1f);
    EXPECT_EQ(kActor.kAnimations.size(), 1u) << szClass;
    EXPECT_EQ(kCounter.nUpdate, 4) << szClass;
    // The caller resets the actor next, and a reset hands the properties it finds to the property
    // pools. Objects on the stack must not end up there.
    kActor.m_pProp[CsC_Property::PATH] = nullptr;
    kActor.m_pProp[CsC_Property::MOVE_CONTROL] = nullptr;
}

} // namespace

TEST(EventActor, StatesOfBothActorClasses)
{
    CsC_AvObject::sCREATE_INFO kCreate;
    RecordingActor<CsC_EventObject> kActor;
    kActor.Init(6, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    EXPECT_EQ(kActor.m_nEventID, 6);
    CheckStates(kActor, "actor");
    kActor.ResetObject();

    RecordingActor<CsC_EventTamerObject> kTamer;
    kTamer.Init(7, kTamerModel, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    CheckStates(kTamer, "tamer");
    kTamer.ResetObject();
}

TEST(EventActor, ClassAnswers)
{
    RecordingActor<CsC_EventObject> kActor;
    CsC_EventTamerObject kTamer;
    kActor.SetName(L"Actor name that is longer than thirty-one characters");
    kTamer.SetName(L"Tamer");
    EXPECT_EQ(kActor.GetClassID(), 7);
    EXPECT_EQ(kTamer.GetClassID(), 8);
    EXPECT_TRUE(kTamer.GetClassRTTI()->IsKindOf(CsC_PartObject::ms_kRTTI));
    EXPECT_FALSE(kActor.GetClassRTTI()->IsKindOf(CsC_PartObject::ms_kRTTI));
    EXPECT_FALSE(kActor.IsUrgentLoad());
    EXPECT_TRUE(kTamer.IsUrgentLoad());
    EXPECT_EQ(kActor.GetServerTime(), -1);
    EXPECT_EQ(kTamer.GetServerTime(), 0);
    // The copy is cut at 31 characters, and the 31st is the space after "than", hence the trailing
    // blank in the expected text.
    EXPECT_EQ(std::wstring(kActor.GetName()), L"Actor name that is longer than ");
    EXPECT_EQ(std::wstring(kTamer.GetName()), L"Tamer");
    for (NiColor kColor : { kActor.GetNameColor(), kTamer.GetNameColor() }) {
        EXPECT_FLOAT_EQ(kColor.r, 1.0f);
        EXPECT_FLOAT_EQ(kColor.g, 0.878f);
        EXPECT_FLOAT_EQ(kColor.b, 0.153f);
    }
    EXPECT_FALSE(kActor.OnAniEnd(901201));
    EXPECT_EQ(kActor.nDefaultAni, 1) << "an ending the base does not follow up returns to the default";
}

TEST(EventActor, InitEventTamerSetsThePartsAndTheId)
{
    const std::string kBytes = ModelTableFile({ { kTamerModel, kTamerPath } });
    CsC_ModelTable kModels;
    ASSERT_TRUE(kModels.LoadFromBytes(std::vector<uint8_t>(kBytes.begin(), kBytes.end())));
    // The loader table is a global, so the earlier pointer is kept and put back at the end, before
    // kModels goes out of scope.
    CsC_ModelTable* pPrevious = g_pModelTable;
    g_pModelTable = &kModels;

    RecordingParts<CsC_EventTamerObject> kTamer;
    CsC_PartObject::PartSet kParts;
    for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
        kParts[i] = CsC_PartObject::sPART_ENTRY{ 0, i, -1 };
    // Only entry 0 names an item; the check on GetPartInfo(0) and the first path of the part
    // request both follow from it.
    kParts[0].nItemID = 1001;
    CsC_AvObject::sCREATE_INFO kCreate;
    kTamer.InitEventTamer(9, kTamerModel, 1.0f, 2.0f, 3.0f, 0.0f, &kCreate, kParts);
    EXPECT_EQ(kTamer.m_nEventID, 9);
    EXPECT_EQ(kTamer.m_eEventState, EVENT_STATE_WAIT);
    EXPECT_EQ(kTamer.GetPartInfo(0).nItemID, 1001u);
    // Order counts here: the actor's KFM request comes first and the request for its parts second.
    ASSERT_EQ(kTamer.kRequests.size(), 2u);
    EXPECT_EQ(kTamer.kRequests[0].nKind, sTCUnit::KIND_KFM);
    EXPECT_EQ(kTamer.kRequests[0].kPath, kTamerPath);
    EXPECT_EQ(kTamer.kRequests[1].nKind, sTCUnit::KIND_PART);
    EXPECT_EQ(kTamer.kRequests[1].kParts[0], std::make_pair(1001, std::string("Head.nif"))) << "an item the table lacks";
    for (const RecordedRequest& kRequest : kTamer.kRequests)
        EXPECT_EQ(kRequest.nPriority, sTCUnit::PRIORITY_URGENT);

    kTamer.ResetObject();
    g_pModelTable = pPrevious;
    sTCUnit::DestroyPools();
}

TEST(EventSceneMng, TheRunningScenesActors)
{
    CEventSceneMng kScenes;
    EXPECT_EQ(kScenes.FindSceneObject(1), nullptr) << "no scene";
    // The actors are locals, so the scene may refer to them but must not delete them, not even in
    // DeleteScene.
    TestObject kFirst;
    TestObject kSecond;
    bool bDeleted = false;
    auto* pScene = new TestScene(bDeleted);
    pScene->AddActor(1, &kFirst);
    pScene->AddActor(2, &kSecond);
    kScenes.SetScene(pScene);
    kScenes.m_nSceneState = 1;
    EXPECT_EQ(kScenes.FindSceneObject(2), &kSecond);
    EXPECT_EQ(kScenes.FindSceneObject(3), nullptr);

    // ClearScene drops the pointer and sets the state to 0 but leaves the scene alive, so pScene
    // can be handed over a second time below.
    kScenes.ClearScene();
    EXPECT_FALSE(bDeleted) << "forgotten, not deleted";
    EXPECT_EQ(kScenes.m_nSceneState, 0);
    EXPECT_EQ(kScenes.FindSceneObject(1), nullptr);

    kScenes.SetScene(pScene);
    kScenes.m_nSceneState = 1;
    kScenes.DeleteScene();
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(kScenes.m_nSceneState, 0);
    EXPECT_EQ(kScenes.GetScene(), nullptr);
}

TEST(EventSceneMng, PendingEvents)
{
    CEventSceneMng kScenes;
    kScenes.AddPendingEvent(4);
    kScenes.AddPendingEvent(5);
    // Event 4 is added twice on purpose: a single remove has to clear it completely, which leaves
    // only 5 pending.
    kScenes.AddPendingEvent(4);
    EXPECT_TRUE(kScenes.RemovePendingEvent(4));
    EXPECT_FALSE(kScenes.IsPendingEvent(4));
    EXPECT_TRUE(kScenes.IsPendingEvent(5));
    EXPECT_FALSE(kScenes.RemovePendingEvent(4));
    kScenes.Clear();
    EXPECT_EQ(kScenes.GetPendingCount(), 0u);
}
