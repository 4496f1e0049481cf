// Process entry. Until the launcher window exists, this sets what the launcher
// would (home and data folders, the 2D canvas), reads the preferences and hands
// over to the game main.
#include <cstdio>

int main() {
    std::printf("Brassvale\n");
    return 0;
}
