// The extra-data family: values, equality, cloning, debug lines and their stream layouts.
#include "ExtraDataSamples.h"

#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NiStringsExtraData.h"
#include "engine/main/object/NiSwitchStringExtraData.h"
#include "engine/main/object/NiVectorExtraData.h"
#include "engine/main/object/NiVertWeightsExtraData.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the debug lines of an object as owned strings. The text is copied before
// FreeDebugStrings releases the list, and a null entry becomes "<null>" because a std::string
// cannot be built from a null pointer.
std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    FreeDebugStrings(list);
    return lines;
}

// The bytes of the single object block of a saved stream holding `object` as its only top object.
std::vector<uint8_t> SaveAndLoadBack(NiObject* object, NiObjectPtr& loaded)
{
    NifStream stream;
    stream.InsertTopObject(object);
    char* buffer = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    // The bytes are copied out because the saved buffer is the caller's to release with NiMemFree,
    // and both the reader and the calling test need them afterwards.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);
    NifStream reader;
    EXPECT_TRUE(reader.LoadBuffer(bytes.data(), size)) << reader.GetLastErrorText();
    // The counted reference is taken while the reader still exists, so the loaded object outlives
    // it.
    loaded = reader.GetTopObjectAt(0);
    return bytes;
}

} // namespace

TEST(NiExtraData, EveryKindEqualsItselfAndDiffersFromADefaultOfItsKind)
{
    for (const NiObjectPtr& data : test::MakeAllExtraData()) {
        SCOPED_TRACE(data->GetType()->GetName());
        EXPECT_TRUE(data->IsEqualTo(data));
        // The factory is looked up by the class name at run time, so one loop covers every sample
        // class without naming its type.
        NiObjectPtr fresh(NifStream::FindCreateFunction(data->GetType()->GetName())());
        // This class has no value that could differ from a fresh object, so it is the one sample
        // expected to equal its default.
        if (NiIsExactKind(NiVertWeightsExtraData::ms_kRTTI, data)) {
            EXPECT_TRUE(data->IsEqualTo(fresh)) << "no values, no name";
            continue;
        }
        // The plain base compares names; the value classes compare values.
        EXPECT_FALSE(data->IsEqualTo(fresh));
        // Equality is tested from both sides, since each call runs the comparison of the object on
        // its left.
        EXPECT_FALSE(fresh->IsEqualTo(data));
    }
}

TEST(NiExtraData, ValueClassesIgnoreNamesButRequireTheExactClass)
{
    NiPointer<NiVectorExtraData> a(new NiVectorExtraData());
    NiPointer<NiVectorExtraData> b(new NiVectorExtraData());
    a->SetValue(1, 2, 3, 4);
    b->SetValue(1, 2, 3, 4);
    a->SetName("one");
    b->SetName("two");
    EXPECT_TRUE(a->IsEqualTo(b));

    NiPointer<NiStringsExtraData> strings(new NiStringsExtraData());
    NiPointer<NiSwitchStringExtraData> switched(new NiSwitchStringExtraData());
    // Both string arrays are empty here, so only the difference in class can make them unequal.
    EXPECT_FALSE(strings->IsEqualTo(switched));
}

TEST(NiBooleanExtraData, AnyNonZeroByteLoadsAsOneAndSavesAsOne)
{
    NiPointer<NiBooleanExtraData> flag(new NiBooleanExtraData(true));
    NiObjectPtr loaded;
    std::vector<uint8_t> bytes = SaveAndLoadBack(flag, loaded);
    // The value byte is the last byte of the only block, right before the top-object list.
    const size_t valueAt = bytes.size() - 8 - 1;
    // Confirms that the computed offset really hits the value byte before the test overwrites it.
    ASSERT_EQ(bytes[valueAt], 1);
    bytes[valueAt] = 7;
    NifStream reader;
    ASSERT_TRUE(reader.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // This raw pointer relies on the reader declared above, which must stay in scope until the
    // object has been saved again.
    auto* seven = NiTypeCastTo<NiBooleanExtraData>(reader.GetTopObjectAt(0));
    ASSERT_NE(seven, nullptr);
    EXPECT_TRUE(seven->GetValue());
    NiObjectPtr again;
    const std::vector<uint8_t> resaved = SaveAndLoadBack(seven, again);
    // The same offset works for the new bytes because a flag always takes one byte; the 7 has been
    // reduced to 1 on the way through.
    EXPECT_EQ(resaved[valueAt], 1);
}

TEST(NiStringsExtraData, ANullEntrySavesAsLengthZeroAndLoadsBackNull)
{
    NiPointer<NiStringsExtraData> strings(new NiStringsExtraData());
    strings->SetSize(3);
    strings->SetValue(0, "ab");
    strings->SetValue(2, "xyz");
    NiObjectPtr loaded;
    const std::vector<uint8_t> bytes = SaveAndLoadBack(strings, loaded);
    // Block: name index (4), count (4), "ab" (4 + 2), null (4), "xyz" (4 + 3); then the top list (8).
    const size_t blockEnd = bytes.size() - 8;
    // The 25 bytes are 4 + 4 + 6 + 4 + 7, counted back from the end of the block so that the
    // length of the header in front does not matter.
    const std::vector<uint8_t> tail(bytes.begin() + static_cast<long>(blockEnd - 25), bytes.begin() + static_cast<long>(blockEnd));
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 3, 0, 0, 0, 'x', 'y', 'z'};
    // The first 4 bytes of the tail are the name index, which is skipped; the comparison starts at
    // the entry count of 3.
    EXPECT_EQ(std::vector<uint8_t>(tail.begin() + 4, tail.end()), expected);
    auto* back = NiTypeCastTo<NiStringsExtraData>(loaded);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetSize(), 3u);
    EXPECT_STREQ(back->GetValue(0), "ab");
    // A zero length comes back as a null pointer, not as an empty string.
    EXPECT_EQ(back->GetValue(1), nullptr);
    EXPECT_STREQ(back->GetValue(2), "xyz");
}

TEST(NiSwitchStringExtraData, CloneKeepsTheIndexOnlyWhenItSelectsAnEntry)
{
    NiPointer<NiSwitchStringExtraData> data(new NiSwitchStringExtraData());
    data->SetSize(3);
    data->SetValue(0, "a");
    // SetIndex accepts 5 although there are only 3 entries; the range is applied when cloning,
    // which turns the index into -1.
    data->SetIndex(5);
    NiObjectPtr copy(data->Clone());
    EXPECT_EQ(static_cast<NiSwitchStringExtraData*>(copy.Get())->GetIndex(), -1);
    // Entry 2 was never given a string, yet the index survives: the clone compares it with the
    // size and does not look at the content.
    data->SetIndex(2);
    copy = data->Clone();
    auto* kept = static_cast<NiSwitchStringExtraData*>(copy.Get());
    EXPECT_EQ(kept->GetIndex(), 2);
    EXPECT_STREQ(kept->GetValue(0), "a");
    // Compares addresses: the text is equal, but each object holds its own buffer.
    EXPECT_NE(kept->GetValue(0), data->GetValue(0)) << "strings are copied, not shared";
}

TEST(NiExtraData, PlainEntriesAreSharedByClonesAndValueEntriesAreCopied)
{
    NiPointer<NiExtraData> plain(new NiExtraData());
    // Cloning the plain base class hands back the source itself, so no new object comes into
    // being.
    EXPECT_EQ(plain->Clone(), plain.Get());

    NiPointer<NiStringExtraData> text(new NiStringExtraData(NiSharedString("shared value")));
    text->SetName("n");
    NiObjectPtr copy(text->Clone());
    ASSERT_NE(copy.Get(), text.Get());
    auto* copied = static_cast<NiStringExtraData*>(copy.Get());
    // Unlike the string array above, a single string value is a shared handle, so here the
    // addresses must match.
    EXPECT_EQ(copied->GetValue().CStr(), text->GetValue().CStr()) << "the copy shares the handle";
    EXPECT_EQ(copied->GetName(), text->GetName());
}

TEST(NiFloatsExtraData, ElementAccessIsBoundsChecked)
{
    const float values[] = {1.0f, 2.0f};
    NiPointer<NiFloatsExtraData> floats(new NiFloatsExtraData());
    floats->SetArray(2, values);
    // With two elements the valid indexes are 0 and 1, so writing at 2 is refused and returns
    // false.
    EXPECT_FALSE(floats->SetValue(2, 5.0f));
    EXPECT_TRUE(floats->SetValue(1, 5.0f));
    EXPECT_EQ(floats->GetValue(1), 5.0f);
    // A read past the end yields 0 and gives no other sign of failure.
    EXPECT_EQ(floats->GetValue(9), 0.0f);

    NiPointer<NiIntegersExtraData> none(new NiIntegersExtraData());
    NiPointer<NiIntegersExtraData> alsoNone(new NiIntegersExtraData());
    EXPECT_TRUE(none->IsEqualTo(alsoNone)) << "two absent arrays are equal";
    const int32_t one[] = {0};
    alsoNone->SetArray(1, one);
    // An absent array differs from an array of one zero, so the sizes count and not just the
    // values.
    EXPECT_FALSE(none->IsEqualTo(alsoNone));
}

TEST(NiExtraData, DebugLinesFollowTheFamilyLayout)
{
    NiPointer<NiColorExtraData> color(new NiColorExtraData());
    // A default color is black with an alpha of 1, and an unset name prints as NULL.
    const std::vector<std::string> colorLines = {
        "--- NiExtraData ---", "m_pcName = NULL", "--- NiColorExtraData ---", "Color = (0.000,0.000,0.000,1.000)"};
    EXPECT_EQ(DebugLines(color), colorLines);

    NiPointer<NiSwitchStringExtraData> switched(new NiSwitchStringExtraData());
    switched->SetName("sw");
    switched->SetSize(2);
    switched->SetValue(1, "b");
    switched->SetIndex(1);
    // The "[i]" is literal text, so the entry lines carry no number and only their order tells
    // which entry is meant.
    const std::vector<std::string> switchLines = {
        "--- NiExtraData ---", "m_pcName = sw", "--- NiSwitchStringExtraData ---", "m_uiSize = 2",
        "m_ppcValue[i] = NULL", "m_ppcValue[i] = b", "m_iIndex = 1"};
    EXPECT_EQ(DebugLines(switched), switchLines);

    NiPointer<NiVectorExtraData> vector(new NiVectorExtraData());
    vector->SetValue(1, 2, 3, 4);
    EXPECT_EQ(DebugLines(vector).back(), "Vector = (1.000,2.000,3.000,4.000)");
    // Each 1e30 needs 31 digits plus ".000", so four of them run to far more than the buffer
    // holds; 54 characters remain beside the terminator.
    vector->SetValue(1e30f, 1e30f, 1e30f, 1e30f);
    EXPECT_LE(DebugLines(vector).back().size(), 54u) << "the vector line is cut to its 55-byte buffer";
}

TEST(NiVertWeightsExtraData, ReadsAndWritesNoBytes)
{
    NiPointer<NiVertWeightsExtraData> weights(new NiVertWeightsExtraData());
    // The name is set only to show that it gets lost: after loading it must be null.
    weights->SetName("w");
    NiObjectPtr loaded;
    NifStream stream;
    stream.InsertTopObject(weights);
    char* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(stream.SaveBuffer(buffer, size));
    NifStream reader;
    ASSERT_TRUE(reader.LoadBuffer(buffer, size));
    // The buffer can go before the checks because loading has finished and the object belongs to
    // the reader, which stays alive to the end of the test.
    NiMemFree(buffer);
    auto* back = NiTypeCastTo<NiVertWeightsExtraData>(reader.GetTopObjectAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetName().IsNull()) << "not even the name is streamed";
}
