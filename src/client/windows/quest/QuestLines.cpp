/*
 * Turns quest table records and live progress into what the quest windows draw: texts, lines with
 * clickable links, a reward summary and a portrait path. The line builders all end in AddLink,
 * which decides between a link button and plain text by trying to set up a way-finding record.
 * Texts with progress codes go through CodeConditions, which reads reached and needed counts from
 * the running process. Nothing is kept between calls, and new lines are handed to the caller as
 * raw pointers.
 */
#include "client/windows/quest/QuestLines.h"

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cButton.h"
#include "client/ui/cString.h"
#include "client/windows/quest/cQuestFindWay.h"
#include "client/world/ICharacters.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include <memory>

namespace QuestLines {

namespace {

constexpr int kHelperCharacters = 512;

} // namespace

const wchar_t* KindName(int32_t nKind)
{
    switch (nKind) {
    case 0: return L"서브 퀘스트";
    case 1: return L"메인 퀘스트";
    case 2: return L"일일 퀘스트";
    case 3: return L"반복 퀘스트";
    case 4: return L"이벤트 퀘스트";
    case 6: return L"합체 진화 퀘스트";
    case 7: return L"튜토리얼 퀘스트";
    case 8: return L"X합체 진화 퀘스트";
    default: return L"";
    }
}

cText::sTEXTINFO TextInfo(int nPointSize, const NiColor& kColour)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, kColour.r, kColour.g, kColour.b);
    return kInfo;
}

std::vector<cStringParser::sCONDITION> CodeConditions(const cQuestProcess& kProcess)
{
    std::vector<cStringParser::sCONDITION> kOut;
    // The order of the list is kept, since the parser gets the counts by position only, without
    // any condition id.
    for (const CsQuestMng::sCONDITION& kCondition : kProcess.listCondition)
        kOut.push_back({ nQuestField::Reached(kCondition), nQuestField::Needed(kCondition) });
    return kOut;
}

std::wstring ExpandHelper(const CsQuestMng::sINFO& kQuest, const cQuestProcess& kProcess)
{
    // The buffer holds 511 characters and the terminator; returning it builds the wstring, so the
    // text outlives this local array.
    wchar_t szOut[kHelperCharacters];
    cStringParser::ExpandQuestCodes(szOut, kHelperCharacters, nQuestField::HelperText(kQuest), CodeConditions(kProcess));
    return szOut;
}

bool IsFulfilled(const CsQuestMng::sCONDITION& kCondition)
{
    // The counts must be equal: 2 of 3 is unfulfilled, 3 of 3 is fulfilled.
    return nQuestField::Reached(kCondition) == nQuestField::Needed(kCondition);
}

void AddLink(cString& kLine, int32_t nTargetID, int32_t nConditionType, int32_t nExtraValue, const wchar_t* szText,
             const NiColor& kLinkColour, const NiColor& kTextColour)
{
    // The record is set up before any button exists, because its result decides the form of the
    // line. On the plain text path the unique_ptr frees it again.
    auto pWay = std::make_unique<cQuestFindWay>();
    if (!pWay->Setup(nTargetID, nConditionType, nExtraValue)) {
        cText::sTEXTINFO kInfo = TextInfo(kPointSize, kTextColour);
        kInfo.SetText(szText);
        kLine.AddText(&kInfo);
        return;
    }
    cText::sTEXTINFO kInfo = TextInfo(kPointSize, kLinkColour);
    kInfo.SetText(szText);
    // Measured after SetText, so that the button's clickable area fits this very caption.
    const int nWidth = kInfo.GetTextWidth();
    const int nHeight = kInfo.GetLineHeight();
    auto* pButton = new cButton;
    pButton->InitType(nullptr, 0, 0, nWidth, nHeight, kLinkStyle, &kInfo, false);
    // The unique_ptr lets go here because the click event and the user data both keep this pointer
    // after the function returns; freeing it at the end of the scope would leave the button with a
    // dangling record.
    cQuestFindWay* pRecord = pWay.release();
    pButton->AddEvent(kClickEvent, pRecord, &cQuestFindWay::OnFindWayClick);
    pButton->SetUserData(pRecord);
    kLine.AddButton(pButton, 0, 0, 0, nWidth, nHeight);
}

cString* MakeFindWayLine(int32_t nTargetID, int32_t nConditionType, const wchar_t* szText, const NiColor& kColour)
{
    auto* pLine = new cString;
    // The same colour is passed twice, so the line looks alike in colour whether or not the target
    // can be found.
    AddLink(*pLine, nTargetID, nConditionType, 0, szText, kColour, kColour);
    return pLine;
}

cString* MakeConditionLine(const CsQuestMng::sCONDITION& kCondition, const wchar_t* szText)
{
    const NiColor& kColour = IsFulfilled(kCondition) ? kGreenColour : kGreyColour;
    auto* pLine = new cString;
    AddLink(*pLine, nQuestField::Target(kCondition), nQuestField::Kind(kCondition), nQuestField::Extra(kCondition),
            szText, kColour, kColour);
    return pLine;
}

sREWARDS ReadRewards(const CsQuestMng::sINFO& kQuest)
{
    sREWARDS kRewards;
    for (const CsQuestMng::sREWARD& kReward : kQuest.listReward) {
        const int32_t nValue = nQuestField::RewardValue(kReward);
        // Money, experience and the evolution slot are assigned, so a later reward of the same
        // kind replaces an earlier one, while items are collected one after another.
        switch (nQuestField::RewardKind(kReward)) {
        case nQuestField::kRewardMoney: kRewards.nMoney = nValue; break;
        case nQuestField::kRewardExperience:
            // Only the null test of the result matters here; the returned text itself is not used.
            kRewards.nExperience = cData_Quest::IsLevelShown(kQuest, L"") != nullptr ? nValue : 0;
            break;
        case nQuestField::kRewardItem:
            // nItemCount is both the count and the next free index. With six items stored it is 6,
            // and a seventh is passed over instead of being written behind the arrays.
            if (kRewards.nItemCount < sREWARDS::kMaxItems) {
                kRewards.aItemID[kRewards.nItemCount] = static_cast<uint32_t>(nValue);
                kRewards.aItemCount[kRewards.nItemCount] = static_cast<uint32_t>(nQuestField::RewardCount(kReward));
                ++kRewards.nItemCount;
            }
            break;
        case nQuestField::kRewardEvolutionSlot: kRewards.nEvolutionSlot = nValue; break;
        default: break;
        }
    }
    return kRewards;
}

std::string EvolutionPortrait(int nEvolutionSlot)
{
    // The lookup runs from the partner and slot to a creature id, from there to the creature's
    // record, and from its model id to the icon path. An id of 0 or a missing table ends it with
    // an empty path.
    ICharacters& kSeam = GetCharacters();
    const uint32_t nCreatureID = kSeam.GetEvolutionSlotModel(kSeam.GetPlayerPartner(), nEvolutionSlot);
    if (nCreatureID == 0 || g_pPelkoMng == nullptr || g_pModelTable == nullptr)
        return {};
    const CsPelkoMng::sINFO* pCreature = FindRecord(g_pPelkoMng->GetPelkoMap(), nCreatureID);
    return pCreature != nullptr ? g_pModelTable->GetSmallIconPath(pCreature->nModelId) : std::string{};
}

} // namespace QuestLines
