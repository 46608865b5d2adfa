#pragma once
// The renderer data of a rendered cube map: a one-level render-target cube texture in the default
// pool, with the buffer data of each face's level 0 set on the cube map's six face buffers. Lives
// through a device reset like NiDX9RenderedTextureData (deleted before, made again after).

#include "engine/dx9/NiDX9RenderedTextureData.h"

class NiRenderedCubeMap;

class NiDX9RenderedCubeMapData : public NiDX9RenderedTextureData {
public:
    // Null (nothing set) when no cube render-target format fits or a face cannot be had.
    static NiDX9RenderedCubeMapData* Create(NiRenderedCubeMap* cubeMap, NiDX9Renderer* renderer);

    // The renderer forgets the cube map in its cube-map map too.
    ~NiDX9RenderedCubeMapData() override;

private:
    NiDX9RenderedCubeMapData(NiTexture* texture, NiDX9Renderer* renderer);
};
