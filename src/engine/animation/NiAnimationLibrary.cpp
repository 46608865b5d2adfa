/*
 * Brings the animation classes into the engine's streaming system and takes them out again. One
 * constant table drives both directions: registration hands each name and its creation function to
 * NifStream, and removal walks the same names. Start-up adds the post-load conversion, the two
 * sequence key names and the morpher task pool, and shutdown undoes each of these. A single flag
 * guards the pair, so the two must alternate to have any effect, and a start-up after a shutdown
 * runs in full again.
 */
#include "engine/animation/controllers/NiAlphaController.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/interpolators/NiBSplineBasisData.h"
#include "engine/animation/interpolators/NiBSplineColorInterpolator.h"
#include "engine/animation/interpolators/NiBSplineCompColorInterpolator.h"
#include "engine/animation/interpolators/NiBSplineCompFloatInterpolator.h"
#include "engine/animation/interpolators/NiBSplineCompPoint3Interpolator.h"
#include "engine/animation/interpolators/NiBSplineCompTransformInterpolator.h"
#include "engine/animation/interpolators/NiBSplineData.h"
#include "engine/animation/interpolators/NiBSplineFloatInterpolator.h"
#include "engine/animation/interpolators/NiBSplinePoint3Interpolator.h"
#include "engine/animation/interpolators/NiBSplineTransformInterpolator.h"
#include "engine/animation/interpolators/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/interpolators/NiBlendBoolInterpolator.h"
#include "engine/animation/interpolators/NiBlendColorInterpolator.h"
#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiBlendPoint3Interpolator.h"
#include "engine/animation/interpolators/NiBlendQuaternionInterpolator.h"
#include "engine/animation/interpolators/NiBlendTransformInterpolator.h"
#include "engine/animation/controllers/NiBoneLODController.h"
#include "engine/animation/keys/NiBoolData.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/interpolators/NiBoolTimelineInterpolator.h"
#include "engine/animation/keys/NiColorData.h"
#include "engine/animation/controllers/NiColorExtraDataController.h"
#include "engine/animation/interpolators/NiColorInterpolator.h"
#include "engine/animation/sequences/NiControllerManager.h"
#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/controllers/NiFlipController.h"
#include "engine/animation/keys/NiFloatData.h"
#include "engine/animation/controllers/NiFloatExtraDataController.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiFloatsExtraDataController.h"
#include "engine/animation/controllers/NiFloatsExtraDataPoint3Controller.h"
#include "engine/animation/controllers/NiGeomMorpherController.h"
#include "engine/animation/controllers/NiGeomMorpherTaskPool.h"
#include "engine/animation/controllers/NiLightColorController.h"
#include "engine/animation/controllers/NiLightDimmerController.h"
#include "engine/animation/controllers/NiLookAtController.h"
#include "engine/animation/interpolators/NiLookAtInterpolator.h"
#include "engine/animation/controllers/NiMaterialColorController.h"
#include "engine/animation/controllers/NiMorphData.h"
#include "engine/animation/controllers/NiMultiTargetTransformController.h"
#include "engine/animation/controllers/NiOldControllerConversion.h"
#include "engine/animation/controllers/NiPathController.h"
#include "engine/animation/interpolators/NiPathInterpolator.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/animation/keys/NiPosData.h"
#include "engine/animation/interpolators/NiQuaternionInterpolator.h"
#include "engine/animation/controllers/NiRollController.h"
#include "engine/animation/keys/NiRotData.h"
#include "engine/animation/sequences/NiStringPalette.h"
#include "engine/animation/sequences/NiTextKeyExtraData.h"
#include "engine/animation/controllers/NiTextureTransformController.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/controllers/NiVisController.h"

#include <iterator>

namespace {

// Changed before the work begins in both start-up and shutdown, so a nested call of the same
// function returns at once instead of repeating the steps. It therefore says that start-up was
// entered, not that each step has finished.
bool s_bStarted = false;
// Both handles are filled by start-up and emptied by shutdown. The accessors below return
// references to them, so they must stay at file level.
NiSharedString s_kStartKeyText;
NiSharedString s_kEndKeyText;

// The text is the name under which the class is registered, the function makes the object for it.
// A name is what ties stored data to a class, so changing one changes which data can be loaded.
// Several names may share a function, as NiBoolData and NiVisData do, but each name stands here
// once. A new streamable class needs just one entry: counting, registration and removal all follow
// the table.
const NiCoreClassEntry ANIMATION_CLASSES[] = {
    {"NiAlphaController", NiAlphaController::CreateObject},
    {"NiBSplineBasisData", NiBSplineBasisData::CreateObject},
    {"NiBSplineData", NiBSplineData::CreateObject},
    {"NiBSplineColorInterpolator", NiBSplineColorInterpolator::CreateObject},
    {"NiBSplineCompColorInterpolator", NiBSplineCompColorInterpolator::CreateObject},
    {"NiBSplineCompFloatInterpolator", NiBSplineCompFloatInterpolator::CreateObject},
    {"NiBSplineCompPoint3Interpolator", NiBSplineCompPoint3Interpolator::CreateObject},
    {"NiBSplineCompTransformInterpolator", NiBSplineCompTransformInterpolator::CreateObject},
    {"NiBSplineFloatInterpolator", NiBSplineFloatInterpolator::CreateObject},
    {"NiBSplinePoint3Interpolator", NiBSplinePoint3Interpolator::CreateObject},
    {"NiBSplineTransformInterpolator", NiBSplineTransformInterpolator::CreateObject},
    {"NiBlendAccumTransformInterpolator", NiBlendAccumTransformInterpolator::CreateObject},
    {"NiBlendBoolInterpolator", NiBlendBoolInterpolator::CreateObject},
    {"NiBlendColorInterpolator", NiBlendColorInterpolator::CreateObject},
    {"NiBlendFloatInterpolator", NiBlendFloatInterpolator::CreateObject},
    {"NiBlendPoint3Interpolator", NiBlendPoint3Interpolator::CreateObject},
    {"NiBlendQuaternionInterpolator", NiBlendQuaternionInterpolator::CreateObject},
    {"NiBlendTransformInterpolator", NiBlendTransformInterpolator::CreateObject},
    {"NiBoneLODController", NiBoneLODController::CreateObject},
    {"NiBoolData", NiBoolData::CreateObject},
    {"NiBoolInterpolator", NiBoolInterpolator::CreateObject},
    {"NiBoolTimelineInterpolator", NiBoolTimelineInterpolator::CreateObject},
    {"NiColorData", NiColorData::CreateObject},
    {"NiColorExtraDataController", NiColorExtraDataController::CreateObject},
    {"NiColorInterpolator", NiColorInterpolator::CreateObject},
    {"NiControllerManager", NiControllerManager::CreateObject},
    {"NiControllerSequence", NiControllerSequence::CreateObject},
    {"NiFlipController", NiFlipController::CreateObject},
    {"NiFloatData", NiFloatData::CreateObject},
    {"NiFloatExtraDataController", NiFloatExtraDataController::CreateObject},
    {"NiFloatInterpolator", NiFloatInterpolator::CreateObject},
    {"NiFloatsExtraDataController", NiFloatsExtraDataController::CreateObject},
    {"NiFloatsExtraDataPoint3Controller", NiFloatsExtraDataPoint3Controller::CreateObject},
    {"NiGeomMorpherController", NiGeomMorpherController::CreateObject},
    {"NiKeyframeController", NiTransformController::CreateObject},
    {"NiKeyframeData", NiTransformData::CreateObject},
    {"NiLightColorController", NiLightColorController::CreateObject},
    {"NiLightDimmerController", NiLightDimmerController::CreateObject},
    {"NiLookAtController", NiLookAtController::CreateObject},
    {"NiLookAtInterpolator", NiLookAtInterpolator::CreateObject},
    {"NiMaterialColorController", NiMaterialColorController::CreateObject},
    {"NiMorphData", NiMorphData::CreateObject},
    {"NiMultiTargetTransformController", NiMultiTargetTransformController::CreateObject},
    {"NiPathController", NiPathController::CreateObject},
    {"NiPathInterpolator", NiPathInterpolator::CreateObject},
    {"NiPoint3Interpolator", NiPoint3Interpolator::CreateObject},
    {"NiPosData", NiPosData::CreateObject},
    {"NiQuaternionInterpolator", NiQuaternionInterpolator::CreateObject},
    {"NiRollController", NiRollController::CreateObject},
    {"NiRotData", NiRotData::CreateObject},
    {"NiStringPalette", NiStringPalette::CreateObject},
    {"NiTextKeyExtraData", NiTextKeyExtraData::CreateObject},
    {"NiTextureTransformController", NiTextureTransformController::CreateObject},
    {"NiTransformController", NiTransformController::CreateObject},
    {"NiTransformData", NiTransformData::CreateObject},
    {"NiTransformInterpolator", NiTransformInterpolator::CreateObject},
    {"NiVisController", NiVisController::CreateObject},
    {"NiVisData", NiBoolData::CreateObject},
};

} // namespace

// Gives read access to the table without copying it. The array is constant and lives as long as
// the program, so the caller must not free it, and the pointer is valid before start-up and after
// shutdown as well.
const NiCoreClassEntry* NiAnimationLibraryClasses(unsigned int& count)
{
    // Taken from the array's own size, so adding or removing an entry needs no second edit.
    // Whatever the caller had in count is overwritten.
    count = static_cast<unsigned int>(std::size(ANIMATION_CLASSES));
    return ANIMATION_CLASSES;
}

// Does not look at the started flag, so a direct call registers the classes whether or not the
// library has been started. Start-up calls it once per run.
void NiAnimationLibraryRegisterClasses()
{
    for (const NiCoreClassEntry& entry : ANIMATION_CLASSES) {
        NifStream::RegisterStreamableClass(entry.m_pcName, entry.m_pfnCreate);
    }
}

// Works by name alone; the creation functions are not needed for removal. Like its counterpart it
// ignores the started flag and does not test for the registry itself, which is why shutdown does
// that before calling it.
void NiAnimationLibraryUnregisterClasses()
{
    for (const NiCoreClassEntry& entry : ANIMATION_CLASSES) {
        NifStream::UnregisterStreamableClass(entry.m_pcName);
    }
}

// The registry must exist by now, because registration runs without testing for it. Every step
// here has its reverse in shutdown, so a step added to one belongs in the other as well.
void NiAnimationLibraryStartup()
{
    // A second call must not go further: it would register each class and add the conversion
    // callback again.
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    NiAnimationLibraryRegisterClasses();
    // Shutdown removes the callback by passing the same function, so both places must name the
    // same one.
    NifStream::AddPostLoadCallback(ConvertOldControllersAfterLoad);
    s_kStartKeyText = NiSharedString("start");
    s_kEndKeyText = NiSharedString("end");
    NiGeomMorpherTaskPool::CreateInstance();
}

// Can run after the class registry is gone: only the registry part is skipped then, while the
// names and the task pool are still released.
void NiAnimationLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    // Covers both the class names and the post-load callback, since both are taken out through
    // NifStream. The release steps below stay outside the test because they must happen either
    // way.
    if (NifStream::RegistryExists()) {
        NiAnimationLibraryUnregisterClasses();
        NifStream::RemovePostLoadCallback(ConvertOldControllersAfterLoad);
    }
    // Assigning an empty handle lets go of the text now; otherwise these static objects would hold
    // it until their destructors run at program exit.
    s_kStartKeyText = NiSharedString();
    s_kEndKeyText = NiSharedString();
    NiGeomMorpherTaskPool::DestroyInstance();
}

// The reference is to the static handle itself, so one kept by a caller follows later changes: it
// reads as null after shutdown and as the key again after a new start-up. Copy the handle to keep
// the text.
const NiSharedString& NiAnimationLibraryStartKeyText()
{
    return s_kStartKeyText;
}

const NiSharedString& NiAnimationLibraryEndKeyText()
{
    return s_kEndKeyText;
}

// Already true while start-up is still running and already false while shutdown is, because the
// flag changes first in both.
bool NiAnimationLibraryIsStarted()
{
    return s_bStarted;
}
