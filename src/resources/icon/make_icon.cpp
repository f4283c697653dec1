// Draws the program icon and writes it as an .ico file: a blue tile in the colours of the
// background window, with the synthesizer's resonance curve over a small keyboard, as images
// of 32, 16, 40, 48 and 64 pixels square, of 256 colours each. The system asks for 32 pixels at
// 96 dots per inch and for proportionally more on denser displays (40 at 120, 48 at 144, 64 at
// 192): each of these has an image of its own, drawn at its size, instead of a stretched one.
//
//   make_icon OUTPUT.ico
//
// The output depends on nothing but this file, so the committed velmora.ico can be checked
// against a fresh run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

constexpr Rgb kTileTop{0, 0, 128};       // the background's gradient, top
constexpr Rgb kTileBottom{96, 96, 232};  // a little darker than its bottom, for contrast
constexpr Rgb kBorder{0, 0, 64};
constexpr Rgb kCurve{255, 255, 255};
constexpr Rgb kWhiteKey{248, 248, 248};
constexpr Rgb kBlackKey{16, 16, 48};

// Where the figures sit, in the pixels of one image size. The keyboard is laid out on whole
// pixels so that its keys stay crisp at every size. The 32-pixel image comes first: it is what
// a lookup without a size takes.
struct Layout {
    int size;
    double tileLow, tileHigh, radius, border;  // the rounded tile and its frame
    int keyLeft, keyPitch, keyCount;           // white keys: one pixel gap on the right
    int keyTop, keyBottom;                     // rows of the white keys, inclusive
    int blackBottom, blackHalf;                // black keys: down to this row, 2 * half + 1 wide
    double curveLeft, curveRight, curveBase, curveScale, strokeHalf;
};

constexpr Layout kLayouts[] = {
    {32, 1.0, 31.0, 5.0, 1.0, 4, 4, 6, 20, 28, 24, 1, 4.0, 28.0, 12.0, 5.0, 0.85},
    {16, 0.0, 16.0, 3.0, 1.0, 2, 3, 4, 10, 13, 11, 1, 2.0, 14.0, 6.0, 2.5, 0.55},
    {40, 1.0, 39.0, 6.0, 1.0, 5, 5, 6, 25, 35, 30, 1, 5.0, 35.0, 15.0, 6.25, 1.05},
    {48, 1.0, 47.0, 7.5, 1.5, 6, 6, 6, 30, 42, 36, 1, 6.0, 42.0, 18.0, 7.5, 1.25},
    {64, 2.0, 62.0, 10.0, 2.0, 8, 8, 6, 40, 56, 48, 2, 8.0, 56.0, 24.0, 10.0, 1.7},
};

Rgb Blend(Rgb a, Rgb b, double t) {
    auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// The curve of the background window in miniature: the magnitude of a two-pole low-pass with
// damping 0.4 over a logarithmic frequency axis, u running from 0 to 1.
double Response(double u) {
    const double k = std::exp(2.1);
    const double e = std::exp(3.0 * u);
    const double a = k * k - e * e;
    const double b = k * e * 0.4;
    return std::log((k * k) / std::sqrt(a * a + b * b));
}

bool InRoundedSquare(double x, double y, double low, double high, double radius) {
    const double cx = std::clamp(x, low + radius, high - radius);
    const double cy = std::clamp(y, low + radius, high - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && x >= low && x <= high &&
           y >= low && y <= high;
}

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

struct Image {
    int size;
    std::vector<Rgb> pixels;  // top row first
    std::vector<bool> opaque;
};

Image Draw(const Layout& l) {
    constexpr int kSamples = 8;  // per axis, for the rounded corners and the curve
    Image image{l.size, std::vector<Rgb>(l.size * l.size), std::vector<bool>(l.size * l.size)};

    std::vector<double> curveX, curveY;
    for (int i = 0; i <= 64; ++i) {
        const double u = i / 64.0;
        curveX.push_back(l.curveLeft + u * (l.curveRight - l.curveLeft));
        curveY.push_back(l.curveBase - l.curveScale * Response(u));
    }

    for (int y = 0; y < l.size; ++y) {
        for (int x = 0; x < l.size; ++x) {
            int inTile = 0, inFill = 0, onCurve = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples;
                    const double py = y + (sy + 0.5) / kSamples;
                    if (!InRoundedSquare(px, py, l.tileLow, l.tileHigh, l.radius)) continue;
                    ++inTile;
                    if (InRoundedSquare(px, py, l.tileLow + l.border, l.tileHigh - l.border,
                                        l.radius - l.border))
                        ++inFill;
                    if (py >= l.keyTop) continue;  // the curve runs behind the keyboard
                    for (std::size_t i = 1; i < curveX.size(); ++i) {
                        if (DistanceToSegment(px, py, curveX[i - 1], curveY[i - 1], curveX[i],
                                              curveY[i]) <= l.strokeHalf) {
                            ++onCurve;
                            break;
                        }
                    }
                }
            }
            const int at = y * l.size + x;
            image.opaque[at] = inTile * 2 >= kSamples * kSamples;
            if (!image.opaque[at]) continue;  // stays black under the transparent mask

            const double down = (y + 0.5 - l.tileLow) / (l.tileHigh - l.tileLow);
            Rgb colour = Blend(kBorder, Blend(kTileTop, kTileBottom, down),
                               static_cast<double>(inFill) / inTile);
            colour = Blend(colour, kCurve, static_cast<double>(onCurve) / inTile);

            const int keyRight = l.keyLeft + l.keyPitch * l.keyCount - 1;  // the last gap
            if (y >= l.keyTop && y <= l.keyBottom && x >= l.keyLeft && x < keyRight) {
                const int column = (x - l.keyLeft) % l.keyPitch;
                colour = column == l.keyPitch - 1 ? kBlackKey : kWhiteKey;
                // Black keys sit on the gaps after C, D, F and G, as on a real keyboard.
                if (y <= l.blackBottom) {
                    for (int gapAfter : {0, 1, 3, 4}) {
                        const int gap = l.keyLeft + l.keyPitch * gapAfter + l.keyPitch - 1;
                        if (std::abs(x - gap) <= l.blackHalf) colour = kBlackKey;
                    }
                }
            }
            image.pixels[at] = colour;
        }
    }
    return image;
}

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One icon image: the bitmap header (twice the height, for the colour and the mask bitmaps),
// the palette, the colour bitmap and the transparency mask, both bottom row first.
std::vector<std::uint8_t> EncodeImage(const Image& image) {
    std::map<Rgb, int> palette;
    std::vector<Rgb> order;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgb c = image.opaque[i] ? image.pixels[i] : Rgb{0, 0, 0};
        if (palette.emplace(c, static_cast<int>(order.size())).second) order.push_back(c);
    }
    if (order.size() > 256) {
        std::fprintf(stderr, "the %d-pixel image needs %zu colours\n", image.size, order.size());
        std::exit(1);
    }
    const int n = image.size;
    const int maskStride = ((n + 31) / 32) * 4;
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, n);
    Put32(out, 2 * n);
    Put16(out, 1);  // planes
    Put16(out, 8);  // bits per pixel
    Put32(out, 0);  // no compression
    Put32(out, n * n + maskStride * n);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 256);
    Put32(out, 0);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = i < static_cast<int>(order.size()) ? order[i] : Rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const int at = y * n + x;
            out.push_back(palette.at(image.opaque[at] ? image.pixels[at] : Rgb{0, 0, 0}));
        }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < n; ++x)
            if (!image.opaque[y * n + x]) row[x / 8] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> images;
    for (const Layout& layout : kLayouts)
        images.push_back(EncodeImage(Draw(layout)));

    std::vector<std::uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);  // an icon
    Put16(file, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        file.push_back(static_cast<std::uint8_t>(kLayouts[i].size));
        file.push_back(static_cast<std::uint8_t>(kLayouts[i].size));
        file.push_back(0);  // 256 colours
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 8);
        Put32(file, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());

    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return out ? 0 : 1;
}
