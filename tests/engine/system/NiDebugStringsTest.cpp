// The texts engine objects describe themselves with.
#include "EngineTestSupport.h"

#include "engine/system/NiDebugStrings.h"

#include <cstring>
#include <string>

namespace {

using NiDebugStringsTest = test::TrackedEngineTest;

// Copies the text before the buffer is freed, so the returned string outlives it and each text
// passed in is freed once. A null text becomes "(null)", which turns up as a failed comparison
// instead of a crash.
std::string Take(char* text)
{
    std::string copy = text ? text : "(null)";
    NiMemFree(text);
    return copy;
}

} // namespace

TEST_F(NiDebugStringsTest, MemberLinesFollowTheirFormats)
{
    // The texts are created while the array is initialised, so they are all live together until
    // the loop frees them. Integer arguments are narrowed to the named type first: 300 - 256 = 44
    // for the unsigned char, and 256 leaves a zero low byte, hence false.
    const struct {
        char* text;
        const char* expected;
    } cases[] = {
        {DebugStringHeader("NiNode"), "--- NiNode ---"},
        {DebugStringBool("Active", 1), "Active = true"},
        {DebugStringBool("Active", 256), "Active = false"},
        {DebugStringUChar("m_ucFlags", 300), "m_ucFlags = 44"},
        {DebugStringShort("m_sValue", -32768), "m_sValue = -32768"},
        {DebugStringUShort("m_usFlags", 65535), "m_usFlags = 65535"},
        {DebugStringInt("m_iIndex", -2147483647 - 1), "m_iIndex = -2147483648"},
        {DebugStringUInt("m_uiSize", 4294967295u), "m_uiSize = 4294967295"},
        {DebugStringFloat("m_fFrequency", 1.5f), "m_fFrequency = 1.5"},
        {DebugStringFloat("m_fTiny", -1.17549435e-38f), "m_fTiny = -1.17549e-38"},
        {DebugStringText("m_kName", nullptr), "m_kName = NULL"},
        {DebugStringText("m_kName", ""), "m_kName = "},
        {DebugStringText("m_kName", "Scene Root"), "m_kName = Scene Root"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Take(c.text), c.expected);
    }
    EXPECT_EQ(std::strlen("--- NiNode ---"), 14u);
    EXPECT_TRUE(m_kMessages.Messages().empty()) << "no block was overrun";
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
}

TEST_F(NiDebugStringsTest, PointerLinesHoldTheWholeAddress)
{
    // On a 64-bit build this is 0xFFFFFFFFFFFFFFF0, so a format that dropped the upper half would
    // give a different text. The expected text is built with %p as well, because its look depends
    // on the runtime library.
    void* address = reinterpret_cast<void*>(~uintptr_t{0} - 0xF);
    char expected[64];
    SafeFormat(expected, sizeof(expected), "m_pkParent = %p", address);
    EXPECT_EQ(Take(DebugStringPointer("m_pkParent", address)), expected);
}

TEST_F(NiDebugStringsTest, AListOwnsItsTextsUntilFreed)
{
    {
        // The inner scope destroys the list before live blocks are counted, so storage it still
        // holds cannot distort the comparison.
        NiDebugStringList list(0, 4);
        list.Add(DebugStringHeader("NiObjectNET"));
        list.Add(DebugStringText("m_kName", "root"));
        list.Add(DebugStringUInt("m_uiCount", 3));
        EXPECT_EQ(list.GetSize(), 3u);
        EXPECT_STREQ(list.GetAt(1), "m_kName = root");
        FreeDebugStrings(list);
        EXPECT_EQ(list.GetSize(), 0u);
    }
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
    EXPECT_TRUE(m_kMessages.Messages().empty());
}
