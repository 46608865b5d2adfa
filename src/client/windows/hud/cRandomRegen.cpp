/*
 * Builds a one-row announcement from three texts, the monster name between two translated phrases,
 * and hands it to the announcement base, which places, stores and updates it.
 */
#include "client/windows/hud/cRandomRegen.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"

#include <cwchar>
#include <iterator>

// The x offset centres the 840 pixel picture: at a width of 1024, (1024 - 740) / 2 - 50 = 92, and
// 92 + 420 = 512. The text row stands 177 pixels below the picture's top (140 + 37).
cRandomRegen::cRandomRegen()
{
    InitBackground(kBackground, kBackgroundWidth, kBackgroundHeight, (g_nScreenWidth - 740) / 2 - 50,
                   g_nScreenHeight / 5 - 140);
}

void cRandomRegen::AddLine(const std::wstring& kMonster, bool bDefeated)
{
    wchar_t szName[160] = {};
    std::swprintf(szName, std::size(szName), L"'%ls'", kMonster.c_str());
    auto pLine = std::make_unique<sLINE>();
    pLine->apText[0] = MakeText(TranslateKorToEng(bDefeated ? L"칼렌시아에 나타난 " : L"칼렌시아에 "), kPointSize, kGrey);
    pLine->apText[1] = MakeText(szName, kPointSize, kGold);
    pLine->apText[2] =
        MakeText(TranslateKorToEng(bDefeated ? L"을 처치하였습니다." : L"이 나타났습니다."), kPointSize, kGrey);
    PlaceRow(pLine->apText, 3, g_nScreenHeight / 5 + 37);
    AppendLine(std::move(pLine), true);
}

int cRandomRegen::Update(float fElapsed)
{
    return UpdateAll(fElapsed, g_fDeltaTime, false, true);
}
