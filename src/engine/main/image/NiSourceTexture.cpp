// NiSourceTexture: creation, image sizes, pixel loading and renderer data.
#include "engine/main/image/NiSourceTexture.h"

#include "engine/main/image/NiImageLoader.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/system/EngineString.h"

NI_IMPLEMENT_RTTI(NiSourceTexture, NiTexture);

NiSourceTexture::~NiSourceTexture() = default;

void NiSourceTexture::SetFilenameFromCaller(const char* fileName)
{
    m_kFilename = fileName;
    m_kFilename.StandardizePath();
    // Has to follow the standardising, because the platform name is derived from the cleaned name.
    NiImageLoader::GetPlatformSpecificPath(m_kFilename, m_kPlatformFilename);
}

NiSourceTexturePtr NiSourceTexture::CreateFromFile(const char* fileName, const FormatPrefs& prefs,
                                                   bool loadDirectToRendererData, bool persistentRendererData)
{
    NiSourceTexturePtr texture = new NiSourceTexture();
    texture->m_kFormatPrefs = prefs;
    texture->m_bLoadDirectToRendererData = loadDirectToRendererData;
    texture->m_bPersistentRendererData = persistentRendererData;
    texture->SetFilenameFromCaller(fileName);
    // Preferences, flags and names are all set by now, since the renderer is handed the texture
    // itself. When it fails, the caller gets null and not a texture without renderer data.
    if (g_bCreateRendererDataOnLoad && !texture->CreateRendererData()) {
        return nullptr;
    }
    return texture;
}

NiSourceTexturePtr NiSourceTexture::CreateFromPixelData(NiPixelData* pixelData, const FormatPrefs& prefs)
{
    NiSourceTexturePtr texture = new NiSourceTexture();
    texture->m_kFormatPrefs = prefs;
    texture->m_spSrcPixelData = pixelData;
    if (g_bCreateRendererDataOnLoad && !texture->CreateRendererData()) {
        return nullptr;
    }
    return texture;
}

uint32_t NiSourceTexture::GetWidth() const
{
    // Renderer data is asked first because a static texture may have dropped its pixels after
    // upload; the size then still comes out right.
    if (m_pkRendererData) {
        return m_pkRendererData->GetWidth();
    }
    if (m_spPersistentSrcRendererData) {
        return m_spPersistentSrcRendererData->GetWidth(0);
    }
    return m_spSrcPixelData ? m_spSrcPixelData->GetWidth(0) : 0;
}

uint32_t NiSourceTexture::GetHeight() const
{
    if (m_pkRendererData) {
        return m_pkRendererData->GetHeight();
    }
    if (m_spPersistentSrcRendererData) {
        return m_spPersistentSrcRendererData->GetHeight(0);
    }
    return m_spSrcPixelData ? m_spSrcPixelData->GetHeight(0) : 0;
}

void NiSourceTexture::LoadPixelDataFromFile()
{
    // An existing image of either kind is kept, so calling this again does not read the file a
    // second time. Without a loader the texture simply stays without pixels.
    if (m_kFilename.IsNull() || m_spSrcPixelData || m_spPersistentSrcRendererData) {
        return;
    }
    if (NiImageLoader* loader = NiImageLoader::GetInstance()) {
        m_spSrcPixelData = loader->ReadImageFile(m_kPlatformFilename, nullptr);
    }
}

void NiSourceTexture::DestroyAppPixelData()
{
    m_spSrcPixelData = nullptr;
}

bool NiSourceTexture::CreateRendererData()
{
    // Having no renderer is not a failure: the texture keeps its pixels and the call can be
    // repeated once there is one.
    if (NiRenderer* renderer = NiRenderer::GetCurrent()) {
        if (!renderer->CreateSourceTextureRendererData(this)) {
            return false;
        }
    }
    // The pixels go only when renderer data really exists; without a renderer they may be the only
    // copy of the image. A texture that is not static keeps them in any case.
    if (g_bReleasePixelDataAfterUpload && m_pkRendererData && m_bStatic) {
        DestroyAppPixelData();
    }
    return true;
}

bool NiSourceTexture::IsEqualTo(const NiObject* other) const
{
    if (!NiObjectNET::IsEqualTo(other)) {
        return false;
    }
    const auto* texture = static_cast<const NiSourceTexture*>(other);
    // Only the stored name counts. The platform name is left out, so equal textures found in
    // different folders still compare equal.
    if (m_kFilename != texture->m_kFilename) {
        return false;
    }
    // Comparing presence first means that the deeper comparison runs only when both images exist.
    // One with an image and one without are unequal. The persistent data below follows the same
    // pattern.
    if (bool(m_spSrcPixelData) != bool(texture->m_spSrcPixelData) ||
        (m_spSrcPixelData && !m_spSrcPixelData->IsEqualTo(texture->m_spSrcPixelData))) {
        return false;
    }
    if (bool(m_spPersistentSrcRendererData) != bool(texture->m_spPersistentSrcRendererData) ||
        (m_spPersistentSrcRendererData &&
         !m_spPersistentSrcRendererData->IsEqualTo(texture->m_spPersistentSrcRendererData))) {
        return false;
    }
    // The remaining settings must match as well, so two textures over the same image with
    // different preferences are not equal.
    return m_kFormatPrefs == texture->m_kFormatPrefs && m_bStatic == texture->m_bStatic &&
           m_bLoadDirectToRendererData == texture->m_bLoadDirectToRendererData &&
           m_bPersistentRendererData == texture->m_bPersistentRendererData;
}

void NiSourceTexture::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTexture::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
