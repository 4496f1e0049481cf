/*
 * Formats printf-style text, either straight to standard output or into one static buffer.
 */
#include "engine/core/KELog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/resources/KEPreferences.h"

void KELog(const char *format, ...) {
    if (gPreferences.logOutput != 1) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    // Flushed at once, so the text is out even if the process dies soon after.
    std::fflush(stdout);
}

const char *KEFormat(const char *format, ...) {
    static char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}
