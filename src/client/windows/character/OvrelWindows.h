#pragma once
// The egg scan (58) and egg sale (57) windows: their registration with the window factory and the bag's
// item takers (called from RegisterCharacterWindows), and what the application hands them from the seams
// it answers (the scan's and the sale's answers, the refused item use, the portable items opening them)
// and the message boxes' confirmations. Each call finds the window through the window manager and does
// nothing when it is not shown (ClearOvrelScanNpc: when it does not exist).

void RegisterOvrelWindows();

// The server accepted a scan (3922's answer, before its results): the scan window works again.
void EndOvrelScanWait();
// After the scan's results: the scan window runs the next scan or goes idle.
void ContinueOvrelScan();
// The server answered the sale (3923): the sale window works again and goes idle.
void FinishOvrelSale();
// An item use refused for the scan (refusal 13): the scan window serves no NPC any more.
void ClearOvrelScanNpc();
// The scan window (the portable scanner confirmed) opens for the tamer's place (x, y).
void OpenOvrelScanAt(float fX, float fY);
// A portable item opened the window of the type (57 or 58): beside the main bag when asked, serving the
// tamer's place (x, y) when one is given. False for another type or a window not shown.
bool PlaceOvrelWindowByItem(int nWindowType, bool bBesideBag, const float* pTamerPlace);
// The OK of boxes 20079 and 20080 (the scan window) and 20081 (the sale window): back to idle.
void IdleOvrelScan();
void IdleOvrelSale();
