#pragma once
// The game-master command words, in their fixed order: entry i is command i. Each word is stored as the
// bytes the chat line gives in code page 949; a trailing blank belongs to the word, so "hp" also begins
// "hpx" while "Kill " needs its blank.

#include <cstddef>
#include <iterator>

enum eGM_COMMAND : int {
    GM_MOVE, // 0
    GM_MEGAPHONE,
    GM_SHOUT,
    GM_NOTICE,
    GM_ITEM,
    GM_MONSTER,
    GM_SPEED,
    GM_GAME_MONEY,
    GM_BIT,
    GM_TAMER_LEVEL,
    GM_PELKO_LEVEL, // 10
    GM_START_POINT,
    GM_HP,
    GM_DS,
    GM_FP,
    GM_FS,
    GM_MAP_MOVE,
    GM_ZONE_MOVE,
    GM_MAP,
    GM_USER_INFO,
    GM_USER_LIST, // 20
    GM_DISCONNECT_USER,
    GM_TAMER_INFO,
    GM_KING,
    GM_SKILL_POINT,
    GM_SKILL_CAST_TIME,
    GM_SKILL_SPEED,
    GM_SKILL_ACCELERATION,
    GM_CHANGE_LOOK,
    GM_RECALL_TO_TAMER,
    GM_CONNECT_INFO, // 30
    GM_BAN,
    GM_SKILL_RESET,
    GM_SCALE,
    GM_INIT_POSITION,
    GM_CASH_SHOP,
    GM_SECOND_PASS_RESET,
    GM_CHEAT_LEVEL,
    GM_MSG,
    GM_NOTICE_EN,
    GM_ITEM_EN, // 40
    GM_CASH_SHOP_EN,
    GM_MONSTER_EN,
    GM_SPEED_EN,
    GM_MONEY_EN,
    GM_TAMER_LEVEL_EN,
    GM_PELKO_LEVEL_EN,
    GM_SCALE_EN,
    GM_SKILL_POINT_EN,
    GM_SKILL_RESET_EN,
    GM_START_POINT_EN, // 50
    GM_MAP_EN,
    GM_MOVE_EN,
    GM_QUEST_CANCEL,
    GM_QUEST_FINISH,
    GM_CHARGE,
    GM_CHARGE_EN,
    GM_CHANNEL,
    GM_AWAY,
    GM_ALL_ITEM_DELETE,
    GM_SET_ITEM, // 60
    GM_CROP_BASE,
    GM_CROP_FREE,
    GM_CROP_ORDER,
    GM_INVEN,
    GM_WAREHOUSE,
    GM_CARE_SLOT,
    GM_ATTENDANCE_RESET,
    GM_PC_ROOM,
    GM_PC_ROOM_END,
    GM_CLOSE_SHOP, // 70
    GM_INVISIBLE,
    GM_MOVE_TO_TAMER,
    GM_KILL,
    GM_MONSTER_HP,
    GM_PLAY_TIME,
    GM_CHAR_INFO,
    GM_CHAR_RELOAD,
    GM_CONNECT_COUNT,
    GM_PREMIUM_COUNT,
    GM_HATCH, // 80
    GM_HATCH_TRY,
    GM_BUFF,
    GM_REMOVE_BUFF,
    GM_SERVICE_STOP,
    GM_QUEST,
    GM_SUMMON,
    GM_ENCHANT,
    GM_COOL_RESET,
    GM_CHECK_BUFF,
    GM_BATTLE, // 90
    GM_FRIENDLY_EVENT,
    GM_INSHOP,
    GM_HELP,
    GM_DUNGEON_PORTAL,
    GM_MACHINE_RESET,
    GM_RARE_MACHINE,
    GM_RARE_MACHINE_EN,
    GM_ITEM_RANK,
    GM_ITEM_RANK_EN,
    GM_DATA_MOVE, // 100
    GM_CLEAR,
    GM_ENCHANT_KR,
    GM_SHOP_CLOSE,
    GM_GUILD_COOL_RESET,
    GM_COMMAND_COUNT
};

constexpr const char* kGmCommandWords[] = {
    "\xC0\xCC\xB5\xBF ", // 0 "이동 "
    "\xC8\xAE\xBC\xBA\xB1\xE2 ", // 1 "확성기 "
    "\xBF\xDC\xC4\xA1\xB1\xE2 ", // 2 "외치기 "
    "\xB0\xF8\xC1\xF6 ", // 3 "공지 "
    "\xBE\xC6\xC0\xCC\xC5\xDB ", // 4 "아이템 "
    "\xB8\xF3\xBD\xBA\xC5\xCD ", // 5 "몬스터 "
    "\xBC\xD3\xB5\xB5 ", // 6 "속도 "
    "\xB0\xD7\xB8\xD3\xB4\xCF ", // 7 "겜머니 "
    "bit ", // 8 "bit "
    "\xC5\xD7\xC0\xCC\xB8\xD3\xB7\xB9\xBA\xA7 ", // 9 "테이머레벨 "
    "\xC6\xE7\xC4\xDA\xB7\xB9\xBA\xA7 ", // 10 "펠코레벨 "
    "\xBD\xC3\xC0\xDB\xC1\xA1", // 11 "시작점"
    "hp", // 12 "hp"
    "ds", // 13 "ds"
    "fp", // 14 "fp"
    "fs", // 15 "fs"
    "\xB8\xCA\xC0\xCC\xB5\xBF ", // 16 "맵이동 "
    "\xC1\xB8\xC0\xCC\xB5\xBF ", // 17 "존이동 "
    "\xB8\xCA ", // 18 "맵 "
    "uInfo ", // 19 "uInfo "
    "uList", // 20 "uList"
    "DiscUser ", // 21 "DiscUser "
    "tInfo ", // 22 "tInfo "
    "king", // 23 "king"
    "\xBD\xBA\xC5\xB3\xC6\xF7\xC0\xCE\xC6\xAE ", // 24 "스킬포인트 "
    "\xBD\xBA\xC5\xB3\xBD\xC3\xC0\xFC\xBD\xC3\xB0\xA3 ", // 25 "스킬시전시간 "
    "\xBD\xBA\xC5\xB3\xBC\xD3\xB5\xB5 ", // 26 "스킬속도 "
    "\xBD\xBA\xC5\xB3\xB0\xA1\xBC\xD3\xB5\xB5 ", // 27 "스킬가속도 "
    "cd", // 28 "cd"
    "\xBF\xAA\xB8\xAE\xC4\xDD", // 29 "역리콜"
    "\xC1\xA2\xBC\xD3\xC1\xA4\xBA\xB8", // 30 "접속정보"
    "ban ", // 31 "ban "
    "\xBD\xBA\xC5\xB3\xC3\xCA\xB1\xE2\xC8\xAD ", // 32 "스킬초기화 "
    "\xBD\xBA\xC4\xC9\xC0\xCF ", // 33 "스케일 "
    "\xC0\xA7\xC4\xA1\xC3\xCA\xB1\xE2\xC8\xAD ", // 34 "위치초기화 "
    "\xC4\xB3\xBD\xAC\xBC\xA5 ", // 35 "캐쉬샵 "
    "2\xC2\xF7\xBA\xF1\xB9\xF8\xC3\xCA\xB1\xE2\xC8\xAD ", // 36 "2차비번초기화 "
    "\xC4\xA1\xC6\xAE\xB7\xB9\xBA\xA7 ", // 37 "치트레벨 "
    "msg ", // 38 "msg "
    "Notice ", // 39 "Notice "
    "Item ", // 40 "Item "
    "CashShop ", // 41 "CashShop "
    "Monster ", // 42 "Monster "
    "Speed ", // 43 "Speed "
    "Money ", // 44 "Money "
    "TamerLv ", // 45 "TamerLv "
    "PelkoLv ", // 46 "PelkoLv "
    "Scale ", // 47 "Scale "
    "SkillPoint ", // 48 "SkillPoint "
    "SkillReSet ", // 49 "SkillReSet "
    "StartPoint ", // 50 "StartPoint "
    "Map ", // 51 "Map "
    "Move ", // 52 "Move "
    "QuestCanCel ", // 53 "QuestCanCel "
    "QuestFinish ", // 54 "QuestFinish "
    "\xC3\xE6\xC0\xFC ", // 55 "충전 "
    "charge ", // 56 "charge "
    "ch ", // 57 "ch "
    "\xC0\xDA\xB8\xAE\xBA\xF1\xBF\xF2", // 58 "자리비움"
    "AllItemDelete", // 59 "AllItemDelete"
    "SetItem ", // 60 "SetItem "
    "CropBase", // 61 "CropBase"
    "CropFree", // 62 "CropFree"
    "CropOrder", // 63 "CropOrder"
    "Inven", // 64 "Inven"
    "WareHouse", // 65 "WareHouse"
    "CareSlot", // 66 "CareSlot"
    "\xC3\xE2\xBC\xAE\xB8\xAE\xBC\xC2", // 67 "출석리셋"
    "PC\xB9\xE6 ", // 68 "PC방 "
    "PC\xB9\xE6\xB8\xB8\xB7\xE1 ", // 69 "PC방만료 "
    "\xBB\xF3\xC1\xA1\xB4\xDD\xB1\xE2 ", // 70 "상점닫기 "
    "invisible", // 71 "invisible"
    "movetotamer ", // 72 "movetotamer "
    "Kill ", // 73 "Kill "
    "Monsterhp ", // 74 "Monsterhp "
    "PlayTime ", // 75 "PlayTime "
    "Cinfo ", // 76 "Cinfo "
    "CReload ", // 77 "CReload "
    "mvgndn!jemgoz", // 78 "mvgndn!jemgoz"
    "bqducj!yyl", // 79 "bqducj!yyl"
    "GMHatch ", // 80 "GMHatch "
    "HatchTry ", // 81 "HatchTry "
    "GMBuff ", // 82 "GMBuff "
    "GmRemoveBuff ", // 83 "GmRemoveBuff "
    "GameServiceStop ", // 84 "GameServiceStop "
    "GMQuest ", // 85 "GMQuest "
    "GMSummon ", // 86 "GMSummon "
    "GMEnchant ", // 87 "GMEnchant "
    "Cool", // 88 "Cool"
    "GmCheckBuff ", // 89 "GmCheckBuff "
    "GmBattle ", // 90 "GmBattle "
    "GmFriendlyEvent", // 91 "GmFriendlyEvent"
    "GmInshop ", // 92 "GmInshop "
    "help", // 93 "help"
    "DG", // 94 "DG"
    "\xB8\xD3\xBD\xC5\xB8\xAE\xBC\xC2", // 95 "머신리셋"
    "\xB7\xB9\xBE\xEE\xB8\xD3\xBD\xC5", // 96 "레어머신"
    "raremachine", // 97 "raremachine"
    "\xBE\xC6\xC0\xCC\xC5\xDB\xB7\xA9\xC5\xA9", // 98 "아이템랭크"
    "itemrank", // 99 "itemrank"
    "datamove", // 100 "datamove"
    "clear", // 101 "clear"
    "\xB0\xAD\xC8\xAD", // 102 "강화"
    "shopclose", // 103 "shopclose"
    "gdcool", // 104 "gdcool"
};
static_assert(std::size(kGmCommandWords) == GM_COMMAND_COUNT);
static_assert(GM_COMMAND_COUNT == 105);
