#pragma once
// The item table: the definition of every item by id and the item side tables (type names, sub-category
// values and texts, time (cooldown) groups, ranks, attribute data, exchanges, accessory options and
// enchants, crafting recipes by NPC, and the XAI data of the items that fit the tamer's XAI slot).
//
// File "ItemList.bin" in the bin folder, thirteen sections in this order:
//   1 items             plain, sINFO keyed by the int32 id at offset 0
//   2 type names        plain, sTYPE_NAME keyed by the uint16 at offset 0
//   3 time groups       plain, sTIME_GROUP_RECORD keyed by the int32 at offset 0
//   4 sub-category values   pairs (int32 id, int32 value)
//   5 sub-category texts    keyed: int32 id, then a 64-unit wide text
//   6 ranks             keyed: int32 key, then sRANK
//   7, 8 attribute data of kinds 0 and 1: int32 count, then count int32 values kept under their
//        position (the workbook keys them by a column of its own)
//   9 exchanges         keyed: int32 key, then sEXCHANGE
//   10 accessory options    keyed: int32 key, then sACCESSORY_OPTION
//   11 accessory enchants   keyed: int32 key, then sACCESSORY_ENCHANT
//   12 crafting recipes (CsItemMng_make.cpp)
//   13 XAI data (CsItemMng_xai.cpp)
// In sections 1 to 11 a key met again takes the later record; the crafting section merges repeated keys
// and the XAI data keeps the first entry of a code.
//
// Items are looked up with FindRecord on GetItemMap(). The file records are declared in
// CsItemMng_records.h.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CsItemMng : public CsTableBase {
public:
    struct sINFO;               // an item (1592 bytes)
    struct sTYPE_NAME;          // the name of an item type (66 bytes)
    struct sTIME_GROUP_RECORD;  // a time group as stored (16 bytes)
    struct sCOOLDOWN;           // a time group's cooldown state
    struct sTIME_GROUP;         // a time group: its record and its cooldown state
    struct sRANK;               // an item rank (4 bytes)
    struct sSUB_CATEGORY_TEXT;  // a sub-category text as stored (128 bytes)
    struct sEXCHANGE;           // an item exchange (40 bytes)
    struct sACCESSORY_OPTION;   // an accessory's options (200 bytes)
    struct sACCESSORY_ENCHANT;  // an accessory's enchant settings (8 bytes)
    struct sXAI_RECORD;         // an XAI entry as stored (9 bytes)

    // What an item costs in the tamer's XAI slot.
    struct sXAI_INFO {
        int32_t nGauge;
        uint8_t nCrystal;
    };

    // Crafting recipes, by NPC, category and sub-category. Each level owns the next.
    struct sMAKE_MATERIAL {
        int32_t nItemId;
        int32_t nCount;
    };
    struct sMAKE_ITEM {
        static constexpr int kMaxMaterials = 10;

        int32_t nRecipeId;         // sent with a crafting request
        int32_t nResultItemId;
        int32_t nResultCount;
        int32_t nPrice;            // money per crafted unit
        std::vector<sMAKE_MATERIAL> vMaterial; // at most kMaxMaterials, in column order
    };
    struct sMAKE_SUBGROUP {
        int32_t nId;
        std::wstring kName;
        std::vector<sMAKE_ITEM> vItem; // in file order
    };
    struct sMAKE_GROUP {
        int32_t nId;
        std::wstring kName;
        std::map<int32_t, sMAKE_SUBGROUP> mapSubGroup;
    };
    struct sMAKE_NPC {
        int32_t nNpcId;
        std::map<int32_t, sMAKE_GROUP> mapGroup;
    };

    // Item id to item; FindRecord on it finds an item by id.
    const CsRecordMap<sINFO>& GetItemMap() const { return m_mapItem; }
    // True when the id is an item of the table.
    bool HasItem(int32_t nItemId) const;
    // The first item in id order of the type and subtype; null when the table has none.
    const sINFO* FindFirstOfType(int32_t nType, int32_t nSubType) const;

    // The display name of an item type; null when the type has none.
    const wchar_t* GetTypeName(uint32_t nTypeId) const;
    // The label of an NPC store tab (the items' store tab number, 999 the buy-back tab). No table names
    // the tabs, so a tab reads as its number; stores label their tabs only through here.
    std::wstring GetTabName(uint32_t nTab) const;

    // The value of a sub-category; 0 when it has none.
    int32_t GetSubCategoryInfo(int32_t nSubCategoryId) const;
    // GetSubCategoryInfo of class × 100 + sub-class.
    int32_t GetSubCategoryInfoByClass(int32_t nClass, int32_t nSubClass) const;
    // The text of a sub-category; null when it has none.
    const wchar_t* GetSubCategoryText(int32_t nSubCategoryId) const;

    // The rank value of a key; 0 when the key has none.
    uint16_t GetItemRank(int32_t nKey) const;
    // Rank key to rank; FindRecord on it tells an absent key from a rank of value 0.
    const CsRecordMap<sRANK>& GetRankMap() const { return m_mapRank; }

    // Time groups. The cooldown state they carry is updated by the item-use code, so these hand out
    // writable records (main thread only).
    bool HasTimeGroup(int32_t nGroupId) const;
    // The group of the id; null when absent (the lookup never adds an entry).
    sTIME_GROUP* GetTimeGroupEntry(int32_t nGroupId);
    // The cooldown state of the item's time group; null when the item has none (id 0) or its group is
    // not in the table.
    sCOOLDOWN* GetTimeGroup(const sINFO& kItem);

    // The first exchange, in key order, whose first value (offset 0) and second value (offset 8) match.
    const sEXCHANGE* FindExchange(int32_t nFirst, int32_t nSecond) const;
    // Exchange key to exchange.
    const CsRecordMap<sEXCHANGE>& GetExchangeMap() const { return m_mapExchange; }

    // The attribute value of kind 0 or 1 under a key (the position in its file section); null when absent.
    const int32_t* FindAttributeData(int32_t nKind, int32_t nKey) const;

    // Accessory id to options, and to enchant settings.
    const CsRecordMap<sACCESSORY_OPTION>& GetAccessoryOptionMap() const { return m_mapAccessoryOption; }
    const CsRecordMap<sACCESSORY_ENCHANT>& GetAccessoryEnchantMap() const { return m_mapAccessoryEnchant; }

    // The crafting recipes that an NPC offers; null when it offers none.
    const sMAKE_NPC* FindMakeNpc(int32_t nNpcId) const;

    // The XAI entry of an item code; null when the item does not fit the XAI slot.
    const sXAI_INFO* FindXaiInfo(uint32_t nItemCode) const;

    // How many items a box item gives. Neither the item file nor its workbook keeps a box's contents,
    // so every box reads as giving none; the item use's free-slot check asks here and nowhere else.
    int32_t GetBoxItemCount(int32_t /*nItemId*/) const { return 0; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "ItemList.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;

private:
    static constexpr int kAttributeKinds = 2;

    // Sections 1 to 11 (CsItemMng_read.cpp).
    bool _ReadItemSections(CsTableReader& kReader);
    // Section 12, the crafting recipes (CsItemMng_make.cpp).
    bool _LoadMakeBin(CsTableReader& kReader);
    // Section 13, the XAI data (CsItemMng_xai.cpp).
    bool ReadXaiBin(CsTableReader& kReader);
    // Stores one XAI entry; a code already present keeps its entry and the duplicate is reported.
    void _AddXaiInfo(uint32_t nItemCode, int32_t nGauge, uint8_t nCrystal);

    // Workbook mode (CsItemMng_workbook.cpp), in this order: the time groups, the items of
    // "QV_Item_List" and of "QV_QuestItem_List", the type names and sub-categories, ranks, attribute
    // data, exchanges, accessory options and enchants; then the crafting recipes and the XAI data. A
    // missing workbook shows its box once per sheet and skips it. Always true.
    bool _LoadExcel() override;
    void _LoadTimeGroupExcel(const char* szPath);
    void _LoadItemExcel(const char* szPath);
    void _LoadTypeNameExcel(const char* szPath);
    void _LoadSubCategoryExcel(const char* szPath);
    void _LoadRankExcel(const char* szPath);
    void _LoadAttributeExcel(const char* szPath);
    void _LoadExchangeExcel(const char* szPath);
    void _LoadAccessoryOptionExcel(const char* szPath);
    void _LoadAccessoryEnchantExcel(const char* szPath);
    // Sheet "Item_Make" of the item workbook (CsItemMng_make.cpp).
    void _LoadMakeExcel();
    // Sheet "XAI_Data" of the workbook (CsItemMng_xai.cpp); its box when the sheet does not open.
    void ReadXaiData(const char* szPath);

    CsRecordMap<sINFO> m_mapItem;
    CsRecordMap<sTYPE_NAME> m_mapTypeName;
    CsRecordMap<sTIME_GROUP> m_mapTimeGroup;
    std::map<int32_t, int32_t> m_mapSubCategoryInfo;
    std::map<int32_t, std::wstring> m_mapSubCategoryText;
    CsRecordMap<sRANK> m_mapRank;
    std::map<int32_t, int32_t> m_mapAttributeData[kAttributeKinds];
    CsRecordMap<sEXCHANGE> m_mapExchange;
    CsRecordMap<sACCESSORY_OPTION> m_mapAccessoryOption;
    CsRecordMap<sACCESSORY_ENCHANT> m_mapAccessoryEnchant;
    std::map<int32_t, sMAKE_NPC> m_mapMakeNpc;
    std::map<uint32_t, sXAI_INFO> m_mapXai;
};

extern CsItemMng* g_pItemMng;

#include "client/table/CsItemMng_records.h"
