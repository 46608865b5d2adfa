#pragma once
// The renderer data of a rendered texture: a one-level render-target texture in the default pool and
// the buffer data of its level 0, which becomes the renderer data of the texture's render buffer (so
// a render-target group made of that buffer draws into the texture).
//
// Default-pool textures do not survive a device reset: the renderer deletes this data before a reset
// and makes it again afterwards, with the same size and format and undefined contents. Main thread
// only.

#include "engine/dx9/NiDX9BaseTextureData.h"

class NiRenderedTexture;

class NiDX9RenderedTextureData : public NiDX9BaseTextureData {
public:
    // The data for `texture` (format from the renderer's render-target table and the texture's
    // preferences), set as its renderer data. Null (nothing set) when no format fits or Direct3D
    // refuses the texture or its surface.
    static NiDX9RenderedTextureData* Create(NiRenderedTexture* texture, NiDX9Renderer* renderer);

    // The renderer forgets the texture (its renderer-data pointer and map entry) first.
    ~NiDX9RenderedTextureData() override;

protected:
    NiDX9RenderedTextureData(NiTexture* texture, NiDX9Renderer* renderer);
};
