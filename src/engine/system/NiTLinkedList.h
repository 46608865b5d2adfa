#pragma once
// Doubly linked lists whose nodes come from the shared node pool.
//
// T is one word: a raw pointer, or a counted reference (NiPointer<X>) for a list that holds
// references (storing adds one, removing hands it out). Positions (NiTListIterator) stay valid
// until their node is removed. Not locked: a list belongs to one thread at a time.

#include "engine/system/NiMemObject.h"
#include "engine/system/NiNodePool.h"

#include <cassert>
#include <new>
#include <utility>

template <class T>
struct NiTListItem {
    NiTListItem* m_pkNext = nullptr;
    NiTListItem* m_pkPrev = nullptr;
    T m_element{};
};

using NiTListIterator = void*;

template <class T>
class NiTLinkedList : public NiMemObject {
public:
    using Item = NiTListItem<T>;
    static_assert(sizeof(Item) <= 3 * sizeof(void*), "pool nodes hold three words");

    NiTLinkedList() = default;
    virtual ~NiTLinkedList() { RemoveAll(); }
    NiTLinkedList(const NiTLinkedList&) = delete;
    NiTLinkedList& operator=(const NiTLinkedList&) = delete;

    unsigned int GetSize() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }

    NiTListIterator AddHead(const T& element);   // returns the old head's position
    NiTListIterator AddTail(const T& element);   // returns the new node's position
    NiTListIterator PushBack(const T& element);  // AddTail, returning the old tail's position
    T RemoveHead();                              // empty T when the list is empty
    T RemoveTail();
    // Removes the node at `pos` and moves `pos` to its successor (null after the tail).
    T RemovePos(NiTListIterator& pos);
    // Removes the first node from the head holding an identical element; returns the element, or
    // the argument itself when nothing matched (the list is then unchanged).
    T Remove(const T& element);
    void RemoveAll();

    NiTListIterator GetHeadPos() const { return m_pkHead; }
    NiTListIterator GetTailPos() const { return m_pkTail; }
    NiTListIterator GetNextPos(NiTListIterator pos) const { return static_cast<Item*>(pos)->m_pkNext; }
    NiTListIterator GetPrevPos(NiTListIterator pos) const { return static_cast<Item*>(pos)->m_pkPrev; }
    const T& GetHead() const { assert(m_pkHead); return m_pkHead->m_element; }
    const T& GetTail() const { assert(m_pkTail); return m_pkTail->m_element; }
    const T& Get(NiTListIterator pos) const { return static_cast<Item*>(pos)->m_element; }
    // The element at `pos`, moving `pos` on to the next node.
    const T& GetNext(NiTListIterator& pos) const;
    NiTListIterator FindPos(const T& element, NiTListIterator start = nullptr) const;

protected:
    virtual Item* AllocateItem();
    virtual void FreeItem(Item* item);

    Item* m_pkHead = nullptr;
    Item* m_pkTail = nullptr;
    unsigned int m_uiCount = 0;
};

// The entry count of a list that an object may or may not have (a member held by pointer): 0 when
// the list is absent.
template <class T>
unsigned int NiOptionalListCount(const NiTLinkedList<T>* list)
{
    return list ? list->GetSize() : 0;
}

// --- implementation ------------------------------------------------------------------------------

template <class T>
typename NiTLinkedList<T>::Item* NiTLinkedList<T>::AllocateItem()
{
    void* node = NiNodePool::TakeNode();
    if (!node) {
        throw NiBadAlloc();
    }
    return ::new (node) Item();
}

template <class T>
void NiTLinkedList<T>::FreeItem(Item* item)
{
    item->~Item();
    NiNodePool::GiveNode(item);
}

template <class T>
NiTListIterator NiTLinkedList<T>::AddHead(const T& element)
{
    Item* item = AllocateItem();
    item->m_element = element;
    Item* oldHead = m_pkHead;
    item->m_pkNext = oldHead;
    if (oldHead) {
        oldHead->m_pkPrev = item;
    } else {
        m_pkTail = item;
    }
    m_pkHead = item;
    ++m_uiCount;
    return oldHead;
}

template <class T>
NiTListIterator NiTLinkedList<T>::AddTail(const T& element)
{
    Item* item = AllocateItem();
    item->m_element = element;
    Item* oldTail = m_pkTail;
    item->m_pkPrev = oldTail;
    if (oldTail) {
        oldTail->m_pkNext = item;
    } else {
        m_pkHead = item;
    }
    m_pkTail = item;
    ++m_uiCount;
    return item;
}

template <class T>
NiTListIterator NiTLinkedList<T>::PushBack(const T& element)
{
    NiTListIterator oldTail = m_pkTail;
    AddTail(element);
    return oldTail;
}

template <class T>
T NiTLinkedList<T>::RemoveHead()
{
    Item* item = m_pkHead;
    if (!item) {
        return T();
    }
    m_pkHead = item->m_pkNext;
    if (m_pkHead) {
        m_pkHead->m_pkPrev = nullptr;
    } else {
        m_pkTail = nullptr;
    }
    T element = std::move(item->m_element);
    FreeItem(item);
    --m_uiCount;
    return element;
}

template <class T>
T NiTLinkedList<T>::RemoveTail()
{
    Item* item = m_pkTail;
    if (!item) {
        return T();
    }
    m_pkTail = item->m_pkPrev;
    if (m_pkTail) {
        m_pkTail->m_pkNext = nullptr;
    } else {
        m_pkHead = nullptr;
    }
    T element = std::move(item->m_element);
    FreeItem(item);
    --m_uiCount;
    return element;
}

template <class T>
T NiTLinkedList<T>::RemovePos(NiTListIterator& pos)
{
    Item* item = static_cast<Item*>(pos);
    if (!item) {
        return T();
    }
    if (item == m_pkHead) {
        pos = item->m_pkNext;
        return RemoveHead();
    }
    if (item == m_pkTail) {
        pos = nullptr;
        return RemoveTail();
    }
    item->m_pkPrev->m_pkNext = item->m_pkNext;
    item->m_pkNext->m_pkPrev = item->m_pkPrev;
    pos = item->m_pkNext;
    T element = std::move(item->m_element);
    FreeItem(item);
    --m_uiCount;
    return element;
}

template <class T>
T NiTLinkedList<T>::Remove(const T& element)
{
    NiTListIterator pos = FindPos(element);
    return pos ? RemovePos(pos) : element;
}

template <class T>
void NiTLinkedList<T>::RemoveAll()
{
    Item* item = m_pkHead;
    while (item) {
        Item* next = item->m_pkNext;
        FreeItem(item);
        item = next;
    }
    m_pkHead = nullptr;
    m_pkTail = nullptr;
    m_uiCount = 0;
}

template <class T>
const T& NiTLinkedList<T>::GetNext(NiTListIterator& pos) const
{
    Item* item = static_cast<Item*>(pos);
    pos = item->m_pkNext;
    return item->m_element;
}

template <class T>
NiTListIterator NiTLinkedList<T>::FindPos(const T& element, NiTListIterator start) const
{
    for (Item* item = start ? static_cast<Item*>(start) : m_pkHead; item; item = item->m_pkNext) {
        if (item->m_element == element) {
            return item;
        }
    }
    return nullptr;
}
