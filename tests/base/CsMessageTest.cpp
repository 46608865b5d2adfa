/*
 * Checks that the wide and narrow message calls format their text, show it under a fixed title,
 * return the chosen button and log what they showed. The recorder takes the place of the real
 * boxes: answers are queued before the call and the boxes are read back afterwards.
 */
#include "base/CsMessage.h"

#include "support/CriticalLogCapture.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(CsMessage, ShowsTheFormattedTextTitledCsMessage)
{
    test::MessageBoxRecorder recorder;
    recorder.QueueAnswer(IDCANCEL);
    EXPECT_EQ(IDCANCEL, CsMessageW(MB_OKCANCEL, L"%s : %d", L"ItemList.bin", 42));
    // The one queued answer is used up by now, so this box gets the recorder's default, IDOK.
    EXPECT_EQ(IDOK, CsMessageA(MB_OK, "%s %03d", "sheet", 7));

    const auto boxes = recorder.Boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(L"ItemList.bin : 42", boxes[0].text);
    EXPECT_EQ(L"CsMessage", boxes[0].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL), boxes[0].style);
    EXPECT_EQ(L"sheet 007", boxes[1].text);
    EXPECT_EQ(L"CsMessage", boxes[1].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_OK), boxes[1].style);
}

TEST(CsMessage, ShowsNarrowCodePage949Text)
{
    test::MessageBoxRecorder recorder;
    // The recorder holds wide text, so these code page 949 bytes must be converted on the way to
    // the box.
    CsMessageA(MB_OK, "%s", "\xB7\xCE\xB5\xE5 \xBD\xC7\xC6\xD0");
    ASSERT_EQ(1u, recorder.Count());
    EXPECT_EQ(L"로드 실패", recorder.Boxes()[0].text);
}

TEST(CsMessage, CutsTextsLongerThan511Characters)
{
    test::MessageBoxRecorder recorder;
    const std::wstring wide(2000, L'w');
    const std::string narrow(2000, 'n');
    CsMessageW(MB_OK, L"%s", wide.c_str());
    CsMessageA(MB_OK, "%s", narrow.c_str());
    const auto boxes = recorder.Boxes();
    ASSERT_EQ(2u, boxes.size());
    // The narrow text is plain ASCII, so its 511 characters are also 511 bytes.
    EXPECT_EQ(std::wstring(511, L'w'), boxes[0].text);
    EXPECT_EQ(std::wstring(511, L'n'), boxes[1].text);
}

TEST(CsMessage, EachBoxLeavesItsTextInTheCriticalLog)
{
    test::CriticalLogCapture log;
    test::MessageBoxRecorder recorder;
    CsMessageW(MB_OK, L"%s : %d", L"ItemList.bin", 42);
    CsMessageA(MB_OK, "%s", "\xB7\xCE\xB5\xE5 \xBD\xC7\xC6\xD0");
    EXPECT_EQ("CsMessage: ItemList.bin : 42\r\nCsMessage: \xB7\xCE\xB5\xE5 \xBD\xC7\xC6\xD0\r\n", log.Text())
        << "the log is code page 949";
}

} // namespace
