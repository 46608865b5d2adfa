#pragma once
// The render state of one piece of geometry: one property per type code, the one nearest the
// geometry on the path from the root, and each class's default instance for the types nobody on the
// path sets. Properties are shared, never copied: states and scene objects name the same objects.
//
// Handed around as a counted reference (scene objects build it, geometry and the renderer keep
// it). Not streamed, cloned or compared. Changed only while being built, by the building thread.

#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiProperty.h"
#include "engine/main/object/NiRefObject.h"

class NiPropertyState : public NiRefObject {
public:
    NiPropertyState();  // every entry the default of its type (null where no default exists)
    NiPropertyState(const NiPropertyState& other);  // the same property objects, one more reference each
    ~NiPropertyState() override;  // releases entry 11 first, entry 0 last
    NiPropertyState& operator=(const NiPropertyState&) = delete;

    void Reset();  // the defaults again, entry 0 to 11
    // Stores the property in the entry of its type; the property already there changes nothing.
    void SetProperty(NiProperty* property);
    // The property of `type` (no reference added); null for a type out of range.
    NiProperty* GetProperty(int type) const;

private:
    NiPropertyPtr m_aspProperty[NiProperty::TYPE_COUNT];
};

using NiPropertyStatePtr = NiPointer<NiPropertyState>;
