// The position and rotation key blocks: their stream form (derived fields computed again on load),
// the replace and set rules, the sub-range copy, keys at both ends of a range, malformed arrays and
// the debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/keys/BezierRotationKey.h"
#include "engine/animation/keys/NiPosData.h"
#include "engine/animation/keys/NiRotData.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/RotationKey.h"
#include "engine/animation/keys/TcbPositionKey.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using test::MakeFloatKey;
using test::MakeKey;
using test::NewKeys;
using test::NifBytes;
using test::NifFileSpec;
using test::RotationAboutZ;

namespace {

using T = AnimKeyType;

// Sets the tension alone and leaves the tangent fields as MakeKey made them. Those depend on the
// neighbouring keys, so a test that compares them runs AnimKeyOps::FillDerived over the finished
// array.
TcbPositionKey Tcb(float time, const NiPoint3& point, float tension)
{
    TcbPositionKey key = test::MakeKey<TcbPositionKey>(time, point);
    key.m_fTension = tension;
    return key;
}

// The block takes over the array, so the caller must not release it afterwards. The count has to
// match what the array holds. For Euler keys it is 1, because one key carries the three axis
// tracks.
NiPointer<NiRotData> RotData(T type, AnimKey* keys, uint32_t count)
{
    NiPointer<NiRotData> data(new NiRotData());
    data->ReplaceKeys(keys, count, type);
    return data;
}

// The position counterpart of RotData, with the same handover of the array to the block.
NiPointer<NiPosData> PosData(T type, AnimKey* keys, uint32_t count)
{
    NiPointer<NiPosData> data(new NiPosData());
    data->ReplaceKeys(keys, count, type);
    return data;
}

// Prepares a file whose type table has one entry and whose top object is block 0. The caller still
// has to add that block, with type index 0.
NifFileSpec OneBlockFile(const char* type)
{
    NifFileSpec spec;
    spec.types = {type};
    spec.tops = {0};
    return spec;
}

} // namespace

TEST(NiPosRotData, RoundTripsRecomputeTheDerivedFields)
{
    struct Case {
        const char* what;
        std::function<NiObjectPtr()> make;
    };
    const Case cases[] = {
        {"linear positions",
         [] {
             return NiObjectPtr(PosData(
                 T::Linear,
                 NewKeys(T::Linear, {MakeKey<PositionKey>(0, {1, 2, 3}), MakeKey<PositionKey>(1, {4, 5, 6})}), 2));
         }},
        {"TCB positions",
         [] {
             AnimKey* keys = NewKeys(T::Tcb, {Tcb(0, {0, 0, 0}, 0.5f), Tcb(1, {2, 1, 0}, 0), Tcb(3, {0, 4, 1}, -0.5f)});
             // The derived fields are not in the stream but are computed on load. The original
             // needs them filled in as well, or the IsEqualTo check against the reloaded block
             // would compare computed values with unset ones.
             AnimKeyOps::FillDerived(AnimKeyContent::Position, T::Tcb, keys, 3, sizeof(TcbPositionKey));
             return NiObjectPtr(PosData(T::Tcb, keys, 3));
         }},
        {"Bezier rotations",
         [] {
             AnimKey* keys = NewKeys(T::Bezier, {MakeKey<BezierRotationKey>(0, RotationAboutZ(0)),
                                                 MakeKey<BezierRotationKey>(1, RotationAboutZ(1)),
                                                 MakeKey<BezierRotationKey>(2, RotationAboutZ(0.5f))});
             AnimKeyOps::FillDerived(AnimKeyContent::Rotation, T::Bezier, keys, 3, sizeof(BezierRotationKey));
             return NiObjectPtr(RotData(T::Bezier, keys, 3));
         }},
        {"Euler rotations",
         [] {
             // The first axis has two keys, the second none and the third one, so an empty track
             // goes through the round trip too. Release hands the key from the helper to the
             // block, which leaves a single owner.
             auto euler = test::MakeEulerKeys({MakeFloatKey(0, 0), MakeFloatKey(1, 1.5f)}, {}, {MakeFloatKey(2, -1)});
             return NiObjectPtr(RotData(T::Euler, euler->Release(), 1));
         }},
        {"step rotations",
         [] {
             return NiObjectPtr(
                 RotData(T::Step, NewKeys(T::Step, {MakeKey<RotationKey>(0, RotationAboutZ(0.25f))}), 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NiObjectPtr original = c.make();
        const std::vector<uint8_t> saved = test::SaveNif({original});
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, saved)) << stream.GetLastErrorText();
        const NiObjectPtr reloaded = stream.GetTopObjectAt(0);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->GetType(), original->GetType());
        EXPECT_TRUE(reloaded->IsEqualTo(original)) << "derived fields compared too";
        // Saving the reloaded object must give the same bytes again. This also covers streamed
        // values that an equality check might pass over.
        EXPECT_EQ(test::SaveNif({reloaded}), saved);
    }

    // A Bezier rotation key streams its time and quaternion only: 20 bytes.
    NifFileSpec spec = OneBlockFile("NiRotData");
    // The block holds the count 1, the key type, the time 0.5 and the identity quaternion with w
    // first (1, 0, 0, 0). Time and quaternion are five floats of 4 bytes, hence the 20.
    spec.AddBlock(0,
                  spec.NewBlock().U32(1).U32(static_cast<uint32_t>(T::Bezier)).F32(0.5f).F32(1).F32(0).F32(0).F32(0));
    // FillDerived is not needed here, since the comparison is between streamed bytes and the
    // derived fields are not among them.
    const NiPointer<NiRotData> one =
        RotData(T::Bezier, NewKeys(T::Bezier, {MakeKey<BezierRotationKey>(0.5f, NiQuaternion::IDENTITY)}), 1);
    EXPECT_EQ(test::SaveNif({one}), test::BuildNif(spec));
}

TEST(NiPosRotData, ABlockWithoutKeysIsOneCountOfZero)
{
    for (const char* type : {"NiPosData", "NiRotData"}) {
        SCOPED_TRACE(type);
        NifFileSpec spec = OneBlockFile(type);
        spec.AddBlock(0, spec.NewBlock().U32(0));
        // The creation function is looked up by class name and called at once. The smart pointer
        // takes hold of the new object, so it is released at the end of the pass.
        const NiObjectPtr empty(NifStream::FindCreateFunction(type)());
        EXPECT_EQ(test::SaveNif({empty}), test::BuildNif(spec)) << "4 bytes, no key type";
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec)));
        // The cast goes to the shared base class, so the same checks serve position and rotation
        // blocks.
        const auto* data = NiTypeCastTo<NiKeyTrackData>(stream.GetTopObjectAt(0));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetNumKeys(), 0u);
        EXPECT_EQ(data->GetKeys(), nullptr);
        EXPECT_EQ(data->GetKeyType(), T::None);
        EXPECT_EQ(data->GetKeyStride(), 0u);
    }
}

TEST(NiPosRotData, ReplaceReleasesAndSetKeepsThePreviousArray)
{
    NiPointer<NiPosData> positions(new NiPosData());
    positions->ReplaceKeys(NewKeys(T::Linear, {MakeKey<PositionKey>(0, {1, 1, 1}), MakeKey<PositionKey>(1, {2, 2, 2})}),
                           2, T::Linear);
    EXPECT_EQ(positions->GetNumKeys(), 2u);
    EXPECT_EQ(positions->GetKeyStride(), AnimKeyOps::KeySize(AnimKeyContent::Position, T::Linear));
    // Going from two linear keys to one TCB key changes count, type and stride together. They have
    // to stay in step, because the stride is the distance from one key to the next in the untyped
    // array.
    positions->ReplaceKeys(NewKeys(T::Tcb, {Tcb(0, {0, 0, 0}, 0)}), 1, T::Tcb);
    EXPECT_EQ(positions->GetKeyType(), T::Tcb);
    EXPECT_EQ(positions->GetKeyStride(), sizeof(TcbPositionKey));
    // A replace with count 0 does not take the array, so somebody else must own it. OwnedKeys
    // still does after the call, where a bare NewKeys array would leak.
    test::OwnedKeys kept(T::Linear, {MakeKey<PositionKey>(0, {3, 3, 3})});
    positions->ReplaceKeys(kept.Keys(), 0, T::Linear);
    EXPECT_EQ(positions->GetNumKeys(), 0u) << "a count of 0 empties the block and takes nothing";
    EXPECT_EQ(positions->GetKeys(), nullptr);
    EXPECT_EQ(positions->GetKeyType(), T::None);

    // SetKeys installs an array without releasing the one held: the old-file conversion moves an
    // array from one block to another this way.
    NiPointer<NiPosData> source =
        PosData(T::Step, NewKeys(T::Step, {MakeKey<PositionKey>(0, {1, 0, 0}), MakeKey<PositionKey>(1, {0, 1, 0})}), 2);
    AnimKey* moved = source->GetKeys();
    NiPointer<NiPosData> target(new NiPosData());
    // From here until the source is emptied, two blocks point at the same array. Neither may be
    // destroyed or have its keys replaced in between, or the array would be released under the
    // other one.
    target->SetKeys(moved, 2, T::Step);
    // The null pointer wins over the count 2 and the type Step passed with it: the block ends with
    // no keys, type None and stride 0. The array itself is left alone, as the target now holds it.
    source->SetKeys(nullptr, 2, T::Step);
    EXPECT_EQ(source->GetNumKeys(), 0u) << "null keys empty the block";
    EXPECT_EQ(source->GetKeys(), nullptr);
    EXPECT_EQ(source->GetKeyType(), T::None);
    EXPECT_EQ(source->GetKeyStride(), 0u);
    ASSERT_EQ(target->GetKeys(), moved);
    EXPECT_EQ(target->GetKeyStride(), AnimKeyOps::KeySize(AnimKeyContent::Position, T::Step));
    EXPECT_EQ(static_cast<const PositionKey*>(target->GetKeys())[1].m_kPos, NiPoint3(0, 1, 0)) << "the array lives on";
    // SetKeys does not leak here because the source was emptied before. On a block that still held
    // keys, the old array would lose its owner.
    source->SetKeys(NewKeys(T::Linear, {MakeKey<PositionKey>(0, {5, 5, 5})}), 1, T::Linear);
    EXPECT_EQ(source->GetNumKeys(), 1u);
    EXPECT_EQ(source->GetKeyType(), T::Linear);

    // Replacing Euler keys releases their axis tracks (the tracking allocator reports any leak).
    auto euler = test::MakeEulerKeys({MakeFloatKey(0, 0), MakeFloatKey(1, 1)}, {MakeFloatKey(0, 2)}, {});
    NiPointer<NiRotData> rotations = RotData(T::Euler, euler->Release(), 1);
    EXPECT_EQ(rotations->GetKeyStride(), sizeof(EulerRotationKey));
    // The Euler key points to separately allocated tracks for two of its axes. Replacing it has to
    // release those as well as the key array, using the old key type before the new one is stored.
    rotations->ReplaceKeys(NewKeys(T::Linear, {MakeKey<RotationKey>(0, RotationAboutZ(1))}), 1, T::Linear);
    EXPECT_EQ(rotations->GetKeyType(), T::Linear);
}

TEST(NiPosRotData, CopySubrangeKeepsTheKeysInsideRelativeToTheStart)
{
    NiPointer<NiRotData> rotations =
        RotData(T::Linear,
                NewKeys(T::Linear,
                        {MakeKey<RotationKey>(1, RotationAboutZ(0.1f)), MakeKey<RotationKey>(2, RotationAboutZ(0.2f)),
                         MakeKey<RotationKey>(3, RotationAboutZ(0.3f)), MakeKey<RotationKey>(4, RotationAboutZ(0.4f))}),
                4);
    // Both ends of the range are inclusive: of the keys at 1, 2, 3 and 4, those at 2 and 3 are
    // kept. The start is subtracted from their times, which gives 0 and 1.
    const NiPointer<NiRotData> copy = rotations->CopySubrange(2.0f, 3.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.Get(), rotations.Get());
    ASSERT_EQ(copy->GetNumKeys(), 2u);
    EXPECT_EQ(copy->GetKeyType(), T::Linear);
    const auto* keys = static_cast<const RotationKey*>(copy->GetKeys());
    EXPECT_EQ(keys[0].m_fTime, 0.0f);
    EXPECT_EQ(keys[1].m_fTime, 1.0f);
    EXPECT_EQ(keys[0].m_kQuat, RotationAboutZ(0.2f));
    EXPECT_EQ(keys[1].m_kQuat, RotationAboutZ(0.3f));
    ASSERT_EQ(rotations->GetNumKeys(), 4u) << "the source keeps its keys";
    EXPECT_EQ(rotations->GetKeys()->m_fTime, 1.0f);

    NiPointer<NiPosData> positions = PosData(
        T::Linear, NewKeys(T::Linear, {MakeKey<PositionKey>(0, {1, 0, 0}), MakeKey<PositionKey>(5, {2, 0, 0})}), 2);
    // The keys at 0 and 5 lie outside 1 to 4. No value is interpolated at the range's ends, and
    // the result is a block without keys rather than a null pointer.
    EXPECT_EQ(positions->CopySubrange(1.0f, 4.0f)->GetNumKeys(), 0u) << "no key inside: an empty block";
    EXPECT_EQ(NiPointer<NiPosData>(new NiPosData())->CopySubrange(0.0f, 1.0f)->GetNumKeys(), 0u);
}

TEST(NiPosRotData, EnsureKeysAtAddsTheEndValues)
{
    NiPointer<NiPosData> positions = PosData(
        T::Linear, NewKeys(T::Linear, {MakeKey<PositionKey>(2, {1, 2, 3}), MakeKey<PositionKey>(5, {4, 5, 6})}), 2);
    positions->EnsureKeysAt(0.0f, 10.0f);
    ASSERT_EQ(positions->GetNumKeys(), 4u);
    // The pointer is fetched after EnsureKeysAt, because four keys do not fit in the array made
    // for two. One taken before the call would point at the old array. The times are now 0, 2, 5
    // and 10.
    const auto* keys = static_cast<const PositionKey*>(positions->GetKeys());
    EXPECT_EQ(keys[0].m_fTime, 0.0f);
    EXPECT_EQ(keys[0].m_kPos, NiPoint3(1, 2, 3)) << "the first value before the first key";
    EXPECT_EQ(keys[3].m_fTime, 10.0f);
    EXPECT_EQ(keys[3].m_kPos, NiPoint3(4, 5, 6)) << "the last value after the last key";

    NiPointer<NiRotData> rotations = RotData(
        T::Linear,
        NewKeys(T::Linear, {MakeKey<RotationKey>(2, RotationAboutZ(0.5f)), MakeKey<RotationKey>(5, RotationAboutZ(1))}),
        2);
    rotations->EnsureKeysAt(0.0f, 10.0f);
    ASSERT_EQ(rotations->GetNumKeys(), 4u);
    const auto* rotationKeys = static_cast<const RotationKey*>(rotations->GetKeys());
    EXPECT_EQ(rotationKeys[0].m_kQuat, RotationAboutZ(0.5f)) << "a four-component value";
    EXPECT_EQ(rotationKeys[3].m_kQuat, RotationAboutZ(1));

    NiPointer<NiPosData> single = PosData(T::Linear, NewKeys(T::Linear, {MakeKey<PositionKey>(0, {7, 7, 7})}), 1);
    // No key is added at 10, although the range ends there. A lone key at the start already gives
    // the same value at both ends.
    single->EnsureKeysAt(0.0f, 10.0f);
    EXPECT_EQ(single->GetNumKeys(), 1u) << "one key at the start time stays alone";

    NiPointer<NiPosData> empty(new NiPosData());
    // Without keys there is no first or last value to repeat, so the block stays empty.
    empty->EnsureKeysAt(0.0f, 1.0f);
    EXPECT_EQ(empty->GetNumKeys(), 0u);
}

TEST(NiPosRotData, ArraysTheBlockCannotHoldFailTheLoadAndLeakNothing)
{
    struct Case {
        const char* what;
        const char* type;
        void (*fill)(NifBytes& block);
    };
    // Each case spoils one thing and keeps the rest plausible. The Euler position block has three
    // empty axis tracks, and the block of type 77 has enough floats for a rotation key, so the
    // type alone must cause the failure.
    const Case cases[] = {
        {"a position count larger than the block", "NiPosData",
         [](NifBytes& block) {
             // A linear position key takes 16 bytes, so 0x10000000 of them need 0x100000000 bytes.
             // That is 0 in 32 bits, and a size check done in 32 bits would let it pass. The block
             // holds one key.
             block.U32(0x10000000).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(1).F32(2).F32(3);
         }},
        {"a rotation count larger than the block", "NiRotData",
         [](NifBytes& block) {
             // Three keys of 20 bytes would need 60, and the block has the bytes of one.
             block.U32(3).U32(static_cast<uint32_t>(T::Bezier)).F32(0).F32(1).F32(0).F32(0).F32(0);
         }},
        {"Euler position keys", "NiPosData",
         [](NifBytes& block) { block.U32(1).U32(static_cast<uint32_t>(T::Euler)).U32(0).U32(0).U32(0); }},
        {"a key type beyond the table", "NiRotData",
         [](NifBytes& block) { block.U32(1).U32(77).F32(0).F32(1).F32(0).F32(0).F32(0); }},
        {"an Euler axis count larger than the block", "NiRotData",
         [](NifBytes& block) {
             block.U32(1).U32(static_cast<uint32_t>(T::Euler));
             // The key count of 1 is valid, so the failure must come from the first axis track. It
             // claims 0x00FFFFFF keys of 8 bytes and the block holds a single one.
             block.U32(0x00FFFFFF).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NifFileSpec spec = OneBlockFile(c.type);
        NifBytes block = spec.NewBlock();
        c.fill(block);
        spec.AddBlock(0, block);
        const std::vector<uint8_t> file = test::BuildNif(spec);
        // The count is read after the file's bytes are built and before the stream exists, so a
        // difference can come only from the load.
        const uint64_t before = test::LiveEngineBlocks();
        {
            // The inner scope destroys the stream before the blocks are counted again. Objects it
            // still held would otherwise look like a leak.
            NifStream stream;
            EXPECT_FALSE(test::LoadNif(stream, file));
            EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
            EXPECT_EQ(stream.GetTopObjectCount(), 0u);
        }
        EXPECT_EQ(test::LiveEngineBlocks(), before);
    }
}

TEST(NiPosRotData, DebugLinesNameTheClassAndTheCount)
{
    NiPointer<NiPosData> positions =
        PosData(T::Step, NewKeys(T::Step, {MakeKey<PositionKey>(0, {1, 1, 1}), MakeKey<PositionKey>(1, {2, 2, 2})}), 2);
    const std::vector<std::string> lines = test::DebugLines(positions);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "--- NiObject ---");
    EXPECT_EQ(lines[3], "--- NiPosData ---");
    EXPECT_EQ(lines[4], "m_uiNumKeys = 2");
    const std::vector<std::string> rotationLines = test::DebugLines(NiPointer<NiRotData>(new NiRotData()));
    ASSERT_EQ(rotationLines.size(), 5u);
    EXPECT_EQ(rotationLines[3], "--- NiRotData ---");
    EXPECT_EQ(rotationLines[4], "m_uiNumKeys = 0");
}
