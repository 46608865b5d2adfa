/*
 * Supplies the fallback behaviour of the cursor's host: placing the system cursor does real work,
 * while the queries answer null or false and the actions do nothing. Calls go through
 * GetCursorHost, so an installed implementation replaces only the operations it overrides and
 * inherits the rest from here.
 */
#include "client/ui/ICursorHost.h"

#include "base/InstalledSeam.h"

#include <windows.h>

namespace UI {

void ICursorHost::PlaceSystemCursor(int x, int y)
{
    SetCursorPos(x, y);
}

const cItemData* ICursorHost::GetSlotItem(int /*nKind*/, int /*nHeldId*/)
{
    return nullptr;
}

// Neither output is written, so a caller may read the name and grade only after true.
bool ICursorHost::DescribeItem(uint32_t /*uItemType*/, const wchar_t*& /*pcName*/, int& /*nGrade*/)
{
    return false;
}

void ICursorHost::DropInventoryItem(int /*nIndex*/, int /*nCount*/) {}

bool ICursorHost::UseItem(int /*nPosition*/)
{
    return false;
}

void ICursorHost::MoveToEmptySlot(int /*nPosition*/) {}

ICursorWarehouse* ICursorHost::CreateWarehouseView()
{
    return nullptr;
}

bool ICursorHost::DescribeTarget(const void* /*pObject*/, sCURSOR_TARGET& /*kOut*/)
{
    return false;
}

bool ICursorHost::DrawSkillIcon(int /*nOwner*/, int /*nSkill*/, bool /*bById*/, int /*x*/, int /*y*/)
{
    return false;
}

void ICursorHost::DrawPicture(int /*nPicture*/, int /*x*/, int /*y*/) {}

namespace {
InstalledSeam<ICursorHost> s_kCursorHost;
}

ICursorHost& GetCursorHost()
{
    return s_kCursorHost.Get();
}

ICursorHost* SetCursorHost(ICursorHost* pHooks)
{
    return s_kCursorHost.Set(pHooks);
}

} // namespace UI
