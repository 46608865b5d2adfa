// The partner speech editor: the species and its speech record, the line being edited, the frame.
#include "client/windows/quest/cPelkoTalk.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTalkMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/IWorldHost.h"

#include "base/StringFormat.h"

#include <string>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kEditPoints = 9;
constexpr int kPreviewWidth = 300;

const CsTalkMng::sTALK* FindTalk(int32_t nTalkID)
{
    return g_pTalkMng != nullptr ? g_pTalkMng->FindTalk(nTalkID) : nullptr;
}

cText::sTEXTINFO EditInfo()
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kEditPoints, kGrey, kGrey, kGrey);
    return kInfo;
}

} // namespace

// Switches the window to another species without storing the line being edited: LoadSpeech
// overwrites the record, so edits not yet written to the file are gone.
void cPelkoTalk::SelectSpecies(int32_t nSpeciesID)
{
    m_nSelectedRow = kNoRow;
    m_kPreview.Delete(true);
    if (m_pVoice != nullptr)
        m_pVoice->SetText(L"");
    if (m_pLength != nullptr)
        m_pLength->SetText(L"");
    m_szEditText.clear();
    m_nSpeciesID = nSpeciesID;
    const CsPelkoMng::sINFO* pSpecies =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nSpeciesID)) : nullptr;
    // The key has to be set before LoadSpeech, which reads the speech file by it.
    m_szSpecies = cResist::GetTalkModelKey(nSpeciesID);
    LoadSpeech();
    DropEditBox();
    if (m_pEditRow != nullptr)
        m_pEditRow->SetColor(kGrey, kGrey, kGrey);
    // With no edited row, StoreEditedLine does nothing and the next Update disables Default, Save
    // and Clear.
    m_pEditRow = nullptr;
    m_nEditTalkID = 0;
    // The portrait is a held reference, so the old one is given back before the pointer is
    // overwritten. A species not in the table leaves it null.
    if (m_pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(m_pPortrait);
    m_pPortrait = pSpecies != nullptr ? GetWorldHost().GetPortrait(pSpecies->nModelId) : nullptr;
}

void cPelkoTalk::LoadSpeech()
{
    if (g_pResist != nullptr)
        g_pResist->ReadTalk(m_szSpecies.c_str(), m_kRecord);
    else
        m_kRecord.SetDefaults();
}

// An id without a talk record or a row returns before anything changes, so the current edit goes
// on. The line being left is not stored here; UpdateRowsMouse does that before calling.
// m_szEditText takes over the new box's text in the next Update.
void cPelkoTalk::SelectLine(int32_t nTalkID)
{
    const CsTalkMng::sTALK* pTalk = FindTalk(nTalkID);
    cString* pRow = nullptr;
    for (cString* pLine : m_kRows.GetList())
        if (pLine->m_anTag[ROW_TALK_ID] == nTalkID)
            pRow = pLine;
    if (pTalk == nullptr || pRow == nullptr)
        return;
    m_nEditTalkID = nTalkID;
    DropEditBox();
    m_pEdit = std::make_unique<cEditBox>();
    m_pEdit->Init(GetRoot(), 0, 0, 255, 49, EditInfo(), false);
    m_pEdit->m_nMaxLength = kTextLimit;
    // Another edit box that holds the focus lets go of it before the new one takes it.
    if (g_pFocusEditBox != nullptr)
        g_pFocusEditBox->ReleaseFocus(false);
    m_pEdit->SetFocus();

    const sPELKO_TALK::sENTRY* pEntry = m_kRecord.FindEntry(nTalkID);
    // A false result from SetCurSelData is not enough for the fallback: the combo stays as it is
    // when its current data already equals the stored chance.
    if (pEntry != nullptr) {
        m_pEdit->SetText(pEntry->szText);
        // A chance the list does not hold shows the first item.
        if (m_pChance != nullptr && !m_pChance->SetCurSelData(pEntry->nChance) &&
            m_pChance->GetCurSelData() != pEntry->nChance)
            m_pChance->SetCurSel(0);
    } else {
        m_pEdit->SetText(pTalk->szCommon);
        if (m_pChance != nullptr)
            m_pChance->SetCurSelData(sPELKO_TALK::kDefaultChance);
    }

    // Grey comes before green, so choosing the row already being edited leaves it green.
    if (m_pEditRow != nullptr)
        m_pEditRow->SetColor(kGrey, kGrey, kGrey);
    EnableTokenButtons(nTalkID);
    m_pEditRow = pRow;
    m_pEditRow->SetColor(0.0f, kGrey, 0.0f);
    if (m_pVoice != nullptr) {
        std::wstring strVoice;
        FormatW(strVoice, L"StaticSound\\..\\dv_%d.wav", nTalkID);
        m_pVoice->SetText(strVoice.c_str());
    }
    OwnerBoundDialog::CloseChatInput();
}

// Changes the box only: Update carries the text on to m_szEditText, and the record gets it when
// the line is stored. Without an edit box nothing happens.
void cPelkoTalk::ResetLineText()
{
    const CsTalkMng::sTALK* pTalk = FindTalk(m_nEditTalkID);
    if (m_pEdit != nullptr && pTalk != nullptr)
        m_pEdit->SetText(pTalk->szCommon);
}

// Flags of 5 (bits 0 and 2) enable [QUEST] and [PELKO] and disable the other two. An unknown talk
// id counts as 0 and disables them all.
void cPelkoTalk::EnableTokenButtons(int32_t nTalkID)
{
    const CsTalkMng::sTALK* pTalk = FindTalk(nTalkID);
    const int32_t nFlags = pTalk != nullptr ? pTalk->nOption : 0;
    for (int i = 0; i < TOKEN_COUNT; ++i)
        if (m_apToken[i] != nullptr)
            m_apToken[i]->SetEnable((nFlags & (1 << i)) != 0);
}

// Gives up the focus before destroying the box. m_szEditText and the edited row stay, so the line
// can still be stored.
void cPelkoTalk::DropEditBox()
{
    if (m_pEdit == nullptr)
        return;
    m_pEdit->ReleaseFocus(false);
    m_pEdit.reset();
}

int cPelkoTalk::ChanceOfCombo() const
{
    return m_pChance != nullptr && m_pChance->HasCurItem() ? m_pChance->GetCurSelData() : sPELKO_TALK::kDefaultChance;
}

// Takes the text from m_szEditText and not from the box, so it also works after the box was
// dropped.
void cPelkoTalk::StoreEditedLine()
{
    if (m_pEditRow != nullptr)
        m_kRecord.SetEntry(m_nEditTalkID, m_szEditText.c_str(), ChanceOfCombo());
}

// The preview: the edited text as the partner would show it, with the blinking caret while editing.
void cPelkoTalk::RefreshPreview()
{
    m_kPreview.Delete(true);
    cText::sTEXTINFO kInfo = EditInfo();
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringListValue(&m_kPreview, kPreviewWidth, m_szEditText.c_str(), &kInfo);
    for (cString* pLine : m_kPreview.GetList())
        pLine->SetColor(kGrey, kGrey, kGrey);
    // The caret depends on the box, so a call after DropEditBox draws the text without it.
    if (m_pEdit != nullptr)
        m_kPreview.SetCursorText(kGrey, kGrey, kGrey);
}

void cPelkoTalk::Update(float*)
{
    UpdateMoveWindow();
    // The row decides, not the box: the three buttons stay enabled after the focus is lost.
    const bool bEditing = m_pEditRow != nullptr;
    for (cButton* pButton : {m_pDefault, m_pSave, m_pClear})
        if (pButton != nullptr)
            pButton->SetEnable(bEditing);
    float fElapsed = 0.0f;
    if (m_pChance != nullptr)
        m_pChance->Update(&fElapsed);
    if (m_pSpecies != nullptr)
        m_pSpecies->Update(&fElapsed);
    if (m_pEdit == nullptr)
        return;
    // The preview is parsed again only when the text differs from the last copy.
    if (m_pEdit->GetFullText() != m_szEditText) {
        m_szEditText = m_pEdit->GetFullText();
        RefreshPreview();
        if (m_pLength != nullptr) {
            std::wstring strLength;
            // 45 characters fill in 45 before the slash. The 120 is written out in the format and
            // has to match kTextLimit.
            FormatW(strLength, TranslateKorToEng(L"%d/120자"), static_cast<int>(m_szEditText.size()));
            m_pLength->SetText(strLength.c_str());
        }
    }
    // Checked after the text was copied, so what was typed last before the focus moved is kept
    // when the box goes.
    if (g_pFocusEditBox != m_pEdit.get()) {
        DropEditBox();
        RefreshPreview(); // without the caret now
    }
}
