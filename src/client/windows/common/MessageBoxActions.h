#pragma once
// What an answered message box does, by its code: the OK table and the Cancel table (each a list of rows,
// a row being the codes it serves and its action), and the steps the rows are made of. A code without a
// row in the table that applies runs cMessageBox::FinishAction. Codes whose action drives a window of
// another group get their row when that window's operation exists. Main thread only.
//
// Files: MessageBoxOkRows.cpp (the OK table), MessageBoxCancelRows.cpp (the Cancel table),
// MessageBoxItemNotice.cpp (20029's answer), MessageBoxActionKit.cpp (the steps),
// cMessageBox_actions.cpp (the dispatch and FinishAction).

#include <array>
#include <cstdint>
#include <span>
#include <string>

class cCliGame;
class cMessageBox;
class CsC_AvObject;

namespace MessageBoxActions {

// One row of a box table: a fixed list of codes and the step their answer runs (every row has one).
// The tables are constant data of this library, looked up by code; nothing installs rows from outside.
using BoxStep = void (*)(cMessageBox& kBox);
struct sROW
{
    std::array<int, 5> aCodes{};  // the codes the row serves; 0 ends the list
    BoxStep Run;
};

std::span<const sROW> OkRows();
std::span<const sROW> CancelRows();
// The row of the code in the table, or null.
const sROW* FindRow(std::span<const sROW> kRows, int nCode);

// --- the records the rows fire their game events with ---
struct sFLAG_VALUE  // events 103 and 139: {byte, value}
{
    uint8_t bFlag = 0;
    int32_t nValue = 0;
};
struct sTEXT_VALUE  // event 400: {the box's text, value}
{
    const wchar_t* szText = nullptr;
    int32_t nValue = 0;
};
struct sDECK_FLAG  // event 150: {value, byte}
{
    int32_t nValue = 0;
    uint8_t bFlag = 0;
};

// The answer to an item notice (20029), the same for OK and Cancel: V1 says what (1 remove the item, 2
// or 3 mark its time as over), V2 the container (0 inventory, 1 equipment, 4 the chips; 2 and 9 are
// handed on as events 58 and 59), V3 the index. A container or index the player data lacks changes
// nothing: both come from the server.
void RemoveOrMarkItem(cMessageBox& kBox);

// --- the steps the rows share ---
// Posts the quit message (the main loop then ends the program).
void Quit();
// Fires the recommendation request's answer (event 76) with the box's result (int32): both the OK and the
// Cancel row of box 30492 run it, as the box has left the list by then.
void AnswerRecommendRequest(cMessageBox& kBox);
// Prints the code; the new box when the printing opened one, else null.
cMessageBox* Print(int nCode, void* pArgument = nullptr);
// The game-server client, or null without a connection.
cCliGame* Game();
// A pending server request of the kind with the values named (cData_ServerSync::AddWait).
void Wait(int nKind, void* pA = nullptr, void* pB = nullptr, void* pC = nullptr);
// An item position waits for the server, or no longer does.
void Lock(int nPos);
void Unlock(int nPos);
// The use request of the item at the position by the target (packet 3901); nothing without a connection.
void UseItem(int nTarget, int nPos);
bool IsShown(int nWindowType);
// Closes the window (sub id 0) when the window manager has one.
void CloseWindow(int nWindowType);
CsC_AvObject* PlayerTamer();
CsC_AvObject* PlayerPartner();
int PlayerTamerID();  // 0 without the tamer
// The edition logs in on its own page (the client quits where it would go back to the login).
bool UsesOwnLoginPage();
// The edition's web addresses 1 to 3 (its shop, news and second shop pages); "" when unset.
const wchar_t* WebAddress(int nIndex);
// The edition's home page; "" when unset.
const wchar_t* HomePage();
// The address of the edition's home site (scheme and host of its home page) with the path; "" when
// the edition has no home page.
std::wstring HomeSiteAddress(const wchar_t* szPath);
// Hands a non-empty address to the shell's launch routine with the program's name.
void OpenPage(const wchar_t* szProgram, const wchar_t* szAddress);

} // namespace MessageBoxActions
