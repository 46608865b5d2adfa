// cOptionSound: the music for where the player is, which the page starts when music comes back on.
#include "client/windows/system/option/cOptionSound.h"

#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/AreaMusic.h"
#include "client/world/ICharacters.h"

const char* cOptionSound::GetCurrentBgmFile()
{
    if (g_nSceneMode == kEnchantScene)
        return kEnchantMusic;
    NiPoint3 kPos;
    const bool bTamer = GetCharacters().GetMyTamerPos(kPos);
    const float afPoint[] = {kPos.x, kPos.y};
    return FindAreaMusic(static_cast<int32_t>(CsC_GetWorld().GetMapID()), bTamer ? afPoint : nullptr);
}
