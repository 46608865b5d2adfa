// The animated lobby background: loaded from a test-written animated model, looping with the engine
// time, the camera in the lobby view, released with the window and loaded again by the next one.

#include "LobbyTestSupport.h"

#include "client/lobby/CLogin.h"
#include "client/lobby/LobbyBackground.h"
#include "client/map/CsGBCamera.h"

#include "engine/main/scene/NiTimeController.h"
#include "support/animation/CameraFile.h"

#include <filesystem>

namespace lobbytest {
namespace {

// Adds a camera to the lobby fixture, since loading the background also sets the camera's view.
// The camera is made after the base SetUp and destroyed before the base TearDown, so it lives
// inside the lobby's own lifetime.
class BackgroundTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        m_pCamera = std::make_unique<CsGBCamera>();
        m_pCamera->Init(nullptr, nullptr);
    }
    void TearDown() override
    {
        // Released by hand because two of the tests load the background without a window, so no
        // window's deletion would drop the model. It comes before the base TearDown, while Login()
        // can still be asked.
        Login()->ReleaseBackground();
        m_pCamera.reset();
        LobbyTest::TearDown();
    }

    // "Data\Interface\Lobby\BackgroundEff.nif": a holder whose child moves from x 0 to x 10 in 1 s.
    void WriteBackground()
    {
        std::filesystem::create_directories(m_pProgram->Path() / "Data" / "Interface" / "Lobby");
        test::CameraFileSpec kSpec;
        kSpec.to = NiPoint3(10.0f, 0.0f, 0.0f);
        kSpec.withCamera = false;
        // A failed ASSERT leaves this helper but not the test that called it; the test then fails
        // again at its own check for a null node.
        ASSERT_TRUE(test::WriteCameraFile((m_pProgram->Path() / "Data/Interface/Lobby/BackgroundEff.nif").string(),
                                          kSpec));
    }
    // The animated child of the loaded model.
    NiAVObject* Moving() const
    {
        // Two steps down: the root's first child is the holder, the holder's first child is what
        // moves. A model that is not loaded, or a first child that is not a node, gives null, so
        // callers check before use.
        NiNode* pRoot = Login()->GetBackground().GetNode();
        auto* pHolder = pRoot != nullptr ? NiTypeCastTo<NiNode>(pRoot->GetAt(0)) : nullptr;
        return pHolder != nullptr ? pHolder->GetAt(0) : nullptr;
    }

    std::unique_ptr<CsGBCamera> m_pCamera;
};

TEST_F(BackgroundTest, TheModelLoopsWithTheEngineTimeAndTheCameraTakesTheLobbyView)
{
    WriteBackground();
    // The camera is turned away first, so the zero pitch and yaw below show that loading the
    // background reset them.
    m_pCamera->SetRotation(1.0f, -0.5f);
    Login()->LoadBackground();

    NiAVObject* pMoving = Moving();
    ASSERT_NE(nullptr, pMoving);
    NiTimeController* pController = pMoving->GetControllers();
    ASSERT_NE(nullptr, pController);
    EXPECT_EQ(NiTimeController::LOOP, pController->GetCycleType());
    EXPECT_EQ(Lobby::kBackgroundCameraDistance, m_pCamera->GetSetup().s_fDist);
    EXPECT_EQ(Lobby::kBackgroundCameraDistance, m_pCamera->GetCurrentDistance());
    EXPECT_EQ(0.0f, m_pCamera->m_fPitch);
    EXPECT_EQ(0.0f, m_pCamera->m_fYaw);

    Login()->UpdateBackground(0.5f);
    EXPECT_NEAR(5.0f, pMoving->GetTranslate().x, 1e-4f);
    // The argument is a point in time, not a step: 1.25 wraps to 0.25 s, which is x 2.5. Added to
    // the earlier 0.5 it would be 1.75 s, which wraps to x 7.5.
    Login()->UpdateBackground(1.25f);
    EXPECT_NEAR(2.5f, pMoving->GetTranslate().x, 1e-4f) << "past its end the animation starts over";
    Login()->RenderBackground();
}

TEST_F(BackgroundTest, DeletingTheWindowReleasesTheModelAndTheNextBuildLoadsItAgain)
{
    WriteBackground();
    auto pWindow = std::make_unique<CLogin>();
    ASSERT_TRUE(pWindow->BindContents());
    pWindow->Build();
    EXPECT_NE(nullptr, Login()->GetBackground().GetNode());
    // The content outlives its window: Login() still answers here and only its node is gone, which
    // lets a second window fill it again.
    pWindow.reset();
    EXPECT_EQ(nullptr, Login()->GetBackground().GetNode());

    pWindow = std::make_unique<CLogin>();
    ASSERT_TRUE(pWindow->BindContents());
    pWindow->Build();
    EXPECT_NE(nullptr, Login()->GetBackground().GetNode());
}

TEST_F(BackgroundTest, WithoutTheFileTheNodeStaysEmpty)
{
    // No file was written in this test, so the load finds nothing; the update and render after it
    // have to cope with a null node.
    Login()->LoadBackground();
    EXPECT_EQ(nullptr, Login()->GetBackground().GetNode());
    Login()->UpdateBackground(1.0f);
    Login()->RenderBackground();
    EXPECT_EQ(Lobby::kBackgroundCameraDistance, m_pCamera->GetSetup().s_fDist) << "the camera is set all the same";
}

} // namespace
} // namespace lobbytest
