/*
 * Holds the library's started flag and the table of volume makers, both shared by the whole
 * process. The flag makes repeated start-ups and shutdowns harmless, and shutdown takes things
 * down in the reverse order of start-up. Callers get a reference to the table itself, so one kept
 * across a shutdown sees its slots turn null.
 */
#include "engine/collision/NiCollisionLibrary.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/object/NifStream.h"

#include <new>

namespace {

bool s_bStarted = false;
NiCollisionVolumeMakers s_kMakers = {};

NiBoundingVolume* TemporarySphere(const NiPoint3& center, float radius)
{
    // Built in place on a thread's first call and never destroyed: a sphere holds nothing to free,
    // and plain storage needs no per-thread destructor.
    alignas(NiSphereBV) thread_local unsigned char s_acStorage[sizeof(NiSphereBV)];
    thread_local NiSphereBV* s_pkSphere = nullptr;
    if (!s_pkSphere) {
        s_pkSphere = ::new (static_cast<void*>(s_acStorage)) NiSphereBV();
    }
    // Centre and radius are both set on every call, so nothing of the thread's previous query
    // remains in the shared sphere.
    s_pkSphere->SetCenter(center);
    s_pkSphere->SetRadius(radius);
    return s_pkSphere;
}

NiBoundingVolume* NewSphere(const NiPoint3& center, float radius)
{
    return new NiSphereBV(center, radius);
}

NiBoundingVolume* NewFittedBox(unsigned int count, const NiPoint3* points)
{
    return NiBoxBV::CreateFittedToPoints(count, points);
}

} // namespace

void NiCollisionLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    NiBoundingVolume::CreateTables();
    s_kMakers = {TemporarySphere, NewSphere, NewFittedBox};
    NifStream::RegisterStreamableClass("NiCollisionData", NiCollisionData::CreateObject);
}

void NiCollisionLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    // The class registry may already be gone when this runs, so it is asked for before the name is
    // removed.
    if (NifStream::RegistryExists()) {
        NifStream::UnregisterStreamableClass("NiCollisionData");
    }
    s_kMakers = {};
    NiBoundingVolume::DestroyTables();
}

bool NiCollisionLibraryIsStarted()
{
    return s_bStarted;
}

const NiCollisionVolumeMakers& NiGetCollisionVolumeMakers()
{
    return s_kMakers;
}
