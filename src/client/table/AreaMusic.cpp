#include "client/table/AreaMusic.h"

#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"

const char* FindAreaMusic(int32_t nMapID, const float* pPoint)
{
    const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(nMapID) : nullptr;
    if (pMap == nullptr)
        return nullptr;
    if (pPoint != nullptr && g_pMapRegionMng != nullptr) {
        // The first region around the point decides, even when it plays no music of its own.
        const CsMapRegionMng::sREGION* pRegion =
            CsMapRegionMng::FindRegion(g_pMapRegionMng->GetRegionList(nMapID), pPoint[0], pPoint[1]);
        if (pRegion != nullptr)
            if (const char* szMusic = MusicOf(pRegion->szBGM))
                return szMusic;
    }
    return MusicOf(pMap->szBGM);
}
