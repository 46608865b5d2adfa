#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineColorInterpolator.h"
#include "engine/animation/NiBSplineCompColorInterpolator.h"
#include "engine/animation/NiBSplineCompFloatInterpolator.h"
#include "engine/animation/NiBSplineCompPoint3Interpolator.h"
#include "engine/animation/NiBSplineCompTransformInterpolator.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiBSplineFloatInterpolator.h"
#include "engine/animation/NiBSplinePoint3Interpolator.h"
#include "engine/animation/NiBSplineTransformInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolTimelineInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiColorExtraDataController.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatsExtraDataController.h"
#include "engine/animation/NiFloatsExtraDataPoint3Controller.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiGeomMorpherTaskPool.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiLightDimmerController.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiOldControllerConversion.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiVisController.h"

#include <iterator>

namespace {

bool s_bStarted = false;
NiSharedString s_kStartKeyText;
NiSharedString s_kEndKeyText;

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

const NiCoreClassEntry* NiAnimationLibraryClasses(unsigned int& count)
{
    count = static_cast<unsigned int>(std::size(ANIMATION_CLASSES));
    return ANIMATION_CLASSES;
}

void NiAnimationLibraryRegisterClasses()
{
    for (const NiCoreClassEntry& entry : ANIMATION_CLASSES) {
        NifStream::RegisterStreamableClass(entry.m_pcName, entry.m_pfnCreate);
    }
}

void NiAnimationLibraryUnregisterClasses()
{
    for (const NiCoreClassEntry& entry : ANIMATION_CLASSES) {
        NifStream::UnregisterStreamableClass(entry.m_pcName);
    }
}

void NiAnimationLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    NiAnimationLibraryRegisterClasses();
    NifStream::AddPostLoadCallback(ConvertOldControllersAfterLoad);
    s_kStartKeyText = NiSharedString("start");
    s_kEndKeyText = NiSharedString("end");
    NiGeomMorpherTaskPool::CreateInstance();
}

void NiAnimationLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    if (NifStream::RegistryExists()) {
        NiAnimationLibraryUnregisterClasses();
        NifStream::RemovePostLoadCallback(ConvertOldControllersAfterLoad);
    }
    s_kStartKeyText = NiSharedString();
    s_kEndKeyText = NiSharedString();
    NiGeomMorpherTaskPool::DestroyInstance();
}

const NiSharedString& NiAnimationLibraryStartKeyText()
{
    return s_kStartKeyText;
}

const NiSharedString& NiAnimationLibraryEndKeyText()
{
    return s_kEndKeyText;
}

bool NiAnimationLibraryIsStarted()
{
    return s_bStarted;
}
