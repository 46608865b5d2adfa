/*
 * Maintains the current-renderer pointer, which the constructor sets and the destructor clears,
 * and forwards material removal through it to the back end's PurgeMaterial.
 */
#include "engine/main/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiRenderer, NiObject);

NiRenderer* g_pNiRenderer = nullptr;

NiRenderer::NiRenderer()
{
    g_pNiRenderer = this;
}

NiRenderer::~NiRenderer()
{
    g_pNiRenderer = nullptr;
}

void NiRenderer::RemoveMaterial(NiMaterialProperty* material)
{
    if (g_pNiRenderer) {
        g_pNiRenderer->PurgeMaterial(material);
    }
}

void NiRenderer::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
