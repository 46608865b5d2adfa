/*
 * Fills a map's constant buffer for one draw. UpdateConstantBuffer brings layout and buffer up to
 * date, locks the stream and passes each placed slot to WriteEntry, which picks the source by
 * entry kind. Constants, globals and float arrays go straight to WriteValue, bones go to
 * WriteBones, and other values pass through a 16-float scratch. WriteValue splits data into
 * elements and WriteElement copies them into 16-byte registers. m_pkDraw and m_pkCache hold the
 * draw's inputs during the fill, and the value methods read them from there.
 */
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"

#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/dx9/NiSCMExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <algorithm>
#include <cstring>

namespace {

using Table = NiShaderMappingTable;

// Floats one element of that extent reads: whole rows of four and the components left over, or,
// for rows not written whole, one run of components per register.
uint32_t ElementFloats(uint32_t word)
{
    const uint32_t rows = NiD3D10ShaderConstantMap::PlaceRegisters(word);
    const uint32_t components = NiD3D10ShaderConstantMap::PlaceComponents(word);
    // With 3 registers and 2 components, whole rows read 3 * 4 + 2 = 14 floats, while rows not
    // written whole read (3 + 1) * 2 = 8.
    if (word & NiD3D10ShaderConstantMap::FULL_ROWS) {
        return rows * 4 + components;
    }
    return (rows + (components ? 1 : 0)) * (components ? components : 4);
}

// Copies one element described by `word` from `source` to register `reg`, component `comp` of the
// buffer: whole rows of four, or for rows not written whole a run of components per register, then
// the components left over. False, writing nothing, when a run would end past the buffer.
bool WriteElement(uint32_t word, const float* source, uint32_t reg, uint32_t comp, uint8_t* buffer,
                  uint32_t bufferSize)
{
    const uint32_t rows = NiD3D10ShaderConstantMap::PlaceRegisters(word);
    const uint32_t components = NiD3D10ShaderConstantMap::PlaceComponents(word);
    const bool fullRows = (word & NiD3D10ShaderConstantMap::FULL_ROWS) != 0;
    const uint32_t runs = rows + (components ? 1 : 0);
    const uint32_t perRow = fullRows || components == 0 ? 4 : components;
    auto runCount = [&](uint32_t run) { return run == rows ? components : perRow; };
    // All runs are checked before the first copy, so a refused element leaves the buffer
    // untouched. Register 2, component 1 and 3 floats need 32 + 16 = 48 bytes; starting at
    // component 2 they would spill into the next register and are refused.
    for (uint32_t run = 0; run < runs; ++run) {
        const uint64_t first = run == 0 ? comp : 0;
        if (16ull * (reg + run) + 4ull * (first + runCount(run)) > bufferSize || first + runCount(run) > 4) {
            return false;
        }
    }
    for (uint32_t run = 0; run < runs; ++run) {
        const uint32_t first = run == 0 ? comp : 0;
        // The source is packed: it advances by the floats copied, not by a register, and buffer
        // components outside the run keep their old contents.
        std::memcpy(buffer + 16 * (reg + run) + 4 * first, source, 4 * runCount(run));
        source += runCount(run);
    }
    return runs > 0;
}

// Attribute types written from a float array extra data as it stands.
bool IsArrayType(uint32_t type)
{
    switch (type) {
    case NiShaderAttributeInfo::ATTRIB_TYPE_POINT2:
    case NiShaderAttributeInfo::ATTRIB_TYPE_POINT3:
    case NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX3:
    case NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX4:
    case NiShaderAttributeInfo::ATTRIB_TYPE_ARRAY:
        return true;
    default:
        return false;
    }
}

} // namespace

bool NiD3D10ShaderConstantMap::WriteValue(const Slot& slot, const void* data, uint32_t dataSize, uint8_t* buffer,
                                          uint32_t bufferSize)
{
    // Without an element extent, the slot's whole count is treated as the extent of one element.
    const uint32_t word = slot.m_uiElement ? slot.m_uiElement : slot.m_uiCount;
    const uint32_t floats = ElementFloats(word);
    // A partly filled register counts as a full one, so the next element starts on a fresh
    // register.
    const uint32_t registers = PlaceRegisters(word) + (PlaceComponents(word) ? 1 : 0);
    if (!data || floats == 0) {
        return false;
    }
    const auto* source = static_cast<const float*>(data);
    uint32_t reg = PlaceRegisters(slot.m_uiStart);
    const uint32_t comp = PlaceComponents(slot.m_uiStart);
    for (uint32_t i = 0; i < slot.m_uiElements; ++i) {
        // Elements already copied stay in the buffer when a later one fails. With 64 bytes of data
        // and 12 floats per element, the first passes (16 >= 12) and the second fails (16 < 24).
        if (dataSize / 4 < floats * (i + 1)) {
            return false;  // the data ends before this element does
        }
        if (!WriteElement(word, source + floats * i, reg, i == 0 ? comp : 0, buffer, bufferSize)) {
            return false;
        }
        reg += registers;
    }
    return true;
}

bool NiD3D10ShaderConstantMap::WriteEntry(const Slot& slot, uint8_t* buffer, uint32_t bufferSize)
{
    const NiShaderConstantEntry& entry = *slot.m_spEntry;
    switch (entry.GetKind()) {
    case KIND_CONSTANT:
        return WriteValue(slot, entry.GetData(), entry.GetDataSize(), buffer, bufferSize);
    case KIND_GLOBAL: {
        uint32_t size = 0;
        const void* data = nullptr;
        if (!NiShaderRegistry::GetGlobalConstant(entry.GetKey(), size, data)) {
            return false;
        }
        // The smaller size wins, so neither the registered data nor the entry's declared size is
        // exceeded.
        return WriteValue(slot, data, std::min(size, entry.GetDataSize()), buffer, bufferSize);
    }
    case KIND_PREDEFINED: {
        const uint32_t id = entry.GetExtra() & 0xFFFF;
        if (id == Table::PREDEFINED_TAYLOR_SIN || id == Table::PREDEFINED_TAYLOR_COS) {
            return WriteValue(slot, entry.GetData(), entry.GetDataSize(), buffer, bufferSize);
        }
        if (Table::IsPredefinedIn(id, Table::PREDEFINED_BONE_MATRIX3, Table::PREDEFINED_SKIN_BONE_MATRIX4)) {
            return WriteBones(slot, buffer, bufferSize);
        }
        // The remaining predefined values are computed below, through ComputeValue and
        // ComputePredefined.
        break;
    }
    case KIND_ATTRIBUTE: {
        // Without the extra data the entry's own data stands in.
        NiExtraData* found = FindAttribute(entry);
        if (!found) {
            return WriteValue(slot, entry.GetData(), entry.GetDataSize(), buffer, bufferSize);
        }
        // Arrays and the wider types read the extra data's own float array, however long.
        const auto* floats = NiTypeCastTo<NiFloatsExtraData>(found);
        if (floats && IsArrayType(entry.GetAttributeType())) {
            return WriteValue(slot, floats->GetArray(), floats->GetSize() * 4, buffer, bufferSize);
        }
        // The value starts as zeros and is offered at its full 64 bytes, so a source shorter than
        // the slot is padded with zeros instead of failing.
        alignas(16) float value[16] = {};
        return AttributeValue(entry, found, value) && WriteValue(slot, value, sizeof(value), buffer, bufferSize);
    }
    default:
        break;
    }
    alignas(16) float scratch[16] = {};
    // On failure nothing is copied, so the slot's registers keep what the buffer held.
    if (!ComputeValue(slot, scratch)) {
        return false;
    }
    return WriteValue(slot, scratch, sizeof(scratch), buffer, bufferSize);
}

// Also supplies operands to ComputeOperator, which passes depth + 1 for each nested level so that
// its depth limit ends a cycle of operators. The result is at most 16 floats, with unused ones
// zero.
bool NiD3D10ShaderConstantMap::ComputeValue(const Slot& slot, float (&out)[16], uint32_t depth)
{
    std::memset(out, 0, sizeof(out));
    const NiShaderConstantEntry& entry = *slot.m_spEntry;
    switch (entry.GetKind()) {
    case KIND_CONSTANT:
    case KIND_GLOBAL:
    case KIND_PREDEFINED:
        if (entry.GetKind() != KIND_PREDEFINED || (entry.GetExtra() & 0xFFFF) == Table::PREDEFINED_TAYLOR_SIN ||
            (entry.GetExtra() & 0xFFFF) == Table::PREDEFINED_TAYLOR_COS) {
            return CopyData(entry, out);
        }
        return ComputePredefined(slot, out);
    case KIND_ATTRIBUTE: {
        NiExtraData* found = FindAttribute(entry);
        return found ? AttributeValue(entry, found, out) : CopyData(entry, out);
    }
    case KIND_OPERATOR:
        return ComputeOperator(slot, out, depth);
    case KIND_OBJECT:
        return ComputeObject(slot, out);
    default:
        return false;
    }
}

uint32_t NiD3D10ShaderConstantMap::UpdateConstantBuffer(const DrawInputs& inputs)
{
    const bool anyEntry = std::any_of(m_kSlots.begin(), m_kSlots.end(), [](const Slot& s) { return s.m_spEntry; });
    if (!anyEntry) {
        return RESULT_SUCCESS;
    }
    const bool laidOut = !m_bLayoutValid;
    if (laidOut) {
        ComputeLayout();
    }
    // A new layout may have changed m_uiLayoutSize, so EnsureBuffer runs after one even when a
    // buffer already exists.
    if ((laidOut || !m_spBuffer || !m_spBuffer->m_spStream) && !EnsureBuffer(m_uiLayoutSize)) {
        return RESULT_FAILED;
    }
    NiD3D10DataStream* stream = m_spBuffer->m_spStream;
    auto* buffer = static_cast<uint8_t*>(stream->Lock(NiD3D10DataStream::LOCK_WRITE));
    if (!buffer) {
        stream->Unlock();
        return RESULT_FAILED;
    }
    // The geometry's attribute cache is looked up once for the whole fill.
    m_pkDraw = &inputs;
    m_pkCache = NiSCMExtraData::FindIn(inputs.m_pkGeometry);
    uint32_t result = RESULT_SUCCESS;
    for (const Slot& slot : m_kSlots) {
        // A slot lacking an entry or a valid place is passed over without counting as a failure.
        if (!slot.m_spEntry || !IsPlace(slot.m_uiStart) || !IsPlace(slot.m_uiCount)) {
            continue;
        }
        // One failed entry makes the result RESULT_FAILED, but the loop goes on so the other slots
        // still get their values.
        if (!WriteEntry(slot, buffer, stream->GetSize())) {
            result = RESULT_FAILED;
        }
    }
    // Both pointers refer to this draw's objects and must not outlive the call; the value methods
    // treat a null m_pkDraw as having no draw inputs.
    m_pkDraw = nullptr;
    m_pkCache = nullptr;
    stream->Unlock();
    return result;
}
