// Writes frames of seeded battles as PPM images, so two builds of the game can
// be compared pixel for pixel: an 800 x 600 frame of each battle after 400 and
// after 1000 steps (the cursor at the window's centre), drawn by the world's
// own Render into the window the display provides.
//
//   FrameDump FOLDER [PER_SIDE ...]     default: 10 100 500
// writes FOLDER/frame-<per side>-<step>.ppm; prints each file's name.

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchData.h"
#include "tests/GLTestWindow.h"
#include "tests/HeadlessBattle.h"

namespace {

using ketest::HeadlessBattle;

const int kWidth = 800, kHeight = 600;
const int kFrameSteps[] = {400, 1000};

// The back buffer, which Mesa keeps after a swap, top row first.
bool WritePPM(const std::string &path) {
    std::vector<unsigned char> rgb(std::size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    bool ok = true;
    for (int row = kHeight - 1; row >= 0 && ok; --row)
        ok = std::fwrite(&rgb[std::size_t(row) * kWidth * 3], 3, kWidth, file) == std::size_t(kWidth);
    return std::fclose(file) == 0 && ok;
}

bool DumpBattle(const std::string &folder, int perSide) {
    HeadlessBattle::Start(7);
    HeadlessBattle::Input().cursorX = kWidth / 2.0f;
    HeadlessBattle::Input().cursorY = kHeight / 2.0f;
    HeadlessBattle::World()->NewGame(perSide, perSide);
    int done = 0;
    for (int step : kFrameSteps) {
        HeadlessBattle::Step(step - done);
        done = step;
        HeadlessBattle::World()->Render();
        glFinish();
        const std::string path =
            folder + "/frame-" + std::to_string(perSide) + "-" + std::to_string(step) + ".ppm";
        if (!WritePPM(path)) {
            std::fprintf(stderr, "FrameDump: cannot write %s\n", path.c_str());
            return false;
        }
        std::printf("%s\n", path.c_str());
    }
    HeadlessBattle::World()->Clear();
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: FrameDump FOLDER [PER_SIDE ...]\n");
        return 2;
    }
    std::vector<int> sides;
    for (int i = 2; i < argc; ++i) sides.push_back(std::atoi(argv[i]));
    if (sides.empty()) sides = {10, 100, 500};
    if (!BenchDataPresent("FrameDump")) return 1;
    if (!ketest::OpenGLWindow(kWidth, kHeight)) {
        std::fprintf(stderr, "FrameDump: no display for the %dx%d window\n", kWidth, kHeight);
        return 1;
    }
    if (glewInit() != GLEW_OK) return 1;
    HeadlessBattle::Start(7);
    HeadlessBattle::World()->Init();
    for (int perSide : sides)
        if (!DumpBattle(argv[1], perSide)) return 1;
    return 0;
}
