// NSBConstantMap: its entries put into a renderer's constant map, the same for every renderer.
#include "engine/shaderlib/NSBConstantMap.h"

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiShaderInfo.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Map = NiShaderConstantMap;

// What every renderer's InsertEntry answers when the map took the entry.
constexpr uint32_t RESULT_SUCCESS = 0;

// The key the renderer's map sees: the text before the first "@@".
std::string CutKey(const char* key)
{
    // A null key becomes an empty string, since std::string cannot be built from null.
    std::string cut = key ? key : "";
    const size_t at = cut.find("@@");
    if (at != std::string::npos) {
        // For "Color@@1" the marker is found at 5, which leaves "Color". A key without the marker
        // passes unchanged.
        cut.resize(at);
    }
    return cut;
}

// The current value of an attribute as the bytes an attribute entry inserts. Strings and texture
// names give their characters without terminator; numbers keep stride 4; an array keeps its element
// size as stride; any other type gives no data.
class AttributeValue {
public:
    // Fetches the value by type and records where its bytes lie: in this object's own members, in
    // a heap block for arrays, or in text that the attribute hands out. The recorded pointer is
    // therefore good only while both this object and the attribute exist.
    explicit AttributeValue(const NiShaderAttributeInfo& attribute)
    {
        using Info = NiShaderAttributeInfo;
        switch (attribute.GetAttributeType()) {
        case Info::ATTRIB_TYPE_BOOL: {
            bool value = false;
            attribute.GetBool(value);
            m_aucBytes[0] = value ? 1 : 0;
            Use(m_aucBytes, 1, 1);
            break;
        }
        case Info::ATTRIB_TYPE_STRING: {
            const char* text = nullptr;
            attribute.GetString(text);
            UseText(text);
            break;
        }
        case Info::ATTRIB_TYPE_TEXTURE: {
            uint32_t slot = 0;
            const char* name = nullptr;
            // GetTexture delivers slot and name together; only the name goes into the entry.
            attribute.GetTexture(slot, name);
            UseText(name);
            break;
        }
        case Info::ATTRIB_TYPE_UNSIGNEDINT: {
            uint32_t value = 0;
            attribute.GetUnsignedInt(value);
            // Copies the bit pattern instead of converting to float: an integer 1 stays 0x00000001
            // and does not become 1.0f, which is 0x3F800000.
            std::memcpy(m_afFloats, &value, sizeof(value));
            UseFloats(1);
            break;
        }
        case Info::ATTRIB_TYPE_FLOAT:
            attribute.GetFloat(m_afFloats[0]);
            UseFloats(1);
            break;
        case Info::ATTRIB_TYPE_POINT2: {
            NiPoint2 value;
            attribute.GetPoint2(value);
            m_afFloats[0] = value.x;
            m_afFloats[1] = value.y;
            UseFloats(2);
            break;
        }
        case Info::ATTRIB_TYPE_POINT3: {
            NiPoint3 value;
            attribute.GetPoint3(value);
            m_afFloats[0] = value.x;
            m_afFloats[1] = value.y;
            m_afFloats[2] = value.z;
            UseFloats(3);
            break;
        }
        case Info::ATTRIB_TYPE_POINT4:
            attribute.GetPoint4(m_afFloats);
            UseFloats(4);
            break;
        case Info::ATTRIB_TYPE_MATRIX3: {
            NiMat3 value;
            attribute.GetMatrix3(value);
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // Packs the matrix row by row without padding, so row 1, column 2 lands at
                    // index 5 and the whole takes 36 bytes.
                    m_afFloats[row * 3 + column] = value.GetEntry(row, column);
                }
            }
            UseFloats(9);
            break;
        }
        case Info::ATTRIB_TYPE_MATRIX4:
            attribute.GetMatrix4(m_afFloats);
            UseFloats(16);
            break;
        case Info::ATTRIB_TYPE_COLOR: {
            NiColorRGBA value;
            attribute.GetColor(value);
            m_afFloats[0] = value.r;
            m_afFloats[1] = value.g;
            m_afFloats[2] = value.b;
            m_afFloats[3] = value.a;
            UseFloats(4);
            break;
        }
        case Info::ATTRIB_TYPE_ARRAY: {
            uint32_t elementType = 0;
            uint32_t elementSize = 0;
            uint32_t count = 0;
            attribute.GetArrayInfo(elementType, elementSize, count);
            const uint32_t bytes = elementSize * count;  // SetArray keeps this within 32 bits
            // An array of no bytes allocates nothing and ends up without data, like an unsupported
            // type.
            m_pvArray = bytes ? NiMemAlloc(bytes) : nullptr;
            // If the allocation or the fetch fails, size and data keep their initial zero and
            // null; a block already allocated is still freed by the destructor. Four elements of
            // 16 bytes give size 64 and stride 16.
            if (m_pvArray && attribute.GetArray(m_pvArray, bytes)) {
                Use(m_pvArray, bytes, elementSize);
            }
            break;
        }
        default:
            break;
        }
    }
    // Only the array case allocates; the other values lie in members or in the attribute's text,
    // which this object does not own.
    ~AttributeValue() { NiMemFree(m_pvArray); }
    // A copy would point into the members of the original and free the same array block a second
    // time.
    AttributeValue(const AttributeValue&) = delete;
    AttributeValue& operator=(const AttributeValue&) = delete;

    const void* GetData() const { return m_pvData; }
    uint32_t GetSize() const { return m_uiSize; }
    uint32_t GetStride() const { return m_uiStride; }

private:
    void Use(const void* data, uint32_t size, uint32_t stride)
    {
        m_pvData = data;
        m_uiSize = size;
        m_uiStride = stride;
    }
    // Three floats, for example, give size 12 and stride 4.
    void UseFloats(uint32_t count) { Use(m_afFloats, count * 4, 4); }
    void UseText(const char* text)
    {
        const uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
        // Empty text is recorded as null data of size 0, the same as null text.
        Use(length ? text : nullptr, length, 1);
    }

    // Sixteen floats is what the largest fixed-size case, the 4x4 matrix, fills completely.
    float m_afFloats[16] = {};
    unsigned char m_aucBytes[1] = {};
    void* m_pvArray = nullptr;
    const void* m_pvData = nullptr;
    uint32_t m_uiSize = 0;
    uint32_t m_uiStride = 0;
};

// Uses the full key throughout, because the registry knows the constant by that name. Each
// successful AddGlobalConstant is paired with one ReleaseGlobalConstant, whether or not the map
// takes the entry.
bool InsertGlobal(Map& target, const NiShaderConstantEntry& entry)
{
    const NiSharedString& key = entry.GetKey();
    // A constant of that name but another type stays as it is, and so does its registration count:
    // the entry fails instead of taking (and later dropping) a registration it never got.
    if (!NiShaderRegistry::AddGlobalConstant(key, entry.GetAttributeType(), entry.GetDataSize(), entry.GetData())) {
        return false;
    }
    const NiShaderGlobalConstant* global = NiShaderRegistry::FindByKey(key);
    bool inserted = false;
    if (global) {
        // An older registration of the same name may hold a smaller value: never promise the map
        // more bytes than the live buffer has.
        const uint32_t size = std::min(entry.GetDataSize(), global->GetDataSize());
        // The map gets the registry's buffer by reference, with 0 in place of the entry's extra.
        // If the entry declares 64 bytes and the live buffer has 16, the size passed is 16.
        inserted = target.InsertEntry(key, entry.GetFlags(), 0, entry.GetShaderRegister(), entry.GetRegisterCount(),
                                      entry.GetVariableName(), size, entry.GetDataStride(), global->GetData(),
                                      false) == RESULT_SUCCESS;
    }
    // Must follow the insertion: until the map has made its own registration, this one may be all
    // that keeps the buffer alive.
    NiShaderRegistry::ReleaseGlobalConstant(key);
    return inserted;
}

} // namespace

bool NSBConstantMap::InsertEntry(NiShaderConstantMap& target, const NiShaderConstantEntry& entry,
                                 const NiShaderInfo* info)
{
    switch (entry.GetKind()) {
    case Map::KIND_GLOBAL:
        return InsertGlobal(target, entry);
    case Map::KIND_ATTRIBUTE: {
        // The lookup uses the full key, suffix included; only the name given to the target is cut.
        // Without shader information an attribute entry always fails.
        const NiShaderAttributeInfo* attribute = info ? info->GetAttributeInfoByName(entry.GetKey()) : nullptr;
        if (!attribute) {
            return false;
        }
        // The value has to outlive the call below, as its data may lie inside it. It ends with
        // this block, which is why the target is told to copy.
        const AttributeValue value(*attribute);
        return target.InsertEntry(CutKey(entry.GetKey()).c_str(), entry.GetFlags(), entry.GetExtra(),
                                  entry.GetShaderRegister(), entry.GetRegisterCount(), entry.GetVariableName(),
                                  value.GetSize(), value.GetStride(), value.GetData(), true) == RESULT_SUCCESS;
    }
    default:
        // Copied: the binary shader built from this map may outlive the NSB shader and its entries.
        return target.InsertEntry(CutKey(entry.GetKey()).c_str(), entry.GetFlags(), entry.GetExtra(),
                                  entry.GetShaderRegister(), entry.GetRegisterCount(), entry.GetVariableName(),
                                  entry.GetDataSize(), entry.GetDataStride(), entry.GetData(),
                                  entry.GetData() != nullptr) == RESULT_SUCCESS;
    }
}

// Main entries go in before the platform's own, each list in its stored order. There is no result
// to check: a failed entry shows up only as a report.
void NSBConstantMap::InsertEntries(NiShaderConstantMap& target, uint32_t platform, const NiShaderInfo* info,
                                   const char* operation) const
{
    // A platform without a list yields null here and is skipped, so just the main entries are
    // inserted.
    for (const EntryList* list : {&m_kMain, FindPlatformList(platform)}) {
        if (!list) {
            continue;
        }
        for (NiTListIterator pos = list->entries.GetHeadPos(); pos;) {
            const NiShaderConstantEntry* entry = list->entries.GetNext(pos);
            if (!InsertEntry(target, *entry, info)) {
                // The report names the uncut key, so entries that differ only after "@@" can be
                // told apart.
                NiShaderRegistry::ReportError(1, 1,
                                              "* ERROR: %s\n"
                                              "    Failed processing of entry %s\n",
                                              operation ? operation : "",
                                              entry->GetKey().CStr() ? entry->GetKey().CStr() : "");
            }
        }
    }
}
