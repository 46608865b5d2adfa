// NiDX9Renderer: the frame (begin, end, present), clearing the bound render targets and the camera.
// While the device is lost every one of these returns at once; the frame operations report success.
//
// Matrices are Direct3D's, row vectors: m[row][column], the translation in row 3.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiD3DDefaultShader.h"
#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9DepthStencilBufferData.h"
#include "engine/dx9/NiDX9LightSlotManager.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"

namespace {

// The screen-space camera's depth: near 1, far 10000.
constexpr float kScreenNear = 1.0f;
constexpr float kScreenFar = 10000.0f;
constexpr float kScreenDepthScale = 0.00010001f;  // 1 / (far - near)

// Builds a matrix from four rows, each given as a point plus its fourth component. All sixteen
// entries are written by the loop, so callers must pass every w themselves: 0 for an axis, 1 for
// the translation.
D3DMATRIX Rows(const NiPoint3& r0, float w0, const NiPoint3& r1, float w1, const NiPoint3& r2, float w2,
               const NiPoint3& r3, float w3)
{
    D3DMATRIX m{};
    const NiPoint3* rows[] = {&r0, &r1, &r2, &r3};
    const float ws[] = {w0, w1, w2, w3};
    for (int i = 0; i < 4; ++i) {
        m.m[i][0] = rows[i]->x;
        m.m[i][1] = rows[i]->y;
        m.m[i][2] = rows[i]->z;
        m.m[i][3] = ws[i];
    }
    return m;
}

// Pixels of a fraction of the target, truncated.
DWORD ToPixels(float fraction, uint32_t size)
{
    // A fraction of zero or less gives 0, because converting a negative float to an unsigned type
    // is undefined. The remainder is cut, not rounded: 0.3 of 5 pixels is 1.5 and gives 1.
    const float pixels = fraction * static_cast<float>(size);
    return pixels > 0.0f ? static_cast<DWORD>(pixels) : 0;
}

} // namespace

// --- frame ---

bool NiDX9Renderer::Do_BeginFrame()
{
    // The device test comes first because it may reset the device and rebuild the objects that the
    // steps below use. It also returns false when a reset was tried and failed.
    if (!LostDeviceRestore()) {
        return true;  // nothing is drawn until the device is back
    }
    PerformPrecache();
    if (m_spDefaultShader) {
        m_spDefaultShader->BeginFrame();
    }
    if (m_pkLightManager) {
        m_pkLightManager->DisableAllLights();
    }
    if (!NI_D3D_CHECK(m_pkD3DDevice->BeginScene())) {
        return false;
    }
    // Emptied once the scene is open. Do_EndRenderTargetGroup then fills the list during the frame
    // and Do_DisplayFrame presents it; entries left from a frame that was never displayed are
    // dropped here.
    m_kBuffersToPresent.clear();
    return true;
}

// Closes the scene opened by Do_BeginFrame. It has to run before Do_DisplayFrame, since Direct3D
// refuses to present while a scene is open. The frame count moves on only when EndScene succeeds.
bool NiDX9Renderer::Do_EndFrame()
{
    if (m_bDeviceLost) {
        return true;
    }
    if (!NI_D3D_CHECK(m_pkD3DDevice->EndScene())) {
        return false;
    }
    if (m_spVBManager) {
        m_spVBManager->IncrementFrameCount();
    }
    return true;
}

bool NiDX9Renderer::Do_DisplayFrame()
{
    if (m_bDeviceLost) {
        return true;
    }
    // Do_EndRenderTargetGroup lists no buffer twice, so each one is presented once however often
    // its group was bound. The list holds smart pointers, which keep the buffers alive until it is
    // emptied.
    for (const NiPointer<NiDX92DBufferData>& buffer : m_kBuffersToPresent) {
        buffer->DisplayFrame();  // a failed present shows on the next frame's device test
    }
    m_kBuffersToPresent.clear();
    return true;
}

// --- clearing ---

void NiDX9Renderer::Do_ClearBuffer(const NiRect<float>* rect, uint32_t flags)
{
    if (flags == 0 || m_bDeviceLost || !m_pkCurrRenderTargetGroup) {
        return;
    }
    const uint32_t width = m_pkCurrRenderTargetGroup->GetWidth(0);
    const uint32_t height = m_pkCurrRenderTargetGroup->GetHeight(0);
    D3DRECT area{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    // The rectangle holds fractions of the target with y pointing up, while Direct3D counts rows
    // downwards, so the vertical edges are flipped. On a target 600 high, top 1.0 and bottom 0.75
    // become rows 0 to 150.
    if (rect) {
        area.x1 = static_cast<LONG>(rect->m_left * static_cast<float>(width));
        area.y1 = static_cast<LONG>((1.0f - rect->m_top) * static_cast<float>(height));
        area.x2 = static_cast<LONG>(rect->m_right * static_cast<float>(width));
        area.y2 = static_cast<LONG>((1.0f - rect->m_bottom) * static_cast<float>(height));
    }

    DWORD clearFlags = 0;
    if (flags & CLEAR_BACKBUFFER) {
        clearFlags |= D3DCLEAR_TARGET;
    }
    const auto* depthStencil =
        dynamic_cast<const NiDX9DepthStencilBufferData*>(m_pkCurrRenderTargetGroup->GetDepthStencilBufferRendererData());
    // Direct3D fails the whole clear when it is asked for depth or stencil that the bound surface
    // lacks, so each flag is passed only if the group's buffer has such bits. Without a
    // depth/stencil buffer both requests are dropped and the colour is still cleared.
    if ((flags & CLEAR_ZBUFFER) && depthStencil && depthStencil->HasDepthBits()) {
        clearFlags |= D3DCLEAR_ZBUFFER;
    }
    if ((flags & CLEAR_STENCIL) && depthStencil && depthStencil->HasStencilBits()) {
        clearFlags |= D3DCLEAR_STENCIL;
    }

    // Clear is clipped to the viewport, so the viewport is opened to the whole target first. It is
    // not put back afterwards: a smaller camera viewport must be set after the clear, not before
    // it.
    m_kD3DPort = {0, 0, width, height, 0.0f, 1.0f};
    NI_D3D_CHECK(m_pkD3DDevice->SetViewport(&m_kD3DPort));
    if (clearFlags != 0) {  // Direct3D refuses a clear of nothing
        NI_D3D_CHECK(m_pkD3DDevice->Clear(1, &area, clearFlags, m_uiBackground, m_fZClear, m_uiStencilClear));
    }
}

// --- camera ---

void NiDX9Renderer::Do_SetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                                     const NiPoint3& right, const NiFrustum& frustum, const NiRect<float>& viewport)
{
    if (m_bDeviceLost) {
        return;
    }
    // With row vectors the camera axes stand in the columns of the view matrix. Each of these
    // points therefore fills a row, despite its name, and gathers the same component of right, up
    // and direction.
    const NiPoint3 column0(right.x, up.x, direction.x);
    const NiPoint3 column1(right.y, up.y, direction.y);
    const NiPoint3 column2(right.z, up.z, direction.z);
    // The negated location, measured along each axis, so that the camera's own location maps to
    // the origin. For location (0, 0, 5) and direction (0, 0, 1) the z entry is -5.
    const NiPoint3 translation(-location.Dot(right), -location.Dot(up), -location.Dot(direction));
    m_kD3DView = Rows(column0, 0.0f, column1, 0.0f, column2, 0.0f, translation, 1.0f);
    NI_D3D_CHECK(m_pkD3DDevice->SetTransform(D3DTS_VIEW, &m_kD3DView));
    // The inverse is written straight from the axes and the location. This holds only while right,
    // up and direction have unit length and stand at right angles to each other.
    m_kInvView = Rows(right, 0.0f, up, 0.0f, direction, 0.0f, location, 1.0f);

    m_kCamRight = right;
    m_kCamUp = up;
    m_kModelCamRight = right;
    m_kModelCamUp = up;
    m_fNearDepth = frustum.m_fNear;
    m_fDepthRange = frustum.m_fFar - frustum.m_fNear;

    const float width = frustum.m_fRight - frustum.m_fLeft;
    const float height = frustum.m_fTop - frustum.m_fBottom;
    const float depth = frustum.m_fFar - frustum.m_fNear;
    const bool swap = GetLeftRightSwap();
    // Scale and offset together map the left edge to -1 and the right edge to 1: left -1 and right
    // 3 give 0.5 and -0.5. The left-right swap negates both, which mirrors the picture. The
    // frustum must have a width, height and depth other than zero, since all three are divisors.
    const float xScale = swap ? -2.0f / width : 2.0f / width;
    const float xOffset = swap ? (frustum.m_fRight + frustum.m_fLeft) / width
                               : -(frustum.m_fRight + frustum.m_fLeft) / width;
    const float yOffset = -(frustum.m_fTop + frustum.m_fBottom) / height;
    m_kD3DProj = {};
    m_kD3DProj.m[0][0] = xScale;
    m_kD3DProj.m[1][1] = 2.0f / height;
    if (frustum.m_bOrtho) {
        // In the orthographic case the offsets sit in row 3, where depth does not affect them, and
        // w stays 1. Near 1 and far 5 give 0.25 and -0.25, so depth 1 maps to 0 and depth 5 to 1.
        m_kD3DProj.m[3][0] = xOffset;
        m_kD3DProj.m[3][1] = yOffset;
        m_kD3DProj.m[2][2] = 1.0f / depth;
        m_kD3DProj.m[3][2] = -frustum.m_fNear / depth;
        m_kD3DProj.m[3][3] = 1.0f;
    } else {
        // In the perspective case w becomes the view depth, so the offsets sit in row 2, where
        // they are multiplied by that depth and survive the divide. The scale has no near factor:
        // the frustum's edges are measured at distance 1. Near 1 and far 5 give 1.25 and -1.25, so
        // depth 1 yields 0 and depth 5 yields 5 / 5 = 1.
        m_kD3DProj.m[2][0] = xOffset;
        m_kD3DProj.m[2][1] = yOffset;
        m_kD3DProj.m[2][2] = frustum.m_fFar / depth;
        m_kD3DProj.m[2][3] = 1.0f;
        m_kD3DProj.m[3][2] = -frustum.m_fFar * frustum.m_fNear / depth;
    }
    NI_D3D_CHECK(m_pkD3DDevice->SetTransform(D3DTS_PROJECTION, &m_kD3DProj));

    const uint32_t targetWidth = m_pkCurrRenderTargetGroup ? m_pkCurrRenderTargetGroup->GetWidth(0) : 0;
    const uint32_t targetHeight = m_pkCurrRenderTargetGroup ? m_pkCurrRenderTargetGroup->GetHeight(0) : 0;
    // Y is measured from the top, hence 1 - top, while the size is a plain difference of the
    // edges. Left 0.25 and right 0.75 on a target 800 wide start at pixel 200 and span 400.
    D3DVIEWPORT9 port{ToPixels(viewport.m_left, targetWidth), ToPixels(1.0f - viewport.m_top, targetHeight),
                      ToPixels(viewport.m_right - viewport.m_left, targetWidth),
                      ToPixels(viewport.m_top - viewport.m_bottom, targetHeight), 0.0f, 1.0f};
    NI_D3D_CHECK(m_pkD3DDevice->SetViewport(&port));

    if (m_spRenderState) {
        m_spRenderState->SetCameraNearAndFar(frustum.m_fNear, frustum.m_fFar);
    }
    m_kCurrentFrustum = frustum;
    m_kCurrentViewport = viewport;
}

// Sets a camera for geometry given in fractions of the target: (0, 0) is the top left corner, (1,
// 1) the bottom right, and y points down. A null viewport means the whole target.
void NiDX9Renderer::Do_SetScreenSpaceCameraData(const NiRect<float>* viewport)
{
    if (m_bDeviceLost) {
        return;
    }
    const uint32_t targetWidth = m_pkCurrRenderTargetGroup ? m_pkCurrRenderTargetGroup->GetWidth(0) : 0;
    const uint32_t targetHeight = m_pkCurrRenderTargetGroup ? m_pkCurrRenderTargetGroup->GetHeight(0) : 0;
    // With no target the size counts as 1 here, because it is used as a divisor below.
    const float width = targetWidth ? static_cast<float>(targetWidth) : 1.0f;
    const float height = targetHeight ? static_cast<float>(targetHeight) : 1.0f;

    const NiPoint3 xAxis(1.0f, 0.0f, 0.0f);
    const NiPoint3 yDown(0.0f, -1.0f, 0.0f);
    const NiPoint3 zAxis(0.0f, 0.0f, 1.0f);
    // A point (x, y, z) becomes (x - 0.5, 0.5 - y, z + 1). The middle of the target moves to the
    // origin, y turns upwards, and z = 0 lands on the near plane at 1.
    m_kD3DView = Rows(xAxis, 0.0f, yDown, 0.0f, zAxis, 0.0f, NiPoint3(-0.5f, 0.5f, 1.0f), 1.0f);
    // Flipping y is its own inverse, so only the translation differs from the view matrix: the
    // camera stands at (0.5, 0.5, -1).
    m_kInvView = Rows(xAxis, 0.0f, yDown, 0.0f, zAxis, 0.0f, NiPoint3(0.5f, 0.5f, -1.0f), 1.0f);
    NI_D3D_CHECK(m_pkD3DDevice->SetTransform(D3DTS_VIEW, &m_kD3DView));
    m_kCamRight = xAxis;
    m_kCamUp = yDown;
    m_kModelCamRight = xAxis;
    m_kModelCamUp = yDown;
    m_fNearDepth = kScreenNear;
    m_fDepthRange = kScreenFar - kScreenNear;

    // The -1/W and 1/H terms move the picture by half a pixel, so that texel centres meet pixel centres.
    m_kD3DProj = {};
    m_kD3DProj.m[0][0] = 2.0f;
    m_kD3DProj.m[1][1] = 2.0f;
    // Together with the -kScreenDepthScale entry in row 3 this maps depth 1 to exactly 0 and depth
    // 10000 to very nearly 1.
    m_kD3DProj.m[2][2] = kScreenDepthScale;
    m_kD3DProj.m[3][0] = -1.0f / width;
    m_kD3DProj.m[3][1] = 1.0f / height;
    m_kD3DProj.m[3][2] = -kScreenDepthScale;
    m_kD3DProj.m[3][3] = 1.0f;
    NI_D3D_CHECK(m_pkD3DDevice->SetTransform(D3DTS_PROJECTION, &m_kD3DProj));

    D3DVIEWPORT9 port{0, 0, targetWidth, targetHeight, 0.0f, 1.0f};
    m_kCurrentViewport = NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f);
    if (viewport) {
        port = {ToPixels(viewport->m_left, targetWidth), ToPixels(1.0f - viewport->m_top, targetHeight),
                ToPixels(viewport->m_right - viewport->m_left, targetWidth),
                ToPixels(viewport->m_top - viewport->m_bottom, targetHeight), 0.0f, 1.0f};
        m_kCurrentViewport = *viewport;
    }
    NI_D3D_CHECK(m_pkD3DDevice->SetViewport(&port));

    if (m_spRenderState) {
        m_spRenderState->SetCameraNearAndFar(kScreenNear, kScreenFar);
    }
    const float halfTexelX = 1.0f / (2.0f * width);
    const float halfTexelY = 1.0f / (2.0f * height);
    // The same half-pixel shift expressed as frustum edges. Put through the orthographic formulas
    // of Do_SetCameraData they give the offsets -1 / width and 1 / height used above. For a width
    // of 800 the edges are -0.499375 and 0.500625, and their sum is 0.00125, which is 1 / 800.
    m_kCurrentFrustum = NiFrustum(halfTexelX - 0.5f, halfTexelX + 0.5f, 0.5f - halfTexelY, -0.5f - halfTexelY,
                                  kScreenNear, kScreenFar, true);
}

// Reports the camera set last, by either setter. While the device is lost the outputs keep
// whatever the caller had in them. After the screen-space setter, up comes back as (0, -1, 0).
void NiDX9Renderer::GetCameraData(NiPoint3& location, NiPoint3& direction, NiPoint3& up, NiPoint3& right,
                                  NiFrustum& frustum, NiRect<float>& viewport)
{
    if (m_bDeviceLost) {
        return;
    }
    const auto row = [this](int i) { return NiPoint3(m_kInvView.m[i][0], m_kInvView.m[i][1], m_kInvView.m[i][2]); };
    right = row(0);
    up = row(1);
    direction = row(2);
    location = row(3);
    frustum = m_kCurrentFrustum;
    viewport = m_kCurrentViewport;
}
