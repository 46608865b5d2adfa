/*
 * Collects the display modes and multisample levels of an adapter and corrects stored settings
 * that fall outside them. Build fills each list before checking the stored value against it, so
 * that order must stay. The size lookups all search m_kModes from the front. Pointers they return
 * last only until that vector grows or ReleaseModes clears it.
 */
#include "client/shell/cResolution.h"

#include "client/shell/cResist.h"

cResolution* g_pResolution = nullptr;

cResolution::~cResolution()
{
    ReleaseModes();
}

void cResolution::Build(IDisplayAdapter& kAdapter)
{
    const uint32_t nCount = kAdapter.GetModeCount();
    for (uint32_t i = 0; i < nCount; ++i) {
        sDISPLAY_MODE kMode{};
        if (!kAdapter.GetMode(i, kMode))
            continue;
        if (kMode.Width < kMinWidth || kMode.Height < kMinHeight)
            continue;
        // Adapters list a size once per refresh rate; later entries of a known size are dropped.
        if (FindMode(static_cast<int>(kMode.Width), static_cast<int>(kMode.Height)) != nullptr)
            continue;
        m_kModes.push_back(kMode);
    }

    sGLOBAL_OPTION* pGlobal = g_pResist != nullptr ? &g_pResist->m_Global : nullptr;
    if (pGlobal != nullptr &&
        FindMode(static_cast<int>(pGlobal->nScreenWidth), static_cast<int>(pGlobal->nScreenHeight)) == nullptr)
        g_pResist->ResetResolution();

    for (uint32_t nSamples : {8u, 6u, 4u, 2u}) {
        if (kAdapter.SupportsMultiSample(nSamples))
            m_kMultiSample[MultiSampleCode(nSamples)] = 1;
    }
    if (kAdapter.SupportsMultiSample(0))
        m_kMultiSample[0] = 1;

    // A stored 196608 (4 samples) with only 8 and 2 supported becomes 65536 (2 samples): the map
    // is sorted by code, so the first key above 0 is the lowest level.
    if (pGlobal != nullptr && m_kMultiSample.find(pGlobal->nAntiAlias) == m_kMultiSample.end()) {
        pGlobal->nAntiAlias = 0;
        for (const auto& kLevel : m_kMultiSample) {
            if (kLevel.first > 0) {
                pGlobal->nAntiAlias = kLevel.first;
                break;
            }
        }
    }
}

const sDISPLAY_MODE* cResolution::GetMode(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetModeCount())
        return nullptr;
    return &m_kModes[static_cast<size_t>(nIndex)];
}

const sDISPLAY_MODE* cResolution::FindMode(int nWidth, int nHeight) const
{
    const int nIndex = GetModeIndex(nWidth, nHeight);
    return nIndex < 0 ? nullptr : GetMode(nIndex);
}

int cResolution::GetModeIndex(int nWidth, int nHeight) const
{
    for (size_t i = 0; i < m_kModes.size(); ++i) {
        if (static_cast<int>(m_kModes[i].Width) == nWidth && static_cast<int>(m_kModes[i].Height) == nHeight)
            return static_cast<int>(i);
    }
    return -1;
}

void cResolution::ReleaseModes()
{
    m_kModes.clear();
}
