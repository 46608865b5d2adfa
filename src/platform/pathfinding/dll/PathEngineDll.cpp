// The shipped form of the path finder: "pathengine.dll", whose entry point is its export with ordinal 1
// and whose test hooks are the export with ordinal 2 (pathengine.def). Linked statically: it needs no
// compiler run-time DLL. The .def file alone exports them, so each export is named once.

#include "platform/pathfinding/PathFinding.h"

extern "C" iPathFinder* PathFinderEntry(iErrorHandler* handler)
{
    return GetPathFinder(handler);
}

extern "C" iPathTestHooks* PathFinderTestHooks()
{
    return GetPathFinderTestHooks();
}

static_assert(kPathFinderEntryOrdinal == 1 && kPathFinderTestHooksOrdinal == 2, "pathengine.def numbers them");
