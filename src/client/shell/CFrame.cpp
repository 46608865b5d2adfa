/*
 * Turns clock readings into accepted frames and a frame rate. MeasureTime sums the steps between
 * readings and compares the sum with the last accepted frame. UpdateFrameRate divides by the frame
 * time, so it belongs after an accepted frame.
 */
#include "client/shell/CFrame.h"

#include "engine/system/EngineServices.h"

#include <limits>

CFrame::CFrame()
    : m_fCurTime(0.0f), m_fLastTime(-1.0f), m_fAccumTime(0.0f), m_fFrameTime(0.0f), m_fFrameRate(0.0f),
      m_fMinPeriod(kMinFramePeriod), m_fLastFrame(0.0f)
{
}

CFrame::~CFrame() = default;

bool CFrame::MeasureTime()
{
    return MeasureTime(EngineClockSeconds());
}

bool CFrame::MeasureTime(float fNow)
{
    if (m_fLastTime == -1.0f) {
        m_fLastTime = fNow;
        m_fAccumTime = 0.0f;
    }
    m_fCurTime = fNow;
    float fStep = m_fCurTime - m_fLastTime;
    if (fStep < 0.0f)
        fStep = 0.0f;
    m_fLastTime = m_fCurTime;
    m_fAccumTime += fStep;

    // A refused call keeps m_fLastFrame, so short steps add up: of two 2 ms steps the first is
    // refused, the second accepted with a frame time of 4 ms.
    if (m_fAccumTime < m_fLastFrame + m_fMinPeriod)
        return false;
    m_fFrameTime = m_fAccumTime - m_fLastFrame;
    m_fLastFrame = m_fAccumTime;
    return true;
}

bool CFrame::UpdateFrameRate()
{
    m_fFrameRate = 1.0f / m_fFrameTime;
    return m_fAccumTime < std::numeric_limits<float>::max();
}
