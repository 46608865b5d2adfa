// Operations over whole key arrays: the insert position, keys at both ends of a range, the copy of a
// range, and how owners stream an array.
#include "engine/animation/keys/AnimKeyOps.h"

#include "engine/animation/keys/EulerRotationKey.h"
#include "engine/main/object/NifStream.h"

namespace {

// The axis tracks of a Euler key are float arrays, so operations on them pass this content instead
// of Rotation.
constexpr AnimKeyContent FLOAT = AnimKeyContent::Float;

// The type alone does not decide it: with any other content, Euler names an empty slot, and the
// array must not be cast to EulerRotationKey.
bool IsEuler(AnimKeyContent content, AnimKeyType type)
{
    return content == AnimKeyContent::Rotation && type == AnimKeyType::Euler;
}

} // namespace

// Scans from the front and relies on ascending times. With keys at 0, 1 and 3, a time of 2 stops
// at the key at 3 and gives position 2, while 5 runs off the end and gives 3.
bool FindInsertPosition(float t, const AnimKey* keys, uint32_t count, uint32_t& position, uint8_t keySize)
{
    for (uint32_t i = 0;; ++i) {
        position = i;
        // Tested before the key is read, so an empty array gives position 0 and its pointer is not
        // touched.
        if (i == count) {
            return true;
        }
        const float time = GetKeyAt(keys, i, keySize)->m_fTime;
        if (time > t) {
            return true;
        }
        if (!(time < t)) {
            return false;  // equal, or not comparable
        }
    }
}

void InsertKeysAt(AnimKeyContent content, AnimKeyType type, AnimKey*& keys, uint32_t& count, float t0, float t1)
{
    if (IsEuler(content, type)) {
        if (count == 0 || !keys) {
            return;
        }
        auto& key = *static_cast<EulerRotationKey*>(keys);
        for (uint32_t axis = 0; axis < EulerRotationKey::AXIS_COUNT; ++axis) {
            // An empty axis stays empty. Inserting into it would create keys that hold only the
            // default value.
            if (key.m_auiNumKeys[axis] == 0) {
                continue;
            }
            // InsertKeysAt needs a reference to an AnimKey pointer, which a FloatKey pointer
            // cannot bind to, hence the local. It must be written back afterwards, since the old
            // array may have been deleted. The recursion goes one level deep because the content
            // is now Float.
            AnimKey* axisKeys = key.m_apkKeys[axis];
            InsertKeysAt(FLOAT, key.m_aeKeyType[axis], axisKeys, key.m_auiNumKeys[axis], t0, t1);
            key.m_apkKeys[axis] = static_cast<FloatKey*>(axisKeys);
            // Insertion shifts the indices, so the search hint starts again at the front.
            key.m_auiLastIdx[axis] = 0;
            key.m_aucKeySize[axis] = AnimKeyOps::KeySize(FLOAT, key.m_aeKeyType[axis]);
        }
        return;
    }
    // A lone key elsewhere does get both ends: a key at 2 with the range 0 to 1 becomes three keys
    // at 0, 1 and 2, all with the same value.
    if (count == 1 && keys && keys->m_fTime == t0) {
        return;
    }
    // The results can be ignored, because false leaves the array as it was. The second call works
    // on the array and count the first one may have replaced.
    AnimKeyOps::InsertKey(content, type, t0, keys, count);
    AnimKeyOps::InsertKey(content, type, t1, keys, count);
}

void CopyKeysInRange(AnimKeyContent content, AnimKeyType type, const AnimKey* keys, uint32_t count, float t0,
                     float t1, AnimKey*& outKeys, uint32_t& outCount)
{
    outKeys = nullptr;
    outCount = 0;
    if (count == 0 || !keys) {
        return;
    }
    if (IsEuler(content, type)) {
        const auto& source = *static_cast<const EulerRotationKey*>(keys);
        uint32_t counts[EulerRotationKey::AXIS_COUNT] = {};
        AnimKeyType types[EulerRotationKey::AXIS_COUNT] = {};
        FloatKey* arrays[EulerRotationKey::AXIS_COUNT] = {};
        for (uint32_t axis = 0; axis < EulerRotationKey::AXIS_COUNT; ++axis) {
            AnimKey* axisKeys = nullptr;
            types[axis] = source.m_aeKeyType[axis];
            // An axis without keys in the range comes back as null and 0 but keeps its type.
            CopyKeysInRange(FLOAT, types[axis], source.m_apkKeys[axis], source.m_auiNumKeys[axis], t0, t1, axisKeys,
                            counts[axis]);
            arrays[axis] = static_cast<FloatKey*>(axisKeys);
        }
        // One key is created even when all its axes turn out empty, so a Euler copy has a count of
        // 1 whenever the source has keys.
        outKeys = AnimKeyOps::CreateKeys(content, type, 1);
        outCount = 1;
        SetEulerAxes(*static_cast<EulerRotationKey*>(outKeys), counts, types, arrays);
        return;
    }
    const AnimKeyOps::Entry& entry = AnimKeyOps::GetEntry(content, type);
    const uint8_t size = AnimKeyOps::KeySize(content, type);
    if (!entry.m_pfnCreateKeys || !entry.m_pfnCopyKey) {
        return;
    }
    uint32_t first = count;
    uint32_t selected = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const float time = GetKeyAt(keys, i, size)->m_fTime;
        // Later keys cannot match, given ascending times. The selected keys are thus one unbroken
        // run, described by its first index and its length.
        if (time > t1) {
            break;
        }
        if (time >= t0) {
            first = selected == 0 ? i : first;
            ++selected;
        }
    }
    if (selected == 0) {
        return;
    }
    outKeys = entry.m_pfnCreateKeys(selected);
    for (uint32_t i = 0; i < selected; ++i) {
        AnimKey* copy = GetKeyAt(outKeys, i, size);
        entry.m_pfnCopyKey(copy, GetKeyAt(keys, first + i, size));
        // Keys at 0, 1, 2 and 3 with the range 1 to 2 give first = 1 and selected = 2, and the
        // copies end up at times 0 and 1. Tangents at the ends still reflect neighbours that were
        // not copied.
        copy->m_fTime -= t0;
    }
    outCount = selected;
}

bool LoadKeyArray(NifStream& stream, AnimKeyContent content, AnimKey*& keys, uint32_t& count, AnimKeyType& type,
                  uint8_t& keySize)
{
    keys = nullptr;
    count = 0;
    type = AnimKeyType::None;
    keySize = 0;
    uint32_t numKeys = 0;
    stream.Read(numKeys);
    if (stream.HasReadError()) {
        return false;
    }
    // No type word follows a count of 0. Reading one would consume the data that comes next.
    if (numKeys == 0) {
        return true;
    }
    uint32_t rawType = 0;
    stream.Read(rawType);
    if (stream.HasReadError()) {
        return false;
    }
    // The raw type is passed on unchecked; LoadKeysOfType tests it before any key is read.
    return LoadKeysOfType(stream, content, numKeys, static_cast<AnimKeyType>(rawType), keys, count, type, keySize);
}

bool LoadKeysOfType(NifStream& stream, AnimKeyContent content, uint32_t numKeys, AnimKeyType keyType,
                    AnimKey*& keys, uint32_t& count, AnimKeyType& type, uint8_t& keySize)
{
    keys = nullptr;
    count = 0;
    type = AnimKeyType::None;
    keySize = 0;
    // None has to be caught before the registration test, which it would pass for contents such as
    // Float, only to find no loader. No key bytes are consumed here.
    if (numKeys == 0 || keyType == AnimKeyType::None) {
        return true;  // a None array carries nothing, whatever its count says
    }
    if (!AnimKeyOps::IsRegistered(content, keyType)) {
        // Its bytes cannot be skipped: nothing says how long its keys are.
        stream.SetReadError("a key array names a key type that does not exist for its content.");
        return false;
    }
    AnimKey* loaded = AnimKeyOps::LoadKeys(content, keyType, stream, numKeys);
    // The count is not 0 at this point, so null means failure. DeleteKeys ignores null, which lets
    // one branch cover both cases.
    if (!loaded || stream.HasReadError()) {
        AnimKeyOps::DeleteKeys(content, keyType, loaded);
        return false;
    }
    const uint8_t size = AnimKeyOps::KeySize(content, keyType);
    // Runs only once the whole array is read, because tangents depend on the keys on either side.
    AnimKeyOps::FillDerived(content, keyType, loaded, numKeys, size);
    keys = loaded;
    count = numKeys;
    type = keyType;
    keySize = size;
    return true;
}

void SaveKeyArray(NifStream& stream, AnimKeyContent content, const AnimKey* keys, uint32_t count, AnimKeyType type)
{
    // Keys of a kind that cannot be saved are written as a count of 0, so the stream never names a
    // type without key data. Two Linear keys give the words 2 and 1, then the keys; an empty array
    // gives a single 0.
    const bool hasKeys = keys && count > 0 && AnimKeyOps::GetEntry(content, type).m_pfnSaveKeys;
    stream.Write(hasKeys ? count : 0u);
    if (hasKeys) {
        stream.Write(static_cast<uint32_t>(type));
        AnimKeyOps::SaveKeys(content, type, stream, keys, count);
    }
}
