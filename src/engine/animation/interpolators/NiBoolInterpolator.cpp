/*
 * Answers on/off queries from a bool key track or a constant. An update searches the keys when
 * there is something to search, stores the byte, and leaves the answer to a second step that
 * subclasses can share.
 */
#include "engine/animation/interpolators/NiBoolInterpolator.h"

#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/interpolators/NiTKeyInterpolator_impl.h"

template class NiTKeyInterpolator<NiBoolInterpolator, NiBoolInterpolatorTraits>;

NI_IMPLEMENT_RTTI(NiBoolInterpolator, NiKeyBasedInterpolator);

AnimKey* NiBoolInterpolator::KeyArrayView(uint32_t& count, AnimKeyType& type, uint8_t& stride) const
{
    if (!m_spData) {
        count = 0;
        type = AnimKeyType::None;
        stride = 0;
        return nullptr;
    }
    return m_spData->KeyArrayView(count, type, stride);
}

bool NiBoolInterpolator::AnswerStoredValue(float time, bool searched, bool& value)
{
    // The invalid mark 2 is nonzero, so without this test it would be reported as true.
    if (m_kValue == INVALID_BOOL) {
        value = false;
        return false;
    }
    value = m_kValue != 0;
    if (searched) {
        m_fLastTime = time;
    }
    return true;
}

bool NiBoolInterpolator::UpdateBool(float time, NiObjectNET*, bool& value)
{
    const bool search = HasKeysToSearch(time);
    if (search) {
        m_kValue = SearchKeys(time) ? 1 : 0;
    }
    return AnswerStoredValue(time, search, value);
}

bool NiBoolInterpolator::SupportsBool() const
{
    return true;
}
