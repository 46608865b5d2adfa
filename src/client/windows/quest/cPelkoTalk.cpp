// The partner speech editor: building, drawing and the keys.
#include "client/windows/quest/cPelkoTalk.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTalkMng.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/cCharImage.h"

#include "base/StringFormat.h"

#include <string>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kTitlePoints = 11;
constexpr int kButtonY = 389, kButtonWidth = 62, kButtonHeight = 28;
constexpr int kTokenY = 357, kTokenWidth = 64, kTokenHeight = 23, kTokenPoints = 7;
// The left edges are 65 apart for buttons 64 wide, which leaves one pixel between neighbours.
constexpr int kTokenX[cPelkoTalk::TOKEN_COUNT] = {12, 77, 142, 207};
constexpr const wchar_t* kTokenCaption[cPelkoTalk::TOKEN_COUNT] = {L"QUEST", L"NPC", L"PELKO", L"SKILL"};
constexpr int kChanceSteps = 10;
constexpr int kRowPoints = 9;
constexpr CsPoint kPortraitAt{12, 39};
constexpr CsPoint kSpeciesAt{62, 42};
constexpr CsPoint kChanceAt{237, 218};
constexpr int kSelectWidth = 295, kSelectHeight = 19;
constexpr float kSelectAlpha = 0.4f;

// The text is left empty; the caller sets it on the returned style before or after adding the
// control.
cText::sTEXTINFO SecondFontInfo(int nPoints, float r, float g, float b, uint32_t uAlign = 0)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), nPoints, r, g, b);
    kInfo.uAlign = uAlign;
    return kInfo;
}

} // namespace

cPelkoTalk::cPelkoTalk()
{
    SetWindowName(kWindowName);
    // The record has valid defaults from the start, while the controls wait for Create.
    m_kRecord.SetDefaults();
}

cPelkoTalk::~cPelkoTalk()
{
    // Destroy may find nothing built, or run after an earlier Destroy, so it has to cope with null
    // members.
    Destroy();
}

void cPelkoTalk::Create(int)
{
    if (!BeginCreate())
        return;
    // Cleared before the building starts, so Render cannot meet a row or portrait from an earlier
    // build.
    m_pEditRow = nullptr;
    m_pPortrait = nullptr;
    // The script comes first because the controls and combo boxes are placed under its root.
    // BuildRows has to follow BuildControls, which makes the scroll bar the rows are tied to.
    InitScript("PelkoStatus\\Pelko_Talk.tga", kDesignX, kDesignY, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE,
               false);
    BuildControls();
    BuildCombos();
    AddTitle(TranslateKorToEng(L"펠코 대화"), 0, 0, kTitlePoints, kGrey, kGrey, kGrey);
    BuildRows();
}

void cPelkoTalk::BuildControls()
{
    m_pClose = AddButton(300, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pScrollBar = AddScrollBar(0, 300, 80, 16, 100, 16, 15, 11, 75, 325, 210, 5);
    // The bar has no parent and is not part of the script: Render draws this one sprite by hand
    // for the hovered row, the selected row and the edit area.
    m_pSelect = std::make_unique<cSprite>();
    m_pSelect->Init(nullptr, 0, 0, kSelectWidth, kSelectHeight, "Talk\\Common_Seletbar.tga", false, 1.0f, 1.0f, 1.0f);
    m_pSelect->SetAlpha(kSelectAlpha);

    m_pDefault = AddButtonType(12, kButtonY, kButtonWidth, kButtonHeight, 0, TranslateKorToEng(L"기본값"), UI_SOUND_NONE);
    m_pSave = AddButtonType(255, kButtonY, kButtonWidth, kButtonHeight, 0, TranslateKorToEng(L"저장"), UI_SOUND_NONE);
    m_pClear = AddButtonType(185, kButtonY, kButtonWidth, kButtonHeight, 0, TranslateKorToEng(L"삭제"), UI_SOUND_NONE);

    cText::sTEXTINFO kVoice = SecondFontInfo(8, kGrey, kGrey, 0.0f);
    m_pVoice = AddText(&kVoice, 10, 220);
    cText::sTEXTINFO kLength = SecondFontInfo(9, kGrey, kGrey, kGrey, cText::ALIGN_CENTER);
    m_pLength = AddText(&kLength, 163, 336);

    // The index i ties each button to its caption and its left edge, so kTokenX and kTokenCaption
    // must keep the same order. The buttons start disabled.
    for (int i = 0; i < TOKEN_COUNT; ++i) {
        cText::sTEXTINFO kCaption = SecondFontInfo(kTokenPoints, kGrey, kGrey, kGrey, cText::ALIGN_CENTER);
        kCaption.SetText(kTokenCaption[i]);
        m_apToken[i] = AddButtonTypeText(kTokenX[i], kTokenY, kTokenWidth, kTokenHeight, 2, &kCaption, UI_SOUND_NONE);
        m_apToken[i]->SetEnable(false);
    }
}

void cPelkoTalk::BuildCombos()
{
    m_pChance = std::make_unique<cComboBox>();
    m_pChance->Init(GetRoot(), 0, kChanceAt.x, kChanceAt.y, 82, 23, 9, cText::ALIGN_CENTER, true, false, false);
    // The items run from 100% down to 0%, each carrying its chance in tenths: 7 is shown as 70%. A
    // translated format must keep the %d and the doubled percent sign.
    for (int nChance = kChanceSteps; nChance >= 0; --nChance) {
        std::wstring strChance;
        FormatW(strChance, TranslateKorToEng(L"%d%% 발생"), nChance * 10);
        m_pChance->AddItem(strChance.c_str(), nChance);
    }
    // Selects by the item's data and not by its position: data 10 is the first item, 100%.
    m_pChance->SetCurSelData(kChanceSteps);

    m_pSpecies = std::make_unique<cComboBox>();
    m_pSpecies->Init(GetRoot(), 0, kSpeciesAt.x, kSpeciesAt.y, 155, 26, 9, cText::ALIGN_CENTER, true, false, false);
    const CPelkoUser* pPartner = g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr;
    // Without a partner or its table record the species box stays empty, but Create still goes on
    // to the title and the rows.
    if (pPartner == nullptr || pPartner->GetTableInfo() == nullptr)
        return;
    if (const CsEvolutionMng::sEVO_INFO* pTree = pPartner->GetEvolTree()) {
        // The partner's evolution tree supplies the choices. Each item carries the creature id as
        // its data, and slots without a record in the creature table are left out.
        for (const auto& [nCreatureID, pSlot] : pTree->mapSlot) {
            const CsPelkoMng::sINFO* pSpecies =
                g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nCreatureID)) : nullptr;
            if (pSlot != nullptr && pSpecies != nullptr)
                m_pSpecies->AddItem(pSpecies->szName, nCreatureID);
        }
    }
    // The partner's present form is chosen in the box, and SelectSpecies is then called with the
    // same id so that the window's content follows it.
    const auto nCurrent = static_cast<int32_t>(pPartner->GetTableInfo()->nId);
    m_pSpecies->SetCurSelData(nCurrent);
    SelectSpecies(nCurrent);
}

void cPelkoTalk::BuildRows()
{
    cText::sTEXTINFO kInfo = SecondFontInfo(kRowPoints, kGrey, kGrey, kGrey);
    int nIndex = 0;
    if (g_pTalkMng != nullptr) {
        for (const auto& [nTalkID, pTalk] : g_pTalkMng->GetTalkMap()) {
            if (pTalk == nullptr)
                continue;
            auto* pRow = new cString;
            kInfo.SetText(pTalk->szSituation);
            pRow->AddText(&kInfo);
            pRow->m_anTag[ROW_TALK_ID] = static_cast<int>(nTalkID);
            // The index counts only the rows made, so it matches the row's place in the list: with
            // the second of three talks null, the others get 0 and 1.
            pRow->m_anTag[ROW_INDEX] = nIndex++;
            m_kRows.AddTail(pRow);
        }
    }
    if (m_pScrollBar != nullptr) {
        m_pScrollBar->SetRange(0, m_kRows.GetSize() + 1);
        m_kRows.SetScrollBar(m_pScrollBar);
    }
}

void cPelkoTalk::Destroy()
{
    // The edit box goes first, while the rows and the script's controls still exist.
    DropEditBox();
    m_pChance.reset();
    m_pSelect.reset();
    m_pSpecies.reset();
    // The portrait is handed back to the world host, not deleted here.
    if (m_pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
    m_pEditRow = nullptr;
    m_kRows.SetScrollBar(nullptr); // the script's controls own the bar
    m_kRows.Delete();
    m_kPreview.Delete(true);
    // This removes the controls, so the plain pointers to them are cleared right after; a later
    // call would otherwise reach freed controls.
    DeleteScript();
    m_pClose = nullptr;
    m_pScrollBar = nullptr;
    m_pDefault = m_pSave = m_pClear = nullptr;
    m_apToken.fill(nullptr);
    m_pVoice = m_pLength = nullptr;
}

void cPelkoTalk::Render()
{
    // The order of the calls is the order of the layers: the script's background and controls
    // first, the selection bars under the row texts, and the species box over all the rest.
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pPortrait != nullptr)
        m_pPortrait->RenderLarge({kRoot.x + kPortraitAt.x, kRoot.y + kPortraitAt.y}, {0, 0});
    const int nTop = kRoot.y + 89;
    if (m_pSelect != nullptr) {
        if (m_bHover)
            m_pSelect->RenderAt(kRoot.x + 5, m_ptHover.y + (nTop - (kRoot.y + kRowsY)));
        const int nSelected = m_kRows.GetStringPosY(nTop, m_nSelectedRow, kRowGap);
        // A selected row that is scrolled out of view has no position and gets no bar.
        if (m_nSelectedRow != kNoRow && nSelected != cStringList::NOT_DRAWN)
            m_pSelect->RenderAt(kRoot.x + 5, nSelected);
    }
    m_kRows.Render(kRoot.x + 11, nTop, kRowGap, 0);
    if (m_pEdit != nullptr && m_pSelect != nullptr) {
        if (m_pEditRow != nullptr)
            m_pEditRow->Render(kRoot.x + 11, kRoot.y + 195);
        // The row bar is stretched to 315 by 110 to back the edit area, then set back to its row
        // size; without that the next frame would draw the row bars at the large size.
        m_pSelect->SetSize(315, 110);
        m_pSelect->RenderAt(kRoot.x + 5, kRoot.y + 250);
        m_pSelect->SetSize(kSelectWidth, kSelectHeight);
    }
    m_kPreview.Render(kRoot.x + 13, kRoot.y + 253);
    // The chance box appears only while a line is being edited, though it exists from Create on.
    if (m_pEdit != nullptr && m_pChance != nullptr)
        m_pChance->RenderAt(kRoot.x + kChanceAt.x, kRoot.y + kChanceAt.y);
    if (m_pSpecies != nullptr)
        m_pSpecies->RenderAt(kRoot.x + kSpeciesAt.x, kRoot.y + kSpeciesAt.y);
}

void cPelkoTalk::ResetDevice()
{
    // The script resets its own controls; the lists, the bar, the edit box and the combo boxes are
    // held apart from it and need their own calls.
    ResetDeviceScript();
    m_kRows.ResetDevice();
    m_kPreview.ResetDevice();
    if (m_pSelect != nullptr)
        m_pSelect->ResetDevice();
    if (m_pEdit != nullptr)
        m_pEdit->ResetDevice();
    if (m_pChance != nullptr)
        m_pChance->ResetDevice();
    if (m_pSpecies != nullptr)
        m_pSpecies->ResetDevice();
}

bool cPelkoTalk::OnEscape()
{
    Close(true);
    // Returns true in every case, as the key has closed the window.
    return true;
}

CsPoint cPelkoTalk::GetRowPoint(int nRow) const
{
    const CsPoint kRoot = GetRootClient();
    // The height follows the scroll position and can be NOT_DRAWN for a row out of view, so a
    // caller has to check y before using the point.
    return {kRoot.x + kRowsX, m_kRows.GetStringPosY(kRoot.y + kRowsY, nRow, kRowGap)};
}
