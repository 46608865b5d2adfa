#pragma once
// One display mode of an adapter: a (format, width, height) with every refresh rate the adapter
// enumerated for it, in enumeration order.

#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

class NiDX9DisplayModeInfo : public NiMemObject {
public:
    NiDX9DisplayModeInfo(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t refreshRate);

    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }
    D3DFORMAT GetFormat() const { return m_eFormat; }
    int32_t GetBitDepth() const { return m_iBitDepth; }  // NiDX9BitsPerPixel of the format
    const std::vector<uint32_t>& GetRefreshRates() const { return m_kRefreshRates; }
    void AddRefreshRate(uint32_t refreshRate);

    // 0 for a request of 0; otherwise the listed rate nearest to `refreshRate`, the earlier one on a tie.
    uint32_t FindClosestRefreshRate(uint32_t refreshRate) const;

private:
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    std::vector<uint32_t> m_kRefreshRates;
    int32_t m_iBitDepth;
    D3DFORMAT m_eFormat;
};
