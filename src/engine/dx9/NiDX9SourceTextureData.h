#pragma once
// The renderer data of a source texture: a managed-pool Direct3D texture made from the texture's
// persistent data, its pixel data, its image file read by the image loader, or (with the texture's
// load-directly hint) the file handed straight to D3DX.
//
// Creation chooses the stored format (NiDX9ChooseSourceTextureFormat over the renderer's first
// texture table), converts the image to it, drops the renderer's skip-level count of top levels and
// copies the rest level by level. An image that cannot be used (no file, no format, a size the
// device refuses) is replaced by the engine's error image of the matching code (0x80000004-6), drawn
// in the renderer's default format and never updated again.
//
// Update uploads the texture's pixel data again when its revision or its palette changed, which is
// how a non-static source texture shows new pixels.
//
// Threads: Create runs under the renderer's texture lock (the renderer and the texture preparer take
// it), since loader threads make textures while the main thread draws; Update runs on the thread
// that prepares the texture.

#include "engine/dx9/NiDX9BaseTextureData.h"
#include "engine/main/image/NiPalette.h"
#include "engine/main/image/NiPixelData.h"

#include <cstdint>

class NiPersistentSrcTextureRendererData;
class NiSourceTexture;

class NiDX9SourceTextureData : public NiDX9BaseTextureData {
public:
    // Error codes handed to the error-image function.
    static constexpr uint32_t ERROR_NO_FORMAT = 0x80000004;    // no usable format
    static constexpr uint32_t ERROR_NO_IMAGE = 0x80000005;     // file missing or unreadable
    static constexpr uint32_t ERROR_BAD_SIZE = 0x80000006;     // size the device cannot take
    static constexpr uint32_t ERROR_CUBE_FORMAT = 0x80000007;  // cube maps: no format, kind, conversion
    static constexpr uint32_t ERROR_CUBE_IMAGE = 0x80000008;   // cube maps: no file name or image
    static constexpr uint32_t ERROR_CUBE_SIZE = 0x80000009;    // cube maps: faces not square powers of two

    // The data for `texture` (a source cube map goes to NiDX9SourceCubeMapData::Create), set as the
    // texture's renderer data. Never null for a 2D texture: a failed Direct3D creation leaves data
    // without a Direct3D texture. Call under the renderer's texture lock.
    static NiDX9BaseTextureData* Create(NiSourceTexture* texture, NiDX9Renderer* renderer);

    ~NiDX9SourceTextureData() override;  // also releases the palette

    // --- the operations added here, in their fixed order ---
    // Also stores the texture, sets the mipmap flag and sums the byte size.
    bool AdoptD3DTexture(IDirect3DBaseTexture9* texture) override;
    virtual void Update();
    virtual NiPalette* GetPalette() const { return m_spPalette; }

    bool IsReplacement() const { return m_bReplacement; }
    bool IsMipmapped() const { return m_bMipmapped; }
    uint32_t GetByteSize() const { return m_uiByteSize; }
    uint32_t GetSkippedLevels() const { return m_uiSkippedLevels; }
    uint32_t GetPixelDataRevision() const { return m_uiPixelDataRevision; }

    // Hands a .bmp, .tga or .dds file (any case) to D3DX and adopts the texture it makes. False (and
    // nothing changed) for another extension, a name of 260 characters or more, a file that cannot be
    // read or is empty, a bump-map preference with a file that is not a bump format, or when D3DX
    // refuses the file.
    bool LoadFileDirect(const char* fileName, const NiTexture::FormatPrefs& prefs);

protected:
    // One level of one face of a source image, as the level copy reads it.
    struct SourceLevel {
        const uint8_t* m_pucPixels = nullptr;
        uint32_t m_uiWidth = 0;
        uint32_t m_uiHeight = 0;
        uint32_t m_uiBytesPerPixel = 0;
        NiPixelFormat::Format m_eFormat = NiPixelFormat::FORMAT_RGB;
    };
    static SourceLevel LevelOf(const NiPixelData& data, uint32_t level, uint32_t face);
    static SourceLevel LevelOf(const NiPersistentSrcTextureRendererData& data, uint32_t level, uint32_t face);
    // Copies one source level into a surface: whole rows, the smaller of the two row sizes, block rows
    // for DXT formats. `caller` names the operation in the trace lines.
    static void CopyLevelToSurface(const SourceLevel& source, IDirect3DSurface9* surface, const char* caller);

    // Remembers the palette's revision; true when the palette is another object (it then replaces
    // the one held) or its revision changed. False for no palette.
    bool TrackPalette(NiPalette* palette);
    // The engine's error image for `code`, with the replacement flag set. Null only without memory.
    NiPixelData* UseErrorImage(uint32_t code, const char* reason);

    // False when the size exceeds the device's maximum size or aspect ratio.
    bool SizeFitsDevice(uint32_t width, uint32_t height) const;
    // The image of a texture that has neither persistent nor pixel data: the direct load (true,
    // nothing in `image`, when it made the Direct3D texture) or the image loader.
    bool FindImageFile(NiSourceTexture* texture, NiPixelDataPtr& image);

    NiDX9SourceTextureData(NiTexture* texture, NiDX9Renderer* renderer);

    bool m_bReplacement = false;
    bool m_bMipmapped = false;
    uint32_t m_uiByteSize = 0;
    NiPalettePtr m_spPalette;
    uint32_t m_uiSkippedLevels = 0;
    uint32_t m_uiPixelDataRevision = 0;
    uint32_t m_uiPaletteRevision = 0;

private:
    // The 2D creation steps after the image is found.
    void CreateFromPersistentData(NiSourceTexture* texture, NiPersistentSrcTextureRendererData* persistent);
    void CreateFromPixelData(NiSourceTexture* texture, NiPixelDataPtr image);
    // The format checks of the two kinds of image; each error replaces `image` by an error image.
    const NiPixelFormat* ChoosePersistentFormat(NiSourceTexture* texture,
                                                const NiPersistentSrcTextureRendererData& persistent,
                                                NiPixelDataPtr& image, D3DFORMAT& d3dFormat);
    const NiPixelFormat* ChoosePixelDataFormat(NiSourceTexture* texture, NiPixelDataPtr& image);
    bool CreateSurf(const NiPixelData& data);
    bool CreateSurfFromRendererData(const NiPersistentSrcTextureRendererData& data, D3DFORMAT format);
    // A managed texture of `levels` levels (1 for a size the device takes only without mipmaps; the
    // count used is handed back) less the skipped top levels; sets the size and the skip count.
    HRESULT CreateManagedTexture(uint32_t width, uint32_t height, uint32_t& levels, D3DFORMAT format);
    // Copies every level the Direct3D texture has (skipped levels left out) from face 0 of `image`
    // (NiPixelData or persistent data); nothing for a cube or volume texture.
    template <class Image>
    void CopyImageToSurface(const Image& image, const char* caller, const char* levelCaller);
};
