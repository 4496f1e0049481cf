#ifndef KE_NETWORK_SERVICE_H
#define KE_NETWORK_SERVICE_H

// The network layer as the engine sees it: the engine owns the network manager
// (net/), which stands above it, and only ticks it and leaves its game at exit.
class KENetworkService {
public:
    virtual ~KENetworkService() = default;

    virtual void Update() = 0;      // once per engine tick
    virtual void Disconnect() = 0;  // leaves the game; nothing when none is joined or hosted
};

#endif
