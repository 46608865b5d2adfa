#pragma once
// The shared shape of the world engine's scene walks: every node (children in index order, null slots
// skipped) and every triangle geometry under a root; and a typed property look-up.

#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/geometry/NiTriBasedGeom.h"

namespace nsCSGBFUNC {

template <class FnNode, class FnGeometry>
void ForEachTriGeometry(NiAVObject* pObject, FnNode&& fnNode, FnGeometry&& fnGeometry)
{
    if (pObject == nullptr)
        return;
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        fnNode(pNode);
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            ForEachTriGeometry(pNode->GetAt(i), fnNode, fnGeometry);
        return;
    }
    if (auto* pGeometry = NiTypeCastTo<NiTriBasedGeom>(pObject))
        fnGeometry(pGeometry);
}

template <class FnGeometry> void ForEachTriGeometry(NiAVObject* pObject, FnGeometry&& fnGeometry)
{
    ForEachTriGeometry(pObject, [](NiNode*) {}, fnGeometry);
}

template <class T> T* PropertyOf(const NiAVObject* pObject, int nType)
{
    return static_cast<T*>(pObject->GetPropertyByType(nType));
}

} // namespace nsCSGBFUNC
