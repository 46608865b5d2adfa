#pragma once
// Base of the image readers: each turns the bytes of one kind of image file into NiPixelData.
// The image loader picks a reader by the file's extension, opens the file and hands the stream over.
//
// ReadHeader reads only the header; ReadFile reads the whole image and starts with the same header
// step. Both hold the reader's recursive lock for their whole run, so one reader may serve several
// threads one image at a time. An existing pixel data handed to ReadFile is filled instead of a new
// one when it has the header's size and format (operator==). Rows are always stored top to bottom.
// Every failure gives false or null with nothing half-made handed out.
//
// ReadHeader and ReadFile are one path for every reader (a template method): the reader supplies
// the steps below (the header, what lies between header and pixels, the least size of the rest,
// the pixels) and the base takes the lock, reports the layout, checks the size before anything is
// allocated and reuses or makes the image. A file with no header of its own (NIF) overrides
// ReadHeader and ReadFile instead; the base steps refuse every file.

#include "engine/main/image/NiPixelData.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiBufferedFile;
class NiImageInput;

class NiImageReader : public NiMemObject {
public:
    NiImageReader() = default;
    virtual ~NiImageReader();
    NiImageReader(const NiImageReader&) = delete;
    NiImageReader& operator=(const NiImageReader&) = delete;

    // --- the virtual operations, in their fixed order ---
    virtual bool CanReadFile(const char* extension) const = 0;  // extension with its dot, any case
    virtual NiPixelDataPtr ReadFile(NiBufferedFile& file, NiPixelData* existing);
    // Mipmapped: more than one level.
    virtual bool ReadHeader(NiBufferedFile& file, uint32_t& width, uint32_t& height, NiPixelFormat& format,
                            bool& mipmapped, uint32_t& faces);

protected:
    // The image the last header describes, as ReadFile gives it.
    struct ImageLayout {
        uint32_t m_uiWidth = 0;
        uint32_t m_uiHeight = 0;
        NiPixelFormat m_kFormat;
        uint32_t m_uiLevels = 1;
        uint32_t m_uiFaces = 1;
        bool m_bReuseNeedsChain = false;  // an existing image must also have this level and face count
    };

    // --- the steps of ReadHeader and ReadFile, in the order they are taken ---
    // The header, from the start of the file, into m_kLayout (reset to one level and one face
    // before); false refuses the file.
    virtual bool ParseHeader(NiImageInput& input);
    // ReadFile: what lies between the header and the pixels (colour maps); false refuses the file.
    virtual bool ReadPreamble(NiImageInput& input);
    // ReadFile: the least the rest of the file must hold, checked before anything is allocated.
    virtual uint64_t GetBytesNeeded() const;
    // ReadFile: the pixels (and palette) into an image of the layout's size and format.
    virtual bool ReadPixels(NiImageInput& input, NiPixelData& image);

    // Whether `extension` is one of the null-terminated list, ignoring case.
    static bool ExtensionIsOneOf(const char* extension, const char* const* accepted);
    NiCriticalSection m_kLock;
    ImageLayout m_kLayout;  // of the last header read

private:
    bool ReadLayout(NiImageInput& input);  // resets the layout, then ParseHeader
    // The existing pixel data when it has the layout's level-0 size and format (and, when the layout
    // says so, its level and face count), else a new one; null when the new one cannot be allocated.
    static NiPixelDataPtr ReuseOrCreate(NiPixelData* existing, const ImageLayout& layout);
};
