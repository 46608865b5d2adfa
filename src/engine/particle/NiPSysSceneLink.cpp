#include "engine/particle/NiPSysSceneLink.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiParticleSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    // A scene object is often an ancestor of the system whose modifier compares it, so its own
    // comparison comes back here through that system. A pair already being compared counts as equal
    // here: the comparison in progress decides. (Main thread only, as the whole library.)
    static std::vector<std::pair<const NiObject*, const NiObject*>> s_kInProgress;
    const std::pair<const NiObject*, const NiObject*> pair(first, second);
    if (std::find(s_kInProgress.begin(), s_kInProgress.end(), pair) != s_kInProgress.end()) {
        return true;
    }
    s_kInProgress.push_back(pair);
    const bool equal = first->IsEqualTo(second);
    s_kInProgress.pop_back();
    return equal;
}

const char* NiPSysNameOrNone(const NiAVObject* object)
{
    return object && object->GetName().CStr() ? object->GetName().CStr() : "None";
}
