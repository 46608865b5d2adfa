/*
 * Loads a NIF through the reader's own stream and gives out its single top object as pixel data.
 * ReadHeader calls ReadFile while already holding the lock, which works only because the lock is
 * recursive.
 */
#include "engine/main/image/NiNIFImageReader.h"

#include "engine/system/NiBufferedFile.h"

bool NiNIFImageReader::CanReadFile(const char* extension) const
{
    static const char* const accepted[] = {".nif", nullptr};
    return ExtensionIsOneOf(extension, accepted);
}

NiPixelDataPtr NiNIFImageReader::ReadFile(NiBufferedFile& file, NiPixelData*)
{
    NiCriticalSectionLock lock(m_kLock);
    // Makes the stream let go of the previous image, so a failed load does not leave it held here.
    m_kStream.RemoveAllTopObjects();
    if (!m_kStream.LoadStream(&file) || m_kStream.GetTopObjectCount() != 1) {
        return nullptr;
    }
    return NiTypeCastTo<NiPixelData>(m_kStream.GetTopObjectAt(0));
}

bool NiNIFImageReader::ReadHeader(NiBufferedFile& file, uint32_t& width, uint32_t& height, NiPixelFormat& format,
                                  bool& mipmapped, uint32_t& faces)
{
    NiCriticalSectionLock lock(m_kLock);
    NiPixelDataPtr image = ReadFile(file, nullptr);
    if (!image) {
        return false;
    }
    width = image->GetWidth(0);
    height = image->GetHeight(0);
    format = image->GetPixelFormat();
    mipmapped = image->GetNumMipmapLevels() > 1;
    faces = image->GetNumFaces();
    return true;
}
