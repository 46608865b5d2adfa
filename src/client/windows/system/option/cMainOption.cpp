/*
 * Lays out the hub from the kButtons table and turns each mouse pass into at most one button
 * action. The index in that table, the eBUTTON value and the slot in m_apButton are the same
 * number, so creation, the mouse loop and RunButton all share it. RunButton either closes the hub,
 * opens the page named in the table row, or goes through AskLeave for the two ways out of the
 * game.
 */
#include "client/windows/system/option/cMainOption.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/ICharacters.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kSilent = 23;
constexpr int kPlayerPartnerSlots = 3;

struct sBUTTON
{
    // Position and size are relative to the window. A row with a null label is built from the
    // close texture, and its nStyle is then not read.
    int x, y, nWidth, nHeight, nStyle;
    const wchar_t* szLabel;
    int nOpens;  // the page it opens, or 0
};
// In cMainOption::eBUTTON order; the close button is a texture of its own.
constexpr sBUTTON kButtons[] = {
    {247, 7, 16, 16, 0, nullptr, 0},
    {43, 45, 181, 27, 8, L"인터페이스", WT_OPTION_INTERFACE},
    {43, 83, 181, 27, 8, L"그래픽", WT_OPTION_GRAPHIC},
    {43, 121, 181, 27, 8, L"사운드", WT_OPTION_SOUND},
    {43, 159, 181, 27, 8, L"단축키", WT_OPTION_MACRO},
    {43, 197, 181, 27, 8, L"로그아웃", 0},
    {43, 284, 181, 27, 4, L"게임종료", 0},
};
// This checks the number of rows only; their order has to be kept in line with the enum by hand.
static_assert(std::size(kButtons) == cMainOption::BT_COUNT);

constexpr int kPressed = 2;
constexpr int kClicked = 4;

} // namespace

void cMainOption::Create(int)
{
    if (!BeginCreate())
        return;
    // 133 and 164 are half of the 267 by 329 window, rounded down, so it opens centred on the
    // design screen.
    InitScript("MainOption\\Option_Win.tga", DESIGN_WIDTH / 2 - 133, DESIGN_HEIGHT / 2 - 164, kWidth, kHeight, true,
               ANCHOR_CENTER, ANCHOR_CENTER);
    AddTitle(TranslateKorToEng(L"옵션창"), 0, 0, 11, kGrey, kGrey, kGrey);
    for (int i = 0; i < BT_COUNT; ++i) {
        const sBUTTON& kRow = kButtons[i];
        m_apButton[static_cast<size_t>(i)] =
            kRow.szLabel == nullptr
                ? AddButton(kRow.x, kRow.y, kRow.nWidth, kRow.nHeight, 0, 16, "System\\Ch_Close.tga", kSilent)
                : AddButtonType(kRow.x, kRow.y, kRow.nWidth, kRow.nHeight, kRow.nStyle, TranslateKorToEng(kRow.szLabel),
                                kSilent);
    }
}

void cMainOption::Destroy()
{
    // The control list owns the buttons, so the array is emptied before DeleteScript and keeps no
    // pointer to a deleted one.
    m_apButton.fill(nullptr);
    DeleteScript();
}

void cMainOption::Update(float*)
{
    UpdateMoveWindow();
}

int cMainOption::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0) {
        // Outside: the buttons still see the mouse leave, so no hover or press look stays.
        for (cButton* pButton : m_apButton)
            if (pButton != nullptr)
                pButton->Update_ForMouse();
        return 0;
    }
    for (int i = 0; i < BT_COUNT; ++i) {
        cButton* pButton = m_apButton[static_cast<size_t>(i)];
        const int nButton = pButton != nullptr ? pButton->Update_ForMouse() : 0;
        // A pressed button ends the pass before BeginMoveWindow, so holding a button does not drag
        // the window.
        if (nButton == kPressed)
            return nResult;
        if (nButton == kClicked) {
            // RunButton may close the hub, so the loop is left at once and no further button is
            // asked.
            RunButton(i);
            return nResult;
        }
    }
    BeginMoveWindow();  // a press on the body drags the window
    return nResult;
}

void cMainOption::RunButton(int nButton)
{
    switch (nButton) {
    case BT_CLOSE:
        Close(true);
        return;
    case BT_LOGOUT:
        AskLeave(kLogoutBox);
        return;
    case BT_QUIT:
        AskLeave(kQuitBox);
        return;
    default:
        // Only the four page buttons get here, and their rows have a nonzero nOpens. A new button
        // without a page needs a case of its own above.
        cGameInterface::OpenWindowSafe(kButtons[nButton].nOpens, 0, 0, true);
        Close(false);
        return;
    }
}

void cMainOption::AskLeave(int nBoxCode)
{
    ICharacters& kCharacters = GetCharacters();
    CsC_AvObject* pTamer = kCharacters.GetPlayerTamer();
    if (pTamer != nullptr && kCharacters.IsInBattle(pTamer)) {
        PrintMessageByCode(kMsgInBattle);
        return;
    }
    // Without a tamer the battle test and this stop are skipped, but the box still opens.
    if (pTamer != nullptr)
        kCharacters.StopCharacter(pTamer);
    for (int nSlot = 0; nSlot < kPlayerPartnerSlots; ++nSlot)
        if (CsC_AvObject* pPartner = kCharacters.GetPlayerPartnerAt(nSlot))
            kCharacters.StopCharacter(pPartner);
    g_MessageBoxList.ShowBox(TranslateKorToEng(L"알림"), L"", nBoxCode, kBoxButtons);
    // The experience event's value joins the count-down text.
    int32_t nValue = 0;
    // The listener writes its answer through the pointer; with none, nValue stays 0 and the box is
    // left alone. The box has to be shown before this point, because FindBox looks it up by its
    // code.
    FireGameEvent(GE_EXP_EVENT_QUERY, &nValue);
    if (nValue != 0)
        if (cMessageBox* pBox = g_MessageBoxList.FindBox(nBoxCode))
            pBox->m_nValue2 = nValue;
    Close(false);
}

void cMainOption::Render()
{
    RenderScript();
}

void cMainOption::ResetDevice()
{
    ResetDeviceScript();
}

bool cMainOption::OnEscape()
{
    Close(true);
    return true;
}
