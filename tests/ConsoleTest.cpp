// The console's command parser, key handling and bounded formatting, driven
// with a recording command target and an input state set by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/console/KECommandTarget.h"
#include "engine/console/KEConsole.h"
#include "engine/input/KEInput.h"
#include "tests/lib/InputEvents.h"

namespace {

// Records every command as one line of text.
class RecordingTarget : public KECommandTarget {
public:
    std::vector<std::string> calls;

    void NewGame(int enemies, int players) override {
        calls.push_back("NewGame " + std::to_string(enemies) + " " + std::to_string(players));
    }
    void Connect(const std::string &host) override { calls.push_back("Connect " + host); }
    void ConnectHomebase() override { calls.push_back("ConnectHomebase"); }
    void Disconnect() override { calls.push_back("Disconnect"); }
    void StartServer(int isPublic) override { calls.push_back("StartServer " + std::to_string(isPublic)); }
    void Say(const std::string &text) override { calls.push_back("Say " + text); }
};

using Lines = std::vector<std::string>;

// SDL 1.2 key codes used below.
const int kBackspace = 8, kReturn = 13, kEscape = 27, kSpace = 32, kBackquote = 96;
const int kKeyA = 97, kKeyB = 98, kKeyC = 99;
const int kUp = 273, kDown = 274, kRightShift = 303, kLeftShift = 304;
const int kKeypad1 = 257, kF1 = 282;

// A console fed one step at a time: key events arrive in a step, keys stay
// held until released; each step ends as the main loop ends it.
class ConsoleKeys : public ::testing::Test {
protected:
    RecordingTarget target;
    KEConsole console{&target};
    KEInput input;

    void SetUp() override { console.isOpen = 1; }

    void Down(int key, uint16_t unicode = 0) { ketest::Feed(input, {ketest::KeyDown(key, unicode)}); }
    void Up(int key) { ketest::Feed(input, {ketest::KeyUp(key)}); }
    void Step() {
        console.HandleKeys(input);
        input.EndTick();
    }
    // Presses key alone for one step and releases it in the next.
    void Tap(int key, uint16_t unicode = 0) {
        Down(key, unicode);
        Step();
        Up(key);
        Step();
    }
    void Type(const std::string &text) {
        for (char c : text) Tap(static_cast<unsigned char>(c));
    }
};

}  // namespace

// ---- The command table --------------------------------------------------

struct CommandCase {
    const char *line;
    Lines calls;   // what the target was asked to do
    Lines output;  // what the console shows afterwards
};

void PrintTo(const CommandCase &c, std::ostream *os) { *os << '"' << c.line << '"'; }

class ConsoleCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ConsoleCommands, RunLineCallsTheMatchingCommand) {
    const CommandCase &c = GetParam();
    RecordingTarget target;
    KEConsole console(&target);
    console.line = c.line;
    console.RunLine();
    EXPECT_EQ(target.calls, c.calls);
    EXPECT_EQ(console.output, c.output);
}

const CommandCase kCommandCases[] = {
    // Battles: the enemy count from the argument, always 10 of the player's.
    {"/map 5", {"NewGame 5 10"}, {}},
    {"/map 5 and more words", {"NewGame 5 10"}, {}},
    {"/map -3", {"NewGame -3 10"}, {}},
    {"/map 0", {"NewGame 0 10"}, {}},
    {"/MAP 7", {"NewGame 7 10"}, {}},
    {"/mapping 7", {"NewGame 7 10"}, {}},
    {"/map  12", {"NewGame 12 10"}, {}},
    {"/map 400", {"NewGame 400 10"}, {}},
    // A count that cannot be read, or more than the enemy base holds, starts nothing.
    {"/map", {}, {"/map", "No battle: /map needs a number of enemy tanks, at most 400"}},
    {"/map5", {}, {"/map5", "No battle: /map needs a number of enemy tanks, at most 400"}},
    {"/map five", {}, {"/map five", "No battle: /map needs a number of enemy tanks, at most 400"}},
    {"/map ", {}, {"/map ", "No battle: /map needs a number of enemy tanks, at most 400"}},
    {"/map 401", {}, {"/map 401", "No battle: at most 400 enemy tanks fit in their base"}},
    {"/map 99999999999", {}, {"/map 99999999999", "No battle: /map needs a number of enemy tanks, at most 400"}},
    // The network commands.
    {"/connect example.org", {"Connect example.org"}, {}},
    {"/connect", {"Connect /connect"}, {}},
    {"/Connect a b", {"Connect a b"}, {}},
    {"/leave", {"Disconnect"}, {}},
    {"/disconnect", {"Disconnect"}, {}},
    {"/serve", {"StartServer 1"}, {}},
    {"/server now", {"StartServer 1"}, {}},
    {"/homebase", {"ConnectHomebase"}, {}},
    {"/HomeBase please", {"ConnectHomebase"}, {}},
    {"/say two words", {"Say two words"}, {}},
    {"/say  leading blank", {"Say  leading blank"}, {}},
    {"/sayhello", {"Say /sayhello"}, {}},
    // Unknown slash commands are shown, with the typed text never read as a format.
    {"/dance", {}, {"/dance", "Unknown Command '/dance'"}},
    {"/", {}, {"/", "Unknown Command '/'"}},
    {"/s", {}, {"/s", "Unknown Command '/s'"}},
    {"/%s%n%d", {}, {"/%s%n%d", "Unknown Command '/%s%n%d'"}},
    // Everything else is chat, the empty line included.
    {"hello there", {"Say hello there"}, {}},
    {"clear", {"Say clear"}, {}},
    {"", {"Say "}, {}},
    {"%n%s", {"Say %n%s"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, ConsoleCommands, ::testing::ValuesIn(kCommandCases));

TEST(ConsoleClear, EmptiesHistoryAndOutputInAnyCase) {
    for (const char *word : {"/clear", "/CLEAR", "/Clear", "/clear everything"}) {
        SCOPED_TRACE(word);
        RecordingTarget target;
        KEConsole console(&target);
        console.Echo("%s", "old");
        console.Print("%s", "older");
        console.line = word;
        console.RunLine();
        EXPECT_TRUE(console.history.empty());
        EXPECT_TRUE(console.output.empty());
        EXPECT_TRUE(target.calls.empty());
    }
}

TEST(ConsoleArguments, TextIntAndFloatFollowTheFirstBlank) {
    KEConsole console(nullptr);
    console.line = "/cmd  12.5 rest";
    EXPECT_EQ(console.ArgumentText(), " 12.5 rest");
    EXPECT_EQ(console.ArgumentInt(), 12);
    EXPECT_FLOAT_EQ(console.ArgumentFloat(), 12.5f);
    console.line = "/cmd";
    EXPECT_EQ(console.ArgumentText(), "/cmd");
    EXPECT_EQ(console.ArgumentInt(), 0);
    int value = 7;
    EXPECT_FALSE(console.ReadArgumentInt(&value));
    EXPECT_EQ(value, 7);
    console.line = "/cmd -42x";
    EXPECT_TRUE(console.ReadArgumentInt(&value));
    EXPECT_EQ(value, -42);
}

TEST(ConsoleMatch, IsACaseBlindPrefixThatLeavesTheLine) {
    EXPECT_TRUE(KEConsole::MatchesCommand("/CLEAR", "/clear"));
    EXPECT_TRUE(KEConsole::MatchesCommand("/clearing", "/Clear"));
    EXPECT_FALSE(KEConsole::MatchesCommand("/cle", "/clear"));
    EXPECT_FALSE(KEConsole::MatchesCommand("clear", "/clear"));
    EXPECT_TRUE(KEConsole::MatchesCommand("anything", ""));
}

// ---- Bounded formatting -------------------------------------------------

TEST(ConsoleFormatting, LongTextIsCutToTheLineLimit) {
    RecordingTarget target;
    KEConsole console(&target);
    const std::string typed = "/" + std::string(5000, 'x');
    console.line = typed;
    console.RunLine();
    ASSERT_EQ(console.history.size(), 1u);
    ASSERT_EQ(console.output.size(), 2u);
    EXPECT_EQ(console.history[0], typed.substr(0, KEConsole::kMaxTextLength));
    EXPECT_EQ(console.output[1], ("Unknown Command '" + typed).substr(0, KEConsole::kMaxTextLength));

    // Chat goes to the network manager whole; it bounds what it sends.
    console.line = std::string(5000, 'y');
    console.RunLine();
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0], "Say " + std::string(5000, 'y'));
}

TEST(ConsoleFormatting, EchoAndPrintFillTheirLists) {
    KEConsole console(nullptr);
    console.Echo("a %d", 1);
    console.Print("b %s", "two");
    EXPECT_EQ(console.history, Lines({"a 1"}));
    EXPECT_EQ(console.output, Lines({"a 1", "b two"}));
}

// ---- Keys ---------------------------------------------------------------

TEST_F(ConsoleKeys, LettersTypedInSeparateStepsMakeTheLine) {
    Type("abc");
    EXPECT_EQ(console.line, "abc");
}

TEST_F(ConsoleKeys, AHeldKeyTypesOnce) {
    Down(kKeyA);
    Step();
    Step();
    Step();
    EXPECT_EQ(console.line, "a");
}

TEST_F(ConsoleKeys, KeysOfOneStepAreTypedInTheOrderTheyWentDown) {
    Down(kKeyB);
    Down(kKeyA);
    Down(kSpace);
    Step();
    EXPECT_EQ(console.line, "ba ");
}

struct OneStepCase {
    const char *typed;  // all within one step (see ketest::Keystrokes)
    Lines calls;        // what the target was asked to do
    const char *line;   // the line afterwards
    int open;           // the console afterwards
};

void PrintTo(const OneStepCase &c, std::ostream *os) { *os << '"' << c.typed << '"'; }

TEST_F(ConsoleKeys, LinesTypedWithinOneStepComeOutExactly) {
    const OneStepCase cases[] = {
        {"hello", {}, "hello", 1},                           // a letter twice in a row
        {"/say hello brave new world", {}, "/say hello brave new world", 1},
        {"Hello Brave", {}, "Hello Brave", 1},               // Shift as each event had it
        {"aB", {}, "aB", 1},
        {"abx\bc", {}, "abc", 1},                            // Backspace in its place
        {"a\tb\x7f" "c", {}, "abc", 1},                        // Tab and Delete type nothing
        {"aa\b\b\ba", {}, "a", 1},
        {"/say one\ntwo", {"Say one"}, "two", 1},           // keys after Return begin the next line
        {"one\ntwo\n", {"Say one", "Say two"}, "", 1},
        {"/x\n\x11y", {}, "/xy", 1},                         // Up recalls the line just run, then y
        {"abc\x12" "d", {}, "d", 1},                          // Down empties the line, then d
        {"ab\x1b" "cd", {}, "", 0},                            // Escape closes; the later keys are dropped
    };
    for (const OneStepCase &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        console = KEConsole(&target);
        console.isOpen = 1;
        target.calls.clear();
        ketest::Feed(input, ketest::Keystrokes(c.typed));
        Step();
        EXPECT_EQ(target.calls, c.calls);
        EXPECT_EQ(console.line, c.line);
        EXPECT_EQ(console.isOpen, c.open);
    }
}

// What one key press types: the event's character where it carries one (Shift
// and Caps Lock already applied), the key's code where it carries none, and
// nothing unless that is printable, space to tilde.
struct TypedKeyCase {
    const char *name;
    int key;
    uint16_t unicode;  // the event's character, 0 for none
    bool shift;        // a Shift key held around the press
    const char *typed;
};

void PrintTo(const TypedKeyCase &c, std::ostream *os) { *os << c.name; }

const int kTab = 9, kClear = 12, kPause = 19, kDelete = 127, kLeftCtrl = 306, kCapsLock = 301;
const int kRight = 275, kLeft = 276, kWorld0 = 160;

const TypedKeyCase kTypedKeys[] = {
    // Letters and digits.
    {"a letter's code", kKeyA, 0, false, "a"},
    {"a letter's own character", kKeyA, 'a', false, "a"},
    {"Shift: the event's capital", kKeyA, 'A', true, "A"},
    {"Shift with a digit", '1', '!', true, "!"},
    {"Caps Lock: the event's capital without Shift", kKeyA, 'A', false, "A"},
    {"Caps Lock and Shift: the event's small letter", kKeyA, 'a', true, "a"},
    {"Shift, no character in the event: the key's code", kKeyB, 0, true, "b"},
    {"a keypad digit with its character", kKeypad1, '1', false, "1"},
    // The bounds of the printable range.
    {"space", kSpace, ' ', false, " "},
    {"space by its code", kSpace, 0, false, " "},
    {"tilde, the last printable", kWorld0, '~', false, "~"},
    {"unit separator, just below space", kWorld0, 31, false, ""},
    {"a character beyond ASCII", kKeyC, 0xE9, true, ""},
    {"a character beyond ASCII, unshifted", kKeyC, 0xE9, false, ""},
    // Control keys type no control byte.
    {"Tab", kTab, kTab, false, ""},
    {"Tab by its code", kTab, 0, false, ""},
    {"Delete", kDelete, kDelete, false, ""},
    {"Delete by its code", kDelete, 0, false, ""},
    {"Pause", kPause, 0, false, ""},
    {"Clear", kClear, 0, false, ""},
    {"Ctrl held with a letter", kKeyA, 1, false, ""},
    // Keys that carry no character at all.
    {"left Shift", kLeftShift, 0, false, ""},
    {"right Shift", kRightShift, 0, false, ""},
    {"left Ctrl", kLeftCtrl, 0, false, ""},
    {"right Ctrl", 305, 0, false, ""},
    {"right Cmd", 309, 0, false, ""},
    {"left Cmd", 310, 0, false, ""},
    {"left Super", 311, 0, false, ""},
    {"right Super", 312, 0, false, ""},
    {"Caps Lock itself", kCapsLock, 0, false, ""},
    {"Up", kUp, 0, false, ""},
    {"Down", kDown, 0, false, ""},
    {"Left", kLeft, 0, false, ""},
    {"Right", kRight, 0, false, ""},
    {"a keypad digit without a character", kKeypad1, 0, false, ""},
    {"F1", kF1, 0, false, ""},
};

TEST_F(ConsoleKeys, EachKeyTypesItsPrintableCharacterOrNothing) {
    for (const TypedKeyCase &c : kTypedKeys) {
        SCOPED_TRACE(::testing::PrintToString(c));
        console.line.clear();
        if (c.shift) Down(kLeftShift);
        Tap(c.key, c.unicode);
        if (c.shift) Up(kLeftShift);
        Step();
        EXPECT_EQ(console.line, c.typed);
        EXPECT_EQ(console.isOpen, 1);
    }
}

TEST_F(ConsoleKeys, BackspaceRemovesTheLastCharacter) {
    Tap(kBackspace);
    EXPECT_EQ(console.line, "");
    Type("ab");
    Tap(kBackspace);
    EXPECT_EQ(console.line, "a");
}

TEST_F(ConsoleKeys, UpRecallsTheLastUnknownCommandAndDownEmpties) {
    Type("xy");
    Tap(kUp);
    EXPECT_EQ(console.line, "xy");  // nothing to recall yet
    console.line = "/first";
    Tap(kReturn);
    console.line = "/second";
    Tap(kReturn);
    Tap(kUp);
    EXPECT_EQ(console.line, "/second");
    Tap(kDown);
    EXPECT_EQ(console.line, "");
}

TEST_F(ConsoleKeys, CommandsThatRunLeaveNothingToRecall) {
    Type("/serve");
    Tap(kReturn);
    Type("hi");
    Tap(kReturn);
    EXPECT_EQ(target.calls, Lines({"StartServer 1", "Say hi"}));
    EXPECT_TRUE(console.history.empty());
    Tap(kUp);
    EXPECT_EQ(console.line, "");
}

TEST_F(ConsoleKeys, ReturnRunsTheLineAndTheStepsLaterKeysBeginTheNext) {
    Type("/map 3");
    Down(kKeyA);
    Down(kReturn);
    Down(kKeyB);
    Step();
    EXPECT_EQ(target.calls, Lines({"NewGame 3 10"}));  // "/map 3a": the count is read up to the a
    EXPECT_EQ(console.line, "b");
    Up(kKeyA);
    Up(kReturn);
    Up(kKeyB);
    Step();
    EXPECT_EQ(console.line, "b");
}

TEST_F(ConsoleKeys, ReturnOnAnEmptyLineSendsEmptyChat) {
    Tap(kReturn);
    EXPECT_EQ(target.calls, Lines({"Say "}));
}

TEST_F(ConsoleKeys, CloseKeysEmptyTheLineAndKeepTheLists) {
    struct Close { const char *name; std::vector<int> held; int pressed; };
    const Close closes[] = {
        {"backquote", {}, kBackquote},
        {"escape", {}, kEscape},
        {"ctrl+c", {306}, kKeyC},
        {"right ctrl+c", {305}, kKeyC},
        {"meta+c", {310}, kKeyC},
        {"right meta+c", {309}, kKeyC},
        {"super+c", {311}, kKeyC},
        {"right super+c", {312}, kKeyC},
    };
    for (const Close &close : closes) {
        SCOPED_TRACE(close.name);
        console.isOpen = 1;
        console.line = "/unknown";
        Tap(kReturn);
        Type("abc");
        for (int key : close.held) Down(key);
        Step();
        Down(close.pressed);
        Step();
        EXPECT_EQ(console.isOpen, 0);
        EXPECT_EQ(console.line, "");
        EXPECT_FALSE(console.history.empty());
        EXPECT_FALSE(console.output.empty());
        Up(close.pressed);
        for (int key : close.held) Up(key);
        Step();
    }
}

TEST_F(ConsoleKeys, CWithoutCommandIsTyped) {
    Tap(kKeyC);
    EXPECT_EQ(console.isOpen, 1);
    EXPECT_EQ(console.line, "c");
}

TEST_F(ConsoleKeys, TypedPercentSignsStayText) {
    Type("/%s%n");
    Tap(kReturn);
    EXPECT_EQ(console.output, Lines({"/%s%n", "Unknown Command '/%s%n'"}));
}

TEST_F(ConsoleKeys, AVeryLongTypedLineRunsWithoutHarm) {
    console.line = "/" + std::string(100000, 'z');
    Tap(kKeyA);
    Tap(kReturn);
    ASSERT_EQ(console.output.size(), 2u);
    EXPECT_EQ(console.output[0].size(), static_cast<std::size_t>(KEConsole::kMaxTextLength));
}
