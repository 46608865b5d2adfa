#pragma once
// The seven controllers of emitter settings. Each accepts as its modifier only a NiPSysEmitter (or a
// subclass) and animates one field; the variations of speed, radius and life span and the initial
// colour have no controller.
//
//   NiPSysEmitterSpeedCtlr           "Speed"
//   NiPSysEmitterDeclinationCtlr     "Declination"
//   NiPSysEmitterDeclinationVarCtlr  "Declination Variation"
//   NiPSysEmitterPlanarAngleCtlr     "Planar Angle"
//   NiPSysEmitterPlanarAngleVarCtlr  "Planar Angle Variation"
//   NiPSysEmitterInitialRadiusCtlr   "Initial Radius"
//   NiPSysEmitterLifeSpanCtlr        "Life Span"

#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysFloatFieldCtlr.h"

NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterSpeedCtlr, NiPSysEmitter, &NiPSysEmitter::GetSpeed, &NiPSysEmitter::SetSpeed);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterDeclinationCtlr, NiPSysEmitter, &NiPSysEmitter::GetDeclination,
                           &NiPSysEmitter::SetDeclination);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterDeclinationVarCtlr, NiPSysEmitter, &NiPSysEmitter::GetDeclinationVar,
                           &NiPSysEmitter::SetDeclinationVar);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterPlanarAngleCtlr, NiPSysEmitter, &NiPSysEmitter::GetPlanarAngle,
                           &NiPSysEmitter::SetPlanarAngle);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterPlanarAngleVarCtlr, NiPSysEmitter, &NiPSysEmitter::GetPlanarAngleVar,
                           &NiPSysEmitter::SetPlanarAngleVar);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterInitialRadiusCtlr, NiPSysEmitter, &NiPSysEmitter::GetInitialRadius,
                           &NiPSysEmitter::SetInitialRadius);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysEmitterLifeSpanCtlr, NiPSysEmitter, &NiPSysEmitter::GetLifeSpan,
                           &NiPSysEmitter::SetLifeSpan);
