// Building and clearing a 20-line list from pooled elements (the pools already hold enough) against the
// same work on fresh pools that must grow first, in the same run; prints both and their ratio.
#include "support/Bench.h"

#include "client/ui/cString.h"
#include "client/ui/cStringList.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kLines = 20;

void BuildAndClear(CFont& kFont)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(&kFont, 12, 0.98f, 0.98f, 0.98f);
    cStringList kList;
    for (int i = 0; i < kLines; ++i) {
        auto* pLine = new cString;
        kInfo.SetText(L"가나다 line " + std::to_wstring(i));
        pLine->AddIcon(16, 16, 101, i);
        pLine->AddText(&kInfo, 2, 0);
        pLine->AddData(i, L"data", 4);
        kList.AddTail(pLine);
    }
    kList.Delete(true);
}

} // namespace

int RunRichTextBench(CFont& kFont)
{
    const bench::sTIMING kGrowing = bench::Measure([&] { BuildAndClear(kFont); }, bench::kDefaultRounds, [] {
        cString::DestroyElementPools();
        cString::CreateElementPools();
    });
    const bench::sTIMING kPooled = bench::Measure([&] { BuildAndClear(kFont); });
    std::printf("%d lines of an icon, a text and a data string a round\n", kLines);
    bench::Report("20-line list, pools growing", kLines, "lines/s", kGrowing, kGrowing, "pools growing");
    bench::Report("20-line list, pooled elements", kLines, "lines/s", kPooled, kGrowing, "pools growing");
    cString::DestroyElementPools();
    return 0;
}
