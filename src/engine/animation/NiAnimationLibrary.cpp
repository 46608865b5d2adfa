#include "engine/animation/NiAnimationLibrary.h"

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolTimelineInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiGeomMorpherTaskPool.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiVisController.h"

#include <iterator>

namespace {

bool s_bStarted = false;

const NiCoreClassEntry ANIMATION_CLASSES[] = {
    {"NiAlphaController", NiAlphaController::CreateObject},
    {"NiBlendAccumTransformInterpolator", NiBlendAccumTransformInterpolator::CreateObject},
    {"NiBlendBoolInterpolator", NiBlendBoolInterpolator::CreateObject},
    {"NiBlendColorInterpolator", NiBlendColorInterpolator::CreateObject},
    {"NiBlendFloatInterpolator", NiBlendFloatInterpolator::CreateObject},
    {"NiBlendPoint3Interpolator", NiBlendPoint3Interpolator::CreateObject},
    {"NiBlendQuaternionInterpolator", NiBlendQuaternionInterpolator::CreateObject},
    {"NiBlendTransformInterpolator", NiBlendTransformInterpolator::CreateObject},
    {"NiBoolData", NiBoolData::CreateObject},
    {"NiBoolInterpolator", NiBoolInterpolator::CreateObject},
    {"NiBoolTimelineInterpolator", NiBoolTimelineInterpolator::CreateObject},
    {"NiColorData", NiColorData::CreateObject},
    {"NiColorInterpolator", NiColorInterpolator::CreateObject},
    {"NiFloatData", NiFloatData::CreateObject},
    {"NiFloatInterpolator", NiFloatInterpolator::CreateObject},
    {"NiMultiTargetTransformController", NiMultiTargetTransformController::CreateObject},
    {"NiPoint3Interpolator", NiPoint3Interpolator::CreateObject},
    {"NiPosData", NiPosData::CreateObject},
    {"NiQuaternionInterpolator", NiQuaternionInterpolator::CreateObject},
    {"NiRollController", NiRollController::CreateObject},
    {"NiRotData", NiRotData::CreateObject},
    {"NiStringPalette", NiStringPalette::CreateObject},
    {"NiTextKeyExtraData", NiTextKeyExtraData::CreateObject},
    {"NiTextureTransformController", NiTextureTransformController::CreateObject},
    {"NiTransformData", NiTransformData::CreateObject},
    {"NiTransformInterpolator", NiTransformInterpolator::CreateObject},
    {"NiVisController", NiVisController::CreateObject},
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
    }
    NiGeomMorpherTaskPool::DestroyInstance();
}

bool NiAnimationLibraryIsStarted()
{
    return s_bStarted;
}
