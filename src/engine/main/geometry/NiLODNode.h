#pragma once
// A switch node whose active child is chosen each time it is culled, by its LOD data. A level
// beyond the children (or naming an empty slot) steps down to the nearest lower child; -1 draws
// nothing.

#include "engine/main/geometry/NiLODData.h"
#include "engine/main/scene/NiSwitchNode.h"

class NiLODNode : public NiSwitchNode {
    NI_DECLARE_STREAMABLE(NiLODNode)

public:
    NiLODNode();  // index 0, LOD active

    NiLODData* GetLODData() const { return m_spLODData; }
    void SetLODData(NiLODData* data) { m_spLODData = data; }
    bool GetLODActive() const { return m_bLODActive; }
    void SetLODActive(bool active) { m_bLODActive = active; }

    void UpdateWorldData() override;  // the world transform, then the data's world values
    void OnVisible(NiCullingProcess& culler) override;

    NiObject* CreateClone(NiCloneContext& context) override;  // the data's Duplicate
    void LoadFromStream(NifStream& stream) override;  // LOD data link
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiLODNode* copy, NiCloneContext& context);

    NiLODDataPtr m_spLODData;
    bool m_bLODActive = true;
};

using NiLODNodePtr = NiPointer<NiLODNode>;
