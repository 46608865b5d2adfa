/*
 * Remembers which extra data a geometry's named lookups found, so that repeating them in the same
 * order avoids searching. Append fills a row once, while Lookup walks it with a separate cursor,
 * one slot per call. ResetCursors must therefore run before each new pass over the rows, or the
 * lookups meet the wrong slots and search again.
 */
#include "engine/dx9/NiSCMExtraData.h"

#include "engine/main/geometry/NiGeometry.h"

NI_IMPLEMENT_RTTI(NiSCMExtraData, NiExtraData);

namespace {

// Owned here; null means not created yet or already released.
NiSharedString* s_pkName = nullptr;

} // namespace

NiSCMExtraData::NiSCMExtraData(uint32_t vertexSlots, uint32_t pixelSlots, uint32_t geometrySlots)
{
    SetName(GetSharedName());
    m_akRows[0].resize(vertexSlots);
    m_akRows[1].resize(pixelSlots);
    m_akRows[2].resize(geometrySlots);
}

NiSCMExtraData::~NiSCMExtraData() = default;

const NiSharedString& NiSCMExtraData::GetSharedName()
{
    CreateSharedName();
    return *s_pkName;
}

void NiSCMExtraData::CreateSharedName()
{
    if (!s_pkName) {
        s_pkName = new NiSharedString(NAME);
    }
}

// References from GetSharedName dangle after this; a later call creates a new string.
void NiSCMExtraData::ReleaseSharedName()
{
    delete s_pkName;
    s_pkName = nullptr;
}

NiSCMExtraData* NiSCMExtraData::FindIn(const NiGeometry* geometry)
{
    if (!geometry || geometry->GetExtraDataCount() == 0) {
        return nullptr;
    }
    // The cast yields null when the name belongs to an object of another type.
    return NiTypeCastTo<NiSCMExtraData>(geometry->FindExtraDataByName(GetSharedName()));
}

void NiSCMExtraData::ResetCursors()
{
    for (uint32_t& cursor : m_auiCursor) {
        cursor = 0;
    }
}

const NiSCMExtraData::Slot* NiSCMExtraData::GetSlot(uint32_t row, uint32_t index) const
{
    return row < ROWS && index < m_akRows[row].size() ? &m_akRows[row][index] : nullptr;
}

bool NiSCMExtraData::Append(uint32_t row, uint32_t key, NiExtraData* extraData, uint32_t position)
{
    if (row >= ROWS || m_auiFilled[row] >= m_akRows[row].size()) {
        return false;
    }
    Slot& slot = m_akRows[row][m_auiFilled[row]++];
    slot.m_uiKey = key;
    // The counted pointer keeps the object alive, so its address cannot be reused and mistaken for
    // a hit.
    slot.m_spExtraData = extraData;
    slot.m_uiPosition = position;
    return true;
}

NiExtraData* NiSCMExtraData::Lookup(const NiGeometry& geometry, uint32_t row, uint32_t key, const NiSharedString& name)
{
    if (row >= ROWS || m_auiCursor[row] >= m_akRows[row].size()) {
        NiExtraData* found = nullptr;
        uint32_t position = 0;
        NiFindExtraDataPosition(geometry, name, found, position);
        return found;
    }
    // The cursor moves on even if the search fails, keeping later lookups aligned with their
    // slots.
    Slot& slot = m_akRows[row][m_auiCursor[row]++];
    if (slot.m_uiKey == key && slot.m_spExtraData && slot.m_spExtraData->GetName() == name &&
        geometry.GetExtraDataAt(slot.m_uiPosition) == slot.m_spExtraData) {
        return slot.m_spExtraData;
    }
    NiExtraData* found = nullptr;
    uint32_t position = 0;
    // A failed search leaves the old entry, which must still pass every hit test next time.
    if (NiFindExtraDataPosition(geometry, name, found, position)) {
        slot.m_uiKey = key;
        slot.m_spExtraData = found;
        slot.m_uiPosition = position;
    }
    return found;
}

bool NiFindExtraDataPosition(const NiGeometry& geometry, const NiSharedString& name, NiExtraData*& extraData,
                             uint32_t& position)
{
    // Cleared on entry, whereas `position` is written only on success.
    extraData = nullptr;
    if (!name.CStr()) {
        return false;
    }
    for (uint32_t i = 0; i < geometry.GetExtraDataCount(); ++i) {
        NiExtraData* candidate = geometry.GetExtraDataAt(i);
        if (candidate && candidate->GetName() == name) {
            extraData = candidate;
            position = i;
            return true;
        }
    }
    return false;
}
