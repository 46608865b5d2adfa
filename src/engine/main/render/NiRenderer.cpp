// NiRenderer: the current renderer, construction, the static forwarders and the base bodies of the
// back-end operations. The frame protocol is in NiRenderer_frame.cpp.
#include "engine/main/render/NiRenderer.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriStrips.h"

NI_IMPLEMENT_RTTI(NiRenderer, NiObject);

NiRenderer* g_pNiRenderer = nullptr;

namespace {

// Read only when a renderer is constructed or the getter is called, so installing a factory later
// does not change an existing renderer's material.
NiRenderer::InitialMaterialFactory s_pfnInitialMaterialFactory = nullptr;

// The engine's program-cache settings, in the order SetDefaultProgramCache takes them.
constexpr bool PROGRAM_CACHE_AUTO_WRITE = true;
constexpr bool PROGRAM_CACHE_WRITE_DEBUG_FILES = true;
constexpr bool PROGRAM_CACHE_LOAD = true;
constexpr bool PROGRAM_CACHE_LOCKED = false;

} // namespace

void NiRenderer::SetInitialDefaultMaterialFactory(InitialMaterialFactory factory)
{
    s_pfnInitialMaterialFactory = factory;
}

NiRenderer::InitialMaterialFactory NiRenderer::GetInitialDefaultMaterialFactory()
{
    return s_pfnInitialMaterialFactory;
}

NiRenderer::NiRenderer()
{
    // Set before the factory runs, so a factory that asks for the current renderer finds this one,
    // although its derived part is not built yet.
    g_pNiRenderer = this;
    if (s_pfnInitialMaterialFactory) {
        m_spInitialDefaultMaterial = s_pfnInitialMaterialFactory();
    }
}

NiRenderer::~NiRenderer()
{
    // If a newer renderer has taken over, it must stay current when this one dies, hence the test.
    // Clearing comes before the releases below: an object destroyed by them may call a Remove
    // forwarder, which must not reach a Purge operation of a back end whose derived part is
    // already gone.
    if (g_pNiRenderer == this) {
        g_pNiRenderer = nullptr;
    }
    m_spErrorShader = nullptr;
    m_spDefaultMaterial = nullptr;
    m_spInitialDefaultMaterial = nullptr;
    m_spHeldObject = nullptr;
}

// --- static forwarders ---

void NiRenderer::RemoveGeometryData(NiGeometryData* data)
{
    // The call goes to whichever renderer is current now, which need not be the one that was
    // current when the object was made. The other forwarders work the same way.
    if (g_pNiRenderer) {
        g_pNiRenderer->PurgeGeometryData(data);
    }
}

void NiRenderer::RemoveMaterial(NiMaterialProperty* material)
{
    if (g_pNiRenderer) {
        g_pNiRenderer->PurgeMaterial(material);
    }
}

void NiRenderer::RemoveEffect(NiDynamicEffect* effect)
{
    if (g_pNiRenderer) {
        g_pNiRenderer->PurgeEffect(effect);
    }
}

void NiRenderer::RemoveScreenTextureRendererData(NiScreenTexture* texture)
{
    if (g_pNiRenderer) {
        g_pNiRenderer->PurgeScreenTextureRendererData(texture);
    }
}

void NiRenderer::RemoveSkinPartitionRendererData(NiSkinPartition* partition)
{
    if (g_pNiRenderer) {
        g_pNiRenderer->PurgeSkinPartitionRendererData(partition);
    }
}

void NiRenderer::RemoveSkinInstance(NiSkinInstance* instance)
{
    if (g_pNiRenderer) {
        g_pNiRenderer->PurgeSkinInstance(instance);
    }
}

// --- base bodies of back-end operations ---

const NiPixelFormat* NiRenderer::FindClosestDepthStencilFormat(const NiPixelFormat* frontBufferFormat) const
{
    return FindClosestDepthStencilFormat(frontBufferFormat, 32, 8);
}

void NiRenderer::ApplyDefaultMaterial(NiGeometry* geometry)
{
    if (geometry) {
        // The constructor fills only the initial default material; this one stays null until the
        // back end sets it.
        geometry->AddMaterial(m_spDefaultMaterial, NiMaterialEntry::DEFAULT_EXTRA);
    }
}

NiShaderDeclaration* NiRenderer::CreateShaderDeclaration(uint32_t, uint32_t)
{
    return nullptr;
}

bool NiRenderer::SaveScreenShot(const char*, uint32_t)
{
    return false;
}

NiShader* NiRenderer::GetErrorShader() const
{
    return m_spErrorShader;
}

void NiRenderer::SetErrorShader(NiShader* shader)
{
    // Once set, the error shader can be replaced but not cleared through this method; the
    // destructor releases it.
    if (shader) {
        m_spErrorShader = shader;
    }
}

bool NiRenderer::CheckObject(NiObject*)
{
    return true;
}

bool NiRenderer::GetViewProjectionMatrix(float (&matrix)[16]) const
{
    for (int i = 0; i < 16; ++i) {
        // The diagonal of a 4x4 matrix in a flat array lies at 0, 5, 10 and 15, the multiples of 5
        // below 16: index 10 gets 1, index 11 gets 0. The matrix is filled although the result is
        // false.
        matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    return false;
}

void NiRenderer::SetSamplerBorderColor(uint32_t, uint32_t)
{
}

void NiRenderer::CreatePaletteRendererData(NiPalette*)
{
}

void NiRenderer::SetDefaultProgramCache(NiMaterial* material)
{
    // A null directory stands for the materials' default working directory.
    SetDefaultProgramCache(material, PROGRAM_CACHE_AUTO_WRITE, PROGRAM_CACHE_WRITE_DEBUG_FILES, PROGRAM_CACHE_LOAD,
                           PROGRAM_CACHE_LOCKED, nullptr);
}

void NiRenderer::BeginBatch(NiPropertyState* propertyState, NiDynamicEffectState* effectState)
{
    // Both pointers are stored uncounted and are not reset here later, so the states must outlive
    // their use as the current ones.
    m_pkCurrentPropertyState = propertyState;
    m_pkCurrentEffectState = effectState;
}

void NiRenderer::RenderShape(NiTriShape* shape)
{
    // The states are set before Do_RenderShape so that the back end can read them while drawing. A
    // null shape leaves the previous states in place and is still passed on, so handling null
    // falls to the back end.
    if (shape) {
        SetCurrentStates(shape->GetPropertyState(), shape->GetEffectState());
    }
    Do_RenderShape(shape);
}

uint32_t NiRenderer::RedrawGeometryAt(NiGeometry* /*geometry*/, const NiTransform* /*worlds*/, uint32_t /*count*/)
{
    // Zero tells the caller that none of the transforms was drawn.
    return 0;
}

void NiRenderer::RenderTristrips(NiTriStrips* strips)
{
    // As in RenderShape, null skips the state change but still reaches the back end.
    if (strips) {
        SetCurrentStates(strips->GetPropertyState(), strips->GetEffectState());
    }
    Do_RenderTristrips(strips);
}

void NiRenderer::Do_LockRenderer()
{
}

void NiRenderer::Do_UnlockRenderer()
{
}

void NiRenderer::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
