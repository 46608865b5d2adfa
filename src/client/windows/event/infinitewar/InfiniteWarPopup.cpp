/*
 * Builds and runs a confirmation window whose look, message and bottom buttons come from the
 * derived class. Create collects the buttons in one vector with the close button last, and that
 * order is what PressButton later uses to tell a close from a bottom button. A mouse pass runs
 * through the vector and hands the clicked index to PressButton, which calls the derived class
 * with the model. The message is kept in a string list outside the script, so it is drawn, reset
 * and freed separately.
 */
#include "client/windows/event/infinitewar/InfiniteWarPopup.h"

#include "base/StringFormat.h"
#include "base/StringReplace.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cStringParser.h"
#include "client/windows/event/infinitewar/InfiniteWarMouse.h"

namespace {

constexpr int kButtonY = 230;
constexpr int kButtonWidth = 137;
constexpr int kButtonHeight = 46;
constexpr int kClickSound = 4;
constexpr int kLineGap = 5;
constexpr float kGrey = 0.98f;

} // namespace

std::wstring InfiniteWarPoints(int64_t nPoints)
{
    return FormatNumberGrouped(nPoints);
}

InfiniteWarPopup::InfiniteWarPopup() : m_kContents(this, {})
{
}

InfiniteWarPopup::~InfiniteWarPopup()
{
    m_kMessage.Delete();
    DeleteScript();
}

bool InfiniteWarPopup::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void InfiniteWarPopup::Destroy()
{
    m_kMessage.Delete();
    DeleteScript();
    // The buttons belong to the script that was just deleted, so the pointers to them must go as
    // well.
    m_kButtons.clear();
    m_pClose = nullptr;
}

void InfiniteWarPopup::Create(int)
{
    // Going on after a refusal would append a second set of buttons to m_kButtons and upset the
    // index order.
    if (!BeginCreate())
        return;
    const sLOOK kLook = GetLook();
    // Centred horizontally: a screen 1024 wide gives 512 - 241 = 271 as the left edge.
    InitScript(kLook.pcBackground, g_nScreenWidth / 2 - kWidth / 2, 100, kWidth, kHeight, true);

    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(15, kGrey, kGrey, kGrey);
    kTitle.uAlign = cText::ALIGN_CENTER;
    kTitle.SetText(GetUIText(kLook.pcTitleKey));
    AddText(&kTitle, kWidth / 2, 27);

    // Must run before the close button is added, because PressButton takes the last entry of
    // m_kButtons for the close button.
    AddBottomButtons();
    m_pClose = AddButton(430, 21, 30, 28, 0, 28, "CommonUI\\CommonUI_close.tga", UI_SOUND_NONE);
    m_kButtons.push_back(m_pClose);

    // Kept as a member, so GetMessageText has the text even when there is no parser to wrap it for
    // drawing.
    m_strMessage = BuildMessage();
    cText::sTEXTINFO kMessage;
    kMessage.InitDefaultFont(12, 1.0f, 1.0f, 1.0f);
    kMessage.uAlign = cText::ALIGN_CENTER;
    kMessage.SetLineGap(kLineGap);
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringList(&m_kMessage, kMessageWrap, m_strMessage.c_str(), &kMessage);
}

cButton* InfiniteWarPopup::AddBottomButton(int x, const char* pcLabelKey)
{
    cButton* pButton =
        AddButton(x, kButtonY, kButtonWidth, kButtonHeight, 0, kButtonHeight, "CommonUI\\Simple_btn_S.tga", kClickSound);
    cText::sTEXTINFO kLabel;
    kLabel.Init(CFont::GetSecondFont(), 11, kGrey, kGrey, kGrey);
    kLabel.uAlign = cText::ALIGN_CENTER; // a button label takes one alignment; the button centres it vertically
    kLabel.SetText(GetUIText(pcLabelKey));
    pButton->SetTextInfo(&kLabel);
    m_kButtons.push_back(pButton);
    return pButton;
}

std::wstring InfiniteWarPopup::PointsAndReturnMap(const char* pcKey) const
{
    std::wstring strText = GetUIText(pcKey);
    CInfiniteWarContents* pModel = GetModel();
    // Without a model the points read as 0 and the map name is empty, so the placeholders are
    // still replaced.
    ReplaceAllW(strText, L"#totalpoint#", InfiniteWarPoints(pModel != nullptr ? pModel->GetPoints() : 0));
    ReplaceAllW(strText, L"#returnmapname#", pModel != nullptr ? pModel->GetReturnMapName() : std::wstring());
    return strText;
}

void InfiniteWarPopup::PressButton(size_t nIndex)
{
    CInfiniteWarContents* pModel = GetModel();
    if (pModel == nullptr || nIndex >= m_kButtons.size() || !m_kButtons[nIndex]->IsEnable())
        return;
    // With two bottom buttons and the close button the size is 3: index 2 closes, while 0 and 1 go
    // to OnBottomButton.
    if (nIndex + 1 == m_kButtons.size())
        OnCloseButton(*pModel);
    else
        OnBottomButton(nIndex, *pModel);
}

void InfiniteWarPopup::Update(float*)
{
    // The window may just have been closed, so the frame ends here without moving it.
    if (CloseWhenOutOfRange())
        return;
    UpdateMoveWindow();
}

int InfiniteWarPopup::Update_ForMouse()
{
    // The result is held in a local, so it can still be returned after a press has closed the
    // window.
    const int nResult = cBaseWindow::Update_ForMouse();
    // Nothing of the window is touched after a button took the mouse: a click may have closed it.
    if (!infinite_war::PassButtons(m_kButtons, [this](size_t i) { PressButton(i); }))
        infinite_war::DragFromTopStrip(*this, kWidth, kStripHeight);
    return nResult;
}

void InfiniteWarPopup::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    // The position is worked out from the window's root in each frame, so the message follows a
    // drag.
    m_kMessage.Render(kRoot.x + kWidth / 2, kRoot.y + GetLook().nMessageY, kLineGap,
                      static_cast<int>(cText::ALIGN_CENTER));
}

void InfiniteWarPopup::ResetDevice()
{
    ResetDeviceScript();
    m_kMessage.ResetDevice();
}
