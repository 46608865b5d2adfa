// The pixels of a terrain layer's texture.
#include "client/map/CsGBObjectResMng.h"

#include "engine/main/image/NiPixelData.h"

NiPointer<NiPixelData> CsGBObjectResMng::MakeLayerPixels(uint32_t nWidth, uint32_t nHeight,
                                                         const NiPixelFormat& kFormat, const NiPixelData* pSource,
                                                         uint32_t nFill)
{
    if (pSource != nullptr)
        return NiPointer<NiPixelData>(new NiPixelData(*pSource));
    NiPointer<NiPixelData> spPixels = new NiPixelData(nWidth, nHeight, kFormat, 1);
    const uint32_t nStride = spPixels->GetPixelStride();
    const uint8_t aBytes[4] = {static_cast<uint8_t>(nFill >> 16), static_cast<uint8_t>(nFill >> 8),
                               static_cast<uint8_t>(nFill), static_cast<uint8_t>(nFill >> 24)};
    uint8_t* pPixel = spPixels->GetPixels();
    const uint32_t nCount = nWidth * nHeight;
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
