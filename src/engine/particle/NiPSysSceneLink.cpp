#include "engine/particle/NiPSysSceneLink.h"

#include "engine/main/NiAVObject.h"
#include "engine/main/NifStream.h"
#include "engine/particle/NiParticleSystem.h"

NiAVObject* NiPSysResolveSceneObject(NifStream& stream, const char* reason)
{
    NiObject* object = stream.GetNextPlainLinkedObject();
    if (object && !NiIsKindOf(NiAVObject::ms_kRTTI, object)) {
        stream.SetReadError(reason);
        return nullptr;
    }
    return static_cast<NiAVObject*>(object);
}

NiTransform NiPSysToSystemSpace(const NiParticleSystem* system, const NiTransform& objectWorld)
{
    if (!system) {
        return objectWorld;
    }
    NiTransform systemInverse;
    system->GetWorldTransform().Invert(systemInverse);
    NiTransform result;
    TransformCompose(systemInverse, result, objectWorld);
    return result;
}

bool NiPSysLinksEqual(const NiObject* first, const NiObject* second)
{
    if (!first || !second) {
        return !first && !second;
    }
    return first->IsEqualTo(second);
}

const char* NiPSysNameOrNone(const NiAVObject* object)
{
    return object && object->GetName().CStr() ? object->GetName().CStr() : "None";
}
