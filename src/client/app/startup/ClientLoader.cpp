/*
 * Turns the start-up table load into one blocking call: a file-table unit is queued for the load
 * thread, and the caller waits on the shared result until that thread answers or ends.
 */
#include "client/app/startup/ClientLoader.h"

#include "client/app/startup/TableLoad.h"
#include "client/object/CsC_EffectTable.h"
#include "client/object/CsC_LoadMng.h"
#include "client/world/characters/CharacterPools.h"

void StartCharacterLoader()
{
    if (g_pCsCLoadMng != nullptr)
        return;
    CsC_CreateLoadMng();
}

int32_t RunStartUpTableLoad()
{
    if (g_pCsCLoadMng == nullptr || g_pCsCLoadMng->GetLoadThread() == nullptr)
        return CTableLoadResult::FAILED;
    // Reset before the push: done after it, the reset could wipe out an answer already stored.
    g_kTableLoadResult.Set(CTableLoadResult::PENDING);
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_FILE_TABLE, 0);
    pUnit->pOwner = nullptr;
    g_pCsCLoadMng->PushLoad(pUnit);
    return g_kTableLoadResult.Wait(g_pCsCLoadMng->GetLoadThread()->GetHandle());
}

void StopCharacterLoader()
{
    CsC_DestroyLoadMng();
    DestroyCharacterPools();
    // After the effect properties that point into it are gone.
    delete g_pEffectTable;
    g_pEffectTable = nullptr;
}
