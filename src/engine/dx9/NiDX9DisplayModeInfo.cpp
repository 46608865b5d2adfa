/*
 * Holds one mode with its list of refresh rates and picks the nearest rate by a linear search. The
 * constructor stores the first rate, so the list is never empty.
 */
#include "engine/dx9/NiDX9DisplayModeInfo.h"

#include "engine/dx9/NiDX9Formats.h"

NiDX9DisplayModeInfo::NiDX9DisplayModeInfo(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t refreshRate)
    : m_uiWidth(width), m_uiHeight(height), m_kRefreshRates{refreshRate}, m_iBitDepth(NiDX9BitsPerPixel(format)),
      m_eFormat(format)
{
}

void NiDX9DisplayModeInfo::AddRefreshRate(uint32_t refreshRate)
{
    m_kRefreshRates.push_back(refreshRate);
}

uint32_t NiDX9DisplayModeInfo::FindClosestRefreshRate(uint32_t refreshRate) const
{
    if (refreshRate == 0) {
        return 0;
    }
    uint32_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (uint32_t rate : m_kRefreshRates) {
        const uint32_t distance = rate > refreshRate ? rate - refreshRate : refreshRate - rate;
        // The strict comparison keeps the earlier rate: with 60 and 70 listed, 65 gives 60.
        if (distance < bestDistance) {
            best = rate;
            bestDistance = distance;
        }
    }
    return best;
}
