#pragma once
// A node that shows one child at a time (m_iIndex, -1 for none).
//
// With m_bUpdateOnlyActive (bit 0 of the switch flags) only the active child is updated; a hidden
// child keeps an old serial in m_kChildUpdateSerial and is brought up to date (with the last update
// time) the moment it is culled as the active child or model bounds are refreshed. Any change of
// the children restarts the serial at 1, so every child counts as stale afterwards.
//
// The index is checked against the child array wherever it is used: an index set or loaded beyond
// the children, or naming an empty slot, behaves as "no active child".

#include "engine/main/scene/NiNode.h"

#include <cstdint>
#include <vector>

class NiSwitchNode : public NiNode {
    NI_DECLARE_STREAMABLE(NiSwitchNode)

public:
    static constexpr uint16_t UPDATE_ONLY_ACTIVE_MASK = 0x0001;
    static constexpr uint16_t UPDATE_CONTROLLERS_MASK = 0x0002;  // controllers run in lazy child updates

    NiSwitchNode();

    int GetIndex() const { return m_iIndex; }
    void SetIndex(int index) { m_iIndex = index; }
    NiAVObject* GetActiveChild() const;  // null when the index names no child
    bool GetUpdateOnlyActiveChild() const { return (m_uSwitchFlags & UPDATE_ONLY_ACTIVE_MASK) != 0; }
    void SetUpdateOnlyActiveChild(bool on);
    uint16_t GetSwitchFlags() const { return m_uSwitchFlags; }
    uint32_t GetUpdateSerial() const { return m_uiUpdateSerial; }
    uint32_t GetChildUpdateSerial(unsigned int index) const;  // 0 beyond the array
    // Every child updated while hidden runs UpdateSubtree now (with the last update time).
    void UpdateStaleChildren();

    // --- NiNode operations ---
    void AttachChild(NiAVObject* child, bool useFirstEmptySlot = false) override;
    NiAVObjectPtr DetachChild(NiAVObject* child) override;
    NiAVObjectPtr DetachChildAtIndex(unsigned int index) override;
    NiAVObjectPtr SetChildAt(unsigned int index, NiAVObject* child) override;

    // --- NiAVObject operations ---
    void UpdateSubtree(float time, bool runControllers) override;
    void UpdateSubtreeSelected(float time) override;
    void UpdateSubtreeRigid(float time) override;
    void RunAllControllers(float time) override;
    void UpdateModelBound() override;  // stale children updated first, then the NiNode refresh
    void UpdateWorldBound() override;  // the active child's bound, radius 0 without one
    void OnVisible(NiCullingProcess& culler) override;  // the active child only; own radius not tested

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // flags, index; controllers bit set after
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // NiNode, index, update-only-active bit
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiSwitchNode* copy, NiCloneContext& context);
    // Runs UpdateSubtree on the active child when its serial is stale.
    void BringUpToDate(unsigned int index, NiAVObject* child);
    void AfterDetach();  // the index becomes -1 when it no longer names a child

    uint16_t m_uSwitchFlags = UPDATE_ONLY_ACTIVE_MASK | UPDATE_CONTROLLERS_MASK;
    int m_iIndex = -1;
    float m_fLastUpdateTime = 0.0f;
    uint32_t m_uiUpdateSerial = 1;
    std::vector<uint32_t> m_kChildUpdateSerial;

private:
    template <class Dispatch>
    void UpdateActiveSelected(float time, Dispatch dispatch);
};

using NiSwitchNodePtr = NiPointer<NiSwitchNode>;
