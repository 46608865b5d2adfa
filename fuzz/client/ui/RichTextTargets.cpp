// The rich-text fuzz executable. An input is a parse's settings and a text: byte 0 picks the parse (the
// two markup parses, the plain, appended, mail and cut ones), byte 1 the width in pixels (times 4), the
// rest the UTF-16 text as chat, mail and data-table texts bring it. The text goes through both
// pre-passes (names and quest codes) and then the parse, with the test font of the UI tests; the lines
// are then read as the windows read them, and at most one colour and one bold tag may be open.
#include "RichTextTestSupport.h"

#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "fuzz/support/FuzzDriver.h"
#include "support/client/FakeRichTextHooks.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = fuzz::Bytes;

// The longest text a window hands over (a mail body, a quest text).
constexpr size_t kMaxTextUnits = 4096;

// The rich-text tests' set-up (the test font as the first font, the element pools), kept for the run.
class RichTextRig : public test::RichTextTest {
public:
    void Start()
    {
        SetUp();
        cStringParser::Create();
        m_names.bHasTamer = true;
        m_names.kTamerName = L"Tamer";
        m_names.bHasPartner = true;
    }
    void Stop()
    {
        cStringParser::Destroy();
        TearDown();
    }
    cText::sTEXTINFO White() const
    {
        cText::sTEXTINFO info = Info(L"");
        info.fRed = info.fGreen = info.fBlue = 1.0f;
        return info;
    }
    void TestBody() override {}

private:
    test::FakeRichTextHooks m_names;
};

std::unique_ptr<RichTextRig> g_rig;

Bytes Input(uint8_t parse, uint8_t width, const std::wstring& text)
{
    Bytes bytes{parse, width};
    for (wchar_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

std::vector<Bytes> Seeds()
{
    return {
        Input(0, 50, L"@<tc:900>빨간@</tc> 글씨와 @<tb:2>굵은@</tb> 글씨\n다음 줄\\n그리고 끝"),
        Input(1, 30, L"@<tc:090>#<my_tname>@</tc> 님의 #<my_dname>\n\n%cc1 / %mc1 (%tcc/%tmc) %qs1 %qe"),
        Input(2, 40, L"긴 문장이 여러 줄로 나뉘어 보입니다. A long sentence wraps across lines.\n"),
        Input(3, 25, L"이어 붙인 글 @<tc:009>tag as text@</tc>"),
        Input(4, 60, L"메일 &<030>들여 쓰기\t탭 `x 코드"),
        Input(5, 10, L"잘리는 글자가 들어 있는 아주 긴 줄"),
    };
}

void Parse(cStringList& list, uint8_t kind, int width, const wchar_t* text, cText::sTEXTINFO& info)
{
    switch (kind % 6) {
    case 0: g_pStringParser->AddStringList(&list, width, text, &info); break;
    case 1: g_pStringParser->AddStringListTag(&list, width, text, &info); break;
    case 2: g_pStringParser->AddStringListValue(&list, width, text, &info, kind & 0x80 ? 3 : cStringParser::NO_LIMIT); break;
    case 3: g_pStringParser->AppendStringList(&list, width, text, &info); break;
    case 4: g_pStringParser->AddStringListMail(&list, width, text, &info); break;
    default: g_pStringParser->AddStringListCut(&list, width, text, &info, kind & 0x80 ? 2 : cStringParser::NO_LIMIT); break;
    }
}

bool Run(const Bytes& input)
{
    if (input.size() < 2) {
        return false;
    }
    std::wstring text;
    for (size_t i = 2; i + 1 < input.size() && text.size() < kMaxTextUnits; i += 2) {
        text.push_back(static_cast<wchar_t>(input[i] | (input[i + 1] << 8)));
    }
    std::vector<wchar_t> named(text.size() + 64);
    cStringParser::ExpandNames(named.data(), static_cast<int>(named.size()), text.c_str());
    std::vector<wchar_t> expanded(named.size() * 2);
    const std::vector<cStringParser::sCONDITION> conditions = {{1, 3}, {5, 5}, {0, 0}};
    cStringParser::ExpandQuestCodes(expanded.data(), static_cast<int>(expanded.size()), named.data(), conditions);

    const int width = input[1] * 4;
    cStringList list;
    cText::sTEXTINFO info = g_rig->White();
    Parse(list, input[0], width, expanded.data(), info);
    if (g_pStringParser->GetOpenTagCount() > 2) {
        fuzz::Fail("%zu tags open after a parse", g_pStringParser->GetOpenTagCount());
    }
    // A second parse into the same list continues it, as a chat window adds lines.
    Parse(list, static_cast<uint8_t>(input[0] + 1), width, text.c_str(), info);
    for (const cString* line : list.GetList()) {
        for (const cString::sELEMENT* element : line->GetElements()) {
            if (element->GetType() == cString::TEXT) {
                static_cast<const cString::sTEXT*>(element)->m_kText.GetInfo().szText.size();
            }
        }
    }
    for (const std::wstring& line : g_pStringParser->GetLineTexts()) {
        line.size();
    }
    list.Delete(true);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target target;
    target.name = "richtext";
    target.what = "rich-text markup: names and quest codes expanded, parsed into lines at a width";
    target.makeSeeds = Seeds;
    target.run = Run;
    target.setUp = [] {
        g_rig = std::make_unique<RichTextRig>();
        g_rig->Start();
    };
    target.tearDown = [] {
        g_rig->Stop();
        g_rig.reset();
    };
    return fuzz::RunFuzzTargets(argc, argv, {target});
}
