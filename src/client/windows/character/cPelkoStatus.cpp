// The partner status window's life, frame, dispatch to its tabs and the entry points from outside.
#include "client/windows/character/cPelkoStatus.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICameraView.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"

namespace {

constexpr int kRadioStyle = 6;  // "System\\Btn_Radio1.tga"
constexpr int kRadioWidth = 70;
constexpr int kRadioHeight = 23;
constexpr int kCloseSound = 23;  // the close button plays none of its own: the window's close does
constexpr char kCloseTexture[] = "System\\Ch_Close.tga";
constexpr CsRect kCloseRect{333, 8, 349, 24};
constexpr char kExpandTexture[] = "PelkoStatus\\Nimb_Expen_Rbut.tga";
constexpr char kCollapseTexture[] = "PelkoStatus\\Nimb_Expen_Lbut.tga";
constexpr CsRect kToggleRect{362, 127, 379, 159};
constexpr char kTalkTexture[] = "PelkoStatus\\Talk.tga";
constexpr CsRect kTalkRect{122, 42, 165, 80};
// The talk button is drawn 38 pixels high (80 - 42), but its texture cells are 39 apart, so the
// step is given separately instead of being taken from the rectangle.
constexpr int kTalkCellHeight = 39;
constexpr char kRankTexture[] = "CommonUI\\pelko_rank.tga";
constexpr CsRect kRankRect{15, 45, 87, 107};
constexpr CsPoint kNameAt{261, 42};
constexpr int kViewWidth = 160;
constexpr int kViewHeight = 251;
constexpr CsPoint kViewAt{8, 40};
constexpr int kPartnerCamera = 2;
constexpr char kViewBackground[] = "PelkoStatus\\PelkoBack.tga";
constexpr char kSpecialBase[] = "PelkoStatus\\PelkoBack_X1.tga";
constexpr char kSpecialPulse[] = "PelkoStatus\\PelkoBack_X2.tga";
constexpr float kPulseSpeed = 1.5f;

// Right and bottom are exclusive: the close button from 333 to 349 is 16 wide.
int Width(const CsRect& kRect) { return kRect.right - kRect.left; }
int Height(const CsRect& kRect) { return kRect.bottom - kRect.top; }

} // namespace

CPelkoUser* GetPlayerPelkoUser()
{
    // Callers have to expect null, as there may be no character manager or no partner.
    return g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr;
}

cPelkoStatus::~cPelkoStatus()
{
    // Destroy is virtual and has to be called here: once the base destructor runs, it would no
    // longer reach this class's version.
    if (IsCreated())
        Destroy();
}

// --- life ---

void cPelkoStatus::Create(int /*nValue*/)
{
    SetRootClientDirect(kDesignPos.x, kDesignPos.y);
    m_bExpanded = false;
    if (!BeginCreate())
        return;
    CreateRadar();
    InitScript(nullptr, kDesignPos.x, kDesignPos.y, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE, true);
    m_pClose = AddButton(kCloseRect.left, kCloseRect.top, Width(kCloseRect), Height(kCloseRect), 0, Height(kCloseRect),
                         kCloseTexture, kCloseSound);

    // The two toggle buttons share one rectangle. Only the one m_pToggle points to gets the mouse
    // and is drawn, so they never compete for a click.
    m_pExpand = NewButton(kToggleRect.left, kToggleRect.top, Width(kToggleRect), Height(kToggleRect), kExpandTexture, 0,
                          Height(kToggleRect));
    m_pCollapse = NewButton(kToggleRect.left, kToggleRect.top, Width(kToggleRect), Height(kToggleRect),
                            kCollapseTexture, 0, Height(kToggleRect));
    m_pTalk = NewButton(kTalkRect.left, kTalkRect.top, Width(kTalkRect), Height(kTalkRect), kTalkTexture, 0, kTalkCellHeight);
    // The window's control store takes ownership; m_pRank is only a plain pointer that Destroy has
    // to clear.
    m_pRank = AdoptControl(std::make_unique<cImage>());
    m_pRank->Init(GetRoot(), kRankRect.left, kRankRect.top, Width(kRankRect), Height(kRankRect), kRankTexture, false,
                  1.0f, 1.0f, 1.0f);
    m_pRank->SetTexToken(Width(kRankRect), Height(kRankRect));
    m_pName = NewText(kNameAt.x, kNameAt.y, L"", 9, cText::ALIGN_CENTER);

    // The four tabs stand side by side, 70 pixels apart (3, 73, 143, 213). The order in which they
    // are added has to agree with the TAB_ values, since SetCheckIndex takes one of those as its
    // index.
    m_pRadio = AddRadioButtonString(3, 3, kRadioWidth, kRadioHeight, kRadioStyle, TranslateKorToEng(L"펠코"));
    if (m_pRadio != nullptr) {
        m_pRadio->AddNodeText(73, 3, kRadioWidth, kRadioHeight, kRadioStyle, TranslateKorToEng(L"스킬"));
        m_pRadio->AddNodeText(143, 3, kRadioWidth, kRadioHeight, kRadioStyle, TranslateKorToEng(L"속성"));
        m_pRadio->AddNodeText(213, 3, kRadioWidth, kRadioHeight, kRadioStyle, TranslateKorToEng(L"능력치"));
        m_pRadio->SetCheckIndex(TAB_PARTNER, false);
    }

    // A view the renderer cannot make is dropped: the window then shows no model.
    m_pView = std::make_unique<cRenderTex>();
    if (!m_pView->Init(kViewWidth, kViewHeight, kViewBackground))
        m_pView.reset();
    // The special forms stand before a steady picture with a second one pulsing over it.
    m_pSpecialView = std::make_unique<cRenderTex>();
    if (m_pSpecialView->Init(kViewWidth, kViewHeight, kSpecialPulse)) {
        m_pSpecialView->SetSecondBackground(kSpecialBase);
        m_pSpecialView->SetBlink(0.0f, 1.0f, kPulseSpeed);
    } else {
        // Without this view a special form is shown with no model, because Render does not fall
        // back to m_pView.
        m_pSpecialView.reset();
    }

    // This has to come first: RefreshRank needs the creature id it stores, and the name below
    // needs the partner pointer.
    TakePartner();
    RefreshRank();
    if (m_pName != nullptr && m_pPartner != nullptr)
        m_pName->SetText(m_pPartner->GetName());
    CreateInfoTab();
    CreateElementTab();
    CreateSkillTab();
    CreateStatsTab();
    // Matches m_bExpanded, which was set to false at the top.
    m_pToggle = m_pExpand;
}

void cPelkoStatus::Destroy()
{
    // The tabs are taken down first, while the controls they may refer to still exist. No such
    // call is made for the skill tab; its labels, buttons and list pointer are cleared below.
    DestroyInfoTab();
    DestroyElementTab();
    DestroyStatsTab();
    m_pView.reset();
    m_pSpecialView.reset();
    DeleteOwnedControls();
    // From here on only references are dropped. The pointers do not own their controls and would
    // dangle after the deletion; set to null, they are caught by the tests in the other methods.
    m_kSkillLabels.clear();
    m_apPlus = {};
    m_apDelete = {};
    m_pExpand = m_pCollapse = m_pToggle = m_pTalk = nullptr;
    m_pRank = nullptr;
    m_pName = m_pLevel = m_pHeight = m_pPoints = m_pMastery = nullptr;
    m_pInfoBack = m_pSkillBack = nullptr;
    m_pExpBar = m_pMasteryBar = nullptr;
    m_pExplainBar = nullptr;
    m_pRide = nullptr;
    m_pSkills = nullptr;
    m_pPartner = nullptr;
    m_pRadio = nullptr;
    m_pClose = nullptr;
    DeleteScript();
}

void cPelkoStatus::PlayOpenSound()
{
    PlayInterfaceSound(UI_SOUND_WINDOW_OPEN);
}

bool cPelkoStatus::OnEscape()
{
    Close(true);
    return true;
}

void cPelkoStatus::TakePartner()
{
    m_pPartner = GetPlayerPelkoUser();
    // Without a partner both ids become 0, so nothing of the previous partner is left behind.
    m_nCreatureId = m_pPartner != nullptr ? m_pPartner->GetModelID() : 0;
    m_nFamilyId = m_pPartner != nullptr ? m_pPartner->GetBaseCreatureId() : 0;
}

void cPelkoStatus::RefreshRank()
{
    if (m_pRank == nullptr)
        return;
    // Hidden first, so that a creature without a mark, or a missing table, does not keep the
    // picture of the one before.
    m_pRank->SetVisible(false);
    const int32_t nRank = g_pPelkoMng != nullptr ? g_pPelkoMng->GetStatusMark(m_nCreatureId) : 0;
    if (nRank > 0) {
        m_pRank->SetVisible(true);
        // Marks count from 1 and picture states from 0: mark 3 shows state 2.
        m_pRank->SetState(nRank - 1);
    }
}

// --- owned controls ---

// --- frame ---

void cPelkoStatus::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    // The model view shows the partner whether the world camera sees it or not: its animation moves on
    // the partner's own clock here.
    CPelkoUser* pPartner = GetPlayerPelkoUser();
    // The partner is fetched anew in every frame instead of using m_pPartner, and its animation
    // moves on only once it is loaded.
    if (m_pView != nullptr && pPartner != nullptr && pPartner->IsLoaded())
        pPartner->AdvanceAnimation();
    if (m_pSpecialView != nullptr)
        m_pSpecialView->UpdateBlink(fElapsed);
    // Only the tab on show is updated; the others stand still until they are chosen.
    switch (GetTab()) {
    case TAB_PARTNER: UpdateInfoTab(); break;
    case TAB_SKILL: UpdateSkillTab(); break;
    case TAB_ELEMENT: UpdateElementTab(); break;
    case TAB_STATS: UpdateStatsTab(); break;
    default: break;
    }
    UpdateMoveWindow();
}

int cPelkoStatus::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // A result of 0 from the base class skips the window's own handling. What WindowMouse returns
    // is not used; the caller gets the base result.
    if (nResult == 0)
        return nResult;
    WindowMouse();
    return nResult;
}

// The window's own mouse handling, in order; 1 when one step took the mouse.
int cPelkoStatus::WindowMouse()
{
    if (m_pRadio != nullptr) {
        const int nRadio = m_pRadio->Update_ForMouse();
        if (nRadio == 4)
            PlayInterfaceSound(kTabSound);
        // For the radio group, -1 is the value that lets the handling go on; for the buttons below
        // it is 0.
        if (nRadio != -1)
            return 1;
    }
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == 4) {
        // Returns straight after Close, so no later step touches the controls of a closed window.
        Close(true);
        return 1;
    }
    if (HasTalkButton() && m_pTalk != nullptr) {
        const int nTalk = m_pTalk->Update_ForMouse();
        if (nTalk == 4 && g_pGameIF != nullptr && !g_pGameIF->IsShowWindow(WT_PELKO_TALK))
            g_pGameIF->OpenWindow(WT_PELKO_TALK);
        // Any result but 0 ends the pass, not just a click, so the tab below the button does not
        // react as well.
        if (nTalk != 0)
            return 1;
    }
    const int nCursor = g_pCursor != nullptr ? g_pCursor->GetButtonState() : CCursor::NONE;
    bool bTaken = false;
    switch (GetTab()) {
    case TAB_PARTNER: bTaken = MouseInfoTab(); break;
    case TAB_SKILL: bTaken = MouseSkillTab(nCursor); break;
    case TAB_ELEMENT: bTaken = MouseElementTab(); break;
    case TAB_STATS: bTaken = MouseStatsTab(); break;
    default: break;
    }
    if (bTaken)
        return 1;
    const int nToggle = m_pToggle != nullptr ? m_pToggle->Update_ForMouse() : 0;
    if (nToggle == 4) {
        // The flag has to be read from m_pToggle before that pointer is swapped. A click on
        // m_pExpand sets the flag to true and then puts m_pCollapse in its place.
        m_bExpanded = m_pToggle == m_pExpand;
        m_pToggle = m_bExpanded ? m_pCollapse : m_pExpand;
        return 1;
    }
    // Dragging is tried last, so the tab buttons and the close button in the title strip get the
    // press first.
    if (nToggle == 0 && g_pCursor != nullptr) {
        const CsPoint kRoot = GetRootClient();
        if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kTitleHeight) != CCursor::OUTSIDE)
            BeginMoveWindow();
    }
    return 0;
}

void cPelkoStatus::OnMouseOutWindow()
{
    cBaseWindow::OnMouseOutWindow();
    // Applies only while the left button is held and the cursor carries no icon. The press begun
    // on the skill tab is then ended here, with false telling SkillButtonUp that the cursor is not
    // over the window.
    if (GetTab() != TAB_SKILL || g_pCursor == nullptr || g_pCursor->GetButtonState() != CCursor::PRIMARY_HELD ||
        g_pCursor->GetIconKind() != 0)
        return;
    SkillButtonUp(SlotMouseState::LEFT_PRESSED, false, WindowPoint());
}

bool cPelkoStatus::OnLButtonUp(CsPoint kPos)
{
    if (GetTab() == TAB_SKILL) {
        const CsPoint kRoot = GetRootClient();
        // The position arrives in screen pixels and is made relative to the window: (130, 90) with
        // the root at (100, 50) becomes (30, 40).
        SkillButtonUp(SlotMouseState::LEFT_PRESSED, true, {kPos.x - kRoot.x, kPos.y - kRoot.y});
    }
    return true;
}

bool cPelkoStatus::OnRButtonUp(CsPoint kPos)
{
    if (GetTab() == TAB_SKILL) {
        const CsPoint kRoot = GetRootClient();
        SkillButtonUp(SlotMouseState::RIGHT_PRESSED, true, {kPos.x - kRoot.x, kPos.y - kRoot.y});
    }
    return true;
}

bool cPelkoStatus::OnDropIcon(int /*nKind*/, int /*nId*/, int /*nCount*/)
{
    // This window accepts no dropped icon: the cursor lets go of it and the answer is false,
    // whatever was dropped.
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return false;
}

void cPelkoStatus::Render()
{
    // The tab's content is drawn before the script, so the script's controls lie on top of it.
    switch (GetTab()) {
    case TAB_PARTNER: RenderInfoTab(); break;
    case TAB_SKILL: RenderSkillTab(); break;
    case TAB_ELEMENT: RenderElementTab(); break;
    case TAB_STATS: RenderStatsTab(); break;
    default: break;
    }
    RenderScript();
    if (m_pToggle != nullptr)
        m_pToggle->Render();
    // The model, the name, the rank and the talk button belong together and are left out on tabs
    // without the talk button.
    if (!HasTalkButton())
        return;
    const CsPelkoMng::sINFO* pCreature = m_pPartner != nullptr ? m_pPartner->GetTableInfo() : nullptr;
    // With no table record the ordinary view is used. Either view may be null if it could not be
    // made.
    cRenderTex* pView = pCreature != nullptr && pCreature->IsSpecialEvoType() ? m_pSpecialView.get() : m_pView.get();
    if (pView != nullptr && m_pPartner != nullptr) {
        const CsPoint kRoot = GetRootClient();
        CsGBSubCamera* pCamera = UI::GetCameraView().GetSubCamera(kPartnerCamera);
        // The model is drawn between BeginRender and EndRender; EndRender then puts the result at
        // (8, 40) from the window's root.
        pView->BeginRender();
        pView->RenderCharacter(pCamera, m_pPartner, false);
        pView->EndRender(pCamera, kRoot.x + kViewAt.x, kRoot.y + kViewAt.y);
    }
    if (m_pName != nullptr)
        m_pName->Render();
    // The rank picture and the talk button lie inside the 160 by 251 area of the model view, so
    // they have to be drawn after it or it would cover them.
    if (m_pRank != nullptr)
        m_pRank->Render();
    if (m_pTalk != nullptr)
        m_pTalk->Render();
}

void cPelkoStatus::ResetDevice()
{
    ResetDeviceScript();
    ResetChildPosition();
}

void cPelkoStatus::ResetChildPosition()
{
    cStatusTabWindow::ResetChildPosition();
    // The controls made outside the script, the text lines and the two views need their own reset,
    // as the base call does not cover them.
    ResetOwnedControls();
    m_kTypeLines.ResetDevice();
    m_kExplainLines.ResetDevice();
    for (cRenderTex* pView : {m_pView.get(), m_pSpecialView.get()})
        if (pView != nullptr && pView->GetDisplay() != nullptr)
            pView->GetDisplay()->ResetDevice();
}

// --- from outside ---

void cPelkoStatus::OnPartnerChanged()
{
    // This can be called from outside at a time when no window is built, and then there is nothing
    // to refresh.
    if (!IsCreated())
        return;
    TakePartner();
    // The skill tab must never read the list of a partner object that went away.
    m_pSkills = m_pPartner != nullptr ? m_pPartner->GetSkillList() : nullptr;
    RefreshRank();
}

void cPelkoStatus::OnPartnerEvolved(uint32_t nCreatureId)
{
    if (!IsCreated())
        return;
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    // The id comes from the caller, while m_pPartner and m_nFamilyId stay as they are. It has to
    // be stored before RefreshRank, which looks up the mark by it.
    m_nCreatureId = nCreatureId;
    RefreshPartnerName();
    RefreshInfoContent();
    UpdateElementTab();
    m_pSkills = m_pPartner != nullptr ? m_pPartner->GetSkillList() : nullptr;
    RefreshRank();
}

void cPelkoStatus::RefreshPartnerName()
{
    if (m_pName != nullptr && m_pPartner != nullptr)
        m_pName->SetText(m_pPartner->GetName());
}

void cPelkoStatus::ShowEvolutionPanel()
{
    if (!IsCreated())
        return;
    m_bExpanded = true;
    // m_bExpanded and m_pToggle have to change together, as in WindowMouse; otherwise the button
    // shown would not match the panel's state.
    m_pToggle = m_pCollapse;
}

cButton* cPelkoStatus::GetPlusButton(int i) const
{
    // Null for an index out of range, and also for a slot whose button does not exist, such as
    // after Destroy.
    return i >= 0 && i < kSkillSlots ? m_apPlus[static_cast<size_t>(i)] : nullptr;
}

cButton* cPelkoStatus::GetDeleteButton(int i) const
{
    return i >= 0 && i < kSkillSlots ? m_apDelete[static_cast<size_t>(i)] : nullptr;
}

sSLOT_RECT* cPelkoStatus::GetSkillSlot(int i)
{
    // Points into the window's own array, so it is valid only as long as the window object lives.
    return i >= 0 && i < kSkillSlots ? &m_akSkill[static_cast<size_t>(i)] : nullptr;
}
