// The friend recommendation window's tree: the category, friend and goal-root lines, the goal lines with
// their reward buttons (built once, for the first friend selected, then rewritten by position) and the
// goal descriptions.
#include "client/windows/event/recommend/cRecommendEvent.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/UITextFormat.h"
#include "client/ui/cButton.h"
#include "client/ui/cString.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"

namespace {

constexpr int kLineFontSize = 9;
constexpr float kLineGrey = 0.98f;
constexpr int kIndent = 5;
constexpr int kToggleSize = 12;
constexpr int kToggleX = 5;
constexpr int kRewardX = 235;
constexpr int kRewardWidth = 55;
constexpr int kRewardHeight = 18;
constexpr int kReceivedStyle = 13;
constexpr int kPlainStyle = 0;

// The description keys by kind (1: value; 2: name and value) and goal type 1-3.
constexpr const wchar_t* kGoalKeys[2][3] = {
    {L"Lv%d를 달성", L"%d지역에 진입", L"%d업적을 달성"},
    {L"%s님이 Lv%d를 달성", L"%s가 %d지역에 진입", L"%s가 %d업적을 달성"},
};

// The label and colour of a reward button by goal state.
struct sREWARD_LOOK
{
    const wchar_t* szLabel;
    float r, g, b;
    bool bEnabled;
    int nStyle;
};
// Indexed by goal state, so the rows must stay in the order 0, 1, 2. Only the row for state 1 is
// enabled, and OnTreeButton relies on that to request rewards for no other state.
constexpr sREWARD_LOOK kRewardLooks[] = {
    {L"진행중", 1.0f, 1.0f, 1.0f, false, kPlainStyle},
    {L"보상수령", 1.0f, 1.0f, 0.0f, true, kPlainStyle},
    {L"수령완료", 0.753f, 0.753f, 0.753f, false, kReceivedStyle},
};

cText::sTEXTINFO LineInfo(const std::wstring& strText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kLineFontSize, kLineGrey, kLineGrey, kLineGrey);
    kInfo.SetText(strText);
    return kInfo;
}

cButton* MakeToggle(const char* pcTexture)
{
    auto* pButton = new cButton;
    pButton->Init(nullptr, 0, 0, kToggleSize, kToggleSize, pcTexture, false);
    return pButton;
}

cButton* MakeRewardButton(int nGoal, int nState)
{
    // A state outside 0 to 2 falls back to row 0: state 5 gives the disabled in-progress button
    // and cannot be clicked for a reward.
    const sREWARD_LOOK& kLook = kRewardLooks[nState >= 0 && nState < 3 ? nState : 0];
    cText::sTEXTINFO kLabel;
    kLabel.InitDefaultFont(kLineFontSize, kLook.r, kLook.g, kLook.b);
    kLabel.uAlign = cText::ALIGN_CENTER;
    kLabel.SetText(TranslateKorToEng(kLook.szLabel));
    auto* pButton = new cButton;
    pButton->InitType(nullptr, 0, 0, kRewardWidth, kRewardHeight, kLook.nStyle, &kLabel, false);
    pButton->SetEnable(kLook.bEnabled);
    // OnTreeButton casts this back to learn which goal to ask for; a button without it is ignored
    // there.
    pButton->SetUserData(new cRecommendEvent::sAchieveTreeItemInfo(nGoal));
    return pButton;
}

// The cast holds because the search is by element type. The result is null when the line has no
// item or the item has no text.
cString::sTEXT* FirstText(const cTreeBoxItem& kLine)
{
    cString* pLine = kLine.GetItem();
    return pLine != nullptr ? static_cast<cString::sTEXT*>(pLine->FindElementByType(cString::TEXT)) : nullptr;
}

cString::sBUTTON* RewardElement(const cTreeBoxItem& kLine)
{
    cString* pLine = kLine.GetItem();
    return pLine != nullptr ? static_cast<cString::sBUTTON*>(pLine->FindElementByType(cString::BUTTON))
                            : nullptr;
}

} // namespace

bool cRecommendEvent::GetGoalText(const CRecommendEvent_Contents& kModel, int nKind, int nPosition,
                                  const std::wstring& strName, std::wstring& kOut)
{
    CRecommendEvent_Contents::sGOAL kGoal;
    // On false kOut is left untouched, so a caller that ignores the result keeps whatever it
    // passed in. The callers here pass a fresh string and so get an empty line.
    if (!kModel.GetGoal(nKind, nPosition, kGoal))
        return false;
    kOut.clear();
    // This also guards the table lookup below, which has just two kinds and three types.
    if (nKind < CRecommendEvent_Contents::KIND_RECOMMENDED || nKind > CRecommendEvent_Contents::KIND_RECOMMENDER ||
        kGoal.nType < CRecommendEvent_Contents::GOAL_LEVEL || kGoal.nType > CRecommendEvent_Contents::GOAL_ACHIEVEMENTS)
        return true;
    // Kind and type both count from 1, the table from 0: kind 2 with type 1 reads kGoalKeys[1][0],
    // whose directives take the name first and then the value.
    const std::wstring kFormat = TranslateKorToEng(kGoalKeys[nKind - 1][kGoal.nType - 1]);
    const sFORMAT_ARG aByValue[] = {MakeFormatArg(kGoal.nValue)};
    const sFORMAT_ARG aByName[] = {MakeFormatArg(strName), MakeFormatArg(kGoal.nValue)};
    // A span only refers to its array, so both arrays are declared outside the choice and live
    // until the formatting is done.
    const std::span<const sFORMAT_ARG> kArgs = nKind == CRecommendEvent_Contents::KIND_RECOMMENDED
                                                   ? std::span<const sFORMAT_ARG>(aByValue)
                                                   : std::span<const sFORMAT_ARG>(aByName);
    if (!FormatUIText(kOut, kFormat, kArgs))
        kOut = kFormat;
    return true;
}

std::wstring cRecommendEvent::GetLineText(const cTreeBoxItem& kLine) { return kLine.GetText(); }

cButton* cRecommendEvent::GetRewardButton(const cTreeBoxItem& kLine)
{
    cString::sBUTTON* pElement = RewardElement(kLine);
    return pElement != nullptr ? pElement->m_pButton : nullptr;
}

cTreeBoxItem* cRecommendEvent::FindGoalLine(int nPosition) const
{
    if (m_pGoalRoot == nullptr)
        return nullptr;
    for (cTreeBoxItem* pLine : m_pGoalRoot->GetChildren()) {
        if (pLine->m_nID == nPosition)
            return pLine;
    }
    return nullptr;
}

// Uses m_pTree without a check, so the tree must have been made first, as Create does. The type
// serves both as the node's id and in its user data, where the handlers read it.
cTreeBoxItem* cRecommendEvent::AddCategory(const wchar_t* szKey, int nType)
{
    auto* pLine = new cString;
    const cText::sTEXTINFO kInfo = LineInfo(TranslateKorToEng(szKey));
    pLine->AddText(&kInfo, kIndent, 0);
    auto* pNode = new cTreeBoxItem(nType, false);
    pNode->SetItem(pLine);
    pNode->SetUserData(new sRecommendData(nType));
    pNode->SetButton1(MakeToggle("Item_Make\\Make_Slot_Plus.tga"), kToggleX, 0);
    pNode->SetButton2(MakeToggle("Item_Make\\Make_Slot_Minus.tga"), kToggleX, 0);
    m_pTree->AddItem(pNode);
    return pNode;
}

void cRecommendEvent::AddFriendLine(cTreeBoxItem& kCategory, const std::wstring& strName)
{
    auto* pLine = new cString;
    const cText::sTEXTINFO kInfo = LineInfo(strName);
    pLine->AddText(&kInfo);
    auto* pNode = new cTreeBoxItem(sRecommendData::TYPE_FRIEND, false);
    pNode->SetItem(pLine);
    // The name is held twice, as the visible text and here. OnTreeSelect looks the friend up by
    // this copy, not by the text.
    pNode->SetUserData(new sRecommendData(sRecommendData::TYPE_FRIEND, strName));
    kCategory.AddChildItem(pNode);
}

// Appends without clearing, so it must run only while the goal root has no children. A second run
// would repeat the ids, and FindGoalLine would keep returning the first set.
void cRecommendEvent::BuildGoalLines(const std::wstring& strName)
{
    CRecommendEvent_Contents::sFRIEND kFriend;
    if (m_kContents == nullptr || m_pGoalRoot == nullptr || !m_kContents->FindFriend(strName, kFriend))
        return;
    const std::vector<CRecommendEvent_Contents::sGOAL> kGoals = m_kContents->GetGoals(kFriend.nKind);
    for (size_t i = 0; i < kGoals.size(); ++i) {
        const int nPosition = static_cast<int>(i);
        std::wstring strText;
        GetGoalText(*m_kContents, kFriend.nKind, nPosition, strName, strText);
        const int nGoal = kGoals[i].nGoal;
        // Two numbers are in play: the position in the list gives the line id and the button's
        // goal, while the goal's own nGoal picks the state slot. At position 2 the line id is 2
        // and the button carries 3. A goal number outside the slots counts as state 0.
        const int nState = nGoal >= 0 && nGoal < CRecommendEvent_Contents::kGoalSlots ? kFriend.aGoalStates[nGoal] : 0;
        auto* pLine = new cString;
        const cText::sTEXTINFO kInfo = LineInfo(strText);
        pLine->AddText(&kInfo);
        pLine->AddButton(MakeRewardButton(nPosition + 1, nState), nPosition, kRewardX, 0, kRewardWidth, kRewardHeight);
        auto* pNode = new cTreeBoxItem(nPosition, true);
        pNode->SetItem(pLine);
        m_pGoalRoot->AddChildItem(pNode);
    }
}

// Points the existing lines at another friend, or refreshes them after a rename. It adds no lines,
// and an unknown friend changes nothing.
void cRecommendEvent::RewriteGoalLines(const std::wstring& strName)
{
    CRecommendEvent_Contents::sFRIEND kFriend;
    if (m_kContents == nullptr || !m_kContents->FindFriend(strName, kFriend))
        return;
    const std::vector<CRecommendEvent_Contents::sGOAL> kGoals = m_kContents->GetGoals(kFriend.nKind);
    for (size_t i = 0; i < kGoals.size(); ++i) {
        const int nGoal = kGoals[i].nGoal;
        if (nGoal < 0 || nGoal >= CRecommendEvent_Contents::kGoalSlots)
            continue;
        cTreeBoxItem* pLine = FindGoalLine(static_cast<int>(i));
        // BuildGoalLines numbers the lines from 0 without gaps, so the first missing one means
        // that no later one exists either.
        if (pLine == nullptr)
            return;
        RewriteGoalLine(*pLine, kFriend.nKind, static_cast<int>(i), strName, kFriend.aGoalStates[nGoal]);
    }
}

void cRecommendEvent::RewriteGoalLine(cTreeBoxItem& kLine, int nKind, int nPosition, const std::wstring& strName,
                                      int nState)
{
    if (m_kContents == nullptr)
        return;
    std::wstring strText;
    GetGoalText(*m_kContents, nKind, nPosition, strName, strText);
    // The text can be changed in place, but the button is replaced whole, since its label, colour,
    // style and goal are all set when it is made.
    if (cString::sTEXT* pText = FirstText(kLine))
        pText->SetText(strText.c_str());
    if (cString::sBUTTON* pElement = RewardElement(kLine)) {
        cButton* pOld = pElement->m_pButton;
        // The element gets the new button before the old one is deleted, so it does not point at
        // freed memory. A pointer taken earlier from GetRewardButton is no longer valid after
        // this.
        pElement->m_pButton = MakeRewardButton(nPosition + 1, nState);
        if (pOld != nullptr) {
            pOld->Delete();
            delete pOld;
        }
    }
}

// The friend's line and its user data both take the new name, so that selecting it finds the renamed
// friend's goals.
void cRecommendEvent::RenameFriendLines(const std::wstring& strOld, const std::wstring& strNew)
{
    if (m_pTree == nullptr)
        return;
    std::list<cTreeBoxItem*> kNodes;
    m_pTree->GetAllItem(kNodes);
    for (cTreeBoxItem* pNode : kNodes) {
        auto* pData = dynamic_cast<sRecommendData*>(pNode->GetUserData());
        // Goal lines carry no user data on their node and categories have another type, so both
        // are skipped. The loop does not stop at the first match: a friend listed under both
        // categories is renamed in both.
        if (pData == nullptr || pData->nType != sRecommendData::TYPE_FRIEND || pData->strName != strOld)
            continue;
        if (cString::sTEXT* pText = FirstText(*pNode))
            pText->SetText(strNew.c_str());
        pData->strName = strNew;
    }
}
