#pragma once
// One image in memory: its pixel format, an optional palette and the pixels of every mipmap level of
// every face (one face for 2D images, six for cube maps), all in one owned block.
//
// Level i is max(1, width >> i) x max(1, height >> i) pixels; rows run top to bottom without padding.
// Level l of face f starts at GetPixels() + f x face size + offset[l]. Level sizes: stride x width x
// height for formats of 8 or more bits per pixel; (width x height) / 2 below 8 bits (a 1x1 level of a
// 4-bit image takes 0 bytes); DXT1 8 bytes and DXT3/DXT5 16 bytes per 4x4 block, partial blocks
// counted whole.
//
// Images are limited to MAX_MIPMAP_LEVELS levels and MAX_STORAGE_BYTES bytes of pixels: a constructor
// asked for more leaves the object empty (HasStorage false), and a NIF block asking for more fails.

#include "engine/main/object/NiObject.h"
#include "engine/main/image/NiPalette.h"
#include "engine/main/image/NiPixelFormat.h"

#include <cstdint>

class NiPixelData : public NiObject {
    NI_DECLARE_STREAMABLE(NiPixelData)

public:
    static constexpr uint32_t MAX_MIPMAP_LEVELS = 16;
    static constexpr uint32_t MAX_FACES = 6;
    static constexpr uint64_t MAX_STORAGE_BYTES = 1ull << 30;

    NiPixelData();  // default format, no palette, no storage, 0 levels, 0 faces
    // Uninitialised pixels, no palette. Levels 0 means the full chain; more than MAX_MIPMAP_LEVELS
    // are cut to it. No storage (HasStorage false) for an empty side, no face or beyond
    // MAX_STORAGE_BYTES: conversions size their result by this and check it before using it.
    NiPixelData(uint32_t width, uint32_t height, const NiPixelFormat& format, uint32_t mipmapLevels = 1,
                uint32_t faces = 1);
    // Every face and level, and a palette of its own copied from the source's.
    NiPixelData(const NiPixelData& source);
    NiPixelData& operator=(const NiPixelData&) = delete;
    ~NiPixelData() override;

    bool HasStorage() const { return m_pucPixels != nullptr; }
    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    NiPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(NiPalette* palette);
    uint32_t GetNumMipmapLevels() const { return m_uiMipmapLevels; }
    uint32_t GetPixelStride() const { return m_uiPixelStride; }
    uint32_t GetNumFaces() const { return m_uiFaces; }
    uint32_t GetWidth(uint32_t level = 0) const;       // 0 for a level that does not exist
    uint32_t GetHeight(uint32_t level = 0) const;
    uint32_t GetOffsetInBytes(uint32_t level) const;   // level == levels gives the face size
    uint32_t GetSizeInBytes(uint32_t level = 0) const; // one level of one face
    uint32_t GetFaceSizeInBytes() const;
    uint32_t GetTotalSizeInBytes() const { return GetFaceSizeInBytes() * m_uiFaces; }
    // Start of a level of a face; null when either does not exist.
    uint8_t* GetPixels(uint32_t level = 0, uint32_t face = 0);
    const uint8_t* GetPixels(uint32_t level = 0, uint32_t face = 0) const;
    uint32_t GetRevisionID() const { return m_uiRevID; }
    void MarkAsChanged() { ++m_uiRevID; }

    // Reverses the bytes of every component in place and toggles the format's byte order. Needs one
    // unit of 16, 32 or 64 bits (16 for any 16-bit format); false, nothing changed, otherwise.
    bool SwapByteOrder();

    static uint32_t ComputeMipmapLevels(uint32_t width, uint32_t height);  // full chain; 0 for an empty side
    static uint64_t ComputeLevelSize(const NiPixelFormat& format, uint32_t width, uint32_t height);

    // NIF block (after the NiObject part): format, palette link, level count, stride, per level width,
    // height and offset, face size, face count (10.3.0.6 on), the pixels as plain bytes.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    // One block for the pixels and the three tables; false (object left empty) when it cannot be had.
    bool AllocateStorage(uint32_t levels, uint32_t faces, uint64_t faceSize);
    void FreeStorage();
    // Checks tables read from a file against the format: every level must have room for its pixels.
    bool TablesFitFormat() const;

    NiPixelFormat m_kPixelFormat;
    NiPalettePtr m_spPalette;
    uint8_t* m_pucPixels = nullptr;
    uint32_t* m_puiWidth = nullptr;
    uint32_t* m_puiHeight = nullptr;
    uint32_t* m_puiOffsetInBytes = nullptr;  // levels + 1 entries; the last is the face size
    uint32_t m_uiMipmapLevels = 0;
    uint32_t m_uiPixelStride = 0;
    uint32_t m_uiRevID = 1;
    uint32_t m_uiFaces = 0;
};

using NiPixelDataPtr = NiPointer<NiPixelData>;
