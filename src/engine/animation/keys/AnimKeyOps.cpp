// The key operation table: the 21 key kinds and their entries, fixed at compile time.
#include "engine/animation/keys/AnimKeyOps.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/animation/keys/BezierFloatKey.h"
#include "engine/animation/keys/BezierPositionKey.h"
#include "engine/animation/keys/BezierRotationKey.h"
#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/keys/ColorKey.h"
#include "engine/animation/keys/EulerRotationKey.h"
#include "engine/animation/keys/TcbFloatKey.h"
#include "engine/animation/keys/TcbPositionKey.h"
#include "engine/animation/keys/TcbRotationKey.h"

namespace {

using Entry = AnimKeyOps::Entry;
using Type = AnimKeyType;

// Key size 0 is the mark of a kind that does not exist. The entries cannot serve as that mark: the
// None kinds exist, yet their load, save, copy, create and delete are null.
struct Slot {
    Entry m_kEntry;
    uint8_t m_ucKeySize;
};

// Value-initialised, so each function pointer is null and the size is 0. It fills the gaps in
// SLOTS and is also what SlotOf returns by reference for a pair outside the table, which is why it
// has to be an object with static lifetime.
constexpr Slot EMPTY = {};

// A kind without keys in streams: it compares, interpolates and (rotations) fixes signs, nothing else.
template <class K>
constexpr Slot NoneKind(AnimKeyOps::InterpolateFunction interpolate, AnimKeyOps::FillDerivedFunction fill = nullptr,
                        AnimKeyOps::DerivativeFunction velocity = nullptr,
                        AnimKeyOps::DerivativeFunction acceleration = nullptr,
                        AnimKeyOps::MaxCurvatureFunction curvature = nullptr)
{
    // The initialisers are positional and follow the member order of Entry: the five nulls are
    // load to delete, and the null after fill is insert. Velocity and acceleration share one
    // function type, so the compiler would accept them swapped. Inside braces sizeof(K) may not
    // narrow, so a record of more than 255 bytes stops the build instead of losing part of its
    // stride.
    return {{nullptr, nullptr, nullptr, nullptr, nullptr, &anim_key::KeysEqual<K>, fill, nullptr, interpolate, velocity,
             acceleration, curvature},
            sizeof(K)};
}

// A kind that carries keys: the generic array entries of its record, and the given maths.
template <class K, AnimKeyType TYPE>
constexpr Slot KeyKind(AnimKeyOps::InterpolateFunction interpolate, AnimKeyOps::FillDerivedFunction fill = nullptr,
                       AnimKeyOps::DerivativeFunction velocity = nullptr,
                       AnimKeyOps::DerivativeFunction acceleration = nullptr,
                       AnimKeyOps::MaxCurvatureFunction curvature = nullptr)
{
    // TYPE has to match the slot the result is placed in. FloatKey serves both Linear and Step,
    // and only TYPE tells InsertKey which interpolation gives the new key its value and which
    // derived fields to refill afterwards.
    return {{&anim_key::LoadKeys<K>, &anim_key::SaveKeys<K>, &anim_key::CopyKey<K>, &anim_key::CreateKeys<K>,
             &anim_key::DeleteKeys<K>, &anim_key::KeysEqual<K>, fill, &anim_key::InsertKey<K, TYPE>, interpolate,
             velocity, acceleration, curvature},
            sizeof(K)};
}

// A Euler record holds a separate float array per axis, so load, save, copy, comparison and
// insertion go to its own functions; only creating and deleting the outer array are generic. The
// derivative and curvature entries stay null, as for the other rotation kinds.
constexpr Slot EULER = {{&EulerRotationKey::LoadKeys, &EulerRotationKey::SaveKeys, &EulerRotationKey::CopyKey,
                         &anim_key::CreateKeys<EulerRotationKey>, &anim_key::DeleteKeys<EulerRotationKey>,
                         &EulerRotationKey::KeysEqual, &EulerRotationKey::FillDerived, &EulerRotationKey::InsertKey,
                         &EulerRotationKey::Interpolate, nullptr, nullptr, nullptr},
                        sizeof(EulerRotationKey)};

// In slot order: content * 6 + type, types None, Linear, Bezier, Tcb, Euler, Step.
constexpr Slot SLOTS[AnimKeyOps::SLOT_COUNT] = {
    // Float
    NoneKind<FloatKey>(&FloatKey::InterpolateNone),
    KeyKind<FloatKey, Type::Linear>(&FloatKey::InterpolateLinear),
    KeyKind<BezierFloatKey, Type::Bezier>(&BezierFloatKey::Interpolate),
    KeyKind<TcbFloatKey, Type::Tcb>(&TcbFloatKey::Interpolate, &TcbFloatKey::FillDerived),
    EMPTY,
    KeyKind<FloatKey, Type::Step>(&FloatKey::InterpolateStep),
    // Position
    NoneKind<PositionKey>(&PositionKey::InterpolateNone, nullptr, &PositionKey::VelocityNone,
                          &PositionKey::AccelerationZero, &PositionKey::MaxCurvatureZero),
    KeyKind<PositionKey, Type::Linear>(&PositionKey::InterpolateLinear, nullptr, &PositionKey::VelocityLinear,
                                       &PositionKey::AccelerationZero, &PositionKey::MaxCurvatureZero),
    KeyKind<BezierPositionKey, Type::Bezier>(&BezierPositionKey::Interpolate, &BezierPositionKey::FillDerived,
                                             &BezierPositionKey::VelocityAt, &BezierPositionKey::AccelerationAt,
                                             &BezierPositionKey::MaxCurvature),
    KeyKind<TcbPositionKey, Type::Tcb>(&TcbPositionKey::Interpolate, &TcbPositionKey::FillDerived,
                                       &TcbPositionKey::VelocityAt, &TcbPositionKey::AccelerationAt,
                                       &TcbPositionKey::MaxCurvature),
    EMPTY,
    KeyKind<PositionKey, Type::Step>(&PositionKey::InterpolateStep, nullptr, &PositionKey::VelocityStep,
                                     &PositionKey::AccelerationZero, &PositionKey::MaxCurvatureZero),
    // Rotation
    NoneKind<RotationKey>(&RotationKey::InterpolateNone, &RotationSignFix),
    KeyKind<RotationKey, Type::Linear>(&RotationKey::InterpolateLinear, &RotationSignFix),
    KeyKind<BezierRotationKey, Type::Bezier>(&BezierRotationKey::Interpolate, &BezierRotationKey::FillDerived),
    KeyKind<TcbRotationKey, Type::Tcb>(&TcbRotationKey::Interpolate, &TcbRotationKey::FillDerived),
    EULER,
    KeyKind<RotationKey, Type::Step>(&RotationKey::InterpolateStep, &RotationSignFix),
    // Color
    NoneKind<ColorKey>(&ColorKey::InterpolateNone),
    KeyKind<ColorKey, Type::Linear>(&ColorKey::InterpolateLinear),
    EMPTY,
    EMPTY,
    EMPTY,
    KeyKind<ColorKey, Type::Step>(&ColorKey::InterpolateStep),
    // Text: no kinds
    EMPTY,
    EMPTY,
    EMPTY,
    EMPTY,
    EMPTY,
    EMPTY,
    // Bool
    NoneKind<BoolKey>(&BoolKey::InterpolateNone),
    EMPTY,
    EMPTY,
    EMPTY,
    EMPTY,
    KeyKind<BoolKey, Type::Step>(&BoolKey::InterpolateStep),
};

// Runs at compile time and counts slots by their size: 5 float, 5 position, 6 rotation, 3 color, 0
// text and 2 bool kinds make 21.
constexpr uint32_t CountRegistered()
{
    uint32_t count = 0;
    for (const Slot& slot : SLOTS) {
        count += slot.m_ucKeySize != 0 ? 1 : 0;
    }
    return count;
}
// Initialisers left off the end of SLOTS would silently become zeros, and a lost kind shows up
// here as a lower count. The sum does not depend on order, so the position of each row must be
// kept by hand. Adding a kind means raising the number.
static_assert(CountRegistered() == 21, "21 key kinds exist");

// Both possible results are constants with static lifetime, so the reference stays valid for the
// whole run.
const Slot& SlotOf(AnimKeyContent content, AnimKeyType type)
{
    const uint32_t index = AnimKeyOps::SlotIndex(content, type);
    return index < AnimKeyOps::SLOT_COUNT ? SLOTS[index] : EMPTY;
}

} // namespace

uint32_t AnimKeyOps::SlotIndex(AnimKeyContent content, AnimKeyType type)
{
    const auto c = static_cast<uint32_t>(content);
    const auto t = static_cast<uint32_t>(type);
    // Each value needs its own check, because a product that fits the table is not enough: content
    // 0 with type 7 would give 7, the slot of Position Linear.
    if (c >= ANIM_KEY_CONTENT_COUNT || t >= ANIM_KEY_TYPE_COUNT) {
        return SLOT_COUNT;
    }
    // Rotation is content 2 and Euler type 4, so their slot is 2 * 6 + 4 = 16.
    return c * ANIM_KEY_TYPE_COUNT + t;
}

// Callers must test the one entry they are about to call, even for a registered kind: Float None
// has an interpolation but no loader.
const AnimKeyOps::Entry& AnimKeyOps::GetEntry(AnimKeyContent content, AnimKeyType type)
{
    return SlotOf(content, type).m_kEntry;
}

bool AnimKeyOps::IsRegistered(AnimKeyContent content, AnimKeyType type)
{
    // Tests the size, so that the None kinds count as registered although they cannot load or
    // create keys.
    return SlotOf(content, type).m_ucKeySize != 0;
}

uint8_t AnimKeyOps::KeySize(AnimKeyContent content, AnimKeyType type)
{
    return SlotOf(content, type).m_ucKeySize;
}

AnimKey* AnimKeyOps::LoadKeys(AnimKeyContent content, AnimKeyType type, NifStream& stream, uint32_t count)
{
    const LoadKeysFunction load = GetEntry(content, type).m_pfnLoadKeys;
    // Null can mean a missing loader as well as a failed read, and a missing loader sets no read
    // error. LoadKeysOfType therefore rules out unregistered kinds before it calls this.
    return load ? load(stream, count) : nullptr;
}

// Writes the keys alone. The count and type that a loader needs in front of them come from
// SaveKeyArray.
void AnimKeyOps::SaveKeys(AnimKeyContent content, AnimKeyType type, NifStream& stream, const AnimKey* keys,
                          uint32_t count)
{
    const SaveKeysFunction save = GetEntry(content, type).m_pfnSaveKeys;
    if (save && keys) {
        save(stream, keys, count);
    }
}

// The generic entry casts both pointers to the kind's record and assigns the whole record, derived
// fields included. Both must therefore point to constructed keys of exactly this kind; unlike
// SaveKeys and DeleteKeys, nothing here tests for null.
void AnimKeyOps::CopyKey(AnimKeyContent content, AnimKeyType type, AnimKey* destination, const AnimKey* source)
{
    const CopyKeyFunction copy = GetEntry(content, type).m_pfnCopyKey;
    if (copy) {
        copy(destination, source);
    }
}

AnimKey* AnimKeyOps::CreateKeys(AnimKeyContent content, AnimKeyType type, uint32_t count)
{
    const CreateKeysFunction create = GetEntry(content, type).m_pfnCreateKeys;
    // The generic entry returns null for a count of 0 without allocating, so a null result is no
    // proof that the kind is missing.
    return create ? create(count) : nullptr;
}

// The kind must be the one the array was created with, because the entry casts to that record type
// before it destroys the elements.
void AnimKeyOps::DeleteKeys(AnimKeyContent content, AnimKeyType type, AnimKey* keys)
{
    const DeleteKeysFunction release = GetEntry(content, type).m_pfnDeleteKeys;
    if (release && keys) {
        release(keys);
    }
}

bool AnimKeyOps::KeysEqual(AnimKeyContent content, AnimKeyType type, const AnimKey* a, const AnimKey* b)
{
    const KeysEqualFunction equal = GetEntry(content, type).m_pfnKeysEqual;
    // Compares one pair of keys, not arrays. Without an entry the answer is false even for a key
    // compared with itself.
    return equal && equal(a, b);
}

// Does nothing for kinds without derived fields, such as Float Linear, so callers can run it after
// any load without asking which kind they have.
void AnimKeyOps::FillDerived(AnimKeyContent content, AnimKeyType type, AnimKey* keys, uint32_t count, uint8_t keySize)
{
    const FillDerivedFunction fill = GetEntry(content, type).m_pfnFillDerived;
    if (fill && keys) {
        fill(keys, count, keySize);
    }
}

// On success the generic insert builds an array of count + 1 keys, deletes the old one and updates
// both references. Pointers to keys taken before the call are then dangling.
bool AnimKeyOps::InsertKey(AnimKeyContent content, AnimKeyType type, float time, AnimKey*& keys, uint32_t& count)
{
    const InsertKeyFunction insert = GetEntry(content, type).m_pfnInsertKey;
    return insert && insert(time, keys, count);
}
