#pragma once
// The text pieces every lobby window lays out alike: text records in the engine's first or second UI
// font, the two copyright lines under the screens, and UI texts wrapped into a list of lines.

#include "client/ui/cText.h"

#include <cstdint>

class cStringList;

namespace Lobby {

inline constexpr int kCopyrightSize = 10;
inline constexpr int kCopyrightFromBottom = 70;

// A text record of the size and colour in the first UI font (bSecondFont: the second one, when the
// engine has it), aligned as asked.
cText::sTEXTINFO MakeTextInfo(int nSize, float r, float g, float b, uint32_t uAlign = cText::ALIGN_LEFT,
                              bool bSecondFont = false);
// A grey text record (r = g = b).
inline cText::sTEXTINFO MakeTextInfo(int nSize, float fGrey, uint32_t uAlign = cText::ALIGN_LEFT)
{
    return MakeTextInfo(nSize, fGrey, fGrey, fGrey, uAlign);
}
// "COPYRIGHT_VARNHOLD" and "COPYRIGHT_LUMENDAR", size 10, white, one line each.
void AddCopyrightLines(cStringList& kList);
// Draws them centred at (screen width / 2, screen height - 70); nothing for an empty list.
void RenderCopyrightLines(cStringList& kList);
// The UI text of the key wrapped at nWidth pixels into the list (nothing without the string parser).
void ParseInto(cStringList& kList, const char* szKey, const cText::sTEXTINFO& kInfo, int nWidth);

} // namespace Lobby
