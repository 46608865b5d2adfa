/*
 * Supplies the name box, the name checks and the busy test that naming windows share. It keeps no
 * state of its own: the focused box and the input method context are globals, which MakeNameBox
 * changes and ReleaseNameBox sets back, so the two calls belong together. The typed name comes
 * from the input method, then passes the text rule and the comparison with the own name and the
 * forbidden words. Checks that fail print their message themselves, so callers only look at the
 * result.
 */
#include "client/windows/system/NameEntry.h"

#include "client/network/TextRules.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ValidateInputText.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/table/CsCuidMng.h"
#include "client/ui/CFont.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"

#include "client/object/CsC_AvObject.h"

#include <cwchar>

namespace NameEntry {
namespace {

constexpr float kGrey = 0.98f;
constexpr int kCodePage = 949;
constexpr int32_t kNameClasses[2] = {10, 1};  // ASCII letters and numerals, the underscore

} // namespace

std::unique_ptr<cEditBox> MakeNameBox(cWindow* pBackground, int nLimit)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), 9, kGrey, kGrey, kGrey);
    auto pBox = std::make_unique<cEditBox>();
    pBox->Init(pBackground, 13, 46, 150, 21, kInfo, false);
    pBox->m_nMaxLength = nLimit > 0 ? nLimit : cEditBox::kDefaultMaxLength;
    pBox->CreateCaret(kGrey, kGrey, kGrey);

    // The other box is released while the global still points to it, before the new box takes its
    // place.
    if (g_pFocusEditBox != nullptr && g_pFocusEditBox != pBox.get())
        g_pFocusEditBox->ReleaseFocus(true);
    pBox->SetFocus();
    g_IMEContext.m_bCloseCandidateWindow = 1;
    OwnerBoundDialog::CloseChatInput();
    return pBox;
}

void ReleaseNameBox(std::unique_ptr<cEditBox>& pBox)
{
    // Returning before the flag is touched means that a second call cannot clear the candidate
    // setting that another box has made since.
    if (pBox == nullptr)
        return;
    // The focus has to be given up while the box still exists; after the reset there would be
    // nothing left to release.
    pBox->ReleaseFocus(true);
    pBox.reset();
    g_IMEContext.m_bCloseCandidateWindow = 0;
}

void Update(cBaseWindow& kWindow, const cEditBox* pBox)
{
    // A shown window without a box closes as well, while a hidden one is left alone.
    if (kWindow.IsShowWindow() && (pBox == nullptr || g_pFocusEditBox != pBox))
        kWindow.Close(true);
}

void Render(cBaseWindow& kWindow, cEditBox* pBox)
{
    if (!kWindow.IsShowWindow())
        return;
    kWindow.RenderScript();
    if (pBox != nullptr)
        pBox->Render();
}

void ResetDevice(cBaseWindow& kWindow, cEditBox* pBox)
{
    if (!kWindow.IsShowWindow())
        return;
    kWindow.ResetDeviceScript();
    if (pBox != nullptr)
        pBox->ResetDevice();
}

std::wstring TypedName()
{
    std::wstring strName;
    // This is the name box's text only while that box has the focus, which Update enforces by
    // closing the window otherwise.
    g_IMEContext.GetText(strName);
    return strName;
}

bool IsSameName(const std::wstring& strName, const wchar_t* szOther)
{
    return szOther != nullptr && _wcsicmp(strName.c_str(), szOther) == 0;
}

std::wstring OwnTamerName()
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    const wchar_t* szName = pTamer != nullptr ? pTamer->GetName() : nullptr;
    return szName != nullptr ? szName : L"";
}

bool IsForbidden(const std::wstring& strName)
{
    return g_pCuidMng != nullptr && !g_pCuidMng->IsAllowedText(strName);
}

bool SpeakTextRule(int nResult)
{
    // The range test relies on the order of the enum: each result from EMPTY to TOO_LONG counts as
    // a length problem.
    if (nResult >= INPUT_TEXT_EMPTY && nResult <= INPUT_TEXT_TOO_LONG)
        PrintMessageByCode(kMsgLength);
    else if (nResult == INPUT_TEXT_BAD_CHARACTER)
        PrintMessageByCode(kMsgForbidden);
    return nResult == INPUT_TEXT_OK;
}

bool CheckNameText(const std::wstring& strName)
{
    return SpeakTextRule(CheckTextRule(strName.c_str(), kMinLength, kMaxLength, kNameClasses, kCodePage));
}

bool RefuseOwnOrForbidden(const std::wstring& strName, int nOwnNameCode)
{
    // Without a tamer the own name is empty and matches no typed text. The own name is tested
    // first, so a name that fails both tests prints only nOwnNameCode. True means that the name
    // passed.
    if (IsSameName(strName, OwnTamerName().c_str())) {
        PrintMessageByCode(nOwnNameCode);
        return false;
    }
    if (IsForbidden(strName)) {
        PrintMessageByCode(kMsgForbidden);
        return false;
    }
    return true;
}

bool IsPlayerOccupied(bool bNpcWindows)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    // The first condition that holds decides. A missing manager or partner counts as not occupied,
    // and with bNpcWindows false an open NPC window is ignored while the other three tests still
    // apply.
    return (bNpcWindows && g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true)) ||
           (pPartner != nullptr && kSeam.IsInBattle(pPartner)) ||
           (g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsSkillPending()) ||
           g_MessageBoxList.GetCount() != 0;
}

bool IsBusy(bool bNpcWindows)
{
    const bool bBusy = IsPlayerOccupied(bNpcWindows);
    // Prints on every busy call, so code that asks repeatedly should use IsPlayerOccupied.
    if (bBusy)
        PrintMessageByCode(kMsgBusy);
    return bBusy;
}

void StopPlayer()
{
    StopPlayerCharacters();
}

} // namespace NameEntry
