#ifndef KE_TRANSPORT_GET_TIME_H
#define KE_TRANSPORT_GET_TIME_H

#include <cstdint>

namespace RakNet {

// The transport's clock in milliseconds: a steady clock from the first call on,
// wrapping at 2^32, unless a time source has been set.
uint32_t GetTime();

// Makes GetTime return source() (tests step it by hand); null restores the clock.
void SetTimeSource(uint32_t (*source)());

}  // namespace RakNet

#endif
