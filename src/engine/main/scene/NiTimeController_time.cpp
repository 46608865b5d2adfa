// NiTimeController: converting application time into the controller's local time, and the test
// that lets an update at an unchanged time be skipped.
#include "engine/main/scene/NiTimeController.h"

#include <bit>
#include <cmath>
#include <mutex>

namespace {

// The last cycle computation of the process, shared by every controller and thread. Many
// controllers of one animation share their key range, so consecutive calls often repeat a key.
struct CycleMemo {
    std::mutex lock;
    bool valid = false;
    uint16_t cycleType = 0;
    bool backwards = false;
    uint32_t low = 0;     // the float bits, so that -0.0, 0.0 and NaN keys are told apart exactly
    uint32_t high = 0;
    uint32_t scaled = 0;
    float result = 0.0f;
};

CycleMemo& Memo()
{
    static CycleMemo s_kMemo;
    return s_kMemo;
}

} // namespace

float NiTimeController::ApplyCycle(uint16_t cycleType, float low, float high, float scaled, bool backwards)
{
    float result = scaled;
    if (high != TIME_NOT_SET && low != LO_KEY_NOT_SET) {
        const float span = high - low;
        switch (cycleType) {
        case LOOP:
            if (span == 0.0f) {
                result = low;
            } else {
                result = low + std::fmod(scaled - low, span);
                if (result < low) {
                    result += span;
                }
            }
            break;
        case REVERSE:
            if (span == 0.0f) {
                result = low;
            } else {
                const float period = 2.0f * span;
                float within = std::fmod(scaled, period);
                if (within < 0.0f) {
                    within += period;
                }
                result = low + (within <= span ? within : period - within);
            }
            break;
        default:  // CLAMP, and 3
            break;
        }
    }
    // Unset key times clamp to the markers themselves.
    if (result > high) {
        result = high;
    } else if (result < low) {
        result = low;
    }
    if (backwards) {
        result = high - (result - low);
    }
    return result;
}

float NiTimeController::ComputeScaledTime(float time)
{
    if (m_fStartTime == TIME_NOT_SET) {
        m_fStartTime = time;
    }
    float delta;
    if (m_fLastTime != TIME_NOT_SET) {
        delta = time - m_fLastTime;
    } else {
        m_fScaledTime = 0.0f;
        delta = GetAnimType() == APP_INIT ? 0.0f : time;
    }
    m_fScaledTime += m_fFrequency * delta;
    m_fLastTime = time;
    const float scaled = m_fScaledTime + m_fPhase;

    const uint16_t cycleType = GetCycleType();
    const bool backwards = GetPlayBackwards();
    CycleMemo& memo = Memo();
    std::lock_guard<std::mutex> guard(memo.lock);
    if (memo.valid && memo.cycleType == cycleType && memo.backwards == backwards &&
        memo.low == std::bit_cast<uint32_t>(m_fLoKeyTime) && memo.high == std::bit_cast<uint32_t>(m_fHiKeyTime) &&
        memo.scaled == std::bit_cast<uint32_t>(scaled)) {
        return memo.result;
    }
    memo.result = ApplyCycle(cycleType, m_fLoKeyTime, m_fHiKeyTime, scaled, backwards);
    memo.valid = true;
    memo.cycleType = cycleType;
    memo.backwards = backwards;
    memo.low = std::bit_cast<uint32_t>(m_fLoKeyTime);
    memo.high = std::bit_cast<uint32_t>(m_fHiKeyTime);
    memo.scaled = std::bit_cast<uint32_t>(scaled);
    return memo.result;
}

bool NiTimeController::SkipUpdate(float time)
{
    if (!GetActive()) {
        return true;
    }
    // A NaN compares unequal, so it never counts as the same time.
    if (time == m_fLastTime && !GetForceUpdate()) {
        return true;
    }
    if (GetComputeScaledTime()) {
        const float scaled = ComputeScaledTime(time);
        if (scaled == m_fLastScaledTime && !GetForceUpdate()) {
            return true;
        }
        SetForceUpdate(false);
        m_fLastScaledTime = scaled;
        return false;
    }
    SetForceUpdate(false);
    return false;
}
