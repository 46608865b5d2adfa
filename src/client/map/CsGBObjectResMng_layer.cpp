// The textures of terrain layers: cached layer files and textures made from pixel values.
#include "client/map/CsGBObjectResMng.h"
#include "client/map/MapGlobals.h"

#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiSourceTexture.h"

namespace
{

using ShaderMapPtr = std::unique_ptr<NiTexturingProperty::ShaderMap>;

ShaderMapPtr LayerShaderMap(NiTexture* pTexture)
{
    // The filter option is read at each call, so a changed option reaches only the shader maps
    // made afterwards.
    return std::make_unique<NiTexturingProperty::ShaderMap>(
        pTexture, 0, 0, NiTexturingProperty::WRAP_S_WRAP_T,
        static_cast<NiTexturingProperty::FilterMode>(g_nTextureFilter));
}

} // namespace

ShaderMapPtr CsGBObjectResMng::MakeShaderMap(NiTexture* pTexture)
{
    return LayerShaderMap(pTexture);
}

ShaderMapPtr CsGBObjectResMng::GetLayerShaderMap(const char* szPath)
{
    NiTexturingProperty* pProperty = nullptr;
    // Loads only on a miss. A null path, or a call between Shutdown and Start, skips the block and
    // ends in a shader map without a texture.
    if (m_pTextureMap != nullptr && szPath != nullptr && !m_pTextureMap->Lookup(szPath, pProperty)) {
        pProperty = new NiTexturingProperty();
        // The map keeps a bare pointer, so this reference is what holds the property alive until
        // Shutdown drops it.
        pProperty->IncRefCount();
        pProperty->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
        NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromFile(szPath);
        if (spTexture != nullptr)
            pProperty->SetBaseMap(new NiTexturingProperty::Map(
                spTexture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                static_cast<NiTexturingProperty::FilterMode>(g_nTextureFilter)));
        // Stored even when the file gave no texture, so a missing file is tried once per map and
        // not at every call.
        m_pTextureMap->SetAt(szPath, pProperty);
    }
    const NiTexturingProperty::Map* pBase = pProperty != nullptr ? pProperty->GetBaseMap() : nullptr;
    return LayerShaderMap(pBase != nullptr ? pBase->GetTexture() : nullptr);
}

ShaderMapPtr CsGBObjectResMng::MakeLayerShaderMap(uint32_t nWidth, uint32_t nHeight, const NiPixelFormat& kFormat,
                                                  const NiSourceTexture* pSource, uint32_t nFill)
{
    // A source texture without pixel data counts as no source: the pixels are then made new from
    // size, format and fill value.
    NiPointer<NiPixelData> spPixels =
        MakeLayerPixels(nWidth, nHeight, kFormat, pSource != nullptr ? pSource->GetSourcePixelData() : nullptr, nFill);
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spPixels);
    if (spTexture != nullptr && g_nLoadMode != LOAD_MODE_GAME)
        spTexture->SetStatic(false); // the terrain tools keep painting into these pixels
    return LayerShaderMap(spTexture);
}

NiPointer<NiPixelData> CsGBObjectResMng::MakeLayerPixels(uint32_t nWidth, uint32_t nHeight,
                                                         const NiPixelFormat& kFormat, const NiPixelData* pSource,
                                                         uint32_t nFill)
{
    // With a source, the size, format and fill value are ignored. The caller gets its own copy, so
    // painting into it leaves the source's pixels as they were.
    if (pSource != nullptr)
        return NiPointer<NiPixelData>(new NiPixelData(*pSource));
    NiPointer<NiPixelData> spPixels = new NiPixelData(nWidth, nHeight, kFormat, 1);
    const uint32_t nStride = spPixels->GetPixelStride();
    // Byte order in memory for 3 and 4 byte pixels: 0xFF102030 is written as 10 20 30 and, with a
    // fourth byte, FF. A one-byte pixel takes 30.
    const uint8_t aBytes[4] = {static_cast<uint8_t>(nFill >> 16), static_cast<uint8_t>(nFill >> 8),
                               static_cast<uint8_t>(nFill), static_cast<uint8_t>(nFill >> 24)};
    uint8_t* pPixel = spPixels->GetPixels();
    const uint32_t nCount = nWidth * nHeight;
    // Walks the single level as one unbroken run of pixels; without a pixel buffer nothing is
    // written.
    for (uint32_t i = 0; i < nCount && pPixel != nullptr; ++i, pPixel += nStride) {
        if (nStride == 1)
            pPixel[0] = static_cast<uint8_t>(nFill); // one channel: the low byte
        else if (nStride == 3 || nStride == 4)
            for (uint32_t k = 0; k < nStride; ++k)
                pPixel[k] = aBytes[k];
        // other pixel sizes stay as made
    }
    return spPixels;
}
