#pragma once
// The base of the controllers that animate one modifier of a particle system: the controller is
// attached to the system (not to the modifier) and names its modifier; it finds the first modifier
// of that name in the system's list when it gets a target and after a load, and keeps it without a
// reference. Renaming or removing modifiers later is not noticed until the target is set again.
//
// Controllers run in the system's controller pass before NiPSysUpdateCtlr, so the values they write
// are in place when the modifiers run in the same frame.

#include "engine/animation/controllers/NiSingleInterpController.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/particle/NiPSysModifier.h"

class NiPSysModifierCtlr : public NiSingleInterpController {
    NI_DECLARE_RTTI

public:
    ~NiPSysModifierCtlr() override;

    // --- the virtual operation added by this class ---
    // The system dropped all its particles (NiParticleSystem::ResetParticles); nothing here.
    virtual void OnSystemReset();

    const NiSharedString& GetModifierName() const { return m_kModifierName; }
    // Takes the name; a controller that has a target looks its modifier up again.
    void SetModifierName(const NiSharedString& name);
    NiPSysModifier* GetModifier() const { return m_pkModifier; }  // null until resolved

    // Forgets the modifier, sets the target, then looks the modifier up by name on the new target.
    void SetTarget(NiObjectNET* target) override;
    // A particle system that has a modifier of the controller's name (false without a name).
    bool AcceptsInterpTarget(NiObjectNET* target) const override;

    // --- NiObject operations ---
    // The NiSingleInterpController block, then the modifier name: a shared string from 20.1.0.1 on,
    // a length-prefixed text before.
    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then the name
    void SaveToStream(NifStream& stream) override;
    void CompleteLoad(NifStream& stream) override;  // resolves the modifier on the linked target
    // The NiSingleInterpController test, both modifiers absent or both equal, the same name handle.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiSingleInterpController lines, the header "NiPSysModifierCtlr" and "Modifier Name".
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    // A copy with a target takes the copy of the modifier, or looks it up by name on its own target
    // when the modifier was not copied in the same operation.
    void CloneFixup(NiCloneContext& context) override;

protected:
    NiPSysModifierCtlr() = default;

    void CopyMembers(NiPSysModifierCtlr* copy, NiCloneContext& context);  // then the name
    void OnTargetDestroyed() override;  // the modifier goes with its system

    // The first modifier of the controller's name on the target, or null.
    void ResolveModifier();
    // The target test with the modifier's class: AcceptsInterpTarget of this class, and the named
    // modifier of the target system is a `type` or derives from it.
    bool TargetModifierIsKindOf(NiObjectNET* target, const NiRunTimeType& type) const;
    // The resolved modifier as a T, or null (unresolved, or of another class).
    template <class T>
    T* ModifierAs() const;

    NiSharedString m_kModifierName;
    NiPSysModifier* m_pkModifier = nullptr;  // held by the target system, not a reference
};

using NiPSysModifierCtlrPtr = NiPointer<NiPSysModifierCtlr>;

template <class T>
T* NiPSysModifierCtlr::ModifierAs() const
{
    return NiTypeCastTo<T>(m_pkModifier);
}
