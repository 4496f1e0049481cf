// ke_xpixels: reads what a window shows, for the whole-program tests.
//   grab WINDOW FILE            the window's pixels as a binary PPM (P6)
//   region FILE X Y W H         "R G B LIT": mean colour of the box and how many
//                               of its pixels are lit (a channel above 24)
//   changed A B X Y W H [T]     pixels of the box that differ between two grabs
//                               (sum of channel differences above T, 60 unless given)
//   span FILE Y                 "FIRST LAST": the first and last lit x of row Y
//                               (-1 -1 when the row is dark)
//   vspan FILE X                the same for the first and last lit y of column X
//   spot FILE X Y W H R G B T   "X Y N": centre of the pixels of the box within
//                               T of colour R G B on every channel, and their count
// Boxes are clipped to the image. Exit status 2 for bad use, 1 for a failure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom, 3 bytes a pixel
    const unsigned char *At(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

struct Box {
    int x0, y0, x1, y1;  // half-open, clipped
};

bool Grab(const char *windowId, const char *file) {
    Display *display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window window = Window(std::strtoul(windowId, nullptr, 0));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    XImage *image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    FILE *out = std::fopen(file, "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char c[3] = {static_cast<unsigned char>((p & image->red_mask) >> 16),
                                        static_cast<unsigned char>((p & image->green_mask) >> 8),
                                        static_cast<unsigned char>(p & image->blue_mask)};
            std::fwrite(c, 1, 3, out);
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return std::fclose(out) == 0;
}

bool Load(const char *file, Image &image) {
    FILE *in = std::fopen(file, "rb");
    if (!in) return false;
    int maxValue = 0;
    const bool header = std::fscanf(in, "P6 %d %d %d", &image.width, &image.height, &maxValue) == 3 &&
                        std::fgetc(in) != EOF && maxValue == 255 && image.width > 0 &&
                        image.height > 0 && image.width <= 16384 && image.height <= 16384;
    if (header) {
        image.rgb.resize(3 * size_t(image.width) * image.height);
        const bool complete = std::fread(image.rgb.data(), 1, image.rgb.size(), in) == image.rgb.size();
        std::fclose(in);
        return complete;
    }
    std::fclose(in);
    return false;
}

Box Clip(const Image &image, char **v) {
    const int x = std::atoi(v[0]), y = std::atoi(v[1]), w = std::atoi(v[2]), h = std::atoi(v[3]);
    auto clamp = [](int a, int lo, int hi) { return a < lo ? lo : a > hi ? hi : a; };
    return {clamp(x, 0, image.width), clamp(y, 0, image.height), clamp(x + w, 0, image.width),
            clamp(y + h, 0, image.height)};
}

bool Lit(const unsigned char *c) { return c[0] > 24 || c[1] > 24 || c[2] > 24; }

int Usage() {
    std::fprintf(stderr, "usage: ke_xpixels grab|region|changed|span|spot ... (see the source)\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "grab" && argc == 4) return Grab(argv[2], argv[3]) ? 0 : 1;
    Image a, b;
    if (argc < 3 || !Load(argv[2], a)) return command == "grab" ? Usage() : 1;
    if (command == "region" && argc == 7) {
        const Box box = Clip(a, argv + 3);
        double sum[3] = {0, 0, 0};
        long lit = 0, count = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x, ++count) {
                const unsigned char *c = a.At(x, y);
                for (int i = 0; i < 3; ++i) sum[i] += c[i];
                lit += Lit(c);
            }
        if (count == 0) count = 1;
        std::printf("%d %d %d %ld\n", int(sum[0] / count), int(sum[1] / count), int(sum[2] / count), lit);
        return 0;
    }
    if (command == "changed" && (argc == 8 || argc == 9)) {
        const int threshold = argc == 9 ? std::atoi(argv[8]) : 60;
        if (!Load(argv[3], b) || b.width != a.width || b.height != a.height) return 1;
        const Box box = Clip(a, argv + 4);
        long changed = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const unsigned char *p = a.At(x, y), *q = b.At(x, y);
                changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > threshold;
            }
        std::printf("%ld\n", changed);
        return 0;
    }
    if ((command == "span" || command == "vspan") && argc == 4) {
        const bool row = command == "span";
        const int line = std::atoi(argv[3]), length = row ? a.width : a.height;
        int first = -1, last = -1;
        if (line >= 0 && line < (row ? a.height : a.width))
            for (int i = 0; i < length; ++i)
                if (Lit(row ? a.At(i, line) : a.At(line, i))) {
                    if (first < 0) first = i;
                    last = i;
                }
        std::printf("%d %d\n", first, last);
        return 0;
    }
    if (command == "spot" && argc == 11) {
        const Box box = Clip(a, argv + 3);
        const int want[3] = {std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[9])};
        const int tolerance = std::atoi(argv[10]);
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const unsigned char *c = a.At(x, y);
                if (std::abs(c[0] - want[0]) > tolerance || std::abs(c[1] - want[1]) > tolerance ||
                    std::abs(c[2] - want[2]) > tolerance)
                    continue;
                sx += x;
                sy += y;
                ++n;
            }
        if (n == 0) std::printf("-1 -1 0\n");
        else std::printf("%d %d %ld\n", int(sx / n + 0.5), int(sy / n + 0.5), n);
        return 0;
    }
    return Usage();
}
