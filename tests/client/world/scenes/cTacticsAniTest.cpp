// The hatch reveal: the camera part and its flash, the sliding bars, the forms from the evolution entries,
// the texts, the timing of the end, Skip and Esc, and what the end puts back.
#include "SceneTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/world/scenes/cTacticsAni.h"
#include "client/world/scenes/cTacticsObject.h"

#include "support/TableFileWriter.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorld.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace scene_test;

namespace {

// Tests start the reveal with ID 500; TacticsFile files a record under it whose nID is 31000, and
// the evolution entries stand under that key.
constexpr int32_t kTacticsID = 500;
constexpr int32_t kCreatureKey = 31000;
// One degree in radians: the table columns hold degrees, while the items keep radians.
constexpr float kDegree = 0.017453293f;

// Evolution entry (slot number n) of creature 31000 + n with its presentation columns.
CsEvolutionMng::sEVO_SLOT Entry(int32_t n, int32_t nType, bool bShow, float fDisplayTime)
{
    // Value-initialised, so a column not set below is zero.
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = kCreatureKey + n;
    kSlot.nSlotNumber = n;
    kSlot.aCol55[0] = nType;
    kSlot.aCol55[1] = bShow ? 1 : 0;
    kSlot.aCol55[2] = 255; // tint
    kSlot.aCol55[3] = 102;
    kSlot.aCol55[4] = 0;
    kSlot.aCol55[5] = 300; // start offset
    // Offsets count from the tamer along y: with the tamer at y 200, 300 gives a start at 500 and
    // 100 gives an end at 300.
    kSlot.aCol55[6] = 90;  // start heading
    kSlot.aCol55[7] = 100; // end offset
    kSlot.aCol55[8] = 45;  // turn speed
    // At 200 a second the 200 units from start to end take 1.0 s, just the display time of entry
    // 1, so that form arrives as its time runs out.
    kSlot.aCol55[9] = 200; // move speed
    kSlot.aCol55[10] = 901101;
    kSlot.fCol66 = 0.0;
    kSlot.fCol67 = fDisplayTime;
    return kSlot;
}

// Six entries with models and show flags, one of type 52 and one hidden: forms of entries 1, 3, 5 and 6
// (entry 7 would be the fifth).
std::string EvolutionFile(bool bWithForms)
{
    // Entry 1 needs two steps of 0.5 s, while 0.4 s for the others fits into a single step. The
    // timing test relies on both.
    std::vector<CsEvolutionMng::sEVO_SLOT> kSlots = {Entry(1, 1, true, 1.0f), Entry(2, cTacticsAni::kSkippedType, true, 0.4f),
                                                     Entry(3, 1, true, 0.4f), Entry(4, 1, false, 0.4f),
                                                     Entry(5, 1, true, 0.4f), Entry(6, 1, true, 0.4f),
                                                     Entry(7, 1, true, 0.4f)};
    // The entries stay in the table and only lose their show flag, so an empty reveal comes from
    // the filter and not from a missing creature.
    if (!bWithForms)
        for (CsEvolutionMng::sEVO_SLOT& kSlot : kSlots)
            kSlot.aCol55[1] = 0;
    test::TableFileWriter kFile;
    // The order of these writes is the layout the table is read in, so a changed order shifts each
    // value after it.
    kFile.I32(1).I32(kCreatureKey).I32(0).PlainSection(kSlots);
    kFile.I32(0);
    return kFile.Str();
}

std::string CreatureFile()
{
    // All seven creatures get a row, including the ones that must not appear, so a form left out
    // was left out by its entry. The model ID equals the creature ID, which lets a test tell the
    // forms apart by GetModelID.
    std::vector<CsPelkoMng::sINFO> kCreatures;
    for (int32_t n = 1; n <= 7; ++n) {
        CsPelkoMng::sINFO kCreature{};
        kCreature.nId = static_cast<uint32_t>(kCreatureKey + n);
        kCreature.nModelId = kCreature.nId;
        kCreatures.push_back(kCreature);
    }
    return test::TableFileWriter().PlainSection(kCreatures).Str();
}

std::string TacticsFile()
{
    // The zeroed record supplies the terminators: std::copy below moves only the characters,
    // without a closing null. A longer text must still leave room for one in its array.
    CsTacticsMng::sEXPLAIN kExplain{};
    kExplain.nID = kCreatureKey;
    const std::wstring kName = L"Agu";
    const std::wstring kText = L"A brave little one.";
    std::copy(kName.begin(), kName.end(), kExplain.szName);
    std::copy(kText.begin(), kText.end(), kExplain.szText);
    test::TableFileWriter kFile;
    // The single explanation sits between two empty sections, and their zero counts have to be
    // written as well.
    kFile.Count(0);
    kFile.Count(1).I32(kTacticsID).Record(kExplain);
    kFile.Count(0);
    return kFile.Str();
}

// The cameras as the reveal moves them, recorded by name.
class SceneCamera : public test::FakeCameraView
{
public:
    void SetSlotCameraHeightOffset(int32_t nSlot, float fOffset) override
    {
        // The slot number becomes part of the recorded name, so "slot height 10" and the plain
        // "height" are counted apart.
        Note("slot height " + std::to_string(nSlot), fOffset);
    }
    void SetSlotCameraDistanceLimit(int32_t nSlot, bool bOn) override
    {
        Note("slot limit " + std::to_string(nSlot), bOn ? 1.0f : 0.0f);
    }
    // Records the yaw only, and leaves the output point as the caller passed it.
    bool TurnSlotCamera(int32_t nSlot, float fYaw, float, NiPoint3&) override
    {
        Note("slot turn " + std::to_string(nSlot), fYaw);
        return false;
    }
    // The caller gets a null camera back; only the distance is recorded.
    NiCamera* PlaceSlotCamera(int32_t nSlot, float fDistance, const NiPoint3&) override
    {
        Note("slot place " + std::to_string(nSlot), fDistance);
        return nullptr;
    }
    void SetCameraDistanceLevel(int32_t nLevel) override { Note("level", static_cast<float>(nLevel)); }
    void SetCameraZoomSpeed(float fSpeed) override { Note("zoom speed", fSpeed); }
    void ZoomCamera(float fDelta) override { Note("zoom", fDelta); }
    void SetCameraHeightOffset(float fOffset) override { Note("height", fOffset); }
    void SetCameraRotation(float fYaw, float) override { Note("rotation", fYaw); }
    void SetCameraCurrentDistance(float fDistance) override { Note("distance", fDistance); }
    // x alone is enough to tell who is looked at: the target stands at 40, the tamer at 100 and
    // the partner at 120.
    void SetCameraTarget(const NiPoint3& kTarget) override { Note("target", kTarget.x); }

    // Compares whole names, so "zoom" does not count "zoom speed". The count runs from the
    // fixture's Init on, because the list is not cleared.
    int Count(const std::string& kName) const
    {
        int n = 0;
        for (const auto& kMove : kMoves)
            n += kMove.first == kName ? 1 : 0;
        return n;
    }
    // Searches from the newest call back. A call that was never made gives NAN, which equals
    // nothing, so the expectation fails instead of passing on a default of zero.
    float Last(const std::string& kName) const
    {
        for (auto it = kMoves.rbegin(); it != kMoves.rend(); ++it)
            if (it->first == kName)
                return it->second;
        return NAN;
    }
    std::vector<std::pair<std::string, float>> kMoves;

private:
    void Note(const std::string& kName, float fValue) { kMoves.emplace_back(kName, fValue); }
};

class TacticsAniTest : public test::FontTest
{
protected:
    // If the font fixture failed or skipped, this returns before the tables exist, and TearDown
    // takes the null m_pTables as the sign that there is nothing of its own to undo.
    void SetUp() override
    {
        test::FontTest::SetUp();
        SetSceneCharacters(m_kSeam, &m_kTamer, &m_kPartner);
        // Keeps the objects handed over for deletion in kDeleted, where tests can count them and
        // TearDown can destroy them.
        m_kReleases.KeepDeleted();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The string pools and the parser are made before the reveal is initialised, and TearDown
        // destroys them last.
        cString::CreateElementPools();
        cStringParser::Create();
        // The scene and target tables stay empty. WithForms is called here and not in a
        // constructor, so the override of a derived fixture takes effect.
        m_pTables = std::make_unique<SceneTables>(std::vector<CsSceneDataMng::sSCENE>{},
                                                  std::vector<CsSceneDataMng::sTARGET>{}, TacticsFile(),
                                                  EvolutionFile(WithForms()), CreatureFile());
        m_pSound = std::make_unique<SoundFixture>();
        m_pCursor = std::make_unique<CCursor>();
        m_pInput = std::make_unique<cGameInput>();
        // The global manager is swapped for the fixture's own and must be put back, or later tests
        // would hold a pointer to a destroyed member.
        m_pSavedManager = g_pGameIF;
        g_pGameIF = &m_kManager;
        g_nSceneMode = 0;
        m_kAni.Init();
    }
    void TearDown() override
    {
        // Undoes SetUp roughly backwards. Clear comes before the loop, so that objects it gives up
        // are already in the list, and the tables go only after the forms.
        if (m_pTables != nullptr) {
            m_kAni.Clear();
            // The forms are destroyed as the loader's delete thread does it.
            for (CsC_AvObject* pObject : m_kReleases.kDeleted)
                QueueObjectDelete(pObject);
            g_pGameIF = m_pSavedManager;
            g_nSceneMode = 0;
            m_pInput.reset();
            m_pCursor.reset();
            m_pSound.reset();
            m_pTables.reset();
            cStringParser::Destroy();
            cString::DestroyElementPools();
        }
        test::FontTest::TearDown();
    }
    virtual bool WithForms() const { return true; }

    // Runs n updates of the same length; with n at 0 the state stays as Start left it.
    void Frames(int n, float fDeltaTime)
    {
        for (int i = 0; i < n; ++i)
            m_kAni.Update(fDeltaTime);
    }
    void ClickSkip()
    {
        // A point near the lower left corner, measured from the bottom edge so that it follows the
        // screen height.
        g_pCursor->SetPos(CsPoint{20, g_nScreenHeight - 45});
        // A click is a change over several frames: released, pressed, released over the button,
        // with one update for each. The updates have length zero, so the click moves no timer and
        // a change of state can only come from Skip.
        for (int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
            g_pCursor->SetButtonState(nState);
            m_kAni.Update(0.0f);
        }
        // Leaves the cursor at rest, so that the next round does not begin with a button release.
        g_pCursor->SetButtonState(CCursor::NONE);
    }
    // Only queues the key release with the input; the reveal reacts to it in its next Update,
    // which the caller has to run.
    void ReleaseEscape()
    {
        cGameInput::sKEY_MESSAGE kUp;
        kUp.uMessage = WM_KEYUP;
        kUp.wParam = VK_ESCAPE;
        m_pInput->OnMessage(kUp);
    }
    // Straight to the forms: the skip-camera start, then the bars at a tenth of a second a frame.
    void StartAtShow()
    {
        // The flag has to be set before Start, which picks the first state by it. The four frames
        // then move the bars 4 * 300 = 1200 pixels, enough to close them and reach the forms.
        m_kAni.m_bSkipCamera = 1;
        m_kAni.Start(kTacticsID, &m_kTarget);
        Frames(4, 0.1f);
    }

    // Members are destroyed in reverse order, so m_kAni at the end goes first, while the world,
    // camera and characters it works with are still alive. Keep it last.
    test::FakeWorld m_kWorld;
    SceneCamera m_kCamera;
    StandingCharacter m_kTamer{L"Hero", 80001, NiPoint3(100.0f, 200.0f, 5.0f)};
    StandingCharacter m_kPartner{L"Agu", 31001, NiPoint3(120.0f, 200.0f, 5.0f)};
    StandingCharacter m_kTarget{L"Egg", 99, NiPoint3(40.0f, 50.0f, 0.0f)};
    test::FakeCharacters m_kSeam;
    test::FakeWorldHost m_kReleases;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    std::unique_ptr<SceneTables> m_pTables;
    std::unique_ptr<SoundFixture> m_pSound;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cGameInput> m_pInput;
    cTacticsAni m_kAni;
};

// Init has already run in SetUp, so the recorded camera calls are there without a Start.
TEST_F(TacticsAniTest, InitTurnsSlotCameraTenAndLeavesTheRevealIdle)
{
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_IDLE);
    EXPECT_EQ(m_kAni.m_bSkipCamera, 0);
    EXPECT_FLOAT_EQ(m_kCamera.Last("slot height 10"), 200.0f);
    EXPECT_FLOAT_EQ(m_kCamera.Last("slot limit 10"), 0.0f);
    EXPECT_FLOAT_EQ(m_kCamera.Last("slot turn 10"), 0.0f);
    EXPECT_FLOAT_EQ(m_kCamera.Last("slot place 10"), 30.0f);
}

TEST_F(TacticsAniTest, TheSkipCameraFlagStartsAtTheBars)
{
    m_kAni.m_bSkipCamera = 1;
    m_kAni.Start(kTacticsID, &m_kTarget);
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_BARS);
    EXPECT_EQ(g_nSceneMode, cTacticsAni::kSceneMode);
    EXPECT_FALSE(m_kManager.IsInterfaceShown());
    EXPECT_FLOAT_EQ(m_kCamera.Last("level"), 4.0f);
    EXPECT_FLOAT_EQ(m_kCamera.Last("target"), 40.0f) << "the camera looks at the target";
    // The whole list is compared, so a second animation on the target would fail too.
    EXPECT_EQ(m_kTarget.kAnimations, (std::vector<std::pair<int32_t, float>>{{cTacticsAni::kTargetAni, 1.0f}}));
    // Order matters here: the attack target is cleared before the tamer and then the partner are
    // stopped, and no other call may come between.
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{"ClearTamerAttackTarget", m_kSeam.Line("StopCharacter", &m_kTamer),
                                                   m_kSeam.Line("StopCharacter", &m_kPartner)}));
    EXPECT_NE(m_kAni.GetMovieSound(), nullptr) << "the movie sound plays";
}

// Timeline in steps of 0.5 s: the distance is held up to 1.5 s, zooming runs from the 2.0 s frame,
// the flash rises from the 4.0 s frame, and the bars follow at 5.5 s.
TEST_F(TacticsAniTest, ThePlainStartHoldsTheCameraZoomsThenFlashesIntoTheBars)
{
    m_kAni.Start(kTacticsID, &m_kTarget);
    ASSERT_EQ(m_kAni.GetState(), cTacticsAni::STATE_CAMERA);
    Frames(3, 0.5f); // 1.5 s
    EXPECT_EQ(m_kCamera.Count("distance"), 3);
    EXPECT_FLOAT_EQ(m_kCamera.Last("distance"), 450.0f);
    EXPECT_EQ(m_kCamera.Count("zoom"), 0);
    EXPECT_FLOAT_EQ(m_kCamera.Last("height"), 200.0f);
    EXPECT_FLOAT_EQ(m_kCamera.Last("zoom speed"), 0.0f);

    Frames(4, 0.5f); // 3.5 s
    // One zoom for each of the frames at 2.0, 2.5, 3.0 and 3.5 s.
    EXPECT_EQ(m_kCamera.Count("zoom"), 4);
    EXPECT_FLOAT_EQ(m_kCamera.Last("zoom"), -2.5f);
    EXPECT_FLOAT_EQ(m_kAni.GetFlashAlpha(), 0.0f);

    Frames(1, 0.5f); // 4 s
    // The flash gains 0.25 in a half-second frame, so it stands at 0.25, 0.5 and 0.75 at 4.0, 4.5
    // and 5.0 s and reaches 1 at 5.5 s.
    EXPECT_FLOAT_EQ(m_kAni.GetFlashAlpha(), 0.25f);
    Frames(2, 0.5f);
    EXPECT_FLOAT_EQ(m_kAni.GetFlashAlpha(), 0.75f);
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_CAMERA);
    Frames(1, 0.5f);
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_BARS) << "at alpha 1";
    // The stage time starts again with the new state, so the bars are timed from their own zero.
    EXPECT_FLOAT_EQ(m_kAni.GetStageTime(), 0.0f);
}

TEST_F(TacticsAniTest, TheBarsSlideInByThreeThousandPixelsASecond)
{
    m_kAni.m_bSkipCamera = 1;
    m_kAni.Start(kTacticsID, &m_kTarget);
    Frames(1, 0.1f);
    // 3000 * 0.1 s = 300 pixels.
    EXPECT_EQ(m_kAni.GetBarOffset(), 300);
    // The bars come from opposite sides: the top one starts a screen width to the left, the bottom
    // one a screen width to the right, and both move toward x 0.
    EXPECT_EQ(m_kAni.GetTopBar()->GetClient().x, 300 - g_nScreenWidth);
    EXPECT_EQ(m_kAni.GetBottomBar()->GetClient().x, g_nScreenWidth - 300);
    // The bottom bar covers the lowest 15 percent: 768 - 115.2 = 652.8, cut to 652.
    EXPECT_EQ(m_kAni.GetBottomBar()->GetClient().y, static_cast<int>(768.0f - 768.0f * 0.15f));
    Frames(3, 0.1f);
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_SHOW);
    // Both bars rest at exactly 0 and do not run past it.
    EXPECT_EQ(m_kAni.GetTopBar()->GetClient().x, 0);
    EXPECT_EQ(m_kAni.GetBottomBar()->GetClient().x, 0);
}

// The forms are built by Start itself, so they can be checked while the camera part is still
// running.
TEST_F(TacticsAniTest, AtMostFourShownFormsWithTheFirstEntrysTint)
{
    m_kAni.Start(kTacticsID, &m_kTarget);
    EXPECT_EQ(m_kAni.GetCreatureKey(), kCreatureKey);
    ASSERT_EQ(m_kAni.GetItemCount(), 4);
    // Colour bytes are scaled by 255: 255, 102 and 0 become 1.0, 0.4 and 0.0.
    const NiColorRGBA& kTint = m_kAni.GetBackground()->GetColor();
    EXPECT_FLOAT_EQ(kTint.r, 1.0f);
    EXPECT_FLOAT_EQ(kTint.g, 0.4f);
    EXPECT_FLOAT_EQ(kTint.b, 0.0f);
    // 31002 drops out by its type and 31004 by its show flag; 31007 would qualify but comes after
    // the fourth form.
    const uint32_t anModels[] = {31001, 31003, 31005, 31006};
    for (int i = 0; i < 4; ++i) {
        const cTacticsAni::sITEM* pItem = m_kAni.GetItem(i);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->pObject->GetModelID(), anModels[i]);
        // The tamer's position (100, 200, 5) with 300 added to y; the end point adds 100.
        EXPECT_EQ(pItem->kStart, NiPoint3(100.0f, 500.0f, 5.0f));
        EXPECT_EQ(pItem->kEnd, NiPoint3(100.0f, 300.0f, 5.0f));
        EXPECT_FLOAT_EQ(pItem->fStartHeading, 90.0f * kDegree);
        EXPECT_FLOAT_EQ(pItem->fTurnSpeed, 45.0f * kDegree);
    }
}

TEST_F(TacticsAniTest, TheStageTimeStandsWhileAFormIsShownAndTheEndComesTenSecondsAfterTheLast)
{
    StartAtShow();
    ASSERT_EQ(m_kAni.GetState(), cTacticsAni::STATE_SHOW);
    // The first form has used 0.5 s of its 1.0 s and walked 200 * 0.5 = 100 units, from y 500 to
    // 400.
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(m_kAni.GetStageTime(), 0.0f) << "the first form's display time still runs";
    EXPECT_FLOAT_EQ(m_kAni.GetItem(0)->pObject->GetPos().y, 400.0f) << "it walks toward its end point";
    EXPECT_FLOAT_EQ(m_kAni.GetItem(1)->pObject->GetTimer(), 0.0f) << "the next one waits";
    EXPECT_EQ(m_kAni.GetLines().GetSize(), 0);

    // The first form's time is up in this frame, and the other three, at 0.4 s each, are done
    // within the same step. The stage time already counts this step, hence 0.5.
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(m_kAni.GetStageTime(), 0.5f) << "every form shown";
    EXPECT_FLOAT_EQ(m_kAni.GetItem(0)->pObject->GetPos().y, 300.0f) << "on its end point";
    EXPECT_GE(m_kAni.GetLines().GetSize(), 2) << "the name and the description";

    // 0.5 + 19 * 0.5 = 10.0 s. The reveal still stands at exactly ten seconds and ends only beyond
    // them, in the 10.5 s frame.
    Frames(19, 0.5f); // 10 s
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_SHOW);
    // Drops the animation recorded at the start, so that the comparison below sees only the one
    // played at the end.
    m_kTarget.kAnimations.clear();
    Frames(1, 0.5f);
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_IDLE);
    EXPECT_EQ(m_kTarget.kAnimations, (std::vector<std::pair<int32_t, float>>{{cTacticsAni::kEndAni, 1.0f}}));
}

TEST_F(TacticsAniTest, TheEndPutsTheWorldBack)
{
    StartAtShow();
    m_kAni.End();
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_IDLE);
    EXPECT_EQ(g_nSceneMode, 0);
    EXPECT_TRUE(m_kManager.IsInterfaceShown());
    // Last gives NAN if the height was never set, so this also proves that the end sets it.
    EXPECT_FLOAT_EQ(m_kCamera.Last("height"), 0.0f);
    EXPECT_EQ(m_pSound->Music(), "Region.mp3");
    EXPECT_EQ(m_kAni.GetMovieSound(), nullptr);
    // The forms are handed over and not destroyed by the reveal; TearDown deletes these same four
    // objects.
    EXPECT_EQ(m_kReleases.kDeleted.size(), 4u) << "the forms go to the loader";
    EXPECT_EQ(m_kAni.GetItemCount(), 0);
}

// One reveal object goes through six starts, so this also shows that it can be started again after
// each kind of ending.
TEST_F(TacticsAniTest, SkipEndsInEveryStateAndEscOnlyWhileTheFormsShow)
{
    struct sCASE
    {
        uint8_t bSkipCamera;
        int nBarFrames;
        // Flag and frame count choose the state: without the flag Start stops at the camera part,
        // with it at the bars, and four bar frames lead on to the forms.
        int32_t nState;
    } const kCases[] = {{0, 0, cTacticsAni::STATE_CAMERA}, {1, 0, cTacticsAni::STATE_BARS}, {1, 4, cTacticsAni::STATE_SHOW}};
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.nState);
        for (bool bSkip : {false, true}) {
            m_kAni.m_bSkipCamera = kCase.bSkipCamera;
            m_kAni.Start(kTacticsID, &m_kTarget);
            Frames(kCase.nBarFrames, 0.1f);
            ASSERT_EQ(m_kAni.GetState(), kCase.nState);
            if (bSkip) {
                ClickSkip();
                EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_IDLE) << "Skip";
            } else {
                ReleaseEscape();
                m_kAni.Update(0.0f);
                // Compares two truths: Esc must end the reveal while the forms show and must leave
                // it running in the other two states.
                EXPECT_EQ(m_kAni.GetState() == cTacticsAni::STATE_IDLE, kCase.nState == cTacticsAni::STATE_SHOW)
                    << "Esc";
                // An empty message follows, so that the released Escape does not carry over into
                // the next round.
                m_pInput->OnMessage(cGameInput::sKEY_MESSAGE{});
            }
            // Brings the reveal back to idle where Esc did not end it. In the other rounds it is a
            // second End on an idle reveal.
            m_kAni.End();
        }
    }
}

class TacticsAniWithoutFormsTest : public TacticsAniTest
{
protected:
    bool WithForms() const override { return false; }
};

// No Update runs here: Start itself finds nothing to show and ends, and must undo the scene mode
// and the hidden interface before it returns.
TEST_F(TacticsAniWithoutFormsTest, WithoutAShownFormItEndsAtOnce)
{
    m_kAni.Start(kTacticsID, &m_kTarget);
    EXPECT_EQ(m_kAni.GetState(), cTacticsAni::STATE_IDLE);
    EXPECT_EQ(g_nSceneMode, 0);
    EXPECT_TRUE(m_kManager.IsInterfaceShown());
}

} // namespace
