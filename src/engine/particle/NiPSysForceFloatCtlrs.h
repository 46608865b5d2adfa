#pragma once
// The seven controllers of force and field settings. Each accepts as its modifier only the class
// named (or a subclass).
//
//   NiPSysGravityStrengthCtlr           NiPSysGravityModifier   "Strength"
//   NiPSysFieldMagnitudeCtlr            NiPSysFieldModifier     "Magnitude"
//   NiPSysFieldAttenuationCtlr          NiPSysFieldModifier     "Attenuation"
//   NiPSysFieldMaxDistanceCtlr          NiPSysFieldModifier     "Max Distance" (the square is kept too)
//   NiPSysAirFieldAirFrictionCtlr       NiPSysAirFieldModifier  "AirFriction", clamped to [0, 1]
//   NiPSysAirFieldInheritVelocityCtlr   NiPSysAirFieldModifier  "Inherit Velocity", clamped to [0, 1]
//   NiPSysAirFieldSpreadCtlr            NiPSysAirFieldModifier  "Spread", clamped to [0, 1]

#include "engine/particle/NiPSysAirFieldModifier.h"
#include "engine/particle/NiPSysFieldModifier.h"
#include "engine/particle/NiPSysFloatFieldCtlr.h"
#include "engine/particle/NiPSysGravityModifier.h"

NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysGravityStrengthCtlr, NiPSysGravityModifier, &NiPSysGravityModifier::GetStrength,
                           &NiPSysGravityModifier::SetStrength);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysFieldMagnitudeCtlr, NiPSysFieldModifier, &NiPSysFieldModifier::GetMagnitude,
                           &NiPSysFieldModifier::SetMagnitude);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysFieldAttenuationCtlr, NiPSysFieldModifier, &NiPSysFieldModifier::GetAttenuation,
                           &NiPSysFieldModifier::SetAttenuation);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysFieldMaxDistanceCtlr, NiPSysFieldModifier, &NiPSysFieldModifier::GetMaxDistance,
                           &NiPSysFieldModifier::SetMaxDistance);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysAirFieldAirFrictionCtlr, NiPSysAirFieldModifier,
                           &NiPSysAirFieldModifier::GetAirFriction, &NiPSysAirFieldModifier::SetAirFriction, true);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysAirFieldInheritVelocityCtlr, NiPSysAirFieldModifier,
                           &NiPSysAirFieldModifier::GetInheritVelocity, &NiPSysAirFieldModifier::SetInheritVelocity,
                           true);
NI_PSYS_DECLARE_FLOAT_CTLR(NiPSysAirFieldSpreadCtlr, NiPSysAirFieldModifier, &NiPSysAirFieldModifier::GetSpread,
                           &NiPSysAirFieldModifier::SetSpread, true);
