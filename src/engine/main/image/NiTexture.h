#pragma once
// The base of every image that geometry can sample: source textures (files, pixel data, persistent
// data), rendered textures, dynamic textures and cube maps.
//
// A texture carries the format preferences that tell the renderer how to store the image and the
// renderer's own data for it. Every live texture sits on one global list, in creation order, which
// renderers walk (under GetListLock) when they must drop or rebuild all device data.
//
// TRAP: a texture reached through the list is not held. Use it only while holding the list lock and
// only while no other thread can release its last reference.

#include "engine/main/object/NiObjectNET.h"
#include "engine/system/NiCriticalSection.h"

#include <cstdint>

class NiTexture : public NiObjectNET {
    NI_DECLARE_RTTI

public:
    // How the renderer should store the image. The meaning of each pixel-layout and alpha-format value
    // is the renderer's; the "default" values let it choose.
    struct FormatPrefs {
        static constexpr uint32_t PIXEL_LAYOUT_DEFAULT = 6;  // 0-14
        static constexpr uint32_t ALPHA_DEFAULT = 3;         // 0-3
        static constexpr uint32_t MIPMAP_NO = 0;
        static constexpr uint32_t MIPMAP_YES = 1;
        static constexpr uint32_t MIPMAP_DEFAULT = 2;        // follow g_bMipmapByDefault

        uint32_t m_ePixelLayout = PIXEL_LAYOUT_DEFAULT;
        uint32_t m_eAlphaFmt = ALPHA_DEFAULT;
        uint32_t m_eMipMapped = MIPMAP_DEFAULT;

        bool operator==(const FormatPrefs& other) const
        {
            return m_ePixelLayout == other.m_ePixelLayout && m_eAlphaFmt == other.m_eAlphaFmt &&
                   m_eMipMapped == other.m_eMipMapped;
        }
        bool operator!=(const FormatPrefs& other) const { return !(*this == other); }
    };

    // The renderer's data for one texture. The renderer creates it and hands it to SetRendererData;
    // the texture deletes it when it dies. Its destructor may call SetRendererData(nullptr).
    class RendererData : public NiMemObject {
    public:
        explicit RendererData(NiTexture* texture) : m_pkTexture(texture) {}
        virtual ~RendererData() = default;
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        NiTexture* GetTexture() const { return m_pkTexture; }
        uint32_t GetWidth() const { return m_uiWidth; }
        uint32_t GetHeight() const { return m_uiHeight; }

    protected:
        NiTexture* m_pkTexture;  // not held: the texture owns this object
        uint32_t m_uiWidth = 0;
        uint32_t m_uiHeight = 0;
    };

    ~NiTexture() override;  // deletes the renderer data, leaves the global list

    // --- operations added here, in their fixed order ---
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;

    const FormatPrefs& GetFormatPreferences() const { return m_kFormatPrefs; }
    void SetFormatPreferences(const FormatPrefs& prefs) { m_kFormatPrefs = prefs; }

    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Only the current renderer calls this. The texture owns the data from now on; the previous data
    // is NOT deleted (the renderer deletes what it replaces or purges).
    void SetRendererData(RendererData* data) { m_pkRendererData = data; }

    // --- the global list of live textures ---
    static NiCriticalSection& GetListLock();  // hold it while walking the list
    static NiTexture* GetListHead();
    NiTexture* GetListNext() const { return m_pkNext; }

    // The NiObjectNET lines, then the "NiTexture" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiTexture();  // appends the texture at the tail of the global list

    FormatPrefs m_kFormatPrefs;
    RendererData* m_pkRendererData = nullptr;

private:
    NiTexture* m_pkPrev = nullptr;
    NiTexture* m_pkNext = nullptr;
};

using NiTexturePtr = NiPointer<NiTexture>;

// The preferences every create call of the game passes: {6, 3, 2}, the renderer chooses.
extern const NiTexture::FormatPrefs g_kDefaultTexturePrefs;

// Engine-wide texture switches. Set them during start-up, before loader threads run.
// Create renderer data as soon as a source texture is created or linked from a stream (true at load).
extern bool g_bCreateRendererDataOnLoad;
// Once renderer data exists, a static source texture drops its pixel data (true at load).
extern bool g_bReleasePixelDataAfterUpload;
// Whether a texture whose mipmap preference is MIPMAP_DEFAULT gets mipmaps (false at load; the
// application turns it on at start).
extern bool g_bMipmapByDefault;
