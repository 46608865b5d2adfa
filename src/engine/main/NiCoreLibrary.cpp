#include "engine/main/NiCoreLibrary.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiSharedString.h"
#include "engine/main/NiPointArrays.h"

#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiAlphaAccumulator.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBSPNode.h"
#include "engine/main/NiBillboardNode.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiDefaultAVObjectPalette.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDitherProperty.h"
#include "engine/main/NiErrorPixelData.h"
#include "engine/main/NiExtraData.h"
#include "engine/main/NiFastSqrtTable.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiImageLoader.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiIntegersExtraData.h"
#include "engine/main/NiLODNode.h"
#include "engine/main/NiLines.h"
#include "engine/main/NiLinesData.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiMaterialLibrary.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPalette.h"
#include "engine/main/NiParticles.h"
#include "engine/main/NiParticlesData.h"
#include "engine/main/NiPersistentSrcTextureRendererData.h"
#include "engine/main/NiPixelFormat.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiRangeLODData.h"
#include "engine/main/NiRenderListProcessor.h"
#include "engine/main/NiRenderView.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiRendererSpecificProperty.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiScreenGeometry.h"
#include "engine/main/NiScreenGeometryData.h"
#include "engine/main/NiScreenLODData.h"
#include "engine/main/NiScreenPolygon.h"
#include "engine/main/NiScreenSpaceCamera.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiShadeProperty.h"
#include "engine/main/NiShaderIndexTables.h"
#include "engine/main/NiShaderMappingTable.h"
#include "engine/main/NiSharedStringTable.h"
#include "engine/main/NiSingleShaderMaterialLibrary.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSortAdjustNode.h"
#include "engine/main/NiSourceCubeMap.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiSpecularProperty.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiStringsExtraData.h"
#include "engine/main/NiSwitchNode.h"
#include "engine/main/NiSwitchStringExtraData.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiTriStripsData.h"
#include "engine/main/NiVectorExtraData.h"
#include "engine/main/NiVertWeightsExtraData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiNodePool.h"

#include <iterator>

namespace {

bool s_bStarted = false;

const NiCoreClassEntry CORE_CLASSES[] = {
    {"NiAdditionalGeometryData", NiAdditionalGeometryData::CreateObject},
    {"NiAlphaAccumulator", NiAlphaAccumulator::CreateObject},
    {"NiAlphaProperty", NiAlphaProperty::CreateObject},
    {"NiAmbientLight", NiAmbientLight::CreateObject},
    {"NiAutoNormalParticles", NiParticles::CreateObject},
    {"NiAutoNormalParticlesData", NiParticlesData::CreateObject},
    {"NiBillboardNode", NiBillboardNode::CreateObject},
    {"NiBinaryExtraData", NiBinaryExtraData::CreateObject},
    {"NiBooleanExtraData", NiBooleanExtraData::CreateObject},
    {"NiBSPNode", NiBSPNode::CreateObject},
    {"NiCamera", NiCamera::CreateObject},
    {"NiClusterAccumulator", NiAlphaAccumulator::CreateObject},
    {"NiCollisionSwitch", NiNode::CreateObject},
    {"NiColorExtraData", NiColorExtraData::CreateObject},
    {"NiDefaultAVObjectPalette", NiDefaultAVObjectPalette::CreateObject},
    {"NiDirectionalLight", NiDirectionalLight::CreateObject},
    {"NiDitherProperty", NiDitherProperty::CreateObject},
    {"NiExtraData", NiExtraData::CreateObject},
    {"NiFloatExtraData", NiFloatExtraData::CreateObject},
    {"NiFloatsExtraData", NiFloatsExtraData::CreateObject},
    {"NiFogProperty", NiFogProperty::CreateObject},
    {"NiIntegerExtraData", NiIntegerExtraData::CreateObject},
    {"NiIntegersExtraData", NiIntegersExtraData::CreateObject},
    {"NiLODNode", NiLODNode::CreateObject},
    {"NiLines", NiLines::CreateObject},
    {"NiLinesData", NiLinesData::CreateObject},
    {"NiMaterialProperty", NiMaterialProperty::CreateObject},
    {"NiNode", NiNode::CreateObject},
    {"NiPalette", NiPalette::CreateObject},
    {"NiParticles", NiParticles::CreateObject},
    {"NiParticlesData", NiParticlesData::CreateObject},
    {"NiPersistentSrcTextureRendererData", NiPersistentSrcTextureRendererData::CreateObject},
    {"NiPixelData", NiPixelData::CreateObject},
    {"NiPointLight", NiPointLight::CreateObject},
    {"NiRangeLODData", NiRangeLODData::CreateObject},
    {"NiRendererSpecificProperty", NiRendererSpecificProperty::CreateObject},
    {"NiScreenLODData", NiScreenLODData::CreateObject},
    {"NiScreenElements", NiScreenElements::CreateObject},
    {"NiScreenElementsData", NiScreenElementsData::CreateObject},
    {"NiScreenTexture", NiScreenTexture::CreateObject},
    {"NiShadeProperty", NiShadeProperty::CreateObject},
    {"NiSkinData", NiSkinData::CreateObject},
    {"NiSkinInstance", NiSkinInstance::CreateObject},
    {"NiSkinPartition", NiSkinPartition::CreateObject},
    {"NiSortAdjustNode", NiSortAdjustNode::CreateObject},
    {"NiSourceTexture", NiSourceTexture::CreateObject},
    {"NiSourceCubeMap", NiSourceCubeMap::CreateObject},
    {"NiSpecularProperty", NiSpecularProperty::CreateObject},
    {"NiSpotLight", NiSpotLight::CreateObject},
    {"NiStencilProperty", NiStencilProperty::CreateObject},
    {"NiStringExtraData", NiStringExtraData::CreateObject},
    {"NiStringsExtraData", NiStringsExtraData::CreateObject},
    {"NiSwitchNode", NiSwitchNode::CreateObject},
    {"NiSwitchStringExtraData", NiSwitchStringExtraData::CreateObject},
    {"NiTextureEffect", NiTextureEffect::CreateObject},
    {"NiTexturingProperty", NiTexturingProperty::CreateObject},
    {"NiTriShape", NiTriShape::CreateObject},
    {"NiTriShapeData", NiTriShapeData::CreateObject},
    {"NiTriShapeDynamicData", NiTriShapeDynamicData::CreateObject},
    {"NiTriStrips", NiTriStrips::CreateObject},
    {"NiTriStripsData", NiTriStripsData::CreateObject},
    {"NiVectorExtraData", NiVectorExtraData::CreateObject},
    {"NiVertexColorProperty", NiVertexColorProperty::CreateObject},
    {"NiVertWeightsExtraData", NiVertWeightsExtraData::CreateObject},
    {"NiWireframeProperty", NiWireframeProperty::CreateObject},
    {"NiZBufferProperty", NiZBufferProperty::CreateObject},
    {"NiScreenSpaceCamera", NiScreenSpaceCamera::CreateObject},
    {"NiScreenGeometry", NiScreenGeometry::CreateObject},
    {"NiScreenGeometryData", NiScreenGeometryData::CreateObject},
    {"NiScreenPolygon", NiScreenPolygon::CreateObject},
};
static_assert(std::size(CORE_CLASSES) == 70);

} // namespace

const NiCoreClassEntry* NiCoreLibraryClasses(unsigned int& count)
{
    count = static_cast<unsigned int>(std::size(CORE_CLASSES));
    return CORE_CLASSES;
}

void NiCoreLibraryRegisterClasses()
{
    for (const NiCoreClassEntry& entry : CORE_CLASSES) {
        NifStream::RegisterStreamableClass(entry.m_pcName, entry.m_pfnCreate);
    }
}

void NiCoreLibraryUnregisterClasses()
{
    for (const NiCoreClassEntry& entry : CORE_CLASSES) {
        NifStream::UnregisterStreamableClass(entry.m_pcName);
    }
}

namespace {

// Names of the render-frame parts and of the shadow kinds, interned once for the whole run so that
// every user shares one handle.
NiSharedString s_aRenderFrameNames[3];
NiSharedString s_aShadowNames[4];
constexpr const char* kRenderFrameNames[] = {"Render Click", "Render Frame", "Render Step"};
constexpr const char* kShadowNames[] = {"DirShadow", "PointShadow", "SpotShadow", "ShadowCubeMap"};
static_assert(std::size(kRenderFrameNames) == std::size(s_aRenderFrameNames));
static_assert(std::size(kShadowNames) == std::size(s_aShadowNames));

} // namespace

bool NiCoreLibraryIsStarted()
{
    return s_bStarted;
}

void NiCoreLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;

    NiSharedStringTable::Create();  // every later step may intern names
    NiShaderMappingTable::Initialize();
    NiTextureEffect::CreateTypeNames();
    NiAlphaProperty::CreateDefault();
    NiDitherProperty::CreateDefault();
    NiFogProperty::CreateDefault();
    NiMaterialProperty::CreateDefault();
    NiRendererSpecificProperty::CreateDefault();
    NiShadeProperty::CreateDefault();
    NiShaderIndexTables::Create();
    NiShaderDeclaration::InitializeUsageNames();
    NiSpecularProperty::CreateDefault();
    NiStencilProperty::CreateDefault();
    NiTexturingProperty::CreateDefault();
    NiVertexColorProperty::CreateDefault();
    NiWireframeProperty::CreateDefault();
    NiZBufferProperty::CreateDefault();
    NiImageLoader::CreateDefault();

    NifStream::CreateRegistry();
    NiCoreLibraryRegisterClasses();

    NiScreenGeometryData::CreateElementPool();
    NiErrorPixelData::SetPixelFormat(NiPixelFormat::RGBA32);
    NiFastSqrtTable::Create();
    NiSingleShaderMaterialLibrary::Create();
    NiMaterial::CreateMaterialMap();
    for (size_t i = 0; i < std::size(kRenderFrameNames); ++i)
        s_aRenderFrameNames[i] = kRenderFrameNames[i];
    NiRenderView::CreateDefaultName();
    NiRenderListProcessor::CreateDefaultProcessor();
    for (size_t i = 0; i < std::size(kShadowNames); ++i)
        s_aShadowNames[i] = kShadowNames[i];
    NiInstallPointTransforms();
}

void NiCoreLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;

    NiCoreLibraryUnregisterClasses();
    NiShaderMappingTable::Shutdown();
    NiTextureEffect::ReleaseTypeNames();
    NiAlphaProperty::ReleaseDefault();
    NiDitherProperty::ReleaseDefault();
    NiFogProperty::ReleaseDefault();
    NiMaterialProperty::ReleaseDefault();
    NiRendererSpecificProperty::ReleaseDefault();
    NiShadeProperty::ReleaseDefault();
    NiShaderDeclaration::ShutdownUsageNames();
    NiSpecularProperty::ReleaseDefault();
    NiStencilProperty::ReleaseDefault();
    NiTexturingProperty::ReleaseDefault();
    NiVertexColorProperty::ReleaseDefault();
    NiWireframeProperty::ReleaseDefault();
    NiZBufferProperty::ReleaseDefault();
    NiImageLoader::ReleaseInstance();
    NifStream::DestroyRegistry();

    g_pNiRenderer = nullptr;  // the renderer itself belongs to its owner
    NiScreenGeometryData::DestroyElementPool();
    NiErrorPixelData::ReleaseAll();
    NiFastSqrtTable::Destroy();
    NiMaterial::DestroyMaterialMap();
    NiSingleShaderMaterialLibrary::Destroy();
    NiMaterialLibrary::EmptyLibraryList();

    for (NiSharedString& kName : s_aRenderFrameNames)
        kName.Release();
    NiRenderView::ReleaseDefaultName();
    NiRenderListProcessor::ReleaseDefaultProcessor();
    for (NiSharedString& kName : s_aShadowNames)
        kName.Release();
    NiNodePool::Purge();
    NiSharedStringTable::Destroy();
}
