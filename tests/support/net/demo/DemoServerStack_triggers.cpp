// The game server's messages that come when asked, not in answer to the client: a command names one and
// may give its values (the defaults are DemoWorld's); it goes to the player in the world.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

#include "net/NetClock.h"

#include <cstdlib>
#include <sstream>

namespace demo {

namespace {

// The word at `index` as a number, or `fallback` when there is none; false for a word that is not a
// whole number up to `limit`.
bool Number(const std::vector<std::string>& words, size_t index, uint32_t fallback, uint32_t limit, uint32_t& value)
{
    // A missing word is no error: the fallback is taken as it is, without a check against `limit`.
    if (index >= words.size()) {
        value = fallback;
        return true;
    }
    const std::string& word = words[index];
    char* end = nullptr;
    const unsigned long long read = std::strtoull(word.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps the value round, so the sign is refused here. `end`
    // must reach the end of the word, which turns away "12x" and "0x10". A number too large for
    // the type comes back as the largest value, which is above any 32-bit limit.
    if (word.empty() || word[0] == '-' || end == nullptr || *end != '\0' || read > limit)
        return false;
    value = static_cast<uint32_t>(read);
    return true;
}

// The words from `index` on, one space between two, or `fallback` when there are none.
std::string Rest(const std::vector<std::string>& words, size_t index, const std::string& fallback)
{
    // The command was split at white space, so a run of blanks inside a text comes out as a single
    // space.
    std::string text;
    for (size_t i = index; i < words.size(); ++i)
        text += (i > index ? " " : "") + words[i];
    return text.empty() ? fallback : text;
}

constexpr uint32_t kAnyWord = 0xFFFFFFFFu;
constexpr uint32_t kItemIDLimit = 0x1FFFF; // the item word's id bits
constexpr uint32_t kErrorTextLimit = 127;  // what the client keeps of an error text

} // namespace

// The defaults are written out as text here: a change of the matching constants in DemoWorld.h, or
// a new branch in SendTriggered, needs its line changed too.
const char* TriggerUsage()
{
    return "  grant [ITEM [COUNT]]       3942: items into the bag (default: the partner snack, 2)\n"
           "  equip [ITEM]               3910: the player's tamer shown wearing the item\n"
           "  other-equip [ITEM]         3910: the other tamer shown wearing the item (default: the hat)\n"
           "  error [TEXT]               1904: the server's error text\n"
           "  cooldown [GROUP [SECONDS]] 9975: an item cooldown group runs that long (default: 1, 30)\n"
           "  partner-stat [KIND [VALUE]] 1084: a stat of the player's partner (default: attack, 25)\n"
           "  party-invite               2301: the other tamer invites the player into its party\n"
           "  party-leave                2307: the other tamer leaves the party\n"
           "  mail [TEXT]                75: a letter of the demo post\n";
}

// Splits the command into words and has SendTriggered build and send the message. True means it
// was handed to Send; otherwise `error` holds the reason, which is logged as well.
bool DemoServerStack::Trigger(const std::string& command, std::string& error)
{
    std::vector<std::string> words;
    std::istringstream read(command);
    for (std::string word; read >> word;)
        words.push_back(word);
    // Held until the return, so the player's connection and bag stay the same from the check to
    // the sending. SendTriggered does not lock by itself and relies on this.
    std::lock_guard<std::mutex> guard(m_lock);
    if (words.empty()) {
        error = "no command";
    } else if (m_worldConnection == 0) {
        // Connection 0 stands for nobody in the world; the check comes before SendTriggered, which
        // sends to that connection without asking again.
        error = "no player is in the world";
    } else if (SendTriggered(words, error)) {
        return true;
    }
    Note(KIND_GAME, m_worldConnection, "command \"" + command + "\" not sent: " + error);
    return false;
}

// Each branch reads its words, fills `out` with the message and its log text, and falls through to
// the one Send at the end; a bad value returns before anything is sent. `words` must not be empty,
// which Trigger sees to.
bool DemoServerStack::SendTriggered(const std::vector<std::string>& words, std::string& error)
{
    const std::string& name = words[0];
    DemoCharacter* character = PlayingCharacter();
    Outgoing out;
    if (name == "grant") {
        uint32_t item = 0;
        uint32_t count = 0;
        // Number only checks the upper limit, so zeros are refused separately. The count stops at
        // one stack, 99.
        if (!Number(words, 1, kGrantedItemID, kItemIDLimit, item) || !Number(words, 2, kGrantedCount, kStackSize, count) ||
            item == 0 || count == 0) {
            error = "grant takes an item id and a count of 1 to " + std::to_string(kStackSize);
            return false;
        }
        if (character != nullptr)
            AddToBag(character->bag, item, count);
        // The message carries the item and count, not the slots: the client places the items in
        // its own bag, which the server's AddToBag mirrors.
        out = {{protocol::TypeItemAdd, ItemAdded(item, count).Data()},
               "3942 ItemAdd item=" + std::to_string(item) + " count=" + std::to_string(count)};
    } else if (name == "equip" || name == "other-equip") {
        const bool other = name == "other-equip";
        uint32_t item = 0;
        if (!Number(words, 1, other ? kHatItemID : kWornItemID, kItemIDLimit, item)) {
            error = name + " takes an item id";
            return false;
        }
        // The tamer is named by its table index (1 for the player's, 2 for the other), not by an
        // object id as in "partner-stat".
        const uint16_t tamer = other ? kOtherTamer.index : kTamerIndex;
        out = {{protocol::TypeItem3910, TamerWears(tamer, item).Data()},
               "3910 TamerEquip tamer=" + std::to_string(tamer) + " item=" + std::to_string(item)};
    } else if (name == "error") {
        const std::string text = Rest(words, 1, kErrorText);
        // The length is that of the joined words in bytes, so a letter of several bytes counts
        // more than once.
        if (text.size() > kErrorTextLimit) {
            error = "the text is longer than " + std::to_string(kErrorTextLimit) + " characters";
            return false;
        }
        out = {{protocol::TypeErrorMessage, ErrorText(text).Data()}, "1904 ErrorMessage text=" + Quoted(text)};
    } else if (name == "cooldown") {
        uint32_t group = 0;
        uint32_t seconds = 0;
        if (!Number(words, 1, kCooldownGroup, kCooldownGroups, group) || !Number(words, 2, kCooldownSeconds, kAnyWord, seconds) ||
            group == 0) {
            error = "cooldown takes a group of 1 to " + std::to_string(kCooldownGroups) + " and seconds";
            return false;
        }
        // The message takes the moment the cooldown ends, not its length, so the seconds are added
        // to the clock; the log shows the length as "now+30".
        const uint32_t end = static_cast<uint32_t>(GetLocalTimeAdjusted()) + seconds;
        out = {{protocol::TypeGmCoolReset, CooldownEnds(group, end).Data()},
               "9975 CoolReset group=" + std::to_string(group) + " end=now+" + std::to_string(seconds)};
    } else if (name == "partner-stat") {
        uint32_t kind = 0;
        uint32_t value = 0;
        if (!Number(words, 1, kPartnerStatKind, 0xFFFF, kind) || !Number(words, 2, kPartnerStatValue, kAnyWord, value)) {
            error = "partner-stat takes a stat kind and a value";
            return false;
        }
        // Class 1 and index 1 give 0x1001, so the log shows object=4097.
        const uint16_t partner = ObjectID(kObjectClassPartner, kPartnerIndex);
        out = {{protocol::TypeStatList, StatSet(partner, static_cast<uint16_t>(kind), value).Data()},
               "1084 StatList object=" + std::to_string(partner) + " kind=" + std::to_string(kind) +
                   " value=" + std::to_string(value)};
    } else if (name == "party-invite") {
        out = {{protocol::TypeParty2301, PartyInvitation().Data()},
               "2301 PartyInvitation from=" + Quoted(kOtherTamerName)};
    } else if (name == "party-leave") {
        out = {{protocol::TypeParty2307, PartyLeft(kPartyLeaderSlot).Data()},
               "2307 PartyLeft slot=" + std::to_string(kPartyLeaderSlot)};
    } else if (name == "mail") {
        // Only the text can be chosen; MailOut adds the fixed sender and time.
        out = MailOut(Rest(words, 1, kMailText));
    } else {
        error = "unknown command " + Quoted(name);
        return false;
    }
    // Reached only with `out` filled, as the unknown name and the bad values have returned
    // already.
    Send(KIND_GAME, m_worldConnection, {out});
    return true;
}

} // namespace demo
