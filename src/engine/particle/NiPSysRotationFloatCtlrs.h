#pragma once
// The four controllers of the rotation modifier's spawn settings. Each accepts as its modifier only a
// NiPSysRotationModifier (or a subclass).
//
//   NiPSysInitialRotSpeedCtlr     "Initial Rotation Speed"
//   NiPSysInitialRotSpeedVarCtlr  "Initial Rotation Speed Variation"
//   NiPSysInitialRotAngleCtlr     "Initial Rotation Angle"
//   NiPSysInitialRotAngleVarCtlr  "Initial Rotation Angle Variation"

#include "engine/particle/NiPSysFloatFieldCtlr.h"
#include "engine/particle/NiPSysRotationModifier.h"

NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysInitialRotSpeedCtlr, NiPSysRotationModifier,
                           &NiPSysRotationModifier::GetInitialRotSpeed, &NiPSysRotationModifier::SetInitialRotSpeed);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysInitialRotSpeedVarCtlr, NiPSysRotationModifier,
                           &NiPSysRotationModifier::GetInitialRotSpeedVar,
                           &NiPSysRotationModifier::SetInitialRotSpeedVar);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysInitialRotAngleCtlr, NiPSysRotationModifier,
                           &NiPSysRotationModifier::GetInitialRotAngle, &NiPSysRotationModifier::SetInitialRotAngle);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysInitialRotAngleVarCtlr, NiPSysRotationModifier,
                           &NiPSysRotationModifier::GetInitialRotAngleVar,
                           &NiPSysRotationModifier::SetInitialRotAngleVar);
