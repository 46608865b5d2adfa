#pragma once
// The scripted-movement property (slot 5; objects created with property flag 0x10000): moves the owner
// along a looping path of the move-object table, in step with the server clock so that every client
// shows the object at the same place. Main thread.

#include "client/object/CsC_Property.h"

#include <cstdint>

class CsMoveObject;

class CsC_MoveControlProp : public CsC_Property
{
public:
    static constexpr int32_t kPresetAni = 901201;

    CsC_MoveControlProp();

    // --- slots ---
    void Reset() override;
    void SetOwner(CsC_AvObject* pOwner) override;
    void Update(float fDeltaTime) override;

    // Stores the path and puts the time where the server clock has it in the loop.
    void SetMoveObject(const CsMoveObject* pMoveObject);

    const CsMoveObject* GetMoveObject() const { return m_pMoveObject; }
    float GetTime() const { return m_fTime; }
    bool IsMoving() const override { return m_bMoving != 0; }

private:
    const CsMoveObject* m_pMoveObject = nullptr; // the table's
    float m_fTime = 0.0f;
    int32_t m_bMoving = 0;
};

// Where a loop of the period stands at the frame's server time (seconds of the day): that time modulo
// the period. 0 for a period of 0 or less.
float GetLoopTimeAtServerTime(float fPeriod);
