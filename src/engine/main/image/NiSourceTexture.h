#pragma once
// A texture whose image comes from a file, from NiPixelData in memory, or from persistent renderer
// data stored in a NIF file.
//
// With g_bCreateRendererDataOnLoad set, renderer data is made as soon as the texture is created (or
// linked from a stream); with g_bReleasePixelDataAfterUpload also set, a static texture then drops its
// in-memory pixels. Textures are created on loader threads and on the main thread.
//
// Names read from NIF files are outside input: they are resolved only through the stream's file
// locator, and a stored name that is absolute or climbs out of its folder with ".." is cut to its
// bare file name first, so a file can never make the engine open a path outside the folders the
// locator proposes (the current folder and the NIF file's folder).

#include "engine/main/image/NiPersistentSrcTextureRendererData.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/image/NiTexture.h"

#include <cstddef>
#include <cstdint>

class NiSourceTexture;
using NiSourceTexturePtr = NiPointer<NiSourceTexture>;

class NiSourceTexture : public NiTexture {
    NI_DECLARE_STREAMABLE(NiSourceTexture)

public:
    static constexpr size_t PATH_SIZE = 260;

    NiSourceTexture() = default;  // no image, static, default preferences (the registry's form)
    ~NiSourceTexture() override;

    // A texture for the file (its name standardised, cut to 259 characters). With
    // g_bCreateRendererDataOnLoad set it gets renderer data at once; null when that fails.
    static NiSourceTexturePtr CreateFromFile(const char* fileName, const FormatPrefs& prefs = g_kDefaultTexturePrefs,
                                             bool loadDirectToRendererData = false,
                                             bool persistentRendererData = false);
    // The same over an image in memory (held, not copied); no file name.
    static NiSourceTexturePtr CreateFromPixelData(NiPixelData* pixelData,
                                                  const FormatPrefs& prefs = g_kDefaultTexturePrefs);

    // From the renderer data, else level 0 of the persistent data, else of the pixel data, else 0.
    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;

    // --- operations added here, in their fixed order ---
    // Reads the platform file name through the current image loader, unless there is no name or an
    // image (pixel data or persistent data) already exists.
    virtual void LoadPixelDataFromFile();
    virtual void DestroyAppPixelData();  // releases the pixel data
    // Asks the current renderer for renderer data (false when it fails; true without a renderer),
    // then drops the pixel data of a static texture that has renderer data, when
    // g_bReleasePixelDataAfterUpload is set.
    virtual bool CreateRendererData();

    const NiSharedString& GetFilename() const { return m_kFilename; }
    const NiSharedString& GetPlatformFilename() const { return m_kPlatformFilename; }  // the name opened
    NiPixelData* GetSourcePixelData() const { return m_spSrcPixelData; }
    NiPersistentSrcTextureRendererData* GetPersistentSourceRendererData() const
    {
        return m_spPersistentSrcRendererData;
    }
    void SetPersistentSourceRendererData(NiPersistentSrcTextureRendererData* data)
    {
        m_spPersistentSrcRendererData = data;
    }
    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool isStatic) { m_bStatic = isStatic; }
    bool GetLoadDirectToRendererData() const { return m_bLoadDirectToRendererData; }
    bool GetPersistentRendererData() const { return m_bPersistentRendererData; }

    // --- NiObject operations ---
    // After the NiObjectNET part: external flag, file name, image link, pixel layout, mipmap, alpha,
    // static, load-direct (10.1.0.103 on), persistent (20.2.0.4 on). Then the name is resolved: an
    // external file through the locator's candidates and the stream's texture palette (a texture
    // already loaded under a candidate replaces this one), an internal image by name in the palette.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // the image: persistent data or pixel data
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // external exactly when there is no image
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    // Renderer data under the texture-creation lock, when g_bCreateRendererDataOnLoad is set.
    void CompleteLoad(NifStream& stream) override;

protected:
    // Copies a name read from a file into `output`, cut to its bare file name when it is absolute or
    // names a ".." folder. False when no usable name remains.
    static bool ConfineStoredFileName(const char* stored, char* output, size_t size);
    // The first of the locator's candidates for `name` that can be opened; false when none can.
    static bool FindExistingCandidate(NifStream& stream, const char* name, char* output, size_t size);
    // Sets the file name and the platform file name for a file given by the program.
    void SetFilenameFromCaller(const char* fileName);

    NiSharedString m_kFilename;
    NiSharedString m_kPlatformFilename;
    NiPersistentSrcTextureRendererDataPtr m_spPersistentSrcRendererData;
    NiPixelDataPtr m_spSrcPixelData;
    bool m_bStatic = true;
    bool m_bLoadDirectToRendererData = false;
    bool m_bPersistentRendererData = false;

private:
    // The platform name for the stored name, then the palette and the candidates (see LoadFromStream).
    void ResolveStoredName(NifStream& stream, bool external);
};
