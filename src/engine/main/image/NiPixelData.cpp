/*
 * Builds, copies, measures, compares and byte-swaps images held in one block, the pixels first and
 * the three level tables behind them. The sizing constructor adds up level sizes in 64 bits;
 * AllocateStorage then checks the limits, obtains the block and points the tables into it, and
 * only after that can the tables be filled. Accessors test the counts or pointers that FreeStorage
 * clears together, so an object without storage answers with 0 or null.
 */
#include "engine/main/image/NiPixelData.h"

#include <algorithm>
#include <cstring>

NI_IMPLEMENT_RTTI(NiPixelData, NiObject);

namespace {

uint64_t RoundUpTo4(uint64_t value)
{
    return (value + 3) & ~uint64_t(3);
}

} // namespace

NiPixelData::NiPixelData() = default;

NiPixelData::NiPixelData(uint32_t width, uint32_t height, const NiPixelFormat& format, uint32_t mipmapLevels,
                         uint32_t faces)
    : m_kPixelFormat(format), m_uiPixelStride(format.GetBitsPerPixel() / 8u)
{
    // No image has an empty side or no face; making it one pixel wide or high would size the
    // result by the other side alone (a conversion of a 33554433 x 0 image would ask for 128 MiB
    // per face).
    if (width == 0 || height == 0 || faces == 0) {
        return;
    }
    uint32_t levels = mipmapLevels == 0 ? ComputeMipmapLevels(width, height) : mipmapLevels;
    levels = std::min(levels, MAX_MIPMAP_LEVELS);

    // Running sums in 64 bits, so an oversized image is refused by AllocateStorage instead of
    // wrapping to a small size. A 4 x 2 image at 32 bits with the full chain has levels of 32, 8
    // and 4 bytes: offsets 0, 32, 40 and end 44.
    uint64_t offsets[MAX_MIPMAP_LEVELS + 1] = {};
    for (uint32_t i = 0; i < levels; ++i) {
        const uint32_t w = std::max(1u, width >> i);
        const uint32_t h = std::max(1u, height >> i);
        offsets[i + 1] = offsets[i] + ComputeLevelSize(format, w, h);
    }
    if (!AllocateStorage(levels, faces, offsets[levels])) {
        return;
    }
    for (uint32_t i = 0; i < levels; ++i) {
        m_puiWidth[i] = std::max(1u, width >> i);
        m_puiHeight[i] = std::max(1u, height >> i);
        m_puiOffsetInBytes[i] = static_cast<uint32_t>(offsets[i]);
    }
    m_puiOffsetInBytes[levels] = static_cast<uint32_t>(offsets[levels]);
}

NiPixelData::NiPixelData(const NiPixelData& source)
    : NiObject(), m_kPixelFormat(source.m_kPixelFormat), m_uiPixelStride(source.m_uiPixelStride)
{
    if (source.HasStorage() &&
        AllocateStorage(source.m_uiMipmapLevels, source.m_uiFaces, source.GetFaceSizeInBytes())) {
        const uint32_t levels = m_uiMipmapLevels;
        std::memcpy(m_puiWidth, source.m_puiWidth, levels * sizeof(uint32_t));
        std::memcpy(m_puiHeight, source.m_puiHeight, levels * sizeof(uint32_t));
        std::memcpy(m_puiOffsetInBytes, source.m_puiOffsetInBytes, (levels + 1) * sizeof(uint32_t));
        for (uint32_t face = 0; face < m_uiFaces; ++face) {
            std::memcpy(GetPixels(0, face), source.GetPixels(0, face), GetFaceSizeInBytes());
        }
    }
    // Copied even when the pixel block could not be had, and as a separate object, so replacing or
    // editing one image's palette leaves the other's alone.
    if (source.m_spPalette) {
        m_spPalette = new NiPalette(*source.m_spPalette);
    }
}

NiPixelData::~NiPixelData()
{
    FreeStorage();
}

bool NiPixelData::AllocateStorage(uint32_t levels, uint32_t faces, uint64_t faceSize)
{
    FreeStorage();
    // faceSize is tested alone first so that its product with a 32-bit face count cannot wrap 64
    // bits.
    if (levels > MAX_MIPMAP_LEVELS || faceSize > MAX_STORAGE_BYTES || faceSize * faces > MAX_STORAGE_BYTES) {
        return false;
    }
    // Rounding keeps the 32-bit tables aligned; the faces themselves stay exactly faceSize apart.
    // Two faces of 6 bytes reserve 16 bytes: pixels fill bytes 0 to 11 and the tables start at 16.
    const uint64_t pixelBytes = RoundUpTo4(faceSize) * faces;
    const uint64_t tableBytes = (3ull * levels + 1) * sizeof(uint32_t);
    auto* block = static_cast<uint8_t*>(NiMemAlloc(static_cast<size_t>(pixelBytes + tableBytes)));
    if (!block) {
        return false;
    }
    m_pucPixels = block;
    m_puiWidth = reinterpret_cast<uint32_t*>(block + pixelBytes);
    m_puiHeight = m_puiWidth + levels;
    m_puiOffsetInBytes = m_puiHeight + levels;
    m_puiOffsetInBytes[levels] = static_cast<uint32_t>(faceSize);
    m_uiMipmapLevels = levels;
    m_uiFaces = faces;
    return true;
}

// Leaves format, palette, stride and revision alone. The counts must be cleared with the pointers
// because GetWidth and GetHeight check only the level count before reading a table.
void NiPixelData::FreeStorage()
{
    NiMemFree(m_pucPixels);
    m_pucPixels = nullptr;
    m_puiWidth = nullptr;
    m_puiHeight = nullptr;
    m_puiOffsetInBytes = nullptr;
    m_uiMipmapLevels = 0;
    m_uiFaces = 0;
}

void NiPixelData::SetPalette(NiPalette* palette)
{
    m_spPalette = palette;
}

uint32_t NiPixelData::GetWidth(uint32_t level) const
{
    return level < m_uiMipmapLevels ? m_puiWidth[level] : 0;
}

uint32_t NiPixelData::GetHeight(uint32_t level) const
{
    return level < m_uiMipmapLevels ? m_puiHeight[level] : 0;
}

uint32_t NiPixelData::GetOffsetInBytes(uint32_t level) const
{
    return m_puiOffsetInBytes && level <= m_uiMipmapLevels ? m_puiOffsetInBytes[level] : 0;
}

uint32_t NiPixelData::GetSizeInBytes(uint32_t level) const
{
    // The last level needs no special case, since the extra offset entry marks its end.
    return level < m_uiMipmapLevels ? m_puiOffsetInBytes[level + 1] - m_puiOffsetInBytes[level] : 0;
}

uint32_t NiPixelData::GetFaceSizeInBytes() const
{
    return m_puiOffsetInBytes ? m_puiOffsetInBytes[m_uiMipmapLevels] : 0;
}

uint8_t* NiPixelData::GetPixels(uint32_t level, uint32_t face)
{
    if (!m_pucPixels || level >= m_uiMipmapLevels || face >= m_uiFaces) {
        return nullptr;
    }
    return m_pucPixels + static_cast<size_t>(face) * GetFaceSizeInBytes() + m_puiOffsetInBytes[level];
}

const uint8_t* NiPixelData::GetPixels(uint32_t level, uint32_t face) const
{
    return const_cast<NiPixelData*>(this)->GetPixels(level, face);
}

uint32_t NiPixelData::ComputeMipmapLevels(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0) {
        return 0;
    }
    // The longer side alone decides: 5 x 3 goes 5, 2, 1 and gives 3 levels, the shorter side being
    // held at 1 once it gets there.
    uint32_t side = std::max(width, height);
    uint32_t levels = 1;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

uint64_t NiPixelData::ComputeLevelSize(const NiPixelFormat& format, uint32_t width, uint32_t height)
{
    // Partial blocks count as whole: 5 x 3 is 2 x 1 blocks, 16 bytes in DXT1 and 32 in DXT5.
    const uint64_t blocks = ((uint64_t(width) + 3) / 4) * ((uint64_t(height) + 3) / 4);
    switch (format.GetFormat()) {
    case NiPixelFormat::FORMAT_DXT1:
        return blocks * 8;
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5:
        return blocks * 16;
    default:
        break;
    }
    const uint64_t pixels = uint64_t(width) * height;
    if (format.GetBitsPerPixel() >= 8) {
        return pixels * (format.GetBitsPerPixel() / 8u);
    }
    // Rounds down: 3 x 3 pixels give 4 bytes.
    return pixels / 2;
}

bool NiPixelData::SwapByteOrder()
{
    uint32_t unit = 0;
    // A 16-bit pixel is swapped as one word, since its components (5, 6 and 5 bits, say) need not
    // end on byte boundaries.
    if (m_kPixelFormat.GetBitsPerPixel() == 16) {
        unit = 16;
    } else {
        const uint32_t used = m_kPixelFormat.GetNumComponents();
        for (uint32_t slot = 0; slot < used; ++slot) {
            NiPixelFormat::Component kind;
            NiPixelFormat::Representation representation;
            uint8_t bits = 0;
            bool isSigned = false;
            m_kPixelFormat.GetComponent(slot, kind, representation, bits, isSigned);
            // Mixed widths have no common unit to reverse. This check and the one below return
            // before a byte is touched.
            if (slot > 0 && bits != unit) {
                return false;
            }
            unit = bits;
        }
    }
    // Also rejects 8-bit components, which have no byte order, and a format without components,
    // where unit is still 0.
    if (unit != 16 && unit != 32 && unit != 64) {
        return false;
    }
    const uint32_t unitBytes = unit / 8;
    for (uint32_t face = 0; face < m_uiFaces; ++face) {
        for (uint32_t level = 0; level < m_uiMipmapLevels; ++level) {
            uint8_t* bytes = GetPixels(level, face);
            const uint32_t units = GetSizeInBytes(level) / unitBytes;
            for (uint32_t i = 0; i < units; ++i, bytes += unitBytes) {
                std::reverse(bytes, bytes + unitBytes);
            }
        }
    }
    // The flag changes along with the bytes, so a second call restores both.
    m_kPixelFormat.SetLittleEndian(!m_kPixelFormat.GetLittleEndian());
    return true;
}

bool NiPixelData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiPixelData*>(other);
    if (data->m_kPixelFormat != m_kPixelFormat) {
        return false;
    }
    // One-sided: a palette that only the other image has is ignored, so exchanging the two objects
    // can change the answer.
    if (m_spPalette && (!data->m_spPalette || !m_spPalette->IsEqualTo(data->m_spPalette))) {
        return false;
    }
    if (data->m_uiMipmapLevels != m_uiMipmapLevels || data->m_uiPixelStride != m_uiPixelStride ||
        data->m_uiFaces != m_uiFaces || data->GetFaceSizeInBytes() != GetFaceSizeInBytes()) {
        return false;
    }
    for (uint32_t level = 0; level < m_uiMipmapLevels; ++level) {
        if (data->m_puiWidth[level] != m_puiWidth[level] || data->m_puiHeight[level] != m_puiHeight[level] ||
            data->m_puiOffsetInBytes[level] != m_puiOffsetInBytes[level]) {
            return false;
        }
    }
    const size_t total = static_cast<size_t>(GetFaceSizeInBytes()) * m_uiFaces;
    // Equal sizes were established above, so one length serves both blocks; the zero test keeps
    // null blocks away from memcmp.
    return total == 0 || std::memcmp(data->m_pucPixels, m_pucPixels, total) == 0;
}

void NiPixelData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("Width", GetWidth(0)));
    strings.Add(DebugStringUInt("Height", GetHeight(0)));
    strings.Add(DebugStringUInt("m_uiMipmapLevels", m_uiMipmapLevels));
    strings.Add(DebugStringUInt("m_uiFaces", m_uiFaces));
    strings.Add(DebugStringUInt("TotalSizeInBytes", GetTotalSizeInBytes()));
    strings.Add(DebugStringUInt("FaceSizeInBytes", GetFaceSizeInBytes()));
}
