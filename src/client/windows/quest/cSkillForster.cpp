// The tamer skill window: building, drawing, the frame and the mouse.
#include "client/windows/quest/cSkillForster.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cImage.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

// Builds the tamer skill window, draws it and routes the mouse to its controls and rows. Create
// makes the images and the scroll bar first and the rows after them, because building the rows
// uses both; Destroy takes the rows down before those images. The mouse pass records the hovered
// row, which Render then uses to place the selection bar. Clicks on rows are told apart by the
// index tag that the row building gave them, and lead to folding a section or showing a skill.
constexpr float kWhite = 0.98f;
constexpr int kClicked = 4;
constexpr int kMoneyPoints = 8;
constexpr CsPoint kMoneyAt{-5, 448};
constexpr CsPoint kDetailsAt{21, 334};

sMONEY PlayerMoney()
{
    return g_pDataMng != nullptr ? g_pDataMng->GetInven().GetMoney() : sMONEY{};
}

} // namespace

cSkillForster::cSkillForster()
{
    SetWindowName(kWindowName);
}

cSkillForster::~cSkillForster()
{
    // Inside a destructor the virtual call stays with this class's version, so the lists and
    // images are taken down while the members still exist.
    Destroy();
}

void cSkillForster::Create(int)
{
    if (!BeginCreate())
        return;
    // Opening clears the NPC, so SetTarget has to be called after the window is created; a target
    // set earlier would be lost. With both flags false the first build yields just the two
    // headers.
    m_pNpc = nullptr;
    m_bActiveOpen = m_bPassiveOpen = false;
    InitScript("SkillForest\\Ta_Skill_Win.tga", kDesignX, kDesignY, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE,
               true);
    AddTitle(TranslateKorToEng(L"테이머 스킬"), 0, 0, 11, kWhite, kWhite, kWhite);
    cText::sTEXTINFO kPrompt;
    kPrompt.Init(CFont::GetSecondFont(), 11, kWhite, kWhite, kWhite);
    kPrompt.SetText(TranslateKorToEng(L"습득할 스킬을 선택하십시오."));
    AddText(&kPrompt, 20, 42);
    m_pClose = AddButton(280, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);

    m_pSelect = std::make_unique<cSprite>();
    m_pSelect->Init(nullptr, 0, 0, 240, 19, "Talk\\Common_Seletbar.tga", false, 1.0f, 1.0f, 1.0f);
    m_pSelect->SetAlpha(0.5f);
    // Must exist before BuildSkillRows: a header built while this is null gets no fold mark.
    m_pExpand = std::make_unique<cImage>();
    m_pExpand->Init(nullptr, 0, 0, 12, 12, "QuestList\\Expand.tga", false, 1.0f, 1.0f, 1.0f);
    m_pExpand->SetTexToken(0, 12);

    m_pScrollBar = AddScrollBar(0, 279, 36, 16, 275, 16, 15, 10, 37, 290, 440, 11);
    m_pLearn = AddButtonType(144, 443, 76, 27, 0, TranslateKorToEng(L"배우기"), UI_SOUND_NONE);
    m_pLearn->SetEnable(false);
    m_pCloseText = AddButtonType(222, 443, 76, 27, 0, TranslateKorToEng(L"닫기"), UI_SOUND_NONE);

    m_pMoney = std::make_unique<cMoneyIF>();
    m_pMoney->Init(cMoneyIF::DISPLAY_BREAKDOWN, PlayerMoney(), false, kWhite, kWhite, kWhite, cMoneyIF::kAlignRight,
                   kMoneyPoints);
    BuildSkillRows();
    m_kRows.SetScrollBar(m_pScrollBar);
}

// The headers were given a raw pointer to the expand image, so the rows go before the image is
// reset. The button and bar pointers are cleared after DeleteScript, which removes the controls
// they point to.
void cSkillForster::Destroy()
{
    m_bHover = false;
    m_kRows.SetScrollBar(nullptr); // the script's controls own the bar
    m_kRows.Delete();
    m_kDetails.Delete();
    DeleteScript();
    m_pSelect.reset();
    m_pExpand.reset();
    m_pMoney.reset();
    m_pClose = m_pLearn = m_pCloseText = nullptr;
    m_pScrollBar = nullptr;
}

void cSkillForster::Update(float*)
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kWindowType);
    CNpc* pNpc = AsNpc(m_pNpc);
    // Without a target, or with one that is not an NPC, there is no distance to test and the
    // window stays open. After Close the function returns at once, so the closed window's members
    // are not touched again.
    if (pNpc != nullptr && !pNpc->IsInRange(kLeaveRange)) {
        Close(true);
        return;
    }
    if (m_pMoney != nullptr)
        m_pMoney->SetMoney(PlayerMoney());
    UpdateMoveWindow();
}

int cSkillForster::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    const bool bClose = m_pClose != nullptr && m_pClose->Update_ForMouse() == kClicked;
    // The text button is not asked in a pass where the small close button was clicked, so Close
    // runs once.
    if (bClose || (m_pCloseText != nullptr && m_pCloseText->Update_ForMouse() == kClicked)) {
        Close(true);
        return nResult;
    }
    if (m_pLearn != nullptr && m_pLearn->Update_ForMouse() == kClicked)
        return nResult;
    // The rows do not end the pass. A press on a row therefore marks it and may also start moving
    // the window, unless the scroll bar took the mouse.
    UpdateRowsMouse();
    const bool bScrolled = m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0;
    if (!bScrolled && g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN &&
        IsInWindow(g_pCursor->GetPos()))
        BeginMoveWindow();
    return nResult;
}

void cSkillForster::UpdateRowsMouse()
{
    const CsPoint kRoot = GetRootClient();
    CsPoint kAt{kRoot.x + kRowsX, kRoot.y + kRowsY};
    cString* pRow = nullptr;
    const int nState = m_kRows.CheckClickLine(&pRow, nullptr, nullptr, kAt, kRowGap, kRowBoxWidth, kRowBoxHeight);
    if (nState == CCursor::OUTSIDE || pRow == nullptr) {
        m_bHover = false;
        return;
    }
    const int nIndex = pRow->m_anTag[ROW_INDEX];
    const int nSkill = pRow->m_anTag[ROW_SKILL_ID];
    if (nState == CCursor::NONE || nState == CCursor::PRIMARY_DOWN) {
        m_bHover = true;
        m_nHoverIndex = nIndex;
        m_nHoverSkill = nSkill;
        m_ptHover = kAt;
    } else if (nState == CCursor::PRIMARY_UP && m_bHover) {
        // Indexes run through both sections: with three active skills shown, 0 is the active
        // header, 1 to 3 are skills, 4 is the passive header and 5 onwards are passive skills.
        // With the active section closed the count is 0 and the passive header is 1.
        if (nIndex == 0)
            ToggleSection(SECTION_ACTIVE);
        else if (nIndex == m_nActiveCount + 1)
            ToggleSection(SECTION_PASSIVE);
        else
            ShowSkillDetail(nSkill);
    }
}

void cSkillForster::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pMoney != nullptr)
        m_pMoney->Render(kRoot.x + kMoneyAt.x, kRoot.y + kMoneyAt.y);
    // Drawn before the rows so that their text lies on top of the bar. A hovered row that has been
    // scrolled out of view has no position, and the bar is left out.
    if (m_bHover && m_pSelect != nullptr) {
        const int y = m_kRows.GetStringPosY(kRoot.y + kRowsY, m_nHoverIndex, kRowGap);
        if (y != cStringList::NOT_DRAWN)
            m_pSelect->RenderAt(kRoot.x + kRowsX, y);
    }
    m_kRows.Render(kRoot.x + kRowsX, kRoot.y + kRowsY, kRowGap, 0);
    m_kDetails.Render(kRoot.x + kDetailsAt.x, kRoot.y + kDetailsAt.y);
}

void cSkillForster::ResetDevice()
{
    ResetDeviceScript();
    if (m_pMoney != nullptr)
        m_pMoney->ResetDevice();
    if (m_pSelect != nullptr)
        m_pSelect->ResetDevice();
    m_kRows.ResetDevice();
    m_kDetails.ResetDevice();
}

// Uses the same origin and gap as Render and the mouse test, so the three agree on where a row
// lies. For a row scrolled out of view the y is cStringList::NOT_DRAWN, not a screen position.
CsPoint cSkillForster::GetRowPoint(int nRow) const
{
    const CsPoint kRoot = GetRootClient();
    return {kRoot.x + kRowsX, m_kRows.GetStringPosY(kRoot.y + kRowsY, nRow, kRowGap)};
}
