#ifndef KE_SERVER_RULE_H
#define KE_SERVER_RULE_H

#include <optional>
#include <string>

// One named value of a server listing ("Name", "Player Limit", ...): a string
// rule or an integer rule.
class ServerRule {
public:
    std::string key;                        // the rule's name; empty in a new rule
    std::optional<std::string> stringValue; // the value of a string rule; none for an integer rule
    int intValue;                           // the value of an integer rule; -1 when not set

    ServerRule();
    bool IsString() const;                  // holds a string value
};

#endif
