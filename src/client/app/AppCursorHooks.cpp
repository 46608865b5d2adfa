/*
 * Draws skill icons for the cursor and counts message boxes from the game's own lists. One static
 * object gives these answers; installing it saves the hooks it replaces, and removal puts them
 * back.
 */
#include "client/app/AppCursorHooks.h"

#include "client/ui/CursorHooks.h"
#include "client/ui/cIcon.h"
#include "client/windows/hud/cMessageBox.h"
#include "client/world/cSkillList.h"

namespace {

class CAppCursorHooks : public UI::CursorHooks
{
public:
    // Owner -1 is the tamer's list, 0-2 the partner of that slot; the skill by entry index or by code.
    bool DrawSkillIcon(int nOwner, int nSkill, bool bById, int x, int y) override
    {
        const cSkillList* pList = GetOwnSkillList(nOwner);
        if (pList == nullptr || g_pIcon == nullptr)
            return false;
        // A code is turned into an entry index first, because GetSkill takes the index.
        const cSkillList::sSKILL* pEntry = pList->GetSkill(bById ? pList->FindSkillCode(nSkill) : nSkill);
        if (pEntry == nullptr)
            return false;
        g_pIcon->RenderSkillCursor(pEntry->pSkill, x, y);
        return true;
    }
    int GetMessageBoxCount() override { return g_MessageBoxList.GetCount(); }
};

CAppCursorHooks s_kHooks;
UI::CursorHooks* s_pReplaced = nullptr;

} // namespace

void InstallCursorHooks()
{
    // Install once per removal: a second call would overwrite the saved hooks.
    s_pReplaced = UI::SetCursorHooks(&s_kHooks);
}

void RemoveCursorHooks()
{
    UI::SetCursorHooks(s_pReplaced);
    s_pReplaced = nullptr;
}
