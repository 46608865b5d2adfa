/*
 * Computes a position, and on request an orientation, along a keyed curve. Evaluate turns time
 * into a percentage through the float keys, FindSegment turns that into a segment and a parameter
 * t from 0 to 1 across it, and position and frame are computed from this pair. Constant velocity
 * needs a table of arc lengths, which is built when first needed and dropped when new path data is
 * set. The last segment and percentage key are kept as search hints, so evaluating changes the
 * object.
 */
#include "engine/animation/controllers/PathAnimation.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/main/object/NifStream.h"

#include <cmath>
#include <cstring>

namespace {

// Five-point Gauss-Legendre rule on [0, 1].
constexpr float GAUSS_NODES[5] = {0.046910077f, 0.23076534f, 0.5f, 0.76923466f, 0.9530899f};
// The weights add up to 1, so a constant speed integrates to itself over the unit interval.
constexpr float GAUSS_WEIGHTS[5] = {0.11846344f, 0.23931433f, 0.28444445f, 0.23931433f, 0.11846344f};

// Bounds the search when it does not settle; the last t reached is then used.
constexpr int MAX_NEWTON_STEPS = 32;
// Measured in units of path length, not of t.
constexpr double NEWTON_TOLERANCE = 0.0001;
constexpr float FOUR_OVER_PI = 1.2732395f;  // atan reaches pi/4 at the curvature limit

} // namespace

PathAnimation::PathAnimation(NiPosData* pathData, NiFloatData* percentData)
    : m_spPathKeys(pathData), m_spPercentKeys(percentData)
{
}

void PathAnimation::SetPathData(NiPosData* data)
{
    m_spPathKeys = data;
    m_pfSegmentStart.reset();
    m_uiSegmentStartCount = 0;
    // A negative length means "not measured"; RefreshCurveLength and FindSegment both test for it.
    m_fCurveLength = -1.0f;
    m_usPathFlags |= PathFlags::CURVE_STALE;
    // The hint is an index into the old keys and says nothing about the new ones.
    m_uiLastSegment = 0;
}

void PathAnimation::SetPercentData(NiFloatData* data)
{
    m_spPercentKeys = data;
    m_uiLastPercentKey = 0;
}

void PathAnimation::SetFlag(uint16_t flag, bool set)
{
    m_usPathFlags = static_cast<uint16_t>(set ? (m_usPathFlags | flag) : (m_usPathFlags & ~flag));
}

void PathAnimation::RefreshCurvatureLimit()
{
    const uint32_t count = PathKeyCount();
    if (count == 0) {
        return;
    }
    const AnimKeyOps::Entry& entry = AnimKeyOps::GetEntry(AnimKeyContent::Position, PathKeyType());
    // A key type without a curvature function keeps the limit it had.
    if (entry.m_pfnMaxCurvature) {
        m_fCurvatureLimit = entry.m_pfnMaxCurvature(m_spPathKeys->GetKeys(), count);
    }
}

void PathAnimation::RefreshCurveLength()
{
    if (!HasFlag(PathFlags::CURVE_STALE)) {
        return;
    }
    // A length that is already known is kept, and only the flag is cleared.
    if (m_fCurveLength < 0.0f) {
        BuildLengthTable();
    }
    SetFlag(PathFlags::CURVE_STALE, false);
}

void PathAnimation::ResetSearch()
{
    m_uiLastSegment = 0;
    m_uiLastPercentKey = 0;
}

bool PathAnimation::HasKeys() const
{
    return PathKeyCount() > 0 && m_spPercentKeys && m_spPercentKeys->GetNumKeys() > 0 &&
           m_spPercentKeys->GetKeys();
}

uint32_t PathAnimation::PathKeyCount() const
{
    if (!m_spPathKeys || !m_spPathKeys->GetKeys()) {
        return 0;
    }
    return m_spPathKeys->GetNumKeys();
}

const AnimKey* PathAnimation::PathKey(uint32_t index) const
{
    return GetKeyAt(m_spPathKeys->GetKeys(), index, m_spPathKeys->GetKeyStride());
}

AnimKeyType PathAnimation::PathKeyType() const
{
    return m_spPathKeys->GetKeyType();
}

// Fails only when one of the two key sets is empty, and then leaves the result untouched.
bool PathAnimation::Evaluate(float time, Result& result)
{
    if (!HasKeys()) {
        return false;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* percentKeys = m_spPercentKeys->KeyArrayView(count, type, stride);
    const float percent = FloatKey::KeyValueAtWithHint(time, percentKeys, type, count, m_uiLastPercentKey, stride);

    // Set before the early return below, so that a single-key path also reports a defined frame.
    result.m_kFrame = NiMat3::IDENTITY;
    result.m_bHasFrame = false;
    if (PathKeyCount() < 2) {
        // A single key is a point, not a curve: there is no segment to follow.
        result.m_kPosition = static_cast<const PositionKey*>(PathKey(0))->GetValue();
        return true;
    }
    const Segment segment = FindSegment(percent);
    if (HasFlag(PathFlags::FOLLOW)) {
        result.m_kFrame = ComputeFrame(segment);
        result.m_bHasFrame = true;
    }
    result.m_kPosition = ComputePosition(segment);
    return true;
}

PathAnimation::Segment PathAnimation::FindSegment(float percent)
{
    // Without constant velocity the percentage is compared with the path keys' own times, so the
    // spacing of the keys sets the pace.
    if (!HasFlag(PathFlags::CONSTANT_VELOCITY)) {
        return KeyTimeSegment(percent);
    }
    // The table must cover the keys the path holds now: a path given in code may not have one yet,
    // and a shared key block may have been refilled.
    if (!m_pfSegmentStart || m_uiSegmentStartCount != PathKeyCount() || m_fCurveLength < 0.0f) {
        BuildLengthTable();
    }
    const Segment segment = ConstantVelocitySegment(percent);
    m_uiLastSegment = segment.m_uiIndex;
    return segment;
}

// Finds the segment by key time and the fraction of its duration. With keys at 0, 0.25 and 1, a
// percentage of 0.5 falls in segment 1 at t = 0.25 / 0.75, one third.
PathAnimation::Segment PathAnimation::KeyTimeSegment(float percent)
{
    const uint32_t count = PathKeyCount();
    auto timeOf = [this](uint32_t i) { return PathKey(i)->m_fTime; };
    if (percent <= timeOf(0)) {
        return {0, 0.0f};
    }
    // There is one segment fewer than keys, so the end of the path is t = 1 on segment count - 2.
    // Stopping here also keeps the search below from needing a key after the last.
    if (percent >= timeOf(count - 1)) {
        return {count - 2, 1.0f};
    }
    auto matches = [&](uint32_t i) {
        const float start = timeOf(i);
        return start == percent || (start < percent && percent < timeOf(i + 1));
    };
    // The search starts at the segment found last time, since successive times usually lie close
    // together, and wraps round to the earlier ones. A hint beyond the last segment starts again
    // at 0.
    const uint32_t first = m_uiLastSegment < count - 1 ? m_uiLastSegment : 0;
    uint32_t found = count;
    for (uint32_t i = first; i < count - 1 && found == count; ++i) {
        if (matches(i)) {
            found = i;
        }
    }
    for (uint32_t i = 0; i < first && found == count; ++i) {
        if (matches(i)) {
            found = i;
        }
    }
    if (found == count) {
        return {0, 0.0f};  // only a percentage that does not compare (NaN) gets here
    }
    m_uiLastSegment = found;
    const float start = timeOf(found);
    return {found, (percent - start) / (timeOf(found + 1) - start)};
}

// Finds the point at a given share of the total length, so equal steps in percentage cover equal
// distances. With segment starts 0, 2 and 6, a percentage of 0.5 is distance 3: segment 1, with 1
// unit to cover out of 4, so the search for t begins at 0.25.
PathAnimation::Segment PathAnimation::ConstantVelocitySegment(float percent) const
{
    const uint32_t count = PathKeyCount();
    if (percent == 0.0f) {
        return {0, 0.0f};
    }
    // Negative values wrap from the end: -0.25 becomes 0.75. As -1 becomes exactly 1, this has to
    // precede the test for 1.
    if (percent < 0.0f) {
        percent = std::fmod(percent, 1.0f) + 1.0f;
    }
    if (percent == 1.0f) {
        return {count - 2, 1.0f};
    }
    // Exactly 1 has been handled as the end of the path; above it the path repeats, so 2.25
    // becomes 0.25 and 2 is the start again.
    if (percent > 1.0f) {
        percent = std::fmod(percent, 1.0f);
    }
    const float* starts = m_pfSegmentStart.get();
    const float distance = percent * m_fCurveLength;
    uint32_t i = 0;
    // Stopping at count - 2 keeps starts[i + 1] inside the table. A distance that falls exactly on
    // a key stays in the earlier segment.
    while (i < count - 2 && distance > starts[i + 1]) {
        ++i;
    }
    const double along = static_cast<double>(distance) - starts[i];
    const double segmentLength = static_cast<double>(starts[i + 1]) - starts[i];
    // The first guess assumes even speed within the segment; a segment of no length starts at 0
    // instead of dividing by zero.
    double t = segmentLength > 0.0 ? along / segmentLength : 0.0;
    for (int step = 0; step < MAX_NEWTON_STEPS; ++step) {
        // Newton's method on the distance still missing: the derivative of arc length by t is the
        // speed, so each step is the error divided by the speed.
        const double diff = ArcLength(i, static_cast<float>(t)) - along;
        if (std::fabs(diff) <= NEWTON_TOLERANCE) {
            break;
        }
        const double speed = Speed(i, static_cast<float>(t));
        if (speed == 0.0) {
            break;  // a key repeated in place: no direction to step in
        }
        t -= diff / speed;
    }
    return {i, static_cast<float>(t)};
}

// Speed is per unit of t within the segment, not per second.
float PathAnimation::Speed(uint32_t segment, float t) const
{
    const AnimKeyOps::Entry& entry = AnimKeyOps::GetEntry(AnimKeyContent::Position, PathKeyType());
    NiPoint3 velocity;
    if (entry.m_pfnVelocityAt) {
        entry.m_pfnVelocityAt(t, PathKey(segment), PathKey(segment + 1), velocity);
    }
    return velocity.Length();
}

// Integrates the speed from 0 to t by squeezing the rule's nodes into that range and scaling the
// sum by t. At a constant speed of 4 and t = 0.5 this gives 0.5 * 4 = 2.
double PathAnimation::ArcLength(uint32_t segment, float t) const
{
    double sum = 0.0;
    for (int k = 0; k < 5; ++k) {
        sum += static_cast<double>(GAUSS_WEIGHTS[k]) * Speed(segment, t * GAUSS_NODES[k]);
    }
    return t * sum;
}

// Entry k is the distance from the start of the path to key k: segments of length 2 and 4 give 0,
// 2, 6 and a total of 6. An empty path gets no table, and its length is left as it was.
void PathAnimation::BuildLengthTable()
{
    const uint32_t count = PathKeyCount();
    m_pfSegmentStart.reset();
    m_uiSegmentStartCount = 0;
    if (count == 0) {
        return;
    }
    m_pfSegmentStart = std::make_unique<float[]>(count);
    m_uiSegmentStartCount = count;
    m_pfSegmentStart[0] = 0.0f;
    for (uint32_t k = 0; k + 1 < count; ++k) {
        // Measured with the same ArcLength the search for t uses, so a distance of one whole
        // segment leads back to t = 1.
        m_pfSegmentStart[k + 1] = m_pfSegmentStart[k] + static_cast<float>(ArcLength(k, 1.0f));
    }
    m_fCurveLength = m_pfSegmentStart[count - 1];
    SetFlag(PathFlags::CURVE_STALE, false);
}

void PathAnimation::NormalAt(uint32_t segment, float t, NiPoint3& normal, float& curvature) const
{
    NiPoint3 tangent;
    NiPoint3 binormal;
    PositionKeyFrame(t, PathKey(segment), PathKey(segment + 1), PathKeyType(), tangent, normal, binormal, curvature);
}

// Builds three axes in steps that depend on their order: a base frame from the curve, then the
// flip, the choice of travel axis and last the bank. The first axis starts out along the direction
// of travel.
NiMat3 PathAnimation::ComputeFrame(const Segment& segment) const
{
    const uint32_t count = PathKeyCount();
    if (count < 2) {
        return NiMat3::IDENTITY;
    }
    const uint32_t i = segment.m_uiIndex;
    const float t = segment.m_fT;
    NiPoint3 tangent;
    NiPoint3 normal;
    NiPoint3 binormal;
    float curvature = 0.0f;
    PositionKeyFrame(t, PathKey(i), PathKey(i + 1), PathKeyType(), tangent, normal, binormal, curvature);

    NiPoint3 c0;
    NiPoint3 c1;
    NiPoint3 c2;
    if (!HasFlag(PathFlags::CURVE_FRAME)) {
        c0 = tangent;
        // The level frame takes its side axis from world z. A tangent along x gives y here and z
        // for the third axis.
        c1 = NiPoint3(0.0f, 0.0f, 1.0f).UnitCross(tangent);  // zero for a vertical tangent
        c2 = c0.Cross(c1);
    } else {
        // Near a segment end the normal blends with the neighbouring segment's, so the frame does
        // not jump where two segments meet. The tangent is continuous and is not blended.
        const float zone = m_fBlendZone;
        const bool closed = !HasFlag(PathFlags::OPEN_CURVE);
        if (zone != 0.0f && t >= 1.0f - zone) {
            // On a closed curve the last segment is followed by segment 0. On an open one the
            // index lands on count - 1, which is no segment, and the test below skips the blend.
            const uint32_t next = (closed && i + 1 == count - 1) ? 0 : i + 1;
            if (next < count - 1) {
                // With a zone of 0.1 the weight falls from 1 at t = 0.9 to 0.5 at t = 1. The next
                // segment starts from the same half-and-half mix, so the two sides agree at the
                // key.
                const float w = (1.0f - t + zone) / (2.0f * zone);
                NiPoint3 n1;
                NiPoint3 n2;
                float k1 = 0.0f;
                float k2 = 0.0f;
                NormalAt(i, 1.0f - zone, n1, k1);
                NormalAt(next, zone, n2, k2);
                normal = n1 * w + n2 * (1.0f - w);
                // A weighted sum of two unit vectors is in general shorter than 1.
                normal.Normalize();
                curvature = w * k1 + (1.0f - w) * k2;
                binormal = tangent.Cross(normal);
            }
        } else if (zone != 0.0f && t <= zone) {
            // Holds the preceding segment's index plus one, so that 0 can mean there is none. On a
            // closed curve segment 0 is preceded by segment count - 2.
            const uint32_t previous = (closed && i == 0) ? count - 1 : i;
            if (previous != 0) {
                const float v = (zone - t) / (2.0f * zone);
                NiPoint3 n1;
                NiPoint3 n2;
                float k1 = 0.0f;
                float k2 = 0.0f;
                NormalAt(i, zone, n1, k1);
                NormalAt(previous - 1, 1.0f - zone, n2, k2);
                normal = n1 * (1.0f - v) + n2 * v;
                normal.Normalize();
                curvature = (1.0f - v) * k1 + v * k2;
                // Recomputed from the blended normal; the earlier binormal belonged to the
                // unblended one.
                binormal = tangent.Cross(normal);
            }
        }
        c0 = tangent;
        // Negating both normal and binormal keeps the frame right-handed.
        c1 = -normal;
        c2 = -binormal;
    }
    // Two axes change sign, which is a half turn about the third and not a mirroring.
    if (HasFlag(PathFlags::FLIP)) {
        c0 = -c0;
        c1 = -c1;
    }
    // A quarter turn moves the direction of travel to the second or third axis. The negated
    // partner keeps the handedness, and any other value leaves travel on the first axis.
    if (m_usAxis == 1) {
        const NiPoint3 x = c0;
        c0 = -c1;
        c1 = x;
    } else if (m_usAxis == 2) {
        const NiPoint3 x = c0;
        c0 = -c2;
        c2 = x;
    }
    NiMat3 frame(c0, c1, c2);
    if (HasFlag(PathFlags::BANK)) {
        float angle = static_cast<float>(m_iBankSign) * m_fBankLimit;
        // The bank grows with curvature and is full from the limit on: at half the limit the
        // factor is about 0.59. A limit of 0 fails this test for any curvature that is not
        // negative, which avoids the division.
        if (curvature < m_fCurvatureLimit) {
            angle *= FOUR_OVER_PI * std::atan(curvature / m_fCurvatureLimit);
        }
        NiMat3 bank;
        bank.MakeRotation(angle, tangent);
        // Multiplied from the left because the tangent is given in the path's space, not in the
        // frame's own axes.
        frame = bank * frame;
    }
    return frame;
}

// Reads the key after the segment's index, so it needs two keys; Evaluate answers a single-key
// path before getting here.
NiPoint3 PathAnimation::ComputePosition(const Segment& segment) const
{
    NiPoint3 position;
    const AnimKeyOps::Entry& entry = AnimKeyOps::GetEntry(AnimKeyContent::Position, PathKeyType());
    if (entry.m_pfnInterpolate) {
        entry.m_pfnInterpolate(segment.m_fT, PathKey(segment.m_uiIndex), PathKey(segment.m_uiIndex + 1), &position);
    }
    return position;
}

// The order of fields is the file format and must match Save. The two link ids come last, path
// before percentage, and ResolveLinks takes them in that order.
void PathAnimation::Load(NifStream& stream)
{
    stream.Read(m_usPathFlags);
    stream.Read(m_iBankSign);
    stream.Read(m_fBankLimit);
    stream.Read(m_fBlendZone);
    stream.Read(m_usAxis);
    stream.ReadLinkId();
    stream.ReadLinkId();
}

void PathAnimation::ResolveLinks(NifStream& stream)
{
    NiObject* path = stream.GetNextLinkedObject();
    NiObject* percent = stream.GetNextLinkedObject();
    if (path && !NiIsKindOf(NiPosData::ms_kRTTI, path)) {
        stream.SetReadError("a path's key link names an object that is not position data.");
        return;
    }
    if (percent && !NiIsKindOf(NiFloatData::ms_kRTTI, percent)) {
        stream.SetReadError("a path's percentage link names an object that is not float data.");
        return;
    }
    // The setters come before the refreshes: SetPathData marks the length as unmeasured, which is
    // what makes RefreshCurveLength build the table from the new keys.
    SetPathData(static_cast<NiPosData*>(path));
    SetPercentData(static_cast<NiFloatData*>(percent));
    // Other paths skip the measuring here; FindSegment does it if constant velocity is switched on
    // later.
    if (HasFlag(PathFlags::CONSTANT_VELOCITY)) {
        RefreshCurveLength();
    }
    RefreshCurvatureLimit();
}

void PathAnimation::RegisterForSave(NifStream& stream) const
{
    if (m_spPathKeys) {
        m_spPathKeys->RegisterForSave(stream);
    }
    if (m_spPercentKeys) {
        m_spPercentKeys->RegisterForSave(stream);
    }
}

void PathAnimation::Save(NifStream& stream) const
{
    stream.Write(m_usPathFlags);
    stream.Write(m_iBankSign);
    stream.Write(m_fBankLimit);
    stream.Write(m_fBlendZone);
    stream.Write(m_usAxis);
    stream.WriteLinkId(m_spPathKeys);
    stream.WriteLinkId(m_spPercentKeys);
}

// Assigns the members directly instead of going through SetPathData, which would throw away the
// measured length.
void PathAnimation::CopyTo(PathAnimation& copy) const
{
    copy.m_usPathFlags = m_usPathFlags;
    // Key blocks are shared between copies, as their own clone operation does.
    copy.m_spPathKeys = m_spPathKeys;
    copy.m_spPercentKeys = m_spPercentKeys;
    copy.m_iBankSign = m_iBankSign;
    copy.m_fBankLimit = m_fBankLimit;
    copy.m_fBlendZone = m_fBlendZone;
    copy.m_usAxis = m_usAxis;
    copy.m_pfSegmentStart.reset();
    copy.m_uiSegmentStartCount = 0;
    // The table has a single owner, so the copy gets its own array.
    if (m_pfSegmentStart) {
        copy.m_pfSegmentStart = std::make_unique<float[]>(m_uiSegmentStartCount);
        std::memcpy(copy.m_pfSegmentStart.get(), m_pfSegmentStart.get(), m_uiSegmentStartCount * sizeof(float));
        copy.m_uiSegmentStartCount = m_uiSegmentStartCount;
    }
    copy.m_fCurveLength = m_fCurveLength;
    // The copy banks as its source does, also before any link step could compute the limit.
    copy.m_fCurvatureLimit = m_fCurvatureLimit;
    // The hints only affect where a search begins, so the copy can start afresh.
    copy.m_uiLastSegment = 0;
    copy.m_uiLastPercentKey = 0;
}

// Compares key data by content, so separate but equal blocks match. The search hints and the
// curvature limit take no part.
bool PathAnimation::IsEqualTo(const PathAnimation& other) const
{
    auto sameData = [](const NiObject* a, const NiObject* b) { return (!a && !b) || (a && b && a->IsEqualTo(b)); };
    if (!sameData(m_spPathKeys, other.m_spPathKeys) || !sameData(m_spPercentKeys, other.m_spPercentKeys)) {
        return false;
    }
    // Having a table counts as a difference in itself; the contents are compared only when both
    // sides have one.
    if (!m_pfSegmentStart != !other.m_pfSegmentStart) {
        return false;
    }
    if (m_pfSegmentStart &&
        (m_uiSegmentStartCount != other.m_uiSegmentStartCount ||
         std::memcmp(m_pfSegmentStart.get(), other.m_pfSegmentStart.get(), m_uiSegmentStartCount * sizeof(float)) != 0)) {
        return false;
    }
    // Flag bits outside PathFlags::ALL are ignored.
    return m_fCurveLength == other.m_fCurveLength &&
           (m_usPathFlags & PathFlags::ALL) == (other.m_usPathFlags & PathFlags::ALL) &&
           m_iBankSign == other.m_iBankSign && m_fBankLimit == other.m_fBankLimit &&
           m_fBlendZone == other.m_fBlendZone && m_usAxis == other.m_usAxis;
}
