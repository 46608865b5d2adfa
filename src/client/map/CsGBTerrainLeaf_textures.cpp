/*
 * Builds the texturing property of a leaf's geometry and changes single shader maps in it later.
 * ApplyBaseMap replaces the whole property, so a map set earlier through SetShaderMap is lost and
 * has to be set again after it. SetShaderMapTexture turns pixel data into a texture and goes
 * through SetShaderMap.
 */
#include "client/map/CsGBTerrainLeaf.h"

#include "client/map/CsGBObjectResMng.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <iterator>

namespace {

// The shader maps that layer files 1-4 fill (layer 0 fills map 0).
constexpr unsigned int LAYER_SHADER_MAPS[] = {0, 2, 3, 4, 7};
static_assert(std::size(LAYER_SHADER_MAPS) == 5);

} // namespace

void CsGBTerrainLeaf::ApplyBaseMap(NiPixelData* pImage)
{
    if (!m_pGeometry || !pImage)
        return;
    m_pGeometry->RemovePropertyByType(NiProperty::TYPE_TEXTURING);
    NiPointer<NiTexturingProperty> spProperty = new NiTexturingProperty;
    auto* pBase = new NiTexturingProperty::Map(NiSourceTexture::CreateFromPixelData(pImage), 0);
    spProperty->SetBaseMap(pBase);
    if (g_bShaderSupport)
    {
        for (size_t i = 0; i < std::size(LAYER_SHADER_MAPS); ++i)
        {
            const char* szLayer = m_Data.aszLayer[i];
            // Layer 0 is requested even with an empty name, so map 0 is set either way; an empty
            // later layer leaves its map unset. A name in layer 3 goes to shader map 4.
            if (i > 0 && szLayer[0] == '\0')
                continue;
            spProperty->SetShaderMap(LAYER_SHADER_MAPS[i], g_ObjectResMng.GetLayerShaderMap(szLayer).release());
        }
    }
    else
    {
        spProperty->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
        // Replaces the index 0 given when the map was built; only the path without shaders does
        // this.
        pBase->SetTextureIndex(1);
    }
    m_pGeometry->AddProperty(spProperty);
}

void CsGBTerrainLeaf::SetShaderMapTexture(unsigned int nIndex, NiPixelData* pImage)
{
    if (!pImage)
        return;
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(pImage);
    SetShaderMap(nIndex, spTexture);
}

void CsGBTerrainLeaf::SetShaderMap(unsigned int nIndex, NiTexture* pTexture)
{
    auto* pProperty = m_pGeometry ? static_cast<NiTexturingProperty*>(
                                        m_pGeometry->GetPropertyByType(NiProperty::TYPE_TEXTURING))
                                  : nullptr;
    // Without a texturing property on the geometry the call does nothing.
    if (!pProperty || !pTexture)
        return;
    pProperty->SetShaderMap(nIndex, CsGBObjectResMng::MakeShaderMap(pTexture).release());
}
