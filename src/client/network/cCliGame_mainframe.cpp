// The announcement banner, door actors, the rank reward board, the main frame, the neon display and the
// server relocation: senders of the board and main-frame contents and the handlers that hand their data
// on as game events.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/MainFramePayloads.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"

#include "base/MultiByteCut.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <string>
#include <vector>

namespace {

// Used for both the conversion and the cut in BannerName. The two must agree, or the cut would
// look for character borders in the wrong encoding.
constexpr unsigned int kWireCodePage = 949;

// The announcement kinds and the banner's text areas (bytes with the ending zero).
enum eGlobalKind : int16_t {
    // These values arrive on the wire as the first field of 16006 and are passed on unchanged to
    // the banner window, so they cannot be renumbered on the client alone.
    GLOBAL_LEVEL_UP = 1,
    GLOBAL_BLESS = 1605,
    GLOBAL_REGEN_APPEARED = 1606,
    GLOBAL_REGEN_DEFEATED = 1609,
};
// Leaves 63 bytes of text before the ending zero. It sizes the receive buffers and also limits the
// names taken from the tables.
constexpr size_t kBannerTextBytes = 64;
constexpr size_t kBlessSecondBytes = 33;

// The least bytes of a board row (rank, two empty texts, value; x and y with 16023).
constexpr int kBoardRowLeast = 7;
// A lower bound, not a row's real size: x and y add two bytes to the seven, and texts that are not
// empty make a row longer.
constexpr int kBoardRowXYLeast = 9;
constexpr int kBoardValueSize = 2;

// A table name in code page 949, cut to whole characters of the banner's area.
std::string BannerName(const wchar_t* szName)
{
    // Stays empty for a null name, so callers can pass the result straight to Announce.
    std::string kName;
    if (szName == nullptr)
        return kName;
    ToNarrowString(szName, kName, kWireCodePage);
    // A code page 949 character can take two bytes, and a plain cut could leave half of one at the
    // end. Forty two-byte characters are 80 bytes; the limit of 63 falls inside the 32nd, so 31
    // characters or 62 bytes remain.
    kName.resize(WholeCharacterPrefix(kName.data(), kName.size(), kBannerTextBytes - 1, kWireCodePage));
    return kName;
}

// An unloaded table or an unknown id gives an empty text, not a failure, so the announcement still
// goes out with the name left blank.
std::string ItemName(uint32_t nItemID)
{
    const CsItemMng::sINFO* pItem = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
    return pItem != nullptr ? BannerName(pItem->szName) : std::string();
}

// Follows the same rule as ItemName: an empty text when the table or the record is missing.
std::string CreatureName(uint32_t nCreatureID)
{
    const CsPelkoMng::sINFO* pCreature =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nCreatureID) : nullptr;
    return pCreature != nullptr ? BannerName(pCreature->szName) : std::string();
}

// Returns null both when the table is not loaded and when it lacks the id. The caller has to test
// it, unlike the name helpers above, which turn a missing record into an empty text.
const CsMonsterMng::sINFO* FindMonster(uint32_t nMonsterID)
{
    return g_pMonsterMng != nullptr ? g_pMonsterMng->FindMonster(static_cast<int32_t>(nMonsterID)) : nullptr;
}

// Texts a kind does not use are passed as empty strings, not as null. The pointers handed to the
// window belong to strings that may be temporaries of the calling line, so they are valid only
// during the call.
void Announce(int32_t nKind, const std::string& kText1, const std::string& kText2 = {},
              const std::string& kText3 = {}, const std::string& kText4 = {})
{
    net::GetGameWindows().AddGlobalMessage(nKind, kText1.c_str(), kText2.c_str(), kText3.c_str(), kText4.c_str());
}

// A board's rows: a count byte, then the rows (x and y with bWithXY). False for a short frame or a count
// the frame cannot hold.
bool ReadBoardRows(cPacket& kPacket, const char* szFunction, bool bWithXY, std::vector<net::sRANK_BOARD_ROW>& kRows)
{
    uint8_t nCount = 0;
    // Checking the count before the resize keeps a bad count from allocating rows the frame cannot
    // fill. Since the check uses the least row size, it can pass for rows with long texts that do
    // not fit; that is why the reads in the loop are tested again.
    if (!net::ReadFields(kPacket, szFunction, nCount) ||
        !net::CountFits(kPacket, nCount, bWithXY ? kBoardRowXYLeast : kBoardRowLeast, szFunction))
        return false;
    kRows.resize(nCount);
    for (net::sRANK_BOARD_ROW& kRow : kRows) {
        // A failure here leaves the rows partly filled. The callers fire their event only on true,
        // so such a board is dropped whole.
        if (!net::ReadFields(kPacket, szFunction, kRow.nRank, kRow.strText1, kRow.strText2, kRow.nValue))
            return false;
        if (bWithXY && !net::ReadFields(kPacket, szFunction, kRow.nX, kRow.nY))
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendInfiniteWarBoard_16023(uint8_t nBoardKind) { SendValues(protocol::TypeRankBoard, nBoardKind); }
void cCliGame::SendInfiniteWarBoard_16024(uint8_t nBoardKind)
{
    SendValues(protocol::TypeRankBoardDetail, nBoardKind);
}
void cCliGame::SendInfiniteWarBoard_16025(uint16_t nBoardKey) { SendValues(protocol::TypeRankBoardKey, nBoardKey); }
void cCliGame::SendInfiniteWarBoard_16026() { SendValues(protocol::TypeRankBoardValues); }
void cCliGame::SendMainFrame_16030() { SendValues(protocol::TypeMainFrame16030); }
void cCliGame::SendMainFrame_16031() { SendValues(protocol::TypeMainFrame16031); }

// ---------------------------------------------------------------- announcements and doors

void cCliGame::RecvGlobalMessage_16006()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvGlobalMessage_16006";
    int16_t nKind = 0;
    // The kind comes first because it decides the layout of everything after it.
    if (!net::ReadFields(kPacket, kFunction, nKind))
        return;
    switch (nKind) {
    case GLOBAL_LEVEL_UP: {
        char szName[kBannerTextBytes] = {};
        PopNarrowText(kPacket, szName);
        uint32_t nItemID = 0, nValue = 0;
        // The text was taken before the two numbers because that is their order in the frame.
        // Nothing is announced unless both numbers could be read.
        if (net::ReadFields(kPacket, kFunction, nItemID, nValue))
            Announce(nKind, szName, ItemName(nItemID), std::to_string(nValue));
        break;
    }
    case GLOBAL_BLESS: {
        char szFirst[kBannerTextBytes] = {};
        // The second text has a smaller area than the first, 33 bytes against 64. Each buffer has
        // to match its own field, or the ids behind the texts would be read from the wrong place.
        char szSecond[kBlessSecondBytes] = {};
        PopNarrowText(kPacket, szFirst);
        PopNarrowText(kPacket, szSecond);
        uint32_t nCreatureID = 0, nItemID = 0;
        // The ids are turned into names only after both have been read. Either name may be empty
        // without holding back the announcement.
        if (net::ReadFields(kPacket, kFunction, nCreatureID, nItemID))
            Announce(nKind, szFirst, szSecond, CreatureName(nCreatureID), ItemName(nItemID));
        break;
    }
    // Both kinds carry just a monster id. The kind is handed on with the name, which leaves it to
    // the banner to tell appearing from defeat.
    case GLOBAL_REGEN_APPEARED:
    case GLOBAL_REGEN_DEFEATED: {
        uint32_t nMonsterID = 0;
        if (!net::ReadFields(kPacket, kFunction, nMonsterID))
            return;
        // A monster the table lacks has no name to announce.
        if (const CsMonsterMng::sINFO* pMonster = FindMonster(nMonsterID))
            Announce(nKind, BannerName(pMonster->szName));
        break;
    }
    // Other kinds are ignored, and the rest of their frame is left unread.
    default: break;
    }
}

void cCliGame::RecvActorObject_16007()
{
    uint32_t nActorID = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvActorObject_16007", nActorID))
        return;
    net::DeveloperLine(L"ActorObject - MonsterID : %d", static_cast<int>(nActorID));
    net::GetGameWorld().ApplyDoorActor(nActorID, true);
}

// ---------------------------------------------------------------- the rank reward board

void cCliGame::RecvInfiniteWarBoard_16023()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvInfiniteWarBoard_16023";
    net::sRANK_BOARD kBoard;
    // The order of the conditions matters: the header must be consumed before ReadBoardRows, whose
    // count byte follows it directly. The event carries the address of a local board, so a
    // listener has to copy whatever it wants to keep.
    if (net::ReadFields(kPacket, kFunction, kBoard.nBoardKind, kBoard.nResult, kBoard.nC, kBoard.nD, kBoard.nE,
                        kBoard.nF, kBoard.nG, kBoard.nH, kBoard.nI, kBoard.nJ) &&
        ReadBoardRows(kPacket, kFunction, true, kBoard.kRows))
        net::FireGameEvent(net::GE_RANK_BOARD, &kBoard);
}

void cCliGame::RecvInfiniteWarBoard_16024()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvInfiniteWarBoard_16024";
    net::sRANK_BOARD_DETAIL kBoard;
    // The rows of this message have no x and y, hence the false; passing true would take the next
    // row's first bytes for coordinates.
    if (net::ReadFields(kPacket, kFunction, kBoard.nBoardKind, kBoard.nResult, kBoard.nC) &&
        ReadBoardRows(kPacket, kFunction, false, kBoard.kRows))
        net::FireGameEvent(net::GE_RANK_BOARD_DETAIL, &kBoard);
}

void cCliGame::RecvInfiniteWarBoard_16025()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvInfiniteWarBoard_16025";
    net::sRANK_BOARD_KEY kBoard;
    // Identified by a board key where the two boards above send a kind. The rows are in the short
    // form without x and y.
    if (net::ReadFields(kPacket, kFunction, kBoard.nBoardKey, kBoard.nResult) &&
        ReadBoardRows(kPacket, kFunction, false, kBoard.kRows))
        net::FireGameEvent(net::GE_RANK_BOARD_KEY, &kBoard);
}

void cCliGame::RecvInfiniteWarBoard_16026()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvInfiniteWarBoard_16026";
    uint16_t nCount = 0;
    // The count has 16 bits here, not 8 as with the board rows, so up to 65535 values of 2 bytes
    // may be announced. Checking it first avoids sizing the list for data that is not there.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kBoardValueSize, kFunction))
        return;
    net::sRANK_BOARD_VALUES kValues;
    kValues.kValues.resize(nCount);
    // One failed read drops the whole list, so listeners do not see trailing zeros that were never
    // sent.
    for (uint16_t& nValue : kValues.kValues)
        if (!net::ReadFields(kPacket, kFunction, nValue))
            return;
    net::FireGameEvent(net::GE_RANK_BOARD_VALUES, &kValues);
}

// ---------------------------------------------------------------- the main frame and the neon display

void cCliGame::RecvMainFrame_16030()
{
    // The payload starts out with the message's own type and only the value comes from the frame.
    // 16031 uses the same struct, and the type tells the two apart.
    net::sMAIN_FRAME_VALUE kValue{protocol::TypeMainFrame16030};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvMainFrame_16030", kValue.nValue))
        net::FireGameEvent(net::GE_MAIN_FRAME_16030, &kValue);
}

void cCliGame::RecvMainFrame_16031()
{
    net::sMAIN_FRAME_VALUE kValue{protocol::TypeMainFrame16031};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvMainFrame_16031", kValue.nValue))
        net::FireGameEvent(net::GE_MAIN_FRAME_16031, &kValue);
}

void cCliGame::RecvMainFrame_16032()
{
    // Works like the single value above, with the message type stored beside two values; 16033
    // shares this struct.
    net::sMAIN_FRAME_PAIR kPair{protocol::TypeMainFrame16032};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvMainFrame_16032", kPair.nFirst, kPair.nSecond))
        net::FireGameEvent(net::GE_MAIN_FRAME_16032, &kPair);
}

void cCliGame::RecvMainFrame_16033()
{
    net::sMAIN_FRAME_PAIR kPair{protocol::TypeMainFrame16033};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvMainFrame_16033", kPair.nFirst, kPair.nSecond))
        net::FireGameEvent(net::GE_MAIN_FRAME_16033, &kPair);
}

void cCliGame::RecvNeonDisplay_16034()
{
    net::sNEON_DISPLAY kNeon;
    // The text sits between the numbers, so the place of the last two depends on its length and
    // the fields must be read in this order.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvNeonDisplay_16034", kNeon.nValue, kNeon.strText, kNeon.nFirst,
                        kNeon.nSecond))
        net::FireGameEvent(net::GE_NEON_DISPLAY, &kNeon);
}

// ---------------------------------------------------------------- server relocation

void cCliGame::RecvServerRelocate_50001()
{
    uint32_t nResult = 0;
    // The event data is a bare 32-bit value, not a payload struct, so a listener must read the
    // pointer as a uint32_t.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvServerRelocate_50001", nResult))
        net::FireGameEvent(net::GE_SERVER_RELOCATE, &nResult);
}
