// NiRenderer's frame protocol: frame states, render-target groups, the renderer lock, camera set-up
// and window-to-unit conversion. Every guarded operation leaves the state unchanged when it refuses,
// except EndFrame and DisplayFrame, which return to idle after a failed back-end call.
#include "engine/main/render/NiRenderer.h"

#include "engine/main/render/NiRenderTargetGroup.h"

#include <windows.h>

namespace {

constexpr char NULL_GROUP_MESSAGE[] =
    "NiRenderer::BeginUsingRenderTargetGroup> Failed - NULL pointer for render target. Call "
    "BeginUsingDefaultRenderTargetGroup if you intended to use the backbuffer instead.";

} // namespace

// Waiting for display does not count as inside: once EndFrame has succeeded, groups and camera
// calls are refused until the next frame begins.
bool NiRenderer::IsInsideFrame() const
{
    return m_eFrameState == FRAMESTATE_INSIDE_FRAME || m_eFrameState == FRAMESTATE_INSIDE_OFFSCREEN_FRAME ||
           m_eFrameState == FRAMESTATE_INTERNAL_FRAME;
}

// An internal frame passes without an active group; the other two inside states need one opened
// first.
bool NiRenderer::CanUseGroupState() const
{
    return IsInsideFrame() && (m_bRenderTargetGroupActive || m_eFrameState == FRAMESTATE_INTERNAL_FRAME);
}

// --- frames ---

bool NiRenderer::BeginFrame()
{
    // The state is tested first, so a nested call never reaches the back end; when Do_BeginFrame
    // fails, the state is still outside and the caller may try again.
    if (m_eFrameState != FRAMESTATE_OUTSIDE_FRAME || !Do_BeginFrame()) {
        return false;
    }
    m_eFrameState = FRAMESTATE_INSIDE_FRAME;
    return true;
}

bool NiRenderer::EndFrame()
{
    // Offscreen and internal frames are refused here, though IsInsideFrame accepts them.
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME) {
        return false;
    }
    if (!Do_EndFrame()) {
        m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
        return false;
    }
    m_eFrameState = FRAMESTATE_WAITING_FOR_DISPLAY;
    return true;
}

bool NiRenderer::DisplayFrame()
{
    if (m_eFrameState != FRAMESTATE_WAITING_FOR_DISPLAY) {
        return false;
    }
    const bool displayed = Do_DisplayFrame();
    // Only frames the back end really displayed are counted, while the state returns to outside
    // either way, so one failed display does not block the next BeginFrame.
    if (displayed) {
        ++m_uiFrameCount;
    }
    m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    return displayed;
}

// --- render-target groups ---

bool NiRenderer::BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, uint32_t clearFlags)
{
    // An ordinary or offscreen frame holds one group at a time; an internal frame may open a group
    // while another is still marked active.
    if (!IsInsideFrame() || (m_bRenderTargetGroupActive && m_eFrameState != FRAMESTATE_INTERNAL_FRAME)) {
        return false;
    }
    if (!group) {
        OutputDebugStringA(NULL_GROUP_MESSAGE);
        return false;
    }
    // Taken before the back end is called and, on success, kept until EndRenderTargetGroup; a
    // failure gives it back at once. Begin and end therefore belong on the same thread, since
    // LeaveRendererLock ignores a thread that is not the owner.
    EnterRendererLock();
    if (!Do_BeginUsingRenderTargetGroup(group, clearFlags)) {
        LeaveRendererLock();
        return false;
    }
    m_bRenderTargetGroupActive = true;
    return true;
}

bool NiRenderer::BeginUsingDefaultRenderTargetGroup(uint32_t clearFlags)
{
    // The same test as in the call below, made early so that a refused call does not even ask for
    // the default group.
    if (!IsInsideFrame() || (m_bRenderTargetGroupActive && m_eFrameState != FRAMESTATE_INTERNAL_FRAME)) {
        return false;
    }
    return BeginUsingRenderTargetGroup(GetDefaultRenderTargetGroup(), clearFlags);
}

bool NiRenderer::EndRenderTargetGroup()
{
    // If the back end fails to end the group, both the lock and the active flag stay as they were,
    // so the group still counts as open.
    if (!CanUseGroupState() || !Do_EndRenderTargetGroup()) {
        return false;
    }
    LeaveRendererLock();
    m_bRenderTargetGroupActive = false;
    return true;
}

// --- the renderer lock ---

void NiRenderer::EnterRendererLock()
{
    m_kRendererLock.Lock();
    // Read after locking, so 1 means the outermost entry. With LockRenderer followed by a group,
    // the count goes 1, 2 and Do_LockRenderer runs once; on the way out, Do_UnlockRenderer runs
    // only when the count is back at 1.
    if (m_kRendererLock.GetLockCount() == 1) {
        Do_LockRenderer();
    }
}

void NiRenderer::LeaveRendererLock()
{
    // Leaving a lock this thread does not hold would corrupt it (an unbalanced UnlockRenderer, or an
    // EndRenderTargetGroup in state 4 without a group): such a call changes nothing.
    if (m_kRendererLock.GetOwningThreadId() != GetCurrentThreadId()) {
        return;
    }
    // Tested before Unlock, so the back end's unlock step still runs under the lock, mirroring the
    // entry.
    if (m_kRendererLock.GetLockCount() == 1) {
        Do_UnlockRenderer();
    }
    m_kRendererLock.Unlock();
}

void NiRenderer::LockRenderer()
{
    EnterRendererLock();
}

void NiRenderer::UnlockRenderer()
{
    LeaveRendererLock();
}

// --- camera and clearing ---

void NiRenderer::SetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                               const NiPoint3& right, const NiFrustum& frustum, const NiRect<float>& viewport)
{
    // Outside a usable group the call is dropped silently; the caller gets no sign of it.
    if (CanUseGroupState()) {
        Do_SetCameraData(location, direction, up, right, frustum, viewport);
    }
}

void NiRenderer::SetScreenSpaceCameraData(const NiRect<float>* viewport)
{
    if (CanUseGroupState()) {
        Do_SetScreenSpaceCameraData(viewport);
    }
}

void NiRenderer::ClearBuffer(const NiRect<float>* rect, uint32_t flags)
{
    if (CanUseGroupState()) {
        Do_ClearBuffer(rect, flags);
    }
}

bool NiRenderer::ConvertWindowPointToUnit(uint32_t x, uint32_t y, float& unitX, float& unitY,
                                          const NiRenderTargetGroup* group)
{
    if (!group) {
        group = GetDefaultRenderTargetGroup();
    }
    const uint32_t width = group ? group->GetWidth(0) : 0;
    const uint32_t height = group ? group->GetHeight(0) : 0;
    // Covers a missing default group as well as an empty one; it prevents a division by zero and
    // leaves unitX and unitY unwritten.
    if (width == 0 || height == 0) {
        return false;
    }
    unitX = static_cast<float>(x) / static_cast<float>(width);
    // Window rows count downwards and unit y upwards, hence the flip. In an 800 by 600 group, the
    // point (200, 150) gives (0.25, 0.75). Nothing is clamped: points beyond the group fall
    // outside 0 to 1.
    unitY = 1.0f - static_cast<float>(y) / static_cast<float>(height);
    return true;
}

// --- drawing that reaches the back end directly ---

void NiRenderer::RenderPoints(NiParticles* points)
{
    // Unlike the camera and clear calls above, the drawing calls here test neither the frame state
    // nor the group.
    Do_RenderPoints(points);
}

void NiRenderer::RenderLines(NiLines* lines)
{
    Do_RenderLines(lines);
}

void NiRenderer::RenderScreenTexture(NiScreenTexture* screenTexture)
{
    Do_RenderScreenTexture(screenTexture);
}
