/*
 * Asks for a typed confirmation before a partner is deleted, then sends the request. Open picks a
 * row of kLayouts by country code and builds the controls from it; Update runs once a frame, sets
 * OK from the length of the text and ends the dialog on Escape, the close button or OK. Confirm
 * has to run before Close, because it reads the edit box that Close deletes. The control pointers
 * are null while the dialog is closed and also when the country has no layout, so their users test
 * them, and m_bOpen alone tells whether the dialog is up.
 */
#include "client/network/port/WindowTypes.h"
#include "client/windows/character/cPartnerDeleteDialog.h"

#include "client/network/MessageFields.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/world/playerdata/CDataMng.h"

#include "base/StringConvert.h"
#include "base/StringReplace.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kHeight = 159;
constexpr int kEditHeight = 20;
constexpr int kEditPointSize = 11;
constexpr int kLinePointSize = 9;
constexpr float kGrey = 0.98f;
constexpr int kCloseSize = 16;
constexpr int kCloseY = 7;
constexpr int kOkWidth = 84;
constexpr int kOkHeight = 28;
constexpr int kOkY = 125;
constexpr int kOkStyle = 0;
constexpr int kSlotsOnTheWire = 3;    // the deletion request names slots 1-3
constexpr char kBackground[] = "CharSelect\\DeleteChar.tga";
constexpr char kCloseButton[] = "System\\Ch_Close.tga";

// By country code 1-4.
const std::array<cPartnerDeleteDialog::sLAYOUT, 4> kLayouts = {{
    {383, 64, false, false, true, {72, 98}, 280, 150, 361, "TAMERVOKAR_PELKO_DELETE_EMAIL_INPUT_TITLE",
     "TAMERVOKAR_PELKO_DELETE_EMAIL_INPUT_MSG"},
    {283, 20, true, true, false, {65, 98}, 150, 100, 261, "TAMERVOKAR_PELKO_DELETE_PASSWORD_INPUT_TITLE", nullptr},
    {283, 20, true, true, false, {65, 98}, 150, 100, 261, "TAMERVOKAR_PELKO_DELETE_2nd_PASSWORD_INPUT_TITLE",
     "TAMERVOKAR_PELKO_DELETE_2nd_PASSWORD_INPUT_MSG"},
    {283, 20, false, true, false, {65, 98}, 150, 100, 261, "TAMERVOKAR_PELKO_DELETE_WORD_INPUT_TITLE",
     "TAMERVOKAR_PELKO_DELETE_WORD_INPUT_MSG"},
}};
constexpr int kWordCountry = 4;  // its message names the word to type

int CountryCode()
{
    if (g_pServiceConfig == nullptr)
        return 0;
    // The codes are asked in rising order and the first match wins. The fallback 0 is a code for
    // which FindLayout has no row.
    for (int nCountry = 1; nCountry <= static_cast<int>(kLayouts.size()); ++nCountry)
        if (g_pServiceConfig->IsCountry(nCountry))
            return nCountry;
    return 0;
}

std::wstring UIText(const char* szKey)
{
    // A null key or a missing text table gives an empty text, so the callers need no test of their
    // own.
    return g_pUITextMng != nullptr && szKey != nullptr ? g_pUITextMng->GetText(szKey) : std::wstring();
}

// Wipes a text's characters before it is dropped: it may hold a password.
template <class TString> void Wipe(TString& strText)
{
    // The wipe takes a length in bytes, hence the factor: 8 wide characters of 2 bytes are 16
    // bytes. It must come before clear, which sets the size to 0 and need not overwrite the
    // characters.
    WipeSecret(strText.data(), strText.size() * sizeof(typename TString::value_type));
    strText.clear();
}

} // namespace

const cPartnerDeleteDialog::sLAYOUT* cPartnerDeleteDialog::FindLayout(int nCountry)
{
    if (nCountry < 1 || nCountry > static_cast<int>(kLayouts.size()))
        return nullptr;
    // Code 1 is row 0, so the order of the rows in kLayouts is the order of the country codes.
    return &kLayouts[static_cast<size_t>(nCountry - 1)];
}

cPartnerDeleteDialog::~cPartnerDeleteDialog()
{
    // Going through Close empties the edit box even when the owner goes away with the dialog still
    // open.
    Close();
}

std::string cPartnerDeleteDialog::ToCodePage949(const std::wstring& strText)
{
    // Sized by the conversion: a 64-character Korean e-mail needs 128 bytes.
    std::string strBytes;
    ConvertToMultiByte(strText, strBytes);
    return strBytes;
}

bool cPartnerDeleteDialog::IsLongEnough(const std::wstring& strText)
{
    std::string strBytes = ToCodePage949(strText);
    // Bytes are counted, not characters: "abc" is 3 bytes and too short, while two Korean
    // syllables are 4 bytes and pass.
    const bool bLongEnough = strBytes.size() >= static_cast<size_t>(kMinimumBytes);
    // The conversion made a second copy of the typed text, which has to be wiped as well.
    Wipe(strBytes);
    return bLongEnough;
}

void cPartnerDeleteDialog::Open(int nSlot)
{
    // A second Open changes nothing, so the slot chosen first stays the one that is confirmed.
    if (m_bOpen)
        return;
    // Set before the layout is known: a country without one still counts as open, and Escape in
    // Update is then the way to close it.
    m_bOpen = true;
    m_nSlot = nSlot;
    const int nCountry = CountryCode();
    const sLAYOUT* pLayout = FindLayout(nCountry);
    if (pLayout != nullptr) {
        Build(*pLayout);
        g_IMEContext.m_bNumbersOnly = 0;
    }
    if (g_pGameIF != nullptr)
        if (cBaseWindow* pChat = g_pGameIF->GetWindow(WT_CHAT_MAIN))
            pChat->OnEscape();
    if (pLayout == nullptr)
        return;
    const std::wstring strTitle = UIText(pLayout->szTitleKey);
    // Country 2 has no message key, so its title is shown on both lines.
    std::wstring strMessage = pLayout->szMessageKey != nullptr ? UIText(pLayout->szMessageKey) : strTitle;
    // Only the message of this layout is searched for the placeholder; the title stays as it was
    // read.
    if (nCountry == kWordCountry)
        ReplaceAllW(strMessage, L"#Value#", L"Delete");
    AddLine(strTitle);
    AddLine(strMessage);
}

void cPartnerDeleteDialog::Build(const sLAYOUT& kLayout)
{
    // Screen pixels, centred across the real screen's width (the dialog is not scaled).
    m_kPos = {(g_nScreenWidth - kLayout.nWidth) / 2, kTop};
    m_pBackground = std::make_unique<cSprite>();
    // The controls have no parent, so each one adds m_kPos itself. On a screen 1024 wide, layout 1
    // starts at (1024 - 383) / 2 = 320, and its edit box stands at (392, 248).
    m_pBackground->Init(nullptr, m_kPos.x, m_kPos.y, kLayout.nWidth, kHeight, kBackground, false, 1.0f, 1.0f, 1.0f);

    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kEditPointSize, kGrey, kGrey, kGrey);
    kInfo.uAlign = kLayout.bCentred ? cText::ALIGN_CENTER : cText::ALIGN_LEFT;
    m_pEdit = std::make_unique<cEditBox>();
    m_pEdit->Init(nullptr, m_kPos.x + kLayout.kEdit.x, m_kPos.y + kLayout.kEdit.y, kLayout.nEditWidth, kEditHeight,
                  kInfo, false);
    m_pEdit->m_nMaxLength = kLayout.nMaxLength;
    if (kLayout.bMasked)
        m_pEdit->GetInputLabel()->SetMask(true, L'*');
    if (kLayout.bCaret)
        m_pEdit->CreateCaret(kGrey, kGrey, kGrey);
    m_pEdit->SetFocus();

    m_pClose = std::make_unique<cButton>();
    m_pClose->Init(nullptr, m_kPos.x + kLayout.nCloseX, m_kPos.y + kCloseY, kCloseSize, kCloseSize, kCloseButton, false);
    m_pClose->SetTexToken(0, kCloseSize);

    m_pOk = std::make_unique<cButton>();
    m_pOk->InitTypeString(nullptr, m_kPos.x + kLayout.nOkX, m_kPos.y + kOkY, kOkWidth, kOkHeight, kOkStyle,
                          TranslateKorToEng(L"확인"), false);
    // OK starts disabled, and Update enables it once the text is long enough.
    m_pOk->SetEnable(false);
}

void cPartnerDeleteDialog::AddLine(const std::wstring& strText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kLinePointSize, kGrey, kGrey, kGrey);
    kInfo.SetText(strText);
    // The list takes the raw pointer, and Close empties the list with Delete.
    auto* pLine = new cString;
    pLine->AddText(&kInfo);
    m_kLines.AddTail(pLine);
}

void cPartnerDeleteDialog::Close()
{
    // The focus and the text have to be cleared while the edit box still exists, so this comes
    // before the resets. Close may also run on a dialog that was never opened, hence the test.
    if (m_pEdit != nullptr) {
        // The shown text and the input context hold what was typed.
        m_pEdit->ReleaseFocus(true);
        m_pEdit->SetText(L"");
    }
    m_pBackground.reset();
    m_pEdit.reset();
    m_pClose.reset();
    m_pOk.reset();
    m_kLines.Delete();
    g_IMEContext.m_bNumbersOnly = 0;
    m_bOpen = false;
}

bool cPartnerDeleteDialog::Update()
{
    if (!m_bOpen)
        return false;
    if (m_pEdit != nullptr && m_pOk != nullptr) {
        // This is a fresh copy of the typed text in every frame, so it is wiped in every frame
        // too.
        std::wstring strText = m_pEdit->GetFullText();
        m_pOk->SetEnable(IsLongEnough(strText));
        Wipe(strText);
    }
    const bool bEscape = g_pGameInput != nullptr && g_pGameInput->IsEscapeUp();
    // Evaluated even when Escape already closes the dialog, so the button gets its mouse pass
    // either way. The result 4 is the one that counts as a click.
    const bool bClose = m_pClose != nullptr && m_pClose->Update_ForMouse() == 4;
    if (bEscape || bClose) {
        Close();
        return false;
    }
    // The order of the tests matters: a disabled OK gets no mouse pass at all, so it cannot report
    // a click.
    if (m_pOk == nullptr || !m_pOk->IsEnable() || m_pOk->Update_ForMouse() != 4)
        return true;
    Confirm();
    Close();
    return false;
}

void cPartnerDeleteDialog::Confirm()
{
    cData_ServerSync* pSync = g_pDataMng != nullptr ? &g_pDataMng->GetServerSync() : nullptr;
    if (pSync == nullptr)
        return;
    // The request waits under key 0, which the free test with key 0 would let through again: a
    // deletion already waiting refuses the next one outright.
    if (!pSync->IsRequestFree(kRequestKind, 0) || pSync->IsPending(kRequestKind)) {
        PrintMessageByCode(kMsgWaiting);
        return;
    }
    // Offline nothing would ever answer the request, so it is not registered at all; the protocol
    // names only slots 1-3, so a partner of a later slot cannot be deleted from here.
    if (net::g_pGame == nullptr || m_nSlot < 0 || m_nSlot >= kSlotsOnTheWire || m_pEdit == nullptr)
        return;
    pSync->AddWait(kRequestKind, 0);
    // The request is sent only if the wait was really registered; otherwise a later deletion would
    // not find this one waiting.
    if (!pSync->IsPending(kRequestKind))
        return;
    std::wstring strText = m_pEdit->GetFullText();
    // Slots count from 0 here and from 1 in the packet: slot 2 is sent as 3. The range test above
    // keeps the cast within 1-3.
    net::g_pGame->SendDeletePartner(static_cast<uint8_t>(m_nSlot + 1), strText.c_str());
    Wipe(strText);
}

void cPartnerDeleteDialog::Render()
{
    if (!m_bOpen)
        return;
    if (m_pBackground != nullptr)
        m_pBackground->Render();
    if (m_pEdit != nullptr)
        m_pEdit->Render();
    if (m_pClose != nullptr)
        m_pClose->Render();
    if (m_pOk != nullptr)
        m_pOk->Render();
    // The lines use fixed screen heights, not m_kPos: 163 is 13 pixels below kTop (150). Moving
    // the dialog means changing both constants.
    m_kLines.Render(g_nScreenWidth / 2, kTextLineY, kTextLineGap, cText::ALIGN_CENTER);
}

void cPartnerDeleteDialog::ResetDevice()
{
    if (m_pBackground != nullptr)
        m_pBackground->ResetDevice();
    if (m_pEdit != nullptr)
        m_pEdit->ResetDevice();
    if (m_pClose != nullptr)
        m_pClose->ResetDevice();
    if (m_pOk != nullptr)
        m_pOk->ResetDevice();
    m_kLines.ResetDevice();
}
