/*
 * Records which maps and regions are opened, with one byte per map: bit 0x80 marks the map and the
 * lower bits mark its regions by number. A map opened with regions 0 and 2 holds 0x85. A region
 * counts as opened only while its map bit is set, so SetOpenMap has to come before SetOpenRegion.
 */
#include "client/world/playerdata/cMapRegion.h"

#include "net/NetAssert.h"

namespace {

constexpr uint8_t kMapBit = 0x80;

// Reports a map number outside the record; true when it is inside.
bool CheckMap(const char* szLocation, int32_t nMapNo)
{
    if (nMapNo >= 0 && nMapNo < nLimit::Map)
        return true;
    ShowAssertBox(szLocation, "nMapNo<nLimit::Map", "nMapNo:%d limit:%d", nMapNo, nLimit::Map);
    return false;
}

uint8_t RegionBit(int32_t nRegionNo)
{
    return static_cast<uint8_t>(1u << nRegionNo);
}

} // namespace

bool cMapRegion::IsOpened(int32_t nMapNo) const
{
    if (!CheckMap(".\\cMapRegion.cpp(24) : cMapRegion::IsOpened", nMapNo))
        return false;
    return (m_anMap[nMapNo] & kMapBit) != 0;
}

bool cMapRegion::IsOpened(int32_t nMapNo, int32_t nRegionNo) const
{
    if (!CheckMap(".\\cMapRegion.cpp(40) : cMapRegion::IsOpened", nMapNo))
        return false;
    // The region range is tested before RegionBit shifts by it; a bad number is answered quietly
    // here, whereas SetOpenRegion reports it.
    if ((m_anMap[nMapNo] & kMapBit) == 0 || nRegionNo < 0 || nRegionNo >= nLimit::Region)
        return false;
    return (m_anMap[nMapNo] & RegionBit(nRegionNo)) != 0;
}

bool cMapRegion::SetOpenMap(int32_t nMapNo)
{
    if (!CheckMap(".\\cMapRegion.cpp(65) : cMapRegion::SetOpenMap", nMapNo))
        return false;
    // This early return also protects the regions: the assignment below replaces the whole byte
    // and would turn 0x85 back into 0x80.
    if ((m_anMap[nMapNo] & kMapBit) != 0)
        return false;
    m_anMap[nMapNo] = kMapBit;
    return true;
}

bool cMapRegion::SetOpenRegion(int32_t nMapNo, int32_t nRegionNo)
{
    if (!CheckMap(".\\cMapRegion.cpp(79) : cMapRegion::SetOpenRegion", nMapNo))
        return false;
    if (nRegionNo < 0 || nRegionNo >= nLimit::Region) {
        ShowAssertBox(".\\cMapRegion.cpp(80) : cMapRegion::SetOpenRegion", "nRegionNo<nLimit::Region",
                      "nRegionNo:%d limit:%d", nRegionNo, nLimit::Region);
        return false;
    }
    if (IsOpened(nMapNo, nRegionNo))
        return false;
    m_anMap[nMapNo] |= RegionBit(nRegionNo);
    return true;
}
