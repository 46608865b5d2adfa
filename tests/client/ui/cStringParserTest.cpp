/*
 * Checks the parser that turns marked-up text into the lines and elements of a string list,
 * together with the passes that expand quest and name codes beforehand. A parse goes through one
 * of six entry points chosen by an enum; its elements are then collected from the list and
 * compared with the expected text, colour and bold level. The parser is a global created and
 * destroyed around each test, and it keeps state between calls, such as the colour override, the
 * last line texts and the pool of tag records. The last test feeds random mixtures of code
 * fragments to all of it and checks that buffers stay bounded and pooled records come back.
 */
#include "RichTextTestSupport.h"

#include "support/client/FakeRichTextHost.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"

#include <random>
#include <string>
#include <vector>

namespace test {
namespace {

// One text element as the tests compare it.
struct Piece {
    std::wstring kText;
    float r, g, b;
    int nBold = 0;
};
using Lines = std::vector<std::vector<Piece>>;

enum class Parse { Tagged, Tag, Value, Append, Mail, Cut };

class cStringParserTest : public RichTextTest {
protected:
    void SetUp() override
    {
        RichTextTest::SetUp();
        cStringParser::Create();
        // These names answer the name codes. The tamer has one to insert, while the partner exists
        // with an empty name, which the NameCodes cases rely on.
        m_kNames.bHasTamer = true;
        m_kNames.kTamerName = L"Tamer";
        m_kNames.bHasPartner = true;  // with an empty name
    }
    void TearDown() override
    {
        // The lines hand their text elements back to the pools, so the list is emptied before the
        // base fixture goes.
        m_kList.Delete(true);
        cStringParser::Destroy();
        RichTextTest::TearDown();
    }
    // A record with a font, no text and full white. Tests build a new one for a parse because it
    // is passed by non-const pointer and a call may write to it, as CutText does.
    cText::sTEXTINFO White() const
    {
        cText::sTEXTINFO kInfo = Info(L"");
        kInfo.fRed = kInfo.fGreen = kInfo.fBlue = 1.0f;
        return kInfo;
    }
    // Sends the text to the chosen entry point, which adds to whatever the list already holds.
    // nLimit reaches only Value and Cut, where -1 sets no limit.
    void Run(Parse eParse, int nWidth, int nLimit, const wchar_t* pText, cText::sTEXTINFO& kInfo)
    {
        switch (eParse) {
        case Parse::Tagged: g_pStringParser->AddStringList(&m_kList, nWidth, pText, &kInfo); break;
        case Parse::Tag: g_pStringParser->AddStringListTag(&m_kList, nWidth, pText, &kInfo); break;
        case Parse::Value: g_pStringParser->AddStringListValue(&m_kList, nWidth, pText, &kInfo, nLimit); break;
        case Parse::Append: g_pStringParser->AppendStringList(&m_kList, nWidth, pText, &kInfo); break;
        case Parse::Mail: g_pStringParser->AddStringListMail(&m_kList, nWidth, pText, &kInfo); break;
        case Parse::Cut: g_pStringParser->AddStringListCut(&m_kList, nWidth, pText, &kInfo, nLimit); break;
        }
    }
    // Flattens the list into comparable pieces. A line without text elements still gives an empty
    // entry, so line counts stay correct.
    Lines Collect() const
    {
        Lines kLines;
        for (const cString* pLine : m_kList.GetList()) {
            kLines.emplace_back();
            for (const cString::sELEMENT* pElement : pLine->GetElements()) {
                if (pElement->GetType() != cString::TEXT)
                    continue;
                const cText::sTEXTINFO& k = static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo();
                kLines.back().push_back({k.szText, k.fRed, k.fGreen, k.fBlue, k.nBoldLevel});
            }
        }
        return kLines;
    }
    // Measures with the size 12 face, so the wrap widths in the tests follow the loaded font and
    // not fixed pixel counts.
    int Advance(const wchar_t* pText) const
    {
        return cText::GetStringAdvance(s_pFirstFont->GetFace(12), pText);
    }

    cStringList m_kList;

private:
    FakeRichTextHost m_kNames;
};

// Makes wide text printable in failure messages. Characters from 128 up all become a question
// mark, so the comparison in ExpectLines tells ASCII characters apart and no others.
std::string Narrow(const std::wstring& k)
{
    std::string s;
    for (wchar_t c : k)
        s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

void ExpectLines(const Lines& kGot, const Lines& kWant, const std::string& kWhat)
{
    // The size checks are ASSERTs because the loops index both sides. An ASSERT leaves just this
    // helper, and the calling test goes on.
    ASSERT_EQ(kGot.size(), kWant.size()) << kWhat;
    for (size_t l = 0; l < kWant.size(); ++l) {
        ASSERT_EQ(kGot[l].size(), kWant[l].size()) << kWhat << " line " << l;
        for (size_t e = 0; e < kWant[l].size(); ++e) {
            const Piece& g = kGot[l][e];
            const Piece& w = kWant[l][e];
            EXPECT_EQ(Narrow(g.kText), Narrow(w.kText)) << kWhat << " line " << l << " element " << e;
            EXPECT_NEAR(g.r, w.r, 1e-6f) << kWhat << " line " << l << " element " << e;
            EXPECT_NEAR(g.g, w.g, 1e-6f) << kWhat << " line " << l << " element " << e;
            EXPECT_NEAR(g.b, w.b, 1e-6f) << kWhat << " line " << l << " element " << e;
            EXPECT_EQ(g.nBold, w.nBold) << kWhat << " line " << l << " element " << e;
        }
    }
}

Piece W(const wchar_t* p) { return {p, 1.0f, 1.0f, 1.0f, 0}; }
Piece C(const wchar_t* p, float r, float g, float b, int nBold = 0) { return {p, r, g, b, nBold}; }

TEST_F(cStringParserTest, ParsesGiveTheirLines)
{
    const int nAB = Advance(L"AB");
    struct Case {
        const char* pcName;
        Parse eParse;
        int nWidth;
        int nLimit;
        const wchar_t* pText;
        Lines kWant;
    };
    // In a colour tag each digit is one channel, 9 giving 1.0 and 0 giving 0, so 990 is yellow. A
    // second opening tag replaces the first, and after a closing tag the record's white returns.
    // The first character after a tag stays on its line even when the width is used up: at the
    // width of AB, the C still joins line one and the D wraps. An empty line becomes a single
    // space in the tagged parse, is dropped by the Tag parse, and leaves an empty text in the
    // Value parse. The dots of a cut text come on top of the width.
    const Case akCases[] = {
        {"colour then closing", Parse::Tagged, 900, -1, L"@<tc:900>A@</tc>B", {{C(L"A", 1, 0, 0), W(L"B")}}},
        {"tags do not nest", Parse::Tagged, 900, -1, L"@<tc:990>A@<tc:090>B@</tc>C",
         {{C(L"A", 1, 1, 0), C(L"B", 0, 1, 0), W(L"C")}}},
        {"opening tag ending the text", Parse::Tagged, 900, -1, L"A@<tc:900>", {{W(L"A@<tc:900>")}}},
        {"closing tag ending the text", Parse::Tagged, 900, -1, L"@<tc:900>A@</tc>", {{C(L"A", 1, 0, 0)}}},
        {"unknown tag name", Parse::Tagged, 900, -1, L"@<xx:900>A", {{W(L"@<xx:900>A")}}},
        {"bold", Parse::Tagged, 900, -1, L"@<tb:3>A@</tb>B", {{C(L"A", 1, 1, 1, 3), W(L"B")}}},
        {"non-numerals count as 0", Parse::Tagged, 900, -1, L"@<tc:9x9>A", {{C(L"A", 1, 0, 1)}}},
        {"empty line kept", Parse::Tagged, 900, -1, L"A\n\nB", {{W(L"A")}, {W(L" ")}, {W(L"B")}}},
        {"backslash n", Parse::Tagged, 900, -1, L"A\\nB", {{W(L"A")}, {W(L"B")}}},
        {"empty line dropped", Parse::Tag, 900, -1, L"A\n\nB", {{W(L"A")}, {W(L"B")}}},
        {"no backslash n", Parse::Tag, 900, -1, L"A\\nB", {{W(L"A\\nB")}}},
        {"wrap right after a tag", Parse::Tagged, nAB, -1, L"AB@<tc:900>CD",
         {{W(L"AB"), C(L"C", 1, 0, 0)}, {C(L"D", 1, 0, 0)}}},
        {"plain wrap drops the leading space", Parse::Value, nAB, -1, L"AB CD", {{W(L"AB")}, {W(L"CD")}}},
        {"limit 2 of four lines", Parse::Value, 900, 2, L"a\nb\nc\nd", {{W(L"a")}, {W(L"b")}}},
        {"ending in a line feed", Parse::Value, 900, -1, L"A\n", {{W(L"A")}, {W(L"")}}},
        {"plain keeps tags", Parse::Value, 900, -1, L"@<tc:900>A@</tc>", {{W(L"@<tc:900>A@</tc>")}}},
        {"append keeps tags", Parse::Append, 900, -1, L"@<tc:900>A", {{W(L"@<tc:900>A")}}},
        {"mail keeps tags", Parse::Mail, 900, -1, L"@<tc:900>A", {{W(L"@<tc:900>A")}}},
        {"cut keeps tags", Parse::Cut, 900, -1, L"@<tb:1>A", {{W(L"@<tb:1>A")}}},
        {"cut ends with dots", Parse::Cut, nAB, -1, L"ABCD", {{W(L"AB...")}}},
        {"mail grave accent codes", Parse::Mail, 900, -1, L"A`1234B`12345678`C", {{W(L"ABC")}}},
        {"mail grave accent at the end", Parse::Mail, 900, -1, L"A`1", {{W(L"A")}}},
        {"mail code cut by the end", Parse::Mail, 900, -1, L"&<12", {{W(L"&<12")}}},
    };
    for (const Case& c : akCases) {
        cText::sTEXTINFO kInfo = White();
        Run(c.eParse, c.nWidth, c.nLimit, c.pText, kInfo);
        ExpectLines(Collect(), c.kWant, c.pcName);
        // Several cases never close their tag, so the parse itself has to release the open records
        // when the text ends.
        EXPECT_EQ(g_pStringParser->GetOpenTagCount(), 0u) << c.pcName;
        m_kList.Delete(false);
    }
}

TEST_F(cStringParserTest, OverrideColourReplacesEveryTag)
{
    // The override stays in the parser until it is cleared. It takes the place of a tag's colour,
    // so untagged text such as the C keeps the record's white.
    g_pStringParser->SetColorOverride(0.0f, 0.0f, 1.0f);
    cText::sTEXTINFO kInfo = White();
    Run(Parse::Tagged, 900, -1, L"@<tc:900>A@<tc:090>B@</tc>C", kInfo);
    ExpectLines(Collect(), {{C(L"A", 0, 0, 1), C(L"B", 0, 0, 1), W(L"C")}}, "override");
    g_pStringParser->ClearColorOverride();
    EXPECT_FALSE(g_pStringParser->HasColorOverride());
}

TEST_F(cStringParserTest, LineTextsAndAppending)
{
    cText::sTEXTINFO kInfo = White();
    Run(Parse::Tagged, 900, -1, L"@<tc:900>A@</tc>B\nC", kInfo);
    EXPECT_EQ(g_pStringParser->GetLineTexts(), (std::vector<std::wstring>{L"AB", L"C"}));
    Run(Parse::Tag, 900, -1, L"X\nY", kInfo);
    EXPECT_EQ(g_pStringParser->GetLineTexts().size(), 2u) << "the tag parse keeps no line texts";
    m_kList.Delete(false);

    Run(Parse::Value, 900, -1, L"A", kInfo);
    // Append continues the last line with a new element and keeps the leading space, which the
    // wrapping in a Value parse drops.
    Run(Parse::Append, 900, -1, L" B", kInfo);
    ExpectLines(Collect(), {{W(L"A"), W(L" B")}}, "continued, space kept");
    Run(Parse::Value, 900, -1, L"\n", kInfo);
    // A lone line feed makes two lines, the one before it and the one after it, so the count goes
    // from 1 to 3.
    EXPECT_EQ(m_kList.GetSize(), 3);

    cStringList kCut;
    cText::sTEXTINFO kRecord = White();
    // The caller chooses the ending here, and the shortened text is written back into the record,
    // not just added to the list.
    g_pStringParser->CutText(L"..", &kCut, Advance(L"AB"), L"ABCD", &kRecord);
    EXPECT_EQ(kRecord.szText, L"AB..");
    kCut.Delete();
}

TEST_F(cStringParserTest, MailBlanksAndTabs)
{
    cText::sTEXTINFO kInfo = White();
    Run(Parse::Mail, 900, -1, L"A&<020>xB", kInfo);
    ASSERT_EQ(m_kList.GetSize(), 1);
    const cString* pLine = m_kList.GetString(0);
    ASSERT_EQ(pLine->GetElementCount(), 2);
    // A blank is a one-space text widened by the code's number. Taking off the 20 leaves the
    // font's own space width, which the tab check below uses again.
    const int nSpace = pLine->GetElement(0)->m_nWidth - 20;
    EXPECT_GT(nSpace, 2) << "the blank is the first element, widened by 20";
    EXPECT_EQ(static_cast<const cString::sTEXT*>(pLine->GetElement(1))->m_kText.GetInfo().szText, L"AB")
        << "the pending characters come after the blank, and the character after the code is consumed";
    m_kList.Delete(false);

    Run(Parse::Mail, 900, -1, L"A&<-12>B", kInfo);
    ExpectLines(Collect(), {{W(L"A<-12>B")}}, "a negative blank drops only the &");
    m_kList.Delete(false);

    Run(Parse::Mail, 900, -1, L"\tA", kInfo);
    ASSERT_EQ(m_kList.GetSize(), 1);
    // On an empty line a tab acts as a blank of 40.
    EXPECT_EQ(m_kList.GetString(0)->GetElement(0)->m_nWidth, nSpace + 40) << "a tab on an empty line";
}

TEST_F(cStringParserTest, LongSegmentsSplitAt511)
{
    const std::wstring kLong(5000, L'a');
    for (Parse eParse : {Parse::Value, Parse::Tagged}) {
        cText::sTEXTINFO kInfo = White();
        // The huge width keeps wrapping out of the way, so the split comes from the segment length
        // alone. 5000 characters give nine pieces of 511, which is 4599, and a tenth of 401.
        Run(eParse, 1000000, -1, kLong.c_str(), kInfo);
        const Lines kLines = Collect();
        ASSERT_EQ(kLines.size(), 1u);
        ASSERT_EQ(kLines[0].size(), 10u);
        for (size_t e = 0; e < 9; ++e)
            EXPECT_EQ(kLines[0][e].kText.size(), 511u);
        EXPECT_EQ(kLines[0][9].kText.size(), 5000u - 9 * 511);
        m_kList.Delete(false);
    }
}

TEST_F(cStringParserTest, ListFlagsChooseTheOffsetsOfPlainTexts)
{
    const int nAB = Advance(L"AB");
    struct Case {
        uint32_t uFlags;
        int nElements;  // of the first line
        int nSecondX;   // offset x of its second element
        int nSecondY;
    };
    cText::sTEXTINFO kProbe = White();
    // Mode 16 raises the text by the font's baseline, so the expected offset is measured from the
    // same kind of record that the cases use.
    const int nBaseline = kProbe.GetBaseline();
    // 16 and 32 are the two known offset modes and 48 is both bits together, which matches
    // neither. 0x100 leaves the offsets at 0.
    const Case akCases[] = {
        {0, 2, 0, 0},
        {16, 2, -4, -nBaseline},
        {32, 2, 0, 4},
        {0x100, 2, 0, 0},  // stencil-tested
        {48, 1, 0, 0},    // an unknown offset mode adds no text (the blank is not a parsed text)
        {0x200, 1, 0, 0}, // nor an unknown stencil mode
    };
    for (const Case& c : akCases) {
        m_kList.SetFlags(c.uFlags);
        cText::sTEXTINFO kInfo = White();
        // A mail blank is the line's first element; the parsed text follows it.
        Run(Parse::Mail, nAB * 4, -1, L"&<001>xAB", kInfo);
        ASSERT_EQ(m_kList.GetSize(), 1) << c.uFlags;
        const cString* pLine = m_kList.GetString(0);
        ASSERT_EQ(pLine->GetElementCount(), c.nElements) << c.uFlags;
        // With an unknown mode the blank is the sole element, so there is no second one to look
        // at.
        if (c.nElements == 2) {
            const auto* pText = static_cast<const cString::sTEXT*>(pLine->GetElement(1));
            EXPECT_EQ(pText->m_nOffsetX, c.nSecondX) << c.uFlags;
            EXPECT_EQ(pText->m_nOffsetY, c.nSecondY) << c.uFlags;
        }
        m_kList.Delete(false);
    }
    m_kList.SetFlags(32);
    cText::sTEXTINFO kInfo = White();
    Run(Parse::Value, 900, -1, L"\n", kInfo);
    // The line is still added, but without any text in it. With flags 0 the same text gives two
    // lines.
    ASSERT_EQ(m_kList.GetSize(), 1);
    EXPECT_EQ(m_kList.GetString(0)->GetElementCount(), 0) << "mode 32 adds no empty-line text";
    m_kList.SetFlags(0);
}

TEST_F(cStringParserTest, NothingWithoutFontOrText)
{
    // Each of the four calls lacks one thing: a font, any characters, a text pointer, or a list.
    // They have to return without adding a line.
    cText::sTEXTINFO kNoFont;
    g_pStringParser->AddStringList(&m_kList, 100, L"A", &kNoFont);
    cText::sTEXTINFO kInfo = White();
    g_pStringParser->AddStringListValue(&m_kList, 100, L"", &kInfo);
    g_pStringParser->AddStringListMail(&m_kList, 100, nullptr, &kInfo);
    g_pStringParser->AddStringListTag(nullptr, 100, L"A", &kInfo);
    EXPECT_EQ(m_kList.GetSize(), 0);
}

// --- pre-passes ---

TEST_F(cStringParserTest, QuestCodes)
{
    using Conds = std::vector<cStringParser::sCONDITION>;
    struct Case {
        const wchar_t* pSrc;
        Conds kConditions;
        const wchar_t* pWant;
    };
    // Each condition is a pair of current and needed counts, and the codes number them from 1. %cc
    // opens a colour tag and %mc closes it: 990 at zero progress, 590 part way, 090 once the need
    // is met, which is tested before zero, so 0 of 0 is 090. %qs colours its text only for a met
    // condition. %tcc and %tmc count conditions, not amounts: {1, 1} and {0, 2} give 1/2, one met
    // out of two. A number without a condition adds nothing, and an unknown code loses just its
    // percent sign.
    const Case akCases[] = {
        {L"%cc1/%mc1", {{2, 4}}, L"@<tc:590>2/4@</tc>"},
        {L"%cc1/%mc1", {{4, 4}}, L"@<tc:090>4/4@</tc>"},
        {L"%cc1/%mc1", {{0, 4}}, L"@<tc:990>0/4@</tc>"},
        {L"%qs1done", {{1, 3}}, L"done"},
        {L"%qs1done%qe", {{3, 3}}, L"@<tc:090>done@</tc>"},
        {L"ab%", {}, L"ab"},
        {L"%zz", {}, L"zz"},
        {L"%cc9x%mc9y%qs9z", {{1, 2}, {2, 2}}, L"xyz"},
        {L"%cc1", {{0, 0}}, L"@<tc:090>0"},
        {L"%cc1", {{5, 2}}, L"@<tc:090>5"},
        {L"%tcc/%tmc", {{1, 1}, {0, 2}}, L"@<tc:590>1/2@</tc>"},
        {L"%tcc/%tmc", {}, L"@<tc:090>0/0@</tc>"},
        {L"%cc", {{1, 1}}, L"cc"},
    };
    for (const Case& c : akCases) {
        wchar_t acOut[64];
        cStringParser::ExpandQuestCodes(acOut, 64, c.pSrc, c.kConditions);
        EXPECT_EQ(std::wstring(acOut), std::wstring(c.pWant)) << Narrow(c.pSrc);
    }
    wchar_t acSmall[8] = {L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#'};
    cStringParser::ExpandQuestCodes(acSmall, 5, L"%cc1/%mc1", {{1, 2}});
    // A size of 5 leaves room for four characters and the terminator, even if that cuts a tag in
    // the middle.
    EXPECT_EQ(std::wstring(acSmall), L"@<tc");
    EXPECT_EQ(acSmall[5], L'#') << "nothing written after the size";
}

TEST_F(cStringParserTest, NameCodes)
{
    struct Case {
        const wchar_t* pSrc;
        int nSize;
        const wchar_t* pWant;
    };
    // A name is inserted whole or not at all: size 6 holds five characters, Tamer does not fit
    // after "Hi ", and the output ends there without the exclamation mark. A code whose name is
    // empty, or that has no closing bracket, stays as it was written.
    const Case akCases[] = {
        {L"Hi #<my_tname>!", 64, L"Hi Tamer!"},
        {L"Hi #<my_tname>!", 6, L"Hi "},
        {L"Hi #<my_dname>!", 64, L"Hi #<my_dname>!"},
        {L"#<my_tname", 64, L"#<my_tname"},
        {L"abcdef", 4, L"abc"},
        {L"abc", 1, L""},
    };
    for (const Case& c : akCases) {
        // Longer than the largest size in the table, so the guard character at index nSize always
        // lies inside the array.
        wchar_t acOut[70];
        std::fill(std::begin(acOut), std::end(acOut), L'#');
        cStringParser::ExpandNames(acOut, c.nSize, c.pSrc);
        EXPECT_EQ(std::wstring(acOut), std::wstring(c.pWant)) << Narrow(c.pSrc) << " " << c.nSize;
        EXPECT_EQ(acOut[c.nSize], L'#') << Narrow(c.pSrc) << " " << c.nSize;
    }
    wchar_t cGuard = L'#';
    cStringParser::ExpandNames(&cGuard, 0, L"abc");
    EXPECT_EQ(cGuard, L'#') << "size 0 writes nothing";
}

// --- robustness ---

TEST_F(cStringParserTest, RandomTextsEndAndGiveEverythingBack)
{
    // Fragments of codes, not whole ones, so joining them at random gives open, broken and nested
    // forms as well as valid ones.
    const std::vector<std::wstring> kTokens = {L"@<", L"tc:", L"tb:", L"/", L">", L"0", L"5", L"9", L"&<", L"`",
                                               L"%", L"#<my_", L"tname>", L"\n", L"\\n", L"\t", L"가", L"한글",
                                               L"a", L"Z", L" ", L"cc1", L"qs", L"qe"};
    // The fixed seed gives the same texts on each run, so a failing nText can be reproduced.
    std::mt19937 kRandom(20261214);
    const std::vector<cStringParser::sCONDITION> kConditions = {{1, 2}, {0, 0}};
    for (int nText = 0; nText < 60; ++nText) {
        std::wstring kText;
        const size_t nLength = kRandom() % 601;
        while (kText.size() < nLength)
            kText += kTokens[kRandom() % kTokens.size()];
        // Cuts the last token where the length falls, which can leave half a code at the end.
        kText.resize(nLength);

        for (int nSize : {1, 32, 512}) {
            std::vector<wchar_t> kOut(static_cast<size_t>(nSize) + 4, L'#');
            cStringParser::ExpandNames(kOut.data(), nSize, kText.c_str());
            ASSERT_EQ(kOut[static_cast<size_t>(nSize)], L'#') << nText;
            // Looks for the terminator inside the given size. When there is none, find returns
            // npos, the largest value, and the check fails.
            ASSERT_LT(std::wstring(kOut.data(), static_cast<size_t>(nSize)).find(L'\0'), static_cast<size_t>(nSize));
            std::fill(kOut.begin(), kOut.end(), L'#');
            cStringParser::ExpandQuestCodes(kOut.data(), nSize, kText.c_str(), kConditions);
            ASSERT_EQ(kOut[static_cast<size_t>(nSize)], L'#') << nText;
            ASSERT_LT(std::wstring(kOut.data(), static_cast<size_t>(nSize)).find(L'\0'), static_cast<size_t>(nSize));
        }
        // At widths 0 and 1 hardly anything fits, and the parse still has to move forward and end.
        for (int nWidth : {0, 1, 50, 400}) {
            for (Parse eParse : {Parse::Tagged, Parse::Tag, Parse::Value, Parse::Append, Parse::Mail, Parse::Cut}) {
                cText::sTEXTINFO kInfo = White();
                kInfo.nFontSize = 7;  // the smallest face: the same parse, smaller pictures
                Run(eParse, nWidth, nText % 3 == 0 ? 3 : -1, kText.c_str(), kInfo);
                ASSERT_EQ(g_pStringParser->GetOpenTagCount(), 0u) << nText;
                m_kList.Delete(false);
            }
        }
    }
    // Elements are returned as each list is emptied, so after all the parses every pooled text and
    // tag record must be free again.
    EXPECT_EQ(g_pTextElementPool->GetFreeCount(), g_pTextElementPool->GetCapacity());
    EXPECT_EQ(g_pStringParser->GetTagPool().GetFreeCount(), g_pStringParser->GetTagPool().GetCapacity());
    EXPECT_LE(g_pStringParser->GetTagPool().GetCapacity(), 8u) << "at most a colour and a bold record open";
}

} // namespace
} // namespace test
