#pragma once
// Maps names to scene objects (the animation system finds its targets through one). Entries and the
// scene root are plain pointers: a palette must not outlive its scene, and callers remove objects
// they take out of the scene (SetAVObject with null).

#include "engine/main/object/NiObject.h"

class NiAVObject;

class NiAVObjectPalette : public NiObject {
    NI_DECLARE_RTTI

public:
    // --- the virtual operations added after NiObject's, in this order ---
    virtual NiAVObject* GetAVObject(const char* name) = 0;
    virtual void SetAVObject(const char* name, NiAVObject* object) = 0;

    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiAVObjectPalette() = default;
};

using NiAVObjectPalettePtr = NiPointer<NiAVObjectPalette>;
