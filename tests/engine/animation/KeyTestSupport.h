#pragma once
// Key arrays for the tests: an owner that releases its array with the kind's DeleteKeys, arrays
// made from lists of keys, and a streamable class that holds one key array the way the library's
// data objects do (content, then count, type and keys), so arrays travel through real NIF files.

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/EulerRotationKey.h"
#include "engine/main/object/NiObject.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace test {

class OwnedKeys {
public:
    OwnedKeys(AnimKeyContent content, AnimKeyType type) : m_eContent(content), m_eType(type) {}
    // A new array holding copies of `keys` (any kind but Euler).
    template <class K>
    OwnedKeys(AnimKeyType type, std::initializer_list<K> keys) : m_eContent(K::CONTENT), m_eType(type)
    {
        m_uiCount = static_cast<uint32_t>(keys.size());
        m_pkKeys = AnimKeyOps::CreateKeys(m_eContent, m_eType, m_uiCount);
        uint32_t i = 0;
        for (const K& key : keys) {
            static_cast<K*>(m_pkKeys)[i++] = key;
        }
    }
    ~OwnedKeys() { AnimKeyOps::DeleteKeys(m_eContent, m_eType, m_pkKeys); }
    OwnedKeys(const OwnedKeys&) = delete;
    OwnedKeys& operator=(const OwnedKeys&) = delete;

    AnimKeyContent Content() const { return m_eContent; }
    AnimKeyType Type() const { return m_eType; }
    uint8_t Size() const { return AnimKeyOps::KeySize(m_eContent, m_eType); }
    AnimKey*& Keys() { return m_pkKeys; }
    uint32_t& Count() { return m_uiCount; }
    template <class K>
    K& At(uint32_t index) { return static_cast<K*>(m_pkKeys)[index]; }

    // Hands the array over (the caller releases it).
    AnimKey* Release()
    {
        AnimKey* keys = m_pkKeys;
        m_pkKeys = nullptr;
        m_uiCount = 0;
        return keys;
    }

private:
    AnimKeyContent m_eContent;
    AnimKeyType m_eType;
    AnimKey* m_pkKeys = nullptr;
    uint32_t m_uiCount = 0;
};

// Float key records made from (time, value) pairs.
FloatKey MakeFloatKey(float time, float value);
// A key record of any kind K holding a time and a value (every other field at its default).
template <class K>
K MakeKey(float time, const typename K::ValueType& value)
{
    K key;
    key.m_fTime = time;
    key.SetValue(value);
    return key;
}
// The rotation by `angle` radians about the z axis.
NiQuaternion RotationAboutZ(float angle);

// A new one-key Euler array; each axis takes a new array of the given linear (time, value) keys.
std::unique_ptr<OwnedKeys> MakeEulerKeys(std::initializer_list<FloatKey> x, std::initializer_list<FloatKey> y,
                         std::initializer_list<FloatKey> z);

// Holds one key array. Stream layout after the NiObject part: content u32, then the array as the
// library's owners stream it (count; type and keys when the count is not 0).
class TestKeyArrayObject : public NiObject {
    NI_DECLARE_STREAMABLE(TestKeyArrayObject)

public:
    ~TestKeyArrayObject() override;

    // Takes over the array (released with the kind's DeleteKeys).
    void TakeKeys(AnimKeyContent content, AnimKeyType type, AnimKey* keys, uint32_t count);

    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // Same content, type, count and key size, and every key pair equal under the kind's KeysEqual.
    bool IsEqualTo(const NiObject* other) const override;

    AnimKeyContent m_eContent = AnimKeyContent::Float;
    AnimKeyType m_eType = AnimKeyType::None;
    AnimKey* m_pkKeys = nullptr;
    uint32_t m_uiNumKeys = 0;
    uint8_t m_ucKeySize = 0;
};

} // namespace test
