#pragma once
// Helpers for the modifier and emitter controller tests: an emitter that records the batches it is
// asked for, a modifier that counts how often its active flag is set, and key tracks made in code.

#include "engine/animation/keys/NiBoolData.h"
#include "engine/animation/keys/NiFloatData.h"
#include "engine/particle/NiPSysBoxEmitter.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace test {

// Records every batch instead of creating particles (unless told to create them too).
class RecordingEmitter : public NiPSysBoxEmitter {
    NI_DECLARE_RTTI

public:
    struct Batch {
        float m_fTime = 0.0f;
        std::vector<float> m_kAges;
    };

    explicit RecordingEmitter(const char* name = "emitter");
    void EmitParticles(float time, uint16_t count, const float* ages) override;
    NiObject* CreateClone(NiCloneContext& context) override;  // a recording emitter with no batches

    // Every age of every batch, in order.
    std::vector<float> AllAges() const;

    bool m_bCreate = false;
    std::vector<Batch> m_kBatches;
};

// Counts the calls of SetActive.
class CountingModifier : public NiPSysModifier {
    NI_DECLARE_RTTI

public:
    explicit CountingModifier(const char* name, uint32_t order = 0);
    void Update(float time, NiPSysData* data) override;
    void SetActive(bool active) override;

    int m_iSetActiveCalls = 0;
};

// Key arrays made by the key layer (the caller owns them until a block takes them).
AnimKey* NewBoolKeys(std::initializer_list<std::pair<float, bool>> keys);           // step keys
AnimKey* NewFloatKeys(std::initializer_list<std::pair<float, float>> keys);         // linear keys
// Step on/off keys at the given times.
NiBoolDataPtr MakeBoolData(std::initializer_list<std::pair<float, bool>> keys);
// Linear float keys.
NiFloatDataPtr MakeFloatData(std::initializer_list<std::pair<float, float>> keys);

} // namespace test
