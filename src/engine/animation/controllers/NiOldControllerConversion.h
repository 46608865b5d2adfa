#pragma once
// Rebuilds the self-contained look-at, roll and path controllers of files older than 10.1.0.104
// into the interpolator form: a NiTransformController driving a NiLookAtInterpolator or a
// NiPathInterpolator. The animation library's start-up installs ConvertOldControllersAfterLoad as a
// post-load step of NifStream; newer files are never touched.
//
// The trap: a roll controller only survives when a look-at controller listed before it on the
// same object has already been converted; otherwise it is dropped. Old controllers are removed
// from their targets and die with their last reference.

#include <cstdint>

class NifStream;
class NiObject;
class NiObjectNET;
class NiTimeController;

// The post-load step: nothing for files of 10.1.0.104 or later or without an object.
void ConvertOldControllersAfterLoad(NifStream& stream, NiObject* topObject);
// Converts the controllers of `object` (a NiAVObject; anything else is left alone) and, for a node,
// of every child below it.
void ConvertOldControllers(NiObjectNET* object);
// Anim type, cycle type, play-backwards and active flags, frequency and key times (not the phase).
void CopyOldControllerTiming(const NiTimeController& from, NiTimeController& to);
