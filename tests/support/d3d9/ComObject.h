#pragma once
// The IUnknown part every Direct3D 9 double shares: an interlocked count that starts at 1 (the
// creator's reference) and deletes the object at 0, and QueryInterface for the implemented interface,
// the listed base interfaces and IUnknown.

#include <unknwn.h>

#include <atomic>

namespace test {

template <class Interface, class... Bases>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object) {
            return E_POINTER;
        }
        if (riid == __uuidof(Interface) || ((riid == __uuidof(Bases)) || ...) || riid == __uuidof(IUnknown)) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    ULONG GetRefCount() const { return m_refs.load(); }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> m_refs{1};
};

} // namespace test
