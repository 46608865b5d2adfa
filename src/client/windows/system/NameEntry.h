#pragma once
// What the naming dialog (cCreateName) and the tamer summon window (cTamerSummon) share: the name box
// (built, given the keyboard focus, released), the name typed into it, the comparisons their name rules
// make, the busy check and stopping the player before a request. Main thread only.

#include <memory>
#include <string>

class cBaseWindow;
class cEditBox;
class cWindow;

namespace NameEntry {

constexpr int kMsgLength = 10021;     // a name's length is outside its limits
constexpr int kMsgForbidden = 10029;  // a forbidden word or a character of another class
constexpr int kMsgBusy = 30024;
constexpr int kMinLength = 3;
constexpr int kMaxLength = 12;

// The name box at (13, 46) on the background, 150 x 21, in the second font (9 points) with its caret;
// nLimit characters (0: the edit box's default). It takes the focus from any other box (whose text is
// cleared), the chat input is asked to close and the input method closes its candidate list after each
// composition while the box lives.
std::unique_ptr<cEditBox> MakeNameBox(cWindow* pBackground, int nLimit);
// Releases the box's focus (its text cleared when it had it) and ends the candidate-list rule.
void ReleaseNameBox(std::unique_ptr<cEditBox>& pBox);
// The operations the naming dialog and the summon window share: a shown window closes (with its sound)
// once another box took the focus; drawing and the device reset take the script, then the box.
void Update(cBaseWindow& kWindow, const cEditBox* pBox);
void Render(cBaseWindow& kWindow, cEditBox* pBox);
void ResetDevice(cBaseWindow& kWindow, cEditBox* pBox);

// The text the input method holds for the focused box.
std::wstring TypedName();
// Names compare without regard to letter case.
bool IsSameName(const std::wstring& strName, const wchar_t* szOther);
// The player's tamer's name ("" without the tamer).
std::wstring OwnTamerName();
// The forbidden-word table refuses the text (nothing is refused without the table).
bool IsForbidden(const std::wstring& strName);
// A text rule's result (eINPUT_TEXT_RESULT) spoken: 10021 for a length outside the rule, 10029 for a
// character of another class; true when accepted (another result refuses silently).
bool SpeakTextRule(int nResult);
// The 3-12 character rule over ASCII letters, numerals and the underscore, spoken.
bool CheckNameText(const std::wstring& strName);
// Refuses, spoken, the player's own tamer name (nOwnNameCode) and a forbidden word (10029).
bool RefuseOwnOrForbidden(const std::wstring& strName, int nOwnNameCode);

// Refused (30024) while an NPC window is shown (only when bNpcWindows), the player's partner fights, a
// partner skill request waits for the server or a message box is open.
bool IsBusy(bool bNpcWindows);
// The same test without a word to the player: an NPC window, a fighting partner, a pending partner
// skill request or an open message box occupies the player (unlike IsPlayerDataBusy, the player data's
// own request flags).
bool IsPlayerOccupied(bool bNpcWindows);
// The tamer forgets its target, and the tamer and its partner stop where they stand.
void StopPlayer();

} // namespace NameEntry
