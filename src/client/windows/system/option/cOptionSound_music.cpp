// cOptionSound: the music for where the player is, which the page starts when music comes back on.
#include "client/windows/system/option/cOptionSound.h"

#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/world/ICharacters.h"

#include <cstring>

namespace {

// A music name of a table record; none when empty or when it does not end inside its field.
template <size_t N> const char* MusicOf(const char (&szFile)[N])
{
    const size_t nLength = strnlen(szFile, N);
    return nLength != 0 && nLength < N ? szFile : nullptr;
}

} // namespace

const char* cOptionSound::GetCurrentBgmFile()
{
    if (g_nSceneMode == kEnchantScene)
        return kEnchantMusic;
    const auto nMapID = static_cast<int32_t>(CsC_GetWorld().GetMapID());
    const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(nMapID) : nullptr;
    if (pMap == nullptr)
        return nullptr;
    NiPoint3 kPos;
    if (g_pMapRegionMng != nullptr && GetCharacters().GetMyTamerPos(kPos)) {
        const CsMapRegionMng::sREGION* pRegion =
            CsMapRegionMng::FindRegion(g_pMapRegionMng->GetRegionList(nMapID), kPos.x, kPos.y);
        if (pRegion != nullptr)
            if (const char* szMusic = MusicOf(pRegion->szBGM))
                return szMusic;
    }
    return MusicOf(pMap->szBGM);
}
