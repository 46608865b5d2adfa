/*
 * Supplies the base path finder's answers, which place, find and move nothing, and the cleanup of
 * the agent record. The record frees its handles through the path finder the world returns at that
 * moment.
 */
#include "client/object/CsC_PathFinder.h"

#include "client/object/CsC_World.h"

CsPath::~CsPath()
{
    DestroyAll();
}

void CsPath::DestroyPath()
{
    if (pPath != nullptr)
        CsC_GetWorld().GetPathFinder().DestroyPath(pPath);
    pPath = nullptr;
}

void CsPath::DestroyAll()
{
    // The path goes before its agent. Both handles end up null, so the destructor running after an
    // explicit call destroys nothing twice.
    DestroyPath();
    if (pAgent != nullptr)
        CsC_GetWorld().GetPathFinder().DestroyAgent(pAgent);
    pAgent = nullptr;
    pShape = nullptr;
}

CsPathAgent* CsC_PathFinder::PlaceAgent(CsPath& kRecord, float, float)
{
    // Overwrites the handles without destroying them, so callers run DestroyAll first, as
    // CsC_PathProp::Init and ResetPath do.
    kRecord.pAgent = nullptr;
    kRecord.pShape = nullptr;
    return nullptr;
}

bool CsC_PathFinder::IsMovablePosition(CsPath&, float, float) { return false; }
bool CsC_PathFinder::CanMoveTo(CsPath&, float, float) { return false; }
bool CsC_PathFinder::FirstCollision(CsPath&, float, float, int32_t&, int32_t&) { return false; }
bool CsC_PathFinder::FindPath(CsPath&, float, float) { return false; }
CsPathRoute* CsC_PathFinder::FindPathRaw(CsPath&, float, float) { return nullptr; }

bool CsC_PathFinder::AdvanceAlongPath(CsPath&, float, float&, float&, float&, float&, float, bool)
{
    return false;
}

int32_t CsC_PathFinder::GetPointCount(const CsPathRoute*) { return 0; }
bool CsC_PathFinder::GetPoint(const CsPathRoute*, int32_t, int32_t&, int32_t&) { return false; }
float CsC_PathFinder::GetRemainingLength(const CsPathRoute*) { return 0.0f; }
void CsC_PathFinder::DestroyPath(CsPathRoute*) {}
void CsC_PathFinder::DestroyAgent(CsPathAgent*) {}
