/*
 * Starts a rule as an integer rule; setting stringValue makes it a string rule.
 */
#include "net/ServerRule.h"

ServerRule::ServerRule() : intValue(-1) {}

bool ServerRule::IsString() const { return stringValue.has_value(); }
