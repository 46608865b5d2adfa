/*
 * Connects the particle classes to the stream, so that a class name found in a file can be turned
 * into an object. One constant table of names and creation functions feeds the lookup function,
 * the startup and the shutdown. A single flag makes repeated startups and shutdowns harmless to
 * the pairing: work is done only when the state really changes. Startup must run before particle
 * classes are to be created by name through the stream.
 */
#include "engine/particle/NiParticleLibrary.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiMeshPSysData.h"
#include "engine/particle/NiMeshParticleSystem.h"
#include "engine/particle/NiPSysAgeDeathModifier.h"
#include "engine/particle/NiPSysAirFieldModifier.h"
#include "engine/particle/NiPSysBombModifier.h"
#include "engine/particle/NiPSysBoundUpdateModifier.h"
#include "engine/particle/NiPSysBoxEmitter.h"
#include "engine/particle/NiPSysColliderManager.h"
#include "engine/particle/NiPSysColorModifier.h"
#include "engine/particle/NiPSysCylinderEmitter.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysDragFieldModifier.h"
#include "engine/particle/NiPSysDragModifier.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysEmitterCtlrData.h"
#include "engine/particle/NiPSysEmitterFloatCtlrs.h"
#include "engine/particle/NiPSysForceFloatCtlrs.h"
#include "engine/particle/NiPSysGravityFieldModifier.h"
#include "engine/particle/NiPSysGravityModifier.h"
#include "engine/particle/NiPSysGrowFadeModifier.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiPSysMeshUpdateModifier.h"
#include "engine/particle/NiPSysModifierActiveCtlr.h"
#include "engine/particle/NiPSysPlanarCollider.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysRadialFieldModifier.h"
#include "engine/particle/NiPSysResetOnLoopCtlr.h"
#include "engine/particle/NiPSysRotationFloatCtlrs.h"
#include "engine/particle/NiPSysRotationModifier.h"
#include "engine/particle/NiPSysSpawnModifier.h"
#include "engine/particle/NiPSysSphereEmitter.h"
#include "engine/particle/NiPSysSphericalCollider.h"
#include "engine/particle/NiPSysTurbulenceFieldModifier.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiPSysVortexFieldModifier.h"
#include "engine/particle/NiParticleSystem.h"

#include <iterator>

namespace {

// The registration order files and tools rely on. A class that is built fills in its row.
constexpr NiCoreClassEntry kClasses[] = {
    {"NiMeshParticleSystem", NiMeshParticleSystem::CreateObject},
    {"NiMeshPSysData", NiMeshPSysData::CreateObject},
    {"NiParticleSystem", NiParticleSystem::CreateObject},
    {"NiPSysAirFieldAirFrictionCtlr", NiPSysAirFieldAirFrictionCtlr::CreateObject},
    {"NiPSysAirFieldInheritVelocityCtlr", NiPSysAirFieldInheritVelocityCtlr::CreateObject},
    {"NiPSysAirFieldModifier", NiPSysAirFieldModifier::CreateObject},
    {"NiPSysAirFieldSpreadCtlr", NiPSysAirFieldSpreadCtlr::CreateObject},
    {"NiPSysAgeDeathModifier", NiPSysAgeDeathModifier::CreateObject},
    {"NiPSysBombModifier", NiPSysBombModifier::CreateObject},
    {"NiPSysBoundUpdateModifier", NiPSysBoundUpdateModifier::CreateObject},
    {"NiPSysBoxEmitter", NiPSysBoxEmitter::CreateObject},
    {"NiPSysColliderManager", NiPSysColliderManager::CreateObject},
    {"NiPSysColorModifier", NiPSysColorModifier::CreateObject},
    {"NiPSysCylinderEmitter", NiPSysCylinderEmitter::CreateObject},
    {"NiPSysData", NiPSysData::CreateObject},
    {"NiPSysDragFieldModifier", NiPSysDragFieldModifier::CreateObject},
    {"NiPSysDragModifier", NiPSysDragModifier::CreateObject},
    {"NiPSysEmitterCtlr", NiPSysEmitterCtlr::CreateObject},
    {"NiPSysEmitterCtlrData", NiPSysEmitterCtlrData::CreateObject},
    {"NiPSysEmitterDeclinationCtlr", NiPSysEmitterDeclinationCtlr::CreateObject},
    {"NiPSysEmitterDeclinationVarCtlr", NiPSysEmitterDeclinationVarCtlr::CreateObject},
    {"NiPSysEmitterInitialRadiusCtlr", NiPSysEmitterInitialRadiusCtlr::CreateObject},
    {"NiPSysEmitterLifeSpanCtlr", NiPSysEmitterLifeSpanCtlr::CreateObject},
    {"NiPSysEmitterPlanarAngleCtlr", NiPSysEmitterPlanarAngleCtlr::CreateObject},
    {"NiPSysEmitterPlanarAngleVarCtlr", NiPSysEmitterPlanarAngleVarCtlr::CreateObject},
    {"NiPSysEmitterSpeedCtlr", NiPSysEmitterSpeedCtlr::CreateObject},
    {"NiPSysFieldAttenuationCtlr", NiPSysFieldAttenuationCtlr::CreateObject},
    {"NiPSysFieldMagnitudeCtlr", NiPSysFieldMagnitudeCtlr::CreateObject},
    {"NiPSysFieldMaxDistanceCtlr", NiPSysFieldMaxDistanceCtlr::CreateObject},
    {"NiPSysGravityModifier", NiPSysGravityModifier::CreateObject},
    {"NiPSysGravityFieldModifier", NiPSysGravityFieldModifier::CreateObject},
    {"NiPSysGravityStrengthCtlr", NiPSysGravityStrengthCtlr::CreateObject},
    {"NiPSysGrowFadeModifier", NiPSysGrowFadeModifier::CreateObject},
    {"NiPSysInitialRotAngleCtlr", NiPSysInitialRotAngleCtlr::CreateObject},
    {"NiPSysInitialRotAngleVarCtlr", NiPSysInitialRotAngleVarCtlr::CreateObject},
    {"NiPSysInitialRotSpeedCtlr", NiPSysInitialRotSpeedCtlr::CreateObject},
    {"NiPSysInitialRotSpeedVarCtlr", NiPSysInitialRotSpeedVarCtlr::CreateObject},
    {"NiPSysMeshEmitter", NiPSysMeshEmitter::CreateObject},
    {"NiPSysMeshUpdateModifier", NiPSysMeshUpdateModifier::CreateObject},
    {"NiPSysModifierActiveCtlr", NiPSysModifierActiveCtlr::CreateObject},
    {"NiPSysPlanarCollider", NiPSysPlanarCollider::CreateObject},
    {"NiPSysPositionModifier", NiPSysPositionModifier::CreateObject},
    {"NiPSysRadialFieldModifier", NiPSysRadialFieldModifier::CreateObject},
    {"NiPSysResetOnLoopCtlr", NiPSysResetOnLoopCtlr::CreateObject},
    {"NiPSysRotationModifier", NiPSysRotationModifier::CreateObject},
    {"NiPSysSpawnModifier", NiPSysSpawnModifier::CreateObject},
    {"NiPSysSphereEmitter", NiPSysSphereEmitter::CreateObject},
    {"NiPSysSphericalCollider", NiPSysSphericalCollider::CreateObject},
    {"NiPSysTurbulenceFieldModifier", NiPSysTurbulenceFieldModifier::CreateObject},
    {"NiPSysUpdateCtlr", NiPSysUpdateCtlr::CreateObject},
    {"NiPSysVortexFieldModifier", NiPSysVortexFieldModifier::CreateObject},
};
// Stops the build when a row is added or dropped without changing this number, so an accidental
// edit of the table is noticed. It checks the count only, not the order or the spelling of the
// names.
static_assert(std::size(kClasses) == 51, "the library registers 51 class names");

// A flag and not a counter: after two startups, a single shutdown takes the library down.
bool s_bStarted = false;

} // namespace

// Gives out the table itself, which has static storage: the caller must not free it, and it stays
// valid for the whole run. It does not depend on the startup, so the list can be read before it or
// after a shutdown. The rows come in registration order, and count is overwritten whatever it
// held.
const NiCoreClassEntry* NiParticleLibraryClasses(unsigned int& count)
{
    count = static_cast<unsigned int>(std::size(kClasses));
    return kClasses;
}

// Registers the rows in table order. A second call returns at once, so no name is registered
// twice; after a shutdown the call does the full work again.
void NiParticleLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    // Runs before the registration, so the names exist by the time the stream can create an
    // emitter controller through this table. The shutdown releases them again.
    NiPSysEmitterCtlr::CreateInterpolatorNames();
    for (const NiCoreClassEntry& entry : kClasses) {
        // A row may have a name without a creation function; it still counts in the table but is
        // not registered.
        if (entry.m_pfnCreate) {
            NifStream::RegisterStreamableClass(entry.m_pcName, entry.m_pfnCreate);
        }
    }
}

// Undoes the startup and does nothing unless one came before. The sequence startup, shutdown,
// shutdown releases the names once, because the second shutdown finds the flag already cleared.
void NiParticleLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    // Comes before the registry test, so the names are released even when the registry is already
    // gone.
    NiPSysEmitterCtlr::ReleaseInterpolatorNames();
    // At program end the stream's registry may be torn down before this library. There is then
    // nothing to remove, and the flag is already cleared, so the library counts as stopped on this
    // path too.
    if (!NifStream::RegistryExists()) {
        return;
    }
    // Removal goes by name alone and covers the same table as the startup, so a new row needs no
    // separate entry here.
    for (const NiCoreClassEntry& entry : kClasses) {
        NifStream::UnregisterStreamableClass(entry.m_pcName);
    }
}

// Reports the flag, which the startup sets before it registers anything and the shutdown clears
// before it removes anything. Code called from within either one therefore sees the new state
// already.
bool NiParticleLibraryIsStarted()
{
    return s_bStarted;
}
