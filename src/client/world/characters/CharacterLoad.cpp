/*
 * Resolves model ids to files and packs an object's creation record into a unit for the loader.
 * The geometry option is worked out from the world's shader switch when a creation record is made,
 * so switching shaders later does not alter records already built.
 */
#include "client/world/characters/CharacterLoad.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_World.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/sTCUnit.h"

#include "base/CsLogFile.h"

#include <set>

const char* CharacterModelPath(uint32_t nModelID)
{
    const CsC_ModelTable::sMODEL* pModel = g_pModelTable != nullptr ? g_pModelTable->GetModel(nModelID) : nullptr;
    if (pModel != nullptr)
        return pModel->kInfo.szPath;
    // Server data can name a model this client's table lacks: the loader then shows its dummy, and the
    // log names each such id once instead of once per character.
    static std::set<uint32_t> s_kLoggedIDs;
    if (s_kLoggedIDs.insert(nModelID).second)
        WriteTextLog(g_pCriticalLog, L"Characters: model %u is not in the model table", nModelID);
    return "";
}

void QueueCharacterLoad(CsC_AvObject* pObject, int32_t nKind, const char* szPath, uint32_t nSeqModelID)
{
    sTCUnit* pUnit = sTCUnit::Alloc(nKind, 0);
    pUnit->pOwner = pObject;
    // The flags are copied when the request is queued; changing the object's creation record
    // afterwards does not reach this unit.
    pUnit->dwPropFlags = pObject->m_kCreate.dwPropFlags;
    pUnit->dwLoadOption = pObject->m_kCreate.dwLoadOption;
    pUnit->dwNodeOption = pObject->m_kCreate.dwNodeOption;
    pUnit->nSeqModelID = nSeqModelID;
    pUnit->SetPath(szPath);
    // PushLoad hands the unit over to the loader. Without a loader nothing else would take it, so
    // it is released here and the object gets no model from this call.
    if (g_pCsCLoadMng != nullptr)
        g_pCsCLoadMng->PushLoad(pUnit);
    else
        sTCUnit::Release(pUnit);
}

uint32_t CharacterGeomOption(bool bAlternative)
{
    if (!CsC_GetWorld().GetCharShaderOn())
        return 0u;
    return bAlternative ? 3u : 2u;
}

CsC_AvObject::sCREATE_INFO CharacterCreateInfo(uint32_t dwPropFlags, uint32_t dwLoadOption)
{
    return CsC_AvObject::sCREATE_INFO{ dwPropFlags, dwLoadOption, CharacterGeomOption(false) };
}
