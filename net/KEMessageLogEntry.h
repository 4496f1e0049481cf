#ifndef KE_MESSAGE_LOG_ENTRY_H
#define KE_MESSAGE_LOG_ENTRY_H

#include <cstdint>
#include <string>

// One line of the network manager's message log.
class KEMessageLogEntry {
public:
    std::string text;  // the formatted line, at most 159 characters
    uint32_t ticks;    // milliseconds since start when it was logged
};

#endif
