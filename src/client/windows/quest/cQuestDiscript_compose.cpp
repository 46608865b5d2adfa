// cQuestDiscript::SetQuest: the rewards, the evolution slot portrait and button, and the text in its
// fixed order (title, reward giver, place, kind, content, conditions, description).
#include "client/windows/quest/cQuestDiscript.h"

#include "client/object/CsC_ModelTable.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/ICharacters.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kSimpleWidth = 234;
// Condition texts are paired with conditions by line number, so a text that wrapped at this width
// would shift the ones after it.
constexpr int kHelperWidth = 468;
constexpr int kBodyWidth = 232;
constexpr int kBodyCharacters = 2112;
constexpr int kLabelSpace = 2;
constexpr int kRewardLeft = 18;
constexpr int kRewardPitch = 47;
constexpr int kRewardTop = 377;
constexpr int kRewardSize = 32;
constexpr NiColor kHeading{ 1.0f, 0.843f, 0.004f };
constexpr NiColor kHelperColour{ 1.0f, 1.0f, 0.0f };

const CsNpcMng::sNPC* FindNpc(int32_t nNpcID)
{
    // Null means either that the NPC table is not loaded or that it has no such record; callers
    // treat both alike.
    return g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), static_cast<uint32_t>(nNpcID)) : nullptr;
}

const wchar_t* NpcName(int32_t nNpcID)
{
    const CsNpcMng::sNPC* pNpc = FindNpc(nNpcID);
    // An unknown NPC gives an empty name, not null, so the result can go straight into a link.
    return pNpc != nullptr ? pNpc->szName : L"";
}

} // namespace

void cQuestDiscript::AddLine(const wchar_t* szText, int nPointSize, const NiColor& kColour)
{
    auto* pLine = new cString;
    cText::sTEXTINFO kInfo = QuestLines::TextInfo(nPointSize, kColour);
    kInfo.SetText(szText);
    pLine->AddText(&kInfo);
    m_kText.AddTail(pLine);
}

void cQuestDiscript::SetQuest(uint32_t nQuestID, bool bKeepScroll)
{
    // An unknown id gives null. The window is then emptied, with experience and money at 0, and
    // does not keep the previous quest.
    m_pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
    m_nRewardCount = 0;
    m_nEvolutionSlot = -1;
    m_nMoney = 0;
    m_nExperience = 0;
    // ComposeRewards writes only the type of the slots it uses, so every slot is cleared first to
    // drop the previous quest's items.
    for (sREWARD_SLOT& kSlot : m_akReward)
        kSlot.kItem = cItemData{};
    m_kRewardLine.Delete();
    // Deleting the reward line took the old button with it. The mouse code tests this pointer, so
    // it must be null before composing, which may not create a new one.
    m_pEvolutionButton = nullptr;
    m_kText.Delete();
    if (m_pQuest != nullptr) {
        ComposeRewards(*m_pQuest);
        ComposeText(*m_pQuest);
    }
    // The controls are missing before Create and after Destroy; the members still hold the values
    // then.
    if (m_pExperience != nullptr)
        m_pExperience->SetTextNumber(m_nExperience);
    if (m_pMoney != nullptr) {
        sMONEY kAmount;
        kAmount.Set(static_cast<uint64_t>(m_nMoney));
        m_pMoney->SetMoney(kAmount);
    }
    if (m_pScrollBar != nullptr) {
        m_kText.SetScrollBar(m_pScrollBar);
        // The range is set after composing because it depends on the line count: 20 lines give a
        // range of 0 to 24.
        m_pScrollBar->SetRange(0, m_kText.GetSize() + 4);
        if (!bKeepScroll)
            m_pScrollBar->SetCurPosIndex(0);
    }
}

void cQuestDiscript::ComposeRewards(const CsQuestMng::sINFO& kQuest)
{
    const QuestLines::sREWARDS kRewards = QuestLines::ReadRewards(kQuest);
    m_nMoney = kRewards.nMoney;
    m_nExperience = kRewards.nExperience;
    m_nEvolutionSlot = kRewards.nEvolutionSlot;
    // The member itself is the loop counter, so it ends as the number of filled slots, which
    // Render, the mouse code and the portrait's position below rely on.
    for (m_nRewardCount = 0; m_nRewardCount < kRewards.nItemCount; ++m_nRewardCount)
        m_akReward[m_nRewardCount].kItem.m_nType =
            cItemData::PackType(kRewards.aItemID[m_nRewardCount], kRewards.aItemCount[m_nRewardCount]);
    // Zero and negative ids mean that the quest gives no evolution slot.
    if (m_nEvolutionSlot <= 0)
        return;
    const std::string kPortrait = QuestLines::EvolutionPortrait(m_nEvolutionSlot);
    // Without a portrait the slot id stays set but no button is made, so there is nothing to hover
    // and no tooltip.
    if (kPortrait.empty())
        return;
    // The portrait takes the place right after the last item: with two items x is 18 + 47 * 2 =
    // 112, the left edge that reward slot 2 would have.
    const int x = kRewardLeft + kRewardPitch * m_nRewardCount;
    m_nEvolutionX = x;
    auto* pPortrait = new cSprite;
    pPortrait->Init(nullptr, 0, 0, kRewardSize, kRewardSize, kPortrait.c_str(), false, 1.0f, 1.0f, 1.0f, false);
    // No other pointer to the sprite is kept, so the element is marked to delete its control along
    // with itself.
    m_kRewardLine.AddSprite(pPortrait, x, kRewardTop, kRewardSize, kRewardSize)->SetDeleteControl(1);
    m_pEvolutionButton = new cButton;
    m_pEvolutionButton->Init(nullptr, 0, 0, kRewardSize, kRewardSize, "QuestRev\\Quest_Reward_Evoslot.tga", false);
    // Elements advance by their widths only: the button goes back over the portrait.
    m_kRewardLine.AddButton(m_pEvolutionButton, m_nEvolutionSlot, x - kRewardSize, kRewardTop, kRewardSize, kRewardSize);
}

void cQuestDiscript::ComposeText(const CsQuestMng::sINFO& kQuest)
{
    // The title's colour comes from the quest's level, unlike the fixed colours of the other
    // lines.
    AddLine(nQuestField::Title(kQuest), 11, cData_Quest::GetLevelColour(kQuest));
    m_kText.AddEmptyString(9);

    // Who gives the reward, and the NPC whose map is the place.
    const int32_t nTurnIn = nQuestField::TurnInKind(kQuest);
    // Every giver kind other than an NPC counts as the device.
    const bool bDeviceGiver = nQuestField::GiverKind(kQuest) != nQuestField::kGiverNpc;
    auto* pReward = new cString;
    cText::sTEXTINFO kLabel = QuestLines::TextInfo(9, QuestLines::kGreyColour);
    kLabel.SetText(TranslateKorToEng(L"보상:"));
    pReward->AddText(&kLabel);
    pReward->TailAddSizeX(kLabelSpace);
    // Stays 0 when no NPC gives the reward, which later leaves out the place line.
    int32_t nPlaceNpc = 0;
    cText::sTEXTINFO kDevice = QuestLines::TextInfo(9, QuestLines::kGreyColour);
    kDevice.SetText(TranslateKorToEng(L"보카르"));
    if (nTurnIn == nQuestField::kTurnInSecond) {
        nPlaceNpc = nQuestField::SecondNpc(kQuest);
        // The 4 is the condition type for which cQuestFindWay::Setup takes the target id as an
        // NPC.
        QuestLines::AddLink(*pReward, nPlaceNpc, 4, 0, NpcName(nPlaceNpc), QuestLines::kGreenColour,
                            QuestLines::kGreyColour);
    } else if (nTurnIn == nQuestField::kTurnInAnywhere || (nTurnIn == nQuestField::kTurnInGiver && bDeviceGiver)) {
        // The device has no place on a map, so its name is plain text and not a link.
        pReward->AddText(&kDevice);
    } else if (nTurnIn == nQuestField::kTurnInGiver) {
        // Reached only for an NPC giver, since the branch before has already taken the device. A
        // turn-in kind that matches no branch leaves the label alone on its line.
        nPlaceNpc = nQuestField::GiverNpc(kQuest);
        QuestLines::AddLink(*pReward, nPlaceNpc, 4, 0, NpcName(nPlaceNpc), QuestLines::kGreenColour,
                            QuestLines::kGreyColour);
    }
    m_kText.AddTail(pReward);

    // Each lookup depends on the one before; if the NPC, its record or its map is missing, the
    // place line is left out entirely.
    const CsNpcMng::sNPC* pPlaceNpc = nPlaceNpc != 0 ? FindNpc(nPlaceNpc) : nullptr;
    const CsMapListMng::sMAP* pMap =
        pPlaceNpc != nullptr && g_pMapListMng != nullptr ? g_pMapListMng->FindMap(pPlaceNpc->nMapID) : nullptr;
    if (pMap != nullptr) {
        auto* pPlace = new cString;
        // The label's style is reused for each heading of this block; only its text changes.
        kLabel.SetText(TranslateKorToEng(L"위치:"));
        pPlace->AddText(&kLabel);
        pPlace->TailAddSizeX(kLabelSpace);
        cText::sTEXTINFO kName = QuestLines::TextInfo(9, QuestLines::kGreyColour);
        kName.SetText(pMap->szName);
        pPlace->AddText(&kName);
        m_kText.AddTail(pPlace);
    }

    auto* pKind = new cString;
    kLabel.SetText(TranslateKorToEng(L"타입:"));
    pKind->AddText(&kLabel);
    const wchar_t* szKind = QuestLines::KindName(nQuestField::Type(kQuest));
    // The kind line is added even when the kind has no name; it then shows just its label.
    if (szKind[0] != L'\0') {
        pKind->TailAddSizeX(kLabelSpace);
        cText::sTEXTINFO kName = QuestLines::TextInfo(9, QuestLines::kGreyColour);
        kName.SetText(TranslateKorToEng(szKind));
        pKind->AddText(&kName);
    }
    m_kText.AddTail(pKind);
    m_kText.AddEmptyString(9);

    AddLine(TranslateKorToEng(L"내용"), 9, kHeading);
    cText::sTEXTINFO kBody = QuestLines::TextInfo(9, QuestLines::kGreyColour);
    // Without the parser the headings still appear, but with no text under them.
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringList(&m_kText, kSimpleWidth, nQuestField::SimpleText(kQuest), &kBody);
    // Must follow directly, as it appends the helper lines and then swaps lines at the tail of the
    // list.
    ComposeConditions(kQuest);
    m_kText.AddEmptyString(9);
    AddLine(TranslateKorToEng(L"설명"), 11, kHeading);
    wchar_t szBody[kBodyCharacters];
    // The names are expanded into a local buffer before wrapping, because the wrap has to measure
    // the final text. The buffer's length is passed along as the limit.
    cStringParser::ExpandNames(szBody, kBodyCharacters, nQuestField::BodyText(kQuest));
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringList(&m_kText, kBodyWidth, szBody, &kBody);
}

void cQuestDiscript::ComposeConditions(const CsQuestMng::sINFO& kQuest)
{
    if (g_pStringParser == nullptr)
        return;
    const cQuestProcess* pProcess = g_pDataMng != nullptr ? g_pDataMng->GetQuest().FindProcess(kQuest.nQuestID) : nullptr;
    if (pProcess == nullptr) {
        // A slot quest without a progress record: its Helper lines as plain grey text, no links.
        cText::sTEXTINFO kPlain = QuestLines::TextInfo(9, QuestLines::kGreyColour);
        // ExpandHelper needs a progress record, so an empty one stands in for the missing one.
        const cQuestProcess kEmpty;
        g_pStringParser->AddStringList(&m_kText, kHelperWidth, QuestLines::ExpandHelper(kQuest, kEmpty).c_str(), &kPlain);
        return;
    }
    cText::sTEXTINFO kInfo = QuestLines::TextInfo(9, kHelperColour);
    g_pStringParser->AddStringList(&m_kText, kHelperWidth, QuestLines::ExpandHelper(kQuest, *pProcess).c_str(), &kInfo);
    // The texts are copied because the lines they came from are removed below and built again as
    // links.
    const std::vector<std::wstring> kLineTexts = g_pStringParser->GetLineTexts();
    const CsQuestMng::ConditionList& kConditions = pProcess->listCondition;
    if (!kConditions.empty()) {
        // The last lines become the condition lines; never more than the parser added.
        const size_t nRemoved = std::min(kConditions.size(), kLineTexts.size());
        for (size_t i = 0; i < nRemoved; ++i)
            m_kText.RemoveTail();
        for (size_t i = 0; i < kConditions.size() && i < kLineTexts.size(); ++i)
            m_kText.AddTail(QuestLines::MakeConditionLine(kConditions[i], kLineTexts[i].c_str()));
        return;
    }
    // Nothing was added in this case, so removing the tail would take away a line of the content
    // text.
    if (kLineTexts.empty())
        return;
    m_kText.RemoveTail();
    // A quest without conditions has one state for its whole line: green when everything is done,
    // grey otherwise.
    const NiColor& kColour = pProcess->bAllDone != 0 ? QuestLines::kGreenColour : QuestLines::kGreyColour;
    // With no condition to name a target, the link leads to the quest's second NPC.
    m_kText.AddTail(QuestLines::MakeFindWayLine(nQuestField::SecondNpc(kQuest), 4, kLineTexts[0].c_str(), kColour));
}
