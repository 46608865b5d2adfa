// The data trade centre's scene: the room written with the engine's NIF writer, the camera, the picks
// through a test camera, the models the character manager makes, the sounds and what the scene gives back.
#include "DataTradeTestSupport.h"

#include "client/map/nsCSGBFUNC.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/windows/event/datatrade/CDataTradeCenter.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/world/playerdata/CDataMng.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"

#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorld.h"
#include "support/client/RoomSceneFakes.h"
#include "support/client/SoundFixture.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>

namespace test {
namespace {

using Model = DataTradeContents;
using Scene = CDataTradeCenter;

// Relative path: WriteRoom puts the files under the temporary folder by its full path, while the
// scene finds them through the current directory that SetUp switches to.
constexpr const char* kRoomFolder = "Data/etcobject/KestCenter";
constexpr float kBoxHalf = 60.0f;
// A square with half side 60 has a half diagonal of about 84.85, so the size comes to about 169.7.
// The expected model scales are worked out from this value.
const float kBoxSize = 2.0f * std::sqrt(2.0f) * kBoxHalf; // twice the square's bound radius
constexpr float kSceneModelSize = 50.0f;
constexpr float kSceneModelScale = 2.0f;
// The places in kObjects are local to the room. Its root stands here, so Pelko_Box01 with its
// local z of 50 lies at world z -99950.
const NiPoint3 kRoom(0.0f, 0.0f, -100000.0f);
// The named objects of the written room, each a square at its place.
struct sROOM_OBJECT
{
    const char* szName;
    NiPoint3 kPos;
};
// Pelko_Box01 and Pelko_Box02 mirror each other in x and share y and z, so the point midway
// between them has x 0. Pelko_Box03 and Pelko_Box04 are the left and right platforms that the
// hover test aims at.
const sROOM_OBJECT kObjects[] = {
    {"Pelko_Box01", NiPoint3(-300.0f, 100.0f, 50.0f)}, {"Pelko_Box02", NiPoint3(300.0f, 100.0f, 50.0f)},
    {"Pelko_Box03", NiPoint3(-400.0f, -200.0f, 10.0f)}, {"Pelko_Box04", NiPoint3(400.0f, 300.0f, 200.0f)},
    {"exit", NiPoint3(0.0f, 800.0f, -300.0f)}};

// Gives the world place of a named object, as the local place plus the room's own. An unknown name
// falls back to the room's place without failing, so a mistyped name shows up as a wrong position
// and not as an error.
NiPoint3 PlaceOf(const char* szName)
{
    for (const sROOM_OBJECT& kObject : kObjects)
        if (std::strcmp(kObject.szName, szName) == 0)
            return kRoom + kObject.kPos;
    return kRoom;
}

void WriteRoom(const std::filesystem::path& kFolder)
{
    NiPointer<NiNode> spRoom = new NiNode();
    for (const sROOM_OBJECT& kObject : kObjects) {
        NiPointer<NiTriShape> spSquare = NamedSquare(kObject.szName, kBoxHalf);
        spSquare->SetTranslate(kObject.kPos);
        spRoom->AttachChild(spSquare);
    }
    EXPECT_TRUE(SaveNif(spRoom, kFolder / kRoomFolder / "F_KEST_base.nif"));
    // The lights are empty nodes: the tests need the files to load, not to show anything. Together
    // with the room they account for the four animation starts that the start test expects.
    for (const char* szFile : {"E_Gradation_0001.nif", "E_Gradation_0002.nif", "D_Gradation_0001.nif"}) {
        NiPointer<NiNode> spLight = new NiNode();
        EXPECT_TRUE(SaveNif(spLight, kFolder / kRoomFolder / szFile));
    }
}

// The picks through a test camera: a screen pixel of the 1024 x 768 screen becomes a ray of the camera,
// tested against the node's world bound.
class CameraPicks : public FakeWorld
{
public:
    CameraPicks()
    {
        m_spCamera = new NiCamera();
        // The view is 1.0 wide and 0.75 high at unit distance, the same 4:3 shape as the 1024 x
        // 768 screen that PickRay converts from.
        m_spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 10000.0f, false));
        m_spCamera->Update(0.0f);
    }
    // The camera looks at the point from 1000 units away; the point lies under the screen's middle.
    void AimAt(const NiPoint3& kPoint)
    {
        NiPoint3 kOrigin;
        NiPoint3 kDir;
        // The direction through the middle depends on the camera's rotation alone, so it can be
        // read before the camera is moved. Stepping back 1000 units along it leaves the point
        // straight ahead.
        m_spCamera->ViewPointToRay(0.0f, 0.0f, kOrigin, kDir);
        m_spCamera->SetTranslate(kPoint - kDir * 1000.0f);
        // The ray is built from the world transform, so without this update the next pick would
        // still start at the old place.
        m_spCamera->Update(0.0f);
    }
    bool PickRay(NiAVObject* pNode, int32_t nScreenX, int32_t nScreenY) override
    {
        // Pixel (512, 384) becomes (0, 0) and pixel (0, 0) becomes (-0.5, 0.375). The vertical
        // sign turns over because screen rows grow downwards while the view's y grows upwards.
        const float fX = -0.5f + static_cast<float>(nScreenX) / 1024.0f;
        const float fY = 0.375f - 0.75f * static_cast<float>(nScreenY) / 768.0f;
        NiPoint3 kOrigin;
        NiPoint3 kDir;
        m_spCamera->ViewPointToRay(fX, fY, kOrigin, kDir);
        const NiBound& kBound = pNode->GetWorldBound();
        const NiPoint3 kToCentre = kBound.GetCenter() - kOrigin;
        // Projecting the centre onto the ray gives the distance to the nearest point on it. This
        // holds for a direction of unit length.
        const float fAlong = kToCentre.Dot(kDir);
        const NiPoint3 kNearest = kOrigin + kDir * fAlong;
        // A centre behind the camera is refused even if the ray's backward extension meets it.
        // Otherwise the ray hits when it passes within the bound's radius, about 84.85 for the
        // room's squares.
        return fAlong > 0.0f && (kBound.GetCenter() - kNearest).Length() <= kBound.GetRadius();
    }
    // A fixed time, so that the start test can expect every recorded animation start to be exactly
    // 3.
    double GetGameTime() override { return 3.0; }

private:
    NiPointer<NiCamera> m_spCamera;
};

// A display model the character manager makes: size 50 and scale 2, with an effect property; its
// animations, updates and draws are recorded.
class SceneModel : public CsC_AvObject
{
public:
    SceneModel(uint32_t nCreatureID, const NiPoint3& kPos) : nCreature(nCreatureID), kMadeAt(kPos)
    {
        CsC_AvObject::sCREATE_INFO kCreate;
        // The flag asks for the effect property that Effects() counts on. Size and scale are set
        // after Init, which leaves the values the scale checks divide by.
        kCreate.dwPropFlags = CsC_AvObject::PF_EFFECT;
        Init(1, nCreatureID, kPos.x, kPos.y, kPos.z, 0.0f, &kCreate);
        m_fModelSize = kSceneModelSize;
        SetScale(kSceneModelScale, true);
    }
    // These overrides replace the base behaviour, so nothing is really animated or drawn. The
    // tests read the recorded numbers and counts instead.
    void SetAnimation(int32_t nAniID, float) override { kAnimations.push_back(nAniID); }
    void Update(float, int32_t) override { ++nUpdates; }
    int32_t Render() override { return ++nRenders; }
    // The load state stays under the test's control, which lets a test render once before and once
    // after loading.
    void MarkLoaded() { m_nLoadState = kLoadedState; }
    // Returns -1 when there is no effect property, so a missing property cannot pass for one whose
    // effects have ended.
    int Effects() const { return GetEffectProp() != nullptr ? GetEffectProp()->GetFreeEffectCount() : -1; }

    uint32_t nCreature;
    NiPoint3 kMadeAt;
    std::vector<int32_t> kAnimations;
    int nUpdates = 0;
    int nRenders = 0;
};

// A character that only stands there.
class StandingModel : public CsC_AvObject
{
};

// Runs a real scene against fake characters, a fake world, a recording camera and a room on disk.
// SetUp builds the surroundings but no scene; a test calls Start, then drives it with Frame and
// with the trade model's calls. The fixture owns the display models, so they outlive their removal
// from the scene and can still be examined.
class DataTradeCenterTest : public DataTradeTest
{
protected:
    void SetUp() override
    {
        DataTradeTest::SetUp();
        // A fatal failure in the base set-up merely returns from that function, so it has to be
        // checked here before its objects are used.
        if (HasFatalFailure())
            return;
        LoadTables();
        m_pCwd = std::make_unique<ScopedCurrentDirectory>(m_kRoomDir.Path());
        WriteRoom(m_kRoomDir.Path());
        m_pResist = std::make_unique<cResist>();
        sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
        // The options begin switched on, so that a test can see the scene turn ambient sound off
        // and later give it back.
        kGlobal.bMusic = kGlobal.bAmbient = kGlobal.bEffect = kGlobal.bVoice = 1;
        kGlobal.fMusicVolume = kGlobal.fAmbientVolume = kGlobal.fEffectVolume = 1.0f;
        m_pSound = std::make_unique<SoundFixture>();
        // The character manager's answer to a request for a display model. The vector holds
        // pointers, so the address handed to the scene stays valid when a second model is added.
        // The name makes a model recognisable in the recorded calls.
        m_kCharacters.kAddTempPelko = [this](uint32_t nCreatureID, const NiPoint3& kPos) {
            m_kModels.push_back(std::make_unique<SceneModel>(nCreatureID, kPos));
            m_kCharacters.kNames[m_kModels.back().get()] = "model " + std::to_string(m_kModels.size());
            return m_kModels.back().get();
        };
        m_kCharacters.szRegionMusic = "Region.mp3";
        // Both events go to one handler and one counter: after the start it stands at 1 from event
        // 97, and after the deletion at 2 with event 98.
        g_pGameEventMng->AddEvent(97, this, &DataTradeCenterTest::OnIconEvent);
        g_pGameEventMng->AddEvent(98, this, &DataTradeCenterTest::OnIconEvent);
        g_nSceneMode = 0;
        g_bCharSound = 1;
    }
    void TearDown() override
    {
        // The scene goes first, because its destructor still deletes models, fires event 98,
        // restores the sound options and starts music. The objects behind these must be alive at
        // that point.
        m_pScene.reset();
        // TearDown also runs after a failed SetUp, when the manager may be missing. The handlers
        // must go before the fixture does, since they point at it.
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->RemoveOwnerEvents(this);
        m_kModels.clear();
        m_pSound.reset();
        m_pResist.reset();
        // The current directory has to leave the temporary folder before that folder is removed,
        // as Windows does not remove a directory that is in use as the current one.
        m_pCwd.reset();
        // The globals point at the fixture's own tables after LoadMaps, so they are turned back
        // before those tables are emptied.
        g_pMapListMng = m_pSavedMapList;
        g_pMapRegionMng = m_pSavedRegions;
        m_kMapList.Delete();
        m_kRegions.Delete();
        g_nSceneMode = 0;
        g_bCharSound = 1;
        DataTradeTest::TearDown();
    }
    void OnIconEvent(void*) { ++nIconEvents; }

    // The scene bound and started, as flow 11 makes it.
    Scene& Start()
    {
        // Assigning over a living scene would build the new one before destroying the old, so a
        // test that starts twice resets m_pScene in between.
        m_pScene = std::make_unique<Scene>();
        EXPECT_TRUE(m_pScene->BindContents());
        m_pScene->Init();
        return *m_pScene;
    }
    // One frame with the cursor at the screen's middle (or elsewhere) and its button state.
    void Frame(float fDeltaTime, int nMouseResult = 1, int nButton = CCursor::NONE, CsPoint kAt = {512, 384})
    {
        Mouse(kAt, nButton);
        m_pScene->Update(fDeltaTime, nMouseResult);
        // The button state lasts for one frame. Without this a click would count again in the next
        // update.
        m_pCursor->SetButtonState(CCursor::NONE);
    }
    struct sREGION_ROW
    {
        int x;
        int y;
        int nRadius;
        const char* szMusic;
    };
    // The map list holds the map with its music; the region table its regions in order.
    void LoadMaps(int32_t nMapID, const char* szMusic, const std::vector<sREGION_ROW>& kRows)
    {
        CsMapListMng::sMAP kMap{};
        kMap.nMapId = nMapID;
        std::snprintf(kMap.szBGM, sizeof(kMap.szBGM), "%s", szMusic);
        TableFileWriter kRegionFile;
        // The region file opens with the number of maps, then holds that map's region count and
        // records. Three rows give 1, 3, three records and two closing zeros; no rows give three
        // zeros.
        kRegionFile.Count(kRows.empty() ? 0 : 1);
        if (!kRows.empty()) {
            kRegionFile.Count(static_cast<int32_t>(kRows.size()));
            for (const sREGION_ROW& kRow : kRows) {
                CsMapRegionMng::sREGION kRegion{};
                kRegion.nMapId = nMapID;
                kRegion.nCenterX = kRow.x;
                kRegion.nCenterY = kRow.y;
                kRegion.nRadius = kRow.nRadius;
                std::snprintf(kRegion.szBGM, sizeof(kRegion.szBGM), "%s", kRow.szMusic);
                kRegionFile.Record(kRegion);
            }
        }
        kRegionFile.Count(0).Count(0);
        TableFileSet()
            .Add("MapList.bin", TableFileWriter().PlainSection(std::vector{kMap}).Str())
            .Add("MapRegion.bin", kRegionFile.Str())
            .WriteLoose(m_kMapDir.Path());
        // A test may load twice, so the old rows are dropped first and the second load stands
        // alone.
        m_kMapList.Delete();
        m_kRegions.Delete();
        const std::string kFolder = m_kMapDir.Narrow();
        // A failed load returns from here before the globals are redirected, so the game code does
        // not see half-loaded tables.
        ASSERT_TRUE(m_kMapList.Load(kFolder.c_str(), FT_FILE));
        ASSERT_TRUE(m_kRegions.Load(kFolder.c_str(), FT_FILE));
        g_pMapListMng = &m_kMapList;
        g_pMapRegionMng = &m_kRegions;
    }
    static std::string AreaMusic()
    {
        // The null pointer for no music is turned into a text, so the checks can compare strings
        // in every case.
        const char* szMusic = Scene::GetPlayerAreaMusic();
        return szMusic != nullptr ? szMusic : "(none)";
    }
    int Deleted(CsC_AvObject* pObject) const
    {
        // Counts the recorded deletion calls for this object. The fake does not destroy the model,
        // which is why tests can go on using their references.
        return static_cast<int>(m_kCharacters.Calls(m_kCharacters.Line("DeleteTempCharacter", pObject)).size());
    }

    TempDir m_kRoomDir;
    TempDir m_kMapDir;
    CsMapListMng m_kMapList;
    CsMapRegionMng m_kRegions;
    // Taken when the fixture is constructed, before a test can redirect the globals.
    CsMapListMng* m_pSavedMapList = g_pMapListMng;
    CsMapRegionMng* m_pSavedRegions = g_pMapRegionMng;
    std::unique_ptr<ScopedCurrentDirectory> m_pCwd;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<SoundFixture> m_pSound;
    SceneCamera m_kCamera;
    CameraPicks m_kWorld;
    FakeCharacters m_kCharacters;
    std::vector<std::unique_ptr<SceneModel>> m_kModels;
    std::unique_ptr<Scene> m_pScene;
    int nIconEvents = 0;
};

void ExpectValues(const std::vector<float>& kActual, const std::vector<float>& kExpected, const char* szWhat)
{
    // Sizes are compared first, so the loop cannot read past the recorded values. This assertion
    // leaves the helper alone; the calling test carries on.
    ASSERT_EQ(kActual.size(), kExpected.size()) << szWhat;
    // The tolerance matters for angles and scales. Near -99700 neighbouring floats lie about 0.008
    // apart, so there it demands the exact value.
    for (size_t i = 0; i < kExpected.size(); ++i)
        EXPECT_NEAR(kActual[i], kExpected[i], 1e-4f) << szWhat << " value " << i;
}

TEST_F(DataTradeCenterTest, StartingMutesTheGameAndPutsTheCameraIntoTheRoom)
{
    Scene& kScene = Start();
    EXPECT_EQ(g_nSceneMode, 4);
    EXPECT_EQ(g_pResist->m_Global.bAmbient, 0);
    EXPECT_EQ(g_bCharSound, 0);
    EXPECT_EQ(m_pSound->Music(), "Enchant_Room.mp3");
    EXPECT_EQ(m_kCharacters.Calls("ClearTamerAttackTarget").size(), 1u) << "the player's characters stop";
    // Measured from the room's place the target is (0, -1400, 300): -100000 + 300 gives -99700.
    // The fourth number is the height offset.
    ExpectValues(m_kCamera.Last("target"), {0.0f, -1400.0f, -99700.0f, 120.0f}, "target with its height offset");
    ExpectValues(m_kCamera.Last("rotation"), {0.27f, -0.02f}, "rotation");
    ExpectValues(m_kCamera.Last("range"), {300.0f, 2000.01f}, "range");
    ExpectValues(m_kCamera.Last("current distance"), {2000.0f}, "distance at once");
    ExpectValues(m_kCamera.Last("distance"), {2000.0f}, "the overview camera");
    EXPECT_EQ(m_kCamera.kControllerStarts, (std::vector<float>{3.0f, 3.0f, 3.0f, 3.0f}))
        << "the room's and the highlights' animations start at the game time";
    EXPECT_EQ(m_kCamera.Count("material colour"), 3) << "the three highlights are white";
    ExpectValues(m_kCamera.Last("material colour"), {1.0f, 1.0f, 1.0f}, "white");
    EXPECT_EQ(nIconEvents, 1) << "event 97 hides the exp icon";
    ASSERT_NE(kScene.GetRoom(), nullptr);
    EXPECT_EQ(kScene.GetRoom()->GetRoot()->GetTranslate(), kRoom);
}

TEST_F(DataTradeCenterTest, AMissingRoomIsToldOnceAndTheSceneRunsWithoutIt)
{
    std::filesystem::remove(m_kRoomDir.Path() / kRoomFolder / "F_KEST_base.nif");
    // The recorder must stand before Start, since the message comes up while the scene is being
    // started.
    MessageBoxRecorder kBoxes;
    Scene& kScene = Start();
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_NE(kBoxes.Boxes()[0].text.find(L"Data/etcobject/KestCenter/F_KEST_base.nif"), std::wstring::npos);
    EXPECT_EQ(kBoxes.Boxes()[0].text.find(L"경로"), std::wstring::npos) << "the text goes through the dictionary";
    EXPECT_EQ(m_kCamera.Count("target"), 0) << "no camera set-up";
    EXPECT_EQ(nIconEvents, 0) << "no event 97";

    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    Frame(0.1f, 1, CCursor::PRIMARY_UP);
    EXPECT_EQ(kScene.GetHover(), Scene::HOVER_NONE);
    m_pModel->SelectTradeType(Model::DT_TYPE_SCALE);
    m_pModel->NotifyLeftSlotSet(31101);
    Frame(0.1f);
    ASSERT_EQ(m_kModels.size(), 1u);
    EXPECT_EQ(m_kModels[0]->kMadeAt, kRoom + NiPoint3(-20.0f, 0.0f, -150.0f)) << "beside the room's own place";
    // With no box to measure, the default box size takes its place in the same division by 50 * 2.
    EXPECT_NEAR(m_kModels[0]->GetScale(), Scene::kDefaultBoxSize / (kSceneModelSize * kSceneModelScale), 1e-4f);
    // Nothing is checked from here on: the test passes if the effect, the frame and the drawing
    // get through without a room.
    Fire(Model::GE_DATA_TRADE_EXCHANGE_START);
    Frame(0.1f);
    kScene.Render();
}

TEST_F(DataTradeCenterTest, ChoosingATypeClosesInAndTheSelectionPageSweepsBack)
{
    Start();
    m_pModel->SelectTradeType(Model::DT_TYPE_SCALE);
    ExpectValues(m_kCamera.Last("distance"), {2000.0f}, "the choice resets the scene to the overview");
    Frame(0.1f);
    ExpectValues(m_kCamera.Last("distance"), {300.0f}, "the close camera");
    // The heading moves by 0.27 * 1.8 = 0.486 per second, so a frame of 0.1 takes it from 0.27 to
    // 0.2214. The whole way needs about 0.56 seconds, and the 20 frames that follow run well past
    // the end to show that it stops there.
    ExpectValues(m_kCamera.Last("rotation"), {0.27f - 0.27f * 0.1f * 1.8f, 0.0f}, "heading down, pitch 0 at once");
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    ExpectValues(m_kCamera.Last("rotation"), {0.0f, 0.0f}, "the heading stops at 0");

    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    ExpectValues(m_kCamera.Last("distance"), {2000.0f}, "the overview again");
    m_kCamera.fDistance = 300.0f; // the eye is still close
    Frame(0.1f);
    ExpectValues(m_kCamera.Last("rotation"), {0.27f * 0.1f * 1.8f, -0.02f}, "heading up, pitch -0.02 at once");
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    ExpectValues(m_kCamera.Last("rotation"), {0.27f, -0.02f}, "the heading stops at 0.27");
}

TEST_F(DataTradeCenterTest, APlatformUnderTheMouseReachesTheModelOneFrameLater)
{
    Scene& kScene = Start();
    m_pModel->SelectTradeType(Model::DT_TYPE_UPGRADE);
    m_kWorld.AimAt(PlaceOf("Pelko_Box03"));
    Frame(0.1f);
    // The pick is known to the scene at once, but the model hears of it in the next update. Every
    // check of the model below is therefore one frame behind GetHover.
    EXPECT_EQ(kScene.GetHover(), Scene::HOVER_LEFT);
    EXPECT_FALSE(m_pModel->IsLeftPlatformHovered()) << "not in the same frame";
    Frame(0.1f);
    EXPECT_TRUE(m_pModel->IsLeftPlatformHovered());
    EXPECT_FALSE(m_pModel->IsRightPlatformHovered());

    m_kWorld.AimAt(PlaceOf("Pelko_Box04"));
    Frame(0.1f);
    EXPECT_EQ(kScene.GetHover(), Scene::HOVER_RIGHT);
    // The corner ray passes about 530 units from the aimed square's centre, far outside its bound
    // radius of about 85. The model still receives the right platform in this frame, from the pick
    // before.
    Frame(0.1f, 1, CCursor::NONE, {0, 0});
    EXPECT_EQ(kScene.GetHover(), Scene::HOVER_NONE) << "nothing under a corner of the screen";
    EXPECT_TRUE(m_pModel->IsRightPlatformHovered());

    Fire(Model::GE_DATA_TRADE_EXCHANGE_START);
    ASSERT_TRUE(m_pModel->IsBusy());
    m_kWorld.AimAt(PlaceOf("Pelko_Box03"));
    Frame(0.1f);
    EXPECT_EQ(kScene.GetHover(), Scene::HOVER_NONE) << "nothing is picked while the effect plays";
    // The last pick before the effect found nothing. Had it been handed on, the right platform
    // would no longer be hovered.
    EXPECT_TRUE(m_pModel->IsRightPlatformHovered()) << "and nothing is handed on";
}

TEST_F(DataTradeCenterTest, AClickOnTheExitOfTheSelectionPageLeavesTheCentre)
{
    Scene& kScene = Start();
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    m_kWorld.AimAt(PlaceOf("exit"));
    // A mouse result of 0 means that a window has the cursor, so no room object is picked although
    // the exit lies straight under it.
    Frame(0.1f, 0);
    EXPECT_EQ(kScene.GetHover(), Scene::HOVER_NONE) << "the mouse is over a window";
    Frame(0.1f);
    EXPECT_EQ(kScene.GetHover(), Scene::HOVER_EXIT);
    // Hovering alone does not leave the centre; the button's release over the exit does.
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
    Frame(0.1f, 1, CCursor::PRIMARY_UP);
    EXPECT_EQ(m_pModel->GetTradeType(), Model::DT_TYPE_NONE);
    EXPECT_TRUE(m_pFlows->HasQueuedCommand()) << "flow 11's pop is queued";
}

TEST_F(DataTradeCenterTest, ASideModelStandsBeforeItsBoxScaledToIt)
{
    Scene& kScene = Start();
    m_pModel->SelectTradeType(Model::DT_TYPE_SCALE);
    m_pModel->NotifyLeftSlotSet(31003);
    ASSERT_EQ(m_kModels.size(), 1u);
    SceneModel& kLeft = *m_kModels[0];
    EXPECT_EQ(kScene.GetSideModel(Scene::SIDE_LEFT), &kLeft);
    EXPECT_EQ(kLeft.nCreature, 31003u);
    // The box stands at (-300, 100, -99950), so the model is made at (-320, 100, -100100). The
    // right side uses the same offset with x mirrored, +20 in place of -20.
    EXPECT_EQ(kLeft.kMadeAt, PlaceOf("Pelko_Box01") + NiPoint3(-20.0f, 0.0f, -150.0f));
    EXPECT_NEAR(kLeft.GetScale(), kBoxSize / (kSceneModelSize * kSceneModelScale), 1e-3f);
    EXPECT_EQ(kLeft.kAnimations, (std::vector<int32_t>{901101}));
    EXPECT_EQ(kLeft.Effects(), 1) << "the success effect";
    EXPECT_EQ(m_pSound->Plays("Enchant_Success.mp3"), 1);
    EXPECT_EQ(m_kCharacters.Calls("AddTempPelko").back(),
              m_kCharacters.Line("AddTempPelko", 31003, kLeft.kMadeAt, 0, 0x1001, 0x110, nsCSGBFUNC::GetCharGeomOption()));

    kScene.Render();
    EXPECT_EQ(kLeft.nRenders, 0) << "not drawn before it is loaded";
    kLeft.MarkLoaded();
    kScene.Render();
    EXPECT_EQ(kLeft.nRenders, 1);

    m_pModel->NotifyRightSlotSet(31003);
    ASSERT_EQ(m_kModels.size(), 2u);
    EXPECT_EQ(m_kModels[1]->kMadeAt, PlaceOf("Pelko_Box02") + NiPoint3(20.0f, 0.0f, -150.0f));
}

TEST_F(DataTradeCenterTest, AClearedSideFailsAndGoesASecondLater)
{
    Scene& kScene = Start();
    m_pModel->SelectTradeType(Model::DT_TYPE_SCALE);
    m_pModel->NotifyLeftSlotSet(31101);
    m_pModel->NotifyRightSlotSet(31101);
    ASSERT_EQ(m_kModels.size(), 2u);
    SceneModel& kLeft = *m_kModels[0];
    SceneModel& kRight = *m_kModels[1];

    m_pModel->NotifyRightSlotCleared();
    EXPECT_TRUE(kScene.IsRemovalPending(Scene::SIDE_RIGHT));
    // The two sides differ here: a failing right model gets its animation set a second time, a
    // failing left one does not. Both gain the fail effect beside the success effect, hence 2.
    EXPECT_EQ(kRight.kAnimations, (std::vector<int32_t>{901101, 901101})) << "the right model starts again";
    EXPECT_EQ(kRight.Effects(), 2) << "the fail effect";
    m_pModel->NotifyLeftSlotCleared();
    EXPECT_EQ(kLeft.kAnimations, (std::vector<int32_t>{901101})) << "the left one keeps playing";
    EXPECT_EQ(kLeft.Effects(), 2);

    // No frame passes between the two clearings, so both waits run together. After 0.6 seconds the
    // models still stand; 0.6 + 0.4 reaches exactly one second, which is already enough for
    // removal.
    Frame(0.6f);
    EXPECT_EQ(kScene.GetSideModel(Scene::SIDE_RIGHT), &kRight);
    EXPECT_EQ(Deleted(&kRight), 0);
    Frame(0.4f);
    EXPECT_EQ(kScene.GetSideModel(Scene::SIDE_RIGHT), nullptr) << "removed at one second";
    EXPECT_EQ(kScene.GetSideModel(Scene::SIDE_LEFT), nullptr);
    EXPECT_EQ(Deleted(&kRight), 1);
    EXPECT_EQ(Deleted(&kLeft), 1);
    EXPECT_EQ(kRight.Effects(), 0) << "its effects went first";

    m_pModel->NotifyLeftSlotCleared();
    EXPECT_FALSE(kScene.IsRemovalPending(Scene::SIDE_LEFT)) << "nothing to fail without a model";
}

TEST_F(DataTradeCenterTest, TheExchangeEffectPlaysOnACentreModelUntilItsEffectsEnd)
{
    Scene& kScene = Start();
    TradeObserver kObserver(*m_pModel);
    m_pModel->SelectTradeType(Model::DT_TYPE_UPGRADE);
    Fire(Model::GE_DATA_TRADE_EXCHANGE_START);
    ASSERT_EQ(m_kModels.size(), 1u);
    SceneModel& kFirst = *m_kModels[0];
    EXPECT_EQ(kFirst.nCreature, 31001u);
    const NiPoint3 kLeft = PlaceOf("Pelko_Box01");
    const NiPoint3 kRight = PlaceOf("Pelko_Box02");
    // Halfway between the boxes x is 0; y is 100 - 900 = -800 and z is -99950 - 600 = -100550. The
    // left box's y and z serve for both, as the boxes share them.
    EXPECT_EQ(kFirst.kMadeAt, NiPoint3((kLeft.x + kRight.x) / 2.0f, kLeft.y - 900.0f, kLeft.z - 600.0f));
    // Here the model's own scale of 2 is not divided out as it is for a side model: 169.7 / 50
    // gives about 3.39.
    EXPECT_NEAR(kFirst.GetScale(), kBoxSize / kSceneModelSize, 1e-3f) << "size over the model's own size";
    EXPECT_EQ(kFirst.kAnimations, (std::vector<int32_t>{901101}));
    EXPECT_EQ(kFirst.Effects(), 1);
    EXPECT_NE(kScene.GetCentreEffect(), nullptr);
    EXPECT_EQ(m_pSound->Plays("data_exchange_01.wav"), 1);

    // The start event is taken again while the first effect plays. The sound moves on from the
    // first file to the second.
    Fire(Model::GE_DATA_TRADE_EXCHANGE_START);
    EXPECT_EQ(Deleted(&kFirst), 1) << "a second effect removes the first centre model";
    EXPECT_EQ(m_pSound->Plays("data_exchange_02.wav"), 1);
    ASSERT_EQ(m_kModels.size(), 2u);
    SceneModel& kSecond = *m_kModels[1];
    EXPECT_EQ(kScene.GetCentreModel(), &kSecond);

    Frame(0.1f);
    EXPECT_TRUE(m_pModel->IsBusy()) << "the effect still plays";
    // Ends the effects by hand. The scene notices in its next update, tells the model and removes
    // the centre model.
    kSecond.GetEffectProp()->RemoveAllEffects();
    Frame(0.1f);
    EXPECT_FALSE(m_pModel->IsBusy());
    EXPECT_EQ(kScene.GetCentreModel(), nullptr);
    EXPECT_EQ(Deleted(&kSecond), 1);
    // One more frame after the end, to show that the notification does not repeat.
    Frame(0.1f);
    EXPECT_EQ(std::count(kObserver.kIds.begin(), kObserver.kIds.end(), int{Model::DT_NOTIFY_UPGRADE_SEND}), 1)
        << "the end is reported once";
}

TEST_F(DataTradeCenterTest, DeletionGivesTheGameItsCameraSoundsAndMusicBack)
{
    // The map has no regions, so the area's music falls through to the map's own. That keeps it
    // apart from the region music the character manager plays.
    LoadMaps(7, "Map.mp3", {});
    m_kWorld.nMapID = 7;
    Start();
    m_pModel->SelectTradeType(Model::DT_TYPE_SCALE);
    m_pModel->NotifyLeftSlotSet(31101);
    m_pScene.reset();
    EXPECT_EQ(g_nSceneMode, 0);
    const float kPi = 3.14159265358979f;
    // The last angle is 72 degrees less 90, which is -18 degrees or about -0.314.
    ExpectValues(m_kCamera.Last("reset"), {1000.0f, 1.0f, 200000.0f, 45.0f, 0.0f, 0.0f, 0.0f, kPi, 1.2566371f - kPi / 2},
                 "the world camera");
    ExpectValues(m_kCamera.Last("range"), {250.0f, 1500.0f}, "the range saved at the start");
    // The limits are -35 and 70 degrees in radians.
    ExpectValues(m_kCamera.Last("pitch limit"), {-0.61086524f, 1.2217305f}, "pitch limits");
    EXPECT_EQ(g_pResist->m_Global.bAmbient, 1);
    EXPECT_EQ(g_bCharSound, 1) << "the voice option";
    EXPECT_EQ(m_kCharacters.Calls("ShowPartnerLevelEffect").size(), 1u);
    EXPECT_EQ(Deleted(m_kModels[0].get()), 1);
    EXPECT_EQ(nIconEvents, 2) << "event 98 shows the icon again";
    EXPECT_EQ(m_pSound->Plays("Region.mp3"), 1) << "the tamer's region first";
    EXPECT_EQ(m_pSound->Music(), "Map.mp3") << "then the area's music";
}

TEST_F(DataTradeCenterTest, TheAreaMusicIsTheFirstRegionsAroundTheTamerOrElseTheMaps)
{
    m_kWorld.nMapID = 7;
    EXPECT_EQ(AreaMusic(), "(none)") << "no map list";
    // A row is centre x, centre y, radius and music. The second and third regions share a centre:
    // at x 1050 the tamer is 50 away and inside both, at x 1250 he is 250 away and inside the
    // larger one alone.
    LoadMaps(7, "Map.mp3", {{0, 0, 100, "First.mp3"}, {1000, 0, 100, ""}, {1000, 0, 300, "Later.mp3"}});
    m_kWorld.nMapID = 8;
    m_kCharacters.kMyTamerPos = NiPoint3(10.0f, 10.0f, 0.0f);
    EXPECT_EQ(AreaMusic(), "(none)") << "a map not in the list";
    m_kWorld.nMapID = 7;
    EXPECT_EQ(AreaMusic(), "First.mp3");
    m_kCharacters.kMyTamerPos = NiPoint3(1050.0f, 0.0f, 0.0f);
    EXPECT_EQ(AreaMusic(), "Map.mp3") << "the first region around the tamer has no music: the search stops there";
    m_kCharacters.kMyTamerPos = NiPoint3(1250.0f, 0.0f, 0.0f);
    EXPECT_EQ(AreaMusic(), "Later.mp3") << "only the later region holds the tamer";
    m_kCharacters.kMyTamerPos = NiPoint3(5000.0f, 0.0f, 0.0f);
    EXPECT_EQ(AreaMusic(), "Map.mp3") << "outside every region";
    m_kCharacters.kMyTamerPos = NiPoint3(100.0f, 0.0f, 0.0f);
    EXPECT_EQ(AreaMusic(), "Map.mp3") << "a point on a region's edge is outside it";
    LoadMaps(7, "", {});
    EXPECT_EQ(AreaMusic(), "(none)") << "a map without music";
}

TEST_F(DataTradeCenterTest, ASceneThatNeverStartedLeavesTheSettingsAsTheyAre)
{
    // Neither bound nor started, so the destructor has no saved settings to give back. A restored
    // camera range would show up in the count below.
    m_pScene = std::make_unique<Scene>();
    g_pResist->m_Global.bAmbient = 1;
    m_pScene.reset();
    EXPECT_EQ(g_pResist->m_Global.bAmbient, 1);
    EXPECT_EQ(m_kCamera.Count("range"), 0);
}

TEST_F(DataTradeCenterTest, AShownSmallMapStaysWithATamerAndClosesWithoutOne)
{
    // Window 98 is replaced by a plain one for this test. The previous creator is kept and
    // registered again at the end, so later tests are not affected.
    const UI::WindowCreator pSaved = UI::RegisterWindowCreator(98, [] { return static_cast<cBaseWindow*>(new PlainWindow(98)); });
    StandingModel kTamer;
    for (CsC_AvObject* pTamer : {static_cast<CsC_AvObject*>(&kTamer), static_cast<CsC_AvObject*>(nullptr)}) {
        m_kCharacters.pTamer = pTamer;
        Start();
        ASSERT_NE(g_pGameIF->OpenWindow(98, 0, 0, false), nullptr);
        m_pScene.reset();
        EXPECT_EQ(Shown(98), pTamer != nullptr);
        // Closes the window that stayed open in the round with a tamer, so the next round begins
        // without it.
        g_pGameIF->CloseWindow(98);
    }
    m_kCharacters.pTamer = nullptr;
    UI::RegisterWindowCreator(98, pSaved);
}

} // namespace
} // namespace test
