#pragma once
// The program's growable arrays of pointers (cPtrArray) and of bytes (cByteArray). Elements are kept
// in a malloc'd buffer; Add grows it when full. A new array allocates nothing; its first Add makes a
// one-element buffer and switches to doubling. RemoveAll frees the buffer and forgets the grow step, so
// the next Add starts over at one element.
//
// When the buffer cannot be grown, the array keeps its old buffer and elements and the new element is
// not added (Add returns false).

#include <cstdint>
#include <cstdlib>

namespace UI {

template <class T> class cGrowArray
{
public:
    static constexpr int32_t GROW_ADD = 0;     // capacity += step
    static constexpr int32_t GROW_DOUBLE = 1;  // capacity *= 2 (the step when empty)

    explicit cGrowArray(int32_t nGrowMode = GROW_ADD, int32_t nGrowStep = 0)
        : m_nGrowStep(nGrowStep), m_nGrowMode(nGrowMode)
    {
    }
    ~cGrowArray() { std::free(m_pBuffer); }

    cGrowArray(const cGrowArray&) = delete;
    cGrowArray& operator=(const cGrowArray&) = delete;

    // Appends; false (nothing changed) when the buffer could not grow.
    bool Add(T value)
    {
        if (m_nCount == m_nCapacity) {
            if (m_nGrowStep == 0) {
                T* const pFirst = static_cast<T*>(std::malloc(sizeof(T)));
                if (pFirst == nullptr)
                    return false;
                std::free(m_pBuffer);
                m_pBuffer = pFirst;
                m_nGrowStep = 1;
                m_nGrowMode = GROW_DOUBLE;
                m_nCount = 0;
                m_nCapacity = 1;
            } else if (!Grow()) {
                return false;
            }
        }
        m_pBuffer[m_nCount++] = value;
        return true;
    }
    // Raises the capacity by the grow mode; false (buffer and capacity kept) when the memory is not there.
    bool Grow()
    {
        int64_t nNew = m_nGrowMode == GROW_ADD ? int64_t{m_nCapacity} + m_nGrowStep
                       : m_nCapacity == 0      ? int64_t{m_nGrowStep}
                                               : int64_t{m_nCapacity} * 2;
        if (nNew <= m_nCapacity || nNew > INT32_MAX / static_cast<int64_t>(sizeof(T)))
            return false;
        T* const pNew = static_cast<T*>(std::realloc(m_pBuffer, static_cast<size_t>(nNew) * sizeof(T)));
        if (pNew == nullptr)
            return false;
        m_pBuffer = pNew;
        m_nCapacity = static_cast<int32_t>(nNew);
        return true;
    }
    // Frees the buffer (when there is one) and sets step, capacity and count to 0.
    void RemoveAll()
    {
        if (m_nCapacity == 0)
            return;
        std::free(m_pBuffer);
        m_pBuffer = nullptr;
        m_nGrowStep = 0;
        m_nCapacity = 0;
        m_nCount = 0;
    }

    // Count 0; the buffer, its capacity and the step stay for the next entries.
    void Empty() { m_nCount = 0; }

    // Removes element i (later elements move up by one); nothing for an index out of range.
    void RemoveAt(int32_t i)
    {
        if (i < 0 || i >= m_nCount)
            return;
        for (int32_t j = i; j + 1 < m_nCount; ++j)
            m_pBuffer[j] = m_pBuffer[j + 1];
        --m_nCount;
    }

    int32_t GetSize() const { return m_nCount; }
    int32_t GetCapacity() const { return m_nCapacity; }
    int32_t GetGrowStep() const { return m_nGrowStep; }
    int32_t GetGrowMode() const { return m_nGrowMode; }
    // No range check: callers test the index against GetSize.
    T& operator[](int32_t i) { return m_pBuffer[i]; }
    const T& operator[](int32_t i) const { return m_pBuffer[i]; }
    T* GetData() { return m_pBuffer; }

private:
    int32_t m_nCount = 0;
    int32_t m_nCapacity = 0;
    int32_t m_nGrowStep;  // 0: nothing allocated yet
    int32_t m_nGrowMode;
    T* m_pBuffer = nullptr;
};

} // namespace UI

// Elements of pointer size (the program stores 32-bit values and object pointers in it).
class cPtrArray : public UI::cGrowArray<void*>
{
public:
    using cGrowArray::cGrowArray;
    template <class U> U* GetAt(int32_t i) const { return static_cast<U*>((*this)[i]); }
};

class cByteArray : public UI::cGrowArray<uint8_t>
{
public:
    using cGrowArray::cGrowArray;
};
