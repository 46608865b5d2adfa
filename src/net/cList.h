#pragma once
// A lock-protected first-in-first-out queue of pointers that recycles its own nodes: a node that leaves
// the queue goes to a spare list and is reused by the next push, so a steady stream allocates nothing.
// The frame assembler queues its frames in a cList<cPacket*, cLock>.
//
// Safe for one producer and one consumer on different threads (every operation takes the queue's lock).
// The queue never owns its values: pop and clear hand them back or drop them untouched.

#include "net/NetLog.h"
#include "net/cLock.h"

// Count checks written to the error log (code page 949, as the log has always been written).
namespace cListText {
inline constexpr char kCountNotZeroAtPush[] = "cnt : %d 0\xC0\xCC\xBE\xEE\xBE\xDF\xC7\xD4";          // "... 0이어야함"
inline constexpr char kCountNegativeAtPush[] = "cnt : %d 0\xBA\xB8\xB4\xD9 \xC4\xBF\xBE\xDF\xC7\xD4";  // "... 0보다 커야함"
inline constexpr char kCountNegativeAfterPop[] = "cnt(%d) 0\xBA\xB8\xB4\xD9 \xC4\xBF\xBE\xDF\xC7\xD4";
inline constexpr char kCountNotZeroAfterClear[] = "cnt(%d) 0\xC0\xCC\xBE\xEE\xBE\xDF\xC7\xD4";
} // namespace cListText

template <typename T, typename L = cLock>
class cList : public L
{
public:
    explicit cList(int spareNodes = 0);
    ~cList() override;

    cList(const cList&) = delete;
    cList& operator=(const cList&) = delete;

    void push(T value);     // appends behind the newest element
    T pop();                // the oldest element, or a null value when the queue is empty
    int GetCount();
    void clear();           // drops every queued element (the values are not touched)

private:
    struct Node
    {
        T value;
        Node* older;        // towards the front
        Node* newer;        // towards the back; also links the spare nodes
    };

    Node* TakeSpare();
    void GiveSpare(Node* node);

    Node* m_pSpare = nullptr;
    Node* m_pFront = nullptr; // oldest element, the next to pop
    Node* m_pBack = nullptr;  // newest element
    int m_iCount = 0;
};

template <typename T, typename L>
cList<T, L>::cList(int spareNodes)
{
    for (int i = 0; i < spareNodes; ++i)
        GiveSpare(new Node{T{}, nullptr, nullptr});
}

template <typename T, typename L>
cList<T, L>::~cList()
{
    clear();
    while (m_pSpare != nullptr) {
        Node* next = m_pSpare->newer;
        delete m_pSpare;
        m_pSpare = next;
    }
}

template <typename T, typename L>
typename cList<T, L>::Node* cList<T, L>::TakeSpare()
{
    if (m_pSpare == nullptr)
        return new Node{T{}, nullptr, nullptr};
    Node* node = m_pSpare;
    m_pSpare = node->newer;
    return node;
}

template <typename T, typename L>
void cList<T, L>::GiveSpare(Node* node)
{
    node->value = T{};
    node->older = nullptr;
    node->newer = m_pSpare;
    m_pSpare = node;
}

template <typename T, typename L>
void cList<T, L>::push(T value)
{
    cLockGuard guard(this);
    Node* node = TakeSpare();
    node->value = value;
    node->newer = nullptr;
    node->older = m_pBack;
    if (m_pBack == nullptr) {
        if (m_iCount != 0)
            NET_LOG_ERROR("cList::push", cListText::kCountNotZeroAtPush, m_iCount);
        m_pFront = node;
    } else {
        m_pBack->newer = node;
    }
    m_pBack = node;
    if (m_iCount < 0)
        NET_LOG_ERROR("cList::push", cListText::kCountNegativeAtPush, m_iCount);
    ++m_iCount;
}

template <typename T, typename L>
T cList<T, L>::pop()
{
    cLockGuard guard(this);
    Node* node = m_pFront;
    if (node == nullptr) {
        if (m_iCount != 0) {
            NET_LOG_ERROR("cList::pop", "cnt(%d) must be zero", m_iCount);
            m_iCount = 0;
        }
        return T{};
    }
    m_pFront = node->newer;
    if (m_pFront == nullptr)
        m_pBack = nullptr;
    else
        m_pFront->older = nullptr;
    T value = node->value;
    GiveSpare(node);
    --m_iCount;
    if (m_iCount < 0)
        NET_LOG_ERROR("cList::pop", cListText::kCountNegativeAfterPop, m_iCount);
    return value;
}

template <typename T, typename L>
int cList<T, L>::GetCount()
{
    cLockGuard guard(this);
    return m_iCount;
}

template <typename T, typename L>
void cList<T, L>::clear()
{
    cLockGuard guard(this);
    while (m_pFront != nullptr) {
        Node* next = m_pFront->newer;
        GiveSpare(m_pFront);
        m_pFront = next;
        --m_iCount;
    }
    m_pBack = nullptr;
    if (m_iCount != 0)
        NET_LOG_ERROR("cList::clear", cListText::kCountNotZeroAfterClear, m_iCount);
}
