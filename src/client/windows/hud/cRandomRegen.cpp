#include "client/windows/hud/cRandomRegen.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"

#include <cwchar>
#include <iterator>

cRandomRegen::cRandomRegen()
{
    InitBackground(kBackground, kBackgroundWidth, kBackgroundHeight, (g_nScreenWidth - 740) / 2 - 50,
                   g_nScreenHeight / 5 - 140);
}

cRandomRegen::~cRandomRegen()
{
    DeleteGlobalLines(m_kLines);
}

void cRandomRegen::AddLine(const std::wstring& kMonster, bool bDefeated)
{
    wchar_t szName[160] = {};
    std::swprintf(szName, std::size(szName), L"'%ls'", kMonster.c_str());
    auto* pLine = new sLINE;
    pLine->apText[0] = MakeText(TranslateKorToEng(bDefeated ? L"칼렌시아에 나타난 " : L"칼렌시아에 "), kPointSize, kGrey);
    pLine->apText[1] = MakeText(szName, kPointSize, kGold);
    pLine->apText[2] =
        MakeText(TranslateKorToEng(bDefeated ? L"을 처치하였습니다." : L"이 나타났습니다."), kPointSize, kGrey);
    PlaceRow(pLine->apText, 3, g_nScreenHeight / 5 + 37);
    const bool bFirst = m_kLines.empty();
    m_kLines.push_back(pLine);
    StartLine(true, bFirst);
}

int cRandomRegen::Update(float fElapsed)
{
    UpdateBackground(g_fDeltaTime, g_fDeltaTime, false, true);
    UpdateGlobalLines(m_kLines, fElapsed);
    return m_nBackState;
}

bool cRandomRegen::Render()
{
    RenderBackground();
    RenderGlobalLines(m_kLines);
    return !m_kLines.empty();
}
