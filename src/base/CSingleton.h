#pragma once
// Base of the program's one-instance classes (the application object, the cursor, the event bus, the
// contents registry, ...). The constructor records the instance and the destructor forgets it, so the
// class's global pointer is valid exactly while the object lives:
//
//     class CCursor : public CSingleton<CCursor> { ... };
//     inline CCursor*& g_pCursor = CSingleton<CCursor>::Slot();
//
// Only one object of a class may exist at a time (checked in debug builds). Main thread only.

#include "base/CNullObject.h"

#include <cassert>

template <class T> class CSingleton : public CNullObject
{
public:
    static T* GetSingletonPtr() { return ms_pSingleton; }
    // The slot the class's global pointer refers to.
    static constexpr T*& Slot() { return ms_pSingleton; }

protected:
    CSingleton()
    {
        assert(ms_pSingleton == nullptr && "a second instance of a singleton class");
        ms_pSingleton = static_cast<T*>(this);
    }
    ~CSingleton() { ms_pSingleton = nullptr; }

    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

private:
    static inline T* ms_pSingleton = nullptr;
};
