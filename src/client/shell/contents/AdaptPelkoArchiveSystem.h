#pragma once
// The read-only view of the partner archive content (content id 39) for code that stands below the
// windows: the player data manager holds one. The content implements IPelkoArchiveQuery; the adapter
// binds only the content whose identity is 39 and, until it is bound, answers 0.

class IUIContentBase;

// What the partner archive content answers through the adapter.
class IPelkoArchiveQuery
{
public:
    virtual int GetOpenedSlotCount() const = 0; // storage slots the player has opened

protected:
    ~IPelkoArchiveQuery() = default;
};

class AdaptPelkoArchiveSystem
{
public:
    AdaptPelkoArchiveSystem() = default;
    virtual ~AdaptPelkoArchiveSystem() = default;

    // Binds a content whose identity is 39 and that answers the archive queries; false (the binding
    // unchanged) for anything else, null included.
    bool SetContents(IUIContentBase* pContents);
    IPelkoArchiveQuery* GetContents() const { return m_pContents; }

    int GetOpenedSlotCount() const;

private:
    IPelkoArchiveQuery* m_pContents = nullptr; // not owned
};
