/*
 * Builds text records and fills or draws string lists with the UI texts that the lobby windows
 * share.
 */
#include "client/lobby/LobbyLayout.h"

#include "client/lobby/LobbyText.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/IUiHost.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"

#include <string>

namespace Lobby {

cText::sTEXTINFO MakeTextInfo(int nSize, float r, float g, float b, uint32_t uAlign, bool bSecondFont)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, r, g, b);
    if (bSecondFont) {
        // Without a second font the record keeps the one InitDefaultFont gave it.
        if (CFont* pSecond = UI::GetUiHost().GetSecondFont())
            kInfo.pFont = pSecond;
    }
    kInfo.uAlign = uAlign;
    return kInfo;
}

void AddCopyrightLines(cStringList& kList)
{
    for (const char* szKey : {"COPYRIGHT_VARNHOLD", "COPYRIGHT_LUMENDAR"}) {
        cText::sTEXTINFO kInfo = MakeTextInfo(kCopyrightSize, 1.0f);
        kInfo.SetText(UIText(szKey));
        // Nothing here deletes the line; it is left to the list.
        auto* pLine = new cString;
        pLine->AddText(&kInfo);
        kList.AddTail(pLine);
    }
}

void RenderCopyrightLines(cStringList& kList)
{
    // On a 1024 by 768 screen this is (512, 698).
    if (kList.GetSize() > 0)
        kList.Render(g_nScreenWidth / 2, g_nScreenHeight - kCopyrightFromBottom, 0, cText::ALIGN_CENTER);
}

void ParseInto(cStringList& kList, const char* szKey, const cText::sTEXTINFO& kInfo, int nWidth)
{
    if (g_pStringParser == nullptr)
        return;
    // The parser gets a pointer to a copy, so the caller's record stays unchanged whatever it
    // does.
    cText::sTEXTINFO kCopy = kInfo;
    const std::wstring kText = UIText(szKey);
    g_pStringParser->AddStringList(&kList, nWidth, kText.c_str(), &kCopy);
}

} // namespace Lobby
