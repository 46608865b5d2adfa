/*
 * Gives image readers two shared helpers: a caseless extension match, and a choice between
 * refilling the caller's pixel data and allocating anew.
 */
#include "engine/main/NiImageReader.h"

#include <algorithm>
#include <cctype>

NiImageReader::~NiImageReader() = default;

bool NiImageReader::ExtensionIsOneOf(const char* extension, const char* const* accepted)
{
    if (!extension) {
        return false;
    }
    for (; *accepted; ++accepted) {
        const char* a = extension;
        const char* b = *accepted;
        // The casts matter because tolower is undefined for negative char values.
        while (*a && *b && std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) {
            ++a;
            ++b;
        }
        // Both strings must end together, so ".jp" does not match ".jpg".
        if (*a == '\0' && *b == '\0') {
            return true;
        }
    }
    return false;
}

// Without matchChain only level 0 is checked, and the existing level and face counts are ignored.
NiPixelDataPtr NiImageReader::ReuseOrCreate(NiPixelData* existing, uint32_t width, uint32_t height,
                                            const NiPixelFormat& format, uint32_t levels, uint32_t faces,
                                            bool matchChain)
{
    if (existing && existing->HasStorage() && existing->GetPixelFormat() == format &&
        (!matchChain || (existing->GetNumMipmapLevels() == levels && existing->GetNumFaces() == faces))) {
        // The levels about to be written must also have the standard sizes (tables loaded from a
        // file only promise room for their own).
        const uint32_t written = matchChain ? levels : 1;
        bool fits = true;
        for (uint32_t level = 0; level < written && fits; ++level) {
            // Halves per level but never drops below 1: an 8x2 image has 2x1 at level 2.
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
    // A failed allocation shows as missing storage or differing counts, and becomes null.
    if (!created->HasStorage() || created->GetNumMipmapLevels() != levels || created->GetNumFaces() != faces) {
        return nullptr;
    }
    return created;
}
