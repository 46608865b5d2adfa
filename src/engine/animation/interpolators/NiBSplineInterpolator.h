#pragma once
// The base of the interpolators that read cubic B-spline channels instead of keys. A channel is a
// handle into a shared NiBSplineData (float control points, or 16-bit ones with an offset and a
// half-range per channel in the compact classes) evaluated with a shared NiBSplineBasisData.
//
// Time maps linearly to the spline parameter: the start time to 0, the end time to 1; times outside
// that range evaluate at the nearer end, and equal start and end times evaluate at 0. A channel
// whose handle is 0xFFFF, whose points do not lie inside the data, or whose basis has fewer than
// four points is absent: the interpolator answers its pose value instead.

#include "engine/animation/interpolators/NiBSplineBasisData.h"
#include "engine/animation/interpolators/NiBSplineData.h"
#include "engine/animation/interpolators/NiInterpolator.h"

#include <cfloat>
#include <cstdint>

class NiBSplineInterpolator : public NiInterpolator {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t INVALID_HANDLE = NiBSplineData::INVALID_HANDLE;

    ~NiBSplineInterpolator() override;

    float GetStartTime() const { return m_fStartTime; }
    float GetEndTime() const { return m_fEndTime; }
    void SetTimeRange(float start, float end);
    NiBSplineData* GetData() const { return m_spData; }
    NiBSplineBasisData* GetBasisData() const { return m_spBasisData; }
    void SetData(NiBSplineData* data, NiBSplineBasisData* basis);

    // --- the virtual operations added after NiInterpolator's, in this order ---
    virtual uint16_t ChannelCount() const = 0;
    // The basis quantity for a present channel (see above), else 0.
    virtual uint32_t ChannelControlPointCount(uint16_t channel) const;
    virtual uint32_t ChannelDimension(uint16_t channel) const = 0;  // 0 outside the channels
    virtual uint32_t ChannelDegree(uint16_t channel) const;        // 3 for a channel, else 0
    virtual bool ChannelUsesPose(uint16_t channel) const = 0;
    virtual bool HasCompactControlPoints() const;  // false; the compact classes answer true
    // Control points x dimension x (2 bytes compact, 4 plain).
    virtual uint32_t ChannelByteSize(uint16_t channel) const;
    virtual uint32_t ChannelHandle(uint16_t channel) const = 0;  // 0xFFFF outside the channels
    virtual void SetChannelHandle(uint32_t handle, uint16_t channel) = 0;
    // The offset and half-range of a compact channel; false in the plain classes.
    virtual bool GetChannelCompactRange(uint16_t channel, float& offset, float& halfRange) const;

    // The spline parameter of `time`, in [0, 1].
    float TimeToParameter(float time) const;

    // --- NiInterpolator operations ---
    // (0, 0) while no range was set, else (start time, end time).
    void GetKeyTimeRange(float& begin, float& end) const override;
    NiInterpolatorPtr CopyForTimeRange(float begin, float end) override;  // null: splines are not cut

    // --- NiObject operations ---
    // Start and end time, data and basis links (resolved at once; each must name its kind).
    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then the data and the basis
    void SaveToStream(NifStream& stream) override;
    // Same class, equal times, data and basis both null or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiInterpolator lines, the header "NiBSplineInterpolator", "m_fStartTime", "m_fEndTime",
    // then the data's and the basis's lines.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiBSplineInterpolator(NiBSplineData* data, NiBSplineBasisData* basis);

    // The copy shares the data and takes the clone context's copy of the basis (made when needed).
    void CopyMembers(NiBSplineInterpolator* copy, NiCloneContext& context) const;

    // Evaluates a present channel at `time` into out[0..dimension-1]; false for an absent one.
    bool EvaluateChannel(uint16_t channel, float time, float* out) const;

private:
    float m_fStartTime = FLT_MAX;
    float m_fEndTime = -FLT_MAX;
    NiBSplineDataPtr m_spData;
    NiBSplineBasisDataPtr m_spBasisData;
};

using NiBSplineInterpolatorPtr = NiPointer<NiBSplineInterpolator>;
