/*
 * Keeps up to three separate float tracks of angles inside one rotation key and turns them into a
 * quaternion at a given time. Work on the tracks goes through AnimKeyOps with the float content
 * and the axis's own type, so the axes may differ in key type, count and size. Evaluation looks up
 * each angle with that axis's hint and then combines the three; it writes the hints even on a
 * const key, so two threads must not evaluate the same key at once. ClearEulerAxes is the common
 * release step for destruction, copying and setting.
 */
#include "engine/animation/keys/EulerRotationKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cmath>

namespace {

// Files older than this begin every Euler key with an unused word.
constexpr uint32_t NIF_VERSION_EULER_UNPADDED = NifPackVersion(10, 1, 0, 104);
// Each version part takes one byte: 10, 1, 0, 104 become 0A, 01, 00, 68, so a plain integer
// comparison puts versions in order.
static_assert(NIF_VERSION_EULER_UNPADDED == 0x0A010068u);

constexpr AnimKeyContent FLOAT = AnimKeyContent::Float;

EulerRotationKey& EulerAt(AnimKey* keys, uint32_t index)
{
    // Steps by the size of the class, not by a key size passed in, so the array must really
    // consist of EulerRotationKey objects.
    return static_cast<EulerRotationKey*>(keys)[index];
}

const EulerRotationKey& EulerAt(const AnimKey* keys, uint32_t index)
{
    return static_cast<const EulerRotationKey*>(keys)[index];
}

uint8_t AxisKeySize(uint32_t count, AnimKeyType type)
{
    // An axis without keys may have type None, so its size is set to 0 without asking the
    // operation table.
    return count ? AnimKeyOps::KeySize(FLOAT, type) : 0;
}

// One key's axes from the stream; false (read error set) when the stream cannot hold them.
bool LoadAxes(NifStream& stream, EulerRotationKey& key)
{
    // The word has to be consumed, or it would be taken for the key count of the X axis.
    if (stream.GetFileVersion() < NIF_VERSION_EULER_UNPADDED) {
        uint32_t unused = 0;
        stream.Read(unused);
    }
    for (uint32_t axis = 0; axis < EulerRotationKey::AXIS_COUNT; ++axis) {
        uint32_t count = 0;
        stream.Read(count);
        // Tested before the count is used: after a failed read a count still at 0 would pass for
        // an empty axis.
        if (stream.HasReadError()) {
            return false;
        }
        // An empty axis has no type word in the stream, which matches what SaveKeys writes.
        if (count == 0) {
            continue;
        }
        uint32_t rawType = 0;
        stream.Read(rawType);
        if (stream.HasReadError()) {
            return false;
        }
        const auto type = static_cast<AnimKeyType>(rawType);
        if (type == AnimKeyType::None) {
            continue;  // no keys and no bytes: the axis stays empty
        }
        if (!AnimKeyOps::IsRegistered(FLOAT, type)) {
            stream.SetReadError("an Euler axis names a float key type that does not exist.");
            return false;
        }
        AnimKey* axisKeys = AnimKeyOps::LoadKeys(FLOAT, type, stream, count);
        if (!axisKeys) {
            return false;
        }
        // The axis is filled in only once its keys have loaded, so a key abandoned halfway holds
        // complete axes and empty ones, and can be released normally.
        key.m_auiNumKeys[axis] = count;
        key.m_aeKeyType[axis] = type;
        key.m_aucKeySize[axis] = AnimKeyOps::KeySize(FLOAT, type);
        key.m_apkKeys[axis] = static_cast<FloatKey*>(axisKeys);
    }
    return true;
}

} // namespace

EulerRotationKey::~EulerRotationKey()
{
    ClearEulerAxes(*this);
}

bool EulerRotationKey::Equals(const EulerRotationKey& other) const
{
    for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
        const uint32_t count = m_auiNumKeys[axis];
        const AnimKeyType type = m_aeKeyType[axis];
        const uint8_t size = m_aucKeySize[axis];
        // Once count, type and size agree, one size can step through both arrays. Hints are not
        // compared, so evaluating a key does not make it unequal to another.
        if (count != other.m_auiNumKeys[axis] || type != other.m_aeKeyType[axis] ||
            size != other.m_aucKeySize[axis]) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (!AnimKeyOps::KeysEqual(FLOAT, type, GetKeyAt(m_apkKeys[axis], i, size),
                                       GetKeyAt(other.m_apkKeys[axis], i, size))) {
                return false;
            }
        }
    }
    return true;
}

AnimKey* EulerRotationKey::LoadKeys(NifStream& stream, uint32_t count)
{
    // Tested before the allocation: a key takes at least 12 bytes, so a count of 10 needs 120
    // bytes in the stream.
    if (count == 0 || !stream.CheckCount(count, STREAM_SIZE)) {
        return nullptr;
    }
    EulerRotationKey* keys = NiNewArray<EulerRotationKey>(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!LoadAxes(stream, keys[i])) {
            // One bad key drops the whole array, including the axes loaded so far; the caller gets
            // all the keys or null.
            NiDeleteArray(keys);
            return nullptr;
        }
    }
    return keys;
}

void EulerRotationKey::SaveKeys(NifStream& stream, const AnimKey* keys, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const EulerRotationKey& key = EulerAt(keys, i);
        for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
            // An axis without an array is written as count 0, so no type or keys follow it and the
            // reader stays in step.
            const uint32_t axisCount = key.m_apkKeys[axis] ? key.m_auiNumKeys[axis] : 0;
            stream.Write(axisCount);
            if (axisCount > 0) {
                stream.Write(static_cast<uint32_t>(key.m_aeKeyType[axis]));
                AnimKeyOps::SaveKeys(FLOAT, key.m_aeKeyType[axis], stream, key.m_apkKeys[axis], axisCount);
            }
        }
    }
}

void EulerRotationKey::CopyKey(AnimKey* destination, const AnimKey* source)
{
    auto& to = *static_cast<EulerRotationKey*>(destination);
    const auto& from = *static_cast<const EulerRotationKey*>(source);
    // Releases the destination's arrays before the source is read, so the two must be different
    // keys; copying a key onto itself would empty it.
    ClearEulerAxes(to);
    for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
        const uint32_t count = from.m_auiNumKeys[axis];
        const AnimKeyType type = from.m_aeKeyType[axis];
        const uint8_t size = from.m_aucKeySize[axis];
        to.m_auiNumKeys[axis] = count;
        to.m_aeKeyType[axis] = type;
        to.m_aucKeySize[axis] = size;
        AnimKey* copies = AnimKeyOps::CreateKeys(FLOAT, type, count);
        for (uint32_t i = 0; copies && i < count; ++i) {
            AnimKeyOps::CopyKey(FLOAT, type, GetKeyAt(copies, i, size), GetKeyAt(from.m_apkKeys[axis], i, size));
        }
        to.m_apkKeys[axis] = static_cast<FloatKey*>(copies);
    }
}

bool EulerRotationKey::KeysEqual(const AnimKey* a, const AnimKey* b)
{
    return static_cast<const EulerRotationKey*>(a)->Equals(*static_cast<const EulerRotationKey*>(b));
}

void EulerRotationKey::FillDerived(AnimKey* keys, uint32_t count, uint8_t)
{
    for (uint32_t i = 0; i < count; ++i) {
        EulerRotationKey& key = EulerAt(keys, i);
        for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
            if (key.m_apkKeys[axis]) {
                // The axis's own key size is passed on, since the size given for the Euler array
                // does not describe the float keys.
                AnimKeyOps::FillDerived(FLOAT, key.m_aeKeyType[axis], key.m_apkKeys[axis], key.m_auiNumKeys[axis],
                                        key.m_aucKeySize[axis]);
            }
        }
    }
}

bool EulerRotationKey::InsertKey(float time, AnimKey*& keys, uint32_t& count)
{
    // A key made here has three empty axes, which the loop then skips, so the call returns false
    // although the array and count have changed.
    if (count == 0) {
        keys = NiNewArray<EulerRotationKey>(1);
        count = 1;
    }
    EulerRotationKey& key = EulerAt(keys, 0);
    bool inserted = false;
    for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
        if (key.m_auiNumKeys[axis] == 0) {
            continue;
        }
        // The insertion takes the pointer by reference and may replace the array, so it works on a
        // local AnimKey pointer that is written back whether or not a key was inserted.
        AnimKey* axisKeys = key.m_apkKeys[axis];
        if (AnimKeyOps::InsertKey(FLOAT, key.m_aeKeyType[axis], time, axisKeys, key.m_auiNumKeys[axis])) {
            inserted = true;
        }
        key.m_apkKeys[axis] = static_cast<FloatKey*>(axisKeys);
        // An insertion can shift the indices, so the next lookup starts again from the beginning.
        key.m_auiLastIdx[axis] = 0;
    }
    return inserted;
}

void EulerRotationKey::Interpolate(float time, const AnimKey* left, const AnimKey*, void* value)
{
    *static_cast<NiQuaternion*>(value) = EulerToQuaternion(time, *static_cast<const EulerRotationKey*>(left));
}

NiQuaternion EulerToQuaternion(float t, const EulerRotationKey& key)
{
    // Angles start at 0, so an axis without keys adds no rotation.
    float angle[EulerRotationKey::AXIS_COUNT] = {};
    for (uint32_t axis = 0; axis < EulerRotationKey::AXIS_COUNT; ++axis) {
        if (key.m_auiNumKeys[axis] > 0) {
            angle[axis] = FloatKey::KeyValueAtWithHint(t, key.m_apkKeys[axis], key.m_aeKeyType[axis],
                                                       key.m_auiNumKeys[axis], key.m_auiLastIdx[axis],
                                                       key.m_aucKeySize[axis]);
        }
    }
    // A quaternion holds the sine and cosine of half the rotation angle.
    const float cx = std::cos(angle[0] * 0.5f);
    const float sx = std::sin(angle[0] * 0.5f);
    const float cy = std::cos(angle[1] * 0.5f);
    const float sy = std::sin(angle[1] * 0.5f);
    const float cz = std::cos(angle[2] * 0.5f);
    const float sz = std::sin(angle[2] * 0.5f);
    // Written out in the order w, x, y, z. With 90 degrees about X alone, cx and sx are about
    // 0.707, cy and cz are 1, sy and sz are 0, and the result is (0.707, 0.707, 0, 0).
    return {cz * cy * cx + sz * sy * sx, cz * cy * sx - sz * sy * cx, cz * sy * cx + cy * sz * sx,
            cy * sz * cx - cz * sy * sx};
}

void ClearEulerAxes(EulerRotationKey& key)
{
    for (uint32_t axis = 0; axis < EulerRotationKey::AXIS_COUNT; ++axis) {
        // The type selects how the array is released, so this must come before the type is reset.
        AnimKeyOps::DeleteKeys(FLOAT, key.m_aeKeyType[axis], key.m_apkKeys[axis]);
        key.m_auiNumKeys[axis] = 0;
        key.m_aeKeyType[axis] = AnimKeyType::None;
        key.m_apkKeys[axis] = nullptr;
    }
}

void SetEulerAxes(EulerRotationKey& key, const uint32_t counts[3], const AnimKeyType types[3],
                  FloatKey* const arrays[3])
{
    // Whatever the key held is released here, so the arrays passed in must not be ones it already
    // owns.
    ClearEulerAxes(key);
    for (uint32_t axis = 0; axis < EulerRotationKey::AXIS_COUNT; ++axis) {
        key.m_auiNumKeys[axis] = counts[axis];
        key.m_aeKeyType[axis] = types[axis];
        key.m_apkKeys[axis] = arrays[axis];
        key.m_auiLastIdx[axis] = 0;
        key.m_aucKeySize[axis] = AxisKeySize(counts[axis], types[axis]);
    }
}
