#pragma once
// What the quest description (62) and the quest helper (63) build alike: the quest kind names, the text
// style, the progress the quest codes are replaced from, the way-finding links and the condition lines.
// A link is a text button (built-in style 22) sized to its text, carrying a copy of its way-finding
// record; where the target cannot be found the line holds plain text instead.

#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "engine/main/math/NiColor.h"

#include <cstdint>
#include <string>
#include <vector>

class cString;
struct cQuestProcess;

namespace QuestLines {

constexpr int kPointSize = 9;
constexpr float kGrey = 0.98f;
constexpr float kGreen = 0.98f;  // the green of a fulfilled condition and a link: (0, 0.98, 0)
constexpr int kLinkStyle = 22;
constexpr int kClickEvent = 1;

constexpr NiColor kGreyColour{ kGrey, kGrey, kGrey };
constexpr NiColor kGreenColour{ 0.0f, kGreen, 0.0f };
constexpr NiColor kGroupColour{ 247.0f / 255.0f, 211.0f / 255.0f, 153.0f / 255.0f };

// The name of a quest kind (Korean; show it through the dictionary); an empty name for kind 5 and any
// kind without one.
const wchar_t* KindName(int32_t nKind);

// The engine's first font at the point size in the colour.
cText::sTEXTINFO TextInfo(int nPointSize, const NiColor& kColour);

// The conditions' counts for the quest codes, in the quest's condition order.
std::vector<cStringParser::sCONDITION> CodeConditions(const cQuestProcess& kProcess);
// The quest's "Helper" text with its progress codes replaced (at most 511 characters).
std::wstring ExpandHelper(const CsQuestMng::sINFO& kQuest, const cQuestProcess& kProcess);

bool IsFulfilled(const CsQuestMng::sCONDITION& kCondition);

// Appends to the line a link to the target in the colour when it can be found, else the text in
// kTextColour.
void AddLink(cString& kLine, int32_t nTargetID, int32_t nConditionType, int32_t nExtraValue, const wchar_t* szText,
             const NiColor& kLinkColour, const NiColor& kTextColour);
// A new line: a link in the colour, or the text in the colour.
cString* MakeFindWayLine(int32_t nTargetID, int32_t nConditionType, const wchar_t* szText, const NiColor& kColour);
// A new line for a condition: green when fulfilled, else grey; a link when its target can be found.
cString* MakeConditionLine(const CsQuestMng::sCONDITION& kCondition, const wchar_t* szText);

// The rewards of a quest in table order: money, experience (0 for a quest whose level is not shown),
// up to kMaxItems items (further ones are not shown) and the evolution slot (-1 none).
struct sREWARDS
{
    static constexpr int kMaxItems = 6;
    int64_t nMoney = 0;
    int nExperience = 0;
    int nItemCount = 0;
    uint32_t aItemID[kMaxItems] = {};
    uint32_t aItemCount[kMaxItems] = {};
    int nEvolutionSlot = -1;
};
sREWARDS ReadRewards(const CsQuestMng::sINFO& kQuest);
// The small portrait of the creature the evolution slot of the partner's tree evolves into; empty
// without a partner, tree, slot, creature or model.
std::string EvolutionPortrait(int nEvolutionSlot);

} // namespace QuestLines
