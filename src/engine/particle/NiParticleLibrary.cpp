#include "engine/particle/NiParticleLibrary.h"

#include "engine/main/NifStream.h"
#include "engine/particle/NiPSysAgeDeathModifier.h"
#include "engine/particle/NiPSysBoxEmitter.h"
#include "engine/particle/NiPSysColorModifier.h"
#include "engine/particle/NiPSysCylinderEmitter.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysGrowFadeModifier.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysResetOnLoopCtlr.h"
#include "engine/particle/NiPSysRotationModifier.h"
#include "engine/particle/NiPSysSpawnModifier.h"
#include "engine/particle/NiPSysSphereEmitter.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiParticleSystem.h"

#include <iterator>

namespace {

// The registration order files and tools rely on. A class that is built fills in its row.
constexpr NiCoreClassEntry kClasses[] = {
    {"NiMeshParticleSystem", nullptr},
    {"NiMeshPSysData", nullptr},
    {"NiParticleSystem", NiParticleSystem::CreateObject},
    {"NiPSysAirFieldAirFrictionCtlr", nullptr},
    {"NiPSysAirFieldInheritVelocityCtlr", nullptr},
    {"NiPSysAirFieldModifier", nullptr},
    {"NiPSysAirFieldSpreadCtlr", nullptr},
    {"NiPSysAgeDeathModifier", NiPSysAgeDeathModifier::CreateObject},
    {"NiPSysBombModifier", nullptr},
    {"NiPSysBoundUpdateModifier", nullptr},
    {"NiPSysBoxEmitter", NiPSysBoxEmitter::CreateObject},
    {"NiPSysColliderManager", nullptr},
    {"NiPSysColorModifier", NiPSysColorModifier::CreateObject},
    {"NiPSysCylinderEmitter", NiPSysCylinderEmitter::CreateObject},
    {"NiPSysData", NiPSysData::CreateObject},
    {"NiPSysDragFieldModifier", nullptr},
    {"NiPSysDragModifier", nullptr},
    {"NiPSysEmitterCtlr", nullptr},
    {"NiPSysEmitterCtlrData", nullptr},
    {"NiPSysEmitterDeclinationCtlr", nullptr},
    {"NiPSysEmitterDeclinationVarCtlr", nullptr},
    {"NiPSysEmitterInitialRadiusCtlr", nullptr},
    {"NiPSysEmitterLifeSpanCtlr", nullptr},
    {"NiPSysEmitterPlanarAngleCtlr", nullptr},
    {"NiPSysEmitterPlanarAngleVarCtlr", nullptr},
    {"NiPSysEmitterSpeedCtlr", nullptr},
    {"NiPSysFieldAttenuationCtlr", nullptr},
    {"NiPSysFieldMagnitudeCtlr", nullptr},
    {"NiPSysFieldMaxDistanceCtlr", nullptr},
    {"NiPSysGravityModifier", nullptr},
    {"NiPSysGravityFieldModifier", nullptr},
    {"NiPSysGravityStrengthCtlr", nullptr},
    {"NiPSysGrowFadeModifier", NiPSysGrowFadeModifier::CreateObject},
    {"NiPSysInitialRotAngleCtlr", nullptr},
    {"NiPSysInitialRotAngleVarCtlr", nullptr},
    {"NiPSysInitialRotSpeedCtlr", nullptr},
    {"NiPSysInitialRotSpeedVarCtlr", nullptr},
    {"NiPSysMeshEmitter", nullptr},
    {"NiPSysMeshUpdateModifier", nullptr},
    {"NiPSysModifierActiveCtlr", nullptr},
    {"NiPSysPlanarCollider", nullptr},
    {"NiPSysPositionModifier", NiPSysPositionModifier::CreateObject},
    {"NiPSysRadialFieldModifier", nullptr},
    {"NiPSysResetOnLoopCtlr", NiPSysResetOnLoopCtlr::CreateObject},
    {"NiPSysRotationModifier", NiPSysRotationModifier::CreateObject},
    {"NiPSysSpawnModifier", NiPSysSpawnModifier::CreateObject},
    {"NiPSysSphereEmitter", NiPSysSphereEmitter::CreateObject},
    {"NiPSysSphericalCollider", nullptr},
    {"NiPSysTurbulenceFieldModifier", nullptr},
    {"NiPSysUpdateCtlr", NiPSysUpdateCtlr::CreateObject},
    {"NiPSysVortexFieldModifier", nullptr},
};
static_assert(std::size(kClasses) == 51, "the library registers 51 class names");

bool s_bStarted = false;

} // namespace

const NiCoreClassEntry* NiParticleLibraryClasses(unsigned int& count)
{
    count = static_cast<unsigned int>(std::size(kClasses));
    return kClasses;
}

void NiParticleLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    for (const NiCoreClassEntry& entry : kClasses) {
        if (entry.m_pfnCreate) {
            NifStream::RegisterStreamableClass(entry.m_pcName, entry.m_pfnCreate);
        }
    }
}

void NiParticleLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    if (!NifStream::RegistryExists()) {
        return;
    }
    for (const NiCoreClassEntry& entry : kClasses) {
        NifStream::UnregisterStreamableClass(entry.m_pcName);
    }
}

bool NiParticleLibraryIsStarted()
{
    return s_bStarted;
}
