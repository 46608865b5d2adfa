#pragma once
// What the particle behaviours placed by a scene object share: reading the object's plain link,
// carrying its world transform into the system's space, and copying, comparing and naming it.
//
// The scene object is a plain pointer: the behaviour neither owns nor references it, and it must
// outlive the behaviour (a load keeps it only when the loaded graph owns it).

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/math/NiTransform.h"

class NiAVObject;
class NiObject;
class NiParticleSystem;
class NifStream;

// Link pass: the next plain link as a scene object. Another kind sets `reason` as the read error
// and gives null.
NiAVObject* NiPSysResolveSceneObject(NifStream& stream, const char* reason);

// The inverse of the system's world transform composed with `objectWorld`: a transform from the
// object's space into the system's space (objectWorld alone without a system).
NiTransform NiPSysToSystemSpace(const NiParticleSystem* system, const NiTransform& objectWorld);

// Both absent, or both present and equal by their own comparison (which may lead back here: a
// pair already being compared counts as equal).
bool NiPSysLinksEqual(const NiObject* first, const NiObject* second);

// The object's name, or "None" without an object.
const char* NiPSysNameOrNone(const NiAVObject* object);

// The copy made of `object` in this cloning operation, else the object itself (null stays null).
template <class T>
T* NiPSysCopyOf(const NiCloneContext& context, T* object)
{
    NiObject* copy = object ? context.FindClone(object) : nullptr;
    return copy ? static_cast<T*>(copy) : object;
}
