#include "client/app/AppWindowsHooks.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/MessageHooks.h"
#include "client/shell/formula/GameFormula.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/WindowsHooks.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/hud/MessageBoxValues.h"
#include "client/windows/hud/MessagePrint.h"
#include "client/windows/hud/cMessageBox.h"
#include "client/world/CCharMng.h"
#include "client/world/CDataMng.h"
#include "client/world/FindObjectByUID16.h"
#include "client/world/cCharacterSeam.h"

#include <windows.h>

#include <cstdint>

namespace {

class CAppMessageHooks : public MessageHooks
{
public:
    int PrintMessage(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5) override
    {
        return PrintMessageEntry(nCode, P1, P2, P3, P4, P5);
    }
    bool CloseMessageBox(int nCode, bool bRunCancel) override { return g_MessageBoxList.CloseBox(nCode, bRunCancel); }
    bool IsMessageBoxOpen(int nCode) override { return g_MessageBoxList.IsOpen(nCode); }
    bool IsWindowManagerCreated() override { return g_pGameIF != nullptr; }
    // The newest box keeps the values for its answer (V1, V2, V3).
    void SetMessageBoxValues(const int32_t* pValues, int nCount) override { KeepValuesInNewestBox(pValues, nCount); }
};

class CAppWindowsHooks : public sWINDOWS_HOOKS
{
public:
    bool IsPlayerBusy() override { return g_pDataMng != nullptr && g_pDataMng->IsBusy(); }
    bool GetTamerDistanceTo(int nObjectId, float& fDistance) override
    {
        if (nObjectId <= 0 || nObjectId > UINT16_MAX || g_pCharMng == nullptr)
            return false;
        const CsC_AvObject* pTamer = g_pCharMng->GetMyTamer();
        const CsC_AvObject* pObject = FindObjectByUID16(static_cast<uint16_t>(nObjectId));
        if (pTamer == nullptr || pObject == nullptr)
            return false;
        fDistance = GameFormula::GetDistance2D(pTamer, pObject);
        return true;
    }
    void ClosePartnerDeletePrompt() override { CloseTamerDeleteDialog(); }
    void PostQuit() override { PostQuitMessage(0); }
    void AddTamerTableEffect(const char* szName) override
    {
        CsC_AvObject* pTamer = GetCharacterSeam().GetPlayerTamer();
        if (CsC_EffectProp* pEffects = pTamer != nullptr ? pTamer->GetEffectProp() : nullptr)
            pEffects->AddTableEffect(szName);
    }
    // This game has no media player: the sound manager answers that no video plays.
    bool PumpMediaEvents() override { return g_pSoundMgr != nullptr && g_pSoundMgr->PollMovie(); }
    void StopMediaPlayback() override
    {
        if (g_pSoundMgr != nullptr && g_pSoundMgr->IsMoviePlaying())
            g_pSoundMgr->StopMovie();
    }
};

CAppMessageHooks s_kMessages;
CAppWindowsHooks s_kWindows;
MessageHooks* s_pReplacedMessages = nullptr;
sWINDOWS_HOOKS* s_pReplacedWindows = nullptr;

} // namespace

void InstallWindowsHooks()
{
    s_pReplacedMessages = SetMessageHooks(&s_kMessages);
    s_pReplacedWindows = SetWindowsHooks(&s_kWindows);
}

void RemoveWindowsHooks()
{
    SetWindowsHooks(s_pReplacedWindows);
    SetMessageHooks(s_pReplacedMessages);
    s_pReplacedWindows = nullptr;
    s_pReplacedMessages = nullptr;
}
