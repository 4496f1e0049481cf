#ifndef KE_BENCH_DATA_H
#define KE_BENCH_DATA_H

// The game's data (models, hulls, textures) that the benchmarks and dumps are
// made of, under the build's data folder. Without it a battle still runs, on
// tanks with no hull that no shell can hit, and every figure would describe
// some other game: so a program that needs the data stops with a message.

#include <unistd.h>

#include <cstdio>
#include <string>

inline bool BenchDataPresent(const char *program) {
    const std::string hull = std::string(KE_BUILD_DATA) + "/models/tank.obj";
    if (access(hull.c_str(), R_OK) == 0) return true;
    std::fprintf(stderr, "%s: no game data at %s (build the ke_data target)\n", program, KE_BUILD_DATA);
    return false;
}

#endif
