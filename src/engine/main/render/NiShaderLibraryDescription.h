#pragma once
// The description of a whole shader library: the library's own requirements (the union of its
// shaders', as the library widens them) and one counted NiShaderDescription per shader it offers.
// The single-shader material library lists material names from these.

#include "engine/main/render/NiShaderDescription.h"
#include "engine/system/NiTArray.h"

#include <cstdint>

class NiShaderLibraryDescription : public NiShaderDescription {
public:
    NiShaderLibraryDescription();   // no shader descriptions
    ~NiShaderLibraryDescription() override;  // releases every shader description

    // Stores the description (counted) in the first empty slot, else appends it. Only null is
    // refused; the same description added twice takes two slots.
    bool AddShaderDescription(NiShaderDescription* description);

    // Slots in use, including empty ones below the highest used slot.
    uint32_t GetShaderDescriptionCount() const;
    // The description in a slot; null for an empty slot or an index at or beyond the count.
    NiShaderDescription* GetShaderDescription(uint32_t index) const;

private:
    NiTObjectArray<NiShaderDescriptionPtr> m_kShaderDescriptions;
};

using NiShaderLibraryDescriptionPtr = NiPointer<NiShaderLibraryDescription>;
