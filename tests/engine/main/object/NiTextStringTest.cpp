// The engine text string: block sizes, sharing and copy-on-write, self-appends, assignment reuse
// and comparison.
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiTextString.h"

#include <gtest/gtest.h>

#include <string>

// Builds, shares, grows and compares NiTextString objects, reading the outcome from the text
// pointer, the reference count and the block size. Copies share one block until one of them is
// written to; the writer then moves to a block of its own and the others keep theirs. Many checks
// therefore compare GetText pointers: an equal pointer means the block was kept, a different one
// that the text moved. A string without a block has a null text, length 0 and reference count 0,
// which differs from an empty text in a block.
TEST(NiTextString, BlocksAreSizedByTheRoundingRule)
{
    struct Case {
        uint32_t length;
        uint32_t blockSize;
    };
    // The size asked for is the length plus one terminator plus the 12-byte header, and the pairs
    // sit on both sides of each step. Length 18 asks for 31 and gets 32, while 19 asks for 32 and
    // already gets 64. Length 241 asks for 254 and gets 255, and 1100 asks for 1113 and gets 1114.
    const Case cases[] = {
        {0, 32}, {18, 32}, {19, 64}, {50, 64}, {51, 128}, {114, 128}, {115, 255}, {241, 255},
        {242, 512}, {498, 512}, {499, 1024}, {1010, 1024}, {1011, 1025}, {1100, 1114},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        NiTextString s(text.c_str());
        EXPECT_EQ(s.GetBlockSize(), c.blockSize) << "length " << c.length;
        EXPECT_EQ(s.GetCapacity(), c.blockSize - 12) << "length " << c.length;
        EXPECT_EQ(s.Length(), c.length);
        EXPECT_EQ(std::string(s.GetText()), text);
    }
    EXPECT_EQ(NiTextString(std::string(241, 'x').c_str()).GetCapacity(), 243u) << "255, not 256, minus the header";

    // The result is larger than the argument even when the argument is itself a block size, so 32
    // goes to 64 and 255 to 512. From 1024 on it is the argument plus one.
    EXPECT_EQ(NiTextString::RoundSize(31), 32u);
    EXPECT_EQ(NiTextString::RoundSize(32), 64u);
    EXPECT_EQ(NiTextString::RoundSize(254), 255u);
    EXPECT_EQ(NiTextString::RoundSize(255), 512u);
    EXPECT_EQ(NiTextString::RoundSize(1023), 1024u);
    EXPECT_EQ(NiTextString::RoundSize(1024), 1025u);
}

TEST(NiTextString, ConstructorsMakeEmptyTextsCopiesAndNumbers)
{
    NiTextString none;
    EXPECT_EQ(none.GetText(), nullptr);
    EXPECT_EQ(none.Length(), 0u);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.GetRefCount(), 0);

    NiTextString room(256u);
    ASSERT_NE(room.GetText(), nullptr);
    EXPECT_STREQ(room.GetText(), "");
    EXPECT_TRUE(room.IsEmpty());
    // 256 characters, the terminator and the header make 269 bytes, which rounds up to 512.
    EXPECT_EQ(room.GetBlockSize(), 512u) << "room for 256 characters";
    EXPECT_EQ(NiTextString(0u).GetBlockSize(), 32u) << "room for at least one character";

    NiSharedString name("WorldViewProj");
    NiTextString copy(name);
    EXPECT_STREQ(copy.GetText(), "WorldViewProj");
    EXPECT_NE(copy.GetText(), name.CStr()) << "a copy, not the shared handle";
    // A null shared string yields a string without a block, not an empty text.
    EXPECT_EQ(NiTextString(NiSharedString()).GetText(), nullptr);

    EXPECT_STREQ(NiTextString::FromInt(-42).GetText(), "-42");
    EXPECT_STREQ(NiTextString::FromInt(0).GetText(), "0");
    EXPECT_STREQ(NiTextString::FromInt(2147483647).GetText(), "2147483647");
}

TEST(NiTextString, AppendingToACopyLeavesTheOriginalAndItsCountAlone)
{
    NiTextString original("float4 ");
    NiTextString copy(original);
    EXPECT_EQ(copy.GetText(), original.GetText()) << "copies share one buffer";
    EXPECT_EQ(original.GetRefCount(), 2);

    copy.Append("Position");
    EXPECT_STREQ(original.GetText(), "float4 ");
    EXPECT_STREQ(copy.GetText(), "float4 Position");
    EXPECT_EQ(copy.Length(), 15u);
    EXPECT_NE(copy.GetText(), original.GetText());
    EXPECT_EQ(original.GetRefCount(), 1);
    EXPECT_EQ(copy.GetRefCount(), 1);

    // The operators append in the same way; null and "" change nothing.
    NiTextString text("a");
    text += NiTextString("b");
    text += NiSharedString("c");
    text += "d";
    // Taken after the real appends, so the later pointer check shows that the three empty appends
    // neither move nor copy the text.
    const char* buffer = text.GetText();
    text.Append(nullptr);
    text.Append("");
    text += NiTextString();
    EXPECT_STREQ(text.GetText(), "abcd");
    EXPECT_EQ(text.GetText(), buffer);

    NiTextString grown;
    // The string has no block yet, so the append has to make the first one.
    grown.Append("from nothing");
    EXPECT_STREQ(grown.GetText(), "from nothing");
}

TEST(NiTextString, AppendingAStringToItselfDoublesIt)
{
    NiTextString small("ab");
    // Four characters still fit the 32-byte block, so source and destination can be the same
    // memory. The length has to be known before writing, because the first appended character
    // replaces the terminator that ends the source.
    small.Append(small.GetText());
    EXPECT_STREQ(small.GetText(), "abab");

    // 18 characters fill a 32-byte block: doubling needs a new one while the old is still read.
    const std::string eighteen(18, 'q');
    NiTextString full(eighteen.c_str());
    // 36 characters ask for 49 bytes, so the text moves to a 64-byte block.
    full += full;
    EXPECT_EQ(std::string(full.GetText()), eighteen + eighteen);
    EXPECT_EQ(full.Length(), 36u);
    EXPECT_EQ(full.GetRefCount(), 1);

    // Shared with another string: that one keeps the old text.
    NiTextString shared("xyz");
    NiTextString other(shared);
    shared += shared;
    EXPECT_STREQ(shared.GetText(), "xyzxyz");
    EXPECT_STREQ(other.GetText(), "xyz");
    EXPECT_EQ(other.GetRefCount(), 1);

    // A part of its own text.
    NiTextString tail("head:tail");
    // The source starts after "head:", inside the block that is being extended.
    tail.Append(tail.GetText() + 5);
    EXPECT_STREQ(tail.GetText(), "head:tailtail");
}

TEST(NiTextString, AShorterAssignmentKeepsASoleOwnersBufferAndGivesASharerANewOne)
{
    // 25 characters ask for 38 bytes and get a 64-byte block, which has room for 52 characters
    // including the terminator. That is why "short" fits later and 60 characters do not.
    NiTextString sole("a rather long shader text");
    const char* buffer = sole.GetText();
    sole = "short";
    EXPECT_EQ(sole.GetText(), buffer) << "the only owner reuses its block";
    EXPECT_STREQ(sole.GetText(), "short");
    EXPECT_EQ(sole.Length(), 5u);

    NiTextString sharer(sole);
    sharer = "x";
    EXPECT_NE(sharer.GetText(), sole.GetText());
    EXPECT_STREQ(sharer.GetText(), "x");
    EXPECT_STREQ(sole.GetText(), "short") << "the other owner keeps its text";
    EXPECT_EQ(sole.GetRefCount(), 1);
    EXPECT_EQ(sharer.GetRefCount(), 1);

    const std::string longer(60, 'L');
    sole = longer.c_str();
    EXPECT_NE(sole.GetText(), buffer) << "60 characters do not fit the 64-byte block";
    EXPECT_EQ(std::string(sole.GetText()), longer);

    sole = sole.GetText();  // its own text: nothing happens
    EXPECT_EQ(std::string(sole.GetText()), longer);
    // The source lies in the block that is being replaced or overwritten, so it must be read
    // before it is lost. Of the 60 characters, the last 10 remain.
    sole = sole.GetText() + 50;  // a part of its own text
    EXPECT_EQ(std::string(sole.GetText()), std::string(10, 'L'));

    NiTextString same(sharer);
    // Both strings already hold this block, so the count stays at 2. The next assignment moves one
    // reference from sharer's block to sole's.
    same = sharer;
    EXPECT_EQ(sharer.GetRefCount(), 2) << "assigning the shared buffer again adds nothing";
    same = sole;
    EXPECT_EQ(sharer.GetRefCount(), 1);
    EXPECT_EQ(sole.GetRefCount(), 2);

    // Null drops the reference to the block and leaves no text; same keeps the block with a count
    // of 1.
    sole = static_cast<const char*>(nullptr);
    EXPECT_EQ(sole.GetText(), nullptr);
    EXPECT_TRUE(sole.IsEmpty());
    EXPECT_EQ(same.GetRefCount(), 1);
}

TEST(NiTextString, ReserveMovesTheTextOnlyWhenItDoesNotFit)
{
    NiTextString text("abc");  // 32-byte block: 20 characters with the terminator
    const char* buffer = text.GetText();
    // The argument counts characters beyond the present text: 3 + 16 + 1 is exactly 20 and fits, 3
    // + 17 + 1 is 21 and does not. The return value tells whether the text moved.
    EXPECT_FALSE(text.Reserve(16));
    EXPECT_EQ(text.GetText(), buffer);
    EXPECT_TRUE(text.Reserve(17));
    EXPECT_NE(text.GetText(), buffer);
    EXPECT_STREQ(text.GetText(), "abc");
    EXPECT_EQ(text.GetBlockSize(), 64u) << "sized for 20 characters";

    NiTextString none;
    // Even a request for no extra room gives a string without a block its first one, holding an
    // empty text.
    EXPECT_TRUE(none.Reserve(0));
    EXPECT_STREQ(none.GetText(), "");

    // A shared buffer that fits is copied by MakeWritable; a forced copy even when not shared.
    NiTextString first("shared");
    NiTextString second(first);
    second.MakeWritable(1, false);
    EXPECT_NE(second.GetText(), first.GetText());
    EXPECT_STREQ(second.GetText(), "shared");
    EXPECT_EQ(first.GetRefCount(), 1);
    EXPECT_EQ(second.GetBlockSize(), first.GetBlockSize()) << "same size";

    const char* own = first.GetText();
    first.MakeWritable(1, false);
    EXPECT_EQ(first.GetText(), own) << "sole owner with room: nothing to do";
    first.MakeWritable(1, true);
    EXPECT_NE(first.GetText(), own);
    EXPECT_STREQ(first.GetText(), "shared");
}

TEST(NiTextString, CompareOrdersBytesAndHandlesMissingText)
{
    const NiTextString none;
    // Missing text on either side counts as a lone terminator, and the result is then the
    // difference of the first characters, 0 - 97 here. It is not reduced to -1 or 1 as it is
    // between two real texts.
    EXPECT_EQ(none.Compare("a"), -97);
    EXPECT_EQ(none.Compare(""), 0);
    EXPECT_EQ(none.Compare(nullptr), 0);
    EXPECT_EQ(NiTextString("b").Compare(nullptr), 98);
    EXPECT_EQ(NiTextString("\xE9").Compare(nullptr), -23) << "a signed char";

    struct Case {
        const char* text;
        const char* other;
        int result;
    };
    // Between two texts the bytes compare as unsigned: "\xE9" is 233 and sorts after "a" at 97.
    // With a null argument the same character counted as -23.
    const Case cases[] = {
        {"abc", "abd", -1}, {"abd", "abc", 1}, {"abc", "abc", 0}, {"ab", "abc", -1},
        {"abc", "ab", 1},   {"", "", 0},       {"\xE9", "a", 1},  {"Z", "a", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiTextString(c.text).Compare(c.other), c.result) << c.text << " vs " << c.other;
    }
}
