/*
 * Supplies the cursor's fallback behaviour, where moving the system pointer is the one default
 * that acts and the others do nothing or answer null or false, and keeps the current hooks object
 * in one file-local seam.
 */
#include "client/ui/CursorHooks.h"

#include "base/InstalledSeam.h"

#include <windows.h>

namespace UI {

void CursorHooks::PlaceSystemCursor(int x, int y)
{
    // SetCursorPos takes screen coordinates, so a point in client pixels has to be converted
    // before it gets here.
    SetCursorPos(x, y);
}

const cItemData* CursorHooks::GetSlotItem(int /*nKind*/, int /*nHeldId*/)
{
    return nullptr;
}

bool CursorHooks::DescribeItem(uint32_t /*uItemType*/, const wchar_t*& /*pcName*/, int& /*nGrade*/)
{
    // The name and grade are left untouched, so read them only after a true answer.
    return false;
}

void CursorHooks::DropInventoryItem(int /*nIndex*/, int /*nCount*/) {}

bool CursorHooks::UseItem(int /*nPosition*/)
{
    return false;
}

void CursorHooks::MoveToEmptySlot(int /*nPosition*/) {}

ICursorWarehouse* CursorHooks::CreateWarehouseView()
{
    return nullptr;
}

bool CursorHooks::DescribeTarget(const void* /*pObject*/, sCURSOR_TARGET& /*kOut*/)
{
    return false;
}

bool CursorHooks::DrawSkillIcon(int /*nOwner*/, int /*nSkill*/, bool /*bById*/, int /*x*/, int /*y*/)
{
    return false;
}

void CursorHooks::DrawPicture(int /*nPicture*/, int /*x*/, int /*y*/) {}

namespace {
InstalledSeam<CursorHooks> s_kCursorHooks;
}

CursorHooks& GetCursorHooks()
{
    return s_kCursorHooks.Get();
}

CursorHooks* SetCursorHooks(CursorHooks* pHooks)
{
    return s_kCursorHooks.Set(pHooks);
}

} // namespace UI
