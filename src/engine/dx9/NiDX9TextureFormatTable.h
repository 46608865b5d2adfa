#pragma once
// The texture formats one device can make, by texture kind: 22 slots, each holding the engine pixel
// format of one Direct3D format when the device accepts that format for the table's resource type
// (2D textures or cube textures), else nothing. The renderer keeps four of these (two for 2D and two
// for cube textures) and refills them at start-up and after every device reset.
//
// The two choosers pick a slot for a texture: NiDX9ChooseTextureFormat for textures the renderer makes
// itself (rendered and dynamic textures), NiDX9ChooseSourceTextureFormat for textures loaded from pixel
// data, which must also be convertible from the source format by the engine's image loader.

#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/image/NiTexture.h"
#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>

class NiImageLoader;

// Texture kinds: the slots of a table. The stored pixel formats carry their slot number as extra data
// and their Direct3D format as renderer hint.
enum NiDX9TextureKind : uint32_t {
    TEX_X1R5G5B5 = 0,
    TEX_R5G6B5 = 1,
    TEX_X8R8G8B8 = 2,
    TEX_A1R5G5B5 = 3,
    TEX_A4R4G4B4 = 4,
    TEX_A8R8G8B8 = 5,
    TEX_PAL8 = 6,       // never filled: palettized textures are not made on Direct3D 9
    TEX_PALALPHA8 = 7,  // never filled
    TEX_DXT1 = 8,
    TEX_DXT3 = 9,
    TEX_DXT5 = 10,
    TEX_V8U8 = 11,
    TEX_L6V5U5 = 12,
    TEX_X8L8V8U8 = 13,
    TEX_L8 = 14,
    TEX_A8 = 15,
    TEX_R16F = 16,
    TEX_G16R16F = 17,
    TEX_A16B16G16R16F = 18,
    TEX_R32F = 19,
    TEX_G32R32F = 20,
    TEX_A32B32G32R32F = 21,
    TEX_NUM = 22,
};

// The Direct3D format of a kind (D3DFMT_UNKNOWN for the palettized kinds and out of range).
D3DFORMAT NiDX9TextureKindFormat(uint32_t kind);

class NiDX9TextureFormatTable : public NiMemObject {
public:
    NiDX9TextureFormatTable() = default;

    // Empties every slot, then fills each non-palettized one whose format CheckDeviceFormat (adapter,
    // device type, adapter format, no usage, resource type) accepts. Returns the number filled.
    uint32_t Fill(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                  D3DRESOURCETYPE resourceType);
    // Fills one slot as if the device had accepted its format (palettized kinds stay empty).
    void SetSupported(uint32_t kind);
    void Clear();

    // The pixel format of a slot, or null when the slot is empty or out of range.
    const NiPixelFormat* GetFormat(uint32_t kind) const;

private:
    NiPixelFormat m_akFormats[TEX_NUM];
    bool m_abPresent[TEX_NUM] = {};
};

// The format for a texture the renderer makes (layout 6 counts as 2, alpha 3 as 0; layouts above 14
// get none). Null when no candidate of the preference's row is in the table.
const NiPixelFormat* NiDX9ChooseTextureFormat(const NiTexture::FormatPrefs& prefs,
                                              const NiDX9TextureFormatTable& table);

// The format for a texture loaded from pixel data in `source`: a candidate counts only when its slot
// is filled and `loader` can convert the source into it. Tiled or big-endian sources get none.
const NiPixelFormat* NiDX9ChooseSourceTextureFormat(const NiPixelFormat& source,
                                                    const NiTexture::FormatPrefs& prefs,
                                                    const NiDX9TextureFormatTable& table,
                                                    const NiImageLoader& loader);
