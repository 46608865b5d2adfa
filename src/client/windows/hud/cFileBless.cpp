/*
 * Turns the four strings of a notice into placed texts and hands them to the shared announcement
 * base, which keeps the lines and runs their fades.
 */
#include "client/windows/hud/cFileBless.h"

#include "client/shell/ShellGlobals.h"

#include <cwchar>
#include <iterator>

namespace {

std::wstring Quoted(const wchar_t* szFormat, const std::wstring& kName)
{
    wchar_t szText[160] = {};
    std::swprintf(szText, std::size(szText), szFormat, kName.c_str());
    return szText;
}

} // namespace

cFileBless::cFileBless()
{
    // The x value works out to half the screen width less 400, which centres the 800-pixel
    // picture: on a 1024-wide screen it is 162 - 50 = 112.
    InitBackground(kBackground, kBackgroundWidth, kBackgroundHeight, (g_nScreenWidth - 700) / 2 - 50,
                   g_nScreenHeight / 5 - 165);
}

void cFileBless::AddLine(const std::wstring& kName1, const std::wstring& kName2, const std::wstring& kCreature,
                         const std::wstring& kItem)
{
    auto pLine = std::make_unique<sLINE>();
    // kName2 opens the notice and kName1 stands on the second row.
    pLine->apText[0] = MakeText(Quoted(L"'%ls'", kName2), kPointSize, kGold);
    pLine->apText[1] = MakeText(Quoted(L"'s '%ls' killed", kCreature), kPointSize, kCream);
    pLine->apText[2] = MakeText(Quoted(L"'%ls'", kName1), kPointSize, kCream);
    pLine->apText[3] = MakeText(Quoted(L"'%ls'", kItem), kItemPointSize, kGold);
    // Rows are 24 pixels apart; a 768-high screen puts them at 153, 177 and 201.
    const int y = g_nScreenHeight / 5;
    PlaceRow(pLine->apText, 2, y);
    PlaceRow(pLine->apText + 2, 1, y + 24);
    PlaceRow(pLine->apText + 3, 1, y + 48);
    AppendLine(std::move(pLine), false);
}

int cFileBless::Update(float fElapsed)
{
    return UpdateAll(fElapsed, g_fDeltaTime, true, false);
}
