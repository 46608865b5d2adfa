/*
 * Writes the file names of a map's mini map and zone pictures into the caller's buffer. A name
 * that does not fit, or a map id missing from the map list, leaves an empty string, never a
 * shortened name.
 */
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapSideFiles.h"

#include "client/table/CsMapListMng.h"

#include <cstring>

namespace {

char* CopyName(const std::string& strName, char* szOut, size_t nSize)
{
    if (!szOut || nSize == 0)
        return szOut;
    szOut[0] = '\0';
    if (strName.size() + 1 > nSize)
        return szOut;
    std::memcpy(szOut, strName.c_str(), strName.size() + 1);
    return szOut;
}

} // namespace

char* CsGBTerrainRoot::GetMiniMapName(char* szOut, size_t nSize) const
{
    return CopyName(MakeMapPictureFileName(m_strMapPath.c_str(), "_Mini.tga"), szOut, nSize);
}

char* CsGBTerrainRoot::GetZoneMapName(uint32_t dwMapID, char* szOut, size_t nSize) const
{
    const CsMapListMng::sMAP* pMap =
        g_pMapListMng ? g_pMapListMng->FindMap(static_cast<int32_t>(dwMapID)) : nullptr;
    if (!pMap)
        return CopyName(std::string(), szOut, nSize);
    // The length is bounded by the array, as the path may fill it without a closing zero.
    const std::string strPath(pMap->szMapPath, strnlen(pMap->szMapPath, sizeof(pMap->szMapPath)));
    return CopyName(MakeMapPictureFileName(strPath.c_str(), "_Zone.tga"), szOut, nSize);
}
