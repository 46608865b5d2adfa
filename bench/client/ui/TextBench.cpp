// cText::SetText with the string the text already shows (compared and skipped) against a new string of
// the same length (measured, rasterised, filled and made into a texture), in the same run; prints both
// and their ratio; then the rich-text list benchmark (RichTextBench.cpp). The font is the tests' Gothic
// face (Korean and Latin glyphs), written to a temporary folder.
#include "support/Bench.h"
#include "support/TempDir.h"
#include "support/TestFont.h"

#include "client/ui/CFont.h"
#include "client/ui/cText.h"
#include "engine/system/EngineStartup.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kCalls = 200;
// Two strings of the same length, Korean and Latin, so that every call of the baseline rebuilds.
constexpr const wchar_t* kTexts[2] = {L"가나다 Orvanta 0001", L"라마바 Velquist 02"};

int Run(CFont& kFont)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(&kFont, 12, 0.98f, 0.98f, 0.98f);
    cText kText;
    kText.Init(nullptr, 0, 0, kInfo, false);
    if (!kText.SetText(kTexts[0])) {
        std::printf("the text could not be set\n");
        return 1;
    }
    int nChanged = 0;
    const bench::sTIMING kSame = bench::Measure([&] {
        for (int i = 0; i < kCalls; ++i)
            nChanged += kText.SetText(kTexts[0]) ? 1 : 0;
    });
    const bench::sTIMING kNew = bench::Measure([&] {
        for (int i = 0; i < kCalls; ++i)
            nChanged += kText.SetText(kTexts[(i + 1) % 2]) ? 1 : 0;
    });
    std::printf("%d calls a round, text %d x %d pixels, %d rebuilds\n", kCalls, kText.GetWidth(), kText.GetHeight(),
                nChanged);
    bench::Report("SetText, a new text of the same length", kCalls, "calls/s", kNew, kNew, "new text");
    bench::Report("SetText, the text already shown", kCalls, "calls/s", kSame, kNew, "new text");
    return 0;
}

} // namespace

int RunRichTextBench(CFont& kFont);  // RichTextBench.cpp

int main()
{
    EngineStartup(nullptr);
    int nResult = 1;
    test::TempDir kFolder;
    const test::TestFont& kSource = test::TestFont::Gothic();
    const std::string kPath = kFolder.WriteFile(kSource.FileName(), kSource.Bytes()).string();
    CFont kFont;
    if (!CFont::InitLibrary() || !kFont.Create(kPath.c_str())) {
        std::printf("cannot open %s\n", kPath.c_str());
    } else {
        nResult = Run(kFont);
        if (nResult == 0)
            nResult = RunRichTextBench(kFont);
    }
    kFont.Delete();
    CFont::ReleaseLibrary();
    EngineShutdown();
    return nResult;
}
