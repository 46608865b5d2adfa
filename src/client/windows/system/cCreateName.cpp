/*
 * Runs a small text-entry dialog whose title, title position and length limit follow from a
 * purpose number. NewInstance refuses while the owner is held; otherwise the base class builds a
 * dialog through Init, which stores the owner key, looks the purpose up in one table and makes the
 * edit box. Update, Render and ResetDevice hand that box to NameEntry. A mouse click is recorded
 * in m_nClick before its action runs, because Destroy reads it, with the purpose and target, to
 * decide whether to unlock the target position.
 */
#include "client/windows/system/cCreateName.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CFont.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/windows/system/NameEntry.h"
#include "client/world/playerdata/CDataMng.h"

cCreateName* g_pCreateName = nullptr;

namespace {

constexpr int kSilent = 23;
constexpr float kGrey = 0.98f;
constexpr int kBelowPoint = 33;  // the dialog drops below the point when it would leave the top

struct sPURPOSE
{
    int nPurpose;
    const wchar_t* szTitle;
    int nLimit;
};
// Every title is a dictionary key.
constexpr sPURPOSE kPurposes[] = {
    {cCreateName::PURPOSE_HATCH, L"이름을 입력해주세요", 12},
    {cCreateName::PURPOSE_PARTNER, L"펠코 이름을 입력해주세요", 12},
    {cCreateName::PURPOSE_TAMER, L"테이머 이름을 입력해주세요", 12},
    {cCreateName::PURPOSE_GUILD, L"길드명을 입력해주세요", 14},
    {cCreateName::PURPOSE_INVITE, L"이름을 입력해주세요", 12},
    {cCreateName::PURPOSE_FRIEND_MEMO, L"메모", 23},
    {cCreateName::PURPOSE_BLOCK_MEMO, L"메모", 23},
    {cCreateName::PURPOSE_RANK_NAME, L"길드 등급명 변경", 12},
    {cCreateName::PURPOSE_RANK_DUTY, L"길드 등급내용 변경", 21},
    {cCreateName::PURPOSE_RECOMMEND, L"친구 추천", 12},
    {cCreateName::PURPOSE_STORE_PARTNER, L"펠코 이름을 입력해주세요", 12},
};

const sPURPOSE* FindPurpose(int nPurpose)
{
    for (const sPURPOSE& kPurpose : kPurposes)
        if (kPurpose.nPurpose == nPurpose)
            return &kPurpose;
    return nullptr;
}

// Where the purpose's title is centred on the background, and its point size.
struct sTITLE_PLACE
{
    int x, y, nSize;
};
// With kWidth 174 the centre is 87, so rank and recommendation titles go to x 81, the default ones
// to 84, and memo titles to 87, higher up and larger.
sTITLE_PLACE TitlePlace(int nPurpose)
{
    constexpr int kCentre = cCreateName::kWidth / 2;
    switch (nPurpose) {
    case cCreateName::PURPOSE_FRIEND_MEMO:
    case cCreateName::PURPOSE_BLOCK_MEMO:
        return {kCentre, 7, 11};
    case cCreateName::PURPOSE_RANK_NAME:
    case cCreateName::PURPOSE_RANK_DUTY:
    case cCreateName::PURPOSE_RECOMMEND:
        return {kCentre - 6, 11, 8};
    default:
        return {kCentre - 3, 11, 8};
    }
}

} // namespace

cCreateName*& cCreateName::Global()
{
    return g_pCreateName;
}

cCreateName::cCreateName() = default;

cCreateName::~cCreateName()
{
    // Called here rather than left to the base destructor, because virtual calls reach this
    // class's overrides only while this destructor runs.
    ResetWindow();
}

const wchar_t* cCreateName::TitleKey(int nPurpose)
{
    const sPURPOSE* pPurpose = FindPurpose(nPurpose);
    return pPurpose != nullptr ? pPurpose->szTitle : nullptr;
}

int cCreateName::LengthLimit(int nPurpose)
{
    const sPURPOSE* pPurpose = FindPurpose(nPurpose);
    return pPurpose != nullptr ? pPurpose->nLimit : 0;
}

cCreateName* cCreateName::NewInstance(int nPurpose, int nSubID, int x, int y)
{
    // Null tells the caller that nothing was opened; returning the global here could hand over a
    // dialog that was made for another key.
    if (OwnerBoundDialog::IsOwnerHeld(nPurpose, nSubID))
        return nullptr;
    cOwnerBoundDialog<cCreateName>::NewInstance(nPurpose, nSubID, x, y);
    return g_pCreateName;
}

CsPoint cCreateName::Placement(int x, int y)
{
    if (x == -1 && y == -1)
        return {(g_nScreenWidth - kWidth) / 2, (g_nScreenHeight - kHeight) / 2};
    // At (900, 100) on a screen 1024 wide, 100 - 127 is negative, so the top becomes 133; 900 +
    // 174 passes 1024, so the left edge becomes 726.
    const int nTop = y - kHeight < 0 ? y + kBelowPoint : y - kHeight;
    const int nLeft = x + kWidth > g_nScreenWidth ? x - kWidth : x;
    return {nLeft, nTop};
}

void cCreateName::Init(int nPurpose, int nSubID, int x, int y)
{
    if (!BeginCreate())
        return;
    const CsPoint kPlace = Placement(x, y);
    InitScript("CreateName\\Tactics_Win.tga", kPlace.x, kPlace.y, kWidth, kHeight, false, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL, false);
    m_pOk = AddButtonType(45, 83, 84, 33, 0, TranslateKorToEng(L"확인"), kSilent);
    m_pClose = AddButton(153, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);

    SetOwner(nPurpose, nSubID);
    m_bFromConfirmation = false;
    m_nClick = CLICK_NONE;
    // An unknown purpose has a null title, so no text is added, but the edit box is still made,
    // with limit 0.
    if (const wchar_t* szTitle = TitleKey(nPurpose)) {
        const sTITLE_PLACE kPlaceOfTitle = TitlePlace(nPurpose);
        cText::sTEXTINFO kInfo;
        kInfo.Init(CFont::GetSecondFont(), kPlaceOfTitle.nSize, kGrey, kGrey, kGrey);
        kInfo.SetText(TranslateKorToEng(szTitle));
        kInfo.uAlign = cText::ALIGN_CENTER;
        AddText(&kInfo, kPlaceOfTitle.x, kPlaceOfTitle.y);
    }
    m_nLimit = LengthLimit(nPurpose);
    m_pEditBox = NameEntry::MakeNameBox(GetRoot(), m_nLimit);
}

void cCreateName::Destroy()
{
    NameEntry::ReleaseNameBox(m_pEditBox);
    DeleteScript();
    // The control list owns the buttons, so these are only cleared; OnOk then returns at its null
    // test.
    m_pOk = nullptr;
    m_pClose = nullptr;
    // After an OK click the purpose's action answers for the lock, as RenamePartnerLocally does by
    // unlocking the slot itself.
    if (GetPurpose() != PURPOSE_HATCH && m_nClick != CLICK_OK && g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(m_nTarget);
}

void cCreateName::Update(float*)
{
    NameEntry::Update(*this, m_pEditBox.get());
}

int cCreateName::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    // Clearing the old click matters after a refused name: OK left CLICK_OK behind, and a later
    // click on the close button must count as a close so that Destroy unlocks the slot.
    m_nClick = CLICK_NONE;
    if (OwnerBoundDialog::IsClicked(m_pOk)) {
        m_nClick = CLICK_OK;
        OnOk();
    } else if (OwnerBoundDialog::IsClicked(m_pClose)) {
        m_nClick = CLICK_CLOSE;
        Close(true);
    }
    return nResult;
}

void cCreateName::Render()
{
    NameEntry::Render(*this, m_pEditBox.get());
}

void cCreateName::ResetDevice()
{
    NameEntry::ResetDevice(*this, m_pEditBox.get());
}
