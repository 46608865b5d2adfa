// The partner speech editor: the mouse pass, Save and the token buttons.
#include "client/windows/quest/cPelkoTalk.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/table/CsPelkoMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cScrollBar.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"

#include "base/CsLogFile.h"

namespace {

constexpr int kClicked = 4;
// The part of the window, from its top left, that starts a drag; it ends well short of the 325
// pixel width.
constexpr int kTitleStripWidth = 267, kTitleStripHeight = 27;
// In the order of eTOKEN, which is also the order of the flag bits in EnableTokenButtons.
constexpr const wchar_t* kTokenText[cPelkoTalk::TOKEN_COUNT] = {L"[QUEST]", L"[NPC]", L"[PELKO]", L"[SKILL]"};

// Gives 0 when there is no partner or it has no table record.
int32_t PartnerSpeciesID()
{
    const CPelkoUser* pPartner = g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr;
    return pPartner != nullptr && pPartner->GetTableInfo() != nullptr ? static_cast<int32_t>(pPartner->GetTableInfo()->nId)
                                                                       : 0;
}

// Asking also runs the button's mouse handling, so a button should be asked once per pass. A
// missing button counts as not clicked.
bool Clicked(cButton* pButton)
{
    return pButton != nullptr && pButton->Update_ForMouse() == kClicked;
}

} // namespace

// The length is tested before appending: at 110 characters a seven character token such as [QUEST]
// makes 117, still below the box's limit of 120. At 111 nothing is added.
void cPelkoTalk::AppendToken(int nToken)
{
    if (nToken < 0 || nToken >= TOKEN_COUNT || m_szEditText.size() > static_cast<size_t>(kTokenTextLimit))
        return;
    m_szEditText += kTokenText[nToken];
    if (m_pEdit != nullptr)
        m_pEdit->SetText(m_szEditText.c_str());
}

void cPelkoTalk::Save()
{
    // The text and the chance live outside the record until this call, so it has to come before
    // the write.
    StoreEditedLine();
    if (g_pResist == nullptr || !g_pResist->SaveTalk(m_szSpecies.c_str(), m_kRecord)) {
        // The edits stay in the window's record for another try.
        WriteTextLog(g_pCriticalLog, L"cPelkoTalk: the speech file of \"%ls\" could not be written", m_szSpecies.c_str());
        return;
    }
    PrintMessageByCode(kMessageSaved);
    // Id 0 is ruled out because PartnerSpeciesID also gives 0 without a partner, and the two would
    // match.
    if (m_nSpeciesID != 0 && m_nSpeciesID == PartnerSpeciesID())
        g_pResist->LoadTalk(m_szSpecies.c_str());
}

int cPelkoTalk::Update_ForMouse()
{
    // The chance combo comes before the window's own test, so it gets the mouse even where the
    // base class reports 0. It takes part only while a row is being edited.
    if (m_pEditRow != nullptr && m_pChance != nullptr) {
        const int nChance = m_pChance->Update_ForMouse();
        if (nChance == cComboBox::MOUSE_OVER)
            return 1;
        if (nChance != cComboBox::MOUSE_NONE)
            return 2;
    }
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0) {
        m_bHover = false;
        return 0;
    }
    if (m_pSpecies != nullptr) {
        const int nSpecies = m_pSpecies->Update_ForMouse();
        if (nSpecies == cComboBox::MOUSE_OVER)
            return 1;
        if (nSpecies == cComboBox::MOUSE_TOGGLED || nSpecies == cComboBox::MOUSE_SAME_LINE)
            return 2;
        // The results left over here mean that another line was picked; toggling the list or
        // picking the same line has returned above and keeps the current edit.
        if (nSpecies != cComboBox::MOUSE_NONE) {
            SelectSpecies(m_pSpecies->GetCurSelData());
            return 2;
        }
    }
    for (int i = 0; i < TOKEN_COUNT; ++i) {
        // A disabled button is not even asked, so a token the talk does not allow cannot be
        // appended by mouse.
        if (m_apToken[i] != nullptr && m_apToken[i]->IsEnable() && Clicked(m_apToken[i])) {
            AppendToken(i);
            return nResult;
        }
    }
    if (Clicked(m_pClose)) {
        Close(true);
        return nResult;
    }
    if (Clicked(m_pSave)) {
        Save();
        return nResult;
    }
    if (Clicked(m_pClear)) {
        // Empties the box only; the row stays selected and the record is unchanged until the line
        // is stored.
        if (m_pEdit != nullptr)
            m_pEdit->SetText(L"");
        return nResult;
    }
    if (Clicked(m_pDefault)) {
        ResetLineText();
        return nResult;
    }
    UpdateRowsMouse();
    const bool bScrolled = m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0;
    // A drag starts only when the scroll bar did not use the mouse. The bounds are half open: x 0
    // to 266, y 0 to 26.
    if (!bScrolled && g_pCursor != nullptr) {
        const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
        if (kLocal.x >= 0 && kLocal.x < kTitleStripWidth && kLocal.y >= 0 && kLocal.y < kTitleStripHeight)
            BeginMoveWindow();
    }
    return nResult;
}

void cPelkoTalk::UpdateRowsMouse()
{
    m_bHover = false;
    const CsPoint kRoot = GetRootClient();
    CsPoint kAt{kRoot.x + kRowsX, kRoot.y + kRowsY};
    cString* pRow = nullptr;
    const int nState = m_kRows.CheckClickLine(&pRow, nullptr, nullptr, kAt, kRowGap, kRowBoxWidth, kRowBoxHeight);
    if (nState == CCursor::OUTSIDE || pRow == nullptr)
        return;
    // Pressing only marks the row; the edit moves to it on release.
    if (nState == CCursor::PRIMARY_DOWN || nState == CCursor::PRIMARY_HELD) {
        m_nSelectedRow = pRow->m_anTag[ROW_INDEX];
    } else if (nState == CCursor::PRIMARY_UP && m_pChance != nullptr && m_pChance->HasCurItem()) {
        // The row being left keeps its edit in the window's record; only Save writes the file.
        StoreEditedLine();
        // SelectLine replaces m_nEditTalkID and the combo's chance, which the store above still
        // needs for the old line.
        SelectLine(pRow->m_anTag[ROW_TALK_ID]);
    }
    m_bHover = true;
    m_ptHover = kAt;
}
