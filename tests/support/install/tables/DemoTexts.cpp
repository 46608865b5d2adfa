// The demo world's texts: the message table rows of every code the road shows (the login and lobby
// screens' own codes, the connection layer's and those the demo servers answer with), the loading
// screen's tips, and the UI text table's keys the lobby screens read.
#include "support/install/DemoContent.h"
#include "support/install/tables/DemoTableFiles.h"

#include "client/table/CsTalkMng.h"

#include "pack/PackPathHash.h"

#include <iterator>

namespace demo {

namespace {

using test::TableFileWriter;

// Shown in a box (type 1) with an OK button (button set 1, the box type's option), or none (set 0: the
// waiting box, which its screen closes); or as a notice line across the world (type 2).
constexpr int32_t kBoxType = 1;
// Used by the rows about pickups, party changes and the hatch result; all of them pair it with
// kNoButtons.
constexpr int32_t kNoticeType = 2;
constexpr int32_t kOkButtonSet = 1;
// The party invitation and the hatch cost are the rows that use this set.
constexpr int32_t kYesNoButtonSet = 2;
constexpr int32_t kNoButtons = 0;

// One row of the message table before it is packed into a client record. The defaults let a plain
// box be written with two values: {10020, text} becomes type 1 with button set 1. A notice has to
// spell out kNoButtons too, because type comes after buttonSet and a brace list cannot skip a
// member.
struct Message
{
    // Goes into the record as nCode. Nothing here checks for a code that is listed twice.
    int32_t code;
    // Points at a literal or a named constant and owns nothing. The table is constexpr, so a text
    // built at run time cannot stand here.
    const wchar_t* text;
    int32_t buttonSet = kOkButtonSet;
    int32_t type = kBoxType;
};

// Rows are grouped by the screen that shows them, not sorted by code: 19999 stands before 10012.
// TalkFile writes them in this order and takes their count from the array, so a new row needs no
// other change here.
constexpr Message kMessages[] = {
    // the login screen and the connection layer
    {static_cast<int32_t>(kLoginRefused), L"Please check your ID and password."},
    {10003, kConnectionLostText},
    {10013, kServerClosedText},
    {10014, L"The account server refused the login."},
    {10019, kPleaseWaitText, kNoButtons},
    {10020, L"Could not connect to the server."},
    {10051, L"The connection could not be started."},
    {19999, L"The game version does not match. Please update through the launcher."},
    // the server list
    {kServerRefused, L"This server cannot be entered now."},
    {10012, L"This server is full."},
    {10015, L"Your access to this server is blocked."},
    // the second password
    {kSecondPasswordRefused, L"The second password is wrong."},
    {20052, L"The two passwords do not match."},
    {20053, L"The second password is set."},
    {20055, L"The second password is confirmed."},
    // the character screens
    {10021, L"A name has 2 to 12 characters."},
    {10022, L"This name is already taken."},
    {10023, L"There is no free slot."},
    {10024, L"This name cannot be used."},
    {10025, L"This slot cannot take a character."},
    {10027, L"Please choose a tamer and a partner first."},
    {10029, L"The name holds characters that cannot be used."},
    {10031, L"This character cannot be chosen now."},
    {10033, L"This slot is locked."},
    {10041, L"Delete this character?"},
    {10042, L"The character was deleted."},
    {10043, L"The character could not be deleted."},
    {10044, L"The password is wrong."},
    {10045, L"The e-mail address is wrong."},
    {10046, L"The word is wrong."},
    {10049, L"The character can be deleted after its date."},
    {10116, L"Please choose a character to delete."},
    {10117, L"Please choose a character to start with."},
    // the loading screen and the world
    {40013, L"A portal cannot be used during a battle."},
    // what the player picks up, told across the world
    {kItemGainedCode, kItemGainedText, kNoButtons, kNoticeType},
    {kMoneyPickedCode, kMoneyPickedText, kNoButtons, kNoticeType},
    {kMoneyPickedBonusCode, kMoneyPickedBonusText, kNoButtons, kNoticeType},
    // the party
    {kPartyInvitedCode, kPartyInvitedText, kYesNoButtonSet},
    {kPartyMemberLeftCode, kPartyMemberLeftText, kNoButtons, kNoticeType},
    {kPartyFormedCode, kPartyFormedText, kNoButtons, kNoticeType},
    // the hatch game
    {kHatchCostCode, kHatchCostText, kYesNoButtonSet},
    {kHatchResultCode, kHatchResultText, kNoButtons, kNoticeType},
};

// Builds the talk table as five sections in a fixed order: creature talk, event talk, messages,
// creature tips and loading tips. Each section starts with its row count and nothing else marks
// where it begins, so a section without rows still needs its zero; without it the next count would
// be taken for its own.
std::string TalkFile()
{
    TableFileWriter file;
    file.Count(0).Count(0); // creature talk, event talk
    // The count has to come before the rows, and std::size ties it to the array, so the two cannot
    // drift apart.
    file.Count(static_cast<int32_t>(std::size(kMessages)));
    for (const Message& message : kMessages) {
        // A fresh zeroed record for each row: fields not set below stay zero, and a short text
        // cannot carry the end of a longer one from the row before.
        CsTalkMng::sMESSAGE record{};
        record.nCode = message.code;
        record.nType = message.type;
        record.nOption = message.buttonSet;
        // One title serves all rows, the notice lines included.
        SetText(record.szTitle, kBoxTitle);
        SetText(record.szText, message.text);
        // The code travels inside the record, so no separate number is written in front of it,
        // unlike the tips below.
        file.Record(record);
    }
    file.Count(0); // creature tips
    const wchar_t* const tips[] = {L"Walk into the glowing portal to reach the hill.",
                                   L"Mira sells snacks your partner likes."};
    file.Count(static_cast<int32_t>(std::size(tips)));
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(tips)); ++i) {
        CsTalkMng::sTIP tip{};
        SetText(tip.szText, tips[i]);
        tip.nLevel = 0;
        // Each tip is preceded by its number, counted from 1: the portal tip gets 1 and Mira's
        // gets 2. A new tip put between them would renumber those after it.
        file.I32(i + 1).Record(tip);
    }
    return file.Str();
}

// One row of the UI text table. The key is kept readable here, but only its hash reaches the file,
// so the file alone does not tell which name a text belongs to.
struct UIText
{
    // Passed to the hash as spelled here, so a lookup has to use the same key. Odd spellings such
    // as CERCHING and FRIENT are part of the key and must stay.
    const char* key;
    // Written unchanged: marks such as #Value# or #ItemName# go into the file as they are, and
    // nothing here replaces them.
    const wchar_t* text;
};

// Every key stands once, while texts may repeat: Cancel appears under several keys, so each button
// can be reworded alone. The rows are written in this order, not sorted by hash. A key missing
// here gets no row at all.
constexpr UIText kUITexts[] = {
    {"LOGIN_WINDOW_TITLE_USER_ID", L"Login"},
    {"LOGIN_WINDOW_USER_ID", L"ID"},
    {"LOGIN_WINDOW_USER_PW", L"Password"},
    {"LOGIN_WINDOW_LOGIN", L"Login"},
    {"LOGIN_WINDOW_GOTO_HOMEPAGE", L"Homepage"},
    {"LOGIN_EXIT_GAME", L"Exit"},
    {"LOGIN_ID_EDITBOX_EMPTY_MSG", L"Please enter your ID."},
    {"LOGIN_PASSWORD_EDITBOX_EMPTY_MSG", L"Please enter your password."},
    {"LOGIN_WINDOW_ETC_MSG", L"A demo of the road into the world."},
    {"LOGIN_WINDOW_ETC2_MSG", L"Everything here is made for the demo."},
    {"COPYRIGHT_LUMENDAR", L"Demo content"},
    {"COPYRIGHT_VARNHOLD", L"Demo content"},
    {"SERVERLIST_TITLE", L"Servers"},
    {"SERVERLIST_SELECT_SERVER_MSG", L"Choose a server."},
    {"SERVERLIST_CONNECT_SERVER", L"Connect"},
    {"SERVERLIST_LAST_CONNECT_SERVER", L"Last server"},
    {"SERVERLIST_EXIT_GAME", L"Exit"},
    {"SERVERLIST_GOTO_BACK_PAGE", L"Back"},
    {"SERVER_SELECT_SERVER_STATE_TEXT_COMFORTABLE", L"Comfortable"},
    {"SERVER_SELECT_SERVER_STATE_TEXT_NORMAL", L"Normal"},
    {"SERVER_SELECT_SERVER_STATE_TEXT_CROWDED", L"Crowded"},
    {"SERVER_SELECT_SERVER_STATE_TEXT_FULL", L"Full"},
    {"SECONDPASSWORD_TITLE_CONFIRM", L"Second password"},
    {"SECONDPASSWORD_TITLE_SETUP", L"Set a second password"},
    {"SECONDPASSWORD_TITLE_CONFIRMSETUP", L"Confirm the second password"},
    {"SECONDPASSWORD_CONFIRM_MESSAGE", L"Enter your second password."},
    {"SECONDPASSWORD_SETUP_MESSAGE", L"Choose a second password of 4 to 8 digits."},
    {"SECONDPASSWORD_STRING_CONFIRM", L"OK"},
    {"SECONDPASSWORD_STRING_CONFIRM_CANCEL", L"Cancel"},
    {"SECONDPASSWORD_STRING_CONFIRM_CHANGE", L"Change"},
    {"SECONDPASSWORD_STRING_REGISTER", L"Register"},
    {"SECONDPASSWORD_STRING_REGISTER_CANCEL", L"Cancel"},
    {"SECONDPASSWORD_CHECKBOX_ONEDAY_SKIP", L"Do not ask again today"},
    {"SECONDPASSWORD_REGIST_ASK_TITLE", L"Second password"},
    {"SECONDPASSWORD_REGIST_ASK_MSG", L"Register a second password now?"},
    {"SECONDPASSWORD_REGIST_CONFIG_BUTTON", L"Register"},
    {"SECONDPASSWORD_REGIST_LATER_BUTTON", L"Later"},
    {"SECONDPASSWORD_CHANGE_ASK_WINDOW_TITLE", L"A short second password"},
    {"SECONDPASSWORD_CHANGE_ASK_WINDOW_MESSAGE", L"Your second password is short. Change it now?"},
    {"SECONDPASSWORD_CHANGE_ASK_WINDOW_CHANGE_BUTTON", L"Change"},
    {"SECONDPASSWORD_CHANGE_ASK_WINDOW_CHANGE_LATER", L"Later"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CURRENT_INPUT_TITLE", L"Change the second password"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CURRENT_INPUT_MESSAGE", L"Enter your current second password."},
    {"SECONDPASSWORD_CHANGE_WINDOW_CURRENT_INPUT_CONFIRM", L"Next"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CURRENT_INPUT_CANCEL", L"Cancel"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGE_INPUT_TITLE", L"Change the second password"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGE_INPUT_MESSAGE", L"Choose a new second password of 6 to 8 characters."},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGE_INPUT_CONFIRM", L"Next"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGE_INPUT_CANCEL", L"Cancel"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGECONFIRM_INPUT_TITLE", L"Confirm the new second password"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGECONFIRM_INPUT_MESSAGE", L"Enter the new second password again."},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGECONFIRM_INPUT_CONFIRM", L"Change"},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGECONFIRM_INPUT_CANCEL", L"Cancel"},
    {"CHARACTER_SELECT_START", L"Start"},
    {"CHARACTER_SELECT_CREATE", L"Create"},
    {"CHARACTER_SELECT_DELETE", L"Delete"},
    {"CHARACTER_SELECT_BACK", L"Back"},
    {"CHARACTER_SELECT_DELETE_CONFIRM", L"Delete"},
    {"CHARACTER_SELECT_DELETE_CANCEL", L"Cancel"},
    {"CHARACTER_SELECT_EMPTY_SLOT_MESSAGE", L"Empty slot"},
    {"CHARACTER_SELECT_LOCK_SLOT_MESSAGE", L"Locked slot"},
    {"CHARACTER_SELECT_PASSWORD_INPUT_TITLE", L"Password"},
    {"CHARACTER_SELECT_PASSWORD_MSG", L"Enter your password to delete the character."},
    {"CHARACTER_SELECT_EMAIL_INPUT_TITLE", L"E-mail"},
    {"CHARACTER_SELECT_EMAIL_MSG", L"Enter your e-mail address to delete the character."},
    {"CHARACTER_SELECT_WORD_INPUT_TITLE", L"Confirm"},
    {"CHARACTER_SELECT_WORD_MSG", L"Type #Value# to delete the character."},
    {"CHARACTER_CREATE_TAMER_TITLE", L"Choose a tamer"},
    {"CHARACTER_CREATE_PELKO_TITLE", L"Choose a partner"},
    {"CHARACTER_CREATE_TAMER_SELECTED_NAME", L"Tamer name"},
    {"CHARACTER_CREATE_PELKO_SELECTED_NAME", L"Partner name"},
    {"CHARACTER_CREATE_TAMER_HAVE_SKILL", L"Skills"},
    {"CHARACTER_CREATE_PELKO_HAVE_SKILL", L"Skills"},
    {"CHARACTER_CREATE_PELKO_EVOLUTION_INFO", L"Evolutions"},
    {"CHARACTER_CREATE_TAMER_COSTUME_LIST_TITLE", L"Costumes"},
    {"CHARACTER_CREATE_TAMER_COSTUME_UNEQUIP", L"None"},
    {"CHARACTER_CREATE_TAMER_NAME_INPUT_EMPTY_MSG", L"Please enter a tamer name."},
    {"CHARACTER_CREATE_PELKO_NAME_INPUT_EMPTY_MSG", L"Please enter a partner name."},
    {"CHARACTER_CREATE_CREATE", L"Create"},
    {"CHARACTER_CREATE_BACK", L"Back"},
    // The cash shop, its purchase dialog and its gift mail.
    {"CASHSHOP_WINDOW_BTN_CASHSTORAGE", L"Storage"},
    {"CASHSHOP_WINDOW_BUTTON_CART_ALL_PURCHASES", L"Buy cart"},
    {"CASHSHOP_WINDOW_BUTTON_CASH_CHARGE", L"Charge"},
    {"CASHSHOP_WINDOW_EQUIPVIEWER_REST", L"Reset"},
    {"CASHSHOP_WINDOW_EQUIPVIEWER_TAKEOFFALL", L"Take off"},
    {"CASHSHOP_WINDOW_MAINTAB_RECENT_PURCHASES", L"Recent"},
    {"CASHSHOP_WINDOW_MESSAGE_HISTORY_SHOW_EXCEPTION", L"Products no longer on sale are not shown."},
    {"CASHSHOP_WINDOW_RADIOBTN_CART", L"Cart"},
    {"CASHSHOP_WINDOW_SUBTAB_PURCHASES_HISTORY", L"History"},
    {"CASHSHOP_WINDOW_TEXT_SHOW_HAVE_BONUSCASH", L"#BonusCash# Bonus"},
    {"CASHSHOP_WINDOW_TEXT_SHOW_HAVE_REALCASH", L"#RealCash# Cash"},
    {"CASHSHOP_WINDOW_TEXT_STORAGE_CERCHING", L"Search"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_PURCHASE", L"Buy"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_PRESENT", L"Gift"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_CART", L"Add to cart"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_CARTPURCHASE", L"Buy the cart"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_TITLE_REPURCHASE", L"Buy again"},
    {"CASHSHOP_PURCHASEVIEWER_PURCHASE_WINDOW_OKBTN", L"Buy"},
    {"CASHSHOP_PURCHASEVIEWER_PRESENT_WINDOW_OKBTN", L"Give"},
    {"CASHSHOP_PURCHASEVIEWER_CART_WINDOW_OKBTN", L"Add"},
    {"CASHSHOP_PURCHASEVIEWER_CARTPURCHASE_WINDOW_OKBTN", L"Buy"},
    {"CASHSHOP_PURCHASEVIEWER_REPURCHASE_WINDOW_OKBTN", L"Buy"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_BTN_CANCEL", L"Cancel"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_TEXT_TOTALCASH", L"Your cash"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_TEXT_PAYCASH", L"To pay"},
    {"CASHSHOP_PURCHASEVIEWER_WINDOW_TEXT_REMAINCASH", L"Left after"},
    {"CASHSHOP_PRESENT_WINDOW_TEXT_FRIENT_SELECT", L"Friend"},
    {"CASHSHOP_PRESENT_MAIL_TEXT", L"#TamerName# sent you #ItemName#."},
};

// Writes a count and then, for each entry, the key's 64-bit hash followed by its wide text. Unlike
// the talk table it has a single section and no fixed-size record, so no record field limits the
// length of a text here.
std::string UITextFile()
{
    TableFileWriter file;
    file.Count(static_cast<int32_t>(std::size(kUITexts)));
    for (const UIText& entry : kUITexts)
        file.U64(PackPathHash(entry.key)).WideText(entry.text);
    return file.Str();
}

} // namespace

// The one entry point of these tables: the rows above are private to this file, and callers get
// them as two finished files. Both are built anew in memory at each call.
void AddDemoTexts(test::TableFileSet& files, const std::string& bin)
{
    // bin is the folder without a closing separator, since one is added here: a bin of Data gives
    // Data\Talk.bin.
    files.Add(bin + "\\Talk.bin", TalkFile());
    files.Add(bin + "\\UIText.bin", UITextFile());
}

} // namespace demo
