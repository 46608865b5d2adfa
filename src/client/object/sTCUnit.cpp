/*
 * Recycles load requests through three free lists, one per class, each created on first use. Alloc
 * picks the list from the kind and stores that kind in the unit; Release reads it back to choose
 * the list and the cast. A unit's kind must therefore stay within its class from Alloc to Release.
 */
#include "client/object/sTCUnit.h"

#include <cstring>

namespace {

CsC_FreeList<sTCUnit>& UnitList()
{
    static CsC_FreeList<sTCUnit> s_kList;
    return s_kList;
}

CsC_FreeList<sTCUnitPart>& PartList()
{
    static CsC_FreeList<sTCUnitPart> s_kList;
    return s_kList;
}

CsC_FreeList<sTCardPart>& CardList()
{
    static CsC_FreeList<sTCardPart> s_kList;
    return s_kList;
}

bool IsPartKind(int32_t nKind)
{
    return nKind >= sTCUnit::KIND_PART && nKind <= sTCUnit::KIND_EMPTY_PART;
}

} // namespace

void sTCUnit::Reset()
{
    pOwner = nullptr;
    dwUserValue = 0;
}

sTCUnit* sTCUnit::Alloc(int32_t nKind, uint32_t dwUserValue)
{
    if (nKind < 0 || nKind > KIND_CARD)
        return nullptr;
    sTCUnit* pUnit = nullptr;
    if (IsPartKind(nKind))
        pUnit = PartList().Take();
    else if (nKind == KIND_CARD)
        pUnit = CardList().Take();
    else
        pUnit = UnitList().Take();
    // A recycled unit still carries its last request's values. The path and the part or card
    // fields are not touched here, so the caller fills them for each request.
    pUnit->dwLoadOption = 0;
    pUnit->dwNodeOption = 0;
    pUnit->dwPropFlags = 0;
    pUnit->nKind = nKind;
    pUnit->nPriority = PRIORITY_NORMAL;
    pUnit->dwUserValue = dwUserValue;
    pUnit->nSeqModelID = 0;
    return pUnit;
}

void sTCUnit::Release(sTCUnit* pUnit)
{
    if (pUnit == nullptr)
        return;
    // Reset comes before the hand-back, since a unit on the list can be taken again.
    pUnit->Reset();
    if (IsPartKind(pUnit->nKind))
        PartList().Release(static_cast<sTCUnitPart*>(pUnit));
    else if (pUnit->nKind == KIND_CARD)
        CardList().Release(static_cast<sTCardPart*>(pUnit));
    else
        UnitList().Release(pUnit);
}

void sTCUnit::DestroyPools()
{
    UnitList().Destroy();
    PartList().Destroy();
    CardList().Destroy();
}

size_t sTCUnit::GetPooledCount()
{
    return UnitList().Size() + PartList().Size() + CardList().Size();
}

bool sTCUnit::SetPath(const char* szNewPath)
{
    const size_t nLength = szNewPath != nullptr ? std::strlen(szNewPath) : 0;
    // At most 159 characters fit, as the terminator takes the last of the 160 bytes. A null path
    // counts as empty and succeeds.
    if (nLength >= kPathChars) {
        szPath[0] = '\0';
        return false;
    }
    std::memcpy(szPath, szNewPath != nullptr ? szNewPath : "", nLength + 1);
    return true;
}
