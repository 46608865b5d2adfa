/*
 * Holds the keys in one array and walks it in order for loading, registering, saving, comparing
 * and listing. Saving takes two passes: RegisterForSave puts the texts into the stream's string
 * table, and SaveToStream then writes the count and the keys that refer to it. The fields of a key
 * are read and written by NiTextKey itself.
 */
#include "engine/animation/sequences/NiTextKeyExtraData.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiTextKeyExtraData, NiExtraData);

namespace {

// Each key takes its time and at least a 4-byte text field (length or string-table index).
constexpr uint32_t MIN_KEY_BYTES = 8;

// `a`, the separator and `b` joined into a new NiMemAlloc text.
char* JoinDebugTexts(const char* a, const char* separator, const char* b)
{
    // The extra byte is for the terminator; the copies below rely on this exact size.
    const size_t size = std::strlen(a) + std::strlen(separator) + std::strlen(b) + 1;
    auto* text = static_cast<char*>(NiMemAlloc(size));
    std::strcpy(text, a);
    std::strcat(text, separator);
    std::strcat(text, b);
    return text;
}

} // namespace

NiTextKeyExtraData::~NiTextKeyExtraData() = default;

NiObject* NiTextKeyExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTextKeyExtraData();
    CopyMembers(copy, context);
    copy->m_kKeys = m_kKeys;  // the same handles, one more reference each
    return copy;
}

void NiTextKeyExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    uint32_t count = 0;
    // At 8 bytes a key, a count of 3 needs at least 24 bytes, so an oversized count is refused
    // before the array is allocated.
    if (!stream.ReadCount(count, MIN_KEY_BYTES) || count == 0) {
        return;
    }
    // Replaces earlier keys, then each one is filled in place.
    m_kKeys.assign(count, NiTextKey());
    for (NiTextKey& key : m_kKeys) {
        key.LoadTextKey(stream);
    }
}

bool NiTextKeyExtraData::RegisterForSave(NifStream& stream)
{
    // When the base answers false, no key text is registered.
    if (!NiExtraData::RegisterForSave(stream)) {
        return false;
    }
    for (const NiTextKey& key : m_kKeys) {
        key.RegisterTextForSave(stream);
    }
    return true;
}

void NiTextKeyExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.Write(GetNumKeys());
    for (const NiTextKey& key : m_kKeys) {
        key.SaveTextKey(stream);
    }
}

bool NiTextKeyExtraData::IsEqualTo(const NiObject* other) const
{
    // Has to come first: the cast below relies on the base test having settled the type.
    if (!NiExtraData::IsEqualTo(other)) {
        return false;
    }
    const auto& keys = static_cast<const NiTextKeyExtraData*>(other)->m_kKeys;
    if (keys.size() != m_kKeys.size()) {
        return false;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        // Times are compared exactly, so a NaN time makes even an object unequal to itself.
        if (keys[i].GetTime() != m_kKeys[i].GetTime() || keys[i].GetText() != m_kKeys[i].GetText()) {
            return false;
        }
    }
    return true;
}

void NiTextKeyExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiNumKeys", GetNumKeys()));
    for (const NiTextKey& key : m_kKeys) {
        char* time = DebugStringFloat("Time", key.GetTime());
        char* text = DebugStringText("Text", key.GetText().CStr());
        // Built from the two texts above, which must live until this join; all three are freed
        // once the final line has been made.
        char* both = JoinDebugTexts(time, " : ", text);
        strings.Add(DebugStringText("TextKey", both));
        NiMemFree(both);
        NiMemFree(text);
        NiMemFree(time);
    }
}
