// cOptionBase: the frame, the item list and the page's life.
#include "client/windows/system/option/cOptionBase.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cText.h"

#include <algorithm>

namespace {

constexpr CsPoint kClosePos{424, 7};
constexpr CsPoint kOkPos{365, 556};
constexpr CsPoint kOkSize{70, 31};
constexpr CsPoint kScrollPos{419, 70};
constexpr CsPoint kScrollSize{16, 470};
constexpr CsPoint kScrollButton{16, 15};
constexpr CsPoint kTitlePos{215, 7};

} // namespace

cOptionBase::cOptionBase() = default;

cOptionBase::~cOptionBase()
{
    // The items are plain pointers held by m_kItems, so the list must be emptied here in case
    // Destroy has not done it; a second call finds an empty list.
    ClearItems();
}

bool cOptionBase::InitBase(const wchar_t* szTitle, int)
{
    // False tells the caller that nothing was built, so it must not go on to add its items.
    if (!BeginCreate())
        return false;
    InitScript("MainOption\\Base\\Win.tga", DESIGN_WIDTH / 2 - kWidth / 2, DESIGN_HEIGHT / 2 - 297, kWidth, kHeight,
               true, ANCHOR_CENTER, ANCHOR_CENTER);
    m_pCloseButton = AddButton(kClosePos.x, kClosePos.y, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);
    m_pOkButton = AddButtonType(kOkPos.x, kOkPos.y, kOkSize.x, kOkSize.y, 0, TranslateKorToEng(L"확인"), kSilent);
    m_pScrollBar = AddScrollBar(0, kScrollPos.x, kScrollPos.y, kScrollSize.x, kScrollSize.y, kScrollButton.x,
                                kScrollButton.y, 0, 0, kWidth, kHeight, kRowsShown);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kLabelPoints, kGrey, kGrey, kGrey);
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(szTitle);
    AddText(&kInfo, kTitlePos.x, kTitlePos.y);
    // A new page starts with no combo open or waiting and no radio choice pending.
    m_pPendingRadio = nullptr;
    m_pNextOpenCombo = nullptr;
    m_pOpenCombo = nullptr;
    return true;
}

void cOptionBase::Destroy()
{
    m_pCloseButton = nullptr;
    m_pOkButton = nullptr;
    m_pScrollBar = nullptr;
    DeleteScript();
    // The items are kept in the page's own list, apart from the window's script, so they need this
    // separate release.
    ClearItems();
}

void cOptionBase::Update(float* pfElapsed)
{
    UpdateMoveWindow();
    // A null pointer counts as no time passed, so the items are still updated.
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    // Every item is updated, also those scrolled out of view.
    for (sOP_BASE* pItem : m_kItems)
        pItem->Update(fElapsed);
}

void cOptionBase::ResetItems()
{
    for (sOP_BASE* pItem : m_kItems)
        pItem->ResetDevice();
}

void cOptionBase::ResetDevice()
{
    if (!IsCreated())
        return;
    ResetDeviceScript();
    ResetItems();
}

void cOptionBase::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // The items do not move with the base class's children, so they are placed again once the
    // window has its new position.
    ResetItems();
}

bool cOptionBase::OnEscape()
{
    OnCancel();
    return true;
}

void cOptionBase::BackToMainOption()
{
    // The page closes before the hub opens, because the window manager refuses the hub while a
    // page is shown.
    Close(false);
    cGameInterface::OpenWindowSafe(WT_MAIN_OPTION, 0, 0, true);
}

// --- the item list ---

cOptionBase::sOP_BASE* cOptionBase::CreateItem(int nKind)
{
    // The new item belongs to the caller until Append puts it in the list; an unknown kind gives
    // null.
    switch (nKind) {
    case KIND_TITLE: return new sOP_TITLE;
    case KIND_CHECK_RADIO: return new sOP_CHECK_RADIO;
    case KIND_COMBO: return new sOP_COMBO;
    case KIND_SLIDER: return new sOP_SLIDER;
    case KIND_CHECK_BOX: return new sOP_CHECK_BOX;
    default: return nullptr;
    }
}

void cOptionBase::DeleteItem(sOP_BASE* pItem)
{
    if (pItem == nullptr)
        return;
    // Delete lets the item release what it holds while it is still whole; only then is the object
    // itself freed.
    pItem->Delete();
    delete pItem;
}

void cOptionBase::ClearItems()
{
    // These three may point at items in the list, so they are cleared before the items are freed.
    m_pPendingRadio = nullptr;
    m_pNextOpenCombo = nullptr;
    m_pOpenCombo = nullptr;
    for (sOP_BASE* pItem : m_kItems)
        DeleteItem(pItem);
    m_kItems.clear();
}

template <class T> T* cOptionBase::Append(T* pItem)
{
    // From here on the page owns the item and ClearItems frees it. The pointer is not checked, so
    // it must not be null.
    pItem->pOwner = this;
    m_kItems.push_back(pItem);
    return pItem;
}

template <class T> T* cOptionBase::Find(int nKind, int nID) const
{
    // Kind and ID must both match, so a combo and a slider may share an ID. The kind test also
    // makes the cast below valid. If two items match, the one added first wins.
    const auto it = std::find_if(m_kItems.begin(), m_kItems.end(),
                                 [&](const sOP_BASE* pItem) { return pItem->GetType() == nKind && pItem->nID == nID; });
    return it != m_kItems.end() ? static_cast<T*>(*it) : nullptr;
}

cOptionBase::sOP_COMBO* cOptionBase::FindCombo(int nID) const
{
    return Find<sOP_COMBO>(KIND_COMBO, nID);
}

cOptionBase::sOP_SLIDER* cOptionBase::FindSlider(int nID) const
{
    return Find<sOP_SLIDER>(KIND_SLIDER, nID);
}

cOptionBase::sOP_CHECK_BOX* cOptionBase::FindCheckBox(int nID) const
{
    return Find<sOP_CHECK_BOX>(KIND_CHECK_BOX, nID);
}

void cOptionBase::SetScrollToItems()
{
    // The range follows the number of items at the time of the call, so it must be called again
    // after items are added.
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetRange(0, static_cast<int>(m_kItems.size()));
}

int cOptionBase::GetScrollPos() const
{
    return m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : 0;
}

size_t cOptionBase::FirstShownRow() const
{
    // A negative position is raised to 0 before the cast, which would otherwise turn it into a
    // huge number. The upper limit is the item count: position 30 with 25 items gives 25, an empty
    // range.
    return std::min(static_cast<size_t>(std::max(GetScrollPos(), 0)), m_kItems.size());
}

size_t cOptionBase::EndShownRow() const
{
    // This is one past the last shown row, so loops run from FirstShownRow up to but not including
    // it. With 10 items and a first row of 8, the result is at most 10.
    return std::min(FirstShownRow() + kRowsShown, m_kItems.size());
}
