#pragma once
// Hands the current time to the shaders of one geometry: every update writes the time into the
// geometry's float extra data named NiShaderTimeController::UPDATE_TIME_NAME, which the shader
// libraries read as their time constant. The effect shader puts one on each geometry it is attached
// to. Never part of a NIF file: it is left out of saves and reads nothing.

#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/render/NiShaderTimeController.h"

class NiTimeSyncController : public NiShaderTimeController {
    NI_DECLARE_RTTI

public:
    NiTimeSyncController();  // key times 0, scaled time off, no value bound
    ~NiTimeSyncController() override;

    // The extra data the controller writes to; null until a target is set.
    NiFloatExtraData* GetTimeValue() const { return m_spTimeValue; }

    // --- NiTimeController operations ---
    // Binds the target's float extra data of the time name, or adds a new one (value 0) when the
    // target has none. A null target only detaches; the bound value stays.
    void SetTarget(NiObjectNET* target) override;
    // Writes `time` into the bound value, when there is a target, a bound value and the update is
    // not skipped.
    void Update(float time) override;
    bool AcceptsTarget(NiObjectNET* target) const override;  // geometry only
    bool WritesToStream() const override;                    // false

    // --- NiObject operations ---
    // A new controller with the time-controller fields; the bound value is not shared.
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // nothing
    void ResolveLinks(NifStream& stream) override;    // nothing
    // Passes the request on to the next controller of the chain; answers true.
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;    // nothing
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // the class name alone

private:
    NiPointer<NiFloatExtraData> m_spTimeValue;
};

using NiTimeSyncControllerPtr = NiPointer<NiTimeSyncController>;
