/*
 * Builds and stores the entries of a constant map. Each insert method makes an entry through
 * NewEntry, gives it its kind, value type and data, and hands it to Store only when all that has
 * succeeded, so a failed insert leaves the slots unchanged. Store and RemoveEntry share the slot
 * list and clear m_bLayoutValid when an entry with a register comes or goes, which makes the
 * places be worked out again. Global entries also hold a registration in NiShaderRegistry, paired
 * with a release in RemoveEntry or the destructor.
 */
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/render/NiShaderTaylorTable.h"

namespace {

using Info = NiShaderAttributeInfo;
using Table = NiShaderMappingTable;

constexpr uint32_t kTypeMask = 0x000000FFu;
constexpr uint32_t kNoRegister = 0xFFFFFFFFu;
// Value type codes for 32 and 48 bytes of data, two and three whole registers. The layout code
// defines the same two numbers and must stay in step.
constexpr uint32_t kTwoRows = 12;
constexpr uint32_t kThreeRows = 13;

uint32_t WithType(uint32_t flags, uint32_t type)
{
    // Only the low byte carries the value type; the kind and other bits survive. For example,
    // flags 0x1234 with type 13 become 0x120D.
    return (flags & ~kTypeMask) | (type & kTypeMask);
}

// The value type a constant's data size names; 0 when it names none.
uint32_t TypeOfSize(uint32_t size)
{
    // Sizes are matched exactly: 36 bytes is a 3x3 matrix of nine floats, while 4 or 20 bytes give
    // 0 and send InsertConstantEntry down its packed branch.
    switch (size) {
    case 8:
        return Info::ATTRIB_TYPE_POINT2;
    case 12:
        return Info::ATTRIB_TYPE_POINT3;
    case 16:
        return Info::ATTRIB_TYPE_POINT4;
    case 32:
        return kTwoRows;
    case 36:
        return Info::ATTRIB_TYPE_MATRIX3;
    case 48:
        return kThreeRows;
    case 64:
        return Info::ATTRIB_TYPE_MATRIX4;
    default:
        return 0;
    }
}

// The value type of a predefined mapping; `rows` is 3 when the key asks for three registers.
uint32_t TypeOfMapping(uint32_t id, uint32_t rows)
{
    if ((id >= 25 && id <= 32) || id == 34 || id == 36 || (id >= 96 && id <= 99)) {
        return Info::ATTRIB_TYPE_MATRIX4;
    }
    if (id == 33 || id == 35) {
        return Info::ATTRIB_TYPE_MATRIX3;
    }
    if ((id >= 69 && id <= 87) || (id >= 100 && id <= 103)) {
        return Info::ATTRIB_TYPE_POINT4;
    }
    if (id == 104 || (id >= 106 && id <= 115)) {
        return Info::ATTRIB_TYPE_POINT2;
    }
    if (id == 105 || id == 117) {
        return Info::ATTRIB_TYPE_FLOAT;
    }
    if (id == 116) {
        return Info::ATTRIB_TYPE_POINT3;
    }
    // Only ids outside the ranges above depend on `rows`: id 1 with 3 rows is a 3x3 matrix, with 4
    // rows a 4x4 one.
    return rows == 3 ? Info::ATTRIB_TYPE_MATRIX3 : Info::ATTRIB_TYPE_MATRIX4;
}

} // namespace

NiD3D10ShaderConstantMap::NiD3D10ShaderConstantMap(uint32_t programType) : NiShaderConstantMap(programType) {}

NiD3D10ShaderConstantMap::~NiD3D10ShaderConstantMap()
{
    // Freed slots have no entry and are skipped, so a global already released by RemoveEntry is
    // not released twice.
    for (const Slot& slot : m_kSlots) {
        if (slot.m_spEntry && slot.m_spEntry->GetKind() == KIND_GLOBAL) {
            NiShaderRegistry::ReleaseGlobalConstant(slot.m_spEntry->GetKey());
        }
    }
}

// --- adding ---

NiShaderConstantEntryPtr NiD3D10ShaderConstantMap::NewEntry(const char* key, uint32_t flags, uint32_t extra,
                                                            uint32_t shaderRegister, const char* variableName)
{
    NiShaderConstantEntryPtr entry = new NiShaderConstantEntry;
    entry->SetKey(NiSharedString(key));
    // An empty variable name is stored as null, since the layout code tests the pointer to tell
    // whether there is a name; without one SetupConstantBuffer looks the variable up by the key.
    entry->SetVariableName(NiSharedString(variableName && *variableName ? variableName : nullptr));
    entry->SetFlags(flags);
    entry->SetExtra(extra);
    entry->SetShaderRegister(shaderRegister);
    return entry;
}

uint32_t NiD3D10ShaderConstantMap::Store(Slot slot)
{
    if (!slot.m_spEntry) {
        return RESULT_INSERT_FAILED;
    }
    // Recorded once here, so that RemoveEntry judges by the register the entry was added with,
    // even if the entry's register changes later.
    slot.m_bHadRegister = slot.m_spEntry->GetShaderRegister() != kNoRegister;
    if (slot.m_bHadRegister) {
        m_bLayoutValid = false;
    }
    // A slot freed by RemoveEntry is filled first, so a new entry can land before older ones, and
    // ComputeLayout packs in slot order.
    for (Slot& free : m_kSlots) {
        if (!free.m_spEntry) {
            free = slot;
            return RESULT_SUCCESS;
        }
    }
    m_kSlots.push_back(slot);
    return RESULT_SUCCESS;
}

uint32_t NiD3D10ShaderConstantMap::InsertPredefinedEntry(const char* key, uint32_t extra, uint32_t shaderRegister,
                                                         const char* variableName)
{
    uint32_t id = 0;
    uint32_t rows = 4;
    // An unknown key and mapping number 0 are both refused before an entry is made.
    if (!key || !Table::FindPredefined(key, id, rows) || id == 0) {
        return RESULT_INVALID;
    }
    // The mapping number takes the low half of the extra value; the high half keeps the element
    // count of the bone-matrix arrays.
    NiShaderConstantEntryPtr entry =
        NewEntry(key, WithType(KIND_PREDEFINED << KIND_SHIFT, TypeOfMapping(id, rows)), (extra & 0xFFFF0000u) | id,
            shaderRegister, variableName);
    entry->SetInternalID(id);
    if (id == Table::PREDEFINED_TAYLOR_SIN || id == Table::PREDEFINED_TAYLOR_COS) {
        const float* taylor = id == Table::PREDEFINED_TAYLOR_SIN ? NiShaderTaylorTable::SIN : NiShaderTaylorTable::COS;
        if (!entry->SetData(16, 16, taylor, true)) {
            return RESULT_INSERT_FAILED;
        }
    }
    Slot slot;
    slot.m_spEntry = entry;
    return Store(slot);
}

uint32_t NiD3D10ShaderConstantMap::InsertAttributeEntry(const char* key, uint32_t flags, uint32_t extra,
                                                        uint32_t shaderRegister, uint32_t registerCount,
                                                        const char* variableName, uint32_t dataSize,
                                                        uint32_t dataStride, const void* data, bool copyData)
{
    NiShaderConstantEntryPtr entry =
        NewEntry(key, WithKind(flags, KIND_ATTRIBUTE), extra, shaderRegister, variableName);
    entry->SetRegisterCount(registerCount);
    if (!entry->SetData(dataSize, dataStride, data, copyData)) {
        return RESULT_INSERT_FAILED;
    }
    Slot slot;
    slot.m_spEntry = entry;
    return Store(slot);
}

uint32_t NiD3D10ShaderConstantMap::InsertConstantEntry(const char* key, uint32_t flags, uint32_t extra,
                                                       uint32_t shaderRegister, uint32_t registerCount,
                                                       const char* variableName, uint32_t dataSize,
                                                       uint32_t dataStride, const void* data, bool copyData)
{
    Slot slot;
    // Without a register the size is not consulted and the constant takes the packed branch, even
    // at 16 or 64 bytes.
    uint32_t type = shaderRegister != kNoRegister ? TypeOfSize(dataSize) : 0;
    if (type == 0) {
        // A size that names no type: packed in place from register 0, component 0.
        type = dataSize == 4 ? static_cast<uint32_t>(Info::ATTRIB_TYPE_FLOAT) : 0;
        slot.m_bPackedAtCreation = true;
        slot.m_uiStart = MakePlace(0, 0);
        // Whole registers, then left-over components: 20 bytes give 1 register and 1 component, 4
        // bytes give 0 and 1. ComputeLayout leaves this place alone, but a reflection in
        // SetupConstantBuffer replaces it.
        slot.m_uiCount = MakePlace(dataSize / 16, (dataSize / 4) % 4, true);
    }
    NiShaderConstantEntryPtr entry =
        NewEntry(key, WithType(WithKind(flags, KIND_CONSTANT), type), extra, shaderRegister, variableName);
    entry->SetRegisterCount(registerCount);
    if (!entry->SetData(dataSize, dataStride, data, copyData)) {
        return RESULT_INSERT_FAILED;
    }
    slot.m_spEntry = entry;
    return Store(slot);
}

uint32_t NiD3D10ShaderConstantMap::InsertGlobalEntry(const char* key, uint32_t flags, uint32_t extra,
                                                     uint32_t shaderRegister, uint32_t registerCount,
                                                     const char* variableName, uint32_t dataSize,
                                                     uint32_t dataStride, const void* data, bool copyData)
{
    NiShaderConstantEntryPtr entry =
        NewEntry(key, WithKind(flags, KIND_GLOBAL), extra, shaderRegister, variableName);
    entry->SetRegisterCount(registerCount);
    if (!entry->SetData(dataSize, dataStride, data, copyData)) {
        return RESULT_INSERT_FAILED;
    }
    // The entry's own registration keeps the registry's constant alive while the entry lives.
    if (!NiShaderRegistry::AddGlobalConstant(entry->GetKey(), entry->GetAttributeType(), dataSize, data)) {
        // A refusal returns before Store, so the entry is dropped here and the destructor does not
        // release a registration this map did not obtain.
        return RESULT_INVALID;
    }
    Slot slot;
    slot.m_spEntry = entry;
    return Store(slot);
}

uint32_t NiD3D10ShaderConstantMap::InsertOperatorEntry(const char* key, uint32_t flags, uint32_t extra,
                                                       uint32_t shaderRegister, uint32_t registerCount,
                                                       const char* variableName)
{
    NiShaderConstantEntryPtr entry =
        NewEntry(key, WithKind(flags, KIND_OPERATOR), extra, shaderRegister, variableName);
    // An operator entry gets no data; its value is computed when the buffer is filled.
    entry->SetRegisterCount(registerCount);
    Slot slot;
    slot.m_spEntry = entry;
    return Store(slot);
}

uint32_t NiD3D10ShaderConstantMap::InsertObjectEntry(const char* key, uint32_t flags, uint32_t extra,
                                                     uint32_t shaderRegister, const char* variableName)
{
    // The mapping number takes the low half of the extra value, the effect's index the high half.
    uint32_t id = 0;
    if (!key || !Table::FindObjectMapping(key, id) || id == 0) {
        return RESULT_INVALID;
    }
    const uint32_t objectType = NiShaderIndexTables::ObjectTypeFromFlags(flags);
    // The flags are rebuilt from the kind, the object type and the low type byte; the caller's
    // other bits are dropped. The extra value is packed too: effect index 2 with mapping number 5
    // becomes 0x00020005, unlike InsertPredefinedEntry, whose caller passes the high half already
    // shifted.
    const uint32_t kindAndObject = (KIND_OBJECT << KIND_SHIFT) | NiShaderIndexTables::FlagsFromObjectType(objectType);
    NiShaderConstantEntryPtr entry =
        NewEntry(key, kindAndObject | (flags & kTypeMask), (extra << 16) | id, shaderRegister, variableName);
    entry->SetInternalID(id);
    Slot slot;
    slot.m_spEntry = entry;
    return Store(slot);
}

// --- removing and finding ---

int32_t NiD3D10ShaderConstantMap::FindIndex(const char* key) const
{
    for (size_t i = 0; key && i < m_kSlots.size(); ++i) {
        if (m_kSlots[i].m_spEntry && m_kSlots[i].m_spEntry->GetKey().EqualsText(key)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

uint32_t NiD3D10ShaderConstantMap::RemoveEntry(const char* key)
{
    const int32_t index = FindIndex(key);
    if (index < 0) {
        return RESULT_ENTRY_NOT_FOUND;
    }
    Slot& slot = m_kSlots[static_cast<size_t>(index)];
    // The registration is released while the slot still holds the entry, because the key is read
    // from it.
    if (slot.m_spEntry->GetKind() == KIND_GLOBAL) {
        NiShaderRegistry::ReleaseGlobalConstant(slot.m_spEntry->GetKey());
    }
    if (slot.m_bHadRegister) {
        m_bLayoutValid = false;
    }
    // The slot is emptied, not erased, so the indices of the other entries hold; GetEntryCount
    // still counts it and GetEntryAtIndex answers null for it.
    slot = Slot();
    return RESULT_SUCCESS;
}

NiShaderConstantEntry* NiD3D10ShaderConstantMap::GetEntry(const char* key) const
{
    const int32_t index = FindIndex(key);
    return index < 0 ? nullptr : static_cast<NiShaderConstantEntry*>(m_kSlots[static_cast<size_t>(index)].m_spEntry);
}

NiShaderConstantEntry* NiD3D10ShaderConstantMap::GetEntryAtIndex(uint32_t index) const
{
    return index < m_kSlots.size() ? static_cast<NiShaderConstantEntry*>(m_kSlots[index].m_spEntry) : nullptr;
}
