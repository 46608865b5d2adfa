// Setting a map's values into a program: the walk over the entries, the constant, global and
// attribute kinds, and the register layouts every kind's value takes.
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/dx9/NiD3DShaderProgram.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiSCMExtraData.h"
#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <cstring>

namespace {

using Info = NiShaderAttributeInfo;

// Floats per register and registers per element of an array element of `stride` bytes; false for
// sizes no program register layout takes.
bool ArrayLayout(uint32_t stride, uint32_t& floatsPerRegister, uint32_t& registersPerElement)
{
    // In each accepted case, floats per register times registers per element times 4 bytes equals
    // the stride. For 36 bytes that is 3 * 3 * 4, for 48 it is 4 * 3 * 4. SetArray relies on this
    // to step through the source without gaps, so a new case must keep it.
    switch (stride) {
    case 4:
        floatsPerRegister = 1, registersPerElement = 1;
        return true;
    case 8:
        floatsPerRegister = 2, registersPerElement = 1;
        return true;
    case 12:
        floatsPerRegister = 3, registersPerElement = 1;
        return true;
    case 16:
        floatsPerRegister = 4, registersPerElement = 1;
        return true;
    case 32:
        floatsPerRegister = 4, registersPerElement = 2;
        return true;
    case 36:
        floatsPerRegister = 3, registersPerElement = 3;
        return true;
    case 48:
        floatsPerRegister = 4, registersPerElement = 3;
        return true;
    case 64:
        floatsPerRegister = 4, registersPerElement = 4;
        return true;
    default:
        return false;
    }
}

// Bytes a value of that type needs from its source; 0 for types without a layout.
uint32_t SourceBytes(uint32_t type)
{
    // SetByType compares this with the size of the source before reading. Arrays have no fixed
    // size and yield 0 here, so callers must send them to SetArray first.
    switch (type) {
    case Info::ATTRIB_TYPE_BOOL:
        return 1;
    case Info::ATTRIB_TYPE_UNSIGNEDINT:
    case Info::ATTRIB_TYPE_FLOAT:
        return 4;
    case Info::ATTRIB_TYPE_POINT2:
        return 8;
    case Info::ATTRIB_TYPE_POINT3:
        return 12;
    case Info::ATTRIB_TYPE_POINT4:
    case Info::ATTRIB_TYPE_COLOR:
        return 16;
    case Info::ATTRIB_TYPE_MATRIX3:
        return 36;
    case Info::ATTRIB_TYPE_MATRIX4:
        return 64;
    default:
        return 0;
    }
}

// Register count that SetAttributeConstant passes along for matrices: 3 for a 3x3, 4 for a 4x4.
// Other types give 0, the same value the constant and global setters pass for every type.
uint32_t OverrideFor(uint32_t type)
{
    return type == Info::ATTRIB_TYPE_MATRIX3 ? 3 : type == Info::ATTRIB_TYPE_MATRIX4 ? 4 : 0;
}

} // namespace

// Stores the draw's inputs in m_kContext, sets every usable entry through the setter of its kind,
// then clears the context. A failing entry does not stop the walk, so later entries are still set.
// Returns 1 if any entry failed and 0 otherwise; m_uiLastSetResult keeps the code of the last
// failure, not the first.
uint32_t NiD3DShaderConstantMap::SetShaderConstants(NiD3DShaderProgram* program, NiGeometry* geometry,
                                                    const NiSkinInstance* skin,
                                                    const NiSkinPartition::Partition* partition,
                                                    NiDX9GeometryBufferData* bufferData, const NiPropertyState* state,
                                                    const NiDynamicEffectState* effects, const NiTransform& world,
                                                    const NiBound& worldBound, uint32_t pass, bool global)
{
    if (!program) {
        m_uiLastSetResult = RESULT_NOTHING_TO_SET;
        return 1;
    }
    m_pkCurrentProgram = program;
    // The context holds the addresses of world and worldBound, so both must outlive the walk. The
    // extra-data cache is looked up once here and then serves every attribute entry.
    m_kContext = DrawContext{geometry, skin,   partition, bufferData, state, effects,
                             &world,   &worldBound, pass, global,   NiSCMExtraData::FindIn(geometry)};
    bool failed = false;
    m_uiLastSetResult = RESULT_SUCCESS;
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        NiShaderConstantEntry* entry = m_kEntries[i];
        // Empty slots, and entries bound by name that have no variable name, are skipped without
        // counting as failures.
        if (!entry || (entry->GetShaderRegister() == NiShaderConstantEntry::REGISTER_BY_NAME &&
                       !entry->GetVariableName().CStr())) {
            continue;
        }
        uint32_t result;
        switch (entry->GetKind()) {
        case KIND_CONSTANT:
            result = SetConstantConstant(entry);
            break;
        case KIND_PREDEFINED:
            result = SetPredefinedConstant(entry);
            break;
        case KIND_ATTRIBUTE:
            result = SetAttributeConstant(entry);
            break;
        case KIND_GLOBAL:
            result = SetGlobalConstant(entry);
            break;
        case KIND_OPERATOR:
            result = OperatorConstant(entry);
            break;
        case KIND_OBJECT:
            result = SetObjectConstant(entry);
            break;
        default:
            result = RESULT_INVALID_MAPPING;
            break;
        }
        // This includes RESULT_EFFECT_MISSING, so a draw can return 1 although default values were
        // set for that entry.
        if (result != RESULT_SUCCESS) {
            failed = true;
            m_uiLastSetResult = ReportResult(*entry, result);
        }
    }
    // The stored pointers belong to this draw only. Clearing them keeps a later call from using
    // stale ones, and with no program SetValue and SetArray return RESULT_NOTHING_TO_SET.
    m_kContext = DrawContext{};
    m_pkCurrentProgram = nullptr;
    return failed ? 1 : 0;
}

// Traces a message for the failure and hands the code back unchanged, so the caller can store it
// directly. RESULT_NOTHING_TO_SET has no case of its own and is traced as an unknown error.
uint32_t NiD3DShaderConstantMap::ReportResult(const NiShaderConstantEntry& entry, uint32_t result) const
{
    // A null string must not reach the %s of the trace calls, so an entry without a key prints as
    // empty.
    const char* key = entry.GetKey().CStr() ? entry.GetKey().CStr() : "";
    switch (result) {
    case RESULT_ENTRY_NOT_FOUND:
        NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s has unknown entry 0x%8x\n", key,
                   entry.GetInternalID());
        break;
    case RESULT_INVALID_MAPPING:
        NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s has invalid mapping 0x%8x\n", key,
                   entry.GetFlags() & 0xF0000000u);
        break;
    case RESULT_SET_FAILED:
        NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be set\n", key);
        break;
    case RESULT_EFFECT_MISSING:
        // The flag silences only the message. The result is still returned and still counts as a
        // failure.
        if (ms_bWarnOnMissingEffect) {
            NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s references a nonexistent "
                       "NiDynamicEffect object. Default values used.\n",
                       key);
        }
        break;
    default:
        NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be set with unknown error\n",
                   key);
        break;
    }
    return result;
}

// --- layouts ---

uint32_t NiD3DShaderConstantMap::SetValue(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount)
{
    if (!m_pkCurrentProgram) {
        return RESULT_NOTHING_TO_SET;
    }
    return m_pkCurrentProgram->SetShaderConstant(entry, value, registerCount) ? RESULT_SUCCESS : RESULT_SET_FAILED;
}

// Expands one value of a known type into m_afValue in register layout, then sets it. The source
// must not lie inside m_afValue, which is zeroed before the source is read. A type without a
// layout gives RESULT_INVALID_MAPPING, while null or short data gives RESULT_NOTHING_TO_SET.
uint32_t NiD3DShaderConstantMap::SetByType(NiShaderConstantEntry* entry, uint32_t type, const void* data,
                                           uint32_t dataSize, uint32_t registerCount)
{
    const uint32_t needed = SourceBytes(type);
    if (needed == 0) {
        return RESULT_INVALID_MAPPING;
    }
    // A value shorter than its type (a length from a file) is not read past its end.
    if (!data || dataSize < needed) {
        return RESULT_NOTHING_TO_SET;
    }
    float* out = m_afValue;
    std::memset(out, 0, sizeof m_afValue);
    const auto* floats = static_cast<const float*>(data);
    switch (type) {
    case Info::ATTRIB_TYPE_BOOL: {
        // The byte is widened to a 32-bit integer and its bits are copied, so true arrives as
        // integer 1, not as 1.0f. The other components stay 0.
        const uint32_t value = *static_cast<const unsigned char*>(data);
        std::memcpy(out, &value, sizeof value);
        break;
    }
    case Info::ATTRIB_TYPE_UNSIGNEDINT:
        // The four bytes are copied as they are into each component, without conversion to float.
        for (int i = 0; i < 4; ++i) {
            std::memcpy(out + i, data, 4);
        }
        break;
    case Info::ATTRIB_TYPE_FLOAT:
        out[0] = out[1] = out[2] = out[3] = floats[0];
        break;
    case Info::ATTRIB_TYPE_POINT2:
        // The pair is repeated to fill the register: (5, 7) becomes (5, 7, 5, 7).
        out[0] = out[2] = floats[0];
        out[1] = out[3] = floats[1];
        break;
    case Info::ATTRIB_TYPE_POINT3:
        out[0] = floats[0], out[1] = floats[1], out[2] = floats[2], out[3] = 1.0f;
        break;
    case Info::ATTRIB_TYPE_MATRIX3:
        // Nine packed floats become three registers: the rows start at source floats 0, 3 and 6
        // and go to 0, 4 and 8. The fourth float of each register keeps the 0 from the memset.
        for (int r = 0; r < 3; ++r) {
            std::memcpy(out + r * 4, floats + r * 3, 12);
        }
        break;
    default:  // four floats, colours, 4x4 matrices: as stored
        std::memcpy(out, data, needed);
        break;
    }
    return SetValue(entry, out, registerCount);
}

// Sets `dataSize / stride` elements, each taking one to four registers. Data that already has four
// floats per register is passed on without a copy; narrower layouts are first padded in
// m_kScratch.
uint32_t NiD3DShaderConstantMap::SetArray(NiShaderConstantEntry* entry, const void* data, uint32_t dataSize,
                                          uint32_t stride)
{
    uint32_t perRegister = 0;
    uint32_t registers = 0;
    if (!data || !m_pkCurrentProgram || !ArrayLayout(stride, perRegister, registers)) {
        return RESULT_NOTHING_TO_SET;
    }
    // The division drops an incomplete last element: 40 bytes at a stride of 12 give 3 elements,
    // and the last 4 bytes are ignored.
    const uint32_t count = dataSize / stride;
    if (count == 0) {
        return RESULT_NOTHING_TO_SET;
    }
    const void* source = data;
    if (perRegister != 4) {
        // One register per group of floats; the rest of each register is 0.
        m_kScratch.assign(size_t(count) * registers * 4, 0.0f);
        const auto* floats = static_cast<const float*>(data);
        for (uint32_t i = 0; i < count * registers; ++i) {
            // With a stride of 12, two elements a b c d e f become a b c 0 d e f 0. A 36-byte
            // element takes three such steps, which is why the loop runs over registers and not
            // elements.
            std::memcpy(&m_kScratch[size_t(i) * 4], floats + size_t(i) * perRegister, perRegister * sizeof(float));
        }
        source = m_kScratch.data();
    }
    return m_pkCurrentProgram->SetShaderConstantArray(entry, source, count, registers) ? RESULT_SUCCESS
                                                                                        : RESULT_SET_FAILED;
}

// --- the kinds ---

uint32_t NiD3DShaderConstantMap::SetConstantConstant(NiShaderConstantEntry* entry)
{
    const uint32_t type = entry->GetAttributeType();
    const uint32_t size = entry->GetDataSize();
    const void* data = entry->GetData();
    if (type == Info::ATTRIB_TYPE_ARRAY) {
        return SetArray(entry, data, size, entry->GetDataStride());
    }
    const uint32_t stride = entry->GetDataStride();
    if (!data || stride == 0) {
        return RESULT_NOTHING_TO_SET;
    }
    // The layout follows from this count rather than from the type: 36 bytes at a stride of 4 give
    // 9 components, a 3x3 matrix. A stride below 4 is caught by the size check: 4 bytes at stride
    // 1 count as 4 components, which would need 16 bytes.
    const uint32_t components = size / stride;
    const auto* floats = static_cast<const float*>(data);
    float* out = m_afValue;
    std::memset(out, 0, sizeof m_afValue);
    // Every layout below reads `components` values of 4 bytes at most.
    if (components != 1 && size < components * 4) {
        return RESULT_NOTHING_TO_SET;
    }
    switch (components) {
    case 1:
        // A single component may be any type, because the stride can equal the whole size. Only
        // here does the type choose the layout, and SetByType checks the size against it.
        return SetByType(entry, type, data, size, 0);
    case 2:
        out[0] = out[2] = floats[0];
        out[1] = out[3] = floats[1];
        break;
    case 3:
        std::memcpy(out, floats, 12);
        // The fourth component must be 1 in the type's own format. The bits of 1.0f read as an
        // integer would be 1065353216.
        if (type == Info::ATTRIB_TYPE_UNSIGNEDINT) {
            const uint32_t one = 1;
            std::memcpy(out + 3, &one, 4);
        } else {
            out[3] = 1.0f;
        }
        break;
    case 4:
    case 16:
        std::memcpy(out, floats, components * 4);
        break;
    case 8:
        // Eight floats fill two registers; the rest of m_afValue stays 0.
        std::memcpy(out, floats, 32);
        break;
    case 9:
        for (int r = 0; r < 3; ++r) {
            std::memcpy(out + r * 4, floats + r * 3, 12);
        }
        break;
    case 12:
        std::memcpy(out, floats, 48);
        break;
    // Other counts have no layout. A size smaller than the stride gives 0 components and also ends
    // here.
    default:
        return RESULT_NOTHING_TO_SET;
    }
    return SetValue(entry, out, 0);
}

uint32_t NiD3DShaderConstantMap::SetGlobalConstant(NiShaderConstantEntry* entry)
{
    uint32_t size = 0;
    const void* data = nullptr;
    // The registry supplies both the bytes and their size, while the type and the array stride
    // come from the entry. The later size checks therefore compare two independent sources.
    if (!NiShaderRegistry::GetGlobalConstant(entry->GetKey(), size, data)) {
        return RESULT_ENTRY_NOT_FOUND;
    }
    const uint32_t type = entry->GetAttributeType();
    if (type == Info::ATTRIB_TYPE_ARRAY) {
        return SetArray(entry, data, size, entry->GetDataStride());
    }
    // Checked before SetByType, which would return RESULT_INVALID_MAPPING for such a type and make
    // the whole walk count as failed.
    if (SourceBytes(type) == 0) {
        return RESULT_SUCCESS;  // no layout: nothing to set
    }
    return SetByType(entry, type, data, size, 0);
}

// Finds the extra data for an entry, through the geometry's cache when it has one and by name
// otherwise. The geometry is dereferenced without a check, so the caller must rule out null first.
NiExtraData* NiD3DShaderConstantMap::FindAttribute(const NiShaderConstantEntry& entry)
{
    const NiGeometry* geometry = m_kContext.m_pkGeometry;
    if (m_kContext.m_pkCache) {
        // In global mode the key uses GLOBAL_PASS instead of the pass number, so the lookup key
        // does not vary with the pass.
        const uint32_t pass = m_kContext.m_bGlobal ? NiSCMExtraData::GLOBAL_PASS : m_kContext.m_uiPass;
        return m_kContext.m_pkCache->Lookup(*geometry, GetProgramType(),
                                            NiSCMExtraData::MakeKey(entry.GetShaderRegister(), pass), entry.GetKey());
    }
    return geometry->FindExtraDataByName(entry.GetKey());
}

// Extra data on the geometry takes precedence; the entry's own data is the default when none is
// found. Extra data of the wrong class does not fall back to that default, it is an error.
uint32_t NiD3DShaderConstantMap::SetAttributeConstant(NiShaderConstantEntry* entry)
{
    if (!m_kContext.m_pkGeometry) {
        return RESULT_NOTHING_TO_SET;
    }
    NiExtraData* extra = FindAttribute(*entry);
    const uint32_t type = entry->GetAttributeType();
    if (type == Info::ATTRIB_TYPE_ARRAY) {
        if (!extra) {
            return SetArray(entry, entry->GetData(), entry->GetDataSize(), entry->GetDataStride());
        }
        // Floats and integers both take 4 bytes per element, hence the factor. SetArray copies the
        // bits, so integers are not converted to float.
        if (auto* floats = NiTypeCastTo<NiFloatsExtraData>(extra)) {
            return SetArray(entry, floats->GetArray(), floats->GetSize() * 4, entry->GetDataStride());
        }
        if (auto* ints = NiTypeCastTo<NiIntegersExtraData>(extra)) {
            return SetArray(entry, ints->GetArray(), ints->GetSize() * 4, entry->GetDataStride());
        }
        return RESULT_NOTHING_TO_SET;
    }
    const uint32_t registers = OverrideFor(type);
    if (!extra) {
        // With neither extra data nor a default there is no value at all, which is reported as an
        // unknown entry.
        if (!entry->GetData()) {
            return RESULT_ENTRY_NOT_FOUND;
        }
        return SetByType(entry, type, entry->GetData(), entry->GetDataSize(), registers);
    }
    // Each type reads the one extra-data class that carries it; another class is a wrong mapping.
    switch (type) {
    case Info::ATTRIB_TYPE_BOOL:
        if (auto* value = NiTypeCastTo<NiBooleanExtraData>(extra)) {
            // SetByType reads a bool as exactly one byte, so the value is first brought to 0 or 1
            // in a byte of its own.
            const unsigned char byte = value->GetValue() ? 1 : 0;
            return SetByType(entry, type, &byte, 1, registers);
        }
        break;
    case Info::ATTRIB_TYPE_UNSIGNEDINT:
        if (auto* value = NiTypeCastTo<NiIntegerExtraData>(extra)) {
            const int32_t number = value->GetValue();
            return SetByType(entry, type, &number, 4, registers);
        }
        break;
    case Info::ATTRIB_TYPE_FLOAT:
        if (auto* value = NiTypeCastTo<NiFloatExtraData>(extra)) {
            const float number = value->GetValue();
            return SetByType(entry, type, &number, 4, registers);
        }
        break;
    case Info::ATTRIB_TYPE_COLOR:
    case Info::ATTRIB_TYPE_POINT4:
        if (auto* value = NiTypeCastTo<NiColorExtraData>(extra)) {
            const float color[4] = {value->GetRed(), value->GetGreen(), value->GetBlue(), value->GetAlpha()};
            return SetByType(entry, type, color, sizeof color, registers);
        }
        // A four-float point may come from a colour or from a float array, so it goes on to the
        // next case. A colour accepts only the colour class.
        if (type == Info::ATTRIB_TYPE_COLOR) {
            break;
        }
        [[fallthrough]];
    case Info::ATTRIB_TYPE_POINT2:
    case Info::ATTRIB_TYPE_POINT3:
    case Info::ATTRIB_TYPE_MATRIX3:
    case Info::ATTRIB_TYPE_MATRIX4:
        if (auto* value = NiTypeCastTo<NiFloatsExtraData>(extra)) {
            // SetByType checks the array's length: a 3x3 matrix needs 36 bytes, so 8 floats, 32
            // bytes, give RESULT_NOTHING_TO_SET. Surplus floats are ignored.
            return SetByType(entry, type, value->GetArray(), value->GetSize() * 4, registers);
        }
        break;
    default:
        break;
    }
    return RESULT_INVALID_MAPPING;
}
