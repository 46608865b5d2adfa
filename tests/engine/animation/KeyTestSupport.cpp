/*
 * Builds key records and arrays, and carries one array through saving, loading and comparison.
 * Content and type together select the record kind, so they must stay in step with the array
 * pointer from creation to DeleteKeys. Arrays change hands as raw pointers, and the giver has to
 * let go.
 */
#include "KeyTestSupport.h"

#include "engine/main/object/NifStream.h"

#include <cmath>

namespace test {

NI_IMPLEMENT_RTTI(TestKeyArrayObject, NiObject);

FloatKey MakeFloatKey(float time, float value)
{
    FloatKey key;
    key.m_fTime = time;
    key.m_fValue = value;
    return key;
}

NiQuaternion RotationAboutZ(float angle)
{
    // The scalar part comes first and uses the half angle: a turn of pi gives about (0, 0, 0, 1).
    return NiQuaternion(std::cos(angle / 2.0f), 0.0f, 0.0f, std::sin(angle / 2.0f));
}

std::unique_ptr<OwnedKeys> MakeEulerKeys(std::initializer_list<FloatKey> x, std::initializer_list<FloatKey> y,
                         std::initializer_list<FloatKey> z)
{
    auto owned = std::make_unique<OwnedKeys>(AnimKeyContent::Rotation, AnimKeyType::Euler);
    // Keys() returns a reference to the owner's pointer, so the new array belongs to owned at
    // once.
    owned->Keys() = AnimKeyOps::CreateKeys(AnimKeyContent::Rotation, AnimKeyType::Euler, 1);
    owned->Count() = 1;
    uint32_t counts[3] = {};
    AnimKeyType types[3] = {};
    FloatKey* arrays[3] = {};
    const std::initializer_list<FloatKey>* axes[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis) {
        // An empty axis keeps count 0 and a null array. With two x keys, no y and one z, counts
        // becomes {2, 0, 1}.
        if (axes[axis]->size() == 0) {
            continue;
        }
        OwnedKeys track(AnimKeyType::Linear, *axes[axis]);
        counts[axis] = track.Count();
        types[axis] = AnimKeyType::Linear;
        // Release empties track, so its destructor at the end of this pass does not delete the
        // array.
        arrays[axis] = static_cast<FloatKey*>(track.Release());
    }
    SetEulerAxes(owned->At<EulerRotationKey>(0), counts, types, arrays);
    return owned;
}

TestKeyArrayObject::~TestKeyArrayObject()
{
    AnimKeyOps::DeleteKeys(m_eContent, m_eType, m_pkKeys);
}

void TestKeyArrayObject::TakeKeys(AnimKeyContent content, AnimKeyType type, AnimKey* keys, uint32_t count)
{
    // Runs while the fields still describe the old array. The incoming array must therefore not be
    // the one already held.
    AnimKeyOps::DeleteKeys(m_eContent, m_eType, m_pkKeys);
    m_eContent = content;
    m_eType = type;
    m_pkKeys = keys;
    m_uiNumKeys = count;
    m_ucKeySize = AnimKeyOps::KeySize(content, type);
}

void TestKeyArrayObject::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    uint32_t content = 0;
    stream.Read(content);
    m_eContent = static_cast<AnimKeyContent>(content);
    // Needs the content read just above to know which records follow.
    LoadKeyArray(stream, m_eContent, m_pkKeys, m_uiNumKeys, m_eType, m_ucKeySize);
}

void TestKeyArrayObject::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(static_cast<uint32_t>(m_eContent));
    SaveKeyArray(stream, m_eContent, m_pkKeys, m_uiNumKeys, m_eType);
}

bool TestKeyArrayObject::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* keys = static_cast<const TestKeyArrayObject*>(other);
    if (keys->m_eContent != m_eContent || keys->m_eType != m_eType || keys->m_uiNumKeys != m_uiNumKeys ||
        keys->m_ucKeySize != m_ucKeySize) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiNumKeys; ++i) {
        // One key size steps through both arrays, which is valid because the sizes were compared
        // first.
        if (!AnimKeyOps::KeysEqual(m_eContent, m_eType, GetKeyAt(m_pkKeys, i, m_ucKeySize),
                                   GetKeyAt(keys->m_pkKeys, i, m_ucKeySize))) {
            return false;
        }
    }
    return true;
}

} // namespace test
