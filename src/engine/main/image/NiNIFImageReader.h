#pragma once
// Reads ".nif" files that hold exactly one top-level object, a NiPixelData. The reader keeps one
// NifStream for its whole life: the image it returns is also held by that stream until the next
// read, and the caller takes a reference of its own. The existing pixel data argument is ignored.

#include "engine/main/image/NiImageReader.h"
#include "engine/main/object/NifStream.h"

class NiNIFImageReader : public NiImageReader {
public:
    NiNIFImageReader() = default;

    bool CanReadFile(const char* extension) const override;  // ".nif"
    NiPixelDataPtr ReadFile(NiBufferedFile& file, NiPixelData* existing) override;
    // Reads the whole file (a NIF has no separate image header) and describes the image.
    bool ReadHeader(NiBufferedFile& file, uint32_t& width, uint32_t& height, NiPixelFormat& format,
                    bool& mipmapped, uint32_t& faces) override;

private:
    NifStream m_kStream;
};
