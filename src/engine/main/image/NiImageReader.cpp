/*
 * Drives an image read through overridable steps and gives out a result only when each step
 * succeeds. ReadHeader and ReadFile both begin with ReadLayout, which fills m_kLayout; ReadFile
 * goes on to the preamble, the size check, the choice of image and the pixels. The layout belongs
 * to the reader and not to the call, so the lock is held until the last step has used it.
 */
#include "engine/main/image/NiImageReader.h"

#include "engine/main/image/NiImageInput.h"

#include <algorithm>
#include <cctype>

NiImageReader::~NiImageReader() = default;

// --- the one path of every reader ---

bool NiImageReader::ReadHeader(NiBufferedFile& file, uint32_t& width, uint32_t& height, NiPixelFormat& format,
                               bool& mipmapped, uint32_t& faces)
{
    NiCriticalSectionLock lock(m_kLock);
    NiImageInput input(file);
    // The outputs are assigned only after the header is accepted, so a refused file leaves the
    // caller's variables as they were.
    if (!ReadLayout(input)) {
        return false;
    }
    width = m_kLayout.m_uiWidth;
    height = m_kLayout.m_uiHeight;
    format = m_kLayout.m_kFormat;
    mipmapped = m_kLayout.m_uiLevels > 1;
    faces = m_kLayout.m_uiFaces;
    return true;
}

NiPixelDataPtr NiImageReader::ReadFile(NiBufferedFile& file, NiPixelData* existing)
{
    NiCriticalSectionLock lock(m_kLock);
    NiImageInput input(file);
    if (!ReadLayout(input) || !ReadPreamble(input)) {
        return nullptr;
    }
    // The file's numbers size the image: they must first fit what the file still holds.
    if (GetBytesNeeded() > input.Remaining()) {
        return nullptr;
    }
    NiPixelDataPtr image = ReuseOrCreate(existing, m_kLayout);
    if (!image || !ReadPixels(input, *image)) {
        return nullptr;
    }
    return image;
}

bool NiImageReader::ReadLayout(NiImageInput& input)
{
    // Without the reset, a field that a parser leaves alone would keep its value from the previous
    // file, such as six faces after a cube map.
    m_kLayout = ImageLayout{};
    return ParseHeader(input);
}

// --- the steps; the base refuses ---

bool NiImageReader::ParseHeader(NiImageInput&)
{
    return false;
}

bool NiImageReader::ReadPreamble(NiImageInput&)
{
    // Accepts, unlike ParseHeader and ReadPixels, so a format with nothing between header and
    // pixels need not override this step.
    return true;
}

uint64_t NiImageReader::GetBytesNeeded() const
{
    // Zero passes the size check for any file; the check takes effect once a reader overrides
    // this.
    return 0;
}

bool NiImageReader::ReadPixels(NiImageInput&, NiPixelData&)
{
    return false;
}

// --- helpers ---

bool NiImageReader::ExtensionIsOneOf(const char* extension, const char* const* accepted)
{
    if (!extension) {
        return false;
    }
    for (; *accepted; ++accepted) {
        const char* a = extension;
        const char* b = *accepted;
        // tolower is defined only for EOF and unsigned char values, so a negative char must be
        // cast first.
        while (*a && *b && std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) {
            ++a;
            ++b;
        }
        // Both strings must end together, otherwise ".tg" would match ".tga".
        if (*a == '\0' && *b == '\0') {
            return true;
        }
    }
    return false;
}

NiPixelDataPtr NiImageReader::ReuseOrCreate(NiPixelData* existing, const ImageLayout& layout)
{
    const uint32_t width = layout.m_uiWidth;
    const uint32_t height = layout.m_uiHeight;
    const NiPixelFormat& format = layout.m_kFormat;
    const uint32_t levels = layout.m_uiLevels;
    const uint32_t faces = layout.m_uiFaces;
    const bool matchChain = layout.m_bReuseNeedsChain;
    if (existing && existing->HasStorage() && existing->GetPixelFormat() == format &&
        (!matchChain || (existing->GetNumMipmapLevels() == levels && existing->GetNumFaces() == faces))) {
        // The levels about to be written must also have the standard sizes (tables loaded from a
        // file only promise room for their own).
        const uint32_t written = matchChain ? levels : 1;
        bool fits = true;
        for (uint32_t level = 0; level < written && fits; ++level) {
            // A side stops shrinking at 1: an 8x2 image has levels 8x2, 4x1, 2x1 and 1x1, where 2
            // >> 2 alone would give 0.
            const uint32_t w = std::max(1u, width >> level);
            const uint32_t h = std::max(1u, height >> level);
            fits = existing->GetWidth(level) == w && existing->GetHeight(level) == h &&
                   existing->GetSizeInBytes(level) >= NiPixelData::ComputeLevelSize(format, w, h);
        }
        if (fits) {
            return existing;
        }
    }
    NiPixelDataPtr created = new NiPixelData(width, height, format, levels, faces);
    // Checks what was really made, so that a pixel step working by the layout's counts finds that
    // many levels and faces.
    if (!created->HasStorage() || created->GetNumMipmapLevels() != levels || created->GetNumFaces() != faces) {
        return nullptr;
    }
    return created;
}
