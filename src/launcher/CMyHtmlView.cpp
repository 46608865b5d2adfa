/*
 * Answers the browser's host flag query with a request for no scroll bars.
 */
#include "launcher/CMyHtmlView.h"

#include <windows.h>
#include <mshtmhst.h>

static_assert(DOCHOSTUIFLAG_SCROLL_NO == 0x8, "the browser's host flag for no scroll bars");

DWORD CMyHtmlView::GetHostFlags() const
{
    return DOCHOSTUIFLAG_SCROLL_NO;
}
