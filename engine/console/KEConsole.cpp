/*
 * Turns the typed line into a call on the command target or into console text. RunLine picks a
 * command by its prefix, and the argument readers then take their value from the same line member,
 * so the line may be cleared only after RunLine returns. Echo feeds both history and output while
 * Print feeds output alone, which keeps replies out of what Up recalls.
 */
#include "engine/console/KEConsole.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <sstream>

#include "engine/console/KECommandTarget.h"

namespace {

// printf-style text cut to KEConsole::kMaxTextLength bytes.
std::string FormatText(const char *format, va_list args) {
    // The extra byte holds the terminator, so vsnprintf keeps up to 127 bytes of text.
    char buffer[KEConsole::kMaxTextLength + 1];
    if (std::vsnprintf(buffer, sizeof(buffer), format, args) < 0) return std::string();
    return buffer;
}

// Reads a number from the start of text by stream input; false when none can be read.
template <typename Number>
bool ReadNumber(const std::string &text, Number *value) {
    std::istringstream in(text);
    Number read = 0;
    in >> read;
    // Reading stops at the first character that doesn't fit, so "12abc" gives 12; "abc" or an
    // overflowing number fails and leaves *value untouched.
    if (in.fail()) return false;
    *value = read;
    return true;
}

}  // namespace

KEConsole::KEConsole(KECommandTarget *target_) : isOpen(0), target(target_) {}

bool KEConsole::MatchesCommand(const std::string &line, const std::string &command) {
    if (line.size() < command.size()) return false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the cast.
        const int a = std::tolower(static_cast<unsigned char>(line[i]));
        const int b = std::tolower(static_cast<unsigned char>(command[i]));
        if (a != b) return false;
    }
    return true;
}

std::string KEConsole::ArgumentText() const {
    const std::size_t blank = line.find(' ');
    // "/map 20" gives "20"; a bare "/map" comes back whole, which fails to read as a number, so
    // RunMap refuses it.
    return blank == std::string::npos ? line : line.substr(blank + 1);
}

bool KEConsole::ReadArgumentInt(int *value) const { return ReadNumber(ArgumentText(), value); }

int KEConsole::ArgumentInt() const {
    int value = 0;
    return ReadNumber(ArgumentText(), &value) ? value : 0;
}

float KEConsole::ArgumentFloat() const {
    float value = 0.0f;
    return ReadNumber(ArgumentText(), &value) ? value : 0.0f;
}

void KEConsole::Echo(const char *format, ...) {
    va_list args;
    va_start(args, format);
    // Formatted once for both lists, since args can't be read again after FormatText has used it.
    const std::string text = FormatText(format, args);
    va_end(args);
    history.push_back(text);
    output.push_back(text);
}

void KEConsole::Print(const char *format, ...) {
    va_list args;
    va_start(args, format);
    output.push_back(FormatText(format, args));
    va_end(args);
}

void KEConsole::RunMap() {
    int enemies = 0;
    if (!ReadArgumentInt(&enemies)) {
        Echo("%s", line.c_str());
        Print("No battle: /map needs a number of enemy tanks, at most %d", kMaxMapEnemies);
        return;
    }
    if (enemies > kMaxMapEnemies) {
        Echo("%s", line.c_str());
        Print("No battle: at most %d enemy tanks fit in their base", kMaxMapEnemies);
        return;
    }
    target->NewGame(enemies, 10);
}

void KEConsole::RunLine() {
    // First match wins, in this order; a word matches as the start of the line.
    if (MatchesCommand(line, "/clear")) {
        history.clear();
        output.clear();
    } else if (MatchesCommand(line, "/map")) {
        RunMap();
    } else if (MatchesCommand(line, "/connect")) {
        target->Connect(ArgumentText());
    } else if (MatchesCommand(line, "/leave") || MatchesCommand(line, "/disconnect")) {
        target->Disconnect();
    } else if (MatchesCommand(line, "/serve")) {
        target->StartServer(1);
    } else if (MatchesCommand(line, "/say")) {
        target->Say(ArgumentText());
    } else if (MatchesCommand(line, "/homebase")) {
        target->ConnectHomebase();
    } else if (MatchesCommand(line, "/")) {
        // Named commands start with "/" too, so this branch must stay below them; "/foo" ends here
        // instead of going out as chat.
        Echo("%s", line.c_str());
        Print("Unknown Command '%s'", line.c_str());
    } else {
        target->Say(line);
    }
}
