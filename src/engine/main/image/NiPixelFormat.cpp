/*
 * Describes how a pixel's bits are divided among components and converts between that slot list
 * and colour masks. Slots run from the lowest bit up, so a component's position is not stored but
 * summed from the widths of the slots before it; FindComponent does this for GetMask, GetShift and
 * GetBits. Formats come from masks through the two Create functions or from a file through
 * LoadBinary, which maps the masks of old files to a predefined format and reads newer files field
 * by field. SaveBinary writes the newest layout LoadBinary knows.
 */
#include "engine/main/image/NiPixelFormat.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <bit>
#include <utility>

namespace {

constexpr uint32_t NIF_VERSION_10_3_0_3 = NifPackVersion(10, 3, 0, 3);  // fields instead of masks
constexpr uint32_t NIF_VERSION_20_3_0_4 = NifPackVersion(20, 3, 0, 4);  // sRGB byte, stored signedness

bool SameComponents(const NiPixelFormat::ComponentDesc* a, const NiPixelFormat::ComponentDesc* b)
{
    for (uint32_t i = 0; i < NiPixelFormat::NUM_COMPONENTS; ++i) {
        if (a[i].eComponent != b[i].eComponent || a[i].eRepresentation != b[i].eRepresentation ||
            a[i].ucBits != b[i].ucBits || a[i].bSigned != b[i].bSigned) {
            return false;
        }
    }
    return true;
}

// A missing hint matches anything, so equality is not transitive: two different hints both match
// NO_RENDERER_HINT but not each other.
bool HintsMatch(uint32_t a, uint32_t b)
{
    return a == b || a == NiPixelFormat::NO_RENDERER_HINT || b == NiPixelFormat::NO_RENDERER_HINT;
}

uint32_t ByteSwap32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

} // namespace

// Byte order counts here, as part of the flags; sRGB and the extra data are not compared.
bool NiPixelFormat::operator==(const NiPixelFormat& other) const
{
    return m_eFormat == other.m_eFormat && m_ucFlags == other.m_ucFlags && m_eTiling == other.m_eTiling &&
           m_ucBitsPerPixel == other.m_ucBitsPerPixel && SameComponents(m_akComponents, other.m_akComponents) &&
           HintsMatch(m_uiRendererHint, other.m_uiRendererHint);
}

// Unlike operator==, ignores byte order but requires the same sRGB setting. The extra data is left
// out here too.
bool NiPixelFormat::FunctionallyEquivalent(const NiPixelFormat& other) const
{
    return m_eFormat == other.m_eFormat &&
           (m_ucFlags & ~FLAG_LITTLE_ENDIAN) == (other.m_ucFlags & ~FLAG_LITTLE_ENDIAN) &&
           m_bSRGB == other.m_bSRGB && m_eTiling == other.m_eTiling &&
           m_ucBitsPerPixel == other.m_ucBitsPerPixel && SameComponents(m_akComponents, other.m_akComponents) &&
           HintsMatch(m_uiRendererHint, other.m_uiRendererHint);
}

bool NiPixelFormat::FindComponent(Component component, uint32_t& prefix, uint8_t& bits) const
{
    prefix = 0;
    for (const ComponentDesc& slot : m_akComponents) {
        if (slot.eComponent == component) {
            bits = slot.ucBits;
            return true;
        }
        prefix += slot.ucBits;
    }
    // Without a match, prefix has become the sum of all slot widths, so callers must look at the
    // result before using it as a position.
    bits = 0;
    return false;
}

uint32_t NiPixelFormat::GetMask(Component component) const
{
    uint32_t prefix = 0;
    uint8_t bits = 0;
    // A component starting at bit 32 or later has no part in a 32-bit mask, and the subtraction
    // below needs a prefix under 32.
    if (!FindComponent(component, prefix, bits) || bits == 0 || prefix >= 32) {
        return 0;
    }
    // Wide pixels (64 and 128 bits) keep only what falls into the low 32 bits.
    const uint32_t inWord = bits < 32 - prefix ? bits : 32 - prefix;
    // A full 32-bit width is handled apart because shifting 1u by 32 is undefined. With slots of
    // 5, 6 and 5 bits the second has prefix 5, giving 0x3F << 5 = 0x7E0.
    const uint32_t mask = (inWord == 32 ? 0xFFFFFFFFu : ((1u << inWord) - 1u)) << prefix;
    if (GetLittleEndian()) {
        return mask;
    }
    // The swap moves a narrow pixel's bytes to the top of the word and the shift brings them back
    // down: at 16 bits, 0x7E0 becomes 0xE0070000 and then 0xE007.
    const uint32_t swapped = ByteSwap32(mask);
    return m_ucBitsPerPixel >= 32 ? swapped : swapped >> (32 - m_ucBitsPerPixel);
}

uint8_t NiPixelFormat::GetShift(Component component) const
{
    uint32_t prefix = 0;
    uint8_t bits = 0;
    if (!FindComponent(component, prefix, bits)) {
        return 0;
    }
    if (GetLittleEndian()) {
        return static_cast<uint8_t>(prefix);
    }
    // Big-endian formats count from the top bit: the first 8-bit slot of a 32-bit pixel gets 32 -
    // 8 - 0 = 24. A negative result is held at 0.
    const int shift = static_cast<int>(m_ucBitsPerPixel) - bits - static_cast<int>(prefix);
    return shift > 0 ? static_cast<uint8_t>(shift) : 0;
}

uint8_t NiPixelFormat::GetBits(Component component) const
{
    uint32_t prefix = 0;
    uint8_t bits = 0;
    FindComponent(component, prefix, bits);
    return bits;
}

bool NiPixelFormat::GetComponent(uint32_t slot, Component& component, Representation& representation,
                                 uint8_t& bits, bool& isSigned) const
{
    if (slot >= NUM_COMPONENTS) {
        return false;
    }
    const ComponentDesc& desc = m_akComponents[slot];
    component = desc.eComponent;
    representation = desc.eRepresentation;
    bits = desc.ucBits;
    isSigned = desc.bSigned;
    return desc.eComponent != COMP_EMPTY;
}

uint32_t NiPixelFormat::GetNumComponents() const
{
    // Stops at the first empty slot, so used slots must be packed at the front, as
    // CreateFromBitMasks leaves them.
    for (uint32_t i = 0; i < NUM_COMPONENTS; ++i) {
        if (m_akComponents[i].eComponent == COMP_EMPTY) {
            return i;
        }
    }
    return NUM_COMPONENTS;
}

void NiPixelFormat::SetLittleEndian(bool littleEndian)
{
    m_ucFlags = static_cast<uint8_t>(littleEndian ? (m_ucFlags | FLAG_LITTLE_ENDIAN)
                                                  : (m_ucFlags & ~FLAG_LITTLE_ENDIAN));
}

void NiPixelFormat::CreateFromRGBAMasks(Format format, uint8_t bitsPerPixel, uint32_t red, uint32_t green,
                                        uint32_t blue, uint32_t alpha)
{
    // These values last only when nothing matches; a match replaces the whole object, bit count
    // included.
    m_ucBitsPerPixel = bitsPerPixel;
    m_eFormat = format;
    m_bSRGB = false;
    m_uiRendererHint = NO_RENDERER_HINT;
    m_uiExtraData = 0;
    m_ucFlags = FLAG_LITTLE_ENDIAN;
    m_eTiling = TILE_NONE;

    auto masks = [&](uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        return red == r && green == g && blue == b && alpha == a;
    };
    const NiPixelFormat* match = nullptr;
    switch (format) {
    case FORMAT_RGB:
        if (bitsPerPixel == 24 && masks(0xFF, 0xFF00, 0xFF0000, 0)) {
            match = &RGB24;
        } else if (bitsPerPixel == 24 && masks(0xFF0000, 0xFF00, 0xFF, 0)) {
            match = &BGR24;
        } else if (bitsPerPixel == 16 && masks(0xF800, 0x7E0, 0x1F, 0)) {
            match = &BGR565;
        }
        break;
    case FORMAT_RGBA:
        if (bitsPerPixel == 16 && masks(0x1F, 0x3E0, 0x7C00, 0x8000)) {
            match = &RGBA16;
        } else if (bitsPerPixel == 16 && masks(0x7C00, 0x3E0, 0x1F, 0x8000)) {
            match = &BGRA16;
        } else if (bitsPerPixel == 16 && masks(0xF00, 0xF0, 0xF, 0xF000)) {
            match = &BGRA4444;
        } else if (bitsPerPixel == 32 && masks(0xFF0000, 0xFF00, 0xFF, 0xFF000000u)) {
            match = &BGRA32;
        } else if (bitsPerPixel == 32) {
            // Reached for every 32-bit mask set but the BGRA one above; the masks are not compared
            // further.
            match = &RGBA32;
        }
        break;
    case FORMAT_PAL:
        match = bitsPerPixel == 8 ? &PAL8 : nullptr;
        break;
    case FORMAT_PALALPHA:
        match = bitsPerPixel == 8 ? &PALA8 : nullptr;
        break;
    // The compressed and bump formats are chosen by the format value alone; bit count and masks
    // are ignored.
    case FORMAT_DXT1:
        match = &DXT1;
        break;
    case FORMAT_DXT3:
        match = &DXT3;
        break;
    case FORMAT_DXT5:
        match = &DXT5;
        break;
    case FORMAT_BUMP:
        match = &BUMP16;
        break;
    case FORMAT_BUMPLUMA:
        match = &BUMPLUMA32;
        break;
    default:
        break;
    }
    if (match) {
        *this = *match;
    } else {
        m_eFormat = FORMAT_UNKNOWN;
    }
}

NiPixelFormat NiPixelFormat::CreateFromBitMasks(uint8_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                                                uint32_t alpha)
{
    NiPixelFormat result;
    result.m_ucFlags |= FLAG_LITTLE_ENDIAN;
    result.m_ucBitsPerPixel = bitsPerPixel;
    result.m_uiRendererHint = NO_RENDERER_HINT;
    result.m_eTiling = TILE_NONE;
    result.m_eFormat = alpha != 0 ? FORMAT_RGBA : FORMAT_RGB;

    struct Entry {
        uint32_t mask;
        uint8_t bits;
        Component kind;
    };
    Entry entries[4] = {
        {red, static_cast<uint8_t>(std::popcount(red)), COMP_RED},
        {green, static_cast<uint8_t>(std::popcount(green)), COMP_GREEN},
        {blue, static_cast<uint8_t>(std::popcount(blue)), COMP_BLUE},
        {alpha, static_cast<uint8_t>(std::popcount(alpha)), COMP_ALPHA},
    };
    // The colour entries are ordered by mask; alpha always stays last.
    for (int i = 0; i < 2; ++i) {
        if (entries[i].mask == 0) {
            continue;
        }
        // A zero mask may move forward in this sort, which does not matter because zero entries
        // are skipped below. Red 0xF800, green 0x7E0 and blue 0x1F come out as blue, green, red.
        for (int j = i + 1; j <= 2; ++j) {
            if (entries[i].mask > entries[j].mask) {
                std::swap(entries[i], entries[j]);
            }
        }
    }
    // Slot order stands for bit order: with widths 5, 6 and 5 for blue, green and red, GetMask
    // finds red after 11 bits and returns 0x1F << 11 = 0xF800 again.
    uint32_t slot = 0;
    for (const Entry& entry : entries) {
        if (entry.mask != 0) {
            result.m_akComponents[slot++] = {entry.kind, REP_NORM_INT, entry.bits, false};
        }
    }
    // Emptying the remaining slots ends the list for GetNumComponents.
    for (; slot < NUM_COMPONENTS; ++slot) {
        result.m_akComponents[slot] = ComponentDesc();
    }
    return result;
}

void NiPixelFormat::LoadBinary(NifStream& stream)
{
    const uint32_t version = stream.GetFileVersion();
    if (version < NIF_VERSION_10_3_0_3) {
        uint32_t format = 0;
        uint32_t masks[4] = {};
        uint32_t bits = 0;
        uint32_t ignored[3] = {};
        stream.Read(format);
        stream.ReadArray(masks, 4);
        stream.Read(bits);
        // These three words are not used, but reading them leaves the stream at the field that
        // follows the format.
        stream.ReadArray(ignored, 3);
        CreateFromRGBAMasks(static_cast<Format>(format), static_cast<uint8_t>(bits), masks[0], masks[1], masks[2],
                            masks[3]);
        return;
    }

    uint32_t format = 0;
    uint32_t tiling = 0;
    stream.Read(format);
    stream.Read(m_ucBitsPerPixel);
    stream.Read(m_uiRendererHint);
    stream.Read(m_uiExtraData);
    stream.Read(m_ucFlags);
    stream.Read(tiling);
    m_eFormat = static_cast<Format>(format);
    m_eTiling = static_cast<Tiling>(tiling);
    m_bSRGB = false;
    const bool storedSignedness = version >= NIF_VERSION_20_3_0_4;
    if (storedSignedness) {
        stream.Read(m_bSRGB);
    }
    for (ComponentDesc& slot : m_akComponents) {
        uint32_t kind = 0;
        uint32_t representation = 0;
        bool isSigned = false;
        stream.Read(kind);
        stream.Read(representation);
        stream.Read(slot.ucBits);
        // Both layouts contain this byte, so it is read even when its value is then dropped.
        stream.Read(isSigned);
        slot.eComponent = static_cast<Component>(kind);
        slot.eRepresentation = static_cast<Representation>(representation);
        if (storedSignedness) {
            slot.bSigned = isSigned;
        } else {
            // Older writers stored this byte unreliably: derive it from the kind and representation.
            slot.bSigned = (kind >= static_cast<uint32_t>(COMP_OFFSET_U) && kind <= static_cast<uint32_t>(COMP_OFFSET_Q)) ||
                           slot.eRepresentation == REP_HALF || slot.eRepresentation == REP_FLOAT;
        }
    }
}

void NiPixelFormat::SaveBinary(NifStream& stream) const
{
    stream.Write(static_cast<uint32_t>(m_eFormat));
    stream.Write(m_ucBitsPerPixel);
    stream.Write(m_uiRendererHint);
    stream.Write(m_uiExtraData);
    stream.Write(m_ucFlags);
    stream.Write(static_cast<uint32_t>(m_eTiling));
    stream.Write(m_bSRGB);
    for (const ComponentDesc& slot : m_akComponents) {
        stream.Write(static_cast<uint32_t>(slot.eComponent));
        stream.Write(static_cast<uint32_t>(slot.eRepresentation));
        stream.Write(slot.ucBits);
        stream.Write(slot.bSigned);
    }
}
