/*
 * Builds and edits the ordered list of constants a shader program needs. An add by flags goes
 * through the base's dispatch to the override for its kind, which makes an entry with NewEntry,
 * fills in its data or resolves its key through the mapping table, and appends it through Finish.
 * These steps share m_uiLastResult: NewEntry clears it, and the final append answers whatever it
 * then holds. Removal empties a slot instead of closing the gap, so loops here must expect null
 * entries. Global entries also hold a shader registry registration that is given back with them.
 */
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/dx9/NiD3DRendererFields.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/render/NiShaderTaylorTable.h"

#include <cstring>

bool NiD3DShaderConstantMap::ms_bWarnOnMissingEffect = false;

namespace {

using Info = NiShaderAttributeInfo;

// The low byte of an entry's flags holds its attribute type; kind and object type lie above it.
constexpr uint32_t kTypeMask = 0x000000FFu;

// Swaps only the type byte: flags 0x1234 become 0x1200 combined with the new type's bits, so kind
// and object type survive.
uint32_t WithType(uint32_t flags, uint32_t type)
{
    return (flags & ~kTypeMask) | NiShaderIndexTables::FlagsFromAttributeType(type);
}

// The type a constant's data size implies; 0 when the size says nothing.
uint32_t TypeOfSize(uint32_t size)
{
    // Sizes are in bytes of 4-byte floats: 12 is three floats, 36 a 3x3 matrix. 32 and 48, two or
    // three rows of four, count as a 4x4 matrix type just as the full 64 do.
    switch (size) {
    case 8:
        return Info::ATTRIB_TYPE_POINT2;
    case 12:
        return Info::ATTRIB_TYPE_POINT3;
    case 16:
        return Info::ATTRIB_TYPE_POINT4;
    case 32:
    case 48:
    case 64:
        return Info::ATTRIB_TYPE_MATRIX4;
    case 36:
        return Info::ATTRIB_TYPE_MATRIX3;
    default:
        return 0;
    }
}

// A null key matches nothing, so lookups by null end as not found.
bool KeysMatch(const NiShaderConstantEntry& entry, const char* key)
{
    return key && entry.GetKey().EqualsText(key);
}

} // namespace

NiD3DShaderConstantMap::NiD3DShaderConstantMap(NiDX9Renderer* renderer, uint32_t programType)
    : NiShaderConstantMap(programType)
{
    // The fallback may be null as well; the map then starts without a device.
    SetD3DRenderer(renderer ? renderer : NiDX9Renderer::GetCurrentDX9());
}

NiD3DShaderConstantMap::~NiD3DShaderConstantMap()
{
    // Must come before the clear, because the keys to release are read from the entries
    // themselves.
    ReleaseGlobals();
    m_kEntries.clear();
    SetD3DRenderer(nullptr);
}

void NiD3DShaderConstantMap::SetD3DRenderer(NiDX9Renderer* renderer)
{
    NiD3DSetRendererFields(renderer, m_pkD3DDevice, m_pkD3DRenderer, m_pkD3DRenderState);
}

void NiD3DShaderConstantMap::ReleaseGlobals()
{
    for (const NiShaderConstantEntryPtr& entry : m_kEntries) {
        // Slots emptied by RemoveEntry are null, and their registration was already released
        // there.
        if (entry && entry->GetKind() == KIND_GLOBAL) {
            NiShaderRegistry::ReleaseGlobalConstant(entry->GetKey());
        }
    }
}

// --- adding ---

NiShaderConstantEntry* NiD3DShaderConstantMap::NewEntry(const char* key, uint32_t flags, uint32_t extra,
                                                        uint32_t shaderRegister, const char* variableName)
{
    m_uiLastResult = RESULT_SUCCESS;  // every add starts afresh
    auto* entry = new NiShaderConstantEntry;
    entry->SetKey(NiSharedString(key));
    // An empty variable name is stored as null, so both spellings of "no name" end up the same.
    entry->SetVariableName(NiSharedString(variableName && *variableName ? variableName : nullptr));
    entry->SetFlags(flags);
    entry->SetExtra(extra);
    entry->SetShaderRegister(shaderRegister);
    return entry;
}

uint32_t NiD3DShaderConstantMap::Finish(NiShaderConstantEntry* entry)
{
    // Holds a reference during the insertion, so an entry that no one else owns is freed if it is
    // not appended.
    NiShaderConstantEntryPtr keep = entry;
    m_uiLastResult = InsertEntry(entry);
    return m_uiLastResult;
}

uint32_t NiD3DShaderConstantMap::InsertEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                             uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                             uint32_t dataStride, const void* data, bool copyData)
{
    // Stored again here because the base can answer by itself, for a duplicate for example,
    // without reaching an override that sets the last result.
    m_uiLastResult = NiShaderConstantMap::InsertEntry(key, flags, extra, shaderRegister, registerCount, variableName,
                                                      dataSize, dataStride, data, copyData);
    return m_uiLastResult;
}

uint32_t NiD3DShaderConstantMap::InsertPredefinedEntry(const char* key, uint32_t extra, uint32_t shaderRegister,
                                                       const char* variableName)
{
    NiShaderConstantEntryPtr entry =
        NewEntry(key, KIND_PREDEFINED << KIND_SHIFT, extra, shaderRegister, variableName);
    // Resolved before Finish, so a key that names no predefined value never enters the list; the
    // smart pointer frees the rejected entry.
    const uint32_t result = SetupPredefinedEntry(entry);
    if (result != RESULT_SUCCESS) {
        m_uiLastResult = result;
        return result;
    }
    return Finish(entry);
}

uint32_t NiD3DShaderConstantMap::InsertAttributeEntry(const char* key, uint32_t flags, uint32_t extra,
                                                      uint32_t shaderRegister, uint32_t registerCount,
                                                      const char* variableName, uint32_t dataSize,
                                                      uint32_t dataStride, const void* data, bool copyData)
{
    NiShaderConstantEntryPtr entry = NewEntry(key, WithKind(flags, KIND_ATTRIBUTE), extra, shaderRegister, variableName);
    entry->SetRegisterCount(registerCount);
    // On failure the entry has not been appended yet, so returning is enough to discard it.
    if (!entry->SetData(dataSize, dataStride, data, copyData)) {
        m_uiLastResult = RESULT_INSERT_FAILED;
        return m_uiLastResult;
    }
    return Finish(entry);
}

uint32_t NiD3DShaderConstantMap::InsertConstantEntry(const char* key, uint32_t flags, uint32_t extra,
                                                     uint32_t shaderRegister, uint32_t registerCount,
                                                     const char* variableName, uint32_t dataSize,
                                                     uint32_t dataStride, const void* data, bool copyData)
{
    flags = WithKind(flags, KIND_CONSTANT);
    // A recognised size overrides the caller's type bits: 12 bytes give POINT3 whatever the flags
    // said. For 20 bytes the result is 0 and the given type stays.
    if (const uint32_t type = TypeOfSize(dataSize)) {
        flags = WithType(flags, type);
    }
    NiShaderConstantEntryPtr entry = NewEntry(key, flags, extra, shaderRegister, variableName);
    entry->SetRegisterCount(registerCount);
    if (!entry->SetData(dataSize, dataStride, data, copyData)) {
        m_uiLastResult = RESULT_INSERT_FAILED;
        return m_uiLastResult;
    }
    return Finish(entry);
}

uint32_t NiD3DShaderConstantMap::InsertGlobalEntry(const char* key, uint32_t flags, uint32_t extra,
                                                   uint32_t shaderRegister, uint32_t registerCount,
                                                   const char* variableName, uint32_t dataSize, uint32_t dataStride,
                                                   const void* data, bool copyData)
{
    NiShaderConstantEntryPtr entry = NewEntry(key, WithKind(flags, KIND_GLOBAL), extra, shaderRegister, variableName);
    entry->SetRegisterCount(registerCount);
    if (!entry->SetData(dataSize, dataStride, data, copyData)) {
        m_uiLastResult = RESULT_INSERT_FAILED;
        return m_uiLastResult;
    }
    // The entry goes into the list first and is registered second; a failed insertion therefore
    // leaves no registration behind.
    const uint32_t result = Finish(entry);
    if (result != RESULT_SUCCESS) {
        return result;
    }
    // The entry's own registration: the constant stays while the entry does, whoever else drops theirs.
    if (!NiShaderRegistry::AddGlobalConstant(entry->GetKey(), entry->GetAttributeType(), dataSize, data)) {
        // Finish has just appended this entry, so the last element is the one to take back. Its
        // registration was refused, so there is nothing to release.
        m_kEntries.pop_back();
        m_uiLastResult = RESULT_INVALID_MAPPING;
    }
    return m_uiLastResult;
}

uint32_t NiD3DShaderConstantMap::InsertOperatorEntry(const char* key, uint32_t flags, uint32_t extra,
                                                     uint32_t shaderRegister, uint32_t registerCount,
                                                     const char* variableName)
{
    NiShaderConstantEntryPtr entry = NewEntry(key, WithKind(flags, KIND_OPERATOR), extra, shaderRegister, variableName);
    entry->SetRegisterCount(registerCount);
    return Finish(entry);
}

uint32_t NiD3DShaderConstantMap::InsertObjectEntry(const char* key, uint32_t flags, uint32_t extra,
                                                   uint32_t shaderRegister, const char* variableName)
{
    // Read from the caller's flags before they are rewritten; the old field is then masked out and
    // the type encoded afresh, leaving the other bits alone.
    const uint32_t objectType = NiShaderIndexTables::ObjectTypeFromFlags(flags);
    flags = (WithKind(flags, KIND_OBJECT) & ~NiShaderIndexTables::OBJECT_TYPE_MASK) |
            NiShaderIndexTables::FlagsFromObjectType(objectType);
    NiShaderConstantEntryPtr entry = NewEntry(key, flags, extra, shaderRegister, variableName);
    // As with predefined entries, the name must resolve before the entry may join the list.
    const uint32_t result = SetupObjectEntry(entry);
    if (result != RESULT_SUCCESS) {
        m_uiLastResult = result;
        return result;
    }
    return Finish(entry);
}

uint32_t NiD3DShaderConstantMap::InsertEntry(NiShaderConstantEntry* entry)
{
    if (!entry) {
        return RESULT_INSERT_FAILED;
    }
    // Always appended at the end, never into an emptied slot, so existing indices do not move.
    // Operator entries name their operands by such indices.
    m_kEntries.emplace_back(entry);
    // Success here relies on NewEntry having reset the last result; an entry passed in directly
    // gets the result of the previous operation.
    return m_uiLastResult;
}

// --- removing and finding ---

uint32_t NiD3DShaderConstantMap::RemoveEntry(const char* key)
{
    const int32_t index = GetEntryIndex(key);
    if (index < 0) {
        m_uiLastResult = RESULT_ENTRY_NOT_FOUND;
        return m_uiLastResult;
    }
    NiShaderConstantEntryPtr& slot = m_kEntries[static_cast<size_t>(index)];
    // The registration has to go before the slot is cleared, since the key belongs to the entry.
    if (slot->GetKind() == KIND_GLOBAL) {
        NiShaderRegistry::ReleaseGlobalConstant(slot->GetKey());
    }
    // The slot stays as an empty one. With entries 0, 1 and 2, removing 1 leaves 2 at index 2, so
    // an operator entry that refers to it still finds it.
    slot = nullptr;
    return m_uiLastResult;
}

NiShaderConstantEntry* NiD3DShaderConstantMap::GetEntry(const char* key) const
{
    const int32_t index = GetEntryIndex(key);
    return index < 0 ? nullptr : static_cast<NiShaderConstantEntry*>(m_kEntries[static_cast<size_t>(index)]);
}

NiShaderConstantEntry* NiD3DShaderConstantMap::GetEntryAt(uint32_t index) const
{
    return index < m_kEntries.size() ? static_cast<NiShaderConstantEntry*>(m_kEntries[index]) : nullptr;
}

int32_t NiD3DShaderConstantMap::GetEntryIndex(const char* key) const
{
    // Linear scan from the front that passes over empty slots; the first match wins.
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        if (m_kEntries[i] && KeysMatch(*m_kEntries[i], key)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

uint32_t NiD3DShaderConstantMap::CountAttributeEntries() const
{
    uint32_t count = 0;
    for (const NiShaderConstantEntryPtr& entry : m_kEntries) {
        // The condition covers the whole test before the question mark, so an empty slot adds 0.
        count += entry && entry->GetKind() == KIND_ATTRIBUTE ? 1 : 0;
    }
    return count;
}

// --- resolving mapping names ---

uint32_t NiD3DShaderConstantMap::SetupPredefinedEntry(NiShaderConstantEntry* entry)
{
    const char* key = entry->GetKey().CStr();
    // A key of 259 characters still passes, one of 260 does not.
    if (!key || std::strlen(key) >= KEY_LENGTH_LIMIT) {
        return RESULT_INVALID_MAPPING;
    }
    uint32_t id = 0;
    // Four rows is the starting value, which the lookup can replace for the name it finds. Id 0
    // counts as not found even when the lookup succeeds.
    uint32_t rows = 4;
    if (!NiShaderMappingTable::FindPredefined(key, id, rows) || id == 0) {
        return RESULT_INVALID_MAPPING;
    }
    entry->SetFlags(WithType(entry->GetFlags(), NiShaderMappingTable::GetPredefinedAttributeType(id, rows)));
    entry->SetInternalID(id);
    using Table = NiShaderMappingTable;
    // The upper 16 bits of extra carry the bone count: 0x00140000 means 20 bones, which takes 60
    // registers as 3-row matrices or 80 as 4-row ones.
    const uint32_t bones = entry->GetExtra() >> 16;
    // These tests name only the two ends of each id range, so the order of the ids in the mapping
    // table matters: an id moved into or out of a range changes its register count. Ids that match
    // no branch keep the count the entry already had.
    if (Table::IsPredefinedIn(id, Table::PREDEFINED_PROJ, Table::PREDEFINED_INV_WORLD_VIEW_PROJ_TRANSPOSE) ||
        Table::IsPredefinedIn(id, Table::PREDEFINED_TEX_TRANSFORM_BASE,
                              Table::PREDEFINED_INV_TEX_TRANSFORM_SHADER_TRANSPOSE) ||
        Table::IsPredefinedIn(id, Table::PREDEFINED_TEX_TRANSFORM_NORMAL,
                              Table::PREDEFINED_INV_TEX_TRANSFORM_PARALLAX_TRANSPOSE)) {
        entry->SetRegisterCount(rows);
    } else if (Table::IsPredefinedIn(id, Table::PREDEFINED_SKIN_WORLD_VIEW,
                                     Table::PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ_TRANSPOSE) ||
               Table::IsPredefinedIn(id, Table::PREDEFINED_SKIN_WORLD, Table::PREDEFINED_INV_SKIN_WORLD_TRANSPOSE)) {
        // Skin world matrices take four registers whatever row count the lookup gave.
        entry->SetRegisterCount(4);
    } else if (id == Table::PREDEFINED_BONE_MATRIX3 || id == Table::PREDEFINED_SKIN_BONE_MATRIX3) {
        entry->SetRegisterCount(3 * bones);
    } else if (id == Table::PREDEFINED_BONE_MATRIX4 || id == Table::PREDEFINED_SKIN_BONE_MATRIX4) {
        entry->SetRegisterCount(4 * bones);
    }
    // The Taylor coefficients are fixed data of 16 bytes, one register of four floats. They are
    // attached with copying off, from the shared table.
    if (id == Table::PREDEFINED_TAYLOR_SIN || id == Table::PREDEFINED_TAYLOR_COS) {
        entry->SetData(16, 16, id == Table::PREDEFINED_TAYLOR_SIN ? NiShaderTaylorTable::SIN : NiShaderTaylorTable::COS,
                       false);
    }
    return RESULT_SUCCESS;
}

uint32_t NiD3DShaderConstantMap::SetupObjectEntry(NiShaderConstantEntry* entry)
{
    uint32_t id = 0;
    const char* key = entry->GetKey().CStr();
    if (!key || !NiShaderMappingTable::FindObjectMapping(key, id) || id == 0) {
        return RESULT_INVALID_MAPPING;
    }
    entry->SetInternalID(id);
    // The mapping dictates type and register count, replacing any type bits the caller passed.
    if (const NiShaderMappingTable::ObjectMappingInfo* info = NiShaderMappingTable::GetObjectMappingInfo(id)) {
        entry->SetFlags(WithType(entry->GetFlags(), info->m_uiAttributeType));
        entry->SetRegisterCount(info->m_uiRegisterCount);
    } else {
        entry->SetFlags(entry->GetFlags() & ~kTypeMask);  // a mapping without type
    }
    return RESULT_SUCCESS;
}
