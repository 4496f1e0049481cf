// The Brassvale data generator: writes the models and textures the game loads
// into the data folder given as its argument (fonts come from Debian's fonts).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tools/DataAssets.h"

namespace {

bool MakeFolder(const std::string &path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    if (!MakeFolder(folder) || !MakeFolder(folder + "models") || !MakeFolder(folder + "textures")) {
        std::fprintf(stderr, "datagen: cannot make the folders under %s\n", folder.c_str());
        return 1;
    }
    if (!WriteModels(folder) || !WriteTextures(folder)) {
        std::fprintf(stderr, "datagen: cannot write the data under %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
