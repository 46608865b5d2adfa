#pragma once
// The base of the twelve render-state properties that scene objects carry. Each concrete class has
// a type code (also its entry in NiPropertyState), a create function for the class registry and a
// process-wide default instance that fills the state for types no object on a path sets.
//
// The default instances live here, one slot per type code; each class's static GetDefault,
// CreateDefault and ReleaseDefault use its own slot. The core library set-up creates them in type
// order and releases them at shutdown; properties that a state still names outlive that release.

#include "engine/main/object/NiObjectNET.h"

#include <cstdint>

class NiProperty : public NiObjectNET {
    NI_DECLARE_RTTI

public:
    enum PropertyType : int {
        TYPE_ALPHA = 0,
        TYPE_DITHER = 1,
        TYPE_FOG = 2,
        TYPE_MATERIAL = 3,
        TYPE_RENDERER_SPECIFIC = 4,
        TYPE_SHADE = 5,
        TYPE_SPECULAR = 6,
        TYPE_STENCIL = 7,
        TYPE_TEXTURING = 8,
        TYPE_VERTEX_COLOR = 9,
        TYPE_WIREFRAME = 10,
        TYPE_ZBUFFER = 11,
        TYPE_COUNT = 12,
    };

    // --- the virtual operations added after NiObjectNET's, in this order ---
    virtual int Type() const = 0;
    // Updates every controller of the chain, head to tail, with `time`.
    virtual void Update(float time);

    // The default instance of a type, or null when it does not exist (or the type is out of range).
    static NiProperty* GetDefaultOfType(int type);

    // The NiObjectNET lines, then the "NiProperty" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiProperty() = default;

    // Holds `property` as the default of `type`, releasing the previous one; null releases it.
    static void SetDefaultOfType(int type, NiProperty* property);

    // A field of a flag word: (flags & mask) >> shift, and its setter that changes only those bits.
    static uint16_t GetField(uint16_t flags, uint16_t mask, unsigned int shift)
    {
        return static_cast<uint16_t>((flags & mask) >> shift);
    }
    static void SetField(uint16_t& flags, uint16_t mask, unsigned int shift, unsigned int value)
    {
        flags = static_cast<uint16_t>((flags & ~mask) | ((value << shift) & mask));
    }

    // "%s = <name>" for an enumeration value, "%s = UNKNOWN!!!" past the end of the names.
    static char* DebugStringEnum(const char* label, unsigned int value, const char* const* names,
                                 unsigned int count);
};

using NiPropertyPtr = NiPointer<NiProperty>;

// In a concrete property's class body: its type code, and its default instance in the slot of that
// code (GetDefault does not add a reference).
#define NI_DECLARE_PROPERTY_TYPE(classname, typecode)                                               \
public:                                                                                             \
    int Type() const override { return typecode; }                                                  \
    static classname* GetDefault() { return static_cast<classname*>(GetDefaultOfType(typecode)); } \
    static void CreateDefault() { SetDefaultOfType(typecode, new classname()); }                    \
    static void ReleaseDefault() { SetDefaultOfType(typecode, nullptr); }
