#pragma once
// An image kept in a NIF file in the form a renderer uploads as it is: pixel format, mipmap levels
// and faces laid out like NiPixelData, plus the platform the data was prepared for. A source texture
// whose persistent flag is set links to one of these instead of to pixel data.
//
// All faces lie one after another, each `end offset` bytes long (the offset table's last entry);
// level l of face f starts at GetPixels() + f x end offset + offset[l].
//
// A renderer may register its own subclass under this class's name (and write itself under it);
// ResetCreateFunction puts this class back.

#include "engine/main/object/NiObject.h"
#include "engine/main/image/NiPalette.h"
#include "engine/main/image/NiPixelFormat.h"

#include <cstdint>

class NiPersistentSrcTextureRendererData : public NiObject {
    NI_DECLARE_STREAMABLE(NiPersistentSrcTextureRendererData)

public:
    enum PlatformID : uint32_t {
        NI_ANY = 0,    // generic (default)
        NI_XENON = 1,
        NI_PS3 = 2,
        NI_DX9 = 3,
    };

    static constexpr uint32_t MAX_MIPMAP_LEVELS = 15;  // what a file may hold
    static constexpr uint64_t MAX_STORAGE_BYTES = 1ull << 30;

    NiPersistentSrcTextureRendererData();  // no pixels, default format, no palette, all counts 0
    ~NiPersistentSrcTextureRendererData() override;  // releases the palette, frees the block

    // --- operations added here, in their fixed order ---
    // One block: faces x (face size rounded up to 4) bytes of pixels, then the width, height and
    // offset tables (offsets: levels + 1 entries, the last set to the face size). Tables start zeroed.
    // False (nothing allocated) for more than MAX_MIPMAP_LEVELS levels or a block beyond
    // MAX_STORAGE_BYTES.
    virtual bool AllocateData(uint32_t levels, uint32_t faces, uint32_t faceSize);
    virtual void FreeData();  // frees the block and clears the table pointers

    // --- the image ---
    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    void SetPixelFormat(const NiPixelFormat& format) { m_kPixelFormat = format; }
    NiPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(NiPalette* palette) { m_spPalette = palette; }
    uint32_t GetNumMipmapLevels() const { return m_uiMipmapLevels; }
    uint32_t GetNumFaces() const { return m_uiFaces; }
    uint32_t GetPixelStride() const { return m_uiPixelStride; }
    void SetPixelStride(uint32_t stride) { m_uiPixelStride = stride; }
    uint32_t GetFaceSize() const { return m_uiFaceSize; }  // as stored
    void SetFaceSize(uint32_t size) { m_uiFaceSize = size; }
    uint32_t GetEndOffset() const;                   // bytes of one face's levels; 0 without data
    uint32_t GetWidth(uint32_t level = 0) const;     // 0 for a level that does not exist
    uint32_t GetHeight(uint32_t level = 0) const;
    uint32_t GetOffsetInBytes(uint32_t level) const; // level == levels gives the end offset
    // Sets one row of the level tables; false for a level that does not exist.
    bool SetLevel(uint32_t level, uint32_t width, uint32_t height, uint32_t offset);
    uint8_t* GetPixels(uint32_t level = 0, uint32_t face = 0);  // null when either does not exist
    const uint8_t* GetPixels(uint32_t level = 0, uint32_t face = 0) const;
    PlatformID GetTargetPlatform() const { return m_eTargetPlatform; }
    void SetTargetPlatform(PlatformID platform) { m_eTargetPlatform = platform; }

    // Registers this class again under its own name (undoing a renderer's registration).
    static void ResetCreateFunction();

    // --- NiObject operations ---
    // Format, palette link, levels, stride, per level width/height/offset, end offset, face size
    // (20.2.0.6 on; older files take the end offset), faces, platform, faces x end offset bytes.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always with the face-size field
    // Format, palette (when this one has one), tables, sizes, platform and the pixels of every face.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    // The tables read from a file must describe levels that lie inside one face.
    bool TablesFitFormat() const;

    NiPixelFormat m_kPixelFormat;
    uint8_t* m_pucPixels = nullptr;
    uint32_t* m_puiWidth = nullptr;          // inside the pixel block
    uint32_t* m_puiHeight = nullptr;
    uint32_t* m_puiOffsetInBytes = nullptr;  // levels + 1 entries
    uint32_t m_uiFaceSize = 0;
    uint32_t m_uiMipmapLevels = 0;
    uint32_t m_uiPixelStride = 0;
    uint32_t m_uiFaces = 0;
    PlatformID m_eTargetPlatform = NI_ANY;
    NiPalettePtr m_spPalette;
};

using NiPersistentSrcTextureRendererDataPtr = NiPointer<NiPersistentSrcTextureRendererData>;
