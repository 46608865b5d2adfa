// NiSourceTexture in NIF files: the block, the resolution of the stored file name, links and saving.
#include "engine/main/image/NiSourceTexture.h"

#include "engine/main/object/NiFileLocator.h"
#include "engine/main/image/NiImageLoader.h"
#include "engine/main/object/NiPathSplitter.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifStreamLock.h"
#include "engine/main/object/NifVersion.h"
#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"

#include <cstring>

namespace {

constexpr uint32_t NIF_VERSION_10_1_0_103 = NifPackVersion(10, 1, 0, 103);  // load-direct byte
constexpr uint32_t NIF_VERSION_20_2_0_3 = NifPackVersion(20, 2, 0, 3);
constexpr uint32_t NIF_VERSION_20_2_0_4 = NifPackVersion(20, 2, 0, 4);      // persistent byte

// The locator's next candidate; an empty text for a candidate that did not fit.
bool NextCandidate(NiFileLocator& locator, char* output, size_t size)
{
    output[0] = '\0';
    return locator.GetNextPath(output, size);
}

} // namespace

bool NiSourceTexture::ConfineStoredFileName(const char* stored, char* output, size_t size)
{
    output[0] = '\0';
    // A name that is too long is refused, not shortened, because a shortened name could point to
    // another file.
    if (!stored || !stored[0] || std::strlen(stored) >= size) {
        return false;
    }
    EngineStrcpy(output, size, stored);
    StandardizePath(output);
    // The tests look at the standardised text. A relative name such as "textures/a.dds" passes
    // unchanged, while "C:/art/a.dds" and "../../a.dds" go on to be cut to "a.dds".
    if (IsRelativePath(output) && !PathClimbsOut(output)) {
        return true;
    }
    NiPathSplitter parts;
    if (!parts.Split(output)) {
        output[0] = '\0';
        return false;
    }
    parts.m_acDrive[0] = '\0';
    parts.m_acDir[0] = '\0';
    // What remains after the cut is tested again, because the last part can itself be ".." or "."
    // or nothing at all. On each refusal the output is left empty.
    if (!parts.Join(output, size) || PathClimbsOut(output) || std::strcmp(output, ".") == 0 || !output[0]) {
        output[0] = '\0';
        return false;
    }
    return true;
}

// Sets the locator to the name and restarts it, so any search the caller had under way on the same
// locator is lost. The stream must have a locator.
bool NiSourceTexture::FindExistingCandidate(NifStream& stream, const char* name, char* output, size_t size)
{
    NiFileLocator& locator = *stream.GetFileLocator();
    locator.SetFilePath(name);
    locator.Reset();
    while (NextCandidate(locator, output, size)) {
        // An empty text marks a candidate that did not fit the buffer; it is passed over and the
        // search goes on.
        if (output[0] && EngineFileAccess(output, NI_FILE_READ)) {
            return true;
        }
    }
    output[0] = '\0';
    return false;
}

void NiSourceTexture::ResolveStoredName(NifStream& stream, bool external)
{
    // Cleared first, so a refused name leaves no platform name behind.
    m_kPlatformFilename.Release();
    char name[PATH_SIZE];
    if (!ConfineStoredFileName(m_kFilename, name, sizeof(name))) {
        return;
    }
    NiImageLoader::GetPlatformSpecificPath(name, m_kPlatformFilename);
    // An internal image needs no search on disk, so its name alone is the palette key. The first
    // texture to register a name is used, and a later one with that name is replaced by it.
    if (!external) {
        if (NiTexture* shared = stream.GetTexture(m_kPlatformFilename, this)) {
            stream.ReplaceCurrentObject(shared);
        } else {
            stream.SetTexture(m_kPlatformFilename, this);
        }
        return;
    }

    // A texture already loaded under any candidate stands in for this one.
    NiFileLocator& locator = *stream.GetFileLocator();
    locator.SetFilePath(m_kPlatformFilename);
    locator.Reset();
    char candidate[PATH_SIZE];
    // Every candidate is looked up in the palette before the disk is touched, so a texture that is
    // already loaded wins even over an earlier candidate that exists as a file.
    while (NextCandidate(locator, candidate, sizeof(candidate))) {
        if (!candidate[0]) {
            continue;
        }
        if (NiTexture* shared = stream.GetTexture(candidate, this)) {
            stream.ReplaceCurrentObject(shared);
            return;
        }
    }
    // Otherwise the first candidate on disk is the file to open, and this texture stands for it.
    // A file that no candidate finds leaves the texture without an image.
    char platformName[PATH_SIZE];
    EngineStrcpy(platformName, sizeof(platformName), m_kPlatformFilename);
    // The loop above has used up the candidates; this call sets and restarts the locator, so it
    // begins again with the first one.
    if (FindExistingCandidate(stream, platformName, candidate, sizeof(candidate))) {
        // From here on the platform name is the path that was found, which is the one
        // LoadPixelDataFromFile opens. m_kFilename keeps the stored name, so saving writes back
        // what was read.
        m_kPlatformFilename = candidate;
        stream.SetTexture(candidate, this);
    }
}

void NiSourceTexture::LoadFromStream(NifStream& stream)
{
    NiTexture::LoadFromStream(stream);
    bool external = false;
    stream.Read(external);
    if (stream.GetFileVersion() >= NIF_VERSION_20_1_0_1) {
        stream.ReadSharedString(m_kFilename);
    } else {
        stream.ReadString(m_kFilename);
    }
    // Only the id is read here. ResolveLinks takes exactly one linked object for it, after those
    // of the base class.
    stream.ReadLinkId();  // the internal image
    stream.Read(m_kFormatPrefs.m_ePixelLayout);
    stream.Read(m_kFormatPrefs.m_eMipMapped);
    stream.Read(m_kFormatPrefs.m_eAlphaFmt);
    stream.Read(m_bStatic);
    // Older files lack these bytes, so the members keep their default of false for them.
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_103) {
        stream.Read(m_bLoadDirectToRendererData);
    }
    if (stream.GetFileVersion() >= NIF_VERSION_20_2_0_4) {
        stream.Read(m_bPersistentRendererData);
    }
    // After a read error the name may be incomplete, so it must not reach the palette or the disk.
    if (!stream.HasReadError()) {
        ResolveStoredName(stream, external);
    }
}

void NiSourceTexture::ResolveLinks(NifStream& stream)
{
    NiTexture::ResolveLinks(stream);
    NiObject* image = stream.GetNextLinkedObject();
    // The flag decides which type the link must have. Files older than the persistent byte never
    // set it while loading, so their images are taken as pixel data.
    if (stream.GetFileVersion() > NIF_VERSION_20_2_0_3 && m_bPersistentRendererData) {
        // The type is checked before the cast, because the link comes from the file and can name
        // any object. A null link is accepted and leaves the texture without an image.
        if (image && !NiIsKindOf(NiPersistentSrcTextureRendererData::ms_kRTTI, image)) {
            stream.SetReadError("a texture's image link names an object that is not persistent texture data.");
            return;
        }
        m_spPersistentSrcRendererData = static_cast<NiPersistentSrcTextureRendererData*>(image);
        // The branch taken clears the other pointer, so after a good link pass at most one kind of
        // image is set.
        m_spSrcPixelData = nullptr;
    } else {
        if (image && !NiIsKindOf(NiPixelData::ms_kRTTI, image)) {
            stream.SetReadError("a texture's image link names an object that is not pixel data.");
            return;
        }
        m_spSrcPixelData = static_cast<NiPixelData*>(image);
        m_spPersistentSrcRendererData = nullptr;
    }
}

void NiSourceTexture::CompleteLoad(NifStream& stream)
{
    NiTexture::CompleteLoad(stream);
    if (g_bCreateRendererDataOnLoad) {
        // Textures are completed on loader threads as well as the main thread, so the lock keeps
        // them from entering the renderer together here. CreateRendererData is virtual, and a
        // derived texture's version also runs under the lock.
        NiCriticalSectionLock lock(NifStreamLock());
        CreateRendererData();
    }
}

bool NiSourceTexture::RegisterForSave(NifStream& stream)
{
    if (!NiTexture::RegisterForSave(stream)) {
        return false;
    }
    // SaveToStream writes the name as a shared string, so it has to be registered in this earlier
    // pass.
    stream.RegisterSaveString(m_kFilename);
    // Persistent data takes precedence: when both images exist, only that one is registered from
    // here.
    if (m_spPersistentSrcRendererData) {
        m_spPersistentSrcRendererData->RegisterForSave(stream);
    } else if (m_spSrcPixelData) {
        m_spSrcPixelData->RegisterForSave(stream);
    }
    return true;
}

void NiSourceTexture::SaveToStream(NifStream& stream)
{
    NiTexture::SaveToStream(stream);
    // The external flag is derived, not stored: a texture that holds either kind of image is
    // written as internal, even if it first came from a file.
    stream.Write(!m_spPersistentSrcRendererData && !m_spSrcPixelData);
    stream.WriteSharedString(m_kFilename);
    if (m_bPersistentRendererData) {
        stream.WriteLinkId(m_spPersistentSrcRendererData);
    } else {
        stream.WriteLinkId(m_spSrcPixelData);
    }
    // The order has to match LoadFromStream field by field. The last two flags are written without
    // a version test, as the newest layout has both.
    stream.Write(m_kFormatPrefs.m_ePixelLayout);
    stream.Write(m_kFormatPrefs.m_eMipMapped);
    stream.Write(m_kFormatPrefs.m_eAlphaFmt);
    stream.Write(m_bStatic);
    stream.Write(m_bLoadDirectToRendererData);
    stream.Write(m_bPersistentRendererData);
}
