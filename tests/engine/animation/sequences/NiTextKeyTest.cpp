// Text keys: the two stream forms of the text (length-prefixed in old files, a shared string now),
// registration for saving, assignment and malformed lengths.
#include "InterpTestSupport.h"

#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using test::NifFileSpec;
using test::TestTextKeyHolder;

// Loads two keys from an old file, saves them, and compares the result byte for byte with a
// hand-built file in the current form.
TEST(NiTextKey, AnOldLengthPrefixedTextIsWrittenBackAsASharedString)
{
    NifFileSpec old;
    old.version = NifPackVersion(20, 0, 0, 5);
    old.types = {"TestTextKeyHolder"};
    old.AddBlock(0, old.NewBlock().U32(2).F32(0.0f).Text("start").F32(1.5f).Text("end"));
    old.tops = {0};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(old))) << stream.GetLastErrorText();
    auto* holder = NiTypeCastTo<TestTextKeyHolder>(stream.GetTopObjectAt(0));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->m_kKeys.size(), 2u);
    EXPECT_EQ(holder->m_kKeys[0].GetTime(), 0.0f);
    // The comparison is between shared-string handles, so text read from the old form must have
    // been entered in the shared strings too.
    EXPECT_EQ(holder->m_kKeys[0].GetText(), NiSharedString("start")) << "the same handle as any \"start\"";
    EXPECT_EQ(holder->m_kKeys[1].GetTime(), 1.5f);
    EXPECT_STREQ(holder->m_kKeys[1].GetText().CStr(), "end");

    NifFileSpec current;
    current.types = {"TestTextKeyHolder"};
    current.strings = {"start", "end"};
    // The keys now hold indices into the file's string table: 0 for "start" and 1 for "end". The
    // table must list the strings in the order in which the keys use them, or the bytes would
    // differ.
    current.AddBlock(0, current.NewBlock().U32(2).F32(0.0f).U32(0).F32(1.5f).U32(1));
    current.tops = {0};
    EXPECT_EQ(test::SaveNif({holder}), test::BuildNif(current));
}

TEST(NiTextKey, ANullTextTravelsAsNoString)
{
    NiPointer<TestTextKeyHolder> holder(new TestTextKeyHolder());
    holder->m_kKeys.emplace_back(2.0f, NiSharedString());
    NifFileSpec current;
    current.types = {"TestTextKeyHolder"};
    // A null handle is written as index -1 and adds nothing to the string table, which stays empty
    // here. Loading turns -1 back into a null handle.
    current.AddBlock(0, current.NewBlock().U32(1).F32(2.0f).I32(-1));
    current.tops = {0};
    const std::vector<uint8_t> saved = test::SaveNif({holder});
    EXPECT_EQ(saved, test::BuildNif(current));
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, saved));
    EXPECT_TRUE(NiTypeCastTo<TestTextKeyHolder>(stream.GetTopObjectAt(0))->m_kKeys[0].GetText().IsNull());
}

TEST(NiTextKey, AssigningATextMovesTheReference)
{
    NiSharedString first("first text key");
    NiSharedString second("second text key");
    // The counts are taken before the key exists and compared as differences, so other holders of
    // the same strings do not matter.
    const uint32_t firstCount = first.GetRefCount();
    const uint32_t secondCount = second.GetRefCount();
    NiTextKey key;
    EXPECT_TRUE(key.GetText().IsNull());
    key.AssignText(first);
    EXPECT_EQ(first.GetRefCount(), firstCount + 1);
    // Assigning the second text must release the first: its count returns to the starting value
    // while the second's goes up by one.
    key.AssignText(second);
    EXPECT_EQ(first.GetRefCount(), firstCount);
    EXPECT_EQ(second.GetRefCount(), secondCount + 1);
    EXPECT_EQ(key.GetText(), second);
}

TEST(NiTextKey, ATextLongerThanTheFileFailsTheLoad)
{
    NifFileSpec old;
    old.version = NifPackVersion(20, 0, 0, 5);
    old.types = {"TestTextKeyHolder"};
    // The length field claims 0x7FFFFFF0 characters, still positive as a signed 32-bit number, but
    // one byte follows. The load must report a malformed file.
    old.AddBlock(0, old.NewBlock().U32(1).F32(0.0f).U32(0x7FFFFFF0).U8('x'));
    old.tops = {0};
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(old)));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}
