#ifndef KE_TESTS_LOOPBACK_H
#define KE_TESTS_LOOPBACK_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/transport/TransportHost.h"

// A UDP port that was free a moment ago: the system's choice for port 0.
inline uint16_t FreePort() {
    TransportHost probe(16, 1);
    probe.Open(0, 1, 0);
    const uint16_t port = probe.LocalPort();
    probe.Close(0);
    return port;
}

// Runs step until done() holds or 5 s of wall time have passed: the bound on
// every wait for the other end of a loopback connection.
inline bool PumpUntil(const std::function<void()> &step, const std::function<bool()> &done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

#endif
