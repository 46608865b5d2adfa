// The key blocks (float, colour, bool and transform data): their stream form and round trips, the
// rules of their replace operations, the range copy and key insertion, malformed arrays and their
// debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/keys/BezierFloatKey.h"
#include "engine/animation/keys/NiBoolData.h"
#include "engine/animation/keys/NiColorData.h"
#include "engine/animation/keys/NiFloatData.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/TcbFloatKey.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using test::DebugLines;
using test::MakeBoolKey;
using test::MakeColorKey;
using test::MakeFloatKey;
using test::NewKeys;
using test::NifBytes;
using test::NifFileSpec;

namespace {

using T = AnimKeyType;

// Returns a complete key: both tangents are given by the caller, and nothing has to be derived for
// this type.
BezierFloatKey Bezier(float time, float value, float in, float out)
{
    BezierFloatKey key;
    key.m_fTime = time;
    key.m_fValue = value;
    key.m_fInTan = in;
    key.m_fOutTan = out;
    return key;
}

// Continuity and bias stay as the constructor leaves them, and the tangents are not computed. Keys
// that will be compared with loaded ones need FillDerived first.
TcbFloatKey Tcb(float time, float value, float tension)
{
    TcbFloatKey key;
    key.m_fTime = time;
    key.m_fValue = value;
    key.m_fTension = tension;
    return key;
}

// All three coordinates follow from one number, so a test can recognise a key by its x: 2 gives
// (2, 4, -2).
PositionKey Position(float time, float x)
{
    PositionKey key;
    key.m_fTime = time;
    key.m_kPos = NiPoint3(x, 2.0f * x, -x);
    return key;
}

// The block takes over the array, so it must be one the caller has given up, such as the result of
// NewKeys, and the type must not be None. The type comes first here but last in ReplaceKeys.
NiPointer<NiFloatData> FloatData(T type, AnimKey* keys, uint32_t count)
{
    NiPointer<NiFloatData> data(new NiFloatData());
    data->ReplaceKeys(keys, count, type);
    return data;
}

// A file of one block of `type` holding `bytes` after its NiObject part.
NifFileSpec OneBlockFile(const char* type, uint32_t version = NIF_VERSION_CURRENT)
{
    // Only the version, the type name and the top object are set. The caller still adds the block,
    // and has to start its bytes with NewBlock or BlockStart.
    NifFileSpec spec;
    spec.version = version;
    spec.types = {type};
    spec.tops = {0};
    return spec;
}

NifBytes BlockStart(const NifFileSpec& spec)
{
    NifBytes block = spec.NewBlock();
    // Current files have no such word, so for them the result equals a plain NewBlock.
    if (spec.version <= NIF_VERSION_10_1_0_113) {
        block.U32(0);  // the old load-group id
    }
    return block;
}

} // namespace

TEST(NiKeyBlocks, EveryBlockKindRoundTripsEqual)
{
    struct Case {
        const char* what;
        // Each block is built only when its case runs, and it is returned through the base pointer
        // so that all kinds share the same checks.
        std::function<NiObjectPtr()> make;
    };
    const Case cases[] = {
        {"float linear",
         [] { return NiObjectPtr(FloatData(T::Linear, NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(1, 3)}), 2)); }},
        {"float Bezier",
         [] { return NiObjectPtr(FloatData(T::Bezier, NewKeys(T::Bezier, {Bezier(0, 1, 0, 2), Bezier(2, 5, 1, 0)}), 2)); }},
        {"float TCB",
         [] {
             // The derivation has to run before the block is built. Loading computes the tangents,
             // so an original without them would not equal its reloaded copy.
             AnimKey* keys = NewKeys(T::Tcb, {Tcb(0, 1, 0.5f), Tcb(1, 4, 0), Tcb(3, 2, -0.5f)});
             // Tangents are derived from tension, continuity and bias, as a load does.
             AnimKeyOps::FillDerived(AnimKeyContent::Float, T::Tcb, keys, 3, sizeof(TcbFloatKey));
             return NiObjectPtr(FloatData(T::Tcb, keys, 3));
         }},
        {"float step",
         [] { return NiObjectPtr(FloatData(T::Step, NewKeys(T::Step, {MakeFloatKey(0, 1), MakeFloatKey(1, 0)}), 2)); }},
        {"colour linear",
         [] {
             NiPointer<NiColorData> data(new NiColorData());
             data->ReplaceKeys(NewKeys(T::Linear, {MakeColorKey(0, {1, 0, 0, 1}), MakeColorKey(1, {0, 1, 0, 0.5f})}), 2,
                               T::Linear);
             return NiObjectPtr(data);
         }},
        {"colour step",
         [] {
             NiPointer<NiColorData> data(new NiColorData());
             data->ReplaceKeys(NewKeys(T::Step, {MakeColorKey(0.5f, {0.25f, 0.5f, 0.75f, 1})}), 1, T::Step);
             return NiObjectPtr(data);
         }},
        {"bool step",
         [] {
             NiPointer<NiBoolData> data(new NiBoolData());
             data->ReplaceKeys(NewKeys(T::Step, {MakeBoolKey(0, true), MakeBoolKey(1, false), MakeBoolKey(2, true)}),
                               3, T::Step);
             return NiObjectPtr(data);
         }},
        {"transform with an Euler rotation",
         [] {
             NiPointer<NiTransformData> data(new NiTransformData());
             // X gets two keys, Y none and Z one, so the round trip covers an empty axis between
             // two filled ones.
             auto euler = test::MakeEulerKeys({MakeFloatKey(0, 0), MakeFloatKey(1, 1.5f)}, {},
                                              {MakeFloatKey(0.5f, -1)});
             // Release gives the Euler key up to the block, which then owns it. The count is 1
             // because a single Euler key carries all three axis tracks.
             data->ReplaceRotationKeys(euler->Release(), 1, T::Euler);
             data->ReplacePositionKeys(NewKeys(T::Linear, {Position(0, 1), Position(2, 3)}), 2, T::Linear);
             data->ReplaceScaleKeys(NewKeys(T::Bezier, {Bezier(0, 1, 0, 0), Bezier(1, 2, 0, 0)}), 2, T::Bezier);
             return NiObjectPtr(data);
         }},
        {"empty transform", [] { return NiObjectPtr(new NiTransformData()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NiObjectPtr original = c.make();
        // The original is saved first, and these bytes serve both as the input of the load and as
        // the reference for the second save.
        const std::vector<uint8_t> saved = test::SaveNif({original});
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, saved)) << stream.GetLastErrorText();
        const NiObjectPtr reloaded = stream.GetTopObjectAt(0);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->GetType(), original->GetType());
        // IsEqualTo is a member of its left-hand object, so both directions are checked. A
        // comparison that looked only at its own keys could pass one way and fail the other.
        EXPECT_TRUE(reloaded->IsEqualTo(original));
        EXPECT_TRUE(original->IsEqualTo(reloaded));
        EXPECT_EQ(test::SaveNif({reloaded}), saved) << "saving the reloaded block gives the same bytes";
    }
}

TEST(NiKeyBlocks, ABlockWithoutKeysIsOneCountOfZero)
{
    struct Case {
        const char* type;
        NiObjectPtr block;
        // How many key counts an empty block writes: one for a single track, three for the
        // transform with its rotation, position and scale. An empty transform is therefore 12
        // bytes of counts.
        uint32_t counts;
    };
    const Case cases[] = {
        {"NiFloatData", new NiFloatData(), 1},
        {"NiColorData", new NiColorData(), 1},
        {"NiBoolData", new NiBoolData(), 1},
        {"NiTransformData", new NiTransformData(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NifFileSpec spec = OneBlockFile(c.type);
        // NewBlock is enough here, as the file has the current version and needs no load-group id.
        NifBytes block = spec.NewBlock();
        for (uint32_t i = 0; i < c.counts; ++i) {
            block.U32(0);
        }
        spec.AddBlock(0, block);
        const std::vector<uint8_t> expected = test::BuildNif(spec);
        EXPECT_EQ(test::SaveNif({c.block}), expected) << "4 bytes per track, no key type";

        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, expected)) << stream.GetLastErrorText();
        // The bytes built by hand are loaded as well, so reader and writer are each checked
        // against the layout and not just against each other.
        EXPECT_TRUE(stream.GetTopObjectAt(0)->IsEqualTo(c.block));
    }
    NifStream stream;
    NifFileSpec spec = OneBlockFile("NiFloatData");
    spec.AddBlock(0, spec.NewBlock().U32(0));
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec)));
    const auto* data = NiTypeCastTo<NiFloatData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    // An empty block answers with type None, a null array and a stride of 0. A caller has to look
    // at the count before stepping through keys.
    EXPECT_EQ(data->GetKeyType(), T::None);
    EXPECT_EQ(data->GetKeys(), nullptr);
    EXPECT_EQ(data->GetKeyStride(), 0u);
}

TEST(NiKeyBlocks, OldBoolBlocksStoreNoTypeAndHoldStepKeys)
{
    struct Case {
        uint32_t version;
        bool typeStored;
    };
    const Case cases[] = {{NifPackVersion(10, 1, 0, 103), false}, {NifPackVersion(10, 1, 0, 104), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        NifFileSpec spec = OneBlockFile("NiBoolData", c.version);
        NifBytes block = BlockStart(spec);
        block.U32(2);
        if (c.typeStored) {
            block.U32(static_cast<uint32_t>(T::Step));
        }
        // Two keys of five bytes each, a float time and one flag byte: (0, true) and (1.5, false).
        // If the type were expected in the older file, the first time would be taken for it.
        block.F32(0).U8(1).F32(1.5f).U8(0);
        spec.AddBlock(0, block);
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
        const auto* data = NiTypeCastTo<NiBoolData>(stream.GetTopObjectAt(0));
        ASSERT_NE(data, nullptr);
        // For the older file this type cannot come from the data, so the loader has to supply Step
        // itself.
        EXPECT_EQ(data->GetKeyType(), T::Step);
        ASSERT_EQ(data->GetNumKeys(), 2u);
        // The stride is the size in memory, 8 bytes for a Bool key, not the 5 bytes it takes in
        // the file.
        EXPECT_EQ(data->GetKeyStride(), AnimKeyOps::KeySize(AnimKeyContent::Bool, T::Step));
        EXPECT_TRUE(static_cast<const BoolKey*>(data->GetKeys())[0].m_bValue);
        EXPECT_EQ(static_cast<const BoolKey*>(data->GetKeys())[1].m_fTime, 1.5f);
    }
}

TEST(NiKeyBlocks, ReplaceTakesOnlyWhatItsRulesAllow)
{
    // Float data needs keys, a count and a type; without a type the caller keeps the array.
    NiPointer<NiFloatData> floats(new NiFloatData());
    floats->ReplaceKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1)}), 1, T::Linear);
    EXPECT_EQ(floats->GetNumKeys(), 1u);
    // This array stays with its owner because the call below refuses it. An array from NewKeys
    // alone would have nobody left to free it.
    test::OwnedKeys kept(T::Linear, {MakeFloatKey(0, 2)});
    // The call has two effects that must not be confused: the old keys are dropped in any case,
    // while the new ones are taken only with a valid type.
    floats->ReplaceKeys(kept.Keys(), 1, T::None);
    EXPECT_EQ(floats->GetNumKeys(), 0u) << "the old keys went, the new ones were not taken";
    EXPECT_EQ(floats->GetKeys(), nullptr);
    EXPECT_EQ(floats->GetKeyType(), T::None);

    // Colour and bool data need keys and a count; anything less empties the block.
    NiPointer<NiColorData> colours(new NiColorData());
    colours->ReplaceKeys(NewKeys(T::Linear, {MakeColorKey(0, {1, 1, 1, 1}), MakeColorKey(1, {0, 0, 0, 1})}), 2,
                         T::Linear);
    EXPECT_EQ(colours->GetNumKeys(), 2u);
    EXPECT_EQ(colours->GetKeyStride(), 20u);
    // The count of 3 must not be stored next to a null array, so the block falls back to no keys
    // and a stride of 0.
    colours->ReplaceKeys(nullptr, 3, T::Linear);
    EXPECT_EQ(colours->GetNumKeys(), 0u);
    EXPECT_EQ(colours->GetKeyStride(), 0u);

    NiPointer<NiBoolData> bools(new NiBoolData());
    bools->ReplaceKeys(NewKeys(T::Step, {MakeBoolKey(0, true)}), 1, T::Step);
    EXPECT_EQ(bools->GetNumKeys(), 1u);
    test::OwnedKeys boolKept(T::Step, {MakeBoolKey(0, false)});
    // A valid array with a count of 0 is not taken either, so its ownership stays with boolKept.
    bools->ReplaceKeys(boolKept.Keys(), 0, T::Step);
    EXPECT_EQ(bools->GetNumKeys(), 0u);
    EXPECT_EQ(bools->GetKeys(), nullptr);

    // A transform track replaced with nothing leaves the other tracks alone.
    NiPointer<NiTransformData> transform(new NiTransformData());
    transform->ReplacePositionKeys(NewKeys(T::Linear, {Position(0, 1)}), 1, T::Linear);
    transform->ReplaceScaleKeys(NewKeys(T::Linear, {MakeFloatKey(0, 2)}), 1, T::Linear);
    // Only the position track is cleared. The scale track was set before this call, so the checks
    // below would notice if its count or stride were reset as well.
    transform->ReplacePositionKeys(nullptr, 0, T::None);
    EXPECT_EQ(transform->GetNumPosKeys(), 0u);
    EXPECT_EQ(transform->GetPosKeyStride(), 0u);
    EXPECT_EQ(transform->GetNumScaleKeys(), 1u);
    // Scale keys are float keys, so their stride is looked up under the Float content.
    EXPECT_EQ(transform->GetScaleKeyStride(), AnimKeyOps::KeySize(AnimKeyContent::Float, T::Linear));

    // Take installs a new array on an empty block, like Replace.
    NiPointer<NiFloatData> fresh(new NiFloatData());
    // The array changes hands here too, so the test does not free it.
    fresh->TakeKeys(NewKeys(T::Step, {MakeFloatKey(0, 1), MakeFloatKey(1, 2)}), 2, T::Step);
    EXPECT_EQ(fresh->GetNumKeys(), 2u);
    EXPECT_EQ(fresh->GetKeyType(), T::Step);
}

TEST(NiKeyBlocks, CopyForTimeRangeKeepsTheKeysInsideRelativeToTheStart)
{
    NiPointer<NiFloatData> floats = FloatData(
        T::Linear, NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(1.5f, 2), MakeFloatKey(3, 3)}), 3);
    // Of the times 0, 1.5 and 3 only 1.5 lies within 1 to 2. Its new time is 1.5 - 1 = 0.5, while
    // its value is unchanged.
    const NiPointer<NiFloatData> floatCopy = floats->CopyForTimeRange(1.0f, 2.0f);
    ASSERT_NE(floatCopy, nullptr);
    EXPECT_NE(floatCopy.Get(), floats.Get());
    ASSERT_EQ(floatCopy->GetNumKeys(), 1u);
    EXPECT_EQ(floatCopy->GetKeys()->m_fTime, 0.5f);
    EXPECT_EQ(static_cast<const FloatKey*>(floatCopy->GetKeys())->m_fValue, 2.0f);
    EXPECT_EQ(floats->GetNumKeys(), 3u) << "the source keeps its keys";
    // The result is a real block without keys, not a null pointer, which is why it can be
    // dereferenced directly.
    EXPECT_EQ(floats->CopyForTimeRange(5.0f, 6.0f)->GetNumKeys(), 0u) << "no key inside: an empty block";

    NiPointer<NiBoolData> bools(new NiBoolData());
    bools->ReplaceKeys(NewKeys(T::Step, {MakeBoolKey(0, false), MakeBoolKey(1.5f, true), MakeBoolKey(3, false)}), 3,
                       T::Step);
    // The end of the range is inclusive: the key at exactly 3 is kept along with the one at 1.5,
    // which makes two keys.
    const NiPointer<NiBoolData> boolCopy = bools->CopyForTimeRange(1.0f, 3.0f);
    ASSERT_EQ(boolCopy->GetNumKeys(), 2u);
    EXPECT_EQ(boolCopy->GetKeys()->m_fTime, 0.5f);
    EXPECT_TRUE(static_cast<const BoolKey*>(boolCopy->GetKeys())->m_bValue);

    NiPointer<NiTransformData> transform(new NiTransformData());
    // Only the X axis has keys. The single Euler key cannot be cut by its own time, so the range
    // has to be applied inside each axis track.
    auto euler = test::MakeEulerKeys({MakeFloatKey(0, 0), MakeFloatKey(1.5f, 1), MakeFloatKey(3, 2)}, {}, {});
    transform->ReplaceRotationKeys(euler->Release(), 1, T::Euler);
    transform->ReplacePositionKeys(NewKeys(T::Linear, {Position(0, 1), Position(1.5f, 2), Position(3, 3)}), 3,
                                   T::Linear);
    const NiPointer<NiTransformData> transformCopy = transform->CopyForTimeRange(1.0f, 2.0f);
    ASSERT_EQ(transformCopy->GetNumRotKeys(), 1u) << "an Euler track stays one key";
    const auto& axes = *static_cast<const EulerRotationKey*>(transformCopy->GetRotKeys());
    // Of the X times 0, 1.5 and 3 only the middle one remains, shifted to 0.5 like the keys of an
    // ordinary track.
    ASSERT_EQ(axes.m_auiNumKeys[0], 1u);
    EXPECT_EQ(axes.m_apkKeys[0][0].m_fTime, 0.5f);
    ASSERT_EQ(transformCopy->GetNumPosKeys(), 1u);
    // This is Position(1.5, 2), the only position key inside the range: x = 2 gives (2, 4, -2).
    EXPECT_EQ(static_cast<const PositionKey*>(transformCopy->GetPosKeys())->m_kPos, NiPoint3(2, 4, -2));
    EXPECT_EQ(transformCopy->GetNumScaleKeys(), 0u);
    EXPECT_EQ(transform->GetNumPosKeys(), 3u);
}

TEST(NiKeyBlocks, EnsureKeysAtRangeAddsKeysAtBothEndsOfTracksWithKeys)
{
    NiPointer<NiFloatData> floats =
        FloatData(T::Linear, NewKeys(T::Linear, {MakeFloatKey(2, 1), MakeFloatKey(5, 4)}), 2);
    // Keys at 2 and 5 with the range 0 to 10 become keys at 0, 2, 5 and 10. The new ones go to the
    // front and the back, so the times stay in order.
    floats->EnsureKeysAtRange(0.0f, 10.0f);
    ASSERT_EQ(floats->GetNumKeys(), 4u);
    // The pointer is fetched after the insertion. The array has grown from two keys to four, so
    // one taken earlier could refer to the old array.
    const auto* keys = static_cast<const FloatKey*>(floats->GetKeys());
    EXPECT_EQ(keys[0].m_fTime, 0.0f);
    EXPECT_EQ(keys[0].m_fValue, 1.0f) << "the first value before the first key";
    EXPECT_EQ(keys[3].m_fTime, 10.0f);
    // The end values are held, not extrapolated. The line through (2, 1) and (5, 4) would give -1
    // at time 0 and 9 at time 10.
    EXPECT_EQ(keys[3].m_fValue, 4.0f);

    NiPointer<NiTransformData> transform(new NiTransformData());
    transform->ReplacePositionKeys(NewKeys(T::Linear, {Position(2, 1), Position(5, 3)}), 2, T::Linear);
    transform->EnsureKeysAtRange(0.0f, 10.0f);
    EXPECT_EQ(transform->GetNumPosKeys(), 4u);
    EXPECT_EQ(transform->GetNumRotKeys(), 0u) << "a track without keys gets none";
    EXPECT_EQ(transform->GetNumScaleKeys(), 0u);

    NiPointer<NiFloatData> empty(new NiFloatData());
    // With no key there is no value to hold at the ends, so the block stays empty.
    empty->EnsureKeysAtRange(0.0f, 1.0f);
    EXPECT_EQ(empty->GetNumKeys(), 0u);
}

TEST(NiKeyBlocks, ArraysTheBlockCannotHoldFailTheLoad)
{
    struct Case {
        const char* what;
        const char* type;
        // Writes everything after the start of the block, so each case controls the counts, types
        // and key bytes exactly.
        void (*fill)(NifBytes& block);
    };
    // Three cases claim more keys than their bytes can hold; 0x10000000 Linear float keys would
    // need 2 GiB in memory. The colour case has exactly the 20 bytes of one plain colour key, so
    // it can only fail because Color has no Bezier kind. In the last case an Euler key with three
    // empty axes and an empty scale track would fit the bytes, but positions have no Euler kind.
    const Case cases[] = {
        {"a float count larger than the block", "NiFloatData",
         [](NifBytes& block) { block.U32(0x10000000).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(1); }},
        {"a colour type that does not exist", "NiColorData",
         [](NifBytes& block) { block.U32(1).U32(static_cast<uint32_t>(T::Bezier)).F32(0).F32(1).F32(1).F32(1).F32(1); }},
        {"a bool count larger than the block", "NiBoolData",
         [](NifBytes& block) { block.U32(0xFFFFFFFF).U32(static_cast<uint32_t>(T::Step)).F32(0).U8(1); }},
        {"a scale count larger than the block", "NiTransformData",
         [](NifBytes& block) { block.U32(0).U32(0).U32(0x01000000).U32(static_cast<uint32_t>(T::Linear)); }},
        {"Euler position keys", "NiTransformData",
         [](NifBytes& block) { block.U32(0).U32(1).U32(static_cast<uint32_t>(T::Euler)).U32(0).U32(0).U32(0).U32(0); }},
    };
    for (const Case& c : cases) {
        NifFileSpec spec = OneBlockFile(c.type);
        NifBytes block = spec.NewBlock();
        c.fill(block);
        spec.AddBlock(0, block);
        NifStream stream;
        EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec))) << c.what;
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.what;
        // The failed block must not be reachable as a top object, whichever of its tracks caused
        // the failure.
        EXPECT_EQ(stream.GetTopObjectCount(), 0u) << c.what;
    }
}

TEST(NiKeyBlocks, DebugLinesNameTheClassAndTheCounts)
{
    NiPointer<NiFloatData> floats =
        FloatData(T::Step, NewKeys(T::Step, {MakeFloatKey(0, 1), MakeFloatKey(1, 2), MakeFloatKey(2, 3)}), 3);
    const std::vector<std::string> floatLines = DebugLines(floats);
    // Guards the fixed indexes below, the highest of which is 4. It has to be fatal, because
    // reading past the end of the vector is undefined.
    ASSERT_GE(floatLines.size(), 5u);
    EXPECT_EQ(floatLines[0], "--- NiObject ---");
    // The lines of the base class come first, so the block's own header follows them at index 3. A
    // line added to the NiObject section would move it.
    EXPECT_EQ(floatLines[3], "--- NiFloatData ---");
    EXPECT_EQ(floatLines[4], "m_uiNumKeys = 3");

    NiPointer<NiTransformData> transform(new NiTransformData());
    transform->ReplaceScaleKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(1, 2)}), 2, T::Linear);
    const std::vector<std::string> lines = DebugLines(transform);
    // Only the last four lines are compared, which keeps the check independent of how many lines
    // the base class prints. The subtraction needs at least four lines to be present.
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    // A track without keys is still listed, with a count of 0, and the order is rotation,
    // position, scale, the same as in the stream.
    EXPECT_EQ(tail, (std::vector<std::string>{"--- NiTransformData ---", "m_uiNumRotKeys = 0", "m_uiNumPosKeys = 0",
                                              "m_uiNumScaleKeys = 2"}));
}
