/*
 * Forwards the world library's requests to the world marks, the game interface, the talk scene and
 * the capsule pop-up. These come and go independently of the hooks, so a request whose target is
 * absent is mostly dropped or answered with null. The hook object holds no state of its own; the
 * only thing remembered here is the set of hooks that the install displaced.
 */
#include "client/app/AppWorldHooks.h"

#include "client/app/cWorldMarks.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/cBGSprite.h"
#include "client/world/WorldHooks.h"
#include "client/world/cTalkScene.h"

namespace {

// The application's answers to the world library: the world marks, while they exist.
class CAppWorldHooks : public sWORLD_HOOKS
{
public:
    // Deletion is the one request that is not dropped when the world marks are absent: the base
    // class's version gets the object instead.
    void DeleteObject(CsC_AvObject* pObject) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->DeleteObject(pObject);
        else
            sWORLD_HOOKS::DeleteObject(pObject);
    }
    void ReleaseObject(CsC_AvObject* pObject) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->ReleaseObject(pObject);
    }
    void AddFigure(const NiPoint3& kPos, float fHeading, float fAniTime, int32_t nKind) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->AddFigure(kPos, fHeading, fAniTime, nKind);
    }
    void SetTarget(CsC_AvObject* pTarget, bool bShowMark) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->SetTarget(pTarget, bShowMark);
    }
    // Null does not prove that nothing is targeted, since it is also the answer while the world
    // marks do not exist.
    CsC_AvObject* GetTarget() override { return g_pWorldMarks != nullptr ? g_pWorldMarks->GetTarget() : nullptr; }
    cCharImage* GetPortrait(uint32_t nModelID) override
    {
        return g_pWorldMarks != nullptr ? g_pWorldMarks->GetPortrait(nModelID) : nullptr;
    }
    void ReleasePortrait(cCharImage* pImage) override
    {
        // The world marks take the address of a pointer, and here that is the address of this
        // function's own parameter. Anything written through it stays local, so the caller's
        // pointer is not cleared and has to be given up by the caller.
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->ReleasePortrait(&pImage);
    }
    void AddMonsterGate(const NiPoint3& kPos, float fSize, CsC_AvObject* pObject) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->AddGateEffect(kPos, fSize, pObject);
    }
    void AddDeadMonster(CsC_AvObject* pMonster) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->QueueDeadMonster(pMonster);
    }
    void ShowMovePoint(const NiPoint3& kPos) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->ShowMovePoint(kPos.x, kPos.y, kPos.z);
    }
    void HideMovePoint() override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->HideMovePoint();
    }
    // A static call, so g_pGameIF is not tested here as it is in the two closing calls below.
    bool IsTradeShown() override { return cGameInterface::IsShowWindowSafe(cGameInterface::WT_TRADE); }
    // The reward box's capsule pop-up (window 84 in its capsule mode) shows the item.
    void ShowRewardSpriteItem(uint32_t nItemID) override
    {
        // If no pop-up is found in capsule mode, the item ID is dropped and a pop-up opened later
        // will not receive it.
        if (cBGSprite* pSprite = cBGSprite::Find(cBGSprite::MODE_CAPSULE))
            pSprite->SetItemID(nItemID);
    }
    void PlayQuestScene(int32_t nSceneID) override
    {
        if (g_pTalkScene != nullptr)
            g_pTalkScene->Start(nSceneID);
    }

    // --- the player's partner ---
    void CloseTargetWindow() override
    {
        if (g_pGameIF != nullptr)
            g_pGameIF->CloseWindow(cGameInterface::WT_TARGET);
    }
    void ClosePartnerStatus() override
    {
        // Closes the window only if it is showing, whereas CloseTargetWindow closes without asking
        // first.
        if (g_pGameIF != nullptr && g_pGameIF->IsShowWindow(kPartnerStatusWindow))
            g_pGameIF->CloseWindow(kPartnerStatusWindow);
    }

private:
    static constexpr int kPartnerStatusWindow = 53;
};

CAppWorldHooks s_kHooks;
sWORLD_HOOKS* s_pReplaced = nullptr;

} // namespace

void InstallWorldHooks()
{
    // The displaced hooks are held in a single slot, so each install needs its own removal before
    // the next one.
    s_pReplaced = SetWorldHooks(&s_kHooks);
}

void RemoveWorldHooks()
{
    SetWorldHooks(s_pReplaced);
    s_pReplaced = nullptr;
}
