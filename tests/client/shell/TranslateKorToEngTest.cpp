/*
 * Checks the lookup that turns Korean interface texts into English, and the two code page 949
 * converters. A lookup hashes the text with the pack path hash and finds the row with that key. A
 * miss returns a fixed text and shows a message box. Each lookup test therefore creates a
 * MessageBoxRecorder before its first call; most then require a count of 0, which proves that the
 * texts were found. The last lookup test walks the whole dictionary, so it also covers rows that
 * are not listed here.
 */
#include "client/shell/TranslateKorToEng.h"

#include "pack/PackPathHash.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// One dictionary row with its key written out, so a change in the hash shows up separately from a
// change in the English text.
struct TellingRow
{
    const wchar_t* korean;
    uint32_t key;
    const wchar_t* english;
};

// The dictionary's telling rows: text, key, English (trailing spaces included).
const TellingRow kTellingRows[] = {
    {L"하드웨어 3D가속을 받지 못합니다. 그래픽 드라이버 or DirectX or D3D가속을 확인해 주십시요.", 2712967072u,
     L"Hardware 3D Acceleration is not available. Please check your graphics driver or DirectX or D3D Acceleration. "},
    {L"현재의 그래픽 카드로는 사양이 낮아 지형이나 케릭터등이 정상적이지 않은 화면으로 보일 수 있습니다.", 2230314086u,
     L"Your current graphics card may not display terrain or characters properly because it does not meet the "
     L"minimum requirements. "},
    {L"DirectX 버젼이 9.0 보다 낮습니다. DirectX 버젼을 올려주세요.", 2170343467u,
     L"Your DirectX version is lower than 9.0. Please update DirectX."},
    {L"지원되지 않는 모니터 색 품질입니다. eFrameFormat = %d", 3102853748u,
     L"Selected color is not supported. eFrameFormat = %d"},
    {L"마우스를 찾을 수 없습니다.", 3574150398u, L"Unable to detect mouse."},
    {L"키보드를 찾을 수 없습니다.", 170863830u, L"Unable to detect keyboard."},
    {L"파일테이블이 잘못 되었습니다", 192517641u, L"File Table Error"},
    {L"짧은 시간에 같은 내용의 글을 연속적으로 입력하실 수 없습니다.", 2077696009u,
     L"You are not allowed to type the same text in short succession."},
    {L"사용", 7538458u, L"On"},
    {L"사용 안함", 328381610u, L"Off"},
    {L"생명력", 248767052u, L"HP"},
    {L"공격력", 243100424u, L"Attack"},
    {L"이동속도", 3973236611u, L"Speed"},
};

// Every message the start-up, the window and the DirectX check show.
const wchar_t* const kStartUpTexts[] = {
    L"오르반타가 이미 실행중에 있습니다.\n불법 프로그램 사용시 불이익을 당할 수 있습니다.",
    L"하나 이상의 프로그램이 발견 되었습니다,\n이전 프로그램이 종료 됩니다 계속 하시겠습니까?",
    L"런쳐에서 실행하여 주십시오!!",
    L"로드 실패",
    L"DirectX9.0 버전이 낮습니다. 최신 DirectX를 설치 하시겠습니까?",
    L"파일테이블이 잘못 되었습니다",
    L"ERROR_FILE_NOT_FOUND : %s",
    L"ERROR_PATH_NOT_FOUND : %s",
    L"ERROR_NOT_ENOUGH_MEMORY : %s",
    L"ERROR_OUTOFMEMORY : %s",
    L"ERROR_BAD_EXE_FORMAT : %s",
};

TEST(TranslateKorToEng, TheTellingRowsHaveTheirKeysAndTexts)
{
    test::MessageBoxRecorder recorder;
    for (const TellingRow& row : kTellingRows) {
        // The keys are literal numbers: if PackPathHashW changes, this line fails even where the
        // lookup still finds its row.
        EXPECT_EQ(row.key, PackPathHashW(row.korean)) << "the key is the text's path hash";
        EXPECT_STREQ(row.english, TranslateKorToEng(row.korean));
    }
    EXPECT_EQ(0u, recorder.Count());
}

// The path hash ignores letter case and dots, so texts that differ only in these share a row.
// Other characters count: the text with a space and a further word gives "Off", not "On".
TEST(TranslateKorToEng, CaseAndDotsDoNotCount)
{
    test::MessageBoxRecorder recorder;
    EXPECT_STREQ(L"On", TranslateKorToEng(L"사용."));
    EXPECT_STREQ(L"On", TranslateKorToEng(L"사.용"));
    EXPECT_STREQ(L"Your DirectX version is lower than 9.0. Please update DirectX.",
                 TranslateKorToEng(L"DIRECTX 버젼이 9.0 보다 낮습니다. directx 버젼을 올려주세요"));
    EXPECT_STREQ(L"Off", TranslateKorToEng(L"사용 안함"));
    EXPECT_EQ(0u, recorder.Count());
}

TEST(TranslateKorToEng, AFormatKeepsItsPlaceholder)
{
    test::MessageBoxRecorder recorder;
    wchar_t text[128];
    // The translation serves as the format string, so it must keep the same placeholders as the
    // Korean text. _snwprintf writes no terminator when the output fills the limit, hence 127
    // units and the explicit end below.
    _snwprintf(text, 127, TranslateKorToEng(L"지원되지 않는 모니터 색 품질입니다. eFrameFormat = %d"), 23);
    text[127] = L'\0';
    EXPECT_STREQ(L"Selected color is not supported. eFrameFormat = 23", text);
}

TEST(TranslateKorToEng, ATextWithoutARowShowsABoxEachCall)
{
    test::MessageBoxRecorder recorder;
    const wchar_t* unknown = L"사전에 없는 문장";
    EXPECT_STREQ(L"Translation needed", TranslateKorToEng(unknown));
    // The same text again: a miss is not remembered, so the second call shows a second box.
    EXPECT_STREQ(L"Translation needed", TranslateKorToEng(unknown));
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it
    // is empty.
    ASSERT_EQ(2u, recorder.Count());
    const test::RecordedBox box = recorder.Boxes()[0];
    EXPECT_EQ(L"CsMessage", box.caption);
    EXPECT_EQ(static_cast<unsigned>(MB_OK), box.style);
    // The box shows the missing text and its key in decimal, which are the two values a new
    // dictionary row needs.
    const std::wstring expected =
        L"번역이 필요한 스트링 : '" + std::wstring(unknown) +
        L"'\nHashCode : " + std::to_wstring(PackPathHashW(unknown)) +
        L"\n\n스크린샷 저장 또는 스트링 & 해쉬코드 확인 후\n클라이언트 담당자에게로 전달바랍니다.";
    EXPECT_EQ(expected, box.text);

    // Null is handled like an empty text: it also shows a box, with nothing between the quotes and
    // a key of 0.
    EXPECT_STREQ(L"Translation needed", TranslateKorToEng(nullptr));
    ASSERT_EQ(3u, recorder.Count());
    EXPECT_NE(std::wstring::npos, recorder.Boxes()[2].text.find(L"스트링 : ''\nHashCode : 0\n"))
        << "a null text has key 0";
}

TEST(TranslateKorToEng, EveryStartUpMessageHasARow)
{
    test::MessageBoxRecorder recorder;
    for (const wchar_t* text : kStartUpTexts)
        EXPECT_STRNE(L"Translation needed", TranslateKorToEng(text)) << "no row for a start-up text";
    EXPECT_STREQ(L"Load failed", TranslateKorToEng(L"로드 실패"));
    EXPECT_STREQ(L"Please start the game from the launcher!!", TranslateKorToEng(L"런쳐에서 실행하여 주십시오!!"));
    // Here the English equals the source text. It still needs a row, since a miss would return
    // "Translation needed" instead of the text passed in.
    EXPECT_STREQ(L"ERROR_FILE_NOT_FOUND : %s", TranslateKorToEng(L"ERROR_FILE_NOT_FOUND : %s"));
    EXPECT_EQ(0u, recorder.Count());
}

TEST(TranslateKorToEng, EveryRowIsFoundByItsOwnTextWithLineFeedsResolved)
{
    test::MessageBoxRecorder recorder;
    const auto& rows = GetKorToEngRows();
    // 13 telling rows and 11 start-up texts make at least 23 rows: the file table message is in
    // both lists, hence the -1.
    ASSERT_GE(rows.size(), std::size(kTellingRows) + std::size(kStartUpTexts) - 1);
    bool sawLineFeed = false;
    for (const sKOR_TO_ENG_ROW& row : rows) {
        // When two texts hash to one key, only one row can be found, so the other row gets the
        // wrong English here.
        EXPECT_EQ(row.strEnglish, TranslateKorToEng(row.strKorean.c_str())) << "two rows share a key";
        EXPECT_EQ(std::wstring::npos, row.strKorean.find(L"\\n")) << "escapes are resolved";
        // Requires at least one row with a real line feed; otherwise the escape check above could
        // pass on a dictionary without any line breaks.
        sawLineFeed = sawLineFeed || row.strKorean.find(L'\n') != std::wstring::npos;
    }
    EXPECT_TRUE(sawLineFeed);
    EXPECT_EQ(0u, recorder.Count());
}

// The caller frees nothing, and each result is used before the same converter is called again.
TEST(CodePage949Converters, ConvertIntoTheirStaticBuffers)
{
    EXPECT_STREQ("\xB7\xCE\xB5\xE5 \xBD\xC7\xC6\xD0", ConvertToCP949(L"로드 실패"));
    EXPECT_STREQ(L"로드 실패", ConvertFromCP949("\xB7\xCE\xB5\xE5 \xBD\xC7\xC6\xD0"));
    EXPECT_STREQ("", ConvertToCP949(L""));
    EXPECT_STREQ("", ConvertToCP949(nullptr));
    EXPECT_STREQ(L"", ConvertFromCP949(nullptr));

    // The limits include the terminator: 259 bytes fit and 260 do not, and in the other direction
    // 519 units fit and 520 do not. A text that is too long gives an empty result, not a shortened
    // one.
    EXPECT_EQ(259u, std::strlen(ConvertToCP949(std::wstring(259, L'a').c_str())));
    EXPECT_STREQ("", ConvertToCP949(std::wstring(260, L'a').c_str())) << "a text that does not fit gives \"\"";
    // The limit counts bytes, not characters: each Hangul syllable takes two bytes in code page
    // 949, so 130 of them make 260.
    EXPECT_STREQ("", ConvertToCP949(std::wstring(130, L'가').c_str())) << "260 bytes leave no room for the end";
    EXPECT_EQ(519u, std::wcslen(ConvertFromCP949(std::string(519, 'b').c_str())));
    EXPECT_STREQ(L"", ConvertFromCP949(std::string(520, 'b').c_str()));
}

} // namespace
