// CCharMng's monsters: creating them as the server announces them.
#include "client/world/characters/CCharMng.h"

#include "client/object/sTCUnit.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"

namespace {

constexpr uint32_t kMonsterLoadFlags = 0x1111;

} // namespace

// When the index is taken, the monster already there is returned as it is: the new position,
// heading and spawn state are dropped and no second load is queued.
CMonster* CCharMng::CreateMonster(uint32_t nIDX, uint32_t nMonsterID, int32_t nX, int32_t nY, float fHeading,
                                  int32_t nSpawnState)
{
    CsC_AvObject* pExisting = nullptr;
    if (!IsFreeIndex(m_kMonsters, nIDX, L"monster", pExisting))
        return AsMonster(pExisting);
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kMonsterLoadFlags, kMonsterLoadFlags);
    CMonster* pMonster = TakePooled<CMonster>(CHAR_CLASS_MONSTER);
    pMonster->InitOnGround(nIDX, nMonsterID, nX, nY, fHeading, &kCreate, nSpawnState);
    m_kMonsters.Add(nIDX, pMonster);
    // The path comes from the monster's own model ID, so InitOnGround must have run before.
    QueueCharacterLoad(pMonster, sTCUnit::KIND_KFM, CharacterModelPath(pMonster->GetModelID()));
    // The highlight is decided by the announced monster ID, not by the model ID.
    if (IsHighlightType(nMonsterID))
        pMonster->SetHighlightOutline();
    return pMonster;
}
