/*
 * Sets the fields explicitly, since plain integer members have no value by default.
 */
#include "net/KEPlayerRecord.h"

KEPlayerRecord::KEPlayerRecord() : flag(0), playerId{0, 0}, value(0), extra{0, 0, 0} {}
