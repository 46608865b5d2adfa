/*
 * Builds announcement lines of six coloured texts in two rows over a background, and hands them to
 * the announcement base class.
 */
#include "client/windows/hud/cLevelUpMsg.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"

namespace {

// The background is placed by the configured screen width of the settings (the real one without them).
int ConfiguredScreenWidth()
{
    return g_pResist != nullptr ? static_cast<int>(g_pResist->m_Global.nScreenWidth) : g_nScreenWidth;
}

} // namespace

cLevelUpMsg::cLevelUpMsg()
{
    // Half of the 1000-wide image is taken off the screen's middle: at width 1280 it starts at 640
    // - 500 = 140.
    InitBackground(kBackground, kBackgroundWidth, kBackgroundHeight, ConfiguredScreenWidth() / 2 - 500,
                   g_nScreenHeight / 5 - 140);
}

void cLevelUpMsg::AddLine(const std::wstring& kTamer, const std::wstring& kItem, const std::wstring& kLevel)
{
    auto pLine = std::make_unique<sLINE>();
    pLine->apText[0] = MakeText(kTamer, kPointSize, kBlue);
    pLine->apText[1] = MakeText(TranslateKorToEng(L"님이 "), kPointSize, kGrey);
    pLine->apText[2] = MakeText(kItem, kPointSize, kBlue);
    pLine->apText[3] = MakeText(TranslateKorToEng(L"을(를) 사용하여"), kPointSize, kGrey);
    pLine->apText[4] = MakeText(kLevel, kPointSize, kBlue);
    pLine->apText[5] = MakeText(TranslateKorToEng(L"레벨이 상승하였습니다."), kPointSize, kGrey);
    // At a screen height of 720 this is 144, so the rows stand at 169 and 204.
    const int y = g_nScreenHeight / 5;
    PlaceRow(pLine->apText, 4, y + 25);
    PlaceRow(pLine->apText + 4, 2, y + 60);
    // The line passes to the base class with its texts, so pLine must not be used after this.
    AppendLine(std::move(pLine), true);
}

int cLevelUpMsg::Update(float fElapsed)
{
    return UpdateAll(fElapsed, fElapsed, false, true);
}
