/*
 * Turns a kind and table id into a creature by asking the matching manager, with each manager
 * pointer tested first so that a lookup without that manager gives null.
 */
#include "client/windows/quest/tutorial/TutorialTargets.h"

#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

namespace TutorialTargets {

CsC_AvObject* Find(int32_t nKind, int32_t nID)
{
    if (nKind == kNpc)
        return g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetNpc(static_cast<uint32_t>(nID)) : nullptr;
    if (nKind == kMonster)
        return g_pCharMng != nullptr ? g_pCharMng->GetNearestMonsterOfType(static_cast<uint32_t>(nID)) : nullptr;
    return nullptr;
}

} // namespace TutorialTargets
