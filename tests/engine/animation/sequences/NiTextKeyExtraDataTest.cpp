// Text-key extra data and the string palette: round trips through the engine writer, equality by
// shared-string handle, copies, debug lines and malformed blocks made by the NIF byte builder.
#include "InterpTestSupport.h"

#include "engine/animation/sequences/NiStringPalette.h"
#include "engine/animation/sequences/NiTextKeyExtraData.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using test::NifFileSpec;

namespace {

// Builds the extra data from time and text pairs. Each result gets the same name, "clip", so two
// results differ only in the keys passed in. A nullptr text goes through NiSharedString and
// becomes a null handle, which the debug test relies on.
NiPointer<NiTextKeyExtraData> Keys(std::initializer_list<std::pair<float, const char*>> keys)
{
    NiPointer<NiTextKeyExtraData> data(new NiTextKeyExtraData());
    std::vector<NiTextKey> list;
    for (const auto& key : keys) {
        list.emplace_back(key.first, NiSharedString(key.second));
    }
    // The list is moved into the data object, so it must not be read after this call.
    data->SetKeys(std::move(list));
    data->SetName("clip");
    return data;
}

} // namespace

// Saves and reloads three keys, then checks equality against rebuilt lists that each differ in one
// respect, then a clone, then an object without keys.
TEST(NiTextKeyExtraData, RoundTripsAndComparesByTimesAndHandles)
{
    const NiPointer<NiTextKeyExtraData> original = Keys({{0.0f, "start"}, {1.5f, "hit"}, {3.0f, "end"}});
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({original}))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiTextKeyExtraData>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(original));
    ASSERT_EQ(loaded->GetNumKeys(), 3u);
    EXPECT_EQ(loaded->GetKeyAt(1).GetTime(), 1.5f);
    // Both sides are const char pointers, so this compares addresses and not characters. It passes
    // only if the loaded text ended up in the same shared string as a fresh "hit".
    EXPECT_EQ(loaded->GetKeyAt(1).GetText().CStr(), NiSharedString("hit").CStr());

    EXPECT_TRUE(Keys({{0.0f, "start"}, {1.5f, "hit"}, {3.0f, "end"}})->IsEqualTo(original));
    // Each of the next three lists changes one thing against the original: the text of key 1, then
    // its time (1.6 for 1.5), then the number of keys (2 for 3).
    EXPECT_FALSE(Keys({{0.0f, "start"}, {1.5f, "miss"}, {3.0f, "end"}})->IsEqualTo(original));
    EXPECT_FALSE(Keys({{0.0f, "start"}, {1.6f, "hit"}, {3.0f, "end"}})->IsEqualTo(original));
    EXPECT_FALSE(Keys({{0.0f, "start"}, {1.5f, "hit"}})->IsEqualTo(original));

    // A copy holds its own array with the same handles.
    const NiPointer<NiTextKeyExtraData> copy(static_cast<NiTextKeyExtraData*>(original->Clone()));
    ASSERT_NE(copy.Get(), original.Get());
    EXPECT_TRUE(copy->IsEqualTo(original));
    // The key arrays must be at different addresses, while the text pointers on the next line must
    // be equal: the array is duplicated, the strings are shared.
    EXPECT_NE(copy->GetKeys(), original->GetKeys());
    EXPECT_EQ(copy->GetKeyAt(2).GetText().CStr(), original->GetKeyAt(2).GetText().CStr());

    // With no SetKeys call the array pointer stays null. Such an object must still save, and load
    // back with a count of 0.
    NiPointer<NiTextKeyExtraData> empty(new NiTextKeyExtraData());
    EXPECT_EQ(empty->GetKeys(), nullptr);
    NifStream emptyStream;
    ASSERT_TRUE(test::LoadNif(emptyStream, test::SaveNif({empty}))) << emptyStream.GetLastErrorText();
    EXPECT_EQ(NiTypeCastTo<NiTextKeyExtraData>(emptyStream.GetTopObjectAt(0))->GetNumKeys(), 0u);
}

TEST(NiTextKeyExtraData, DebugLinesNameEveryKey)
{
    const std::vector<std::string> lines = test::DebugLines(Keys({{1.5f, "start"}, {2.0f, nullptr}}));
    // The lines are counted from the end because others may come before the class's own. The class
    // contributes a header, the count and one line for each key, so two keys give the last four
    // lines. The size check keeps the subtraction from going below index 0.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4], "--- NiTextKeyExtraData ---");
    EXPECT_EQ(lines[lines.size() - 3], "m_uiNumKeys = 2");
    EXPECT_EQ(lines[lines.size() - 2], "TextKey = Time = 1.5 : Text = start");
    // A null text prints as the word NULL, and 2.0f prints as 2 without decimals.
    EXPECT_EQ(lines[lines.size() - 1], "TextKey = Time = 2 : Text = NULL");
}

TEST(NiTextKeyExtraData, ACountLargerThanTheBlockIsMalformed)
{
    NifFileSpec spec;
    spec.types = {"NiTextKeyExtraData"};
    spec.strings = {"clip", "start"};
    // The block holds name index 0 ("clip"), a count of 1000 and then a single key: time 0.0 and
    // text index 1 ("start"). At 8 bytes a key, the count asks for 8000 bytes where 8 are present,
    // so the load must fail.
    spec.AddBlock(0, spec.NewBlock().U32(0).U32(1000).F32(0.0f).U32(1));
    spec.tops = {0};
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec)));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);

    NifFileSpec fine = spec;
    // The same layout with a count of 1, which matches the one key that follows. This shows that
    // the block's shape is right and that the refusal above comes from the count.
    fine.blocks[0] = {0, spec.NewBlock().U32(0).U32(1).F32(0.5f).U32(1).Data(), {}};
    NifStream loaded;
    ASSERT_TRUE(test::LoadNif(loaded, test::BuildNif(fine))) << loaded.GetLastErrorText();
    const auto* keys = NiTypeCastTo<NiTextKeyExtraData>(loaded.GetTopObjectAt(0));
    ASSERT_NE(keys, nullptr);
    EXPECT_STREQ(keys->GetName().CStr(), "clip");
    ASSERT_EQ(keys->GetNumKeys(), 1u);
    EXPECT_STREQ(keys->GetKeyAt(0).GetText().CStr(), "start");
}

// Follows the offsets returned by AddText through a save and a load, then saves the loaded palette
// once more.
TEST(NiStringPalette, RoundTripKeepsTextsAndTrimsTheAllocation)
{
    NiPointer<NiStringPalette> palette(new NiStringPalette());
    EXPECT_EQ(palette->GetText(0), nullptr) << "no buffer";
    // AddText returns the offset where the text begins, and each text takes its length plus a
    // terminating zero. "Bip01" takes bytes 0 to 5, "Bip01 Head" starts at 6 and takes 11, and
    // "Tail" starts at 17 and takes 5, so the end offset is 22.
    const uint32_t bip = palette->AddText("Bip01");
    const uint32_t head = palette->AddText("Bip01 Head");
    const uint32_t tail = palette->AddText("Tail");
    EXPECT_EQ(bip, 0u);
    EXPECT_EQ(head, 6u);
    EXPECT_EQ(tail, 17u);
    EXPECT_EQ(palette->GetEndOffset(), 22u);
    // While texts are being added the buffer may be larger than its used part, so only a lower
    // bound is checked. After loading, the two lengths must be equal.
    EXPECT_GE(palette->GetAllocatedLength(), 22u);

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({palette}))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiStringPalette>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetAllocatedLength(), loaded->GetEndOffset());
    EXPECT_EQ(loaded->GetEndOffset(), 22u);
    EXPECT_STREQ(loaded->GetText(head), "Bip01 Head");
    EXPECT_STREQ(loaded->GetText(tail), "Tail");
    // An offset need not be one that AddText returned: offset 2 lands inside "Bip01" and reads on
    // to its terminating zero.
    EXPECT_STREQ(loaded->GetText(2), "p01") << "any offset inside a text";
    // The end offset itself is already out of range; the last valid offset is 21.
    EXPECT_EQ(loaded->GetText(22), nullptr) << "past the end offset";

    NifStream again;
    ASSERT_TRUE(test::LoadNif(again, test::SaveNif({loaded}))) << again.GetLastErrorText();
    EXPECT_TRUE(again.GetTopObjectAt(0)->IsEqualTo(loaded));
    // Clone returns the same pointer, so a text added through a clone would appear in the original
    // too.
    EXPECT_EQ(palette->Clone(), palette.Get()) << "clones share the palette";
}

TEST(NiStringPalette, AnEndOffsetPastTheLengthIsMalformed)
{
    // The end offset may equal the length or be smaller, but not greater. An empty palette (0, 0)
    // loads, while (0, 1) fails because its end lies one past a zero length.
    const struct {
        uint32_t length;
        uint32_t end;
        bool loads;
    } cases[] = {{4, 4, true}, {4, 2, true}, {4, 5, false}, {0, 0, true}, {0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.end);
        NifFileSpec spec;
        spec.types = {"NiStringPalette"};
        auto block = spec.NewBlock().U32(c.length);
        for (uint32_t i = 0; i < c.length; ++i) {
            // Fills the buffer with 'a' and puts a zero in the last byte; length 4 gives a, a, a,
            // 0. A length of 0 writes no bytes.
            block.U8(i + 1 == c.length ? 0 : 'a');
        }
        block.U32(c.end);
        spec.AddBlock(0, block);
        spec.tops = {0};
        NifStream stream;
        EXPECT_EQ(test::LoadNif(stream, test::BuildNif(spec)), c.loads);
        if (!c.loads) {
            EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
        }
    }
    NifFileSpec huge;
    huge.types = {"NiStringPalette"};
    // The length claims 100000 bytes but only the 4 bytes of the end offset follow. The end offset
    // of 0 is valid, so the length alone must cause the failure.
    huge.AddBlock(0, huge.NewBlock().U32(100000).U32(0));
    huge.tops = {0};
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(huge))) << "a length past the block";
}
