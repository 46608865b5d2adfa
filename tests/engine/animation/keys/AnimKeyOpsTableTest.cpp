// The operation table: which kinds exist, their key sizes, which entries each has, and what the
// table answers for pairs that name no kind.
#include "KeyTestSupport.h"

#include "engine/animation/keys/BezierRotationKey.h"
#include "engine/animation/keys/ColorKey.h"
#include "engine/animation/keys/TcbRotationKey.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using C = AnimKeyContent;
using T = AnimKeyType;

// One expected row of the table. A pair with no row here is expected to be an empty slot, so this
// list also fixes which kinds must not exist.
struct KindCase {
    AnimKeyContent content;
    AnimKeyType type;
    uint8_t keySize;
};

// The size depends on the pointer width because the key holds one array pointer per axis. Going
// from 4 to 8 bytes adds 3 * 4 = 12, and rounding up to a multiple of 8 brings 72 to 88.
const uint8_t EULER_SIZE = sizeof(void*) == 4 ? 72 : 88;

// None rows have a size too, the same as the plain key of their content: 8 for Float, 16 for
// Position, 20 for Rotation. Text has no row at all, and Float and Position have none for Euler.
const std::vector<KindCase> KINDS = {
    {C::Float, T::None, 8},       {C::Float, T::Linear, 8},       {C::Float, T::Bezier, 16},
    {C::Float, T::Tcb, 28},       {C::Float, T::Step, 8},         {C::Position, T::None, 16},
    {C::Position, T::Linear, 16}, {C::Position, T::Bezier, 64},   {C::Position, T::Tcb, 76},
    {C::Position, T::Step, 16},   {C::Rotation, T::None, 20},     {C::Rotation, T::Linear, 20},
    {C::Rotation, T::Bezier, 36}, {C::Rotation, T::Tcb, 64},      {C::Rotation, T::Euler, EULER_SIZE},
    {C::Rotation, T::Step, 20},   {C::Color, T::None, 20},        {C::Color, T::Linear, 20},
    {C::Color, T::Step, 20},      {C::Bool, T::None, 8},          {C::Bool, T::Step, 8},
};

// A null result means the pair must be an empty slot. Otherwise the pointer refers into KINDS,
// which never changes, so it stays valid.
const KindCase* FindKind(AnimKeyContent content, AnimKeyType type)
{
    for (const KindCase& kind : KINDS) {
        if (kind.content == content && kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace

TEST(AnimKeyOps, TheTwentyOneKindsHaveTheirKeySizesAndEveryOtherSlotIsEmpty)
{
    // The rows add up as 5 Float, 5 Position, 6 Rotation, 3 Color and 2 Bool. Without this check,
    // a row lost from KINDS would just turn into an expectation of an empty slot.
    ASSERT_EQ(KINDS.size(), 21u);
    for (uint32_t c = 0; c < ANIM_KEY_CONTENT_COUNT; ++c) {
        for (uint32_t t = 0; t < ANIM_KEY_TYPE_COUNT; ++t) {
            const auto content = static_cast<AnimKeyContent>(c);
            const auto type = static_cast<AnimKeyType>(t);
            // Slots run content by content with six types each, so content 2 with type 3 is slot
            // 15. The literal 6 pins the row width separately from ANIM_KEY_TYPE_COUNT.
            EXPECT_EQ(AnimKeyOps::SlotIndex(content, type), c * 6 + t);
            const KindCase* kind = FindKind(content, type);
            // GetEntry returns a reference for empty slots as well. Such an entry is recognised by
            // its null function pointers.
            const AnimKeyOps::Entry& entry = AnimKeyOps::GetEntry(content, type);
            SCOPED_TRACE(testing::Message() << "content " << c << " type " << t);
            if (!kind) {
                EXPECT_FALSE(AnimKeyOps::IsRegistered(content, type));
                EXPECT_EQ(AnimKeyOps::KeySize(content, type), 0u);
                EXPECT_EQ(entry.m_pfnKeysEqual, nullptr);
                EXPECT_EQ(entry.m_pfnInterpolate, nullptr);
                EXPECT_EQ(entry.m_pfnLoadKeys, nullptr);
                continue;
            }
            EXPECT_TRUE(AnimKeyOps::IsRegistered(content, type));
            EXPECT_EQ(AnimKeyOps::KeySize(content, type), kind->keySize);
            EXPECT_NE(entry.m_pfnKeysEqual, nullptr);
            EXPECT_NE(entry.m_pfnInterpolate, nullptr);
            // A None kind can be compared and interpolated, but it has no array, so every
            // operation that loads, saves, copies, creates, deletes or inserts keys must be null
            // for it.
            const bool carriesKeys = type != T::None;
            EXPECT_EQ(entry.m_pfnLoadKeys != nullptr, carriesKeys);
            EXPECT_EQ(entry.m_pfnSaveKeys != nullptr, carriesKeys);
            EXPECT_EQ(entry.m_pfnCopyKey != nullptr, carriesKeys);
            EXPECT_EQ(entry.m_pfnCreateKeys != nullptr, carriesKeys);
            EXPECT_EQ(entry.m_pfnDeleteKeys != nullptr, carriesKeys);
            EXPECT_EQ(entry.m_pfnInsertKey != nullptr, carriesKeys);
            const bool position = content == C::Position;
            EXPECT_EQ(entry.m_pfnVelocityAt != nullptr, position);
            EXPECT_EQ(entry.m_pfnAccelerationAt != nullptr, position);
            EXPECT_EQ(entry.m_pfnMaxCurvature != nullptr, position);
            // Linear and Step positions have the motion functions above but store nothing that has
            // to be computed from neighbouring keys, so only the two curved types count here.
            const bool cubic = content == C::Position && (type == T::Bezier || type == T::Tcb);
            // Every rotation kind has a fill step, even None, Linear and Step. Float Bezier has
            // none because its tangents are stored in the stream, while Float Tcb has to derive
            // them.
            const bool derives = content == C::Rotation || cubic || (content == C::Float && type == T::Tcb);
            EXPECT_EQ(entry.m_pfnFillDerived != nullptr, derives);
        }
    }
}

TEST(AnimKeyOps, PairsOutsideTheTableNameNoKind)
{
    // Both indexes need their own range check. For {0, 6} the formula gives 0 * 6 + 6 = 6, which
    // is a valid slot but belongs to content 1 with type 0.
    const std::vector<std::pair<uint32_t, uint32_t>> outside = {{0, 6}, {2, 1000}, {6, 1}, {0xFFFFFFFFu, 0}};
    for (const auto& [c, t] : outside) {
        const auto content = static_cast<AnimKeyContent>(c);
        const auto type = static_cast<AnimKeyType>(t);
        // SLOT_COUNT is one past the last slot and serves as the answer for "no slot", so a caller
        // must compare against it before indexing.
        EXPECT_EQ(AnimKeyOps::SlotIndex(content, type), AnimKeyOps::SLOT_COUNT) << c << "/" << t;
        EXPECT_FALSE(AnimKeyOps::IsRegistered(content, type));
        EXPECT_EQ(AnimKeyOps::KeySize(content, type), 0u);
        EXPECT_EQ(AnimKeyOps::CreateKeys(content, type, 3), nullptr);
        AnimKey* keys = nullptr;
        uint32_t count = 0;
        EXPECT_FALSE(AnimKeyOps::InsertKey(content, type, 1.0f, keys, count));
    }
}

TEST(AnimKeyOps, CreatedArraysCarryTheirCountAndStartEmpty)
{
    test::OwnedKeys rotations(AnimKeyContent::Rotation, AnimKeyType::Tcb);
    rotations.Keys() = AnimKeyOps::CreateKeys(C::Rotation, T::Tcb, 3);
    rotations.Count() = 3;
    EXPECT_EQ(NiArrayCount(static_cast<TcbRotationKey*>(rotations.Keys())), 3u) << "the count word before the keys";
    for (uint32_t i = 0; i < 3; ++i) {
        const auto& key = rotations.At<TcbRotationKey>(i);
        // All four components are zero, which differs from the identity rotation, whose w is 1.
        EXPECT_EQ(key.m_kQuat, NiQuaternion(0, 0, 0, 0)) << "a new rotation key holds no rotation";
        EXPECT_EQ(key.m_kA, NiQuaternion(0, 0, 0, 0));
    }

    test::OwnedKeys colors(AnimKeyContent::Color, AnimKeyType::Step);
    colors.Keys() = AnimKeyOps::CreateKeys(C::Color, T::Step, 2);
    // The last element is checked, which shows that initialisation reaches past the first key.
    EXPECT_EQ(colors.At<ColorKey>(1).m_kColor, NiColorRGBA(0, 0, 0, 0));

    test::OwnedKeys euler(AnimKeyContent::Rotation, AnimKeyType::Euler);
    euler.Keys() = AnimKeyOps::CreateKeys(C::Rotation, T::Euler, 1);
    const auto& key = euler.At<EulerRotationKey>(0);
    // An axis without a track is described by all of these fields together: no keys, type None,
    // size 0 and a null array.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(key.m_auiNumKeys[axis], 0u);
        EXPECT_EQ(key.m_aeKeyType[axis], T::None);
        EXPECT_EQ(key.m_aucKeySize[axis], 0u);
        EXPECT_EQ(key.m_apkKeys[axis], nullptr);
        EXPECT_EQ(key.m_auiLastIdx[axis], 0u);
    }

    EXPECT_EQ(AnimKeyOps::CreateKeys(C::Float, T::None, 4), nullptr) << "a None kind creates no array";
    AnimKeyOps::DeleteKeys(C::Float, T::Linear, nullptr);  // ignored
}

TEST(AnimKeyOps, KeysEqualComparesTheFieldsOfItsKind)
{
    BezierRotationKey a;
    a.m_fTime = 1;
    a.m_kQuat = NiQuaternion(1, 0, 0, 0);
    // The copy differs from the first key only by the field changed below, so a changed answer can
    // come from that field alone.
    BezierRotationKey b = a;
    EXPECT_TRUE(AnimKeyOps::KeysEqual(C::Rotation, T::Bezier, &a, &b));
    b.m_kIntermediate.m_fW = 0.5f;
    EXPECT_FALSE(AnimKeyOps::KeysEqual(C::Rotation, T::Bezier, &a, &b)) << "Bezier compares the intermediate";
    // The type argument selects the comparison, not the class of the objects. The same two keys
    // are unequal as Bezier and equal as Linear.
    EXPECT_TRUE(AnimKeyOps::KeysEqual(C::Rotation, T::Linear, &a, &b)) << "Linear compares time and quaternion";
    EXPECT_FALSE(AnimKeyOps::KeysEqual(C::Text, T::Linear, &a, &b)) << "no kind, no equality";
}
