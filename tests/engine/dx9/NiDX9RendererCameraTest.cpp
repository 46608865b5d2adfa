// The camera over a standalone recording device: the view, projection and viewport the renderer
// sends for a perspective and an orthographic frustum (mirrored too), and the screen-space camera.
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiDX9RenderStateManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Width and height differ, so a mix-up of the two axes changes the expected numbers.
constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 200;

// A renderer on a 320x200 back buffer, inside a frame with the default group bound.
class CameraFixture : public testing::Test {
protected:
    // The log is cleared last, so the calls made while creating the renderer and opening the frame
    // cannot pass for calls of the test body.
    void SetUp() override
    {
        m_spRenderer = m_setup.Create(test::WindowedParameters(m_setup.Window(), kWidth, kHeight));
        ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        Device().Log().Clear();
    }
    // GoogleTest runs this even when SetUp stopped at a failed assertion, hence the null check.
    // The group is closed before the frame that contains it.
    void TearDown() override
    {
        if (m_spRenderer) {
            m_spRenderer->EndRenderTargetGroup();
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
    }

    // Valid only once Create has made a device, because the pointer is dereferenced unchecked.
    test::RecordingDevice& Device() { return *m_setup.D3D().LastDevice(); }

    // The matrix of the last SetTransform(state) call.
    std::optional<D3DMATRIX> Sent(D3DTRANSFORMSTATETYPE state)
    {
        // Later matches overwrite earlier ones, so the result is what the device was left with. It
        // stays empty if the state was never sent, which callers must assert before dereferencing.
        std::optional<D3DMATRIX> matrix;
        for (const test::D3D9Call& call : Device().Log().Calls("SetTransform")) {
            const auto records = call.DataAs<D3DMATRIX>();
            if (call.args[0] == state && !records.empty()) {
                matrix = records[0];
            }
        }
        return matrix;
    }
    std::optional<D3DVIEWPORT9> SentViewport()
    {
        std::optional<D3DVIEWPORT9> viewport;
        for (const test::D3D9Call& call : Device().Log().Calls("SetViewport")) {
            const auto records = call.DataAs<D3DVIEWPORT9>();
            if (!records.empty()) {
                viewport = records[0];
            }
        }
        return viewport;
    }

    // Declared before the renderer pointer so that it is destroyed after it: members go in reverse
    // order, and the renderer runs on this setup's window and device.
    test::FakeRendererSetup m_setup;
    NiDX9RendererPtr m_spRenderer;
};

// The comparison allows for float rounding (4 units in the last place) and does not stop at a
// mismatch, so one run reports every wrong element by row and column.
void ExpectMatrix(const D3DMATRIX& actual, const float (&expected)[4][4])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_FLOAT_EQ(actual.m[row][column], expected[row][column]) << "m" << row << column;
        }
    }
}

// Camera at (1, 2, 3) looking along +x, with +z up and +y to the right.
const NiPoint3 kLocation(1.0f, 2.0f, 3.0f);
// The three axes are of unit length and at right angles, so the view matrix holds only zeros and
// ones outside its translation row.
const NiPoint3 kDirection(1.0f, 0.0f, 0.0f);
const NiPoint3 kUp(0.0f, 0.0f, 1.0f);
const NiPoint3 kRight(0.0f, 1.0f, 0.0f);

} // namespace

TEST_F(CameraFixture, ViewMatrixPutsWhatTheCameraSeesOnItsAxis)
{
    const NiFrustum frustum(-0.25f, 0.75f, 0.5f, -0.5f, 1.0f, 11.0f, false);
    m_spRenderer->SetCameraData(kLocation, kDirection, kUp, kRight, frustum, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));

    const std::optional<D3DMATRIX> view = Sent(D3DTS_VIEW);
    ASSERT_TRUE(view.has_value());
    // Vectors are rows here, so right, up and direction form columns 0, 1 and 2. The last row is
    // minus the location along each axis: -2 along right (+y), -3 along up (+z) and -1 along
    // direction (+x).
    const float expected[4][4] = {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {-2, -3, -1, 1}};
    ExpectMatrix(*view, expected);

    // Five units ahead of the camera lies on its axis at depth 5.
    const float point[4] = {6.0f, 2.0f, 3.0f, 1.0f};
    // Row vector times matrix. For depth, 6 * 1 from the first row minus 1 from the translation
    // row gives 5.
    float inCamera[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            inCamera[column] += point[row] * view->m[row][column];
        }
    }
    EXPECT_FLOAT_EQ(inCamera[0], 0.0f);
    EXPECT_FLOAT_EQ(inCamera[1], 0.0f);
    EXPECT_FLOAT_EQ(inCamera[2], 5.0f);

    NiPoint3 location, direction, up, right;
    NiFrustum readFrustum;
    NiRect<float> viewport;
    m_spRenderer->GetCameraData(location, direction, up, right, readFrustum, viewport);
    EXPECT_EQ(location, kLocation);
    EXPECT_EQ(direction, kDirection);
    EXPECT_EQ(up, kUp);
    EXPECT_EQ(right, kRight);
    EXPECT_FLOAT_EQ(readFrustum.m_fFar, 11.0f);
    // Near depth and range come from the frustum: near 1, far 11, so the range is 11 - 1 = 10.
    EXPECT_FLOAT_EQ(m_spRenderer->GetNearDepth(), 1.0f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetDepthRange(), 10.0f);
}

TEST_F(CameraFixture, ProjectionOfEachFrustumKind)
{
    struct Case {
        const char* name;
        NiFrustum frustum;
        bool swap;
        float expected[4][4];
    };
    // With left -0.25 and right 0.75, the x scale is 2 / (0.75 + 0.25) = 2 and the offset -(0.75 -
    // 0.25) / 1 = -0.5. Perspective depth uses 11 / (11 - 1) = 1.1, orthographic depth 1 / (5 - 1)
    // = 0.25. Swapping left and right negates the first column and nothing else.
    const Case cases[] = {
        {"perspective",
         NiFrustum(-0.25f, 0.75f, 0.5f, -0.5f, 1.0f, 11.0f, false),
         false,
         {{2, 0, 0, 0}, {0, 2, 0, 0}, {-0.5f, 0, 1.1f, 1}, {0, 0, -1.1f, 0}}},
        {"perspective, left and right swapped",
         NiFrustum(-0.25f, 0.75f, 0.5f, -0.5f, 1.0f, 11.0f, false),
         true,
         {{-2, 0, 0, 0}, {0, 2, 0, 0}, {0.5f, 0, 1.1f, 1}, {0, 0, -1.1f, 0}}},
        {"orthographic",
         NiFrustum(-1.0f, 3.0f, 2.0f, 0.0f, 1.0f, 5.0f, true),
         false,
         {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.25f, 0}, {-0.5f, -1, -0.25f, 1}}},
        {"orthographic, left and right swapped",
         NiFrustum(-1.0f, 3.0f, 2.0f, 0.0f, 1.0f, 5.0f, true),
         true,
         {{-0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.25f, 0}, {0.5f, -1, -0.25f, 1}}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        m_spRenderer->SetLeftRightSwap(entry.swap);
        // Without this, a matrix or viewport from the previous case could satisfy the checks. It
        // also means that the viewport must be sent again although the rectangle is the same in
        // each case.
        Device().Log().Clear();
        m_spRenderer->SetCameraData(kLocation, kDirection, kUp, kRight, entry.frustum,
                                    NiRect<float>(0.25f, 0.75f, 1.0f, 0.5f));
        const std::optional<D3DMATRIX> projection = Sent(D3DTS_PROJECTION);
        ASSERT_TRUE(projection.has_value());
        ExpectMatrix(*projection, entry.expected);
        ExpectMatrix(m_spRenderer->GetProjectionMatrix(), entry.expected);

        const std::optional<D3DVIEWPORT9> viewport = SentViewport();
        ASSERT_TRUE(viewport.has_value());
        // The rectangle is left, right, top, bottom with y counted from the bottom, while Direct3D
        // counts from the top. So X = 0.25 * 320 = 80, Y = (1 - 1.0) * 200 = 0, width 0.5 * 320 =
        // 160 and height 0.5 * 200 = 100.
        EXPECT_EQ(viewport->X, 80u);
        EXPECT_EQ(viewport->Y, 0u) << "the top edge of the target";
        EXPECT_EQ(viewport->Width, 160u);
        EXPECT_EQ(viewport->Height, 100u);
        EXPECT_FLOAT_EQ(viewport->MinZ, 0.0f);
        EXPECT_FLOAT_EQ(viewport->MaxZ, 1.0f);
    }
    m_spRenderer->SetLeftRightSwap(false);
}

TEST_F(CameraFixture, ScreenSpaceCameraMeetsTexelsWithPixels)
{
    m_spRenderer->SetScreenSpaceCameraData(nullptr);
    const std::optional<D3DMATRIX> projection = Sent(D3DTS_PROJECTION);
    ASSERT_TRUE(projection.has_value());
    // Clip space is 2 units wide over 320 pixels, so -1/320 in x and 1/200 in y shift the picture
    // by half a pixel, which Direct3D 9 needs to line texel centres up with pixel centres. The
    // depth scale is 1 / (10000 - 1).
    const float expected[4][4] = {{2, 0, 0, 0},
                                  {0, 2, 0, 0},
                                  {0, 0, 0.00010001f, 0},
                                  {-1.0f / kWidth, 1.0f / kHeight, -0.00010001f, 1}};
    ExpectMatrix(*projection, expected);

    const std::optional<D3DMATRIX> view = Sent(D3DTS_VIEW);
    ASSERT_TRUE(view.has_value());
    // Screen coordinates run from 0 to 1 with y downwards. The origin goes to (-0.5, 0.5, 1), the
    // top left corner on the near plane, and (0.5, 0.5) goes to the centre.
    const float expectedView[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {-0.5f, 0.5f, 1, 1}};
    ExpectMatrix(*view, expectedView);

    const std::optional<D3DVIEWPORT9> viewport = SentViewport();
    ASSERT_TRUE(viewport.has_value());
    EXPECT_EQ(viewport->Width, kWidth);
    EXPECT_EQ(viewport->Height, kHeight);

    const NiFrustum& frustum = m_spRenderer->GetCurrentFrustum();
    EXPECT_TRUE(frustum.m_bOrtho);
    // The half-pixel shift sits in the frustum edges: 1/640 to the right and 1/400 down, in a
    // window one unit wide and high.
    EXPECT_FLOAT_EQ(frustum.m_fLeft, 1.0f / (2 * kWidth) - 0.5f);
    EXPECT_FLOAT_EQ(frustum.m_fBottom, -0.5f - 1.0f / (2 * kHeight));
    EXPECT_FLOAT_EQ(frustum.m_fFar, 10000.0f);

    // Top 0.5 and bottom 0 select the lower half, so Y becomes (1 - 0.5) * 200 = 100.
    const NiRect<float> half(0.0f, 0.5f, 0.5f, 0.0f);
    Device().Log().Clear();
    m_spRenderer->SetScreenSpaceCameraData(&half);
    const std::optional<D3DVIEWPORT9> lowerLeft = SentViewport();
    ASSERT_TRUE(lowerLeft.has_value());
    EXPECT_EQ(lowerLeft->X, 0u);
    EXPECT_EQ(lowerLeft->Y, kHeight / 2);
    EXPECT_EQ(lowerLeft->Width, kWidth / 2);
    EXPECT_EQ(lowerLeft->Height, kHeight / 2);
}

namespace {

TEST_F(CameraFixture, TheViewProjectionProductIsTheViewMatrixTimesTheProjection)
{
    const NiFrustum frustum(-1.0f, 3.0f, 2.0f, 0.0f, 1.0f, 5.0f, true);
    m_spRenderer->SetCameraData(kLocation, kDirection, kUp, kRight, frustum, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    float product[16];
    ASSERT_TRUE(m_spRenderer->GetViewProjectionMatrix(product));
    const D3DMATRIX& view = m_spRenderer->GetViewMatrix();
    const D3DMATRIX& projection = m_spRenderer->GetProjectionMatrix();
    float expected[4][4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int k = 0; k < 4; ++k) {
                expected[row][column] += view.m[row][k] * projection.m[k][column];
            }
            EXPECT_FLOAT_EQ(product[row * 4 + column], expected[row][column]) << "m" << row << column;
        }
    }
    // A point on the camera's axis at the near plane lands on the near side of clip space.
    const float point[4] = {kLocation.x + 1.0f, kLocation.y, kLocation.z, 1.0f};
    // The point is 1 unit ahead and near is 1, so clip z is 1 * 0.25 - 0.25 = 0, the near end of
    // Direct3D's 0 to 1 range.
    float clip[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int k = 0; k < 4; ++k) {
            clip[column] += point[k] * product[k * 4 + column];
        }
    }
    EXPECT_NEAR(clip[2] / clip[3], 0.0f, 1e-6f);
}

TEST_F(CameraFixture, BorderColoursReachTheSamplersBelowTheCountOnly)
{
    // The first argument is a count, not an index: 3 reaches samplers 0, 1 and 2. State 4 is
    // D3DSAMP_BORDERCOLOR, and the colour is logged in decimal.
    m_spRenderer->SetSamplerBorderColor(3, 0xFFFFFFFF);
    EXPECT_EQ(Device().Log().Texts("SetSamplerState"),
              (std::vector<std::string>{"SetSamplerState(0, 4, 4294967295)", "SetSamplerState(1, 4, 4294967295)",
                                        "SetSamplerState(2, 4, 4294967295)"}));
    Device().Log().Clear();
    m_spRenderer->SetSamplerBorderColor(3, 0xFFFFFFFF);
    EXPECT_EQ(Device().Log().Count("SetSamplerState"), 0u) << "the mirror already holds it";
    // A new colour is needed here, since the first three samplers would otherwise be skipped as
    // unchanged and the count would fall short.
    m_spRenderer->SetSamplerBorderColor(1000, 0xFF000000);
    EXPECT_EQ(Device().Log().Count("SetSamplerState"),
              m_spRenderer->GetRenderState()->GetSamplerCount()) << "no further than the device's samplers";
}

} // namespace
