#pragma once
// The renderer data of a source cube map: a managed cube texture made from the six faces of one
// image (persistent data, pixel data or a file). Faces must be square powers of two; mipmaps only
// when the device filters mipmapped cube maps; no levels are skipped. A cube map that cannot be made
// is drawn with the engine's six-face error image (0x80000007-0x80000009).
//
// Creation runs under the renderer's texture lock, like that of 2D source data.

#include "engine/dx9/NiDX9SourceTextureData.h"

class NiSourceCubeMap;

class NiDX9SourceCubeMapData : public NiDX9SourceTextureData {
public:
    static constexpr uint32_t FACE_COUNT = 6;

    // The data for `cubeMap`, set as its renderer data; null (nothing set) when the device makes no
    // cube texture format or the cube texture cannot be created.
    static NiDX9SourceCubeMapData* Create(NiSourceCubeMap* cubeMap, NiDX9Renderer* renderer);

    // Uploads every face again when the pixel data's revision or palette changed.
    void Update() override;

private:
    NiDX9SourceCubeMapData(NiTexture* texture, NiDX9Renderer* renderer);

    // The format checks; each error replaces `image` (persistent data: leaves it set) by an error image.
    const NiPixelFormat* ChoosePersistentFormat(NiSourceCubeMap* cubeMap, NiPersistentSrcTextureRendererData& persistent,
                                                NiPixelDataPtr& image);
    const NiPixelFormat* ChoosePixelDataFormat(NiSourceCubeMap* cubeMap, NiPixelDataPtr& image);
    bool CreateFromPersistentData(NiPersistentSrcTextureRendererData& persistent);
    bool CreateFromPixelData(NiSourceCubeMap* cubeMap, NiPixelDataPtr image, const NiPixelFormat* format);
    bool CreateCubeMap();
    // Copies the levels of one face of `image` (NiPixelData or persistent data).
    template <class Image>
    void CopyFaceToSurface(const Image& image, uint32_t face);

    uint32_t m_uiCubeRevision = 0;  // used in place of the inherited pixel-data revision
};
