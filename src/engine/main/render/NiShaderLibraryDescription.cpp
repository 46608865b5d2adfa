/*
 * Keeps a counted list of shader descriptions addressed by slot number. Adding fills the first
 * gap, so a slot's index need not follow the order in which descriptions were added.
 */
#include "engine/main/render/NiShaderLibraryDescription.h"

NiShaderLibraryDescription::NiShaderLibraryDescription() : m_kShaderDescriptions(0, 1) {}

NiShaderLibraryDescription::~NiShaderLibraryDescription()
{
    m_kShaderDescriptions.RemoveAll();
    m_kShaderDescriptions.SetSize(0);
}

bool NiShaderLibraryDescription::AddShaderDescription(NiShaderDescription* description)
{
    if (!description) {
        return false;
    }
    // The caller's object may have no holder yet: the slot's reference is the one that stays.
    NiShaderDescriptionPtr held(description);
    m_kShaderDescriptions.AddFirstEmpty(held);
    return true;
}

uint32_t NiShaderLibraryDescription::GetShaderDescriptionCount() const
{
    return m_kShaderDescriptions.GetSize();
}

NiShaderDescription* NiShaderLibraryDescription::GetShaderDescription(uint32_t index) const
{
    if (index >= m_kShaderDescriptions.GetSize()) {
        return nullptr;
    }
    // Hands out a plain pointer without a reference for the caller; a caller that keeps it beyond
    // the slot's lifetime needs its own counted pointer.
    return m_kShaderDescriptions.GetAt(index);
}
