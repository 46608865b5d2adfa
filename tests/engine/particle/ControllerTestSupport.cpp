/*
 * Stands in for engine parts and lets the controller tests watch what reaches them. The emitter
 * logs the batches requested of it and passes them to the real box emitter when m_bCreate is set,
 * so by default a test sees requests without particles. The modifier counts activation calls and
 * does nothing on update. The Make functions fill a key array from the key layer and hand it to a
 * data block with the count and key type it was created with.
 */
#include "ControllerTestSupport.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/keys/FloatKey.h"

namespace test {

NI_IMPLEMENT_RTTI(RecordingEmitter, NiPSysBoxEmitter);

RecordingEmitter::RecordingEmitter(const char* name)
{
    SetName(name);
}

void RecordingEmitter::EmitParticles(float time, uint16_t count, const float* ages)
{
    // The ages are copied, so the record stays valid after the caller's buffer is gone. A count of
    // 0 still adds a batch, with an empty age list.
    m_kBatches.push_back({time, std::vector<float>(ages, ages + count)});
    if (m_bCreate) {
        NiPSysBoxEmitter::EmitParticles(time, count, ages);
    }
}

NiObject* RecordingEmitter::CreateClone(NiCloneContext& context)
{
    auto* copy = new RecordingEmitter(m_kName.CStr());
    // m_kBatches is left out of the copying below, so the copy's record starts empty.
    CopyMembers(copy, context);
    copy->SetEmitterWidth(GetEmitterWidth());
    copy->SetEmitterHeight(GetEmitterHeight());
    copy->SetEmitterDepth(GetEmitterDepth());
    copy->m_bCreate = m_bCreate;
    return copy;
}

std::vector<float> RecordingEmitter::AllAges() const
{
    std::vector<float> ages;
    for (const Batch& batch : m_kBatches) {
        ages.insert(ages.end(), batch.m_kAges.begin(), batch.m_kAges.end());
    }
    return ages;
}

NI_IMPLEMENT_RTTI(CountingModifier, NiPSysModifier);

CountingModifier::CountingModifier(const char* name, uint32_t order)
{
    SetName(name);
    SetOrder(order);
}

void CountingModifier::Update(float, NiPSysData*)
{
}

void CountingModifier::SetActive(bool active)
{
    // Counts calls, not changes: setting the flag to the value it already has is counted too.
    ++m_iSetActiveCalls;
    NiPSysModifier::SetActive(active);
}

AnimKey* NewBoolKeys(std::initializer_list<std::pair<float, bool>> keys)
{
    const auto count = static_cast<uint32_t>(keys.size());
    auto* array = static_cast<BoolKey*>(AnimKeyOps::CreateKeys(AnimKeyContent::Bool, AnimKeyType::Step, count));
    uint32_t i = 0;
    for (const auto& [time, value] : keys) {
        array[i].m_fTime = time;
        array[i].m_bValue = value;
        ++i;
    }
    return array;
}

AnimKey* NewFloatKeys(std::initializer_list<std::pair<float, float>> keys)
{
    const auto count = static_cast<uint32_t>(keys.size());
    auto* array = static_cast<FloatKey*>(AnimKeyOps::CreateKeys(AnimKeyContent::Float, AnimKeyType::Linear, count));
    uint32_t i = 0;
    for (const auto& [time, value] : keys) {
        array[i].m_fTime = time;
        array[i].m_fValue = value;
        ++i;
    }
    return array;
}

NiBoolDataPtr MakeBoolData(std::initializer_list<std::pair<float, bool>> keys)
{
    NiBoolDataPtr data = new NiBoolData();
    // The key type here must be the one NewBoolKeys created the array with, Step.
    data->ReplaceKeys(NewBoolKeys(keys), static_cast<uint32_t>(keys.size()), AnimKeyType::Step);
    return data;
}

NiFloatDataPtr MakeFloatData(std::initializer_list<std::pair<float, float>> keys)
{
    NiFloatDataPtr data = new NiFloatData();
    data->ReplaceKeys(NewFloatKeys(keys), static_cast<uint32_t>(keys.size()), AnimKeyType::Linear);
    return data;
}

} // namespace test
