#pragma once
// What the interpolator and controller tests share: a target with one float, an interpolator that
// records the times it is asked at, small concrete controllers over the library's abstract bases,
// a holder that streams text keys, new key arrays from lists of keys, and NIF round trips through
// memory.

#include "KeyTestSupport.h"

#include "engine/animation/controllers/NiExtraDataController.h"
#include "engine/animation/controllers/NiFloatController.h"
#include "engine/animation/controllers/NiFloatInterpController.h"
#include "engine/animation/sequences/NiTextKey.h"
#include "engine/main/object/NiObjectNET.h"
#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/keys/ColorKey.h"
#include "engine/main/object/NifStream.h"
#include "support/engine/EngineMemory.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace test {

// Registers the classes below with the class registry.
void RegisterInterpTestClasses();

// A named object holding one float that controllers write, and how often they wrote it.
class TestFloatTarget : public NiObjectNET {
    NI_DECLARE_STREAMABLE(TestFloatTarget)

public:
    float m_fValue = 0.0f;
    uint32_t m_uiWrites = 0;

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // NiObjectNET part, then the float
    void SaveToStream(NifStream& stream) override;
};

// Answers floats (or nothing while m_bValid is false) and records every time it is asked at.
class TestProbeInterpolator : public NiInterpolator {
    NI_DECLARE_RTTI

public:
    explicit TestProbeInterpolator(float value = 0.0f) : m_fValue(value) {}

    float m_fValue;
    bool m_bValid = true;
    bool m_bEveryFrame = false;
    std::vector<float> m_kTimes;

    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool SupportsFloat() const override;
    bool NeedsUpdateEveryFrame() const override;
    NiObject* CreateClone(NiCloneContext& context) override;
};

// Writes its interpolator's float into a TestFloatTarget, by the update protocol of the library.
class TestFloatController : public NiFloatInterpController {
    NI_DECLARE_STREAMABLE(TestFloatController)

public:
    void Update(float time) override;
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // a TestFloatTarget
    void ReadTargetValue(float& value) const override;              // its float, 0 without one
    NiObject* CreateClone(NiCloneContext& context) override;
};

// Writes its interpolator's float into the bound NiFloatExtraData.
class TestExtraDataController : public NiExtraDataController {
    NI_DECLARE_STREAMABLE(TestExtraDataController)

public:
    TestExtraDataController() = default;
    explicit TestExtraDataController(const NiSharedString& name) : NiExtraDataController(name) {}

    void Update(float time) override;
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;  // null
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;  // nothing
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;  // null
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;
    NiObject* CreateClone(NiCloneContext& context) override;
};

// Evaluates its float data at the scaled time into m_fLastValue (any target).
class TestFloatKeyController : public NiFloatController {
    NI_DECLARE_STREAMABLE(TestFloatKeyController)

public:
    float m_fLastValue = 0.0f;
    uint32_t GetLastKeyIndex() const { return m_uiLastIdx; }

    void Update(float time) override;
    bool AcceptsTarget(NiObjectNET* target) const override;
    NiObject* CreateClone(NiCloneContext& context) override;
};

// Text keys as text-key extra data stream them: a count, then each key.
class TestTextKeyHolder : public NiObject {
    NI_DECLARE_STREAMABLE(TestTextKeyHolder)

public:
    std::vector<NiTextKey> m_kKeys;

    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
};

// --- key arrays: new arrays (the caller hands them to a block, which releases them) ---
template <class K>
AnimKey* NewKeys(AnimKeyType type, std::initializer_list<K> keys)
{
    OwnedKeys owned(type, keys);
    return owned.Release();
}
BoolKey MakeBoolKey(float time, bool value);
ColorKey MakeColorKey(float time, const NiColorRGBA& value);

// --- NIF files in memory ---
std::vector<uint8_t> SaveNif(std::initializer_list<NiObject*> tops);
bool LoadNif(NifStream& stream, const std::vector<uint8_t>& bytes);
// Saved and loaded again: the reloaded first top object, null when the load failed.
NiObjectPtr RoundTrip(NiObject* object);
std::vector<std::string> DebugLines(const NiObject* object);
// The texts of a debug-string list, which is emptied (its texts freed).
std::vector<std::string> TakeDebugLines(NiDebugStringList& list);
} // namespace test
