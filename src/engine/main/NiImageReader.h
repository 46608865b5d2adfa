#pragma once
// Base of the image readers: each turns the bytes of one kind of image file into NiPixelData.
// The image loader picks a reader by the file's extension, opens the file and hands the stream over.
//
// ReadHeader reads only the header; ReadFile reads the whole image and starts with its own
// ReadHeader. Both hold the reader's recursive lock for their whole run, so one reader may serve
// several threads one image at a time. An existing pixel data handed to ReadFile is filled instead of
// a new one when it has the header's size and format (operator==). Rows are always stored top to
// bottom. Every failure gives false or null with nothing half-made handed out.

#include "engine/main/NiPixelData.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiBufferedFile;

class NiImageReader : public NiMemObject {
public:
    NiImageReader() = default;
    virtual ~NiImageReader();
    NiImageReader(const NiImageReader&) = delete;
    NiImageReader& operator=(const NiImageReader&) = delete;

    // --- the virtual operations, in their fixed order ---
    virtual bool CanReadFile(const char* extension) const = 0;  // extension with its dot, any case
    virtual NiPixelDataPtr ReadFile(NiBufferedFile& file, NiPixelData* existing) = 0;
    virtual bool ReadHeader(NiBufferedFile& file, uint32_t& width, uint32_t& height, NiPixelFormat& format,
                            bool& mipmapped, uint32_t& faces) = 0;

protected:
    // Whether `extension` is one of the null-terminated list, ignoring case.
    static bool ExtensionIsOneOf(const char* extension, const char* const* accepted);
    // The existing pixel data when it has this level-0 size and format (and, with `matchChain`, this
    // level and face count), else a new one; null when the new one cannot be allocated.
    static NiPixelDataPtr ReuseOrCreate(NiPixelData* existing, uint32_t width, uint32_t height,
                                        const NiPixelFormat& format, uint32_t levels = 1, uint32_t faces = 1,
                                        bool matchChain = false);

    NiCriticalSection m_kLock;
};
