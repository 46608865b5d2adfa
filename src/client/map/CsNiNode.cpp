/*
 * Clones a CsNiNode as its own class and registers that class by name for the NIF stream.
 */
#include "client/map/CsNiNode.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(CsNiNode, NiNode);

NiObject* CsNiNode::CreateClone(NiCloneContext& context)
{
    auto* pCopy = new CsNiNode();
    CopyMembers(pCopy, context);
    return pCopy;
}

void RegisterCsNiNode()
{
    NifStream::RegisterStreamableClass("CsNiNode", &CsNiNode::CreateObject);
}
