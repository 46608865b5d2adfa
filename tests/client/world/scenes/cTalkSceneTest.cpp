// The story talk scenes: starting (with and without the scene, seen or not), the actors, waiting for their
// models, the steps with their portraits, dialogue and sounds, the clicks, the end with the seen record,
// the title and dialogue fades and the region scenes of a map.
#include "SceneTestSupport.h"
#include "WorldTestSupport.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/world/scenes/cTalkScene.h"

#include "support/client/FakeWorld.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace scene_test;

namespace {

// The table actors' ids differ from the tamer's and partner's own ids, which the scene resolves
// from the live characters instead of the table.
constexpr int32_t kTableTamerActor = 301;  // model 80003: a tamer model
constexpr int32_t kTableModelActor = 302;
// Used in a portrait slot but left out of Actors(), to show that such an id makes no actor.
constexpr int32_t kUnknownActor = 399;
constexpr uint32_t kMap = 7;
// Seconds per update. The title test counts on StartAndShow having used up exactly one of these.
constexpr float kFrame = 0.1f;

// Scene 5 may be skipped and has music, scene 6 may not be skipped, and scene 9 lies on map 8 so
// that the region index of map 7 must leave it out. The last two arguments of Scene are the map
// and the region, giving the index keys 703, 704 and 803.
std::vector<CsSceneDataMng::sSCENE> Scenes()
{
    CsSceneDataMng::sSCENE kMeeting = Scene(5, L"The meeting", 1, "Talk.mp3", kMap, 3);
    // The two lines name the tamer, the partner, 301 twice, 302, the ids 0, 1 and 2, and the
    // unknown 399. Four actors come of this.
    kMeeting.vecLine = {
        Line(cTalkScene::kTamerActor, {cTalkScene::kTamerActor, cTalkScene::kPartnerActor, kTableTamerActor, 0, 0},
             4101, L"Hello there.", "fx\\glow.nif", "Line01.wav"),
        Line(kTableTamerActor, {kTableTamerActor, 1, 2, kTableModelActor, kUnknownActor}, 0, L"Welcome."),
    };
    // Two lines are needed here: a press that counts as a click on the dialogue then moves to step
    // 1 instead of ending the scene.
    CsSceneDataMng::sSCENE kNoSkip = Scene(6, L"No way out", 0, "", kMap, 4);
    kNoSkip.vecLine = {Line(kTableModelActor, {kTableModelActor}, 0, L"Listen."),
                       Line(kTableModelActor, {kTableModelActor}, 0, L"Again.")};
    CsSceneDataMng::sSCENE kElsewhere = Scene(9, L"Elsewhere", 0, "", 8, 3);
    kElsewhere.vecLine = {Line(kTableModelActor, {kTableModelActor}, 0, L"Far away.")};
    return {kMeeting, kNoSkip, kElsewhere};
}

// Each record gives the id, model, name, portrait distance and portrait height. The tamer's record
// says "Me" while the character is called "Hero", so a test can tell which of the two names the
// scene took.
std::vector<CsSceneDataMng::sTARGET> Actors()
{
    return {Actor(cTalkScene::kTamerActor, 80001, L"Me", 300.0f, 1.0f),
            Actor(kTableTamerActor, 80003, L"Elder", 250.0f, 1.1f),
            Actor(kTableModelActor, 41001, L"Guide", 200.0f, 0.9f)};
}

// The codes of the chat lines fired (game event 35).
class ChatProbe
{
public:
    // Registers on the global event manager, which must exist by now. The fixture therefore makes
    // its EventRecorder before this probe and destroys it after.
    ChatProbe() { g_pGameEventMng->AddEvent(GE_SYSTEM_MESSAGE, this, &ChatProbe::On); }
    void On(void* pPayload) { kCodes.push_back(static_cast<sCHAT_MSG*>(pPayload)->nCode); }
    std::vector<int32_t> kCodes;
};

// Runs a cTalkScene without a device on fake characters, view and camera. Tests usually call
// StartAndShow, then move the scene on with Update, cursor states or NextStep, and look at the
// globals and recorders it changed. m_pTables doubles as the mark that SetUp got past its early
// return.
class TalkSceneTest : public test::FontTest
{
protected:
    void SetUp() override
    {
        test::FontTest::SetUp();
        SetSceneCharacters(m_kSeam, &m_kTamer, &m_kPartner);
        m_kReleases.KeepDeleted();
        if (HasFatalFailure() || IsSkipped())
            return;
        cString::CreateElementPools();
        cStringParser::Create();
        m_pTables = std::make_unique<SceneTables>(Scenes(), Actors());
        m_pSound = std::make_unique<SoundFixture>();
        m_pEvents = std::make_unique<world_test::EventRecorder>(std::vector<int>{GE_SYSTEM_MESSAGE});
        m_pChat = std::make_unique<ChatProbe>();
        m_pCursor = std::make_unique<CCursor>();
        m_pSavedManager = g_pGameIF;
        g_pGameIF = &m_kManager;
        // The scene changes these globals, so each test starts from known values: no scene mode,
        // no elapsed time and character sounds on.
        g_nSceneMode = 0;
        g_fDeltaTime = 0.0f;
        g_bCharSound = 1;
        // Scene actors come from their classes' free lists: these are the test's.
        m_pTamerList = std::make_unique<FreeListHold<CsC_EventTamerObject>>(CsC_EventTamerObjectPool());
        m_pModelList = std::make_unique<FreeListHold<CsC_EventObject>>(CsC_EventObjectPool());
        // Scene 5 takes two actors of each class: the tamer and 301 from the tamer list, the
        // partner and 302 from the model list. Three of each leave one spare, so every actor made
        // is a test class that LoadActors and the casts below can recognise.
        for (int i = 0; i < 3; ++i) {
            m_kTamers.push_back(std::make_unique<TestEventTamer>());
            CsC_EventTamerObjectPool().Release(m_kTamers.back().get());
            m_kModels.push_back(std::make_unique<TestEventObject>());
            CsC_EventObjectPool().Release(m_kModels.back().get());
        }
        // Init comes last, once the tables, the string parser, the cursor and the interface
        // manager are in place.
        m_kScene.Init();
    }
    void TearDown() override
    {
        // The tables are the first thing made after the early return, so null means that only the
        // base fixture has to be taken down.
        if (m_pTables != nullptr) {
            // Releasing the scene first lets go of a scene that a test left running, while its
            // actors and tables still exist.
            m_kScene.Release();
            // The holds end before the vectors are cleared, so the test objects are still alive
            // when the free lists are given back.
            m_pTamerList.reset();
            m_pModelList.reset();
            m_kTamers.clear();
            m_kModels.clear();
            g_pGameIF = m_pSavedManager;
            g_nSceneMode = 0;
            g_bCharSound = 1;
            m_pCursor.reset();
            m_pChat.reset();
            m_pEvents.reset();
            m_pSound.reset();
            m_pTables.reset();
            cStringParser::Destroy();
            cString::DestroyElementPools();
        }
        test::FontTest::TearDown();
    }

    // Every actor of the scene is loaded now.
    void LoadActors()
    {
        // The scene stores its actors under the base class. The casts find which test class each
        // one is, and an actor of neither class is passed over.
        for (const auto& [nID, pActor] : m_kScene.GetActors()) {
            if (auto* pTamer = dynamic_cast<TestEventTamer*>(pActor))
                pTamer->MarkLoaded();
            else if (auto* pModel = dynamic_cast<TestEventObject*>(pActor))
                pModel->MarkLoaded();
        }
    }
    // Start makes the actors, LoadActors marks them loaded, and the one Update then finds them all
    // ready and shows step 0. That update also moves the title fade by kFrame.
    void StartAndShow(int32_t nSceneID)
    {
        m_kScene.Start(nSceneID);
        LoadActors();
        m_kScene.Update(kFrame);
    }
    // Gives null for an id without an actor, so callers assert on the result before using it.
    CsC_AvObject* ActorOf(int32_t nID) const
    {
        const auto it = m_kScene.GetActors().find(nID);
        return it != m_kScene.GetActors().end() ? it->second : nullptr;
    }
    // The texts of the dialogue lines, one per line.
    std::vector<std::wstring> DialogueTexts()
    {
        std::vector<std::wstring> kTexts;
        for (const std::wstring& kLine : g_pStringParser->GetLineTexts())
            kTexts.push_back(kLine);
        return kTexts;
    }

    test::FakeWorld m_kWorld;
    test::FakeWorldView m_kView;
    test::FakeCameraView m_kCamera;
    // The tamer stands at x 100 and the partner at x 120, so the check that all actors appear at
    // the tamer's place would notice the partner's position being used.
    StandingCharacter m_kTamer{L"Hero", 80001, NiPoint3(100.0f, 200.0f, 5.0f)};
    StandingCharacter m_kPartner{L"Agu", 31001, NiPoint3(120.0f, 200.0f, 5.0f)};
    test::FakeCharacters m_kSeam;
    test::FakeWorldHost m_kReleases;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    std::unique_ptr<SceneTables> m_pTables;
    std::unique_ptr<SoundFixture> m_pSound;
    std::unique_ptr<world_test::EventRecorder> m_pEvents;
    std::unique_ptr<ChatProbe> m_pChat;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<FreeListHold<CsC_EventTamerObject>> m_pTamerList;
    std::unique_ptr<FreeListHold<CsC_EventObject>> m_pModelList;
    std::vector<std::unique_ptr<TestEventTamer>> m_kTamers;
    std::vector<std::unique_ptr<TestEventObject>> m_kModels;
    // Built with the fixture, before SetUp has made the tables, which is why its set-up is left to
    // Init.
    cTalkScene m_kScene;
};

TEST_F(TalkSceneTest, AMissingSceneOnlyStopsTheCharacters)
{
    // Scene 77 is not in the table. The characters are stopped and the start chat line is sent all
    // the same, but the interface, the music and the scene mode stay as they were.
    m_kScene.Start(77);
    EXPECT_EQ(m_kScene.GetSceneID(), 77) << "the id is remembered";
    EXPECT_FALSE(m_kScene.IsReady());
    EXPECT_FALSE(m_kScene.IsPlaying());
    // The calls are compared as a whole list, so their order counts too: the attack target is
    // cleared before either character is stopped, and click movement stops last.
    EXPECT_EQ(m_kSeam.kCalls,
              (std::vector<std::string>{"ClearTamerAttackTarget", m_kSeam.Line("StopCharacter", &m_kTamer),
                                        m_kSeam.Line("StopCharacter", &m_kPartner), "StopClickMove"}));
    EXPECT_EQ(m_pChat->kCodes, (std::vector<int32_t>{cTalkScene::kStartChatCode}));
    EXPECT_EQ(g_nSceneMode, 0);
    EXPECT_TRUE(m_kScene.GetActors().empty());
    EXPECT_TRUE(m_kManager.IsInterfaceShown());
    EXPECT_EQ(m_pSound->Music(), "");
}

TEST_F(TalkSceneTest, AStartedSceneHidesTheInterfaceMakesItsActorsAndPlaysItsMusic)
{
    // Switched on beforehand so that the 0 checked below can only come from the starting scene.
    m_pTables->Settings().m_Global.bAmbient = 1;
    m_kScene.Start(5);
    ASSERT_TRUE(m_kScene.IsPlaying());
    EXPECT_EQ(g_nSceneMode, cTalkScene::kSceneMode);
    EXPECT_FALSE(m_kManager.IsInterfaceShown());
    EXPECT_EQ(m_pSound->Music(), "Talk.mp3");
    EXPECT_EQ(m_pTables->Settings().m_Global.bAmbient, 0) << "the environment sounds are off";
    EXPECT_EQ(g_bCharSound, 0);
    EXPECT_EQ(m_pChat->kCodes, (std::vector<int32_t>{cTalkScene::kStartChatCode}));

    // Each id once; 0, 1, 2 and an id the actor table lacks make none.
    std::vector<int32_t> kIDs;
    // The ids are compared in the order the actor container yields them, with the two table actors
    // ahead of the tamer and the partner.
    for (const auto& [nID, pActor] : m_kScene.GetActors())
        kIDs.push_back(nID);
    EXPECT_EQ(kIDs, (std::vector<int32_t>{kTableTamerActor, kTableModelActor, cTalkScene::kTamerActor,
                                          cTalkScene::kPartnerActor}));

    struct sCASE
    {
        int32_t nID;
        // In this table 8 goes with the actors taken from the tamer list and 7 with those from the
        // model list.
        int32_t nClass;
        uint32_t nModel;
        const wchar_t* szName;
    } const kCases[] = {
        {cTalkScene::kTamerActor, 8, 80001, L"Hero"},  // the player's tamer, dressed
        {cTalkScene::kPartnerActor, 7, 31001, L"Agu"}, // the partner's model
        {kTableTamerActor, 8, 80003, L"Elder"},        // a tamer model of the actor table
        {kTableModelActor, 7, 41001, L"Guide"},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.nID);
        CsC_AvObject* pActor = ActorOf(kCase.nID);
        ASSERT_NE(pActor, nullptr);
        EXPECT_EQ(pActor->GetClassID(), kCase.nClass);
        EXPECT_EQ(pActor->GetModelID(), kCase.nModel);
        EXPECT_STREQ(pActor->GetName(), kCase.szName);
        EXPECT_EQ(pActor->GetPos(), NiPoint3(100.0f, 200.0f, 5.0f)) << "at the tamer's place";
        // Actors start fully visible, with alpha 1 and no fade running.
        ASSERT_NE(pActor->GetAlphaProp(), nullptr);
        EXPECT_FLOAT_EQ(pActor->GetAlphaProp()->GetAlpha(), 1.0f);
        EXPECT_EQ(pActor->GetAlphaProp()->GetFadeMode(), CsC_AlphaProp::FADE_NONE);
    }
}

TEST_F(TalkSceneTest, TheButtonsWaitForEveryModelThenTheFirstStepShows)
{
    m_kScene.Start(5);
    // No actor is loaded yet, so this update reaches the actors themselves but leaves the scene
    // waiting and both buttons disabled.
    m_kScene.Update(kFrame);
    EXPECT_FALSE(m_kScene.IsReady());
    EXPECT_FALSE(m_kScene.GetSkipButton()->IsEnable());
    EXPECT_FALSE(m_kScene.GetNextButton()->IsEnable());
    for (const auto& [nID, pActor] : m_kScene.GetActors()) {
        // The counter belongs to each of the two test classes and not to their shared base, hence
        // the cast to one and then the other.
        const int nUpdates = dynamic_cast<TestEventTamer*>(pActor) != nullptr
                                 ? dynamic_cast<TestEventTamer*>(pActor)->nUpdates
                                 : dynamic_cast<TestEventObject*>(pActor)->nUpdates;
        EXPECT_EQ(nUpdates, 1) << "actor " << nID << " is updated while it loads";
    }

    LoadActors();
    m_kScene.Update(kFrame);
    ASSERT_TRUE(m_kScene.IsReady());
    EXPECT_TRUE(m_kScene.GetSkipButton()->IsEnable());
    EXPECT_TRUE(m_kScene.GetNextButton()->IsEnable());
    EXPECT_EQ(m_kScene.GetStep(), 0);

    // The speaker (the tamer) plays its animation and gets its looping effect.
    auto* pSpeaker = dynamic_cast<TestEventTamer*>(ActorOf(cTalkScene::kTamerActor));
    ASSERT_NE(pSpeaker, nullptr);
    // Animation 4101 is the one named by the first line of scene 5.
    EXPECT_EQ(pSpeaker->kAnimations, (std::vector<std::pair<int32_t, float>>{{4101, 1.0f}}));
    ASSERT_EQ(pSpeaker->kEffects.size(), 1u);
    EXPECT_EQ(pSpeaker->kEffects[0].kFile, "fx\\glow.nif");
    EXPECT_FLOAT_EQ(pSpeaker->kEffects[0].fScale, 1.5f);
    // The loop bit keeps the effect running while the speaker's line is on show.
    EXPECT_EQ(pSpeaker->kEffects[0].dwAttach, 512u | CsC_EffectObject::AT_LOOP);

    // Every loaded actor's geometry is collected again: four holders.
    EXPECT_EQ(m_kWorld.pLog->Count("Recollect"), 4);

    // The dialogue: a gap, the speaker's name, a gap and the line, fading in.
    const cStringList& kLines = m_kScene.GetLines();
    ASSERT_EQ(kLines.GetSize(), 4);
    EXPECT_EQ(m_kScene.GetDialogueFade(), cTalkScene::FADE_IN);
    // Still 0 after the update, because the dialogue fade moves in Render and not in Update.
    EXPECT_FLOAT_EQ(m_kScene.GetDialogueAlpha(), 0.0f);
    // The parser holds the spoken line alone. The speaker's name and the gaps are entries of the
    // scene's own list, which is why that list has four.
    EXPECT_EQ(g_pStringParser->GetLineTexts(), (std::vector<std::wstring>{L"Hello there."}));
}

TEST_F(TalkSceneTest, PortraitsTakeTheActorRecordsAndThePartnerItsOwnDistance)
{
    StartAndShow(5);
    ASSERT_TRUE(m_kScene.IsReady());
    // Slots follow the order of the ids in the line: tamer, partner, 301, then two zeros that
    // leave their slots empty.
    const cTalkScene::sPORTRAIT& kTamer = m_kScene.GetPortrait(0);
    EXPECT_EQ(kTamer.nActorID, cTalkScene::kTamerActor);
    EXPECT_FLOAT_EQ(kTamer.fDistance, 300.0f);
    EXPECT_FLOAT_EQ(kTamer.fHeight, 1.0f);
    // No portrait entry for the partner's model 31001: its model height 100 gives 122.47 at height 1.2.
    const cTalkScene::sPORTRAIT& kPartner = m_kScene.GetPortrait(1);
    EXPECT_EQ(kPartner.nActorID, cTalkScene::kPartnerActor);
    EXPECT_NEAR(kPartner.fDistance, 122.47f, 0.01f);
    EXPECT_FLOAT_EQ(kPartner.fHeight, 1.2f);
    EXPECT_EQ(m_kScene.GetPortrait(2).nActorID, kTableTamerActor);
    EXPECT_EQ(m_kScene.GetPortrait(3).nActorID, 0);

    // The recording renderer makes no 1024 x 768 target: each slot stays empty and nothing is drawn in it.
    m_kView.kObject.bLoaded = true;
    for (int i = 0; i < cTalkScene::kPortraitCount; ++i)
        EXPECT_EQ(m_kScene.GetPortraitTarget(i), nullptr);
    m_kScene.Render();
    // No target means no camera placement, even with the actors loaded and the view's object
    // marked as loaded.
    EXPECT_TRUE(m_kCamera.kPlacements.empty());
}

TEST_F(TalkSceneTest, APrimaryPressAdvancesAndThePassedLastStepEndsTheScene)
{
    // Both options are on before the start, so the end of the scene has something to restore: the
    // ambient sounds to their old value and g_bCharSound from the voice option.
    m_pTables->Settings().m_Global.bAmbient = 1;
    m_pTables->Settings().m_Global.bVoice = 1;
    StartAndShow(5);
    ASSERT_TRUE(m_kScene.IsReady());

    // The cursor is not over a button, so the press counts as a click on the dialogue and moves
    // from step 0 to step 1.
    g_pCursor->SetButtonState(CCursor::PRIMARY_DOWN);
    m_kScene.Update(kFrame);
    EXPECT_EQ(m_kScene.GetStep(), 1);
    EXPECT_EQ(g_pStringParser->GetLineTexts(), (std::vector<std::wstring>{L"Welcome."}));
    EXPECT_EQ(m_kScene.GetPortrait(3).nActorID, kTableModelActor);
    EXPECT_EQ(m_kScene.GetPortrait(4).nActorID, 0) << "an actor the table lacks leaves its slot empty";
    // Reaching the last step records nothing. The seen record is written when the scene ends.
    EXPECT_TRUE(m_pTables->GameEventFile().empty());

    // The pointers are collected now because ending the scene empties the actor container, and
    // their number is needed afterwards.
    const std::vector<CsC_AvObject*> kActors = [&] {
        std::vector<CsC_AvObject*> k;
        for (const auto& [nID, pActor] : m_kScene.GetActors())
            k.push_back(pActor);
        return k;
    }();
    g_pCursor->SetButtonState(CCursor::NONE);
    // Scene 5 has steps 0 and 1, so going on from step 1 passes the last one and ends the scene.
    m_kScene.NextStep();
    EXPECT_FALSE(m_kScene.IsPlaying());
    EXPECT_EQ(m_kReleases.kDeleted.size(), kActors.size()) << "every actor goes to the loader";
    EXPECT_TRUE(m_kScene.GetActors().empty());
    EXPECT_TRUE(m_kManager.IsInterfaceShown());
    EXPECT_EQ(m_pTables->Settings().m_Global.bAmbient, 1);
    EXPECT_EQ(g_bCharSound, 1) << "from the voice option";
    EXPECT_EQ(m_pSound->Music(), "Position.mp3") << "the region's music, then the position's";
    EXPECT_EQ(g_nSceneMode, 0);
    EXPECT_EQ(m_kScene.GetLines().GetSize(), 0);

    const std::string kRecord = m_pTables->GameEventFile();
    // 136 bytes are 34 words of 4 bytes: two leading words and 32 words of flags. Those 32 words
    // take 128 bytes, the value of the second leading word.
    ASSERT_EQ(kRecord.size(), 136u);
    uint32_t anWords[34];
    std::memcpy(anWords, kRecord.data(), sizeof anWords);
    EXPECT_EQ(anWords[0], 256u);
    EXPECT_EQ(anWords[1], 128u);
    // A scene's flag is bit id - 1 counted from the first flag word, so id 5 gives bit 4, the
    // value 16.
    EXPECT_EQ(anWords[2], 1u << 4) << "scene 5: bit 4 of word 0";
    // The flag is set in the settings in memory as well as in the file.
    EXPECT_TRUE(m_pTables->Settings().IsGameEventDone(5));
}

TEST_F(TalkSceneTest, ASkipClickEndsOnlyASceneWithTheSkipFlag)
{
    struct sCASE
    {
        int32_t nSceneID;
        // Whether the click on Skip ends the scene. It does for scene 5, whose skip flag is 1, and
        // not for scene 6, whose flag is 0.
        bool bEnds;
        int32_t nStep; // where a scene that goes on stands: the press counted as a click on the dialogue
    } const kCases[] = {{5, true, 0}, {6, false, 1}};
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.nSceneID);
        StartAndShow(kCase.nSceneID);
        ASSERT_TRUE(m_kScene.IsReady());
        // Hover, press and release over Skip (design place (10, 10), 85 x 19).
        g_pCursor->SetPos(CsPoint{20, 15});
        // The point (20, 15) lies inside the button, which spans x 10 to 95 and y 10 to 29. Each
        // state gets its own Update, so the scene sees hover, press and release as separate
        // frames.
        for (int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
            g_pCursor->SetButtonState(nState);
            m_kScene.Update(kFrame);
        }
        EXPECT_EQ(!m_kScene.IsPlaying(), kCase.bEnds);
        if (m_kScene.IsPlaying()) {
            // In scene 6 the press goes to the dialogue and moves it to step 1, and the release
            // that follows does not move it again.
            EXPECT_EQ(m_kScene.GetStep(), kCase.nStep);
            // Ends scene 6 by hand, as a running scene would make a later Start do nothing.
            m_kScene.End();
        }
        EXPECT_FALSE(m_kScene.IsPlaying()) << "End ends it whatever the flag";
        EXPECT_EQ(g_nSceneMode, 0);
    }
}

TEST_F(TalkSceneTest, ASecondStartWhileASceneRunsIsIgnored)
{
    StartAndShow(5);
    const size_t nActors = m_kScene.GetActors().size();
    // Scene 6 needs a single actor and scene 5 has four, so an unchanged count shows that the
    // second start neither replaced nor added any.
    m_kScene.Start(6);
    EXPECT_EQ(m_kScene.GetSceneID(), 5);
    EXPECT_EQ(m_kScene.GetActors().size(), nActors);
}

TEST_F(TalkSceneTest, TheTitleFadesInThenOutAndTheDialogueRises)
{
    // Leaves the title alpha at 0.1. The updates below bring it to 0.5, then 0.95, then past 1,
    // where the fade turns round.
    StartAndShow(5);
    ASSERT_TRUE(m_kScene.IsReady());
    // The first (showing) update moved the title by 0.1 s.
    m_kScene.Update(0.4f);
    EXPECT_NEAR(m_kScene.GetTitleAlpha(), 0.5f, 1e-5f);
    EXPECT_TRUE(m_kScene.IsTitleFadingIn());
    m_kScene.Update(0.45f);
    EXPECT_TRUE(m_kScene.IsTitleFadingIn()) << "0.95 is not past 1";
    m_kScene.Update(0.1f);
    EXPECT_FALSE(m_kScene.IsTitleFadingIn());
    // The peak is read back instead of assumed, so the next check holds whether or not the alpha
    // is cut off at 1.
    const float fPeak = m_kScene.GetTitleAlpha();
    m_kScene.Update(0.1f);
    EXPECT_NEAR(m_kScene.GetTitleAlpha(), fPeak - 0.2f, 1e-5f) << "it falls by 2 dt";

    // Render takes its time from this global, while Update gets its own as an argument. With 0.5 s
    // a frame the dialogue rises by 0.8 x 0.5 = 0.4: first 0.4, then 0.8, then 1.2, which is held
    // at 1 and ends the fade.
    g_fDeltaTime = 0.5f;
    m_kScene.Render();
    EXPECT_NEAR(m_kScene.GetDialogueAlpha(), 0.4f, 1e-5f) << "0.8 dt";
    m_kScene.Render();
    EXPECT_NEAR(m_kScene.GetDialogueAlpha(), 0.8f, 1e-5f);
    EXPECT_EQ(m_kScene.GetDialogueFade(), cTalkScene::FADE_IN);
    m_kScene.Render();
    EXPECT_FLOAT_EQ(m_kScene.GetDialogueAlpha(), 1.0f) << "held at 1";
    EXPECT_EQ(m_kScene.GetDialogueFade(), cTalkScene::FADE_NONE);
}

TEST_F(TalkSceneTest, RegionScenesAreIndexedByMapAndPlayOncePerMapEntry)
{
    m_kScene.SetMap(kMap);
    // The key is map x 100 + region, so map 7 with regions 3 and 4 gives 703 and 704. Scene 9
    // belongs to map 8 and is left out.
    EXPECT_EQ(m_kScene.GetRegionIndex(), (std::map<int32_t, int32_t>{{703, 5}, {704, 6}}));
    // Taking a scene returns its id and removes the entry, so a second take for the same region
    // gives 0, meaning none.
    EXPECT_EQ(m_kScene.TakeRegionScene(kMap, 3), 5);
    EXPECT_EQ(m_kScene.TakeRegionScene(kMap, 3), 0) << "taken off the index";
    m_kScene.SetMap(kMap);
    EXPECT_EQ(m_kScene.TakeRegionScene(kMap, 3), 5) << "a new map entry";
    // Setting another map replaces the index and does not add to it: 703 and 704 are gone.
    m_kScene.SetMap(8);
    EXPECT_EQ(m_kScene.GetRegionIndex(), (std::map<int32_t, int32_t>{{803, 9}}));
}

// Connected to a game server: the start tells the server (1088) and a seen scene does not play again.
class TalkSceneConnectedTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        test::ReadyGameConnectionTest::SetUp();
        // There is no partner in this fixture, and scene 6 can do without one because its only
        // actor is 302 of the actor table.
        SetSceneCharacters(m_kSeam, &m_kTamer, nullptr);
        m_kReleases.KeepDeleted();
        if (HasFatalFailure())
            return;
        // SceneTables is told not to bring settings of its own. The seen flag is read through
        // resist in this test.
        m_pTables = std::make_unique<SceneTables>(Scenes(), Actors(), std::string(), std::string(), std::string(),
                                                  /*bSettings=*/false);
        lines.clear();
    }
    void TearDown() override
    {
        // Comes before the loop below, because releasing a scene that still runs adds its actors
        // to the deleted list.
        m_kScene.Release();
        // The actors (new ones: no test's on the free lists) go back as the loader's delete thread does it.
        for (CsC_AvObject* pActor : m_kReleases.kDeleted)
            QueueObjectDelete(pActor);
        m_pTables.reset();
        g_nSceneMode = 0;
        g_bCharSound = 1;
        test::ReadyGameConnectionTest::TearDown();
    }

    test::FakeWorld m_kWorld;
    StandingCharacter m_kTamer{L"Hero", 80001, NiPoint3(0.0f, 0.0f, 0.0f)};
    test::FakeCharacters m_kSeam;
    test::FakeWorldHost m_kReleases;
    std::unique_ptr<SceneTables> m_pTables;
    cTalkScene m_kScene;
};

TEST_F(TalkSceneConnectedTest, TheStartTellsTheServerAndASeenSceneDoesNotPlayAgain)
{
    m_kScene.Start(6);
    // The start message carries no payload.
    ExpectNext(1088, {});
    ASSERT_TRUE(m_kScene.IsPlaying());
    // Ending is enough to mark the scene as seen. Its model never loaded and no step was shown.
    m_kScene.End();
    EXPECT_TRUE(resist->IsGameEventDone(6));

    // Emptied so that whatever is found afterwards was caused by the second Start.
    m_kSeam.kCalls.clear();
    m_kScene.Start(6);
    EXPECT_FALSE(m_kScene.IsPlaying());
    EXPECT_EQ(g_nSceneMode, 0);
    EXPECT_TRUE(m_kSeam.kCalls.empty()) << "a seen scene does nothing at all";
    // The refused start must not send a second 1088 either.
    ExpectNothingBeforeMarker();
}

TEST(cTalkScene, PartnerPortraitDistanceFollowsTheModelHeight)
{
    // For a height of 100 the distance is about 1.2247 times the height, the 122.47 met in the
    // portrait tests. A height of 0 gives 0.
    EXPECT_NEAR(cTalkScene::PartnerPortraitDistance(100.0f), 122.474f, 0.001f);
    EXPECT_FLOAT_EQ(cTalkScene::PartnerPortraitDistance(0.0f), 0.0f);
}

} // namespace
