/*
 * Holds texture pixels for a target platform and moves them between memory and a NIF stream. One
 * allocation carries the pixels of all faces followed by the width, height and offset tables, so
 * the table pointers live and die with m_pucPixels. Faces lie one after another, GetEndOffset()
 * bytes apart, and one set of tables serves them all. Loading gathers the tables in local arrays,
 * checks the sizes, then calls AllocateData, SetLevel and TablesFitFormat in that order before it
 * reads any pixels.
 */
#include "engine/main/image/NiPersistentSrcTextureRendererData.h"

#include "engine/main/image/NiPixelBlockStream.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiPersistentSrcTextureRendererData, NiObject);

namespace {

constexpr uint32_t NIF_VERSION_20_2_0_6 = NifPackVersion(20, 2, 0, 6);  // face-size field

uint64_t RoundUpTo4(uint64_t value)
{
    // Adding 3 and clearing the two low bits turns 5 into 8 and leaves 8 as it is. In 64 bits the
    // addition cannot wrap for a 32-bit size.
    return (value + 3) & ~uint64_t(3);
}

const char* PlatformText(uint32_t platform)
{
    switch (platform) {
    case NiPersistentSrcTextureRendererData::NI_ANY:
        return "NI_ANY - Generic (default)";
    case NiPersistentSrcTextureRendererData::NI_XENON:
        return "NI_XENON";
    case NiPersistentSrcTextureRendererData::NI_PS3:
        return "NI_PS3";
    case NiPersistentSrcTextureRendererData::NI_DX9:
        return "NI_DX9";
    default:
        return "UNKNOWN!";
    }
}

} // namespace

NiPersistentSrcTextureRendererData::NiPersistentSrcTextureRendererData() = default;

NiPersistentSrcTextureRendererData::~NiPersistentSrcTextureRendererData()
{
    FreeData();
}

bool NiPersistentSrcTextureRendererData::AllocateData(uint32_t levels, uint32_t faces, uint32_t faceSize)
{
    // The old block goes first, so a refused request leaves the object empty and not with its
    // former contents.
    FreeData();
    // Rounding keeps the uint32_t tables behind the pixels aligned. A face size of 10 with 6 faces
    // takes 12 * 6 = 72 bytes; 3 levels then add 10 table entries, or 40 bytes, for a block of
    // 112.
    const uint64_t pixelBytes = RoundUpTo4(faceSize) * faces;
    if (levels > MAX_MIPMAP_LEVELS || pixelBytes > MAX_STORAGE_BYTES) {
        return false;
    }
    const uint64_t tableBytes = (3ull * levels + 1) * sizeof(uint32_t);
    auto* block = static_cast<uint8_t*>(NiMemAlloc(static_cast<size_t>(pixelBytes + tableBytes)));
    if (!block) {
        return false;
    }
    std::memset(block + pixelBytes, 0, static_cast<size_t>(tableBytes));
    m_pucPixels = block;
    m_puiWidth = reinterpret_cast<uint32_t*>(block + pixelBytes);
    m_puiHeight = m_puiWidth + levels;
    m_puiOffsetInBytes = m_puiHeight + levels;
    // The offset table has one entry more than there are levels. It holds the end of the last
    // level, which GetEndOffset returns as the distance between faces.
    m_puiOffsetInBytes[levels] = faceSize;
    m_uiMipmapLevels = levels;
    m_uiFaces = faces;
    m_uiFaceSize = faceSize;
    return true;
}

void NiPersistentSrcTextureRendererData::FreeData()
{
    NiMemFree(m_pucPixels);
    m_pucPixels = nullptr;
    m_puiWidth = nullptr;
    m_puiHeight = nullptr;
    m_puiOffsetInBytes = nullptr;
    m_uiMipmapLevels = 0;
    m_uiFaces = 0;
}

uint32_t NiPersistentSrcTextureRendererData::GetEndOffset() const
{
    return m_puiOffsetInBytes ? m_puiOffsetInBytes[m_uiMipmapLevels] : 0;
}

uint32_t NiPersistentSrcTextureRendererData::GetWidth(uint32_t level) const
{
    // The level count is 0 whenever the tables are null, so this one test covers both cases.
    return level < m_uiMipmapLevels ? m_puiWidth[level] : 0;
}

uint32_t NiPersistentSrcTextureRendererData::GetHeight(uint32_t level) const
{
    return level < m_uiMipmapLevels ? m_puiHeight[level] : 0;
}

uint32_t NiPersistentSrcTextureRendererData::GetOffsetInBytes(uint32_t level) const
{
    // A level equal to the count is allowed and gives the end offset. The pointer test is needed
    // because level 0 would pass `<=` on an empty object.
    return (m_puiOffsetInBytes && level <= m_uiMipmapLevels) ? m_puiOffsetInBytes[level] : 0;
}

bool NiPersistentSrcTextureRendererData::SetLevel(uint32_t level, uint32_t width, uint32_t height, uint32_t offset)
{
    if (level >= m_uiMipmapLevels) {
        return false;
    }
    m_puiWidth[level] = width;
    m_puiHeight[level] = height;
    m_puiOffsetInBytes[level] = offset;
    return true;
}

uint8_t* NiPersistentSrcTextureRendererData::GetPixels(uint32_t level, uint32_t face)
{
    if (!m_pucPixels || level >= m_uiMipmapLevels || face >= m_uiFaces) {
        return nullptr;
    }
    // The distance between faces is the unrounded size: with 10 bytes per face, face 2 starts at
    // byte 20, and the spare bytes from rounding lie behind the last face. The size_t cast keeps
    // the product from being cut to 32 bits where size_t is wider.
    return m_pucPixels + size_t(face) * GetEndOffset() + m_puiOffsetInBytes[level];
}

const uint8_t* NiPersistentSrcTextureRendererData::GetPixels(uint32_t level, uint32_t face) const
{
    return const_cast<NiPersistentSrcTextureRendererData*>(this)->GetPixels(level, face);
}

void NiPersistentSrcTextureRendererData::ResetCreateFunction()
{
    // Removing the name first lets CreateObject take the place of whatever function was registered
    // for it.
    NifStream::UnregisterStreamableClass(ms_kRTTI.GetName());
    NifStream::RegisterStreamableClass(ms_kRTTI.GetName(), CreateObject);
}

bool NiPersistentSrcTextureRendererData::TablesFitFormat() const
{
    // Level 0 must start at the beginning of the face; the loop checks only the room between
    // neighbouring offsets.
    if (m_uiMipmapLevels > 0 && m_puiOffsetInBytes[0] != 0) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiMipmapLevels; ++i) {
        const uint32_t start = m_puiOffsetInBytes[i];
        const uint32_t end = m_puiOffsetInBytes[i + 1];
        // The order test comes first because the difference is unsigned: offsets 64 and then 16
        // would give 4294967248, which looks like ample room. For the last level, entry i + 1 is
        // the end offset, so it needs no special case.
        if (end < start ||
            end - start < NiPixelData::ComputeLevelSize(m_kPixelFormat, m_puiWidth[i], m_puiHeight[i])) {
            return false;
        }
    }
    return true;
}

void NiPersistentSrcTextureRendererData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    // Emptied before anything is read, so each early return below leaves an object without pixels
    // or levels.
    FreeData();
    uint32_t levels = 0;
    uint32_t widths[MAX_MIPMAP_LEVELS] = {};
    uint32_t heights[MAX_MIPMAP_LEVELS] = {};
    uint32_t offsets[MAX_MIPMAP_LEVELS + 1] = {};
    if (!NiReadPixelBlockTables(stream, m_kPixelFormat, MAX_MIPMAP_LEVELS,
                                "persistent texture data has more than 15 mipmap levels.", levels, m_uiPixelStride,
                                widths, heights, offsets)) {
        return;
    }
    const uint32_t endOffset = offsets[levels];
    uint32_t faceSize = endOffset;
    if (stream.GetFileVersion() >= NIF_VERSION_20_2_0_6) {
        stream.Read(faceSize);
    }
    uint32_t faces = 0;
    stream.Read(faces);
    uint32_t platform = NI_ANY;
    stream.Read(platform);
    if (stream.HasReadError()) {
        return;
    }
    // Levels without a face to hold them: the renderer uploads face 0 at least.
    if (faces == 0 && levels > 0) {
        stream.SetReadError("persistent texture data has levels but no face.");
        return;
    }
    // Multiplied in 64 bits: 1048576 bytes times 4096 faces is 2^32, which 32 bits would turn into
    // 0 and so pass the next check.
    const uint64_t pixelBytes = uint64_t(endOffset) * faces;
    if (pixelBytes > stream.GetReadBytesLeft()) {
        stream.SetReadError("persistent texture data holds more pixels than its block.");
        return;
    }
    // Sized by the end offset, not by the face size read above, because offsets and pixel access
    // work with the end offset.
    if (!AllocateData(levels, faces, endOffset)) {
        stream.SetReadError("persistent texture data is too large.");
        return;
    }
    for (uint32_t i = 0; i < levels; ++i) {
        SetLevel(i, widths[i], heights[i], offsets[i]);
    }
    // Needs the tables in place, so it runs after SetLevel; on a mismatch the block is freed again
    // before the error is set.
    if (!TablesFitFormat()) {
        FreeData();
        stream.SetReadError("persistent texture data's level tables do not fit its pixel format.");
        return;
    }
    // AllocateData stored the end offset here; the file's own value replaces it, so that saving
    // writes it back.
    m_uiFaceSize = faceSize;
    m_eTargetPlatform = static_cast<PlatformID>(platform);
    if (pixelBytes > 0) {
        stream.ReadBytes(m_pucPixels, static_cast<uint32_t>(pixelBytes));
    }
}

void NiPersistentSrcTextureRendererData::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    NiResolvePaletteLink(stream, m_spPalette);
}

bool NiPersistentSrcTextureRendererData::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    // Reached only when the base accepted this object, so the palette is not registered again
    // through a refused call.
    if (m_spPalette) {
        m_spPalette->RegisterForSave(stream);
    }
    return true;
}

void NiPersistentSrcTextureRendererData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    NiWritePixelBlockTables(stream, m_kPixelFormat, m_spPalette, m_uiMipmapLevels, m_uiPixelStride, m_puiWidth,
                            m_puiHeight, m_puiOffsetInBytes, GetEndOffset());
    // From here the fields must keep the order in which LoadFromStream reads them: face size, face
    // count, platform, pixels.
    stream.Write(m_uiFaceSize);
    stream.Write(m_uiFaces);
    stream.Write(static_cast<uint32_t>(m_eTargetPlatform));
    const uint64_t pixelBytes = uint64_t(GetEndOffset()) * m_uiFaces;
    if (pixelBytes > 0) {
        stream.WriteBytes(m_pucPixels, static_cast<uint32_t>(pixelBytes));
    }
}

bool NiPersistentSrcTextureRendererData::IsEqualTo(const NiObject* other) const
{
    // The kind is checked before the static_cast below, which does no checking of its own.
    if (!NiIsKindOf(ms_kRTTI, other) || !NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiPersistentSrcTextureRendererData*>(other);
    if (m_kPixelFormat != data->m_kPixelFormat) {
        return false;
    }
    if (m_spPalette && !m_spPalette->IsEqualTo(data->m_spPalette)) {
        return false;
    }
    if (m_uiMipmapLevels != data->m_uiMipmapLevels || m_uiPixelStride != data->m_uiPixelStride) {
        return false;
    }
    // The level counts are known to be equal here, so the index is valid in both objects' tables.
    for (uint32_t i = 0; i < m_uiMipmapLevels; ++i) {
        if (m_puiWidth[i] != data->m_puiWidth[i] || m_puiHeight[i] != data->m_puiHeight[i] ||
            m_puiOffsetInBytes[i] != data->m_puiOffsetInBytes[i]) {
            return false;
        }
    }
    // Equal end offsets and face counts also make the byte count computed below valid for both
    // pixel blocks.
    if (GetEndOffset() != data->GetEndOffset() || m_uiFaceSize != data->m_uiFaceSize ||
        m_uiFaces != data->m_uiFaces || m_eTargetPlatform != data->m_eTargetPlatform) {
        return false;
    }
    // Every face counts: two cube maps that differ in any face are different images.
    const uint64_t pixelBytes = uint64_t(GetEndOffset()) * m_uiFaces;
    return pixelBytes == 0 || std::memcmp(m_pucPixels, data->m_pucPixels, static_cast<size_t>(pixelBytes)) == 0;
}

void NiPersistentSrcTextureRendererData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("Width", GetWidth(0)));
    strings.Add(DebugStringUInt("Height", GetHeight(0)));
    strings.Add(DebugStringUInt("MipmapLevels", m_uiMipmapLevels));
    strings.Add(DebugStringUInt("Faces", m_uiFaces));
    strings.Add(DebugStringUInt("TotalSizeInBytes", GetEndOffset() * m_uiFaces));
    strings.Add(DebugStringUInt("FaceSizeInBytes", GetEndOffset()));
    strings.Add(DebugStringText("TargetPlatform", PlatformText(m_eTargetPlatform)));
}
