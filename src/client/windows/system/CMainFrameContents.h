#pragma once
// Content 40: the model of the tamer's X values (the X-gauge with its maximum, the crystals with their
// maximum) and of the extra quick-slot bar's place. It takes the server's reports (game events 389 and
// 392), keeps them in the player tamer's stat block, opens and closes the X-gauge window (type 7) with
// them, prints the answers to the charge and use requests (390, 391) and passes the extra bar's
// switch (393) on. Its handlers live as long as the content.
//
// The values are the server's: crystal counts are 16-bit; the window limits what it shows to its five
// cells. A null payload, or a report while the player has no tamer or no stat block, changes nothing.

#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>

class CTamerUser;

class CMainFrameContents : public IUIContentSubject<CMainFrameContents>
{
public:
    static constexpr int kContentsID = CONTENTS_MAIN_FRAME;
    // Notifications; their streams: (16-bit crystals, 32-bit gauge), (16-bit max crystals, 32-bit max
    // gauge), (one byte: the extra quick-slot bar is shown).
    enum eNOTIFY : int { NOTIFY_VALUES = 0, NOTIFY_MAX = 1, NOTIFY_EXTRA_BAR = 2 };

    CMainFrameContents();   // registers the handlers of 389 to 393
    ~CMainFrameContents() override;  // removes them

    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem* /*pRegistry*/) override { return true; }
    void Update(float /*fFrameTime*/) override {}
    void OnRouterEvent(const int& /*nRouterID*/) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    // --- the game events ---
    void OnValues(void* pPayload);       // 389: gauge and crystal count
    void OnMaximum(void* pPayload);      // 392: max gauge and max crystals; opens or closes window 7
    void OnChargeResult(void* pPayload); // 390: a non-zero code is printed
    void OnUseResult(void* pPayload);    // 391: the same
    void OnExtraBar(void* pPayload);     // 393: the byte passed on

    // The player's tamer when it has its stat block, else null.
    static CTamerUser* PlayerTamer();

private:
    static void PrintResult(void* pPayload);
    // The partner's slot states again and the quick evolution bar re-set.
    static void RefreshPartner();
};
