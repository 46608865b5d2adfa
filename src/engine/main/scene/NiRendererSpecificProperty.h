#pragma once
// A property kind with no data of its own: files may carry it; it only occupies its type's entry.

#include "engine/main/scene/NiProperty.h"

class NiRendererSpecificProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiRendererSpecificProperty)
    NI_DECLARE_PROPERTY_TYPE(NiRendererSpecificProperty, TYPE_RENDERER_SPECIFIC)

public:
    NiRendererSpecificProperty() = default;

    NiObject* CreateClone(NiCloneContext& context) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // adds only its header
};

using NiRendererSpecificPropertyPtr = NiPointer<NiRendererSpecificProperty>;
