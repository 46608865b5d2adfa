/*
 * Brings the engine core's shared state up and takes it down again as one matched pair, guarded by
 * a single flag. Start-up first creates the shared string table, then the property defaults and
 * name tables, then the stream registry, which it fills from a constant table of class names and
 * factories. Shutdown empties the registry through the same table, releases what start-up made and
 * destroys the string table last. A step added to one side usually needs its partner on the other,
 * placed where the strings and the registry it uses still exist.
 */
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/math/NiPointArrays.h"

#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/render/NiAlphaAccumulator.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/scene/NiBSPNode.h"
#include "engine/main/scene/NiBillboardNode.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiDitherProperty.h"
#include "engine/main/image/NiErrorPixelData.h"
#include "engine/main/object/NiExtraData.h"
#include "engine/main/math/NiFastSqrtTable.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/image/NiImageLoader.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/geometry/NiLODNode.h"
#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiMaterialLibrary.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/image/NiPalette.h"
#include "engine/main/geometry/NiParticles.h"
#include "engine/main/geometry/NiParticlesData.h"
#include "engine/main/image/NiPersistentSrcTextureRendererData.h"
#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/geometry/NiRangeLODData.h"
#include "engine/main/render/NiRenderListProcessor.h"
#include "engine/main/render/NiRenderView.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiRendererSpecificProperty.h"
#include "engine/main/geometry/NiScreenElements.h"
#include "engine/main/geometry/NiScreenElementsData.h"
#include "engine/main/geometry/NiScreenGeometry.h"
#include "engine/main/geometry/NiScreenGeometryData.h"
#include "engine/main/geometry/NiScreenLODData.h"
#include "engine/main/geometry/NiScreenPolygon.h"
#include "engine/main/scene/NiScreenSpaceCamera.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/scene/NiShadeProperty.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/object/NiSharedStringTable.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/scene/NiSortAdjustNode.h"
#include "engine/main/image/NiSourceCubeMap.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NiStringsExtraData.h"
#include "engine/main/scene/NiSwitchNode.h"
#include "engine/main/object/NiSwitchStringExtraData.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/geometry/NiTriShapeDynamicData.h"
#include "engine/main/geometry/NiTriStrips.h"
#include "engine/main/geometry/NiTriStripsData.h"
#include "engine/main/object/NiVectorExtraData.h"
#include "engine/main/object/NiVertWeightsExtraData.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"
#include "engine/system/NiNodePool.h"

#include <iterator>

namespace {

// A plain bool without locking, which relies on start-up and shutdown staying on one thread.
bool s_bStarted = false;

// The single source for registering, unregistering and listing, so a line added here takes effect
// in all three. The name is the key in the registry and need not match the class its factory
// belongs to: "NiCollisionSwitch" yields a plain NiNode. Registration follows the order of the
// lines, which is not strictly alphabetical.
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
// Adding or dropping a line without changing this number stops the build, which catches an entry
// lost in a merge. It does not notice a duplicate name or a name paired with the wrong factory.
static_assert(std::size(CORE_CLASSES) == 70);

} // namespace

// The pointer leads to the static table itself, so it stays valid for the whole run and must not
// be freed. The call does not depend on start-up having run.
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

// Works by name alone, so each alias needs its own removal: "NiParticles" and
// "NiAutoNormalParticles" share a factory but are two registrations.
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
// Both handle arrays get their text during start-up and not from an initialiser, because static
// initialisers run before start-up has created the string table.
NiSharedString s_aShadowNames[4];
// Matched to the handles by position: entry i here becomes handle i, so reordering these texts
// changes which name each index stands for.
constexpr const char* kRenderFrameNames[] = {"Render Click", "Render Frame", "Render Step"};
constexpr const char* kShadowNames[] = {"DirShadow", "PointShadow", "SpotShadow", "ShadowCubeMap"};
// The start-up loops take their bound from the text arrays but write into the handle arrays. A
// fifth shadow name without a fifth handle would write past the end, so unequal lengths must not
// compile.
static_assert(std::size(kRenderFrameNames) == std::size(s_aRenderFrameNames));
static_assert(std::size(kShadowNames) == std::size(s_aShadowNames));

} // namespace

// Turns true as start-up begins and false as shutdown begins, so it does not tell whether either
// has finished.
bool NiCoreLibraryIsStarted()
{
    return s_bStarted;
}

void NiCoreLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    // Set before the work, so a call that comes back here from one of the steps below returns at
    // once instead of starting everything twice.
    s_bStarted = true;

    NiSharedStringTable::Create();  // every later step may intern names
    NiShaderMappingTable::Initialize();
    NiTextureEffect::CreateTypeNames();
    // The CreateDefault calls for properties, from here to NiZBufferProperty, each have a
    // ReleaseDefault in shutdown. A new property with a default needs both lines.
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
    // Its counterpart in shutdown goes by another name, ReleaseInstance.
    NiImageLoader::CreateDefault();

    // The registry has to exist before the next call, which enters all 70 classes into it.
    NifStream::CreateRegistry();
    NiCoreLibraryRegisterClasses();

    NiScreenGeometryData::CreateElementPool();
    NiErrorPixelData::SetPixelFormat(NiPixelFormat::RGBA32);
    NiFastSqrtTable::Create();
    NiSingleShaderMaterialLibrary::Create();
    NiMaterial::CreateMaterialMap();
    // Assigning the text interns it, which needs the string table created at the top. Index 0
    // becomes "Render Click" and index 2 "Render Step".
    for (size_t i = 0; i < std::size(kRenderFrameNames); ++i)
        s_aRenderFrameNames[i] = kRenderFrameNames[i];
    NiRenderView::CreateDefaultName();
    NiRenderListProcessor::CreateDefaultProcessor();
    // Same pattern as the render-frame names: index 0 becomes "DirShadow" and index 3
    // "ShadowCubeMap".
    for (size_t i = 0; i < std::size(kShadowNames); ++i)
        s_aShadowNames[i] = kShadowNames[i];
    NiInstallPointTransforms();
}

// Does not mirror start-up step by step; for instance, the shader mapping table, made second, is
// shut down near the beginning. Two orders matter: classes leave the registry before it is
// destroyed, and the string table outlives everything that may hold a name.
void NiCoreLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    // Cleared first, so a nested shutdown call returns at once, and a later start-up call would
    // run all its steps again.
    s_bStarted = false;

    // Needs the registry, so it has to stay ahead of DestroyRegistry below.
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
    // The material map and the single-shader library go in the reverse of the order in which
    // start-up made them.
    NiMaterial::DestroyMaterialMap();
    NiSingleShaderMaterialLibrary::Destroy();
    // Start-up has no matching step for this list; it is emptied here so that no library stays
    // listed after shutdown.
    NiMaterialLibrary::EmptyLibraryList();

    // These handles are static, so their destructors run only at program exit, after the string
    // table is gone. Releasing them here drops their names while the table still exists.
    for (NiSharedString& kName : s_aRenderFrameNames)
        kName.Release();
    NiRenderView::ReleaseDefaultName();
    NiRenderListProcessor::ReleaseDefaultProcessor();
    // Released for the same reason as the render-frame names, and likewise before the table is
    // destroyed.
    for (NiSharedString& kName : s_aShadowNames)
        kName.Release();
    NiNodePool::Purge();
    // Stays last, because the releases above may still give back shared strings. Anything added to
    // shutdown that holds a name belongs before this line.
    NiSharedStringTable::Destroy();
}
