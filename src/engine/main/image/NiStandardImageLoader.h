#pragma once
// The client's image loader: the five image readers (NIF, TGA, SGI, DDS, BMP, searched in that
// order by extension) and the conversions between pixel formats, mipmap generation, DXT expansion
// and height-to-bump conversion.
//
// Conversion works on every face and level through one per-pixel routine chosen once from the
// source and destination formats (see ConvertPixelDataFormat). Nothing is written into an existing
// destination before its checks pass; an image made inside an operation is released on failure.
// The loader holds no lock; each reader locks itself, and the decompressor keeps no state between
// calls, so different threads may load and convert at once.

#include "engine/main/image/NiDXTDecompressor.h"
#include "engine/main/image/NiImageLoader.h"
#include "engine/main/image/NiImageReader.h"
#include "engine/main/image/NiTexture.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NiStandardImageLoader : public NiImageLoader {
public:
    using ReaderList = NiTLinkedList<NiImageReader*>;

    NiStandardImageLoader();  // with the five readers
    ~NiStandardImageLoader() override;  // deletes every reader of the list

    // --- NiImageLoader's operations ---
    bool ReadImageFileInfo(const char* fileName, NiPixelFormat& format, bool& mipmapped, uint32_t& width,
                           uint32_t& height, uint32_t& faces) override;
    NiPixelDataPtr ReadImageFile(const char* fileName, NiPixelData* existing) override;
    bool CanConvertPixelData(const NiPixelFormat& source, const NiPixelFormat& destination) const override;
    // Byte order first (a swap when the layouts allow it), then DXT expansion, generated mipmaps (mipmap
    // flag, one source level, power-of-two sides, a colour or bump destination), `existing` filled
    // when it has the format, height-to-bump for bump destinations, else a new image.
    NiPixelDataPtr ConvertPixelData(NiPixelData* source, const NiPixelFormat& destination, NiPixelData* existing,
                                    bool mipmap) override;

    // --- the operations added here, in their fixed order ---
    virtual bool CanReadImageFile(const char* fileName);  // a reader takes the extension and the file opens
    virtual bool CanGenerateMipmaps(const NiPixelFormat& format) const;
    virtual bool NeedsRGBA32ForMipmaps(const NiPixelFormat& format) const;  // PALA4, PALA8, RGBA32
    virtual bool NeedsRGB24ForMipmaps(const NiPixelFormat& format) const;   // PAL4, PAL8, RGB24
    // Level 0 in RGB24 or RGBA32 (as the source needs) and every further level as the box-filtered
    // average of the one above, truncated. `existing` is used when it has that format, at least two
    // levels and the source's size and faces.
    virtual NiPixelDataPtr GenerateMipmapLevels(NiPixelData* source, NiPixelData* existing);
    // One image of `count` levels from one file per level (level i must have level i's byte size);
    // `first` stands in for the first file when given.
    virtual NiPixelDataPtr ReadMipmapChain(const char* const* fileNames, uint32_t count, NiPixelData* first);
    // Converts into an already allocated destination of the source's size and faces: every level
    // (level -1, the source needing at least as many) or one level present in both.
    virtual bool ConvertPixelDataFormat(NiPixelData* destination, const NiPixelData* source, int32_t level);
    // The red byte of an RGB24 or RGBA32 image as a height field: BUMPLUMA32 (RGBA32 source, or
    // RGB24 to BUMPLUMA32) or BUMP16 offsets of face 0; null for any other source.
    virtual NiPixelDataPtr ConvertHeightToBump(const NiPixelData* source, const NiPixelFormat& destination);
    virtual void AddReader(NiImageReader* reader);  // the list takes ownership; added at the head

    // Format choice for a texture's preferences (pixel layout 0-14, alpha format 0-3) on platform 0,
    // 4, 5 or 6; null for any other platform. The answer may be `source` itself. Nothing in the game
    // calls these.
    virtual const NiPixelFormat* ChooseFormat(uint32_t platform, const NiTexture::FormatPrefs& prefs,
                                              const NiPixelFormat& alphaReference, const NiPixelFormat& source);
    // The source converted to ChooseFormat's answer (the source's format as the alpha reference):
    // the source itself when that is its format, null when there is none or it cannot be made.
    virtual NiPixelDataPtr ConvertForPlatform(uint32_t platform, const NiTexture::FormatPrefs& prefs,
                                              NiPixelData* source, const NiPixelFormat& sourceFormat);
    virtual ReaderList& GetReaderList() { return m_kReaders; }
    virtual const NiPixelFormat* ChooseFormatPlatform6(const NiTexture::FormatPrefs& prefs,
                                                       const NiPixelFormat& alphaReference,
                                                       const NiPixelFormat& source);
    virtual const NiPixelFormat* ChooseFormatPlatform4(const NiTexture::FormatPrefs& prefs,
                                                       const NiPixelFormat& alphaReference,
                                                       const NiPixelFormat& source);
    virtual const NiPixelFormat* ChooseFormatPlatform5(const NiTexture::FormatPrefs& prefs,
                                                       const NiPixelFormat& alphaReference,
                                                       const NiPixelFormat& source);

    NiDXTDecompressor& GetDecompressor() { return m_kDecompressor; }

private:
    NiDXTDecompressor m_kDecompressor;
    ReaderList m_kReaders;
};

using NiStandardImageLoaderPtr = NiPointer<NiStandardImageLoader>;
