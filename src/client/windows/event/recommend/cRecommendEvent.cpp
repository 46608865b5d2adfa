/*
 * Builds the window's controls, fills them from the model and turns what the player does in the
 * tree into model requests. Create makes the tree and the friend lines. Selecting a friend fills
 * the goal root, and later notifications rewrite those lines in place rather than building the
 * tree again. The user data on nodes and buttons tells the tree handlers what was hit, so they
 * cast it and ignore lines of another type. While the model is in its registration state, mouse
 * input and drawing go to the naming dialog and the window's own controls get neither.
 */
#include "client/windows/event/recommend/cRecommendEvent.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"
#include "client/windows/system/cCreateName.h"

namespace {

constexpr int kButtonClick = 1;
constexpr int kClicked = 4;
constexpr int kDragBand = 30;
constexpr float kBarShown = 0.5f;
constexpr float kBarHidden = 0.0f;
constexpr int kPurpose = CRecommendEvent_Contents::kNamingPurpose;
constexpr int kNamingSub = CRecommendEvent_Contents::kNamingSubID;

} // namespace

cRecommendEvent::cRecommendEvent()
    : m_kContents(this, {CRecommendEvent_Contents::NOTIFY_GOAL_STATE, CRecommendEvent_Contents::NOTIFY_RENAME})
{
}

cRecommendEvent::~cRecommendEvent()
{
    Destroy();
}

bool cRecommendEvent::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cRecommendEvent::Destroy()
{
    // The controls own the tree and the tree owns its nodes, so these pointers are dropped, not
    // deleted. They are cleared before DeleteScript, and with them null FindGoalLine and
    // RenameFriendLines find nothing to touch.
    m_pTree = nullptr;
    m_pGoalRoot = nullptr;
    m_pSelected = nullptr;
    DeleteScript();
}

bool cRecommendEvent::IsRegistering() const { return m_kContents != nullptr && m_kContents->IsRegistering(); }

void cRecommendEvent::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("RecommendEvent\\Win.tga", kDesignX, kDesignY, kWidth, kHeight, true, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL, false);
    AddTitle(TranslateKorToEng(L"친구추천 이벤트"), 0, 0, 11);
    m_pClose = AddButton(360, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    if (m_pClose != nullptr)
        m_pClose->AddEvent(kButtonClick, this, &cRecommendEvent::OnClose);
    m_pSelectBar = AddSprite(0, 0, 200, 18, "Talk\\Common_Seletbar.tga");
    m_pHoverBar = AddSprite(0, 0, 200, 18, "Talk\\Common_Seletbar.tga");
    // Both bars exist for the window's whole life and are shown or hidden by alpha alone; PlaceBar
    // gives them their position before they are shown.
    for (cSprite* pBar : {m_pSelectBar, m_pHoverBar}) {
        if (pBar != nullptr)
            pBar->SetAlpha(kBarHidden);
    }

    m_pTree = new cTreeBox;
    m_pTree->Init(GetRoot(), 25, 55, 335, 230, nullptr, false);
    AddChildControl(m_pTree);
    m_pTree->AddEvent(cTreeBox::EVENT_BUTTON, this, &cRecommendEvent::OnTreeButton);
    m_pTree->AddEvent(cTreeBox::EVENT_SELECT, this, &cRecommendEvent::OnTreeSelect);
    m_pTree->AddEvent(cTreeBox::EVENT_CLICK, this, &cRecommendEvent::OnTreeToggle);
    m_pTree->AddEvent(cTreeBox::EVENT_MOUSE_OVER, this, &cRecommendEvent::OnTreeHover);
    m_pTree->AddEvent(cTreeBox::EVENT_MOUSE_AWAY, this, &cRecommendEvent::OnTreeHoverEnd);
    // The tree owns its scroll bar; the bar's places are relative to the tree.
    constexpr int kTreeX = 25;
    constexpr int kTreeY = 55;
    m_pScroll = new cScrollBar;
    // Each place is a window coordinate less the tree's origin: the bar's x is 348 - 25 = 323 and
    // its y is 45 - 55 = -10, so it starts ten pixels above the tree's top.
    m_pScroll->Init(0, m_pTree, 348 - kTreeX, 45 - kTreeY, 16, 252, 16, 15, 10 - kTreeX, 37 - kTreeY, 280 - kTreeX,
                    403 - kTreeY, 11, false);
    m_pTree->AddScrollBar(m_pScroll);

    // The categories must exist before the loop below, because each friend is added as a child of
    // one of them. A friend of any other kind gets no line.
    cTreeBoxItem* pMine = AddCategory(L"내가 추천한 친구", sRecommendData::TYPE_CATEGORY);
    cTreeBoxItem* pTheirs = AddCategory(L"나를 추천한 친구", sRecommendData::TYPE_CATEGORY);
    if (m_kContents != nullptr) {
        for (const CRecommendEvent_Contents::sFRIEND& kFriend : m_kContents->GetFriends()) {
            if (kFriend.nKind == CRecommendEvent_Contents::KIND_RECOMMENDED)
                AddFriendLine(*pMine, kFriend.strName);
            else if (kFriend.nKind == CRecommendEvent_Contents::KIND_RECOMMENDER)
                AddFriendLine(*pTheirs, kFriend.strName);
        }
    }
    // The goal root starts without children: the goal texts and states depend on a friend, so its
    // lines wait for the first selection in OnTreeSelect.
    m_pGoalRoot = AddCategory(L"친구 목표 달성 정보", sRecommendData::TYPE_GOAL_ROOT);
    m_pTree->UpdateScrollRange();
}

void cRecommendEvent::Update(float*)
{
    UpdateMoveWindow();
    if (IsRegistering())
        cCreateName::UpdateInstance(kPurpose, kNamingSub);
}

int cRecommendEvent::Update_ForMouse()
{
    if (m_kContents == nullptr)
        return 0;
    // The dialog's answer is returned at once, so the close button, the tree and the drag band get
    // no input during registration.
    if (IsRegistering())
        return cCreateName::UpdateInstanceMouse(kPurpose, kNamingSub);
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || g_pCursor == nullptr)
        return nResult;
    // The order matters: the close button spans y 8 to 24, inside the 30-pixel drag band, so a
    // click on it must return here before the band is tested. Otherwise the same click could also
    // start moving the window.
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == kClicked)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pTree != nullptr && m_pTree->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return nResult;
    const CsPoint kRoot = GetRootClient();
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kDragBand) == CCursor::PRIMARY_DOWN)
        BeginMoveWindow();
    return nResult;
}

void cRecommendEvent::Render()
{
    if (m_kContents == nullptr)
        return;
    if (IsRegistering()) {
        cCreateName::RenderInstance(kPurpose, kNamingSub);
        return;
    }
    RenderScript();
}

void cRecommendEvent::ResetDevice() { ResetDeviceScript(); }

bool cRecommendEvent::OnEscape()
{
    Close(true);
    return true;
}

void cRecommendEvent::OnClose(UI::UIEventMng*, void*) { Close(true); }

// --- notifications ---

void cRecommendEvent::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (m_kContents == nullptr)
        return;
    if (nNotifyID == CRecommendEvent_Contents::NOTIFY_GOAL_STATE) {
        int32_t nGoal = 0;
        int32_t nState = 0;
        int32_t nKind = 0;
        std::wstring strName;
        // The reads must keep the order in which the values were written: goal, state, kind, name.
        kStream.ReadInt(nGoal);
        kStream.ReadInt(nState);
        kStream.ReadInt(nKind);
        kStream.ReadWString(strName);
        if (cTreeBoxItem* pLine = FindGoalLine(nGoal - 1))
            RewriteGoalLine(*pLine, nKind, nGoal - 1, strName, nState);
    } else if (nNotifyID == CRecommendEvent_Contents::NOTIFY_RENAME) {
        std::wstring strOld;
        std::wstring strNew;
        // Both names are needed; if either read fails, nothing has been changed yet.
        if (!kStream.ReadWString(strOld) || !kStream.ReadWString(strNew))
            return;
        RenameFriendLines(strOld, strNew);
        // This looks the friend up by the new name, so the model must already hold it; otherwise
        // the goal lines stay as they were.
        RewriteGoalLines(strNew);
        if (m_pGoalRoot != nullptr)
            m_pGoalRoot->SetOpen(true);
    }
}

// --- the tree's events ---

// A reward button inside the tree reaches the window through the tree's report, once per click. A
// disabled button (a goal in progress or received) asks for nothing.
void cRecommendEvent::OnTreeButton(UI::UIEventMng*, void* pArgument)
{
    auto* pElement = static_cast<cString::sELEMENT*>(pArgument);
    // The type is checked before the cast below, since only an element of type BUTTON is an
    // sBUTTON.
    if (pElement == nullptr || pElement->GetType() != cString::BUTTON || m_kContents == nullptr)
        return;
    cButton* pButton = static_cast<cString::sBUTTON*>(pElement)->m_pButton;
    const auto* pInfo = pButton != nullptr ? dynamic_cast<const sAchieveTreeItemInfo*>(pButton->GetUserData()) : nullptr;
    if (pInfo == nullptr || !pButton->IsEnable())
        return;
    // Disabled before the request goes out, so a second click fails the IsEnable test above and
    // asks for nothing. RewriteGoalLine later puts a new button in its place, enabled or not by
    // the goal's state.
    pButton->SetEnable(false);
    m_kContents->RequestReward(pInfo->nGoal);
}

void cRecommendEvent::OnTreeSelect(UI::UIEventMng*, void* pArgument)
{
    auto* pNode = static_cast<cTreeBoxItem*>(pArgument);
    const auto* pData = pNode != nullptr ? dynamic_cast<const sRecommendData*>(pNode->GetUserData()) : nullptr;
    if (pData == nullptr || pData->nType != sRecommendData::TYPE_FRIEND || m_kContents == nullptr)
        return;
    const std::wstring strName = pData->strName; // the selection may rebuild nothing, but copy before use
    m_kContents->SelectFriend(strName);
    // Lines are built only while the root is empty; later selections reuse them through
    // RewriteGoalLines. If the friend was not found the root stays empty, and the next selection
    // tries again.
    if (m_pGoalRoot != nullptr && !m_pGoalRoot->HasChildren())
        BuildGoalLines(strName);
    RewriteGoalLines(strName);
    if (m_pSelectBar != nullptr) {
        PlaceBar(*m_pSelectBar, *pNode);
        m_pSelectBar->SetAlpha(kBarShown);
    }
    m_pSelected = pNode;
    if (m_pGoalRoot != nullptr)
        m_pGoalRoot->SetOpen(true);
    // Opening the goal root changes how many lines the tree shows, so the scroll range is computed
    // after it.
    if (m_pTree != nullptr)
        m_pTree->UpdateScrollRange();
}

void cRecommendEvent::OnTreeToggle(UI::UIEventMng*, void* pArgument)
{
    auto* pNode = static_cast<cTreeBoxItem*>(pArgument);
    const auto* pData = pNode != nullptr ? dynamic_cast<const sRecommendData*>(pNode->GetUserData()) : nullptr;
    if (pData == nullptr || pData->nType != sRecommendData::TYPE_CATEGORY || m_pSelected == nullptr ||
        m_pSelectBar == nullptr)
        return;
    const std::wstring strSelected = GetLineText(*m_pSelected);
    // The bar is a sprite of the window, not part of the line, so it would stay in place when its
    // category folds. It is hidden when a child of the clicked category has the selected line's
    // text; m_pSelected is kept.
    for (const cTreeBoxItem* pChild : pNode->GetChildren()) {
        if (GetLineText(*pChild) == strSelected) {
            m_pSelectBar->SetAlpha(kBarHidden);
            return;
        }
    }
}

void cRecommendEvent::OnTreeHover(UI::UIEventMng*, void* pArgument)
{
    if (const auto* pNode = static_cast<const cTreeBoxItem*>(pArgument); pNode != nullptr && m_pHoverBar != nullptr) {
        PlaceBar(*m_pHoverBar, *pNode);
        m_pHoverBar->SetAlpha(kBarShown);
    }
}

void cRecommendEvent::OnTreeHoverEnd(UI::UIEventMng*, void*)
{
    if (m_pHoverBar != nullptr)
        m_pHoverBar->SetAlpha(kBarHidden);
}

void cRecommendEvent::PlaceBar(cSprite& kBar, const cTreeBoxItem& kNode)
{
    if (kNode.GetItem() == nullptr)
        return;
    const CsPoint kText = kNode.GetItem()->GetFirstPos();
    const CsPoint kRoot = GetRootClient();
    // With the root at (484, 200) and the text at (520, 270), the bar goes to (520 - 484 - 5, 270
    // - 200 - 3) = (31, 67).
    kBar.SetPos(kText.x - kRoot.x - 5, kText.y - kRoot.y - 3);
}
