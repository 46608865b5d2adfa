#pragma once
// What the concrete float modifier controllers share: the field of one modifier class that they read
// and write through the modifier's own accessors, and the target test that the named modifier is of
// that class (or derives from it). A concrete controller derives from one instance and adds its type
// object, its copy and its debug header.
//
// UNIT_RANGE: written values are clamped to [0, 1] (the air field's fractions).

#include "engine/particle/NiPSysModifierFloatCtlr.h"

#include <algorithm>

template <class Modifier, float (Modifier::*Get)() const, void (Modifier::*Set)(float), bool UNIT_RANGE = false>
class NiPSysFloatFieldCtlr : public NiPSysModifierFloatCtlr {
public:
    bool GetTargetValue(float& value) const override
    {
        const Modifier* modifier = ModifierAs<Modifier>();
        if (!modifier) {
            return false;
        }
        value = (modifier->*Get)();
        return true;
    }

    void SetTargetValue(float value) override
    {
        Modifier* modifier = ModifierAs<Modifier>();
        if (!modifier) {
            return;
        }
        if constexpr (UNIT_RANGE) {
            value = std::clamp(value, 0.0f, 1.0f);
        }
        (modifier->*Set)(value);
    }

    bool AcceptsInterpTarget(NiObjectNET* target) const override
    {
        return TargetModifierIsKindOf(target, Modifier::ms_kRTTI);
    }

protected:
    NiPSysFloatFieldCtlr() = default;
};

// Declares concrete float controller `classname` over one instance of the template: the class
// registry's create function, the copy and the debug header (NI_PSYS_IMPLEMENT_FLOAT_CTLR).
#define NI_PSYS_DECLARE_FLOAT_CTLR(classname, ...)                                      \
    class classname : public NiPSysFloatFieldCtlr<__VA_ARGS__> {                        \
        NI_DECLARE_STREAMABLE(classname)                                                \
                                                                                        \
    public:                                                                             \
        classname() = default;                                                          \
        NiObject* CreateClone(NiCloneContext& context) override;                        \
        void CollectDebugStrings(NiDebugStringList& strings) const override;           \
    };                                                                                  \
    using classname##Ptr = NiPointer<classname>

#define NI_PSYS_IMPLEMENT_FLOAT_CTLR(classname)                                         \
    NI_IMPLEMENT_RTTI(classname, NiPSysModifierFloatCtlr);                              \
    NiObject* classname::CreateClone(NiCloneContext& context)                          \
    {                                                                                   \
        auto* copy = new classname();                                                   \
        CopyMembers(copy, context);                                                     \
        return copy;                                                                    \
    }                                                                                   \
    void classname::CollectDebugStrings(NiDebugStringList& strings) const              \
    {                                                                                   \
        NiPSysModifierFloatCtlr::CollectDebugStrings(strings);                          \
        strings.Add(DebugStringHeader(ms_kRTTI.GetName()));                             \
    }                                                                                   \
    static_assert(true, "")
