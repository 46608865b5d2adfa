/*
 * Shows a small popup list for the party's item looting and hands the chosen line to the party
 * model as a request. Create fills m_kLines with the rules or the grades plus a cancel line, then
 * sizes the window, its frame and the hover bar to fit them. Each line carries a value;
 * Update_ForMouse finds the one under the cursor, and on a press Choose sends the matching request
 * and the window closes. Render draws the bar where the last mouse pass put it.
 */
#include "client/windows/social/cDivision.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/PopUpMenuSupport.h"
#include "client/windows/social/CPartyContents.h"
#include "client/world/playerdata/CDataMng.h"

#include <climits>
#include <iterator>

namespace {

constexpr float kLineGrey = 0.98f;
constexpr int kLinePoints = 9;
constexpr int kRuleIconKind = 34;
constexpr int kRuleIconSize = 15;
constexpr int kRuleIconSpace = 3;
constexpr int kRuleBarExtra = 10;
constexpr int kGradeBarExtra = 15;

// A rule line: its text key, icon and value, in the list's order.
struct sRULE_LINE
{
    const char* szKey;
    int nIcon;
    int nValue;
};
constexpr sRULE_LINE kRuleLines[] = {
    {"PARTY_ITEM_LOOTING_RULE_BASE", 14, cDivision::VALUE_BASIC},
    {"PARTY_ITEM_LOOTING_RULE_ORDER", 16, cDivision::VALUE_ORDER},
    {"PARTY_ITEM_LOOTING_RULE_FREE", 17, cDivision::VALUE_FREE},
    {"PARTY_ITEM_LOOTING_RULE_RANDOM", 15, cDivision::VALUE_RANDOM},
};

// A grade line: its text key, the grade whose colour it shows and its value.
struct sGRADE_LINE
{
    const char* szKey;
    int nColourGrade;
    int nValue;
};
constexpr sGRADE_LINE kGradeLines[] = {
    {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_ALL", 2, 5},
    {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_MAGIC", 3, 6},
    {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_REARE", 4, 7},
    {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_EPIC", 5, 8},
};
// Choose derives the grade from a line's value, so the table needs one line for each value of the
// range. This checks the number of lines but not the values written in them.
static_assert(std::size(kGradeLines) == cDivision::VALUE_GRADE_LAST - cDivision::VALUE_GRADE_FIRST + 1);

// The rule request of a rule line's value: rule, random flag and grade (a rule choice resets the grade).
struct sRULE_REQUEST
{
    int nValue;
    int nRule;
    int nRandom;
    int nGrade;
};
// Free and random share rule 1 and differ in the random flag alone.
constexpr sRULE_REQUEST kRuleRequests[] = {
    {cDivision::VALUE_BASIC, 0, 0, 1},
    {cDivision::VALUE_FREE, 1, 0, 1},
    {cDivision::VALUE_ORDER, 2, 0, 1},
    {cDivision::VALUE_RANDOM, 1, 1, 1},
};

void AddLineText(cString& kLine, const std::wstring& strText, float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kLinePoints, r, g, b);
    kInfo.SetText(strText);
    kLine.AddText(&kInfo);
}

} // namespace

cDivision::cDivision() : m_kContents(this, {})
{
    SetWindowName(kWindowName);
}

cDivision::~cDivision()
{
    Destroy();
}

bool cDivision::BindContents()
{
    // True when the binding yields a party model. Choose asks for the model again, since it may be
    // missing by then.
    return m_kContents.Bind() != nullptr;
}

void cDivision::Create(int nValue)
{
    BeginCreate();
    // Each call builds the list it is asked for: the window and its parts go first.
    DeleteScript();
    // The lines are emptied separately from the script, as in Destroy; otherwise the new list
    // would be added behind the old one.
    m_kLines.Delete();
    m_bHover = false;
    // 0 asks for the rules and any other value for the grades.
    const bool bGrades = nValue != 0;
    if (bGrades)
        AddGradeLines();
    else
        AddRuleLines();
    AddCancelLine();

    const CsPoint kLines = m_kLines.CalMaxSize(kLineGap);
    const int nWidth = kLines.x + kMargin;
    const int nHeight = kLines.y + kMargin;
    InitScript(nullptr, kX, kY, nWidth, nHeight, false, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL, false);
    m_pFrame = std::make_unique<cPopUp>();
    m_pFrame->Init(nullptr, 0, 0, nWidth, nHeight, 3, 3, "Control_G\\Popup\\NDlg", "tga", false);
    m_pBar = std::make_unique<cSprite>();
    m_pBar->Init(nullptr, 0, 0, kLines.x + (bGrades ? kGradeBarExtra : kRuleBarExtra), kBarHeight,
                 "Talk\\Common_Seletbar.tga", false, 1.0f, 1.0f, 1.0f);
    m_pBar->SetAlpha(kBarAlpha);
}

void cDivision::AddRuleLines()
{
    for (const sRULE_LINE& kRow : kRuleLines) {
        auto* pLine = new cString;
        pLine->SetValue(kRow.nValue);
        pLine->AddIcon(kRuleIconSize, kRuleIconSize, kRuleIconKind, kRow.nIcon);
        pLine->TailAddSizeX(kRuleIconSpace);
        AddLineText(*pLine, popup_menu::UIText(kRow.szKey), kLineGrey, kLineGrey, kLineGrey);
        m_kLines.AddTail(pLine);
    }
}

void cDivision::AddGradeLines()
{
    for (const sGRADE_LINE& kRow : kGradeLines) {
        auto* pLine = new cString;
        pLine->SetValue(kRow.nValue);
        // The name of each grade is drawn in that grade's colour, where the rule lines are grey.
        const NiColor kColour = CDataMng::GetGradeColor(kRow.nColourGrade);
        AddLineText(*pLine, popup_menu::UIText(kRow.szKey), kColour.r, kColour.g, kColour.b);
        m_kLines.AddTail(pLine);
    }
}

void cDivision::AddCancelLine()
{
    auto* pLine = new cString;
    pLine->SetValue(VALUE_CANCEL);
    AddLineText(*pLine, TranslateKorToEng(L"취소"), kLineGrey, kLineGrey, kLineGrey);
    m_kLines.AddTail(pLine);
}

// The destructor calls this as well, so it has to work for a window on which Create was never
// called.
void cDivision::Destroy()
{
    DeleteScript();
    m_pBar.reset();
    m_pFrame.reset();
    m_kLines.Delete();
    m_bHover = false;
}

void cDivision::Choose(int nValue)
{
    CPartyContents* pModel = m_kContents.Get();
    if (pModel == nullptr)
        return;
    // The rule values are looked up in the table first, and what is left is tested as a grade. A
    // value that fits neither sends nothing.
    for (const sRULE_REQUEST& kRequest : kRuleRequests) {
        if (kRequest.nValue == nValue) {
            pModel->RequestLootRule(kRequest.nRule, kRequest.nRandom, kRequest.nGrade);
            return;
        }
    }
    // Grades are counted from 1: with VALUE_GRADE_FIRST at 5, a value of 7 asks for grade 3.
    if (nValue >= VALUE_GRADE_FIRST && nValue <= VALUE_GRADE_LAST)
        pModel->RequestGradeRule(nValue - VALUE_GRADE_FIRST + 1);
}

int cDivision::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // The hover is cleared before each pass, so an early return leaves no bar standing.
    m_bHover = false;
    if (g_pCursor == nullptr || m_pBar == nullptr)
        return nResult;
    const CsPoint kRoot = GetRootClient();
    // The point goes in as the start of the list and is kept afterwards as the place of the bar.
    CsPoint kPos{kRoot.x + 5, kRoot.y + 7};
    // INT_MAX stands for no line: if the pass leaves it untouched, the range test below fails.
    int nValue = INT_MAX;
    const int nState = m_kLines.Update_ForMouse(&nValue, nullptr, kPos, kLineGap, kHitWidth, kHitHeight);
    m_ptHover = kPos;
    const bool bLine = nValue >= VALUE_BASIC && nValue <= VALUE_GRADE_LAST;
    if (bLine && popup_menu::IsPress(nState)) {
        // The request goes out before the window closes, while the model binding is still in
        // place.
        Choose(nValue);
        Close(true); // deletes the lines: nothing of them is read after this
        return nResult;
    }
    m_bHover = bLine;
    return nResult;
}

void cDivision::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pFrame != nullptr)
        m_pFrame->RenderAt(kRoot.x, kRoot.y);
    // The text starts at 10, 10 while the mouse pass starts from 5, 7, so the bar reaches a little
    // to the left of the text and above it.
    m_kLines.Render(kRoot.x + 10, kRoot.y + 10, kLineGap, 0);
    // The bar is drawn last and so lies over the text, which is why Create gives it an alpha
    // value.
    if (m_bHover && m_pBar != nullptr)
        m_pBar->RenderAt(m_ptHover.x, m_ptHover.y);
}

void cDivision::ResetDevice()
{
    ResetDeviceScript();
    m_kLines.ResetDevice();
    // Frame and bar exist only after Create, so both are tested; the line list is a plain member
    // and is always there.
    if (m_pFrame != nullptr)
        m_pFrame->ResetDevice();
    if (m_pBar != nullptr)
        m_pBar->ResetDevice();
}
