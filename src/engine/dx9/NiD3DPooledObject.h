#pragma once
// What the pooled pass objects of the Direct3D 9 renderer share (NiD3DPassStage, NiD3DShaderPass),
// mixed in as NiD3DPooledObject<Derived>: a pool, its lock, a plain reference count and the
// renderer the class works for. Each derived class has its own pool, lock and renderer.
//
// Objects are counted with a plain count (render thread only) and come from a pool that only grows;
// the pool is guarded by its own re-entrant lock, so objects may be made and dropped on loader
// threads. At zero a pooled object is cleared (Derived::Clear, which the derived class lets this
// mixin call) and goes back to the pool, or is forgotten when the pool is gone; any other is deleted.

#include "engine/dx9/NiD3DRendererFields.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiTObjectPool.h"

#include <cstdint>

template <class Derived>
class NiD3DPooledObject {
public:
    // --- the pool and the renderer, one of each per derived class ---
    static void CreatePool();  // blocks of 8, doubling; nothing when there is one
    static void DestroyPool();
    static NiTObjectPool<Derived>* GetPool() { return ms_pkPool; }
    static NiCriticalSection& GetPoolLock() { return ms_kPoolLock; }
    static void SetD3DRenderer(NiDX9Renderer* renderer);  // null at shutdown releases the device
    static NiDX9Renderer* GetD3DRenderer() { return ms_pkRenderer; }

    // --- the count ---
    void IncRefCount() { ++m_uiRefCount; }
    void DecRefCount();  // cleared and back to the pool, or deleted, at zero
    uint32_t GetRefCount() const { return m_uiRefCount; }
    bool IsPooled() const { return m_bPooled; }

protected:
    NiD3DPooledObject() = default;
    ~NiD3DPooledObject() = default;
    NiD3DPooledObject(const NiD3DPooledObject&) = delete;
    NiD3DPooledObject& operator=(const NiD3DPooledObject&) = delete;

    // Out: an object from the pool (one reference, pooled flag set), or a new one without the pool.
    static Derived* CreateNew(Derived*& object);
    static IDirect3DDevice9* GetD3DDevice() { return ms_pkDevice; }  // counted

private:
    void DeleteThis();

    static inline NiTObjectPool<Derived>* ms_pkPool = nullptr;
    static inline NiCriticalSection ms_kPoolLock;
    static inline NiDX9Renderer* ms_pkRenderer = nullptr;
    static inline IDirect3DDevice9* ms_pkDevice = nullptr;

    bool m_bPooled = false;
    uint32_t m_uiRefCount = 0;
};

template <class Derived>
void NiD3DPooledObject<Derived>::CreatePool()
{
    NiCriticalSectionLock lock(ms_kPoolLock);
    if (!ms_pkPool) {
        ms_pkPool = new NiTObjectPool<Derived>(8, NiTObjectPool<Derived>::DOUBLING);
    }
}

template <class Derived>
void NiD3DPooledObject<Derived>::DestroyPool()
{
    NiCriticalSectionLock lock(ms_kPoolLock);
    delete ms_pkPool;
    ms_pkPool = nullptr;
}

template <class Derived>
void NiD3DPooledObject<Derived>::SetD3DRenderer(NiDX9Renderer* renderer)
{
    NiD3DSetRendererFields(renderer, ms_pkDevice, ms_pkRenderer);
}

template <class Derived>
Derived* NiD3DPooledObject<Derived>::CreateNew(Derived*& object)
{
    NiCriticalSectionLock lock(ms_kPoolLock);
    if (ms_pkPool) {
        object = ms_pkPool->GetFreeObject();
        object->m_bPooled = true;
    } else {
        object = new Derived;
    }
    object->IncRefCount();
    return object;
}

template <class Derived>
void NiD3DPooledObject<Derived>::DecRefCount()
{
    if (--m_uiRefCount == 0) {
        DeleteThis();
    }
}

template <class Derived>
void NiD3DPooledObject<Derived>::DeleteThis()
{
    Derived* self = static_cast<Derived*>(this);
    if (!m_bPooled) {
        delete self;
        return;
    }
    self->Clear();
    NiCriticalSectionLock lock(ms_kPoolLock);
    if (ms_pkPool) {
        ms_pkPool->ReleaseObjectOnce(self);
    }
}
