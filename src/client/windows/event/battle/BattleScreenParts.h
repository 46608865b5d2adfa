#pragma once
// What the battle registration and result screens share: they are laid out in real screen pixels (the
// current screen size, read when they are built), their buttons are 162 x 42 with one 42-pixel texture
// cell per look, no click sound and a label in font size 19, both show the same two bands over the room,
// and their mouse checks ask where the cursor is.

#include "client/ui/UITypes.h"
#include "client/ui/cText.h"

#include <cstdint>
#include <string>

class ContentsStream;
class CUSTOMDATA;
class cGridListBox;
class cButton;
class cScriptUI;
class cWindow;

namespace battle_screen {

constexpr int kButtonWidth = 162;
constexpr int kButtonHeight = 42;
constexpr int kLabelSize = 19;
constexpr int kBandHeight = 128;
constexpr int kClicked = 4; // a button's mouse pass after a completed click

// The current screen size in pixels.
CsPoint ScreenSize();
// The cursor's screen point; (-1, -1) without a cursor.
CsPoint CursorPos();
// Whether the control's rectangle holds the cursor.
bool IsCursorOver(const cWindow* pControl);
// A record in the engine's first font with the colour and alignment; the text of the UI text key when given.
void InitText(cText::sTEXTINFO& kInfo, int nSize, const char* pcKey = nullptr, uint32_t uAlign = cText::ALIGN_LEFT,
              float r = 1.0f, float g = 1.0f, float b = 1.0f);
// A labelled button at (x, y) of the owner with the texture and the label of the UI text key.
cButton* AddLabelButton(cScriptUI& kOwner, int x, int y, const char* pcTexture, const char* pcKey);
// A 57 x 64 mode arrow at (x, y) of the owner, pointing left or right.
cButton* AddArrow(cScriptUI& kOwner, int x, int y, bool bLeft);
// The top band (W x 128 at the top) and the bottom band (1920 x 128, centred at the bottom).
void AddBands(cScriptUI& kOwner, const CsPoint& kScreen);
// The registration step a notification carries; false (nothing read) when fewer than 4 bytes remain.
bool ReadStep(ContentsStream& kStream, int32_t& nStep);
// Whether the cursor is over the grid; then the grid's mouse pass runs and pData is the user data of the
// cell under the cursor (null for none).
bool CheckGrid(cGridListBox* pGrid, const CUSTOMDATA*& pData);
// The item tooltip of the item at the cursor (nothing without the tooltip manager).
void ShowItemTooltip(uint32_t nItemID);
// The text tooltip at the cursor (nothing without the tooltip manager).
void ShowTextTooltip(const std::wstring& strText);
// The button's mouse pass answered a completed click (null: no).
bool WasClicked(cButton* pButton);

} // namespace battle_screen
