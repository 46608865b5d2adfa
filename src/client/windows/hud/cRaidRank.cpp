/*
 * Shows a ranking as a table of centred texts: a title, four column headers and four texts per
 * ranked player. Create builds the window, its close button and the headers; a caller then fills
 * it with ResetLines followed by one AddLine per row. The texts live in the base window's list, so
 * the class itself keeps just the button pointer and a line count. Mouse input goes to the base
 * window, then the close button, then the title strip.
 */
#include "client/windows/hud/cRaidRank.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"

#include <string>
#include <vector>

namespace {

constexpr float kTitleGrey = 0.98f;
constexpr int kTitleSize = 11;
constexpr int kLineSize = 9;

} // namespace

void cRaidRank::Create(int)
{
    if (!BeginCreate())
        return;
    // Centred across the screen with its top a third of the way down: at 1024 x 768, x = 512 - 199
    // = 313 and y = 256.
    InitScript("Ranking\\Ranking_Raid.bmp", g_nScreenWidth / 2 - kWidth / 2, g_nScreenHeight / 3, kWidth, kHeight,
               true, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL, false);
    m_pClose = AddButton(370, 6, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    AddHeaderTexts();
}

void cRaidRank::Destroy()
{
    DeleteScript();
    m_pClose = nullptr;
    m_nLineCount = 0;
}

void cRaidRank::AddCentredText(const wchar_t* szText, int x, int y, int nSize, float r, float g, float b,
                               bool bSecondFont)
{
    cText::sTEXTINFO kInfo;
    if (bSecondFont) {
        kInfo.Init(CFont::GetSecondFont(), nSize, r, g, b);
    } else {
        kInfo.InitDefaultFont(nSize, r, g, b);
        kInfo.bShadow = 0;
    }
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(szText);
    AddText(&kInfo, x, y);
}

void cRaidRank::AddHeaderTexts()
{
    AddCentredText(TranslateKorToEng(L"누적 피해 량 순위"), kWidth / 2, 7, kTitleSize, kTitleGrey, kTitleGrey,
                   kTitleGrey, true);
    const wchar_t* const aszHeaders[] = {L"순위", L"테이머", L"펠코", L"수치"};
    for (int i = 0; i < 4; ++i)
        AddCentredText(TranslateKorToEng(aszHeaders[i]), kColumnX[i], kHeaderY, kLineSize, kTitleGrey, kTitleGrey,
                       kTitleGrey, false);
}

// The title and headers share the text list with the rows, so they are deleted too and have to be
// added again.
void cRaidRank::ResetLines()
{
    // Copied first: deleting a text takes it out of the list walked.
    const std::vector<cText*> kTexts = GetTexts();
    for (cText* pText : kTexts)
        DeleteText(pText);
    m_nLineCount = 0;
    AddHeaderTexts();
}

void cRaidRank::AddLine(int nLine, int nRank, const std::wstring& strTamer, const std::wstring& strPartner,
                        int nValue, float r, float g, float b)
{
    const int y = kFirstLineY + kLinePitch * nLine;
    AddCentredText(std::to_wstring(nRank).c_str(), kColumnX[0], y, kLineSize, r, g, b, false);
    AddCentredText(strTamer.c_str(), kColumnX[1], y, kLineSize, r, g, b, false);
    AddCentredText(strPartner.c_str(), kColumnX[2], y, kLineSize, r, g, b, false);
    AddCentredText(std::to_wstring(nValue).c_str(), kColumnX[3], y, kLineSize, r, g, b, false);
    ++m_nLineCount;
}

int cRaidRank::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_pClose == nullptr)
        return nResult;
    const int nClose = m_pClose->Update_ForMouse();
    if (nClose == 4) {
        Close(true);
        return nResult;
    }
    // The close button (y 6 to 22) lies inside the 28 pixel title strip; without the test for 0,
    // using the button could also start a drag.
    if (nClose == 0 && g_pCursor != nullptr) {
        const CsPoint kRoot = GetRootClient();
        if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kTitleStripHeight) != CCursor::OUTSIDE)
            BeginMoveWindow();
    }
    return nResult;
}

bool cRaidRank::OnEscape()
{
    Close(true);
    return true;
}
