/*
 * Gives a source texture six faces held in one pixel image, and reads the older file layout that
 * stores the faces apart. Old files load in two passes that share m_aspLoadedFaces: LoadFromStream
 * may fill it from image files, then ResolveLinks adds linked faces, joins them through JoinFaces
 * and empties it. Newer files leave the reading to NiSourceTexture in both passes, so the array
 * stays empty.
 */
#include "engine/main/image/NiSourceCubeMap.h"

#include "engine/main/image/NiImageLoader.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiSourceCubeMap, NiSourceTexture);

namespace {

constexpr uint32_t NIF_VERSION_10_3_0_6 = NifPackVersion(10, 3, 0, 6);  // source-texture layout

} // namespace

NiSourceCubeMap::~NiSourceCubeMap() = default;

void NiSourceCubeMap::LoadPixelDataFromFile()
{
    if (m_spSrcPixelData || m_kPlatformFilename.IsNull()) {
        return;
    }
    if (NiImageLoader* loader = NiImageLoader::GetInstance()) {
        m_spSrcPixelData = loader->ReadImageFile(m_kPlatformFilename, nullptr);
    }
}

// Replaces the base version entirely, so its step that drops a static texture's pixels after
// upload does not run here. The inherited CreateFromFile, CreateFromPixelData and CompleteLoad
// call this method virtually.
bool NiSourceCubeMap::CreateRendererData()
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    return !renderer || renderer->CreateSourceCubeMapRendererData(this);
}

NiPixelDataPtr NiSourceCubeMap::JoinFaces(NiPixelData* const (&faces)[FACE_COUNT])
{
    const NiPixelData* first = faces[0];
    // Face 0 is the pattern for the rest, so it is checked before its level count is read.
    if (!first || !first->HasStorage() || first->GetNumFaces() != 1) {
        return nullptr;
    }
    const uint32_t levels = first->GetNumMipmapLevels();
    for (const NiPixelData* face : faces) {
        if (!face || !face->HasStorage() || face->GetNumFaces() != 1 ||
            face->GetPixelFormat() != first->GetPixelFormat() || face->GetNumMipmapLevels() != levels ||
            face->GetFaceSizeInBytes() != first->GetFaceSizeInBytes()) {
            return nullptr;
        }
        // Level offsets are compared too, so that every face is known to have the same inner
        // layout as the joined image.
        for (uint32_t level = 0; level < levels; ++level) {
            if (face->GetWidth(level) != first->GetWidth(level) || face->GetHeight(level) != first->GetHeight(level) ||
                face->GetOffsetInBytes(level) != first->GetOffsetInBytes(level)) {
                return nullptr;
            }
        }
    }
    NiPixelDataPtr joined =
        new NiPixelData(first->GetWidth(0), first->GetHeight(0), first->GetPixelFormat(), levels, FACE_COUNT);
    // The new image works out its own layout. The copy below uses each source level's size, so a
    // difference in face size, offset or level size could make it write outside the level it is
    // meant for.
    if (!joined->HasStorage() || joined->GetFaceSizeInBytes() != first->GetFaceSizeInBytes()) {
        return nullptr;
    }
    for (uint32_t level = 0; level < levels; ++level) {
        if (joined->GetOffsetInBytes(level) != first->GetOffsetInBytes(level) ||
            joined->GetSizeInBytes(level) != first->GetSizeInBytes(level)) {
            return nullptr;  // face 0's own level tables are not the standard chain
        }
    }
    for (uint32_t i = 0; i < FACE_COUNT; ++i) {
        for (uint32_t level = 0; level < levels; ++level) {
            std::memcpy(joined->GetPixels(level, i), faces[i]->GetPixels(level), faces[i]->GetSizeInBytes(level));
        }
    }
    // Only face 0's palette is kept; the palettes of the other faces are not compared with it.
    joined->SetPalette(first->GetPalette());
    return joined;
}

void NiSourceCubeMap::LoadOldLayout(NifStream& stream)
{
    NiTexture::LoadFromStream(stream);
    bool external = false;
    stream.Read(external);
    NiSharedString names[FACE_COUNT];
    for (NiSharedString& name : names) {
        stream.ReadString(name);
    }
    // The links are read even when the faces are external, because they are part of the block.
    // ResolveLinks takes six linked objects in return, and the two counts have to agree.
    for (uint32_t i = 0; i < FACE_COUNT; ++i) {
        stream.ReadLinkId();
    }
    stream.Read(m_kFormatPrefs.m_ePixelLayout);
    stream.Read(m_kFormatPrefs.m_eMipMapped);
    stream.Read(m_kFormatPrefs.m_eAlphaFmt);
    stream.Read(m_bStatic);
    // Internal faces arrive through the links in the next pass, so only external ones are read
    // from disk here.
    if (stream.HasReadError() || !external) {
        return;
    }
    NiImageLoader* loader = NiImageLoader::GetInstance();
    for (uint32_t i = 0; i < FACE_COUNT && loader; ++i) {
        char confined[PATH_SIZE];
        char path[PATH_SIZE];
        // A stored name is confined before the locator sees it. A face whose name is refused or
        // not found stays null, and the join then gives no image.
        if (ConfineStoredFileName(names[i], confined, sizeof(confined)) &&
            FindExistingCandidate(stream, confined, path, sizeof(path))) {
            m_aspLoadedFaces[i] = loader->ReadImageFile(path, nullptr);
        }
    }
}

void NiSourceCubeMap::LoadFromStream(NifStream& stream)
{
    if (stream.GetFileVersion() >= NIF_VERSION_10_3_0_6) {
        NiSourceTexture::LoadFromStream(stream);
    } else {
        LoadOldLayout(stream);
    }
}

void NiSourceCubeMap::ResolveLinks(NifStream& stream)
{
    if (stream.GetFileVersion() >= NIF_VERSION_10_3_0_6) {
        NiSourceTexture::ResolveLinks(stream);
    } else {
        NiTexture::ResolveLinks(stream);
        for (NiPixelDataPtr& face : m_aspLoadedFaces) {
            // Taken for every face, in the order the link ids were read. A null link keeps the
            // face that was already loaded from its file.
            NiObject* linked = stream.GetNextLinkedObject();
            if (linked && !NiIsKindOf(NiPixelData::ms_kRTTI, linked)) {
                stream.SetReadError("a cube-map face link names an object that is not pixel data.");
                return;
            }
            if (linked) {
                face = static_cast<NiPixelData*>(linked);
            }
        }
    }
    // Face 0 alone decides whether a join is tried; JoinFaces itself refuses a set with a gap.
    // Image data that the newer layout has already linked is left alone.
    if (!m_spSrcPixelData && m_aspLoadedFaces[0]) {
        NiPixelData* faces[FACE_COUNT];
        for (uint32_t i = 0; i < FACE_COUNT; ++i) {
            faces[i] = m_aspLoadedFaces[i];
        }
        m_spSrcPixelData = JoinFaces(faces);
    }
    // The single-face images are no longer needed once joined, and releasing them avoids holding
    // the pixels twice.
    for (NiPixelDataPtr& face : m_aspLoadedFaces) {
        face = nullptr;
    }
}

void NiSourceCubeMap::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSourceTexture::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
