/*
 * Keeps render states in two linked lists and puts them on the device through the manager bound by
 * SetD3DRenderer. SetRenderStates walks both lists and RestoreRenderStates walks the saved one;
 * the applied flag in each node links the two calls, so that a value is saved once per restore.
 * Lists and nodes come from pools shared by the whole process when these exist, and from the heap
 * otherwise. Nodes carry no mark of their origin, so the pools should be created before the first
 * state is set.
 */
#include "engine/dx9/NiD3DRenderStateList.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"

namespace {

NiTObjectPool<NiD3DRenderStateList>* s_pkListPool = nullptr;
NiDX9Renderer* s_pkRenderer = nullptr;
NiDX9RenderStateManager* s_pkRenderState = nullptr;

} // namespace

NiTObjectPool<NiD3DRenderStateList::Node>* NiD3DRenderStateList::ms_pkNodePool = nullptr;

NiD3DRenderStateList::~NiD3DRenderStateList()
{
    RemoveAll();
}

// --- pools and the bound renderer ---

void NiD3DRenderStateList::CreatePools()
{
    // Each pool is checked on its own, so a second call leaves existing pools and the objects
    // handed out from them alone.
    if (!s_pkListPool) {
        s_pkListPool = new NiTObjectPool<NiD3DRenderStateList>(8, NiTObjectPool<NiD3DRenderStateList>::DOUBLING);
    }
    if (!ms_pkNodePool) {
        ms_pkNodePool = new NiTObjectPool<Node>(16, NiTObjectPool<Node>::DOUBLING);
    }
}

void NiD3DRenderStateList::DestroyPools()
{
    // Lists first: clearing them returns their nodes to the node pool.
    delete s_pkListPool;
    s_pkListPool = nullptr;
    delete ms_pkNodePool;
    ms_pkNodePool = nullptr;
}

bool NiD3DRenderStateList::ArePoolsCreated()
{
    // The list pool stands for both, since the two are created and destroyed in the same calls.
    return s_pkListPool != nullptr;
}

NiTObjectPool<NiD3DRenderStateList>* NiD3DRenderStateList::GetListPool()
{
    return s_pkListPool;
}

NiD3DRenderStateList* NiD3DRenderStateList::GetFreeList()
{
    if (!s_pkListPool) {
        return new NiD3DRenderStateList;
    }
    NiD3DRenderStateList* list = s_pkListPool->GetFreeObject();
    // ReturnList reads this flag to choose between the pool and delete; a list made with plain new
    // keeps it false.
    list->m_bPooled = true;
    return list;
}

void NiD3DRenderStateList::ReturnList(NiD3DRenderStateList* list)
{
    if (!list) {
        return;
    }
    if (!list->m_bPooled || !s_pkListPool) {
        delete list;
        return;
    }
    // Emptying the list now frees its nodes for other lists instead of leaving them tied to an
    // idle one.
    list->RemoveAll();
    s_pkListPool->ReleaseObjectOnce(list);
}

void NiD3DRenderStateList::SetD3DRenderer(NiDX9Renderer* renderer)
{
    s_pkRenderer = renderer;
    // The manager is fetched once here. While it is null, SetRenderStates and RestoreRenderStates
    // return without doing anything.
    s_pkRenderState = renderer ? renderer->GetRenderState() : nullptr;
}

NiDX9RenderStateManager* NiD3DRenderStateList::GetRenderStateManager()
{
    return s_pkRenderState;
}

NiD3DRenderStateList::Node* NiD3DRenderStateList::NewNode()
{
    NiTObjectPool<Node>* pool = ms_pkNodePool;
    // A reused node may still hold the links and applied flag of its last use, so it is reset to
    // the defaults before it is handed out.
    Node* node = pool ? pool->GetFreeObject() : new Node;
    *node = Node{};
    return node;
}

void NiD3DRenderStateList::FreeNode(Node* node)
{
    NiTObjectPool<Node>* pool = ms_pkNodePool;
    if (pool) {
        pool->ReleaseObjectOnce(node);
    } else {
        delete node;
    }
}

// --- contents ---

NiD3DRenderStateList::Node* NiD3DRenderStateList::Find(D3DRENDERSTATETYPE state, bool& saved) const
{
    for (Node* node = m_pkPlain; node; node = node->m_pkNext) {
        if (node->m_eState == state) {
            saved = false;
            return node;
        }
    }
    for (Node* node = m_pkSaved; node; node = node->m_pkNext) {
        if (node->m_eState == state) {
            saved = true;
            return node;
        }
    }
    // The saved argument is left untouched when the state is in neither list, so callers must test
    // the result first.
    return nullptr;
}

void NiD3DRenderStateList::Unlink(Node* node, bool saved)
{
    // A reference to the head member, so that removing the first node changes the list itself.
    // With A before B, unlinking A makes B the head and clears B's back link.
    Node*& head = saved ? m_pkSaved : m_pkPlain;
    if (node->m_pkPrev) {
        node->m_pkPrev->m_pkNext = node->m_pkNext;
    } else {
        head = node->m_pkNext;
    }
    if (node->m_pkNext) {
        node->m_pkNext->m_pkPrev = node->m_pkPrev;
    }
    node->m_pkNext = nullptr;
    node->m_pkPrev = nullptr;
    --(saved ? m_uiSavedCount : m_uiPlainCount);
}

void NiD3DRenderStateList::PushFront(Node* node, bool saved)
{
    Node*& head = saved ? m_pkSaved : m_pkPlain;
    node->m_pkPrev = nullptr;
    node->m_pkNext = head;
    if (head) {
        head->m_pkPrev = node;
    }
    head = node;
    ++(saved ? m_uiSavedCount : m_uiPlainCount);
}

void NiD3DRenderStateList::SetRenderState(D3DRENDERSTATETYPE state, DWORD value, bool save)
{
    bool saved = false;
    Node* node = Find(state, saved);
    if (!node) {
        node = NewNode();
        node->m_eState = state;
        node->m_uiValue = value;
        PushFront(node, save);
        return;
    }
    // A change within the same list keeps the applied flag, so the next SetRenderStates writes the
    // new value without saving again.
    node->m_uiValue = value;
    if (saved != save) {
        Unlink(node, saved);
        // A node must enter the saved list unapplied, or the next SetRenderStates would skip
        // saving the previous device value.
        node->m_bApplied = false;
        PushFront(node, save);
    }
}

void NiD3DRenderStateList::RemoveRenderState(D3DRENDERSTATETYPE state)
{
    bool saved = false;
    if (Node* node = Find(state, saved)) {
        Unlink(node, saved);
        FreeNode(node);
    }
}

bool NiD3DRenderStateList::GetRenderState(D3DRENDERSTATETYPE state, DWORD& value, bool& saved) const
{
    const Node* node = Find(state, saved);
    if (!node) {
        return false;
    }
    value = node->m_uiValue;
    return true;
}

// Forgets the states without touching the device; values already applied stay there.
void NiD3DRenderStateList::RemoveAll()
{
    for (bool saved : {false, true}) {
        Node* node = saved ? m_pkSaved : m_pkPlain;
        while (node) {
            // The link is read before the node is freed, because FreeNode may delete it.
            Node* next = node->m_pkNext;
            FreeNode(node);
            node = next;
        }
    }
    m_pkPlain = m_pkSaved = nullptr;
    m_uiPlainCount = m_uiSavedCount = 0;
}

// --- device ---

void NiD3DRenderStateList::SetRenderStates()
{
    NiDX9RenderStateManager* manager = s_pkRenderState;
    if (!manager) {
        return;
    }
    for (Node* node = m_pkPlain; node; node = node->m_pkNext) {
        manager->SetRenderState(node->m_eState, node->m_uiValue);
    }
    for (Node* node = m_pkSaved; node; node = node->m_pkNext) {
        if (node->m_bApplied) {
            // Saved already: only the current value changes, so the restore still finds the
            // value from before the first application.
            manager->SetRenderState(node->m_eState, node->m_uiValue);
        } else {
            manager->SaveAndSetRenderState(node->m_eState, node->m_uiValue);
            node->m_bApplied = true;
        }
    }
}

// Plain states are left as they were set. Clearing the flag makes the next SetRenderStates save
// the device value afresh.
void NiD3DRenderStateList::RestoreRenderStates()
{
    NiDX9RenderStateManager* manager = s_pkRenderState;
    if (!manager) {
        return;
    }
    for (Node* node = m_pkSaved; node; node = node->m_pkNext) {
        manager->RestoreRenderState(node->m_eState);
        node->m_bApplied = false;
    }
}
