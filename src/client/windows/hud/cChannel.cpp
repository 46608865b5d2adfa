/*
 * Ties two inputs to one small bar: the mouse poll, which turns a press into a list request, and
 * the channel model's notifications, which bring the answer back. The list button carries the
 * state between them, disabled once a request is sent and enabled again when the list arrives. The
 * label is written from the model at creation and again on a channel change.
 */
#include "client/windows/hud/cChannel.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/windows/hud/ChannelContents.h"
#include "client/windows/common/cPopUpWindow.h"

#include <cwchar>
#include <iterator>

cChannel::cChannel()
    : m_kContents(this, {ChannelContents::NOTIFY_LIST_ARRIVED, ChannelContents::NOTIFY_CHANNEL_CHANGED})
{
}

cChannel::~cChannel()
{
    DeleteScript();
}

bool cChannel::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cChannel::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("Channel\\Ch_Bar.tga", kDesignX, kDesignY, kWidth, kHeight, false, ANCHOR_FAR_EDGE, ANCHOR_NONE);
    m_pListButton = AddButton(101, 5, 19, 18, 0, 18, "Channel\\Ch_But.tga", UI_SOUND_NONE);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
    kInfo.bShadow = 0;
    m_pLabel = AddText(&kInfo, 12, 7);
    SetLabel();
}

// A notification can come before Create has made the label, hence the null check. Without a bound
// model the number shown is 0.
void cChannel::SetLabel()
{
    if (m_pLabel == nullptr)
        return;
    wchar_t szLabel[64] = {};
    const int nChannel = m_kContents != nullptr ? m_kContents->GetCurrentChannel() : 0;
    std::swprintf(szLabel, std::size(szLabel), TranslateKorToEng(L"채널 %d"), nChannel);
    m_pLabel->SetText(szLabel);
}

bool cChannel::IsInert() { return g_nPlayMode == kInertPlayMode; }

// The base class goes first and its result is returned unchanged; 0 from it, or play mode 3, ends
// the call before the button is polled.
int cChannel::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || IsInert() || m_pListButton == nullptr)
        return nResult;
    // The request goes with the press (the button's UI event 0).
    if (m_pListButton->Update_ForMouse() == 2)
        OnListButton();
    return nResult;
}

void cChannel::OnListButton()
{
    // Leaving here before SetEnable keeps the button usable when there is no game connection,
    // since no answer would come to enable it again.
    if (net::g_pGame == nullptr)
        return;
    net::g_pGame->SendChannel_1713();
    m_pListButton->SetEnable(false);
    PlayInterfaceSound(UI_SOUND_WINDOW_OPEN);
}

void cChannel::Render()
{
    if (!IsInert())
        RenderScript();
}

void cChannel::ResetDevice()
{
    if (!IsInert())
        ResetDeviceScript();
}

void cChannel::Notify(const int& nNotifyID, ContentsStream&)
{
    switch (nNotifyID) {
    case ChannelContents::NOTIFY_LIST_ARRIVED:
        if (m_pListButton != nullptr)
            m_pListButton->SetEnable(true);
        if (g_pPopUpWindow != nullptr)
            g_pPopUpWindow->SetPopup(kDesignX, kDesignY, kWidth, kHeight, cPopUpWindow::KIND_CHANNEL, 0, 0);
        break;
    case ChannelContents::NOTIFY_CHANNEL_CHANGED:
        SetLabel();
        break;
    default:
        break;
    }
}
