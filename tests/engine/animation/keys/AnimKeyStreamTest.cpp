// Key arrays in NIF files: the byte layout of every kind, round trips through the engine's writer
// with the derived fields recomputed on load, the Euler layout of old files, and malformed arrays.
#include "KeyTestSupport.h"

#include "engine/animation/keys/BezierFloatKey.h"
#include "engine/animation/keys/BezierPositionKey.h"
#include "engine/animation/keys/BezierRotationKey.h"
#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/keys/ColorKey.h"
#include "engine/animation/keys/TcbFloatKey.h"
#include "engine/animation/keys/TcbPositionKey.h"
#include "engine/animation/keys/TcbRotationKey.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiTrackingAllocator.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::TestKeyArrayObject;

namespace {

using C = AnimKeyContent;
using T = AnimKeyType;

// One key kind with the float fields of one key in stream order (time first); Bool keys add a byte.
struct StreamKind {
    AnimKeyContent content;
    AnimKeyType type;
    // Position Tcb has 7: the time, three coordinates, then tension, continuity and bias. Bool has
    // 1 because its value is not a float.
    uint32_t floatsPerKey;  // time included
};

// These are stream sizes, not memory sizes. A Bezier rotation takes 5 floats, or 20 bytes, in the
// file but 36 bytes in memory, as its intermediate quaternion is derived. None and Euler are
// absent: the first stores no keys and the second nests axis arrays of varying length, so both
// have tests of their own.
const StreamKind STREAM_KINDS[] = {
    {C::Float, T::Linear, 2},   {C::Float, T::Bezier, 4},   {C::Float, T::Tcb, 5},      {C::Float, T::Step, 2},
    {C::Position, T::Linear, 4}, {C::Position, T::Bezier, 10}, {C::Position, T::Tcb, 7}, {C::Position, T::Step, 4},
    {C::Rotation, T::Linear, 5}, {C::Rotation, T::Bezier, 5}, {C::Rotation, T::Tcb, 8}, {C::Rotation, T::Step, 5},
    {C::Color, T::Linear, 5},   {C::Color, T::Step, 5},     {C::Bool, T::Step, 1},
};

// Field j of key i. Rotations get unit quaternions about one axis (so the sign fix keeps them as
// they are); everything else distinct values.
float Field(const StreamKind& kind, uint32_t key, uint32_t field)
{
    // Times rise by half a unit, 0, 0.5, 1, and are exact in binary, so the tests can compare them
    // with plain equality.
    if (field == 0) {
        return 0.5f * static_cast<float>(key);
    }
    // Fields 1 to 4 are w, x, y and z. The length is 1 because 0.6 and 0.8 squared add up to 1.
    // Neighbouring keys differ by 0.2 in the half angle, so their dot product is cos(0.2), about
    // 0.98, and stays positive. The three extra fields of a Tcb rotation fall through to the
    // formula below.
    if (kind.content == C::Rotation && field <= 4) {
        const float half = 0.2f * static_cast<float>(key + 1);
        const float quat[4] = {std::cos(half), 0.0f, 0.6f * std::sin(half), 0.8f * std::sin(half)};
        return quat[field - 1];
    }
    // Key 1, field 2 gives 10 + 0.5 = 10.5. Quarters are exact in a float, and the largest field
    // number, 9, adds only 2.25, so no value of one key repeats in another.
    return static_cast<float>(key) * 10.0f + static_cast<float>(field) * 0.25f;
}

// Appends to the caller's block and returns that same block, so the call can be passed straight to
// AddBlock.
NifBytes& AppendKeys(NifBytes& block, const StreamKind& kind, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t j = 0; j < kind.floatsPerKey; ++j) {
            block.F32(Field(kind, i, j));
        }
        if (kind.content == C::Bool) {
            // Only 0 and 1 are written here, because the writer stores true as 1 and any other
            // byte would not survive a byte comparison.
            block.U8(i % 2 == 0 ? 1 : 0);
        }
    }
    return block;
}

// Describes a file whose single block is also its top object. The block itself still has to be
// added, and BlockStart needs the version set here to choose the right prefix.
NifFileSpec KeyFile(uint32_t version = NIF_VERSION_CURRENT)
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {"TestKeyArrayObject"};
    spec.tops = {0};
    return spec;
}

// A block's start: the NiObject part (a group id in old files), then the content.
NifBytes BlockStart(const NifFileSpec& spec, AnimKeyContent content)
{
    NifBytes block = spec.NewBlock();
    if (spec.version <= NIF_VERSION_10_1_0_113) {
        block.U32(0);
    }
    block.U32(static_cast<uint32_t>(content));
    return block;
}

// Returns null both when the load fails and when the top object has another type. The stream
// belongs to the caller so that its error text can still be read after a failure.
NiPointer<TestKeyArrayObject> Load(const std::vector<uint8_t>& bytes, NifStream& stream)
{
    if (!stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        return nullptr;
    }
    return NiTypeCastTo<TestKeyArrayObject>(stream.GetTopObjectAt(0));
}

std::vector<uint8_t> Save(TestKeyArrayObject* object)
{
    NifStream saver;
    saver.InsertTopObject(object);
    char* buffer = nullptr;
    uint32_t size = 0;
    // A fatal assertion cannot be used here, because gtest allows those only in functions that
    // return void.
    EXPECT_TRUE(saver.SaveBuffer(buffer, size));
    // The bytes are copied before the buffer is released. SaveBuffer hands the buffer over, and
    // the caller has to free it with NiMemFree.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);
    return bytes;
}

// Writes one axis track: the count, the type, then a time and a value per key. {{0, 0.25}} becomes
// 1, Linear, 0, 0.25. The keys go into the caller's block, so the returned copy can be ignored.
NifBytes AxisLinear(NifBytes& block, std::initializer_list<std::pair<float, float>> keys)
{
    block.U32(static_cast<uint32_t>(keys.size())).U32(static_cast<uint32_t>(T::Linear));
    for (const auto& [time, value] : keys) {
        block.F32(time).F32(value);
    }
    return block;
}

// The cast is unchecked, so the tracking allocator must be the installed one whenever this is
// called.
uint64_t TotalAllocatedBytes()
{
    return static_cast<NiTrackingAllocator*>(NiGetAllocator())->GetStatistics().totalBytes;
}

} // namespace

TEST(AnimKeyStream, EveryKindReadsWritesAndReloadsItsExactLayout)
{
    for (const StreamKind& kind : STREAM_KINDS) {
        SCOPED_TRACE(testing::Message() << "content " << static_cast<int>(kind.content) << " type "
                                        << static_cast<int>(kind.type));
        NifFileSpec spec = KeyFile();
        NifBytes block = BlockStart(spec, kind.content);
        // The count comes before the type in the stream. Three keys give the middle one a
        // neighbour on each side, which the derived tangents depend on.
        block.U32(3).U32(static_cast<uint32_t>(kind.type));
        spec.AddBlock(0, AppendKeys(block, kind, 3));
        const std::vector<uint8_t> file = test::BuildNif(spec);

        NifStream stream;
        const NiPointer<TestKeyArrayObject> loaded = Load(file, stream);
        ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
        ASSERT_EQ(loaded->m_uiNumKeys, 3u);
        EXPECT_EQ(loaded->m_eType, kind.type);
        // The key size is not stored in the file. It has to come from the operation table for the
        // content and type that were read.
        EXPECT_EQ(loaded->m_ucKeySize, AnimKeyOps::KeySize(kind.content, kind.type));
        for (uint32_t i = 0; i < 3; ++i) {
            // The array is reached through its base type, so stepping from key to key needs the
            // loaded key size. Plain indexing would use the size of AnimKey.
            EXPECT_EQ(GetKeyAt(loaded->m_pkKeys, i, loaded->m_ucKeySize)->m_fTime, Field(kind, i, 0));
        }

        // The whole file is compared, header included. Derived fields therefore cannot leak into
        // the output, as they would lengthen the block.
        EXPECT_EQ(Save(loaded), file) << "the writer puts back the same bytes";
        NifStream again;
        // The second load starts from the engine's own output, and equality with the first then
        // shows that the derived fields depend on nothing but the stored ones.
        const NiPointer<TestKeyArrayObject> reloaded = Load(Save(loaded), again);
        ASSERT_NE(reloaded, nullptr) << again.GetLastErrorText();
        EXPECT_TRUE(reloaded->IsEqualTo(loaded)) << "derived fields are recomputed alike on load";
    }
}

TEST(AnimKeyStream, LoadedFieldsLandWhereTheLayoutSays)
{
    // The kind repeats its row in STREAM_KINDS, and the float count must match the real layout or
    // the values land in the wrong fields. The verify functions capture nothing, which lets them
    // convert to plain function pointers.
    struct Check {
        StreamKind kind;
        void (*verify)(const AnimKey* keys);
    };
    const Check checks[] = {
        {{C::Float, T::Bezier, 4},
         [](const AnimKey* keys) {
             // For key 1 the values start at 10.25 and rise by 0.25 per field, so each expected
             // number names its place in the stream: value, incoming tangent, outgoing tangent.
             const auto& key = static_cast<const BezierFloatKey*>(keys)[1];
             EXPECT_EQ(key.m_fValue, 10.25f);
             EXPECT_EQ(key.m_fInTan, 10.5f);
             EXPECT_EQ(key.m_fOutTan, 10.75f);
         }},
        {{C::Float, T::Tcb, 5},
         [](const AnimKey* keys) {
             const auto& key = static_cast<const TcbFloatKey*>(keys)[1];
             EXPECT_EQ(key.m_fTension, 10.5f);
             EXPECT_EQ(key.m_fContinuity, 10.75f);
             EXPECT_EQ(key.m_fBias, 11.0f);
             // Key 1 is the middle key, and the values climb from 0.25 to 20.25 around it, so its
             // tangent cannot come out as zero by accident.
             EXPECT_NE(key.m_fInTan, 0.0f) << "tangents derived on load";
         }},
        {{C::Position, T::Bezier, 10},
         [](const AnimKey* keys) {
             const auto& key = static_cast<const BezierPositionKey*>(keys)[1];
             // Position, incoming tangent and outgoing tangent follow as three points, fields 1 to
             // 3, 4 to 6 and 7 to 9.
             EXPECT_EQ(key.m_kPos, NiPoint3(10.25f, 10.5f, 10.75f));
             EXPECT_EQ(key.m_kInTan, NiPoint3(11.0f, 11.25f, 11.5f));
             EXPECT_EQ(key.m_kOutTan, NiPoint3(11.75f, 12.0f, 12.25f));
             EXPECT_NE(key.m_kA, NiPoint3(0, 0, 0)) << "coefficients derived on load";
         }},
        {{C::Position, T::Tcb, 7},
         [](const AnimKey* keys) {
             // Key 0 has no offset of 10, so a field is its number times 0.25: tension is field 4
             // and gives 1.0, bias is field 6 and gives 1.5.
             const auto& key = static_cast<const TcbPositionKey*>(keys)[0];
             EXPECT_EQ(key.m_fTension, 1.0f);
             EXPECT_EQ(key.m_fBias, 1.5f);
         }},
        {{C::Rotation, T::Tcb, 8},
         [](const AnimKey* keys) {
             // Key 2 has the half angle 0.2 * 3, which rounds to the same float as 0.6, so the
             // exact comparisons hold.
             const auto& key = static_cast<const TcbRotationKey*>(keys)[2];
             EXPECT_EQ(key.m_kQuat.m_fW, std::cos(0.6f)) << "w comes first";
             EXPECT_EQ(key.m_kQuat.m_fZ, 0.8f * std::sin(0.6f));
             // Tension is field 5, after the time and the quaternion: 2 * 10 + 5 * 0.25 = 21.25.
             EXPECT_EQ(key.m_fTension, 21.25f);
             EXPECT_NE(key.m_kB, NiQuaternion(0, 0, 0, 0)) << "control quaternions derived on load";
         }},
        {{C::Rotation, T::Bezier, 5},
         [](const AnimKey* keys) {
             EXPECT_NE(static_cast<const BezierRotationKey*>(keys)[1].m_kIntermediate, NiQuaternion(0, 0, 0, 0));
         }},
        {{C::Color, T::Linear, 5},
         [](const AnimKey* keys) {
             EXPECT_EQ(static_cast<const ColorKey*>(keys)[1].m_kColor, NiColorRGBA(10.25f, 10.5f, 10.75f, 11.0f));
         }},
        {{C::Bool, T::Step, 1},
         [](const AnimKey* keys) {
             // AppendKeys writes 1 for even keys and 0 for odd ones.
             EXPECT_TRUE(static_cast<const BoolKey*>(keys)[0].m_bValue);
             EXPECT_FALSE(static_cast<const BoolKey*>(keys)[1].m_bValue);
         }},
    };
    for (const Check& check : checks) {
        NifFileSpec spec = KeyFile();
        NifBytes block = BlockStart(spec, check.kind.content);
        block.U32(3).U32(static_cast<uint32_t>(check.kind.type));
        spec.AddBlock(0, AppendKeys(block, check.kind, 3));
        NifStream stream;
        const NiPointer<TestKeyArrayObject> loaded = Load(test::BuildNif(spec), stream);
        ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
        check.verify(loaded->m_pkKeys);
    }
}

TEST(AnimKeyStream, BoolBytesOtherThanOneReadAsTrueAndWriteAsOne)
{
    NifFileSpec spec = KeyFile();
    NifBytes block = BlockStart(spec, C::Bool);
    block.U32(1).U32(static_cast<uint32_t>(T::Step)).F32(0).U8(7);
    spec.AddBlock(0, block);
    NifStream stream;
    const NiPointer<TestKeyArrayObject> loaded = Load(test::BuildNif(spec), stream);
    ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
    EXPECT_TRUE(static_cast<const BoolKey*>(loaded->m_pkKeys)->m_bValue);
    const std::vector<uint8_t> saved = Save(loaded);
    // The flag is the last byte of the block, so changing it from 7 to 1 turns the input into the
    // file that the writer should produce.
    spec.blocks[0].bytes.back() = 1;
    EXPECT_EQ(saved, test::BuildNif(spec));
}

TEST(AnimKeyStream, EmptyArraysAndNoneArraysCarryNoKeys)
{
    // Text is left out because it has no entry in the operation table.
    for (const AnimKeyContent content : {C::Float, C::Position, C::Rotation, C::Color, C::Bool}) {
        // A count of 0 is four bytes and nothing more; it round-trips as it is.
        NifFileSpec spec = KeyFile();
        spec.AddBlock(0, BlockStart(spec, content).U32(0));
        const std::vector<uint8_t> file = test::BuildNif(spec);
        NifStream stream;
        const NiPointer<TestKeyArrayObject> empty = Load(file, stream);
        ASSERT_NE(empty, nullptr) << stream.GetLastErrorText();
        EXPECT_EQ(empty->m_uiNumKeys, 0u);
        EXPECT_EQ(Save(empty), file);

        // A None type with a count loads nothing and reads nothing: the block ends after the type.
        NifFileSpec none = KeyFile();
        // The count of 5 is followed by type 0, which is None. Reading five keys of any size would
        // run past the end of the block.
        none.AddBlock(0, BlockStart(none, content).U32(5).U32(0));
        NifStream noneStream;
        const NiPointer<TestKeyArrayObject> noKeys = Load(test::BuildNif(none), noneStream);
        ASSERT_NE(noKeys, nullptr) << noneStream.GetLastErrorText();
        EXPECT_STREQ(noneStream.GetLastErrorText(), "") << "the block was read to its end";
        // The stored count is dropped, not kept, so the object never claims five keys while its
        // array is null.
        EXPECT_EQ(noKeys->m_uiNumKeys, 0u);
        EXPECT_EQ(noKeys->m_pkKeys, nullptr);
        EXPECT_EQ(noKeys->m_eType, T::None);
        // The two files differ by the extra type word, yet they load to the same state.
        EXPECT_TRUE(noKeys->IsEqualTo(empty));
    }
}

TEST(AnimKeyStream, EulerKeysRoundTripWithTheirAxisTracks)
{
    NifFileSpec spec = KeyFile();
    NifBytes block = BlockStart(spec, C::Rotation);
    // After this count and type come the three axis tracks directly. The Euler key has no time or
    // quaternion of its own in the stream.
    block.U32(1).U32(static_cast<uint32_t>(T::Euler));
    AxisLinear(block, {{0, 0.5f}, {1, 1.5f}});                                     // X, Linear
    // The Y track holds two Bezier keys, each as time, value, incoming and outgoing tangent: (0,
    // 1, 2, 3) and (1, 4, 5, 6).
    block.U32(2).U32(static_cast<uint32_t>(T::Bezier)).F32(0).F32(1).F32(2).F32(3).F32(1).F32(4).F32(5).F32(6);
    block.U32(3).U32(static_cast<uint32_t>(T::Tcb));                               // Z, Tcb
    // The Z values are 0, 1, 0 at times 0, 1, 2, with tension, continuity and bias all zero.
    for (int i = 0; i < 3; ++i) {
        block.F32(static_cast<float>(i)).F32(static_cast<float>(i % 2)).F32(0).F32(0).F32(0);
    }
    spec.AddBlock(0, block);
    const std::vector<uint8_t> file = test::BuildNif(spec);

    NifStream stream;
    const NiPointer<TestKeyArrayObject> loaded = Load(file, stream);
    ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
    const auto& key = *static_cast<const EulerRotationKey*>(loaded->m_pkKeys);
    EXPECT_EQ(key.m_auiNumKeys[0], 2u);
    EXPECT_EQ(key.m_aeKeyType[1], T::Bezier);
    EXPECT_EQ(key.m_aucKeySize[1], 16u);
    ASSERT_EQ(key.m_auiNumKeys[2], 3u);
    // With zero tension, continuity and bias, the expected tangent equals the step from the first
    // value to the second, 1 - 0 = 1.
    EXPECT_EQ(static_cast<const TcbFloatKey*>(key.m_apkKeys[2])[0].m_fOutTan, 1.0f) << "axis tangents derived on load";
    EXPECT_EQ(Save(loaded), file);
    NifStream again;
    const NiPointer<TestKeyArrayObject> reloaded = Load(Save(loaded), again);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(loaded));

    // Copying the key gives the copy arrays of its own.
    test::OwnedKeys copy(C::Rotation, T::Euler);
    // CopyKey writes into a key that already exists, so an Euler key with empty axes is created
    // first as its target.
    copy.Keys() = AnimKeyOps::CreateKeys(C::Rotation, T::Euler, 1);
    copy.Count() = 1;
    AnimKeyOps::CopyKey(C::Rotation, T::Euler, copy.Keys(), &key);
    EXPECT_TRUE(AnimKeyOps::KeysEqual(C::Rotation, T::Euler, copy.Keys(), &key));
    // Equal contents at a different address prove a deep copy. A shared pointer would leave two
    // keys owning one axis array.
    EXPECT_NE(copy.At<EulerRotationKey>(0).m_apkKeys[0], key.m_apkKeys[0]);
}

TEST(AnimKeyStream, OldFilesCarryAnUnusedWordBeforeEachEulerKey)
{
    struct Case {
        uint32_t version;
        bool padded;
    };
    // The two versions are direct neighbours, so the test pins the exact point where the extra
    // word disappears.
    const Case cases[] = {{NifPackVersion(10, 1, 0, 103), true}, {NifPackVersion(10, 1, 0, 104), false}};
    std::vector<NiPointer<TestKeyArrayObject>> results;
    for (const Case& c : cases) {
        NifFileSpec spec = KeyFile(c.version);
        NifBytes block = BlockStart(spec, C::Rotation);
        block.U32(1).U32(static_cast<uint32_t>(T::Euler));
        if (c.padded) {
            // The value must be skipped. Read as the X axis count, it would ask for far more keys
            // than the block holds.
            block.U32(0xDEADBEEF);
        }
        AxisLinear(block, {{0, 0.25f}});
        // The Y and Z tracks are empty and consist of their zero count alone, with no type after
        // it.
        block.U32(0).U32(0);
        spec.AddBlock(0, block);
        NifStream stream;
        NiPointer<TestKeyArrayObject> loaded = Load(test::BuildNif(spec), stream);
        ASSERT_NE(loaded, nullptr) << std::hex << c.version << ": " << stream.GetLastErrorText();
        const auto& key = *static_cast<const EulerRotationKey*>(loaded->m_pkKeys);
        ASSERT_EQ(key.m_auiNumKeys[0], 1u) << std::hex << c.version;
        EXPECT_EQ(key.m_apkKeys[0][0].m_fValue, 0.25f);
        EXPECT_EQ(key.m_auiNumKeys[1], 0u);
        // The smart pointer keeps the object alive after its stream goes out of scope, which the
        // comparison after the loop needs.
        results.push_back(loaded);
    }
    EXPECT_TRUE(results[0]->IsEqualTo(results[1]));
}

TEST(AnimKeyStream, ArraysTheBlockCannotHoldFailWithoutBeingAllocated)
{
    struct Case {
        const char* what;
        AnimKeyContent content;
        void (*fill)(NifBytes& block);
    };
    // Two groups of input are covered. The three oversized counts would need large arrays:
    // 1,000,000 Linear float keys take 8,000,000 bytes in memory, while that block holds 16 bytes
    // of keys. The other four name a kind that the operation table does not have, although their
    // counts are small, so a size check alone would not catch them. An Euler axis holds float
    // keys, and Float has no Euler kind.
    const Case cases[] = {
        {"a count larger than the block", C::Float,
         [](NifBytes& block) { block.U32(1000000).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(1).F32(1).F32(2); }},
        {"an Euler axis count larger than the block", C::Rotation,
         [](NifBytes& block) {
             block.U32(1).U32(static_cast<uint32_t>(T::Euler)).U32(1000000).U32(static_cast<uint32_t>(T::Linear));
             block.F32(0).F32(1);
         }},
        {"an Euler key count larger than the block", C::Rotation,
         [](NifBytes& block) { block.U32(1000000).U32(static_cast<uint32_t>(T::Euler)).U32(0).U32(0).U32(0); }},
        {"Bool Linear keys", C::Bool,
         [](NifBytes& block) { block.U32(2).U32(static_cast<uint32_t>(T::Linear)).F32(0).U8(1).F32(1).U8(0); }},
        {"Text keys", C::Text,
         [](NifBytes& block) { block.U32(1).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(1); }},
        {"a type beyond the table", C::Float, [](NifBytes& block) { block.U32(1).U32(99).F32(0).F32(1); }},
        {"an Euler axis of Euler type", C::Rotation,
         [](NifBytes& block) {
             block.U32(1).U32(static_cast<uint32_t>(T::Euler));
             block.U32(1).U32(static_cast<uint32_t>(T::Euler)).F32(0).F32(1);
         }},
    };
    for (const Case& c : cases) {
        NifFileSpec spec = KeyFile();
        NifBytes block = BlockStart(spec, c.content);
        c.fill(block);
        spec.AddBlock(0, block);
        const std::vector<uint8_t> file = test::BuildNif(spec);
        // Measured after the file has been built, so the difference covers the load alone.
        const uint64_t before = TotalAllocatedBytes();
        {
            NifStream stream;
            EXPECT_FALSE(stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()))) << c.what;
            EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.what;
            // A rejected block must not leave a half-loaded object behind in the stream.
            EXPECT_EQ(stream.GetTopObjectCount(), 0u);
        }
        // 64 KiB leaves room for the stream's own bookkeeping but lies far below the 8,000,000
        // bytes of the smallest oversized array. An array that was allocated and freed again would
        // still show up in the running total.
        EXPECT_LT(TotalAllocatedBytes() - before, 64u * 1024u) << c.what << ": no array was made for the count";
    }
}
