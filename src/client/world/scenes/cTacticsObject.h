#pragma once
// A display model of the capture animation scene (class 9): it plays one animation from a start time
// until its end time and then holds that pose. Its load requests go to the loader's urgent queue.
//
// The scene makes it with new and hands it to the loader's delete thread when done (through the world
// marks' DeleteObject); that thread destroys it (CharacterPools: class 9 is never pooled), so a load
// still in flight never meets a freed object. The scene never deletes one itself. Main thread only.

#include "client/object/CsC_AvObject.h"

#include <cstdint>

class cTacticsObject : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    cTacticsObject() = default;
    ~cTacticsObject() override = default;
    cTacticsObject(const cTacticsObject&) = delete;
    cTacticsObject& operator=(const cTacticsObject&) = delete;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    // Until the model is loaded only the timer runs; then the animation starts at the start time, the
    // fade and effect properties follow, and the pose advances while the timer is below the end time and
    // holds at the end time afterwards (an end before the start keeps the start pose). The base update is not run.
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    bool IsUrgentLoad() override { return true; }

    // --- added ---
    // The base initialisation at index 0 (the ignored value is the scene's); the animation starts at the
    // first update after the load.
    virtual void InitFromTable(uint32_t nModelID, float fX, float fY, float fZ, float fHeading, int32_t nIgnored,
                               const sCREATE_INFO* pCreate);
    // The animation, its start and end time (seconds); the timer back to 0.
    void SetAnimationPlan(int32_t nAniID, float fStartTime, float fEndTime);
    // Plays the planned animation with its clock at the start time; the start flag cleared.
    void StartAnimation();

    float GetTimer() const { return m_fTimer; }
    // The timer reached the end time: the planned animation has been shown.
    bool IsDisplayTimeUp() const { return m_fTimer >= m_fEndTime; }
    bool IsStartPending() const { return m_bStart != 0; }

private:
    // The clock of the held pose: the end time, never before the start time.
    float HoldTime() const;
    // The loaded scene follows the animation clock.
    void PoseAt(float fTime);

    float m_fStartTime = 0.0f;
    float m_fTimer = 0.0f;
    float m_fEndTime = 0.0f;
    int32_t m_nAniID = 0;
    uint8_t m_bStart = 0;
};
