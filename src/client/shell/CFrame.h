#pragma once
// The frame timer of the engine facade: measures the time between frames on the engine clock and
// accepts a new frame only when at least the minimum frame period (1/300 s) has passed since the last
// accepted one. Main thread only.

class CFrame
{
public:
    CFrame();
    virtual ~CFrame();

    // Advances the timer to the engine clock's now. True when a new frame is due; its length is then
    // GetFrameTime. A clock that goes backwards adds nothing to the accumulated time.
    bool MeasureTime();
    bool MeasureTime(float fNow); // the same with a given clock reading in seconds

    // Frames per second = 1 / frame time. True while the accumulated time is below the largest float.
    bool UpdateFrameRate();

    float GetAccumulatedTime() const { return m_fAccumTime; }
    float GetFrameTime() const { return m_fFrameTime; }
    float GetFrameRate() const { return m_fFrameRate; }

    static constexpr float kMinFramePeriod = 1.0f / 300.0f;

private:
    float m_fCurTime;   // time of the last measurement
    float m_fLastTime;  // time of the measurement before; -1 until the timer starts
    float m_fAccumTime; // sum of the non-negative steps since the start
    float m_fFrameTime; // accumulated time between the last two accepted frames
    float m_fFrameRate; // refreshed by UpdateFrameRate
    float m_fMinPeriod; // accepted frames are at least this far apart
    float m_fLastFrame; // accumulated time at the last accepted frame
};
