/*
 * Builds the rows of the talk window and picks their icons by quest kind, storing in each row's
 * tags the values that tell what the row stands for.
 */
#include "client/windows/quest/TalkRows.h"

#include "client/ui/cString.h"

namespace TalkRows {

cText::sTEXTINFO CaptionInfo(const NiColor& kColour)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kCaptionPointSize, kColour.r, kColour.g, kColour.b);
    return kInfo;
}

int CompleteIcon(int nQuestKind)
{
    switch (nQuestKind) {
    case 0: return 9;
    case 1: case 7: return 7;
    case 2: case 3: case 6: case 8: return 8;
    case 4: return 6;
    default: return kNoIcon;
    }
}

int AcceptIcon(int nQuestKind)
{
    const int nIcon = CompleteIcon(nQuestKind);
    // Taking icons lie four after the handing-in ones: kind 0 gives 9 and so 13. kNoIcon is passed
    // on unchanged, since -1 + 4 would name icon 3.
    return nIcon == kNoIcon ? kNoIcon : nIcon + 4;
}

cString* MakeRow(int nIcon, const wchar_t* szCaption, const cText::sTEXTINFO& kInfo, int nAction, int nParameter,
                 int nPortalID, int nPortalKind)
{
    auto* pRow = new cString;
    if (nIcon != kNoIcon) {
        pRow->AddIcon(kIconSize, kIconSize, kIconKind, nIcon);
        pRow->TailAddSizeX(kIconGap);
    }
    // A copy takes the caption, so the caller's style stays unchanged for further rows.
    cText::sTEXTINFO kCaption = kInfo;
    kCaption.SetText(szCaption);
    pRow->AddText(&kCaption);
    pRow->m_anTag[0] = nAction;
    pRow->m_anTag[1] = nParameter;
    pRow->m_anTag[2] = nPortalID;
    pRow->m_anTag[3] = nPortalKind;
    return pRow;
}

} // namespace TalkRows
