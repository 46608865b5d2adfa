#pragma once
// The read-and-apply view of the warehouse content (content id 8) for code that stands below the
// windows: the player data manager holds one. The content implements IWareHouseQuery; the adapter binds
// only the content whose identity is 8 and, until it is bound, answers 0 or null to everything.

class IUIContentBase;

// What the warehouse content answers through the adapter.
class IWareHouseQuery
{
public:
    virtual int GetWarehouseSize() const = 0;      // slots of the warehouse (positions 2000+)
    virtual int GetShareWarehouseSize() const = 0; // slots of the account-shared warehouse (9000+)

protected:
    ~IWareHouseQuery() = default;
};

class AdaptWareHouse
{
public:
    AdaptWareHouse() = default;
    virtual ~AdaptWareHouse() = default;

    // Binds a content whose identity is 8 and that answers the warehouse queries; false (the binding
    // unchanged) for anything else, null included.
    bool SetContents(IUIContentBase* pContents);
    IWareHouseQuery* GetContents() const { return m_pContents; }

    int GetWarehouseSize() const;
    int GetShareWarehouseSize() const;

private:
    IWareHouseQuery* m_pContents = nullptr; // not owned; the registry keeps contents for the whole run
};
