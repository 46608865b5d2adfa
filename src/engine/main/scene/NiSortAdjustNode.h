#pragma once
// A node that switches depth sorting off (mode 1) or back to inherited (mode 0) for the geometry
// culled below it, by setting or clearing that geometry's NoSort flag.

#include "engine/main/scene/NiNode.h"

#include <cstdint>

class NiSortAdjustNode : public NiNode {
    NI_DECLARE_STREAMABLE(NiSortAdjustNode)

public:
    enum SortingMode : int32_t { SORTING_INHERIT = 0, SORTING_OFF = 1 };

    NiSortAdjustNode() = default;

    SortingMode GetSortingMode() const { return m_eSortingMode; }
    void SetSortingMode(SortingMode mode) { m_eSortingMode = mode; }

    void OnVisible(NiCullingProcess& culler) override;

    NiObject* CreateClone(NiCloneContext& context) override;
    // Mode (values above 1 read as 0); files before 20.0.0.4 follow it with an unused link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;

protected:
    void CopyMembers(NiSortAdjustNode* copy, NiCloneContext& context);

    SortingMode m_eSortingMode = SORTING_INHERIT;
};

using NiSortAdjustNodePtr = NiPointer<NiSortAdjustNode>;
