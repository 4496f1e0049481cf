#ifndef KE_RANDOM_STREAM_H
#define KE_RANDOM_STREAM_H

#include <cstdint>

// glibc's random() rule, on a state of the game's own and without its lock:
// the additive feedback generator of its default 128-byte state (31 words,
// the second tap 3 words ahead of the first), seeded as srandom seeds it.
// The game's one stream is Game(); KEMath's draw functions read it. Made at
// compile time (seeded with 1, as random() is before any srandom), so a draw
// is a few instructions inline with no guard and no call.
class KERandomStream {
public:
    constexpr KERandomStream() : words{} { Seed(1); }

    constexpr void Seed(unsigned seed) {
        if (seed == 0) seed = 1;
        int32_t word = static_cast<int32_t>(seed);
        words[0] = word;
        for (int i = 1; i < kWords; ++i) {
            // 16807 word mod (2^31 - 1), without overflowing 31 bits.
            const long hi = word / 127773;
            const long lo = word % 127773;
            word = static_cast<int32_t>(16807 * lo - 2836 * hi);
            if (word < 0) word += 2147483647;
            words[i] = word;
        }
        front = kSeparation;
        rear = 0;
        for (int i = 0; i < 10 * kWords; ++i) Next();
    }

    constexpr long Next() {
        const uint32_t value = static_cast<uint32_t>(words[front]) + static_cast<uint32_t>(words[rear]);
        words[front] = static_cast<int32_t>(value);
        front = front + 1 == kWords ? 0 : front + 1;
        rear = rear + 1 == kWords ? 0 : rear + 1;
        return static_cast<long>(value >> 1);  // the lowest bit is the least random
    }

    static KERandomStream &Game() { return game; }

private:
    static const int kWords = 31;
    static const int kSeparation = 3;
    static KERandomStream game;
    int32_t words[kWords];
    int front = kSeparation;
    int rear = 0;
};

#endif
