#pragma once
// A counted reference to a COM object for tests: releases what it holds when it goes or is replaced.

#include <utility>

namespace test {

template <class T>
class ComRef {
public:
    ComRef() = default;
    // Takes over a reference the caller already owns (as Create* functions hand them out).
    static ComRef Adopt(T* object)
    {
        ComRef ref;
        ref.m_pObject = object;
        return ref;
    }
    // Adds a reference of its own.
    static ComRef Share(T* object)
    {
        if (object) {
            object->AddRef();
        }
        return Adopt(object);
    }
    ~ComRef() { Reset(); }
    ComRef(const ComRef& other) : m_pObject(other.m_pObject)
    {
        if (m_pObject) {
            m_pObject->AddRef();
        }
    }
    ComRef(ComRef&& other) noexcept : m_pObject(std::exchange(other.m_pObject, nullptr)) {}
    ComRef& operator=(ComRef other) noexcept
    {
        std::swap(m_pObject, other.m_pObject);
        return *this;
    }

    void Reset()
    {
        if (m_pObject) {
            std::exchange(m_pObject, nullptr)->Release();
        }
    }
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    // For out parameters: releases what is held and hands out the slot.
    T** Out()
    {
        Reset();
        return &m_pObject;
    }

private:
    T* m_pObject = nullptr;
};

} // namespace test
