/*
 * Backs an index-addressed table of world objects with slot storage whose used entries form a
 * linked list. Insertion fills a free slot. Both removal paths take the object out of its slot
 * before handing it to the world host, so the slot no longer points at it while the host works.
 * The render, shader and pick passes walk the linked entries. Init has to provide storage before
 * an insert can succeed.
 */
#include "client/world/characters/CObjSlotTable.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cType.h"

#include <new>

namespace {

// The world marks forget the object (it may be the target), then the delete thread takes it.
void ForgetAndDelete(CsC_AvObject* pObject)
{
    GetWorldHost().ReleaseObject(pObject);
    GetWorldHost().DeleteObject(pObject);
}

} // namespace

void CObjSlotTable::Init(int32_t nCapacity)
{
    try {
        m_kSlots.Init(nCapacity > 0 ? nCapacity : 0);
    } catch (const std::bad_alloc&) {
        // Without storage every operation finds the index beyond the table and does nothing.
        m_kSlots.Free();
    }
}

bool CObjSlotTable::Insert(uint32_t nIDX, CsC_AvObject* pObject)
{
    if (!m_kSlots.IsValid(nIDX) || m_kSlots.IsUsed(nIDX))
        return false;
    m_kSlots.Add(nIDX, pObject);
    return true;
}

void CObjSlotTable::Unlink(uint32_t nIDX)
{
    m_kSlots.Remove(nIDX);
    m_kSlots.Entry(nIDX).pObject = nullptr;
}

void CObjSlotTable::RemoveAt(uint32_t nIDX)
{
    if (!m_kSlots.IsUsed(nIDX))
        return;
    // Read before Unlink, which nulls the slot's pointer.
    CsC_AvObject* pObject = m_kSlots.Entry(nIDX).pObject;
    Unlink(nIDX);
    ForgetAndDelete(pObject);
}

void CObjSlotTable::RemoveAll()
{
    for (auto* pSlot = m_kSlots.First(); pSlot != m_kSlots.End();) {
        // The next link is saved first because blanking the slot wipes its pNext as well.
        auto* pNext = pSlot->pNext;
        CsC_AvObject* pObject = pSlot->pObject;
        *pSlot = sCHAR_SLOT{};
        ForgetAndDelete(pObject);
        pSlot = pNext;
    }
    // The loop blanks the slots without unlinking them one by one, so the list's own ends are
    // reset here in one go.
    m_kSlots.ResetLinks();
}

void CObjSlotTable::Destroy()
{
    RemoveAll();
    m_kSlots.Free();
}

void CObjSlotTable::RenderAll()
{
    m_kSlots.ForEachObject([](CsC_AvObject* pObject) { pObject->Render(); });
}

void CObjSlotTable::ApplyShadersAll()
{
    m_kSlots.ForEachObject([](CsC_AvObject* pObject) {
        if (pObject->IsLoaded())
            pObject->GetNodeHolder()->ApplyShaders();
    });
}

CsC_AvObject* CObjSlotTable::Pick(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest,
                                  uint32_t uKind)
{
    CsC_AvObject* pResult = nullptr;
    m_kSlots.ForEachObject([&](CsC_AvObject* pObject) {
        // A miss leaves kType and pResult alone, so without a hit the caller's key keeps its old
        // value.
        if (!pObject->PickTest(kOrigin, kDir, fBest))
            return;
        kType.Set(GetObjectUID(pObject) & 0x0FFFu, uKind);
        pResult = pObject;
    });
    return pResult;
}

uint16_t GetObjectUID(CsC_AvObject* pObject)
{
    const uint32_t uKind = static_cast<uint32_t>(pObject->GetKind()) & 7u;
    // Kind 1 with index 5 gives 0x1005. An index of 0x1234 contributes only 0x234, so it cannot
    // spill into the kind bits.
    return static_cast<uint16_t>((uKind << 12) | (pObject->m_nIDX & 0x0FFFu));
}
