#pragma once
// One back-buffer format of one device type: whether it works windowed and full screen, and for every
// render-target format that can be used with it, which depth/stencil formats match and with which
// multisample quality levels.

#include "engine/dx9/NiDX9Formats.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTMapBase.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9DisplayFormatInfo : public NiMemObject {
public:
    // One depth/stencil candidate: supported (1 or 0), then the quality-level count of multisample
    // types 1 to 16 (0 when the type is not supported).
    struct DepthStencilEntry {
        uint8_t m_ucSupported;
        uint8_t m_aucQualityLevels[16];
    };
    // The record of one render-target format: the candidates of g_aeNiDX9DepthStencilCandidates in
    // their order, once for windowed and once for full-screen use.
    struct SupportRecord : public NiMemObject {
        DepthStencilEntry m_akWindowed[NI_DX9_DEPTH_STENCIL_CANDIDATES];
        DepthStencilEntry m_akFullScreen[NI_DX9_DEPTH_STENCIL_CANDIDATES];
    };

    NiDX9DisplayFormatInfo(D3DFORMAT format, bool windowed, bool fullScreen);
    ~NiDX9DisplayFormatInfo();
    NiDX9DisplayFormatInfo(const NiDX9DisplayFormatInfo&) = delete;
    NiDX9DisplayFormatInfo& operator=(const NiDX9DisplayFormatInfo&) = delete;

    // Asks the device (replacing earlier records) about every render-target and depth/stencil candidate; a render-target format
    // with no matching depth/stencil format gets no record. Queries that fail leave entries unset.
    void Build(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE deviceType);

    D3DFORMAT GetFormat() const { return m_eFormat; }
    bool GetWindowed() const { return m_bWindowed; }
    bool GetFullScreen() const { return m_bFullScreen; }
    // The record of a render-target format, or null.
    const SupportRecord* FindRecord(D3DFORMAT renderTarget) const;
    uint32_t GetRecordCount() const { return m_kRecords.GetCount(); }

private:
    void FreeRecords();

    D3DFORMAT m_eFormat;
    bool m_bWindowed;
    bool m_bFullScreen;
    NiTPointerMap<uint32_t, SupportRecord*> m_kRecords;  // keyed by the render-target D3DFORMAT
};

static_assert(sizeof(NiDX9DisplayFormatInfo::SupportRecord) == 306, "two halves of nine 17-byte entries");
