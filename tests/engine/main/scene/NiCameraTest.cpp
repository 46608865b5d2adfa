// Cameras: frustum limits, the world-to-camera matrix, rays from view points and from window
// pixels of the test renderer's 1024 x 768 window, and the stream layout.
#include "support/NifFileBuilder.h"
#include "SceneTestClasses.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Absolute tolerance for a single float component. The products of rotations, scaling and division
// below don't land exactly on the expected values, so those results go through ExpectNear, while
// values that are merely stored are compared with EXPECT_EQ.
constexpr float EPSILON = 1e-5f;

// Compares component by component, so a failure shows which axis is off; the text in what tells
// apart the calls within one test.
void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, EPSILON) << what;
    EXPECT_NEAR(actual.y, expected.y, EPSILON) << what;
    EXPECT_NEAR(actual.z, expected.z, EPSILON) << what;
}

// The world point through the matrix: (x, y, depth) after division by the fourth component.
NiPoint3 Project(const NiCamera& camera, const NiPoint3& p)
{
    // The matrix is indexed [row][column] and multiplies a column vector whose fourth component is
    // 1, which is why column 3 is added unscaled. Row 3 gives the divisor, so the point must not
    // make it zero; in perspective the callers pass points well in front of the eye.
    const auto& m = camera.GetWorldToCameraMatrix();
    float out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row][0] * p.x + m[row][1] * p.y + m[row][2] * p.z + m[row][3];
    }
    return NiPoint3(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
}

} // namespace

TEST(NiCamera, ADefaultCameraLooksAlongXWithUpYAndRightZ)
{
    NiPointer<NiCamera> camera(new NiCamera());
    EXPECT_EQ(camera->GetWorldDirection(), NiPoint3::UNIT_X);
    EXPECT_EQ(camera->GetWorldUpVector(), NiPoint3::UNIT_Y);
    EXPECT_EQ(camera->GetWorldRightVector(), NiPoint3::UNIT_Z);
    EXPECT_EQ(camera->GetViewFrustum(), NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f, false));
    EXPECT_EQ(camera->GetViewPort(), NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(camera->GetLODAdjust(), 1.0f);
    EXPECT_EQ(camera->GetWorldBound().GetRadius(), 0.0f);
}

// The near plane ends up as the largest of the requested distance, far / 10000 and the minimum
// distance, which is 0.1 on a new camera. Far 200000 gives 20, which wins over 0.01. Far 500 gives
// only 0.05, so the minimum of 0.1 wins. A request of 5 exceeds both and is kept. The far plane
// stays as given.
TEST(NiCamera, SetViewFrustumRaisesTheNearPlaneByTheRatioThenByTheMinimum)
{
    NiPointer<NiCamera> camera(new NiCamera());
    const struct {
        float nearDistance;
        float farDistance;
        float expected;
    } cases[] = {
        {0.01f, 200000.0f, 20.0f},
        {0.01f, 500.0f, 0.1f},
        {5.0f, 500.0f, 5.0f},
    };
    for (const auto& c : cases) {
        camera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, c.nearDistance, c.farDistance, false));
        EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fNear, c.expected) << c.nearDistance << " " << c.farDistance;
        EXPECT_EQ(camera->GetViewFrustum().m_fFar, c.farDistance);
    }
}

// The frustum is lopsided on purpose: its horizontal middle is 0.1 and its vertical middle -0.1,
// so a matrix that scaled without shifting would miss the corners. The camera gets its position
// from the parent alone and its turn from its own rotation, so both have to reach the matrix.
TEST(NiCamera, TheWorldToCameraMatrixMapsTheFrustumOntoTheUnitBox)
{
    NiPointer<NiNode> parent(new NiNode());
    parent->SetTranslate(NiPoint3(3, -2, 7));
    NiPointer<NiCamera> camera(new NiCamera());
    NiMat3 turn;
    turn.MakeYRotation(0.6f);
    camera->SetRotate(turn);
    parent->AttachChild(camera);
    camera->SetViewFrustum(NiFrustum(-0.4f, 0.6f, 0.3f, -0.5f, 2.0f, 50.0f, false));
    // World location and axes come out of this update; the values read below would otherwise not
    // include the parent's translation.
    parent->Update(0.0f);

    const NiPoint3 eye = camera->GetWorldLocation();
    const NiPoint3 d = camera->GetWorldDirection();
    const NiPoint3 u = camera->GetWorldUpVector();
    const NiPoint3 r = camera->GetWorldRightVector();
    ExpectNear(eye, NiPoint3(3, -2, 7), "eye");
    // The near plane's top-right corner and the far plane's bottom-left corner.
    ExpectNear(Project(*camera, eye + d * 2.0f + r * (0.6f * 2.0f) + u * (0.3f * 2.0f)), NiPoint3(1, 1, 0),
               "near top right");
    ExpectNear(Project(*camera, eye + d * 50.0f + r * (-0.4f * 50.0f) + u * (-0.5f * 50.0f)), NiPoint3(-1, -1, 1),
               "far bottom left");
    ExpectNear(camera->GetWorldBound().GetCenter(), eye, "the bound sits at the eye");

    // In an orthographic view the sides are plain distances, so the far corner uses 4 and -3
    // without multiplying by the depth of 11. The eye and axes read earlier stay valid because the
    // camera has not moved.
    camera->SetViewFrustum(NiFrustum(-4, 4, 3, -3, 1, 11, true));
    camera->UpdateWorldData();
    ExpectNear(Project(*camera, eye + d * 11.0f + r * 4.0f + u * -3.0f), NiPoint3(1, -1, 1), "ortho far corner");
    ExpectNear(Project(*camera, eye + d * 1.0f), NiPoint3(0, 0, 0), "ortho near centre");
}

// View point coordinates are in the frustum's own units, not fractions of the window: x goes along
// the right vector and y along the up vector.
TEST(NiCamera, ViewPointRaysFanOutInPerspectiveAndShiftInOrthographicViews)
{
    NiPointer<NiCamera> camera(new NiCamera());
    camera->SetTranslate(NiPoint3(1, 1, 1));
    camera->Update(0.0f);
    NiPoint3 origin;
    NiPoint3 direction;
    camera->ViewPointToRay(0.5f, 0.25f, origin, direction);
    EXPECT_EQ(origin, NiPoint3(1, 1, 1));
    // Direction plus 0.25 up plus 0.5 right, with the default axes X, Y and Z, gives (1, 0.25,
    // 0.5) before normalizing.
    NiPoint3 expected(1.0f, 0.25f, 0.5f);
    expected.Normalize();
    ExpectNear(direction, expected, "perspective");

    camera->SetViewFrustum(NiFrustum(-2, 2, 2, -2, 1, 10, true));
    camera->ViewPointToRay(0.5f, 0.25f, origin, direction);
    // The same offsets now move the origin: (1, 1, 1) becomes (1, 1.25, 1.5). Its x stays 1, so
    // the ray starts level with the eye and not at the near plane.
    ExpectNear(origin, NiPoint3(1.0f, 1.25f, 1.5f), "orthographic origin on the view plane");
    EXPECT_EQ(direction, NiPoint3::UNIT_X) << "the view direction is kept";
}

// Window coordinates are divided by the window size, and the viewport bounds count as inside. With
// w = 1024, x = 1024 gives exactly 1 and hits, while 1025 gives slightly more than 1 and misses.
TEST(NiCamera, PickingReachesTheViewportEdgesAndNotOnePixelBeyond)
{
    NiPointer<NiCamera> camera(new NiCamera());
    NiPoint3 origin;
    NiPoint3 direction;
    // The window size comes from the current renderer, so this check has to run before one is
    // created.
    EXPECT_FALSE(camera->PickRayFromScreen(10, 10, origin, direction)) << "no renderer";

    NiPointer<test::TestRenderer> renderer(new test::TestRenderer());
    const uint32_t w = test::TestRenderer::WINDOW_WIDTH;
    const uint32_t h = test::TestRenderer::WINDOW_HEIGHT;
    const struct {
        uint32_t x;
        uint32_t y;
        bool inside;
    } cases[] = {
        {0, 0, true}, {w, h / 2, true}, {w + 1, h / 2, false}, {w / 2, h, true}, {w / 2, h + 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camera->PickRayFromScreen(c.x, c.y, origin, direction), c.inside) << c.x << "," << c.y;
    }

    ASSERT_TRUE(camera->PickRayFromScreen(w / 2, h / 2, origin, direction));
    ExpectNear(direction, NiPoint3::UNIT_X, "the centre pixel looks straight ahead");
    // Pixel rows count downwards while the viewport's y counts upwards, so row 0 is the top edge.
    ASSERT_TRUE(camera->PickRayFromScreen(w, 0, origin, direction));
    NiPoint3 corner(1.0f, 0.5f, 0.5f);  // right edge (+z) and top edge (+y) of the unit-distance frustum
    corner.Normalize();
    ExpectNear(direction, corner, "top right corner");

    // A viewport on the right half: the left half of the window misses, its left edge maps to the
    // frustum's left side.
    camera->SetViewPort(NiRect<float>(0.5f, 1.0f, 1.0f, 0.0f));
    // 511 / 1024 is just under the viewport's left bound of 0.5 and misses; 512 / 1024 is exactly
    // 0.5 and maps to the frustum's left side, -0.5.
    EXPECT_FALSE(camera->PickRayFromScreen(w / 2 - 1, h / 2, origin, direction));
    ASSERT_TRUE(camera->PickRayFromScreen(w / 2, h / 2, origin, direction));
    NiPoint3 left(1.0f, 0.0f, -0.5f);
    left.Normalize();
    ExpectNear(direction, left, "viewport left edge");
}

// The order of the setters matters. Lowering the minimum first lets a near plane of 0.01 through,
// since far / 10000 is 0.009 and does not raise it either. Restoring the minimum to 0.1 afterwards
// leaves the stored frustum alone, so a load or clone that went through the clamping setter would
// show up as 0.1.
TEST(NiCamera, SaveAndLoadKeepTheStoredFrustumWithoutClamping)
{
    NiPointer<NiCamera> camera(new NiCamera());
    camera->SetName("eye");
    camera->SetMinNearPlaneDist(0.001f);
    camera->SetViewFrustum(NiFrustum(-1, 1, 0.75f, -0.75f, 0.01f, 90.0f, true));
    camera->SetMinNearPlaneDist(0.1f);  // a later clamp would raise the near plane to 0.1
    camera->SetViewPort(NiRect<float>(0.1f, 0.9f, 0.8f, 0.2f));
    camera->SetLODAdjust(2.5f);

    NiObjectPtr copy = camera->StreamCopy();
    auto* loaded = NiTypeCastTo<NiCamera>(copy);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetViewFrustum(), camera->GetViewFrustum());
    EXPECT_EQ(loaded->GetViewFrustum().m_fNear, 0.01f);
    EXPECT_EQ(loaded->GetViewPort(), camera->GetViewPort());
    EXPECT_EQ(loaded->GetLODAdjust(), 2.5f);
    EXPECT_TRUE(loaded->IsEqualTo(camera));

    NiPointer<NiCamera> clone = NiTypeCastTo<NiCamera>(camera->Clone());
    EXPECT_EQ(clone->GetViewFrustum(), camera->GetViewFrustum());
    EXPECT_TRUE(clone->GetViewFrustum().m_bOrtho);
    EXPECT_EQ(clone->GetMinNearPlaneDist(), 0.1f);

    // Equality covers the LOD factor too: 2.5 in the loaded camera against 1 here.
    camera->SetLODAdjust(1.0f);
    EXPECT_FALSE(loaded->IsEqualTo(camera));
}

// The block is written by hand, field by field in stream order, because the trailing links and
// counts have to be read past although the camera keeps nothing of them.
TEST(NiCamera, LoadingSkipsTheSceneAndScreenLinksOfOldFiles)
{
    test::NifFileSpec spec;
    spec.types = {"NiCamera", "NiNode"};
    test::NifBytes camera = spec.NewBlock();
    camera.U32(NifStream::NULL_LINK).U32(0).U32(NifStream::NULL_LINK);
    camera.U16(NiAVObject::DEFAULT_FLAGS).F32(0).F32(0).F32(0);
    for (int i = 0; i < 9; ++i) {
        // Indices 0, 4 and 8 are the diagonal of the 3 x 3 rotation, so this writes the identity.
        camera.F32(i % 4 == 0 ? 1.0f : 0.0f);
    }
    camera.F32(1.0f).U32(0).U32(NifStream::NULL_LINK);
    camera.U16(7);                                                      // camera flags, ignored
    // Near 0.01 with far 1000 would be raised to 0.1 by SetViewFrustum, which makes the near plane
    // check below meaningful. The closing byte is the orthographic flag.
    camera.F32(-0.5f).F32(0.5f).F32(0.4f).F32(-0.4f).F32(0.01f).F32(1000.0f).U8(0);
    // Viewport left, right, top and bottom, then the LOD factor.
    camera.F32(0).F32(1).F32(1).F32(0).F32(1.5f);
    camera.U32(1);                                                      // scene link: the node
    camera.U32(2).U32(1).U32(NifStream::NULL_LINK);                     // two screen polygons
    camera.U32(0);                                                      // no screen textures
    spec.AddBlock(0, camera);
    test::NifBytes node = spec.NewBlock();
    node.U32(NifStream::NULL_LINK).U32(0).U32(NifStream::NULL_LINK);
    node.U16(NiAVObject::DEFAULT_FLAGS).F32(0).F32(0).F32(0);
    for (int i = 0; i < 9; ++i) {
        node.F32(i % 4 == 0 ? 1.0f : 0.0f);
    }
    node.F32(1.0f).U32(0).U32(NifStream::NULL_LINK).U32(0).U32(0);
    spec.AddBlock(1, node);
    // The node is reached through the camera's old links alone and is not listed as a top object.
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);

    NifStream stream;
    ASSERT_TRUE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiCamera>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetViewFrustum().m_fNear, 0.01f) << "a stored near plane is kept";
    EXPECT_EQ(loaded->GetViewFrustum().m_fTop, 0.4f);
    EXPECT_EQ(loaded->GetLODAdjust(), 1.5f);
}
