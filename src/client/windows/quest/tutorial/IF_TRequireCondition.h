#pragma once
// One condition of a tutorial quest as the tutorial's quest tracker runs it: a count that rises toward a
// target. The plain class stands for every condition the client does not test itself (it never advances
// by itself); the tutorial conditions (condition kind 2) the client tests are the CTC_ classes
// (CTC_Conditions.h). The tracker calls Init once, overwrites both counts from the quest data, then
// calls Update every frame until the condition is finished and reported, Reset when the in-game flow
// becomes active again, and deletes it with its quest record.
//
// not started -> started (Begin succeeded) -> finished (count at the target) -> reported (by the
// tracker). A condition whose count already reaches its target when it is built starts finished and
// reported.

#include "engine/system/NiMemObject.h"

#include <cstdint>

class IF_TRequireCondition : public NiMemObject
{
public:
    IF_TRequireCondition() = default;
    virtual ~IF_TRequireCondition() = default;
    IF_TRequireCondition(const IF_TRequireCondition&) = delete;
    IF_TRequireCondition& operator=(const IF_TRequireCondition&) = delete;

    // --- in slot order ---
    virtual bool Begin();                 // started; true
    virtual void Reset() {}               // the conditions that watch the world look again
    virtual void Update(float /*fFrameTime*/) {}
    // The condition's parameters (pointers to 32-bit values; which ones, the class says).
    virtual void Init(const int32_t* /*pFirst*/, const int32_t* /*pSecond*/) {}

    // Finished: true. Otherwise the count rises by one and the condition finishes at the target; whether
    // it is finished.
    bool Advance();

    // The counts as the quest data hold them; a count at or beyond the target finishes and reports it.
    void SetCounts(int32_t nCurrent, int32_t nTarget);
    int32_t GetCurrentCount() const { return m_nCurrent; }
    int32_t GetTargetCount() const { return m_nTarget; }
    bool IsStarted() const { return m_bStarted != 0; }
    bool IsFinished() const { return m_bFinished != 0; }
    bool IsReported() const { return m_bReported != 0; }
    void SetReported() { m_bReported = 1; }

protected:
    // The common frame of the conditions that test the world: nothing once finished; Begin first while
    // not started (the frame ends when it fails); then the test.
    void UpdateWithTest();
    virtual void Test() {}

    uint8_t m_bStarted = 0;
    uint8_t m_bFinished = 0;
    int32_t m_nCurrent = 0;
    int32_t m_nTarget = 1;
    uint8_t m_bReported = 0;
};
