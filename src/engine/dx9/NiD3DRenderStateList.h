#pragma once
// The render states a shader pass sets: a plain list (written through the render-state manager's
// cache) and a saved list (written with the previous value kept, and put back by
// RestoreRenderStates once the pass has drawn). A state lives in at most one of the two lists.
//
// Lists and their nodes come from pools that only grow (CreatePools / DestroyPools at library
// start-up and shutdown); the pools are not locked, so lists are built and applied on the render
// thread only.
//
// TRAP: a saved state applied again before its restore keeps the value saved by the first
// application, so the restore always returns to the value from before the pass.

#include "engine/system/NiMemObject.h"
#include "engine/system/NiTObjectPool.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9Renderer;
class NiDX9RenderStateManager;

class NiD3DRenderStateList : public NiMemObject {
public:
    NiD3DRenderStateList() = default;
    ~NiD3DRenderStateList();  // the nodes go back to their pool
    NiD3DRenderStateList(const NiD3DRenderStateList&) = delete;
    NiD3DRenderStateList& operator=(const NiD3DRenderStateList&) = delete;

    // --- pools and the bound renderer ---
    static void CreatePools();
    static void DestroyPools();  // frees every block; lists still held become invalid
    static bool ArePoolsCreated();
    // A list from the pool (pooled flag set), or a new one when the pools do not exist.
    static NiD3DRenderStateList* GetFreeList();
    // A pooled list is cleared and goes back to its pool; any other list is deleted.
    static void ReturnList(NiD3DRenderStateList* list);
    static NiTObjectPool<NiD3DRenderStateList>* GetListPool();
    static void SetD3DRenderer(NiDX9Renderer* renderer);  // null at shutdown
    static NiDX9RenderStateManager* GetRenderStateManager();

    // --- contents ---
    // Updates the state's node, moving it to the head of the other list when `save` differs.
    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value, bool save);
    void RemoveRenderState(D3DRENDERSTATETYPE state);
    bool GetRenderState(D3DRENDERSTATETYPE state, DWORD& value, bool& saved) const;  // false when absent
    void RemoveAll();
    uint32_t GetPlainCount() const { return m_uiPlainCount; }
    uint32_t GetSavedCount() const { return m_uiSavedCount; }
    bool IsPooled() const { return m_bPooled; }

    // --- device ---
    void SetRenderStates();      // plain states cached; saved states with the previous value kept
    void RestoreRenderStates();  // the saved states' previous values back where they differ

private:
    struct Node {
        D3DRENDERSTATETYPE m_eState = D3DRS_FORCE_DWORD;
        DWORD m_uiValue = 0;
        Node* m_pkNext = nullptr;
        Node* m_pkPrev = nullptr;
        bool m_bApplied = false;  // a saved state set on the device and not yet restored
    };

    static NiTObjectPool<Node>* ms_pkNodePool;

    Node* Find(D3DRENDERSTATETYPE state, bool& saved) const;
    void Unlink(Node* node, bool saved);
    void PushFront(Node* node, bool saved);
    static Node* NewNode();
    static void FreeNode(Node* node);

    bool m_bPooled = false;
    uint32_t m_uiPlainCount = 0;
    Node* m_pkPlain = nullptr;
    uint32_t m_uiSavedCount = 0;
    Node* m_pkSaved = nullptr;
};
