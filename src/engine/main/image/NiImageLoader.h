#pragma once
// The engine's single entry point for turning image files into NiPixelData and for converting pixel
// data between formats. One loader is current at a time (GetInstance).
//
// This base class is the minimal loader that the core set-up installs: it reads only NIF images and
// converts only between equal formats. The client replaces it with NiStandardImageLoader, which adds
// the TGA, SGI, DDS and BMP readers and the real conversions. Failures are false or null; nothing is
// shown or logged.

#include "engine/main/image/NiNIFImageReader.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/object/NiRefObject.h"

#include <cstdint>

class NiBufferedFile;
class NiSharedString;

class NiImageLoader : public NiRefObject {
public:
    static constexpr uint32_t PATH_SIZE = 260;  // file names of up to 259 characters
    static constexpr uint32_t FILE_BUFFER_SIZE = 32768;

    NiImageLoader() = default;
    ~NiImageLoader() override;

    // --- the virtual operations, in their fixed order (after NiRefObject's) ---
    virtual bool ReadImageFileInfo(const char* fileName, NiPixelFormat& format, bool& mipmapped, uint32_t& width,
                                   uint32_t& height, uint32_t& faces);
    virtual NiPixelDataPtr ReadImageFile(const char* fileName, NiPixelData* existing);
    virtual bool CanConvertPixelData(const NiPixelFormat& source, const NiPixelFormat& destination) const;  // equal
    // Only between equal formats: the source itself when `existing` is the source, `existing` filled
    // when it has the format, size and faces and no more levels than the source, else a copy.
    virtual NiPixelDataPtr ConvertPixelData(NiPixelData* source, const NiPixelFormat& destination,
                                            NiPixelData* existing, bool mipmap);

    // --- the current loader ---
    static NiImageLoader* GetInstance();
    static void SetInstance(NiImageLoader* loader);  // releases the old one, references the new one
    static void CreateDefault();                     // a new minimal loader, made current
    static void ReleaseInstance();

    // A new NiMemAlloc'd 260-byte buffer holding the name (cut to 259 characters); the caller frees it.
    static char* GetPlatformSpecificPath(const char* fileName);
    static void GetPlatformSpecificPath(const char* fileName, NiSharedString& path);

protected:
    // The name in a 260-byte buffer with standard separators, and its extension with the dot; false
    // for a null name or one of 260 characters or more.
    static bool PrepareFileName(const char* fileName, char* path, char* extension, uint32_t extensionSize);
    // The file opened for reading with a 32 KB buffer, or null when it cannot be opened.
    static NiBufferedFile* OpenImageFile(const char* path);

private:
    NiNIFImageReader m_kNIFReader;
};

using NiImageLoaderPtr = NiPointer<NiImageLoader>;
