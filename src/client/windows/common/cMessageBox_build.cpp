/*
 * Builds a message box in one pass from its code, its texts and its button set. MessageBoxLayout
 * supplies size, place, wrapping and time by code; then the frame, title, body, buttons and
 * optional timer bar are added in that order. Scanner codes bring their own body and ignore the
 * caller's text. Text goes through the string parser, without which the body stays empty.
 */
#include "client/windows/common/cMessageBox.h"

#include "client/shell/ServiceEditions.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/common/MessageBoxLayout.h"

namespace {

constexpr const char* BACKGROUND_TEXTURE = "Control_G\\MessageBox\\MessageBoxBack.tga";
constexpr const char* SEPARATOR_TEXTURE = "Control_G\\MessageBox\\Line.tga";
constexpr const char* TIMER_BAR_TEXTURE = "TargetWindow\\DsBar1.tga";
constexpr int SEPARATOR_Y = 25;
constexpr int TITLE_Y = 3;
constexpr int TEXT_POINTS = 11;
constexpr float TEXT_SHADE = 0.98f;
constexpr int BUTTON_SOUND = 2;
constexpr int TIMER_BAR_X = 17;
// Names ending in BOTTOM_GAP are measured up from the lower edge of the box.
constexpr int TIMER_BAR_BOTTOM_GAP = 45;
constexpr int TIMER_BAR_HEIGHT = 3;
// The scanner boxes' closing part: a second separator and a closing line above the buttons.
constexpr int SCANNER_SEPARATOR_BOTTOM_GAP = 80;
constexpr int SCANNER_CLOSING_BOTTOM_GAP = 70;
constexpr float SCANNER_CLOSING_COLOUR[3] = {0.9686f, 0.8275f, 0.6f};

constexpr int SCANNER_TROUBLE_CODE = 20061;
using MessageBoxLayout::EXIT_CODE;
using MessageBoxLayout::LOGOUT_CODE;

// Fixed content of one scanner box, found by its code: up to four bullet texts and the closing
// line shown under the second separator.
struct sSCANNER_BOX
{
    int nCode;
    const wchar_t* aszBullets[4];  // null after the last
    const wchar_t* szClosing;
};
constexpr sSCANNER_BOX SCANNER_BOXES[] = {
    {20039,
     {L"-. 게임 스캐너를 등록하면 < 스캐너 이펙트 >를 적용 받을 수 있습니다.",
      L"-. < 스캐너 이펙트 >를 받게 되면 경험치 습득 량이 증가 됩니다.",
      L"-. 한 번 등록된 < 게임 스캐너 >는 다른 계정에 등록하실 수 없습니다.",
      L"-. < 게임 스캐너 >가 등록된 후 다른 계정에서 다시 사용하기 위해서는 1일간의 해제 기간이 필요합니다."},
     L"게임 스캐너를 등록 하시겠습니까?"},
    {20040,
     {L"-. 등록된 게임 스캐너를 해제하기 위해서는 1일이 소요됩니다.",
      L"-. 해제 요청한 게임 스캐너는 해제가 완료될 때까지 다시 등록할 수 없으며 효과를 적용 받지 못합니다.",
      L"-. 해제 요청 후에도 카드 리딩은 하실 수 있습니다.",
      L"-. 1일 후 해제된 게임 스캐너는 다시 등록하실 수 있습니다."},
     L"등록된 게임 스캐너를 해제 하시겠습니까?"},
    {20041,
     {L"-. 해제 신청이 접수 됐습니다.", L"-. 앞으로 1일 후 게임 스캐너는 정상적으로 해제됩니다.", nullptr, nullptr},
     L"게임 스캐너 해제 완료까지 24시간 남았습니다."},
};

// Null means the code is no scanner box; Build uses that to choose the kind of body.
const sSCANNER_BOX* FindScannerBox(int nCode)
{
    for (const sSCANNER_BOX& kBox : SCANNER_BOXES) {
        if (kBox.nCode == nCode)
            return &kBox;
    }
    return nullptr;
}

// True while an edit box has the focus, except in the login flow. Without a flow manager the focus
// alone decides. Build passes the result on to the choice of the box's top.
bool IsEditFocusedOutsideLogin()
{
    if (g_pFocusEditBox == nullptr)
        return false;
    return g_pFlowMgr == nullptr || g_pFlowMgr->GetTopFlowID() != FLOW_LOGIN;
}

} // namespace

cMessageBox::cMessageBox(const wchar_t* szTitle, const wchar_t* szText, int nCode, int nButtonSet, int nOpen)
    : m_nCode(nCode)
{
    // Build looks everything up by m_nCode, so the code must be set before this call.
    Build(szTitle, szText, nButtonSet, nOpen);
}

void cMessageBox::Build(const wchar_t* szTitle, const wchar_t* szText, int nButtonSet, int nOpen)
{
    m_fTimeLeft = MessageBoxLayout::TimerSeconds(m_nCode);
    if (m_nCode == LOGOUT_CODE || m_nCode == EXIT_CODE)
        m_nValue1 = -1;  // no whole second shown yet
    m_bCentred = MessageBoxLayout::IsCentred(m_nCode);
    const sMESSAGE_BOX_SIZE kSize = MessageBoxLayout::Size(m_nCode);
    const int nLeft = MessageBoxLayout::Left(kSize.nWidth, nOpen);
    const int nTop = MessageBoxLayout::Top(nOpen, IsEditFocusedOutsideLogin());

    // The window comes first: the parts added below hang on it, and later steps measure from
    // m_ptSize and m_pRoot.
    InitScript(BACKGROUND_TEXTURE, nLeft, nTop, kSize.nWidth, kSize.nHeight, false, ANCHOR_CENTER, ANCHOR_CENTER);
    AddSprite(0, SEPARATOR_Y, kSize.nWidth, 1, SEPARATOR_TEXTURE);
    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(TEXT_POINTS, TEXT_SHADE, TEXT_SHADE, TEXT_SHADE);
    kTitle.SetText(szTitle);
    // Centre alignment goes with the x of half the width: in a box 300 wide the title is placed at
    // 150.
    kTitle.uAlign = cText::ALIGN_CENTER;
    m_pTitle = AddText(&kTitle, kSize.nWidth / 2, TITLE_Y);

    // The table is asked first; only a code that is neither a scanner box nor the trouble box
    // shows szText.
    if (FindScannerBox(m_nCode) != nullptr)
        BuildScannerBox();
    else if (m_nCode == SCANNER_TROUBLE_CODE)
        BuildScannerTroubleBox();
    else
        ParseBody(szText, MessageBoxLayout::WrapWidth(m_nCode));

    CreateButtons(nButtonSet);
    // A time of 0 means the box does not count down and gets no bar.
    if (m_fTimeLeft > 0.0f)
        BuildTimerBar();
    SetShowWindow(true);
}

void cMessageBox::BuildTimerBar()
{
    m_pTimerBar = std::make_unique<cProgressBar>();
    m_pTimerBar->Init(m_pRoot, cProgressBar::DRAW_STRETCH, TIMER_BAR_X, m_ptSize.y - TIMER_BAR_BOTTOM_GAP,
                      m_ptSize.x - 19, TIMER_BAR_HEIGHT, 0, 0, TIMER_BAR_TEXTURE, false);
    m_pTimerBar->m_nRangeMin = 0;
    // The bar works in whole seconds, so a fraction is cut off: 10.5 gives a range of 0 to 10.
    // Position and maximum match, so the bar starts full.
    m_pTimerBar->m_nRangeMax = static_cast<int>(m_fTimeLeft);
    m_pTimerBar->SetBarPos(static_cast<int>(m_fTimeLeft));
}

void cMessageBox::ParseBody(const wchar_t* szText, int nWrap)
{
    // Emptied first, so a second call replaces the text instead of adding to it. A null text
    // leaves the body empty.
    m_kBody.Delete();
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(TEXT_POINTS, TEXT_SHADE, TEXT_SHADE, TEXT_SHADE);
    if (g_pStringParser != nullptr && szText != nullptr)
        g_pStringParser->AddStringList(&m_kBody, nWrap, szText, &kInfo);
}

void cMessageBox::AddBodyLine(const wchar_t* szText, float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(TEXT_POINTS, r, g, b);
    // Wraps at the full box width, not at the per-code width ParseBody is given, and appends to
    // the lines already there.
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringList(&m_kBody, m_ptSize.x, szText, &kInfo);
}

void cMessageBox::BuildScannerBox()
{
    // The lookup is not checked here: call this only for a code in SCANNER_BOXES, as Build does.
    const sSCANNER_BOX& kBox = *FindScannerBox(m_nCode);
    // Overrides the alignment Build took from the layout, so the bullets are drawn from the left.
    m_bCentred = false;
    for (const wchar_t* szBullet : kBox.aszBullets) {
        // Unused places are null and skipped; code 20041 fills only two of the four.
        if (szBullet != nullptr)
            AddBodyLine(TranslateKorToEng(szBullet), TEXT_SHADE, TEXT_SHADE, TEXT_SHADE);
    }
    // In a box 300 high the separator lies at 220 and the closing line at 230.
    AddSprite(0, m_ptSize.y - SCANNER_SEPARATOR_BOTTOM_GAP, m_ptSize.x, 1, SEPARATOR_TEXTURE);
    cText::sTEXTINFO kClosing;
    kClosing.InitDefaultFont(TEXT_POINTS, SCANNER_CLOSING_COLOUR[0], SCANNER_CLOSING_COLOUR[1],
                             SCANNER_CLOSING_COLOUR[2]);
    kClosing.SetText(TranslateKorToEng(kBox.szClosing));
    kClosing.uAlign = cText::ALIGN_CENTER;
    AddText(&kClosing, m_ptSize.x / 2, m_ptSize.y - SCANNER_CLOSING_BOTTOM_GAP);
}

// Fixed notice in the body list, centred whatever the layout said. The order of the calls is the
// order on screen, with empty strings as spacing. The entries of kScannerSupportTexts are shown
// without a dictionary lookup.
void cMessageBox::BuildScannerTroubleBox()
{
    constexpr float GREY = 0.7f;
    m_bCentred = true;
    AddBodyLine(TranslateKorToEng(L"게임 스캐너 연결에 문제가 발생했습니다."), 1.0f, 0.0f, 0.0f);
    m_kBody.AddEmptyString(TEXT_POINTS);
    AddBodyLine(TranslateKorToEng(L"- 재 연결 시 정상 작동 할 수 있습니다. -"), 0.0f, 0.98f, 0.0f);
    m_kBody.AddEmptyString(TEXT_POINTS);
    AddBodyLine(TranslateKorToEng(L"< 게임스케너 트러블에 관한 문의처 >"), GREY, GREY, GREY);
    AddBodyLine(kScannerSupportTexts.szDepartment, GREY, GREY, GREY);
    AddBodyLine(TranslateKorToEng(L"접수시간 : [평일] 오전 10~12시 / 오후 1시~5시"), GREY, GREY, GREY);
    AddBodyLine(kScannerSupportTexts.szTelephone, GREY, GREY, GREY);
    m_kBody.AddEmptyString(TEXT_POINTS);
    AddBodyLine(TranslateKorToEng(L"    최대한 신속히 고객님의 문의를 처리해 드리겠습니다. 감사합니다."), GREY, GREY, GREY);
    m_kBody.AddEmptyString(TEXT_POINTS);
    AddBodyLine(kScannerSupportTexts.szHomePageQuestion, 1.0f, 1.0f, 0.0f);
}

void cMessageBox::DeleteButtons()
{
    for (cButton** ppButton : {&m_pOkButton, &m_pCancelButton}) {
        // The controls own the button, so it is removed through them. The pointer must then become
        // null, because OnOk, OnCancel and HasButtons judge by it.
        if (*ppButton != nullptr)
            DeleteControl(*ppButton);
        *ppButton = nullptr;
    }
}

void cMessageBox::CreateButtons(int nButtonSet)
{
    // The old buttons go first, so a set with fewer buttons leaves no stale pointer behind.
    DeleteButtons();
    const MessageBoxLayout::sBUTTONS kSet = MessageBoxLayout::Buttons(nButtonSet, m_ptSize.x);
    const int nButtonTop = m_ptSize.y - MessageBoxLayout::BUTTON_BOTTOM_GAP;
    // Each button is stored by its bOk flag, whatever its position. With a count of 0 both
    // pointers stay null and the box has no buttons.
    for (int i = 0; i < kSet.nCount; ++i) {
        const sMESSAGE_BOX_BUTTON& kButton = kSet.aButtons[static_cast<size_t>(i)];
        cButton* pButton = AddButtonType(kButton.x, nButtonTop, MessageBoxLayout::BUTTON_WIDTH,
                                         MessageBoxLayout::BUTTON_HEIGHT, kButton.nStyle,
                                         TranslateKorToEng(kButton.szLabel), BUTTON_SOUND);
        (kButton.bOk ? m_pOkButton : m_pCancelButton) = pButton;
    }
}
