#pragma once
// The object layer's node holder over a node object: what the layer asks of a holder, answered by
// CsNodeObj (a clear is a release, a draw goes through the sort list, the actor flag collects skinned
// geometry first, recorded flags are the saved flag words, named shaders by the skinned/other split,
// the masked draw at the outline distance).

#include "client/map/CGeometry.h"
#include "client/map/CsNodeObj.h"
#include "client/object/CsC_NodeHolder.h"

class CsNodeHolder : public CsC_NodeHolder
{
public:
    void Clear() override { m_kNode.Release(); }
    void Render() override { m_kNode.RenderSorted(); }
    void SetNode(NiNode* pRoot, uint32_t dwGeomOption, bool bActor) override
    {
        m_kNode.Release();
        m_kNode.SetNode(pRoot, static_cast<int32_t>(dwGeomOption), bActor);
    }
    void ApplyShaders() override { m_kNode.ApplyShaders(); }
    void ApplyOptionFlags(NiNode* pRoot, uint32_t dwOptionFlags, float fTime) override
    {
        m_kNode.ApplyOptionFlags(pRoot, dwOptionFlags, fTime);
    }
    void Recollect(uint32_t dwGeomOption) override { m_kNode.Recollect(static_cast<int32_t>(dwGeomOption)); }
    void RecordEntryFlags() override { m_kNode.SaveFlags(); }
    void SetNamedShaders(const char* szSkinned, const char* szOther) override
    {
        m_kNode.SetShadersByName(szSkinned, szOther);
    }
    void RenderMasked(uint32_t dwMask) override { m_kNode.RenderExceptOutlined(dwMask); }
    NiNode* GetRoot() const override { return m_kNode.GetNode(); }
    int32_t GetEntryCount() const override { return m_kNode.GetEntryCount(); }
    CsC_GeomEntry* GetEntry(int32_t nIndex) const override { return m_kNode.GetEntry(nIndex); }

    CsNodeObj& GetNodeObj() { return m_kNode; }

private:
    CsNodeObj m_kNode;
};
