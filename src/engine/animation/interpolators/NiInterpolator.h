#pragma once
// The base of every value source of the animation system: given a time (and the object its
// controller animates) an interpolator produces a transform, a colour, a point, a rotation, a float
// or a bool. Keyframe, spline and blend interpolators derive from it; controllers ask it every frame.
//
// Values that are not available are marked in their components: -FLT_MAX in a float (and in every
// component of a point, colour or rotation), the byte 2 in a bool. A time of -FLT_MAX means that no
// time is given (a controller under the control of a sequence passes it).
//
// Interpolators are reference counted and shared between controllers and sequences.

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/object/NiObject.h"

#include <cfloat>
#include <cstdint>

class NiAVObjectPalette;
class NiInterpolator;
class NiObjectNET;
class NiPoint3;
class NiQuaternion;
class NiQuatTransform;

using NiInterpolatorPtr = NiPointer<NiInterpolator>;

class NiInterpolator : public NiObject {
    NI_DECLARE_RTTI

public:
    static constexpr float INVALID_FLOAT = -FLT_MAX;     // bit pattern 0xFF7FFFFF
    static constexpr float NO_TIME = -FLT_MAX;           // "no time is given"
    static constexpr uint8_t INVALID_BOOL = 2;
    static constexpr NiColorRGBA INVALID_COLOR{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

    // --- the virtual operations added after NiObject's, in this order ---
    // Each update writes `value` and answers true when it produced a valid value; the base answers
    // false for every kind. `target` is the object the owning controller animates (may be null).
    virtual bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value);
    virtual bool UpdateColor(float time, NiObjectNET* target, NiColorRGBA& value);
    virtual bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value);
    virtual bool UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value);
    virtual bool UpdateFloat(float time, NiObjectNET* target, float& value);
    virtual bool UpdateBool(float time, NiObjectNET* target, bool& value);
    // Which kinds the interpolator produces (all false in the base).
    virtual bool SupportsBool() const;
    virtual bool SupportsFloat() const;
    virtual bool SupportsQuaternion() const;
    virtual bool SupportsPoint3() const;
    virtual bool SupportsColor() const;
    virtual bool SupportsTransform() const;
    // Turns tracks whose value never changes into pose values (nothing in the base).
    virtual void CollapseConstant();
    // The first and last key times of the animation (both 0 in the base).
    virtual void GetKeyTimeRange(float& begin, float& end) const;
    // Makes sure keys exist at both times (nothing in the base).
    virtual void EnsureKeysAtRange(float begin, float end);
    // A copy limited to [begin, end], key times made relative to begin. The base: a full clone whose
    // object references are released; subclasses cut their key data.
    virtual NiInterpolatorPtr CopyForTimeRange(float begin, float end);
    // Looks up the scene objects the interpolator follows by name; true in the base.
    virtual bool ResolveObjectReferences(NiAVObjectPalette* palette);
    // Drops the pointers to such objects, keeping their names; true in the base.
    virtual bool ReleaseObjectReferences();
    // True: the owning controller must update it even when its own time has not changed.
    virtual bool NeedsUpdateEveryFrame() const;

    float GetLastUpdateTime() const { return m_fLastTime; }

    // --- NiObject operations ---
    // The NiObject lines and the header "NiInterpolator".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiInterpolator() = default;

    // Registers (this, copy) and copies the last update time.
    void CopyMembers(NiInterpolator* copy, NiCloneContext& context) const;

    float m_fLastTime = NO_TIME;  // the time of the latest value update
};
