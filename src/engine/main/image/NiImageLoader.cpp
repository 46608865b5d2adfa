/*
 * Turns a file name into pixel data and keeps the loader that the rest of the engine shares.
 * PrepareFileName normalises the name and isolates its extension, the NIF reader accepts or
 * refuses that extension, and OpenImageFile yields a stream that a unique_ptr deletes on every way
 * out. ReadImageFileInfo and ReadImageFile take this same path and differ in the reader call that
 * ends it. Conversion here means sharing or copying pixel data whose format already matches.
 */
#include "engine/main/image/NiImageLoader.h"

#include "engine/main/object/NiPathSplitter.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"

#include <cstring>
#include <memory>

namespace {

NiImageLoader* s_pkInstance = nullptr;  // holds one reference

} // namespace

NiImageLoader::~NiImageLoader() = default;

NiImageLoader* NiImageLoader::GetInstance()
{
    return s_pkInstance;
}

void NiImageLoader::SetInstance(NiImageLoader* loader)
{
    if (loader == s_pkInstance) {
        return;
    }
    // The new loader is current and referenced before the old reference is dropped, so a
    // destructor started by DecRefCount already finds the new one through GetInstance().
    NiImageLoader* old = s_pkInstance;
    s_pkInstance = loader;
    if (loader) {
        loader->IncRefCount();
    }
    if (old) {
        old->DecRefCount();
    }
}

void NiImageLoader::CreateDefault()
{
    SetInstance(new NiImageLoader());
}

void NiImageLoader::ReleaseInstance()
{
    SetInstance(nullptr);
}

char* NiImageLoader::GetPlatformSpecificPath(const char* fileName)
{
    auto* path = static_cast<char*>(NiMemAlloc(PATH_SIZE));
    if (path) {
        // A null name gives an empty string; null is returned only when the allocation fails.
        path[0] = '\0';
        if (fileName) {
            std::strncpy(path, fileName, PATH_SIZE - 1);
            // strncpy adds no terminator when the name fills its count: of a 300-character name,
            // 259 characters are copied and the zero goes to index 259.
            path[PATH_SIZE - 1] = '\0';
        }
    }
    return path;
}

void NiImageLoader::GetPlatformSpecificPath(const char* fileName, NiSharedString& path)
{
    path = fileName;
}

bool NiImageLoader::PrepareFileName(const char* fileName, char* path, char* extension, uint32_t extensionSize)
{
    // Must come before the strcpy: `path` has room for 259 characters and the terminator.
    if (!fileName || std::strlen(fileName) >= PATH_SIZE) {
        return false;
    }
    std::strcpy(path, fileName);
    StandardizePath(path);
    NiPathSplitter splitter;
    // `>=` leaves room for the terminator: a 5-byte buffer takes ".nif" but refuses ".jpeg".
    if (!splitter.Split(path) || std::strlen(splitter.m_acExt) >= extensionSize) {
        return false;
    }
    std::strcpy(extension, splitter.m_acExt);
    return true;
}

NiBufferedFile* NiImageLoader::OpenImageFile(const char* path)
{
    NiBufferedFile* file = CreateEngineFile(path, NI_FILE_READ, FILE_BUFFER_SIZE);
    // A file object that did not open properly is deleted here, so callers test only for null and
    // own what they get.
    if (file && !file->IsGood()) {
        delete file;
        return nullptr;
    }
    return file;
}

bool NiImageLoader::ReadImageFileInfo(const char* fileName, NiPixelFormat& format, bool& mipmapped,
                                      uint32_t& width, uint32_t& height, uint32_t& faces)
{
    char path[PATH_SIZE];
    char extension[NiPathSplitter::PART_SIZE];
    if (!PrepareFileName(fileName, path, extension, sizeof(extension)) || !m_kNIFReader.CanReadFile(extension)) {
        return false;
    }
    std::unique_ptr<NiBufferedFile> file(OpenImageFile(path));
    return file && m_kNIFReader.ReadHeader(*file, width, height, format, mipmapped, faces);
}

NiPixelDataPtr NiImageLoader::ReadImageFile(const char* fileName, NiPixelData* existing)
{
    char path[PATH_SIZE];
    char extension[NiPathSplitter::PART_SIZE];
    // The extension is tested before the file is opened, so an unsupported kind costs no file
    // access.
    if (!PrepareFileName(fileName, path, extension, sizeof(extension)) || !m_kNIFReader.CanReadFile(extension)) {
        return nullptr;
    }
    std::unique_ptr<NiBufferedFile> file(OpenImageFile(path));
    return file ? m_kNIFReader.ReadFile(*file, existing) : nullptr;
}

bool NiImageLoader::CanConvertPixelData(const NiPixelFormat& source, const NiPixelFormat& destination) const
{
    return source == destination;
}

NiPixelDataPtr NiImageLoader::ConvertPixelData(NiPixelData* source, const NiPixelFormat& destination,
                                               NiPixelData* existing, bool)
{
    if (!source || source->GetPixelFormat() != destination) {
        return nullptr;
    }
    if (existing == source) {
        return existing;
    }
    // Fewer levels in `existing` are accepted: a 9-level source fills a single-level image with
    // its level 0 alone. With more levels than the source, some would have nothing to copy from,
    // so that image is not used.
    if (existing && existing->GetPixelFormat() == destination && existing->GetWidth(0) == source->GetWidth(0) &&
        existing->GetHeight(0) == source->GetHeight(0) && existing->GetNumFaces() == source->GetNumFaces() &&
        existing->GetNumMipmapLevels() <= source->GetNumMipmapLevels()) {
        // Every level of `existing` must have the source's layout before bytes are copied into it.
        bool sameLayout = true;
        for (uint32_t level = 0; level < existing->GetNumMipmapLevels() && sameLayout; ++level) {
            sameLayout = existing->GetSizeInBytes(level) == source->GetSizeInBytes(level);
        }
        if (sameLayout) {
            for (uint32_t face = 0; face < existing->GetNumFaces(); ++face) {
                for (uint32_t level = 0; level < existing->GetNumMipmapLevels(); ++level) {
                    std::memcpy(existing->GetPixels(level, face), source->GetPixels(level, face),
                                existing->GetSizeInBytes(level));
                }
            }
            if (NiPalette* palette = source->GetPalette()) {
                // Assigning into the palette already there keeps that object, and if both images
                // share one palette the assignment does nothing.
                if (existing->GetPalette()) {
                    *existing->GetPalette() = *palette;
                } else {
                    existing->SetPalette(new NiPalette(*palette));
                }
            }
            return existing;
        }
    }
    // Reached when `existing` is null or does not match; it has not been written to.
    return new NiPixelData(*source);
}
