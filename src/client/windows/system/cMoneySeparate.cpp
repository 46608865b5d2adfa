/*
 * Lets the player type an amount into three native edit controls laid over a scripted window, and
 * holds the result between two bounds. The controls live outside the UI script, so Create and
 * Destroy manage their font, brush and handles separately. While the dialog is open the typed text
 * is the real input: Confirm reads it back into m_kCurrent, and SetMoneyText writes the other way.
 * The colour handler and the edit procedure are static and reach their state through the two
 * globals.
 */
#include "client/windows/system/cMoneySeparate.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/windows/system/NumericEditField.h"

#include <algorithm>
#include <tuple>

cMoneySeparate* g_pMoneySeparate = nullptr;
WNDPROC g_pfnMoneySeparateEditProc = nullptr;

namespace {

constexpr int kMessageBelowMinimum = 30030;
constexpr int kMessageAboveMaximum = 30029;
constexpr int kSilent = 23;

struct sFIELD_ROW
{
    int x;  // from the dialog's left and top, in client pixels
    int y;
    int nWidth;
    int nHeight;
    int nLimit;
};
// Rows stand in eFIELD order, because Create uses one index for the row, the control ID and
// m_ahField.
constexpr sFIELD_ROW kFields[cMoneySeparate::FIELD_COUNT] = {
    {19, 25, 44, 13, 5},
    {96, 25, 35, 13, 3},
    {164, 25, 35, 13, 3},
};

// Compares tera first, then mega, then bit, so 1 tera beats 999 mega and 999 bit. The order
// matches the total value only while mega and bit stay below one unit of the next part.
int Compare(const sMONEY& kLeft, const sMONEY& kRight)
{
    const auto kA = std::tie(kLeft.nTera, kLeft.nMega, kLeft.nBit);
    const auto kB = std::tie(kRight.nTera, kRight.nMega, kRight.nBit);
    return kA < kB ? -1 : (kB < kA ? 1 : 0);
}

} // namespace

cMoneySeparate*& cMoneySeparate::Global()
{
    return g_pMoneySeparate;
}

cMoneySeparate::~cMoneySeparate()
{
    // Done here because a virtual call made later, from the base destructor, would no longer reach
    // this class's overrides.
    ResetWindow();
    m_kCurrent.Clear();
    m_kMinimum.Clear();
    m_kMaximum.Clear();
}

void cMoneySeparate::NewInstance(int nOwnerType, int nOwnerSubID, sMONEY kInitial, sMONEY kMinimum, sMONEY kMaximum)
{
    // The qualification matters: this function hides the template's, so a plain call would recurse
    // into itself.
    cOwnerBoundDialog<cMoneySeparate>::NewInstance(nOwnerType, nOwnerSubID, kInitial, kMinimum, kMaximum);
}

void cMoneySeparate::Create(int nOwnerType, int nOwnerSubID, const sMONEY& kInitial, const sMONEY& kMinimum,
                            const sMONEY& kMaximum)
{
    if (!BeginCreate())
        return;
    // On a 1024 x 768 screen this gives 512 - 117 = 395 and 384 - 51 = 333, which puts the tera
    // field at 414, 358.
    const int nLeft = g_nScreenWidth / 2 - kWidth / 2;
    const int nTop = g_nScreenHeight / 2 - kHeight / 2;
    InitScript("Separate\\Money_Win.tga", nLeft, nTop, kWidth, kHeight, false, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL);
    m_pOk = AddButtonType(25, 55, 84, 33, 0, TranslateKorToEng(L"확인"), kSilent);
    m_pCancel = AddButtonType(125, 55, 84, 33, 0, TranslateKorToEng(L"취소"), kSilent);

    // The fields draw through Windows in the game window's client pixels.
    for (int i = 0; i < FIELD_COUNT; ++i) {
        const sFIELD_ROW& kRow = kFields[i];
        m_ahField[i] = NumericEditField::Create(kFirstFieldID + i, ES_AUTOHSCROLL, kRow.nLimit, nLeft + kRow.x,
                                                nTop + kRow.y, kRow.nWidth, kRow.nHeight);
    }
    // The tera field stands for all three. Without it the font and brush stay null, which Destroy
    // allows for.
    if (m_ahField[FIELD_TERA] != nullptr) {
        // The face is a font file's path: GDI falls back to a default fixed-pitch face.
        m_hFont = CreateFontW(12, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, L"Data\\Font\\NanumGothicBold.ttf");
        m_hBrush = CreateSolidBrush(NumericEditField::kBackColour);
        for (HWND hField : m_ahField) {
            // An edit control does not take ownership of its font, so m_hFont has to be kept and
            // deleted by the dialog.
            SendMessageW(hField, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
            NumericEditField::Subclass(hField, &cMoneySeparate::EditNoUndoProc, g_pfnMoneySeparateEditProc);
        }
    }

    if (g_pFocusEditBox != nullptr)
        g_pFocusEditBox->ReleaseFocus(true);

    m_kCurrent = kInitial;
    m_kMinimum = kMinimum;
    // A maximum of 5,000,000,000 becomes 4,000,000,000 and a negative one becomes 0. Confirm's
    // cast to 32 bits depends on this cap.
    const int64_t nMaximum = std::clamp<int64_t>(kMaximum.GetTotal(), 0, static_cast<int64_t>(kMaximumBits));
    m_kMaximum.Set(static_cast<uint64_t>(nMaximum));
    SetMoneyText(m_kCurrent);

    // Typing starts in the largest unit the maximum reaches: with 0 tera and 5 mega that is the
    // mega field.
    const int nFocus = m_kMaximum.nTera != 0 ? FIELD_TERA : (m_kMaximum.nMega != 0 ? FIELD_MEGA : FIELD_BIT);
    if (m_ahField[nFocus] != nullptr)
        SetFocus(m_ahField[nFocus]);

    SetOwner(nOwnerType, nOwnerSubID);
    OwnerBoundDialog::CloseChatInput();
}

void cMoneySeparate::SetMoneyText(const sMONEY& kAmount)
{
    NumericEditField::Write(m_ahField[FIELD_TERA], kAmount.nTera);
    NumericEditField::Write(m_ahField[FIELD_MEGA], kAmount.nMega);
    NumericEditField::Write(m_ahField[FIELD_BIT], kAmount.nBit);
    m_kCurrent = kAmount;
}

sMONEY cMoneySeparate::ReadMoney() const
{
    sMONEY kAmount;
    kAmount.AddTera(NumericEditField::Read(m_ahField[FIELD_TERA]));
    kAmount.AddMega(NumericEditField::Read(m_ahField[FIELD_MEGA]));
    kAmount.AddBit(NumericEditField::Read(m_ahField[FIELD_BIT]));
    return kAmount;
}

void cMoneySeparate::Confirm()
{
    // Typing does not touch m_kCurrent, so the fields must be read before the bounds are tested.
    m_kCurrent = ReadMoney();
    if (Compare(m_kCurrent, m_kMinimum) < 0) {
        PrintMessageByCode(kMessageBelowMinimum);
        SetMoneyText(m_kMinimum);
        return;
    }
    // With a maximum of 5 mega, typing 7 mega puts 5 mega in the fields; the player has to confirm
    // again to send it.
    if (Compare(m_kCurrent, m_kMaximum) > 0) {
        PrintMessageByCode(kMessageAboveMaximum);
        SetMoneyText(m_kMaximum);
        return;
    }
    if (GetOwnerType() == WT_TRADE && net::g_pGame != nullptr)
        net::g_pGame->SendTrade_1509(static_cast<uint32_t>(m_kCurrent.GetTotal()));
    Close(true);
}

HBRUSH cMoneySeparate::OnCtlColorEdit(HWND hControl, HDC hDC)
{
    const cMoneySeparate* pDialog = g_pMoneySeparate;
    // The null handle is refused before the search, since empty entries of m_ahField are null too
    // and would match it.
    if (pDialog == nullptr || hControl == nullptr)
        return nullptr;
    if (std::find(std::begin(pDialog->m_ahField), std::end(pDialog->m_ahField), hControl) ==
        std::end(pDialog->m_ahField))
        return nullptr;
    return NumericEditField::Colour(hDC, pDialog->m_hBrush);
}

LRESULT CALLBACK cMoneySeparate::EditNoUndoProc(HWND hField, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    // A window procedure receives no object, so the saved procedure comes from the global that
    // Create passed to Subclass.
    return NumericEditField::CallSaved(g_pfnMoneySeparateEditProc, hField, uMessage, wParam, lParam);
}

HWND cMoneySeparate::GetField(int nField) const
{
    if (nField < 0 || nField >= FIELD_COUNT)
        return nullptr;
    return m_ahField[nField];
}

void cMoneySeparate::Destroy()
{
    DeleteScript();
    // The buttons came from AddButtonType and are not deleted here; the pointers are just dropped
    // so that Update_ForMouse skips them.
    m_pOk = nullptr;
    m_pCancel = nullptr;
    if (m_hBrush != nullptr)
        DeleteObject(m_hBrush);
    m_hBrush = nullptr;
    if (m_hFont != nullptr)
        DeleteObject(m_hFont);
    m_hFont = nullptr;
    for (HWND& hField : m_ahField)
        NumericEditField::Destroy(hField);
}

int cMoneySeparate::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    // A result of 4 is a click, as in OwnerBoundDialog::IsClicked. Cancel is polled only when OK
    // reported none.
    if (m_pOk != nullptr && m_pOk->Update_ForMouse() == 4) {
        Confirm();
    } else if (m_pCancel != nullptr && m_pCancel->Update_ForMouse() == 4) {
        Close(true);
    }
    // The base result is returned even after a close, so the owner still sees that the mouse was
    // taken.
    return nResult;
}

void cMoneySeparate::Render()
{
    if (IsShowWindow())
        RenderScript();
}

void cMoneySeparate::ResetDevice()
{
    if (IsShowWindow())
        ResetDeviceScript();
}
