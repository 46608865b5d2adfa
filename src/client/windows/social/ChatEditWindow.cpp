/*
 * Builds and draws the strip behind the chat's input line: three frame sprites side by side and
 * one text for the prefix. Colour and alpha are kept in the window as well as in its sprites and
 * text, so they can be set before the parts exist. Showing and hiding works through alpha alone
 * and leaves the parts built. Mouse releases are passed on to the main chat window.
 */
#include "client/windows/social/ChatEditWindow.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CFont.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

namespace {

constexpr float kGrey = 0.98f;
constexpr int kPrefixX = 10;
constexpr int kPrefixY = 7;
constexpr int kPrefixSize = 8;

} // namespace

ChatEditWindow::~ChatEditWindow()
{
    Destroy();
}

void ChatEditWindow::Destroy()
{
    // The pointers only refer to script parts, so they are cleared here and not deleted one by
    // one.
    m_pPrefix = nullptr;
    for (cSprite*& pSprite : m_apFrame)
        pSprite = nullptr;
    DeleteScript();
}

void ChatEditWindow::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("ChatEditWindowParent", 0, 0, kWidth, kHeight, true, 0, 0);
    m_apFrame[0] = AddSprite(0, 0, 9, kHeight, "chat\\Input\\Input_L.tga");
    m_apFrame[1] = AddSprite(9, 0, 370, kHeight, "chat\\Input\\Input_C.tga");
    m_apFrame[2] = AddSprite(379, 0, 9, kHeight, "chat\\Input\\Input_R.tga");
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), kPrefixSize, kGrey, kGrey, kGrey);
    kInfo.bShadow = 0;
    kInfo.SetText(TranslateKorToEng(L"일반 : "));
    m_pPrefix = AddText(&kInfo, kPrefixX, kPrefixY);
}

bool ChatEditWindow::OnLButtonUp(CsPoint kPos)
{
    cBaseWindow* pMain = g_pGameIF != nullptr ? g_pGameIF->GetWindow(WT_CHAT_MAIN) : nullptr;
    // A missing or disabled main window leaves the release unhandled.
    return pMain != nullptr && pMain->IsEnableWindow() && pMain->OnLButtonUp(kPos);
}

void ChatEditWindow::SetPrefix(const std::wstring& strPrefix, float r, float g, float b)
{
    // Stored before the null test so that GetPrefixColour gives the new colour even when no text
    // is built.
    m_fColour[0] = r;
    m_fColour[1] = g;
    m_fColour[2] = b;
    if (m_pPrefix == nullptr)
        return;
    m_pPrefix->SetColor(r, g, b);
    m_pPrefix->SetText(strPrefix.c_str());
    // Applied again so that a prefix changed while the bar is hidden stays hidden.
    m_pPrefix->SetAlpha(m_fAlpha);
}

void ChatEditWindow::SetBarShown(bool bShown)
{
    m_fAlpha = bShown ? 1.0f : 0.0f;
    if (m_pPrefix != nullptr)
        m_pPrefix->SetAlpha(m_fAlpha);
    for (cSprite* pSprite : m_apFrame)
        if (pSprite != nullptr)
            pSprite->SetAlpha(m_fAlpha);
}

int ChatEditWindow::GetPrefixWidth() const
{
    return m_pPrefix != nullptr ? m_pPrefix->GetWidth() : 0;
}

COLORREF ChatEditWindow::GetPrefixColour() const
{
    // The cast cuts off the fraction: 0.98 x 255 is 249.9 and becomes 249. Parts are expected to
    // lie between 0 and 1.
    const auto Part = [](float f) { return static_cast<BYTE>(static_cast<int>(f * 255.0f)); };
    return RGB(Part(m_fColour[0]), Part(m_fColour[1]), Part(m_fColour[2]));
}
