#pragma once
// What the texture stages ask at draw time: the Direct3D texture of an engine texture, making the
// renderer data of a source texture on first use and uploading changed pixels of a texture that is
// not static. The renderer makes one right after its index buffer manager and keeps it for its life.
//
// The look-up and creation of renderer data run under the renderer's texture lock, so a loader thread
// and the main thread never make one texture's data twice.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <d3d9.h>

class NiDX9BaseTextureData;
class NiDX9Renderer;
class NiTexture;

class NiDX9TexturePreparer : public NiRefObject {
public:
    explicit NiDX9TexturePreparer(NiDX9Renderer* renderer);  // takes a reference to its device
    ~NiDX9TexturePreparer() override;                        // releases it

    // --- the operations, in their fixed order after the reference-counting pair ---
    virtual unsigned int Reserved() const { return 0; }
    // The Direct3D texture to bind, or null. `changed`: data was made or uploaded now; `mipmapped`: more
    // than one level; `nonPowerOfTwo`: a side is 0 or not a power of two.
    virtual IDirect3DBaseTexture9* PrepareForRendering(NiTexture* texture, bool& changed, bool& mipmapped,
                                                       bool& nonPowerOfTwo);
    // True when the texture can be drawn: source data always (made now if missing), rendered and
    // dynamic data once they have a Direct3D texture; false for null or a non-source texture without data.
    virtual bool IsReady(NiTexture* texture);
    // The Direct3D format of the texture's data (made now for a source texture); D3DFMT_X8R8G8B8
    // when there is none.
    virtual D3DFORMAT GetTextureFormat(NiTexture* texture);

private:
    // The texture's data, made under the texture lock for a source texture that has none; `made` says
    // whether it was made now. Null for a non-source texture without data.
    NiDX9BaseTextureData* FindOrCreateData(NiTexture* texture, bool& made);

    IDirect3DDevice9* m_pkDevice = nullptr;  // counted
    NiDX9Renderer* m_pkRenderer;             // not counted: the renderer owns this object
};

using NiDX9TexturePreparerPtr = NiPointer<NiDX9TexturePreparer>;
