/*
 * Derives a world-to-camera matrix from the camera's world axes, position and view frustum, and
 * turns screen points back into world rays. Every UpdateWorldData rebuilds the matrix after the
 * base class has placed the camera, so a frustum change shows in it only after the next update.
 * Picking does not use the matrix; it works from the port, the frustum and the world axes. The
 * stream layout still has room for a scene link and two link lists, which are read past on load
 * and written empty.
 */
#include "engine/main/scene/NiCamera.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiCamera, NiAVObject);

namespace {

// "<label> = <values>" through a caller's format, as a NiMemAlloc'd debug line.
template <class... Args>
char* FormatDebugLine(const char* format, const char* label, Args... values)
{
    // The 160 bytes beyond the label are for the format's own text and the values; SafeFormat is
    // told the full size. If the allocation fails, the result is null.
    const size_t size = std::strlen(label) + 160;
    char* line = static_cast<char*>(NiMemAlloc(size));
    if (line) {
        SafeFormat(line, size, format, label, values...);
    }
    return line;
}

} // namespace

NiCamera::NiCamera()
{
    // Fills the world transform and the matrix so that a new camera has both before its first
    // update pass.
    NiCamera::UpdateWorldData();
    WorldBound().SetCenter(GetWorldTranslate());
}

void NiCamera::SetViewFrustum(const NiFrustum& frustum)
{
    m_kViewFrustum = frustum;
    float nearDistance = frustum.m_fNear;
    // The near plane is raised until far / near is within the ratio. With a ratio of 1000 and far
    // 5000, a near of 1 becomes 5. The minimum distance is applied afterwards and so wins if it is
    // larger still.
    const float farLimit = frustum.m_fFar / m_fMaxFarNearRatio;
    if (nearDistance < farLimit) {
        nearDistance = farLimit;
    }
    if (nearDistance < m_fMinNearPlaneDist) {
        nearDistance = m_fMinNearPlaneDist;
    }
    m_kViewFrustum.m_fNear = nearDistance;
}

// --- world data ------------------------------------------------------------------------------------

void NiCamera::UpdateWorldData()
{
    // The base class goes first because the matrix is built from the world transform it sets.
    NiAVObject::UpdateWorldData();
    UpdateWorldToCamera();
}

void NiCamera::UpdateWorldBound()
{
    // Only the centre follows the camera; the radius is left alone.
    WorldBound().SetCenter(GetWorldTranslate());
}

void NiCamera::UpdateWorldToCamera()
{
    const NiPoint3 d = GetWorldDirection();
    const NiPoint3 u = GetWorldUpVector();
    const NiPoint3 r = GetWorldRightVector();
    const NiPoint3& e = GetWorldTranslate();
    const float left = m_kViewFrustum.m_fLeft;
    const float right = m_kViewFrustum.m_fRight;
    const float top = m_kViewFrustum.m_fTop;
    const float bottom = m_kViewFrustum.m_fBottom;
    const float nearDistance = m_kViewFrustum.m_fNear;
    const float farDistance = m_kViewFrustum.m_fFar;

    // These divisions need left and right, top and bottom, and near and far to differ.
    const float invWidth = 1.0f / (right - left);
    const float invHeight = 1.0f / (top - bottom);
    const float invDepth = 1.0f / (farDistance - nearDistance);
    // Dot products with the position fold the camera's translation into the last column, so a
    // world point needs no separate subtraction.
    const float rDotE = r.Dot(e);
    const float uDotE = u.Dot(e);
    const float dDotE = d.Dot(e);

    auto setRow = [this](int row, const NiPoint3& axis, float constant) {
        m_aafWorldToCam[row][0] = axis.x;
        m_aafWorldToCam[row][1] = axis.y;
        m_aafWorldToCam[row][2] = axis.z;
        m_aafWorldToCam[row][3] = constant;
    };

    if (m_kViewFrustum.m_bOrtho) {
        setRow(0, r * (2.0f * invWidth), (right + left) * invWidth - 2.0f * rDotE * invWidth);
        setRow(1, u * (2.0f * invHeight), (top + bottom) * invHeight - 2.0f * uDotE * invHeight);
        // Depth runs evenly in the parallel case: with near 1 and far 101, a point 51 in front of
        // the camera gets 0.5.
        setRow(2, d * invDepth, (-dDotE - nearDistance) * invDepth);
        // The fourth component is 1 for every point, so dividing by it changes nothing.
        setRow(3, NiPoint3::ZERO, 1.0f);
        return;
    }
    // The fourth component is the view depth; after division x and y run from -1 to 1 across the
    // frustum and depth from 0 at the near plane to 1 at the far plane.
    const float a = -(right + left) * invWidth;
    const float c = -(top + bottom) * invHeight;
    // With near 1 and far 101, k is 1.01. A point at depth 1 gives 0, and one at depth 101 gives
    // 100 * 1.01 / 101 = 1.
    const float k = farDistance * invDepth;
    // The a term shifts an off-centre frustum into place. With left -1 and right 3, a point whose
    // sideways offset is 3 times its depth gives (6 - 2) / 4 = 1, the right edge.
    setRow(0, r * (2.0f * invWidth) + d * a, a * -dDotE - 2.0f * rDotE * invWidth);
    setRow(1, u * (2.0f * invHeight) + d * c, c * -dDotE - 2.0f * uDotE * invHeight);
    setRow(2, d * k, k * -dDotE - nearDistance * k);
    setRow(3, d, -dDotE);
}

// --- picking ---------------------------------------------------------------------------------------

void NiCamera::ViewPointToRay(float x, float y, NiPoint3& origin, NiPoint3& direction) const
{
    const NiPoint3 d = GetWorldDirection();
    const NiPoint3 u = GetWorldUpVector();
    const NiPoint3 r = GetWorldRightVector();
    if (m_kViewFrustum.m_bOrtho) {
        // In a parallel view the rays share one direction, and x and y move the starting point
        // instead.
        origin = GetWorldTranslate() + r * x + u * y;
        direction = d;
    } else {
        origin = GetWorldTranslate();
        // In perspective x and y are offsets at depth 1 in front of the camera, the same measure
        // as the frustum's sides.
        direction = d + r * x + u * y;
    }
    direction.Normalize();
}

bool NiCamera::PickRayFromScreen(uint32_t x, uint32_t y, NiPoint3& origin, NiPoint3& direction,
                                 const NiRenderTargetGroup* group) const
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    float u = 0.0f;
    float v = 0.0f;
    // On any false return origin and direction are left untouched, so the caller must check the
    // result before using them.
    if (!renderer || !renderer->ConvertWindowPointToUnit(x, y, u, v, group)) {
        return false;
    }
    // Points on the port's edge still count as inside. The tests need left below right and bottom
    // below top, so v grows upward.
    if (u < m_kPort.m_left || u > m_kPort.m_right || v < m_kPort.m_bottom || v > m_kPort.m_top) {
        return false;
    }
    // The position within the port is carried over to the frustum as a fraction. With a port from
    // 0.5 to 1 and u at 0.75, the fraction is 0.5, which lands on 0 in a frustum from -1 to 1.
    const float viewX = m_kViewFrustum.m_fLeft + ((u - m_kPort.m_left) / (m_kPort.m_right - m_kPort.m_left)) *
                                                     (m_kViewFrustum.m_fRight - m_kViewFrustum.m_fLeft);
    const float viewY = m_kViewFrustum.m_fBottom + ((v - m_kPort.m_bottom) / (m_kPort.m_top - m_kPort.m_bottom)) *
                                                       (m_kViewFrustum.m_fTop - m_kViewFrustum.m_fBottom);
    ViewPointToRay(viewX, viewY, origin, direction);
    return true;
}

// --- stream ----------------------------------------------------------------------------------------

void NiCamera::LoadFromStream(NifStream& stream)
{
    NiAVObject::LoadFromStream(stream);
    uint16_t cameraFlags = 0;
    stream.Read(cameraFlags);  // no meaning any more
    stream.Read(m_kViewFrustum.m_fLeft);
    stream.Read(m_kViewFrustum.m_fRight);
    stream.Read(m_kViewFrustum.m_fTop);
    stream.Read(m_kViewFrustum.m_fBottom);
    stream.Read(m_kViewFrustum.m_fNear);  // as stored: no clamping on load
    stream.Read(m_kViewFrustum.m_fFar);
    stream.Read(m_kViewFrustum.m_bOrtho);
    stream.Read(m_kPort.m_left);
    stream.Read(m_kPort.m_right);
    stream.Read(m_kPort.m_top);
    stream.Read(m_kPort.m_bottom);
    stream.Read(m_fLODAdjust);
    // These link reads must keep step with ResolveLinks, which takes the ids out again in the same
    // order.
    stream.ReadLinkId();       // scene: resolved and dropped
    stream.ReadLinkIdArray();  // screen polygons: dropped
    stream.ReadLinkIdArray();  // screen textures: dropped
}

void NiCamera::ResolveLinks(NifStream& stream)
{
    NiAVObject::ResolveLinks(stream);
    if (stream.HasReadError()) {
        return;
    }
    // The result is dropped, but the call is needed to move past the id; otherwise later objects
    // would pick up the wrong links.
    stream.GetNextLinkedObject();  // the scene
    // Two lists follow, each with a count before its ids. The error check in both loops stops a
    // bad count from running on after the stream has failed.
    for (int list = 0; list < 2 && !stream.HasReadError(); ++list) {
        const uint32_t count = stream.GetNextLinkId();
        for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
            stream.GetNextLinkedObject();
        }
    }
}

void NiCamera::SaveToStream(NifStream& stream)
{
    NiAVObject::SaveToStream(stream);
    // Holds the place of the flags that LoadFromStream reads and ignores.
    stream.Write(static_cast<uint16_t>(0));
    stream.Write(m_kViewFrustum.m_fLeft);
    stream.Write(m_kViewFrustum.m_fRight);
    stream.Write(m_kViewFrustum.m_fTop);
    stream.Write(m_kViewFrustum.m_fBottom);
    stream.Write(m_kViewFrustum.m_fNear);
    stream.Write(m_kViewFrustum.m_fFar);
    stream.Write(m_kViewFrustum.m_bOrtho);
    stream.Write(m_kPort.m_left);
    stream.Write(m_kPort.m_right);
    stream.Write(m_kPort.m_top);
    stream.Write(m_kPort.m_bottom);
    stream.Write(m_fLODAdjust);
    // A null scene link and two zero counts stand for the scene and the two empty lists, matching
    // what the load reads. The near-plane limits are not stored, so a loaded camera keeps those it
    // already has.
    stream.WriteLinkId(nullptr);
    stream.Write(static_cast<uint32_t>(0));
    stream.Write(static_cast<uint32_t>(0));
}

// --- equality, debug listing, cloning --------------------------------------------------------------

bool NiCamera::IsEqualTo(const NiObject* other) const
{
    if (!NiAVObject::IsEqualTo(other)) {
        return false;
    }
    // The base comparison has passed by this point. The floats below are compared exactly, without
    // a tolerance.
    const auto* camera = static_cast<const NiCamera*>(other);
    const NiFrustum& a = m_kViewFrustum;
    const NiFrustum& b = camera->m_kViewFrustum;
    return a.m_fLeft == b.m_fLeft && a.m_fRight == b.m_fRight && a.m_fTop == b.m_fTop && a.m_fBottom == b.m_fBottom &&
           a.m_fNear == b.m_fNear && a.m_fFar == b.m_fFar && m_kPort == camera->m_kPort &&
           m_fLODAdjust == camera->m_fLODAdjust;
}

void NiCamera::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiAVObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kViewFrustum.GetDebugString("m_kViewFrustum"));
    strings.Add(FormatDebugLine("%s = (L=%g,R=%g,T=%g,B=%g)", "m_kPort", static_cast<double>(m_kPort.m_left),
                                static_cast<double>(m_kPort.m_right), static_cast<double>(m_kPort.m_top),
                                static_cast<double>(m_kPort.m_bottom)));
    strings.Add(GetWorldDirection().DebugString("m_kWorldDir"));
    strings.Add(GetWorldUpVector().DebugString("m_kWorldUp"));
    strings.Add(GetWorldRightVector().DebugString("m_kWorldRight"));
    strings.Add(DebugStringFloat("m_fMinNearPlaneDist", m_fMinNearPlaneDist));
    strings.Add(DebugStringFloat("m_fMaxFarNearRatio", m_fMaxFarNearRatio));
}

NiObject* NiCamera::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiCamera();
    CopyMembers(copy, context);
    return copy;
}

void NiCamera::CopyMembers(NiCamera* copy, NiCloneContext& context)
{
    NiAVObject::CopyMembers(copy, context);
    // The matrix and the world position are copied so that the clone has them before its own first
    // update.
    std::memcpy(copy->m_aafWorldToCam, m_aafWorldToCam, sizeof(m_aafWorldToCam));
    copy->WorldTransform().m_Translate = GetWorldTranslate();
    // Assigned directly rather than through SetViewFrustum, so the near distance arrives as it is,
    // without being clamped against limits the copy has not received yet.
    copy->m_kViewFrustum = m_kViewFrustum;
    copy->m_kPort = m_kPort;
    copy->m_fLODAdjust = m_fLODAdjust;
    copy->m_fMinNearPlaneDist = m_fMinNearPlaneDist;
    copy->m_fMaxFarNearRatio = m_fMaxFarNearRatio;
}
