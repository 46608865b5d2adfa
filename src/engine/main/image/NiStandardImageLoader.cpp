// The standard loader's readers: dispatch by extension, the reader list and mipmap chains read
// from one file per level.
#include "engine/main/image/NiStandardImageLoader.h"

#include "engine/main/image/NiBMPReader.h"
#include "engine/main/image/NiDDSReader.h"
#include "engine/main/image/NiNIFImageReader.h"
#include "engine/main/object/NiPathSplitter.h"
#include "engine/main/image/NiSGIReader.h"
#include "engine/main/image/NiTGAReader.h"
#include "engine/system/NiBufferedFile.h"

#include <cstring>
#include <memory>

// Turns an image file name into pixel data by offering its extension to a list of readers. Each
// lookup splits the name with PrepareFileName, walks the list from the head and opens the file
// only once a reader accepts the extension. Reading the header or the pixels moves on to the next
// accepting reader when one fails. ReadMipmapChain builds on both lookups to assemble one image
// from a file per level.
NiStandardImageLoader::NiStandardImageLoader()
{
    // Each goes to the head, so the list is searched NIF, TGA, SGI, DDS, BMP.
    AddReader(new NiBMPReader());
    AddReader(new NiDDSReader());
    AddReader(new NiSGIReader());
    AddReader(new NiTGAReader());
    AddReader(new NiNIFImageReader());
}

NiStandardImageLoader::~NiStandardImageLoader()
{
    // The list holds plain pointers, so each reader is unlinked and deleted here.
    while (!m_kReaders.IsEmpty()) {
        delete m_kReaders.RemoveHead();
    }
}

void NiStandardImageLoader::AddReader(NiImageReader* reader)
{
    // Null is dropped because the search loops call every entry unchecked. A reader added later is
    // asked before the present ones.
    if (reader) {
        m_kReaders.AddHead(reader);
    }
}

bool NiStandardImageLoader::CanReadImageFile(const char* fileName)
{
    char path[PATH_SIZE];
    char extension[NiPathSplitter::PART_SIZE];
    if (!PrepareFileName(fileName, path, extension, sizeof(extension))) {
        return false;
    }
    for (NiTListIterator pos = m_kReaders.GetHeadPos(); pos;) {
        if (m_kReaders.GetNext(pos)->CanReadFile(extension)) {
            // The first reader that takes the extension settles the answer; the header is not
            // parsed, so true does not promise a readable image.
            std::unique_ptr<NiBufferedFile> file(OpenImageFile(path));
            return file != nullptr;
        }
    }
    return false;
}

bool NiStandardImageLoader::ReadImageFileInfo(const char* fileName, NiPixelFormat& format, bool& mipmapped,
                                              uint32_t& width, uint32_t& height, uint32_t& faces)
{
    char path[PATH_SIZE];
    char extension[NiPathSplitter::PART_SIZE];
    if (!PrepareFileName(fileName, path, extension, sizeof(extension))) {
        return false;
    }
    for (NiTListIterator pos = m_kReaders.GetHeadPos(); pos;) {
        // GetNext also advances pos, so the continue below cannot stall the loop.
        NiImageReader* reader = m_kReaders.GetNext(pos);
        if (!reader->CanReadFile(extension)) {
            continue;
        }
        // Opened anew for each candidate, so a reader never starts where a failed one stopped.
        std::unique_ptr<NiBufferedFile> file(OpenImageFile(path));
        if (!file) {
            return false;
        }
        if (reader->ReadHeader(*file, width, height, format, mipmapped, faces)) {
            return true;
        }
    }
    return false;
}

NiPixelDataPtr NiStandardImageLoader::ReadImageFile(const char* fileName, NiPixelData* existing)
{
    char path[PATH_SIZE];
    char extension[NiPathSplitter::PART_SIZE];
    if (!PrepareFileName(fileName, path, extension, sizeof(extension))) {
        return nullptr;
    }
    for (NiTListIterator pos = m_kReaders.GetHeadPos(); pos;) {
        NiImageReader* reader = m_kReaders.GetNext(pos);
        if (!reader->CanReadFile(extension)) {
            continue;
        }
        std::unique_ptr<NiBufferedFile> file(OpenImageFile(path));
        // Every reader would get this same path, so a failed open ends the search.
        if (!file) {
            return nullptr;
        }
        if (NiPixelDataPtr image = reader->ReadFile(*file, existing)) {
            return image;
        }
    }
    return nullptr;
}

NiPixelDataPtr NiStandardImageLoader::ReadMipmapChain(const char* const* fileNames, uint32_t count,
                                                      NiPixelData* first)
{
    if (!fileNames || !fileNames[0] || count == 0 || count > NiPixelData::MAX_MIPMAP_LEVELS) {
        return nullptr;
    }
    NiPixelFormat format;
    bool mipmapped = false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t faces = 0;
    // The first file's header fixes size and format even when `first` is given, so that file must
    // still be readable.
    if (!ReadImageFileInfo(fileNames[0], format, mipmapped, width, height, faces) || faces != 1) {
        return nullptr;
    }
    NiPixelDataPtr result = new NiPixelData(width, height, format, count, 1);
    if (!result->HasStorage()) {
        return nullptr;
    }
    uint32_t filled = 0;
    // A null name or unreadable file ends the loop early and leaves filled below count.
    for (uint32_t level = 0; level < count && fileNames[level]; ++level) {
        NiPixelDataPtr image = (level == 0 && first) ? NiPixelDataPtr(first) : ReadImageFile(fileNames[level], nullptr);
        if (!image) {
            break;
        }
        // Guards the copy below: for an 8x8 chain at 32 bits per pixel, level 0 needs 256 bytes
        // and level 1 needs 64.
        if (image->GetSizeInBytes(0) != result->GetSizeInBytes(level)) {
            return nullptr;
        }
        std::memcpy(result->GetPixels(level), image->GetPixels(0), result->GetSizeInBytes(level));
        if (level == 0 && format.IsPalettized()) {
            result->SetPalette(image->GetPalette());
        }
        ++filled;
    }
    // A partial chain is discarded: three levels filled out of four give null.
    return filled == count ? result : nullptr;
}
