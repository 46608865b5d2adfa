#include "client/app/AppWindowsHooks.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/formula/GameFormula.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/windows/WindowsHooks.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/world/CCharMng.h"
#include "client/world/CDataMng.h"
#include "client/world/FindObjectByUID16.h"
#include "client/world/cCharacterSeam.h"

#include <windows.h>

#include <cstdint>

namespace {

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

CAppWindowsHooks s_kWindows;
sWINDOWS_HOOKS* s_pReplacedWindows = nullptr;

} // namespace

void InstallWindowsHooks()
{
    s_pReplacedWindows = SetWindowsHooks(&s_kWindows);
}

void RemoveWindowsHooks()
{
    SetWindowsHooks(s_pReplacedWindows);
    s_pReplacedWindows = nullptr;
}
