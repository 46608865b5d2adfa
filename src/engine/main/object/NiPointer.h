#pragma once
// The engine's smart pointer: holds one reference to a NiRefObject (or nothing). Every member or
// container slot that keeps an engine object alive is one; a raw pointer parameter only borrows.

#include <cstddef>
#include <utility>

template <class T>
class NiPointer {
public:
    NiPointer(T* object = nullptr) : m_pObject(object) { AddRef(); }
    NiPointer(const NiPointer& other) : m_pObject(other.m_pObject) { AddRef(); }
    template <class U>
    NiPointer(const NiPointer<U>& other) : m_pObject(other.Get()) { AddRef(); }
    NiPointer(NiPointer&& other) noexcept : m_pObject(other.m_pObject) { other.m_pObject = nullptr; }
    ~NiPointer() { Release(); }

    // Assigning the object already held changes nothing. The new object gains its reference before
    // the old one is released, so an object kept alive only by the old one survives the swap.
    NiPointer& operator=(T* object)
    {
        if (object != m_pObject) {
            T* old = m_pObject;
            m_pObject = object;
            AddRef();
            if (old) {
                old->DecRefCount();
            }
        }
        return *this;
    }
    NiPointer& operator=(const NiPointer& other) { return *this = other.m_pObject; }
    template <class U>
    NiPointer& operator=(const NiPointer<U>& other) { T* object = other.Get(); return *this = object; }
    NiPointer& operator=(NiPointer&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_pObject = std::exchange(other.m_pObject, nullptr);
        }
        return *this;
    }

    T* Get() const { return m_pObject; }
    operator T*() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    T* operator->() const { return m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

private:
    void AddRef()
    {
        if (m_pObject) {
            m_pObject->IncRefCount();
        }
    }
    void Release()
    {
        if (m_pObject) {
            T* old = m_pObject;
            m_pObject = nullptr;
            old->DecRefCount();
        }
    }

    T* m_pObject;
};

// Declares `NameRefPtr`-style aliases: NiSmartPointer(NiNode) gives NiNodePtr.
#define NiSmartPointer(classname) \
    class classname;              \
    using classname##Ptr = NiPointer<classname>
