#pragma once
// Path animation shared by the path interpolator and the path controller: the path keys (positions
// whose key times run from 0 to 1 along the path), the percentage keys (animation time to path
// position), the flags, and the evaluation of a position and a follow frame at an animation time.
//
// Both owners stream the same block after their base part: flags u16, bank sign i32, bank limit,
// blend zone (floats), follow axis u16, path data link, percent data link.

#include "engine/animation/keys/NiFloatData.h"
#include "engine/animation/keys/NiPosData.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <memory>

class NifStream;

namespace PathFlags {
constexpr uint16_t CURVE_STALE = 0x0001;     // the length table is still to be built
constexpr uint16_t OPEN_CURVE = 0x0002;      // clear: the last segment's frame blends with the first
constexpr uint16_t CURVE_FRAME = 0x0004;     // frame from the curve's normal (clear: world up)
constexpr uint16_t BANK = 0x0008;            // roll about the tangent in bends
constexpr uint16_t CONSTANT_VELOCITY = 0x0010;  // the percentage is a fraction of the arc length
constexpr uint16_t FOLLOW = 0x0020;          // produce a rotation as well as a position
constexpr uint16_t FLIP = 0x0040;            // reverse the frame's first two axes
constexpr uint16_t ALL = 0x007F;
constexpr uint16_t DEFAULT = CURVE_STALE | OPEN_CURVE;
} // namespace PathFlags

class PathAnimation {
public:
    PathAnimation() = default;  // no data, flags 0x0003, bank sign 1, curve length -1
    PathAnimation(NiPosData* pathData, NiFloatData* percentData);
    PathAnimation(const PathAnimation&) = delete;
    PathAnimation& operator=(const PathAnimation&) = delete;

    // One segment of the path: keys i and i + 1, and the parameter t in [0, 1] between them.
    struct Segment {
        uint32_t m_uiIndex = 0;
        float m_fT = 0.0f;
    };

    // What an evaluation produced. A path of one key gives its position and no frame.
    struct Result {
        NiPoint3 m_kPosition;
        NiMat3 m_kFrame = NiMat3::IDENTITY;
        bool m_bHasFrame = false;  // the follow bit is set and the path has a segment
    };

    NiPosData* GetPathData() const { return m_spPathKeys; }
    NiFloatData* GetPercentData() const { return m_spPercentKeys; }
    // Changing the path drops the length table and marks it stale; the curvature limit is kept
    // until RefreshCurvatureLimit.
    void SetPathData(NiPosData* data);
    void SetPercentData(NiFloatData* data);

    uint16_t GetFlags() const { return m_usPathFlags; }
    void SetFlags(uint16_t flags) { m_usPathFlags = flags; }
    void SetFlag(uint16_t flag, bool set);
    bool HasFlag(uint16_t flag) const { return (m_usPathFlags & flag) != 0; }
    int32_t GetBankSign() const { return m_iBankSign; }
    void SetBankSign(int32_t sign) { m_iBankSign = sign; }
    float GetBankLimit() const { return m_fBankLimit; }
    void SetBankLimit(float radians) { m_fBankLimit = radians; }
    float GetBlendZone() const { return m_fBlendZone; }
    void SetBlendZone(float zone) { m_fBlendZone = zone; }
    uint16_t GetAxis() const { return m_usAxis; }  // the object axis along the path: 0 x, 1 y, 2 z
    void SetAxis(uint16_t axis) { m_usAxis = axis; }
    // Bends at or above this curvature bank with the full angle, gentler ones with less. 0 (as made
    // in code) banks every bend fully; the link step after a load sets it from the path.
    float GetCurvatureLimit() const { return m_fCurvatureLimit; }
    void SetCurvatureLimit(float limit) { m_fCurvatureLimit = limit; }
    void RefreshCurvatureLimit();  // the path keys' largest curvature; nothing without keys
    float GetCurveLength() const { return m_fCurveLength; }  // -1 until the table is built
    const float* GetSegmentStarts() const { return m_pfSegmentStart.get(); }  // arc length to each key
    // With the stale bit set: builds the length table (unless a length is known) and clears the bit.
    void RefreshCurveLength();

    bool HasKeys() const;  // both blocks hold keys
    // Percentage at `time`, segment, position and (with the follow bit) frame. False without keys.
    bool Evaluate(float time, Result& result);
    // Steps of Evaluate, exposed for the owners' tests: percentage to segment (a path of two keys
    // or more), and the frame and position on a segment.
    Segment FindSegment(float percent);
    NiMat3 ComputeFrame(const Segment& segment) const;
    NiPoint3 ComputePosition(const Segment& segment) const;

    // --- what the owners' stream, clone and comparison operations do for these fields ---
    void Load(NifStream& stream);  // the block; the two links are read by ResolveLinks
    // Binds the data from the recorded links (path, then percent), marks the table stale, builds it
    // with constant velocity, and takes the curvature limit from the path keys.
    void ResolveLinks(NifStream& stream);
    void RegisterForSave(NifStream& stream) const;
    void Save(NifStream& stream) const;
    // Shares the data, copies the settings, the length table and the curvature limit; the search
    // positions start at 0.
    void CopyTo(PathAnimation& copy) const;
    // Data both absent or equal, length tables, curve length, flag bits 0-6, bank sign and limit,
    // blend zone and axis.
    bool IsEqualTo(const PathAnimation& other) const;

    uint32_t GetLastSegment() const { return m_uiLastSegment; }
    uint32_t GetLastPercentKey() const { return m_uiLastPercentKey; }
    void ResetSearch();  // both searches start at 0 again

private:
    uint32_t PathKeyCount() const;
    const AnimKey* PathKey(uint32_t index) const;
    AnimKeyType PathKeyType() const;
    float Speed(uint32_t segment, float t) const;
    double ArcLength(uint32_t segment, float t) const;  // five-point Gauss-Legendre
    void BuildLengthTable();
    Segment ConstantVelocitySegment(float percent) const;
    Segment KeyTimeSegment(float percent);
    // The normal and curvature of `segment` at t, for the frame blend at segment ends.
    void NormalAt(uint32_t segment, float t, NiPoint3& normal, float& curvature) const;

    uint16_t m_usPathFlags = PathFlags::DEFAULT;
    uint32_t m_uiLastSegment = 0;
    uint32_t m_uiLastPercentKey = 0;
    NiPosDataPtr m_spPathKeys;
    NiFloatDataPtr m_spPercentKeys;
    std::unique_ptr<float[]> m_pfSegmentStart;  // one per path key, with the count it was built for
    uint32_t m_uiSegmentStartCount = 0;
    float m_fCurveLength = -1.0f;
    float m_fBankLimit = 0.0f;
    float m_fBlendZone = 0.0f;
    uint16_t m_usAxis = 0;
    float m_fCurvatureLimit = 0.0f;
    int32_t m_iBankSign = 1;
};
