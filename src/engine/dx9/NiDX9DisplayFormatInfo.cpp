/*
 * Queries Direct3D in Build and stores the answers as one owned record per usable render-target
 * format, which FindRecord then returns without asking the device. Build first finds the
 * multisample types the back-buffer format supports in each enabled mode, then tests the
 * render-target and depth/stencil pairs, using those masks to limit the quality queries.
 */
#include "engine/dx9/NiDX9DisplayFormatInfo.h"

#include <cstring>

namespace {

constexpr uint32_t kMultisampleTypes = 16;  // D3DMULTISAMPLE_NONMASKABLE (1) to D3DMULTISAMPLE_16_SAMPLES

} // namespace

NiDX9DisplayFormatInfo::NiDX9DisplayFormatInfo(D3DFORMAT format, bool windowed, bool fullScreen)
    : m_eFormat(format), m_bWindowed(windowed), m_bFullScreen(fullScreen)
{
}

NiDX9DisplayFormatInfo::~NiDX9DisplayFormatInfo()
{
    FreeRecords();
}

void NiDX9DisplayFormatInfo::FreeRecords()
{
    NiTMapIterator pos = m_kRecords.GetFirstPos();
    while (pos) {
        uint32_t format;
        SupportRecord* record;
        // GetNext moves pos on before the record is deleted; RemoveAll then drops the dangling
        // pointers left in the map.
        m_kRecords.GetNext(pos, format, record);
        delete record;
    }
    m_kRecords.RemoveAll();
}

void NiDX9DisplayFormatInfo::Build(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE deviceType)
{
    FreeRecords();
    uint32_t windowedMask = 0;
    uint32_t fullScreenMask = 0;
    for (uint32_t type = 1; type <= kMultisampleTypes; ++type) {
        const auto multisample = static_cast<D3DMULTISAMPLE_TYPE>(type);
        if (m_bWindowed &&
            SUCCEEDED(d3d->CheckDeviceMultiSampleType(adapter, deviceType, m_eFormat, TRUE, multisample, nullptr))) {
            // Type n sets bit n - 1, so type 4 sets the value 8 and the 16 types fill the low 16
            // bits.
            windowedMask |= 1u << (type - 1);
        }
        if (m_bFullScreen &&
            SUCCEEDED(d3d->CheckDeviceMultiSampleType(adapter, deviceType, m_eFormat, FALSE, multisample, nullptr))) {
            fullScreenMask |= 1u << (type - 1);
        }
    }

    for (uint32_t code = FBFMT_R8G8B8; code < FBFMT_NUM; ++code) {
        const D3DFORMAT renderTarget = NiDX9FrameBufferD3DFormat(code);
        if (FAILED(d3d->CheckDeviceFormat(adapter, deviceType, m_eFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                          renderTarget))) {
            continue;
        }
        auto* record = new SupportRecord;
        // SupportRecord has no initialisers, and the candidates skipped below must read as
        // unsupported with no quality levels.
        std::memset(record->m_akWindowed, 0, sizeof record->m_akWindowed);
        std::memset(record->m_akFullScreen, 0, sizeof record->m_akFullScreen);
        bool anyDepthStencil = false;
        for (uint32_t i = 0; i < NI_DX9_DEPTH_STENCIL_CANDIDATES; ++i) {
            const D3DFORMAT depthStencil = g_aeNiDX9DepthStencilCandidates[i];
            // The format must be usable as a depth/stencil surface and also work with this render
            // target; CheckDepthStencilMatch answers only the second question.
            if (FAILED(d3d->CheckDeviceFormat(adapter, deviceType, m_eFormat, D3DUSAGE_DEPTHSTENCIL,
                                              D3DRTYPE_SURFACE, depthStencil)) ||
                FAILED(d3d->CheckDepthStencilMatch(adapter, deviceType, m_eFormat, renderTarget, depthStencil))) {
                continue;
            }
            anyDepthStencil = true;
            DepthStencilEntry& windowed = record->m_akWindowed[i];
            DepthStencilEntry& fullScreen = record->m_akFullScreen[i];
            // The two checks above do not ask about the mode, so the entry's own flags decide
            // which halves are marked.
            windowed.m_ucSupported = m_bWindowed ? 1 : 0;
            fullScreen.m_ucSupported = m_bFullScreen ? 1 : 0;
            for (uint32_t type = 1; type <= kMultisampleTypes; ++type) {
                const auto multisample = static_cast<D3DMULTISAMPLE_TYPE>(type);
                const uint32_t bit = 1u << (type - 1);
                DWORD levels = 0;
                // A type the back-buffer format lacks keeps the 0 from memset, even if the
                // depth/stencil format supports it.
                if (windowedMask & bit) {
                    if (FAILED(d3d->CheckDeviceMultiSampleType(adapter, deviceType, depthStencil, TRUE, multisample,
                                                               &levels))) {
                        levels = 0;
                    }
                    windowed.m_aucQualityLevels[type - 1] = static_cast<uint8_t>(levels);
                }
                levels = 0;
                if (fullScreenMask & bit) {
                    if (FAILED(d3d->CheckDeviceMultiSampleType(adapter, deviceType, depthStencil, FALSE, multisample,
                                                               &levels))) {
                        levels = 0;
                    }
                    fullScreen.m_aucQualityLevels[type - 1] = static_cast<uint8_t>(levels);
                }
            }
        }
        // The map takes over the record; a render target without any match loses its record, so
        // FindRecord returns null for it.
        if (anyDepthStencil) {
            m_kRecords.SetAt(static_cast<uint32_t>(renderTarget), record);
        } else {
            delete record;
        }
    }
}

const NiDX9DisplayFormatInfo::SupportRecord* NiDX9DisplayFormatInfo::FindRecord(D3DFORMAT renderTarget) const
{
    SupportRecord* record = nullptr;
    return m_kRecords.Lookup(static_cast<uint32_t>(renderTarget), record) ? record : nullptr;
}
