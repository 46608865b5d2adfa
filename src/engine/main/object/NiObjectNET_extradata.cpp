// NiObjectNET: the sorted extra-data array.
#include "engine/main/object/NiObjectNET.h"

#include "engine/system/EngineServices.h"

#include <cstring>

namespace {

// Keeps an object's extra data in an array of owning pointers sorted by the address of each name
// handle. Both ways of adding settle the name first and then go through one insertion routine,
// which grows the array, sifts the new entry into place and rejects a duplicate. Lookup and
// removal by name share a binary search that depends on that order. Renaming an entry while it is
// in the array would therefore break later lookups. Count and capacity change together with the
// slots, and the slots beyond the count hold null.
constexpr uint32_t MAX_EXTRA_DATA = 0xFFFF;  // count and capacity are 16-bit

// Entries are ordered by the signed difference of their name-handle addresses.
intptr_t CompareHandles(const char* a, const char* b)
{
    return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(a) - reinterpret_cast<uintptr_t>(b));
}

} // namespace

bool NiObjectNET::AddExtraData(const NiSharedString& name, NiExtraData* extraData)
{
    if (name.IsNull() || !extraData) {
        return false;
    }
    if (extraData->GetName().IsNull()) {
        // The name stays on the extra data even when the insertion below then rejects it.
        extraData->SetName(name);
    } else if (extraData->GetName() != name) {
        return false;
    }
    return InsertExtraData(extraData);
}

bool NiObjectNET::AddExtraDataAutoNamed(NiExtraData* extraData)
{
    if (!extraData) {
        return false;
    }
    if (extraData->GetName().IsNull()) {
        const char* typeName = extraData->GetType()->GetName();
        if (typeName && typeName[0] != '\0') {
            char suffix[6];  // "ED%03d" cut to five characters from the 1000th entry on
            // A count of 2 gives "ED002". In "NiStringExtraData" the marker is found at offset 8,
            // so the prefix is "NiString" and the result "NiStringED002". A type name without the
            // marker, or starting with it, leaves the prefix empty and the name is just "ED002".
            SafeFormat(suffix, sizeof(suffix), "ED%03d", static_cast<int>(m_usExtraDataCount));
            const char* found = std::strstr(typeName, "ExtraData");
            const size_t prefix = (found && found != typeName) ? static_cast<size_t>(found - typeName) : 0;
            char name[256];
            SafeFormat(name, sizeof(name), "%.*s%s", static_cast<int>(prefix), typeName, suffix);
            extraData->SetName(name);
        }
    }
    return InsertExtraData(extraData);
}

// Expects the name to be set already, since it decides the position. Success leaves one reference
// in the array. On failure that reference is dropped again, so an object that nobody else holds is
// deleted before the caller sees false.
bool NiObjectNET::InsertExtraData(NiExtraData* extraData)
{
    NiExtraDataPtr entry(extraData);  // the reference the array takes
    if (m_usExtraDataCapacity == 0) {
        m_ppkExtra = NiNewArray<NiExtraDataPtr>(1);
        m_usExtraDataCapacity = 1;
    } else if (m_usExtraDataCount == m_usExtraDataCapacity) {
        if (m_usExtraDataCount == MAX_EXTRA_DATA) {
            return false;
        }
        // Growing from 1 gives 3, 7, 15 and so on up to 65535. A capacity set by hand can
        // overshoot, as 40000 would give 80001, so the result is clamped to what 16 bits hold.
        const uint32_t grown = 2u * m_usExtraDataCapacity + 1u;
        SetExtraDataCapacity(grown > MAX_EXTRA_DATA ? MAX_EXTRA_DATA : grown);
    }
    uint32_t position = m_usExtraDataCount++;
    m_ppkExtra[position] = std::move(entry);

    // Move the new entry towards the front until the one before it has a lower handle.
    const char* handle = extraData->GetName().CStr();
    // With handles 0x10, 0x30, 0x40 and a new 0x20, the entry starts at position 3, swaps past
    // 0x40 and 0x30, and stops at position 1 behind 0x10. Because the older entries are sorted, an
    // equal handle is always met before a lower one.
    while (position > 0) {
        const intptr_t order = CompareHandles(m_ppkExtra[position - 1]->GetName().CStr(), handle);
        if (order == 0) {
            RemoveExtraDataAt(position);  // that name is taken
            return false;
        }
        if (order < 0) {
            break;
        }
        std::swap(m_ppkExtra[position - 1], m_ppkExtra[position]);
        --position;
    }
    return true;
}

int NiObjectNET::FindExtraDataPosition(const char* handle) const
{
    if (!handle) {
        return -1;
    }
    // Signed bounds matter: an empty array gives high = -1 and the loop never runs, and a search
    // below the first entry ends the same way.
    int low = 0;
    int high = static_cast<int>(m_usExtraDataCount) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const intptr_t order = CompareHandles(handle, m_ppkExtra[middle]->GetName().CStr());
        if (order == 0) {
            return middle;
        }
        if (order < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

NiExtraData* NiObjectNET::FindExtraDataByName(const NiSharedString& name) const
{
    const int position = FindExtraDataPosition(name.CStr());
    return position < 0 ? nullptr : m_ppkExtra[position].Get();
}

bool NiObjectNET::RemoveExtraDataByName(const NiSharedString& name)
{
    const int position = FindExtraDataPosition(name.CStr());
    if (position < 0) {
        return false;
    }
    RemoveExtraDataAt(static_cast<uint32_t>(position));
    return true;
}

void NiObjectNET::RemoveExtraDataAt(uint32_t position)
{
    if (position >= m_usExtraDataCount) {
        return;
    }
    // Drops the array's reference first, which deletes the extra data if it was the last one. The
    // moves below then pass the later references down without touching their counts, and the order
    // stays sorted.
    m_ppkExtra[position] = nullptr;
    for (uint32_t i = position + 1; i < m_usExtraDataCount; ++i) {
        m_ppkExtra[i - 1] = std::move(m_ppkExtra[i]);
    }
    --m_usExtraDataCount;
    m_ppkExtra[m_usExtraDataCount] = nullptr;
}

void NiObjectNET::RemoveAllExtraData()
{
    // Going from the end means no entry has to be shifted down.
    while (m_usExtraDataCount > 0) {
        RemoveExtraDataAt(m_usExtraDataCount - 1u);
    }
    NiDeleteArray(m_ppkExtra);
    m_ppkExtra = nullptr;
    m_usExtraDataCapacity = 0;
}

void NiObjectNET::SetExtraDataCapacity(uint32_t capacity)
{
    // Besides 0 and values below the count, anything above 65535 is ignored, as it would be cut
    // off when stored in 16 bits.
    if (capacity == 0 || capacity < m_usExtraDataCount || capacity > MAX_EXTRA_DATA) {
        return;
    }
    NiExtraDataPtr* slots = NiNewArray<NiExtraDataPtr>(capacity);
    for (uint32_t i = 0; i < m_usExtraDataCount; ++i) {
        // Moving leaves the old slots null, so deleting the old array releases no extra data.
        slots[i] = std::move(m_ppkExtra[i]);
    }
    NiDeleteArray(m_ppkExtra);
    m_ppkExtra = slots;
    m_usExtraDataCapacity = static_cast<uint16_t>(capacity);
}

NiExtraData* NiObjectNET::GetExtraDataAt(uint32_t position) const
{
    return position < m_usExtraDataCount ? m_ppkExtra[position].Get() : nullptr;
}
