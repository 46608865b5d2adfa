// CCharMng's life, its local-only characters and dummies, the look-ups and the removals.
#include "client/world/characters/CCharMng.h"

#include "base/CsLogFile.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sTCUnit.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <algorithm>
#include <cstdint>

// Keeps the client's characters in slot tables addressed by index and decides how each one enters
// and leaves. Characters with a given index go in through AddToTable, while local-only characters
// and dummies draw an index from a free stack or a running counter. Removal takes two paths:
// FadeOut moves a character to the fading list and frees its entry at once, while local-only
// objects and dummies are released and handed straight to DeleteObject. ResetAll and Clear empty
// everything in bulk. InitTables has to run before anything is added, since construction leaves
// the tables without storage.
CCharMng* g_pCharMng = nullptr;

int32_t& CharMngTempCounter()
{
    // The counter belongs to the program, but the free stacks belong to one manager. If one
    // manager has used new indices 1 to 3, the next manager's first new index is 4.
    static int32_t s_nCounter = 0;
    return s_nCounter;
}

int32_t& CharMngDummyCounter()
{
    static int32_t s_nCounter = 0;
    return s_nCounter;
}

namespace {

// The managers alive, newest first (one in the program; tests may make more).
CCharMng* s_pNewest = nullptr;

// The next index from a free stack (last released first), else counter + 1; -1 when that would not
// fit the table (the caller then makes nothing).
int32_t NextIndex(std::deque<int32_t>& kFreeIDs, int32_t& nCounter, int32_t nCapacity)
{
    if (!kFreeIDs.empty()) {
        const int32_t nIDX = kFreeIDs.back();
        kFreeIDs.pop_back();
        return nIDX;
    }
    // The counter holds the last index given out, so the first is 1 and entry 0 is not handed out
    // from here. With a capacity of 250, a counter at 248 gives 249, the last entry that fits; at
    // 249 the answer is -1 and the counter stays put.
    if (nCounter + 1 >= nCapacity)
        return -1;
    return ++nCounter;
}

} // namespace

// --- life ---

CCharMng::CCharMng() : m_pSeam(MakeCharacters(*this)), m_pOlder(s_pNewest)
{
    // m_pOlder took the previous head in the initializer list, so the head may be overwritten only
    // now.
    s_pNewest = this;
}

// Unlinks this manager wherever it stands in the chain, so managers may die in any order. The walk
// holds the address of the link instead of the manager, which lets the head and inner links share
// one assignment: with C, B, A from newest to oldest, destroying B points C's m_pOlder at A, and
// destroying C makes B the newest.
CCharMng::~CCharMng()
{
    CCharMng** ppLink = &s_pNewest;
    while (*ppLink != nullptr && *ppLink != this)
        ppLink = &(*ppLink)->m_pOlder;
    if (*ppLink == this)
        *ppLink = m_pOlder;
}

ICharacters* CCharMng::GetNewestSeam()
{
    return s_pNewest != nullptr ? s_pNewest->m_pSeam.get() : nullptr;
}

void CCharMng::InitTables()
{
    m_kTamers.Init(kTableCapacity);
    m_kPelkos.Init(kTableCapacity);
    m_kMonsters.Init(kTableCapacity);
    m_kTempChars.Init(kTempCapacity);
    m_kEmployments.Init(kTableCapacity);
    m_kPats.Init(kTableCapacity);
    m_kDummies.Init(kDummyCapacity);
    m_kHighlightTypes.clear();
}

// Hands over a whole table without fading. pFreeIDs is given only for tables whose indices this
// manager assigns itself; null leaves the indices alone.
void CCharMng::QueueTable(cCharSlotTable& kTable, std::deque<int32_t>* pFreeIDs)
{
    for (sCHAR_SLOT* pSlot = kTable.First(); pSlot != kTable.End();) {
        // The link and the index must be read before the slot is overwritten below, or the walk
        // would lose its way after the first entry.
        sCHAR_SLOT* pNext = pSlot->pNext;
        if (pFreeIDs != nullptr)
            pFreeIDs->push_back(pSlot->nIDX);
        GetWorldHost().DeleteObject(pSlot->pObject);
        *pSlot = sCHAR_SLOT{};
        pSlot = pNext;
    }
    // The slots were blanked directly instead of through Remove, so the table's own list links
    // still have to be reset to empty.
    kTable.ResetLinks();
}

void CCharMng::QueueFadingAndDummies()
{
    // Fading characters have already left their tables, so this list is the only place here from
    // which they can still be handed over.
    for (CsC_AvObject* pObject : m_kFading)
        GetWorldHost().DeleteObject(pObject);
    m_kFading.clear();
    for (sDUMMY_SLOT* pSlot = m_kDummies.First(); pSlot != m_kDummies.End();) {
        sDUMMY_SLOT* pNext = pSlot->pNext;
        m_kDummyFreeIDs.push_back(pSlot->nIDX);
        GetWorldHost().DeleteObject(pSlot->pObject);
        *pSlot = sDUMMY_SLOT{};
        pSlot = pNext;
    }
    m_kDummies.ResetLinks();
}

void CCharMng::ResetAll()
{
    // The own-character pointers are plain copies of pointers held in the tables, so they are
    // cleared before the objects go to the delete thread.
    m_pMyTamer = nullptr;
    std::fill(std::begin(m_pMyPelko), std::end(m_pMyPelko), nullptr);
    QueueTable(m_kTamers, nullptr);
    QueueTable(m_kPelkos, nullptr);
    QueueTable(m_kMonsters, nullptr);
    QueueTable(m_kEmployments, nullptr);
    QueueTable(m_kPats, nullptr);
    // Local-only indices go back on the stack, so the next map reuses them instead of running the
    // counter up to the table's 250 entries.
    QueueTable(m_kTempChars, &m_kTempFreeIDs);
    QueueFadingAndDummies();
}

void CCharMng::Clear()
{
    m_pMyTamer = nullptr;
    std::fill(std::begin(m_pMyPelko), std::end(m_pMyPelko), nullptr);
    for (cCharSlotTable* pTable : { &m_kTamers, &m_kPelkos, &m_kMonsters, &m_kEmployments, &m_kTempChars, &m_kPats }) {
        QueueTable(*pTable, nullptr);
        // Storage goes only after the walk, which reads the slots.
        pTable->Free();
    }
    QueueFadingAndDummies();
    m_kDummies.Free();
    m_kHighlightTypes.clear();
}

// --- local-only characters and dummies ---

int32_t CCharMng::NewTempID()
{
    // The limit is the integer range instead of a table size, because the caller picks the table.
    // Drawing on the same stack and counter as AddTempChar keeps the two from holding the same
    // index at once.
    return NextIndex(m_kTempFreeIDs, CharMngTempCounter(), INT32_MAX);
}

CsC_AvObject* CCharMng::AddTempChar(CsC_AvObject* pObject)
{
    const int32_t nIDX = NextIndex(m_kTempFreeIDs, CharMngTempCounter(), m_kTempChars.GetCapacity());
    if (nIDX < 0 || m_kTempChars.IsUsed(static_cast<uint32_t>(nIDX))) {
        WriteTextLog(g_pCriticalLog, L"Characters: no free local-only index");
        return nullptr;
    }
    m_kTempChars.Add(static_cast<uint32_t>(nIDX), pObject);
    pObject->m_nIDX = static_cast<uint32_t>(nIDX);
    return pObject;
}

CsC_AvObject* CCharMng::AddDummy(uint32_t nOwnerID, float fX, float fY, float fZ, bool bTimed, float fTimeToLive)
{
    // The index is settled before an object is taken from the pool, so a full table costs nothing
    // but the log line.
    const int32_t nIDX = NextIndex(m_kDummyFreeIDs, CharMngDummyCounter(), m_kDummies.GetCapacity());
    if (nIDX < 0 || m_kDummies.IsUsed(static_cast<uint32_t>(nIDX))) {
        WriteTextLog(g_pCriticalLog, L"Characters: no free dummy index");
        return nullptr;
    }
    CsC_AvObject* pDummy = CsC_AvObjectPool().Take();
    CsC_AvObject::sCREATE_INFO kCreate;
    kCreate.dwPropFlags = 0x1000;
    kCreate.dwLoadOption = 0x1111;
    // The owner's id travels in as the second argument; FindDummyOf later looks for it in
    // m_nModelID.
    pDummy->Init(static_cast<uint32_t>(nIDX), nOwnerID, fX, fY, fZ, 0.0f, &kCreate);
    pDummy->SetScale(0.001f, true);
    sDUMMY_SLOT& kSlot = m_kDummies.Add(static_cast<uint32_t>(nIDX), pDummy);
    kSlot.bTimed = bTimed ? 1 : 0;
    kSlot.fTimeToLive = fTimeToLive;
    QueueCharacterLoad(pDummy, sTCUnit::KIND_NIF, kDummyPath);
    return pDummy;
}

// --- adding created characters ---

bool CCharMng::AddToTable(cCharSlotTable& kTable, uint32_t nIDX, CsC_AvObject* pObject, const char* szTable)
{
    if (!kTable.IsValid(nIDX)) {
        WriteTextLog(g_pCriticalLog, L"Characters: %hs index %u is beyond the table", szTable, nIDX);
        return false;
    }
    // A used entry is refused without a log line, and the object already there stays. The caller
    // still holds pObject when the answer is false.
    if (kTable.IsUsed(nIDX))
        return false;
    kTable.Add(nIDX, pObject);
    return true;
}

bool CCharMng::IsFreeIndex(const cCharSlotTable& kTable, uint32_t nIDX, const wchar_t* szKind,
                           CsC_AvObject*& pExisting)
{
    pExisting = nullptr;
    if (!kTable.IsValid(nIDX)) {
        WriteTextLog(g_pCriticalLog, L"Characters: %ls index %u is beyond the table", szKind, nIDX);
        return false;
    }
    // An index beyond the table leaves pExisting null, so a creator can tell it from a taken
    // index, where pExisting is the occupant.
    pExisting = kTable.ObjectAt(nIDX);
    return pExisting == nullptr;
}

bool CCharMng::AddTamer(uint32_t nIDX, CsC_AvObject* pObject) { return AddToTable(m_kTamers, nIDX, pObject, "tamer"); }
bool CCharMng::AddPelko(uint32_t nIDX, CsC_AvObject* pObject) { return AddToTable(m_kPelkos, nIDX, pObject, "partner"); }
bool CCharMng::AddMonster(uint32_t nIDX, CsC_AvObject* pObject)
{
    if (!AddToTable(m_kMonsters, nIDX, pObject, "monster"))
        return false;
    // Covers monsters that arrive after their type was highlighted. The check comes after the
    // table accepted the monster, so a refused one is left untouched.
    if (IsHighlightType(pObject->m_nModelID))
        pObject->SetHighlightOutline();
    return true;
}
bool CCharMng::AddEmployment(uint32_t nIDX, CsC_AvObject* pObject) { return AddToTable(m_kEmployments, nIDX, pObject, "employee"); }
bool CCharMng::AddPat(uint32_t nIDX, CsC_AvObject* pObject) { return AddToTable(m_kPats, nIDX, pObject, "pet"); }

// --- look-ups ---

bool CCharMng::IsTamerUser(uint32_t nIDX) const
{
    return m_pMyTamer != nullptr && m_pMyTamer->m_nIDX == nIDX;
}

bool CCharMng::IsPelkoUser(uint32_t nIDX) const
{
    // Only slot 0, the main partner, counts here; the mercenaries in slots 1 and 2 answer false.
    return m_pMyPelko[0] != nullptr && m_pMyPelko[0]->m_nIDX == nIDX;
}

bool CCharMng::IsMyTamerUID(uint32_t nUID) const
{
    return m_pMyTamer != nullptr && static_cast<uint32_t>(m_pMyTamer->GetID()) == nUID;
}

bool CCharMng::IsMyPelkoUID(uint32_t nUID) const
{
    return m_pMyPelko[0] != nullptr && static_cast<uint32_t>(m_pMyPelko[0]->GetID()) == nUID;
}

// Compares the full id from GetID, not the table index, so it has to walk the used tamers;
// GetTamer is the direct way when the index is known.
CsC_AvObject* CCharMng::FindTamerByUID(uint32_t nUID)
{
    for (sCHAR_SLOT* pSlot = m_kTamers.First(); pSlot != m_kTamers.End(); pSlot = pSlot->pNext)
        if (static_cast<uint32_t>(pSlot->pObject->GetID()) == nUID)
            return pSlot->pObject;
    return nullptr;
}

// Returns the first match only. An owner may have several dummies, which is why DeleteDummiesOf
// calls this repeatedly.
CsC_AvObject* CCharMng::FindDummyOf(uint32_t nOwnerID)
{
    for (sDUMMY_SLOT* pSlot = m_kDummies.First(); pSlot != m_kDummies.End(); pSlot = pSlot->pNext)
        if (pSlot->pObject != nullptr && pSlot->pObject->m_nModelID == nOwnerID)
            return pSlot->pObject;
    return nullptr;
}

CsC_AvObject* CCharMng::FindByClass(uint32_t uClass, uint32_t nIDX) const
{
    switch (uClass) {
    case cType::PELKO: return GetPelko(nIDX);
    case cType::TAMER: return GetTamer(nIDX);
    case cType::MONSTER: return GetMonster(nIDX);
    case cType::EMPLOYMENT: return GetEmployment(nIDX);
    default: return nullptr;
    }
}

// --- removal ---

void CCharMng::FadeOut(cCharSlotTable& kTable, uint32_t nIDX, int32_t nFadeKind)
{
    CsC_AvObject* pObject = kTable.Entry(nIDX).pObject;
    GetWorldHost().ReleaseObject(pObject);
    // The player's partners drop a leaving character as their attack target.
    for (CsC_AvObject* pOwn : m_pMyPelko)
        if (CPelkoUser* pPartner = AsPelkoUser(pOwn))
            pPartner->OnTargetRemoved(pObject);
    pObject->SetDeleteType(nFadeKind);
    m_kFading.push_back(pObject);
    kTable.Remove(nIDX);
}

void CCharMng::DeleteTamer(uint32_t nIDX)
{
    if (m_kTamers.IsUsed(nIDX))
        FadeOut(m_kTamers, nIDX, 0);
}

void CCharMng::DeleteEmployment(uint32_t nIDX)
{
    if (m_kEmployments.IsUsed(nIDX))
        FadeOut(m_kEmployments, nIDX, 0);
}

void CCharMng::DeletePat(uint32_t nIDX)
{
    if (m_kPats.IsUsed(nIDX))
        FadeOut(m_kPats, nIDX, 0);
}

void CCharMng::DeletePelko(uint32_t nIDX)
{
    // The player's main partner is never removed this way; a request for its index does nothing.
    if (!m_kPelkos.IsUsed(nIDX) || IsPelkoUser(nIDX))
        return;
    m_kPelkos.Entry(nIDX).pObject->RemoveShaderEffect();
    FadeOut(m_kPelkos, nIDX, 0);
}

void CCharMng::DeleteMonster(uint32_t nIDX, int32_t nFadeKind)
{
    if (!m_kMonsters.IsUsed(nIDX))
        return;
    CsC_AvObject* pMonster = m_kMonsters.Entry(nIDX).pObject;
    // Dummies are tied to the monster's id, not its table index, so the id is read while the
    // monster is still in the table.
    DeleteDummiesOf(static_cast<uint32_t>(pMonster->GetID()));
    pMonster->RemoveShaderEffect();
    FadeOut(m_kMonsters, nIDX, nFadeKind);
}

void CCharMng::DeleteTempChar(CsC_AvObject* pObject)
{
    if (pObject == nullptr || !m_kTempChars.IsUsed(pObject->m_nIDX))
        return;
    m_kTempChars.Remove(pObject->m_nIDX);
    // The object's own m_nIDX is still needed here, so handing it to the delete thread has to come
    // last.
    m_kTempFreeIDs.push_back(static_cast<int32_t>(pObject->m_nIDX));
    GetWorldHost().ReleaseObject(pObject);
    GetWorldHost().DeleteObject(pObject);
}

void CCharMng::DeleteTempPat(CsC_AvObject* pObject)
{
    // The pointer comparison matters because m_nIDX alone could name an entry held by a different
    // pet, which would then be removed in its place.
    if (pObject == nullptr || !m_kPats.IsUsed(pObject->m_nIDX) || m_kPats.ObjectAt(pObject->m_nIDX) != pObject)
        return;
    m_kPats.Remove(pObject->m_nIDX);
    // The index goes to the local-only stack, so this suits only pets whose index came from
    // NewTempID. DeletePat, which fades the pet, returns no index.
    m_kTempFreeIDs.push_back(static_cast<int32_t>(pObject->m_nIDX));
    GetWorldHost().ReleaseObject(pObject);
    GetWorldHost().DeleteObject(pObject);
}

void CCharMng::RemoveDummyEntry(uint32_t nIDX)
{
    // The pointer is fetched first because the entry is about to be emptied.
    CsC_AvObject* pDummy = m_kDummies.Entry(nIDX).pObject;
    m_kDummies.Remove(nIDX);
    m_kDummies.Entry(nIDX).bTimed = 0;
    m_kDummies.Entry(nIDX).fTimeToLive = 0.0f;
    m_kDummyFreeIDs.push_back(static_cast<int32_t>(nIDX));
    GetWorldHost().ReleaseObject(pDummy);
    GetWorldHost().DeleteObject(pDummy);
}

void CCharMng::DeleteDummy(CsC_AvObject* pObject)
{
    if (pObject == nullptr || !m_kDummies.IsUsed(pObject->m_nIDX) || m_kDummies.Entry(pObject->m_nIDX).pObject != pObject)
        return;
    RemoveDummyEntry(pObject->m_nIDX);
}

void CCharMng::DeleteDummiesOf(uint32_t nOwnerID)
{
    // Each pass searches again from the start, as the removal changes the links a running walk
    // would follow. The loop ends because DeleteDummy takes the found dummy out of the table,
    // which relies on its m_nIDX naming the slot that holds it.
    while (CsC_AvObject* pDummy = FindDummyOf(nOwnerID))
        DeleteDummy(pDummy);
}
