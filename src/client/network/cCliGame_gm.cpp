// The game-master command parser: the chat line after "/" is matched against the command table and
// handed to one sender with its argument (the narrow text, the UTF-16 text, a number or the target).
#include "client/network/cCliGame.h"

#include "client/network/GameEvents.h"
#include "client/network/GmCommands.h"
#include "client/network/GmText.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/table/CsPelkoMng.h"
#include "client/table/RecordLookup.h"

#include "net/NetText.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Counted in bytes after the conversion to the ANSI code page, not in characters: under code page
// 949 a line of 127 Korean characters is 254 bytes and passes, one of 128 is 256 and is refused.
constexpr size_t kMaxLineBytes = 255;   // a longer line is refused
constexpr int kEventChannelWindow = 120; // the channel window opens; no payload
constexpr int kEventChannelChange = 117; // a channel number to change to

// "채널" (channel) and the shortcut word in code page 949.
constexpr char kChannelWord[] = "\xC3\xA4\xB3\xCE";
constexpr char kShortcutWord[] = "wang";

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned char FoldAscii(unsigned char c)
{
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). Other bytes must stay as they are, since
    // '@' (0x40) would otherwise become equal to '`' (0x60).
    return IsAsciiLetter(c) ? static_cast<unsigned char>(c | 0x20) : c;
}

// The text begins with the word, ASCII letters compared without regard to case; the two bytes of a
// double-byte character are compared as they are.
bool BeginsWithWord(const char* szText, const char* szWord)
{
    const auto* pText = reinterpret_cast<const unsigned char*>(szText);
    const auto* pWord = reinterpret_cast<const unsigned char*>(szWord);
    while (*pWord != 0) {
        // A trail byte of code page 949 can lie in the range of the ASCII letters, so folding it
        // would make two different characters equal. The pair is therefore compared raw and
        // stepped over as a whole.
        if (*pWord >= 0x80) {
            // The second text byte is read after the first has matched a non-zero byte, so a text
            // that ends early is not read past its terminator.
            if (pText[0] != pWord[0] || pWord[1] == 0 || pText[1] != pWord[1])
                return false;
            pText += 2;
            pWord += 2;
            continue;
        }
        // A text shorter than the word fails here, because its terminating zero differs from the
        // word's next byte.
        if (FoldAscii(*pText) != FoldAscii(*pWord))
            return false;
        ++pText;
        ++pWord;
    }
    // The whole word was found at the start. What follows it in the text is not looked at, so this
    // is a prefix test and not a test for a whole word.
    return true;
}

// The characters of a word of code page 949 (a lead byte and its trail byte count as one).
size_t CountCharacters(const char* szWord)
{
    // ParseGmCommand uses this count to skip the word in the UTF-16 line, where each of these
    // characters is one unit. The four bytes of kChannelWord count as 2.
    size_t nCount = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(szWord); *p != 0; ++nCount)
        p += (*p >= 0x80 && p[1] != 0) ? 2 : 1;
    return nCount;
}

// "cd": the own partner takes the look of a creature of the creature table; nothing is sent.
void ChangeOwnPartnerLook(int32_t nCreatureID)
{
    // The id is checked against the creature table first, so ChangeLook gets an id the table
    // holds. A missing table or an unknown id ends the command silently.
    if (g_pPelkoMng == nullptr || !MapHasKey(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nCreatureID)))
        return;
    if (net::IGameCharacter* pPelko = net::GetGameWorld().GetPelkoUser(0))
        pPelko->ChangeLook(static_cast<uint32_t>(nCreatureID));
}

// Maps a table index to its sender. szArgs and szWide are the same argument in two encodings, both
// beginning directly behind the matched word; the senders split and check it themselves.
void RunGmCommand(cCliGame& kGame, int nCommand, const char* szArgs, const wchar_t* szWide)
{
    // Parsed once for every command, also for those that take text and ignore the number.
    const int32_t nNumber = gm::Number(szArgs);
    switch (nCommand) {
    case GM_MOVE:
    case GM_MOVE_EN: kGame.SendGmMove_9901(szArgs); break;
    case GM_SHOUT: kGame.SendGmShout_9933(szWide); break;
    case GM_NOTICE:
    case GM_NOTICE_EN: kGame.SendGmNotice_9934(szWide); break;
    case GM_ITEM:
    case GM_ITEM_EN: kGame.SendGmCreateItem_9902(szArgs); break;
    case GM_MONSTER:
    case GM_MONSTER_EN: kGame.SendGmCreateMonster_9903(szArgs); break;
    case GM_SPEED:
    case GM_SPEED_EN: kGame.SendGmSpeed_9905(szArgs); break;
    case GM_GAME_MONEY:
    case GM_BIT:
    case GM_MONEY_EN: kGame.SendGmMoney_9907(nNumber); break;
    case GM_TAMER_LEVEL:
    // The second argument selects whose level changes: 1 is the tamer, 0 the partner.
    // SendGmLevel_9910 turns it into the object id.
    case GM_TAMER_LEVEL_EN: kGame.SendGmLevel_9910(nNumber, 1); break;
    case GM_PELKO_LEVEL:
    case GM_PELKO_LEVEL_EN: kGame.SendGmLevel_9910(nNumber, 0); break;
    case GM_START_POINT:
    case GM_START_POINT_EN: kGame.SendGmStartPoint_9911(); break;
    case GM_HP: kGame.SendGmHp_9914(static_cast<uint32_t>(nNumber)); break;
    case GM_DS: kGame.SendGmDs_9915(static_cast<uint32_t>(nNumber)); break;
    case GM_FP: kGame.SendGmFp_9916(static_cast<uint32_t>(nNumber)); break;
    case GM_FS: kGame.SendGmFs_9917(static_cast<uint32_t>(nNumber)); break;
    case GM_MAP_MOVE:
    case GM_ZONE_MOVE:
    case GM_MAP:
    case GM_MAP_EN: kGame.SendMoveMap(nNumber); break;
    case GM_USER_INFO: kGame.SendGmUserInfo_9920(szArgs); break;
    case GM_USER_LIST: kGame.SendGmUserList_9922(); break;
    case GM_DISCONNECT_USER: kGame.SendGmDisconnectUser_9923(szArgs); break;
    case GM_TAMER_INFO: kGame.SendGmTamerInfo_9924(szArgs); break;
    case GM_KING: kGame.SendGmKing_9925(); break;
    case GM_SKILL_POINT:
    case GM_SKILL_POINT_EN: kGame.SendGmSkillPoint_9926(nNumber); break;
    case GM_CHANGE_LOOK: ChangeOwnPartnerLook(nNumber); break;
    case GM_RECALL_TO_TAMER:
    case GM_MOVE_TO_TAMER: kGame.SendJumpToTamer(szArgs); break;
    case GM_CONNECT_INFO: kGame.SendGmConnectInfo_9938(); break;
    case GM_BAN: kGame.SendGmBan_9939(szArgs); break;
    case GM_SKILL_RESET:
    case GM_SKILL_RESET_EN: kGame.SendGmSkillReset_9941(szArgs); break;
    case GM_SCALE:
    case GM_SCALE_EN: kGame.SendGmScale_9942(static_cast<uint32_t>(nNumber)); break;
    case GM_INIT_POSITION: kGame.SendInitPosition(szWide); break;
    case GM_CASH_SHOP:
    case GM_CASH_SHOP_EN: kGame.SendGmCashShopItem_9944(szArgs); break;
    case GM_SECOND_PASS_RESET: kGame.SendGm2ndPassReset_9945(szArgs); break;
    case GM_CHEAT_LEVEL: kGame.SendGmCheatLevel_9932(szArgs); break;
    // The text is widened again from the narrow argument instead of being taken from szWide, so it
    // holds what survived the conversion to the ANSI code page.
    case GM_MSG: kGame.SendCommand_1316(gm::Widen(szArgs).c_str()); break;
    case GM_QUEST_CANCEL: kGame.SendCheatQuestReset(nNumber); break;
    case GM_QUEST_FINISH: kGame.SendCheatQuestComplete(nNumber); break;
    case GM_CHARGE:
    case GM_CHARGE_EN: kGame.SendChargeEventCash(nNumber); break;
    case GM_CHANNEL: {
        // The event takes the address of its payload, and nNumber is const, so a local copy is
        // passed. It ends with this case.
        int32_t nChannel = nNumber;
        net::FireGameEvent(kEventChannelChange, &nChannel);
        break;
    }
    case GM_AWAY: kGame.SendMisc_1069(); break;
    case GM_ALL_ITEM_DELETE: kGame.SendGmAllItemDelete_9948(); break;
    case GM_SET_ITEM: kGame.SendGmSetItem_9949(static_cast<uint32_t>(nNumber)); break;
    // The base and free rules carry no value, so an empty text is passed and SendGmLootRule sends
    // 0 for it. The order rule passes what was typed.
    case GM_CROP_BASE: kGame.SendGmLootRule(0, ""); break;
    case GM_CROP_FREE: kGame.SendGmLootRule(1, ""); break;
    case GM_CROP_ORDER: kGame.SendGmLootRule(2, szArgs); break;
    // The three slot commands share one message and differ in its kind, 1 to 3;
    // SendGmSlotIncrease_9952 drops other kinds.
    case GM_INVEN: kGame.SendGmSlotIncrease_9952(1); break;
    case GM_WAREHOUSE: kGame.SendGmSlotIncrease_9952(2); break;
    case GM_CARE_SLOT: kGame.SendGmSlotIncrease_9952(3); break;
    case GM_ATTENDANCE_RESET: kGame.SendGmAttendanceReset_9953(); break;
    case GM_PC_ROOM: kGame.SendGmPcRoom_9954(szArgs); break;
    case GM_PC_ROOM_END: kGame.SendGmPcRoomEnd_9955(szArgs); break;
    case GM_CLOSE_SHOP: kGame.SendGmCloseShop_9956(szArgs); break;
    case GM_INVISIBLE: kGame.SendGmInvisible_9957(); break;
    case GM_KILL: kGame.SendGmKill_9958(szArgs); break;
    case GM_MONSTER_HP: kGame.SendGmMonsterHp_9959(szArgs); break;
    case GM_PLAY_TIME: kGame.SendGmPlayTime_9960(szArgs); break;
    case GM_CHAR_INFO: kGame.SendGmCharInfo_9961(szArgs); break;
    case GM_CHAR_RELOAD: kGame.SendGmCharReload_9962(szArgs); break;
    case GM_CONNECT_COUNT: kGame.SendGm_9963(); break;
    case GM_PREMIUM_COUNT: kGame.SendGm_9964(); break;
    case GM_HATCH: kGame.SendGmHatch_9965(szArgs); break;
    case GM_HATCH_TRY: kGame.SendGmHatchTry_9966(szArgs); break;
    case GM_BUFF: kGame.SendGmBuff_9967(szArgs); break;
    case GM_REMOVE_BUFF: kGame.SendGmRemoveBuff_9969(szArgs); break;
    case GM_SERVICE_STOP: kGame.SendGmServiceStop_9971(szArgs); break;
    case GM_QUEST: kGame.SendGmQuest_9972(szArgs); break;
    case GM_SUMMON: kGame.SendGmSummon_9974(szArgs); break;
    case GM_ENCHANT: kGame.SendGmEnchant_9973(szArgs); break;
    case GM_COOL_RESET: kGame.SendGmCoolReset_9975(); break;
    case GM_CHECK_BUFF: kGame.SendGmCheckBuff_9976(szArgs); break;
    case GM_BATTLE: kGame.SendGmBattle(szArgs); break;
    case GM_FRIENDLY_EVENT: kGame.SendGmFriendlyEvent_9977(); break;
    case GM_INSHOP: kGame.SendGmInshop_9978(szArgs); break;
    case GM_DUNGEON_PORTAL: kGame.SendPortalRaw_4119(static_cast<uint32_t>(nNumber)); break;
    case GM_MACHINE_RESET: kGame.SendGmMachineReset_9979(szArgs); break;
    case GM_RARE_MACHINE:
    case GM_RARE_MACHINE_EN: kGame.SendGmRareMachine_9981(szArgs); break;
    case GM_ITEM_RANK:
    case GM_ITEM_RANK_EN: kGame.SendGmItemRank_9982(szArgs); break;
    case GM_SHOP_CLOSE: kGame.SendGmShopClose_9989(); break;
    case GM_GUILD_COOL_RESET: kGame.SendGmGuildCoolReset_9990(); break;
    default: break; // the commands without an action, and no match
    }
}

} // namespace

// Returns the index of the matching word, which is also the command's GM_ value. GmCommandCount
// stands for no match, and a null text gets it too.
int cCliGame::FindGmCommand(const char* szText)
{
    // The "no match" result is returned as GmCommandCount while ParseGmCommand tests against
    // GM_COMMAND_COUNT, so the two must stay equal.
    static_assert(GmCommandCount == GM_COMMAND_COUNT, "one count of the command words");
    if (szText == nullptr)
        return GmCommandCount;
    for (int i = 0; i < GM_COMMAND_COUNT; ++i) {
        // The first word in table order that begins the text wins. A word that is the beginning of
        // another must therefore stand behind the longer one in the table, or the longer one is
        // not reached.
        if (BeginsWithWord(szText, kGmCommandWords[i]))
            return i;
    }
    return GmCommandCount;
}

void cCliGame::ParseGmCommand(const wchar_t* szLine)
{
    if (szLine == nullptr || net::g_pGame == nullptr)
        return;
    char szNarrow[kNetTextBufferSize];
    ToNarrowACPBuf(szLine, szNarrow);
    const size_t nBytes = strlen(szNarrow);
    // The second test catches a failed conversion: wide text went in and no bytes came out. An
    // empty line is not refused here.
    if (nBytes > kMaxLineBytes || (nBytes == 0 && *szLine != L'\0'))
        return;
    cCliGame& kGame = *net::g_pGame;
    // An exact comparison, made before the table search: the channel word alone opens the window,
    // while the word with anything behind it goes on to the table.
    if (strcmp(szNarrow, kChannelWord) == 0) {
        net::FireGameEvent(kEventChannelWindow, nullptr);
        return;
    }
    // Also an exact match, and case-sensitive, unlike the table words. The one line sends four
    // messages, and the speed goes through the same parsing as a typed argument.
    if (strcmp(szNarrow, kShortcutWord) == 0) {
        kGame.SendGmHp_9914(0);
        kGame.SendGmDs_9915(0);
        kGame.SendGmKing_9925();
        kGame.SendGmSpeed_9905("2000");
        return;
    }
    const int nCommand = FindGmCommand(szNarrow);
    if (nCommand >= GM_COMMAND_COUNT)
        return;
    const char* szWord = kGmCommandWords[nCommand];
    // The narrow and the wide argument start at different offsets: a word of two Korean characters
    // is 4 bytes in szNarrow but 2 units in szLine. The offset is held to the line's length so
    // that szWide cannot point behind the terminator.
    const size_t nWide = wcslen(szLine);
    const size_t nWordCharacters = CountCharacters(szWord);
    const wchar_t* szWide = szLine + (nWordCharacters < nWide ? nWordCharacters : nWide);
    RunGmCommand(kGame, nCommand, szNarrow + strlen(szWord), szWide);
}
