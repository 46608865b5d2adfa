/*
 * Keeps one counted property reference per type code. Entries start as the defaults that exist at
 * that moment, and SetProperty then replaces them one by one.
 */
#include "engine/main/scene/NiPropertyState.h"

NiPropertyState::NiPropertyState()
{
    Reset();
}

// The base is built afresh, so the copy does not take over the other state's reference count.
NiPropertyState::NiPropertyState(const NiPropertyState& other) : NiRefObject()
{
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        m_aspProperty[type] = other.m_aspProperty[type];
    }
}

NiPropertyState::~NiPropertyState()
{
    for (int type = NiProperty::TYPE_COUNT - 1; type >= 0; --type) {
        m_aspProperty[type] = nullptr;
    }
}

void NiPropertyState::Reset()
{
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        m_aspProperty[type] = NiProperty::GetDefaultOfType(type);
    }
}

void NiPropertyState::SetProperty(NiProperty* property)
{
    if (!property) {
        return;
    }
    const int type = property->Type();
    // A property whose type code is out of range is ignored, which protects the array.
    if (type >= 0 && type < NiProperty::TYPE_COUNT) {
        m_aspProperty[type] = property;
    }
}

NiProperty* NiPropertyState::GetProperty(int type) const
{
    return (type >= 0 && type < NiProperty::TYPE_COUNT) ? m_aspProperty[type].Get() : nullptr;
}
