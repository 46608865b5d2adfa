// NiPixelData in NIF files. The level tables of a block are kept as the file gives them, after
// checking that they describe a block the format can live in: a file is outside input, and every
// converter and renderer walks a level by its width, height and format.
#include "engine/main/image/NiPixelData.h"

#include "engine/main/image/NiPixelBlockStream.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

constexpr uint32_t NIF_VERSION_10_3_0_6 = NifPackVersion(10, 3, 0, 6);  // face count

} // namespace

void NiPixelData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    FreeStorage();
    uint32_t levels = 0;
    uint32_t widths[MAX_MIPMAP_LEVELS] = {};
    uint32_t heights[MAX_MIPMAP_LEVELS] = {};
    uint32_t offsets[MAX_MIPMAP_LEVELS + 1] = {};
    if (!NiReadPixelBlockTables(stream, m_kPixelFormat, MAX_MIPMAP_LEVELS,
                                "an image has more than 16 mipmap levels.", levels, m_uiPixelStride,
                                widths, heights, offsets)) {
        return;
    }
    uint32_t faces = 1;
    if (stream.GetFileVersion() >= NIF_VERSION_10_3_0_6) {
        stream.Read(faces);
    }
    if (stream.HasReadError()) {
        return;
    }
    if (faces > MAX_FACES) {
        stream.SetReadError("an image has more than 6 faces.");
        return;
    }
    // Levels without a face to hold them: every user of an image reads face 0.
    if (faces == 0 && levels > 0) {
        stream.SetReadError("an image has levels but no face.");
        return;
    }
    const uint64_t pixelBytes = uint64_t(offsets[levels]) * faces;
    if (pixelBytes > stream.GetReadBytesLeft()) {
        stream.SetReadError("an image holds more pixels than its block.");
        return;
    }
    if (!AllocateStorage(levels, faces, offsets[levels])) {
        stream.SetReadError("an image is too large.");
        return;
    }
    for (uint32_t i = 0; i < levels; ++i) {
        m_puiWidth[i] = widths[i];
        m_puiHeight[i] = heights[i];
        m_puiOffsetInBytes[i] = offsets[i];
    }
    if (!TablesFitFormat()) {
        FreeStorage();
        stream.SetReadError("an image's level tables do not fit its pixel format.");
        return;
    }
    if (pixelBytes > 0) {
        stream.ReadBytes(m_pucPixels, static_cast<uint32_t>(pixelBytes));
    }
    m_uiRevID = 1;
}

bool NiPixelData::TablesFitFormat() const
{
    if (m_uiMipmapLevels == 0) {
        return true;  // an empty image, as a default object saves itself
    }
    if (m_uiPixelStride != m_kPixelFormat.GetBitsPerPixel() / 8u || m_puiOffsetInBytes[0] != 0) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiMipmapLevels; ++i) {
        const uint32_t start = m_puiOffsetInBytes[i];
        const uint32_t end = m_puiOffsetInBytes[i + 1];
        if (end < start || end - start < ComputeLevelSize(m_kPixelFormat, m_puiWidth[i], m_puiHeight[i])) {
            return false;
        }
    }
    return true;
}

void NiPixelData::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    NiResolvePaletteLink(stream, m_spPalette);
}

bool NiPixelData::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    if (m_spPalette) {
        m_spPalette->RegisterForSave(stream);
    }
    return true;
}

void NiPixelData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    NiWritePixelBlockTables(stream, m_kPixelFormat, m_spPalette, m_uiMipmapLevels, m_uiPixelStride, m_puiWidth,
                            m_puiHeight, m_puiOffsetInBytes, GetFaceSizeInBytes());
    stream.Write(m_uiFaces);
    if (GetTotalSizeInBytes() > 0) {
        stream.WriteBytes(m_pucPixels, GetTotalSizeInBytes());
    }
}
