// Draws the module's pictures: the pressure transmitter as bitmaps 103
// (128 x 147) and 104 (128 x 189), and the icon (16 x 16), all 8 bits per
// pixel with a full 256-entry colour table. The build runs it and hands the
// files to the resource script; the output is the same on every run.
//
//   draw_pictures OUTPUT_DIR    writes 103.bmp, 104.bmp and 102.ico there
//
// Shapes are sampled 4 x 4 per pixel, then the colours are reduced to 256 by
// median cut.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour scaled(Colour c, float f) { return {std::min(255.f, c.r * f), std::min(255.f, c.g * f), std::min(255.f, c.b * f)}; }
Colour mixed(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

constexpr int kSamples = 4;  // per pixel and axis

// A picture drawn at kSamples times its size; x and y are in pixels.
class Canvas {
public:
    Canvas(int width, int height)
        : m_width(width), m_height(height), m_colour(std::size_t(width * height * kSamples * kSamples)),
          m_covered(m_colour.size(), 0)
    {
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Paints every sample inside the shape with the shader's colour.
    void fill(const std::function<bool(float, float)>& inside, const std::function<Colour(float, float)>& shader)
    {
        const int w = m_width * kSamples;
        for (int sy = 0; sy < m_height * kSamples; ++sy)
            for (int sx = 0; sx < w; ++sx) {
                const float x = (sx + 0.5f) / kSamples, y = (sy + 0.5f) / kSamples;
                if (!inside(x, y)) continue;
                m_colour[std::size_t(sy * w + sx)] = shader(x, y);
                m_covered[std::size_t(sy * w + sx)] = 1;
            }
    }
    void fill(const std::function<bool(float, float)>& inside, Colour colour)
    {
        fill(inside, [colour](float, float) { return colour; });
    }

    // The pixel's average colour and the share of its samples painted.
    Colour pixel(int x, int y, float* coverage = nullptr) const
    {
        Colour sum;
        int painted = 0;
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i) {
                const std::size_t at = std::size_t((y * kSamples + j) * m_width * kSamples + x * kSamples + i);
                sum.r += m_colour[at].r, sum.g += m_colour[at].g, sum.b += m_colour[at].b;
                painted += m_covered[at];
            }
        if (coverage) *coverage = float(painted) / (kSamples * kSamples);
        return scaled(sum, 1.f / (kSamples * kSamples));
    }

private:
    int m_width, m_height;
    std::vector<Colour> m_colour;
    std::vector<std::uint8_t> m_covered;
};

// Shapes.
auto rect(float x0, float y0, float x1, float y1)
{
    return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}
auto ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1.f; };
}
auto circle(float cx, float cy, float r) { return ellipse(cx, cy, r, r); }
auto roundedRect(float x0, float y0, float x1, float y1, float r)
{
    return [=](float x, float y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        const float dx = std::max({x0 + r - x, 0.f, x - (x1 - r)});
        const float dy = std::max({y0 + r - y, 0.f, y - (y1 - r)});
        return dx * dx + dy * dy <= r * r;
    };
}

// Polished metal across a cylinder from x0 to x1: dark edges, a highlight
// left of the middle.
auto cylinder(Colour base, float x0, float x1)
{
    return [=](float x, float) {
        const float t = std::clamp((x - x0) / (x1 - x0), 0.f, 1.f);
        const float light = 0.55f + 0.6f * std::pow(std::sin(3.14159265f * std::pow(t, 0.8f)), 1.5f);
        return scaled(base, light);
    };
}
// A dome lit from the upper left.
auto dome(Colour base, float cx, float cy, float r)
{
    return [=](float x, float y) {
        const float d = std::hypot(x - (cx - 0.35f * r), y - (cy - 0.4f * r)) / (1.6f * r);
        return scaled(base, 1.35f - 0.75f * std::clamp(d, 0.f, 1.f));
    };
}

const Colour kBackgroundTop{236, 237, 239}, kBackgroundBottom{208, 210, 214};
const Colour kHousing{52, 98, 158};    // lacquered housing
const Colour kSteel{168, 174, 182};    // stainless parts
const Colour kDark{34, 38, 46};        // edges, glass
const Colour kDisplay{176, 204, 160};  // display face
const Colour kSegment{28, 44, 30};     // display digits

// One seven-segment digit of height h with its top left corner at (x, y).
void digit(Canvas& canvas, float x, float y, float h, int value)
{
    static const std::uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float w = h * 0.55f, t = std::max(0.75f, h * 0.14f), m = y + h / 2;
    const std::array<std::function<bool(float, float)>, 7> segment = {
        rect(x + t, y, x + w - t, y + t),             rect(x + w - t, y, x + w, m),
        rect(x + w - t, m, x + w, y + h),             rect(x + t, y + h - t, x + w - t, y + h),
        rect(x, m, x + t, y + h),                     rect(x, y, x + t, m),
        rect(x + t, m - t / 2, x + w - t, m + t / 2),
    };
    for (int s = 0; s < 7; ++s)
        if (kSegments[value] & (1 << s)) canvas.fill(segment[std::size_t(s)], kSegment);
}

// The housing head: a round lacquered case with a steel cover ring, a glass
// window over the display, and a cable gland on the right.
void drawHead(Canvas& canvas, float cx, float cy, float r)
{
    canvas.fill(roundedRect(cx + r * 0.8f, cy - r * 0.16f, cx + r * 1.22f, cy + r * 0.16f, r * 0.04f),
                [=](float, float y) { return cylinder(kSteel, cy - r * 0.16f, cy + r * 0.16f)(y, 0); });
    canvas.fill(rect(cx + r * 1.12f, cy - r * 0.2f, cx + r * 1.2f, cy + r * 0.2f), scaled(kSteel, 0.7f));
    canvas.fill(circle(cx, cy, r), kDark);
    canvas.fill(circle(cx, cy, r * 0.95f), dome(kHousing, cx, cy, r));
    canvas.fill(circle(cx, cy, r * 0.75f), scaled(kSteel, 0.6f));
    canvas.fill(circle(cx, cy, r * 0.72f), dome(kSteel, cx, cy, r * 0.72f));
    canvas.fill(circle(cx, cy, r * 0.6f), kDark);
    canvas.fill(circle(cx, cy, r * 0.56f), dome(Colour{70, 82, 96}, cx, cy, r * 0.56f));
    const float dw = r * 0.88f, dh = r * 0.42f;
    canvas.fill(roundedRect(cx - dw / 2, cy - dh / 2, cx + dw / 2, cy + dh / 2, r * 0.05f),
                [=](float x, float) { return mixed(kDisplay, Colour{205, 224, 190}, (cx + dw / 2 - x) / dw * 0.6f); });
    // "1013" and a bar under it, as the display shows a pressure.
    const float h = dh * 0.58f, step = h * 0.55f + h * 0.22f;
    float x = cx - 2 * step + h * 0.11f;
    for (int value : {1, 0, 1, 3}) digit(canvas, x, cy - dh * 0.36f, h, value), x += step;
    canvas.fill(rect(cx - dw * 0.38f, cy + dh * 0.3f, cx + dw * 0.1f, cy + dh * 0.38f), kSegment);
    // A glint on the glass.
    canvas.fill(ellipse(cx - r * 0.3f, cy - r * 0.42f, r * 0.16f, r * 0.05f), Colour{150, 165, 180});
}

// The neck between head and process connection.
void drawNeck(Canvas& canvas, float cx, float y0, float y1, float halfWidth)
{
    canvas.fill(rect(cx - halfWidth, y0, cx + halfWidth, y1), cylinder(kSteel, cx - halfWidth, cx + halfWidth));
}

// A hexagon nut seen from the side: a broad face between two narrow ones.
void drawHex(Canvas& canvas, float cx, float y0, float y1, float halfWidth)
{
    const float a = cx - halfWidth, b = cx - halfWidth * 0.5f, c = cx + halfWidth * 0.5f, d = cx + halfWidth;
    canvas.fill(rect(a, y0, b, y1), scaled(kSteel, 0.72f));
    canvas.fill(rect(b, y0, c, y1), cylinder(scaled(kSteel, 1.05f), b - halfWidth, c + halfWidth));
    canvas.fill(rect(c, y0, d, y1), scaled(kSteel, 0.6f));
    canvas.fill(rect(a, y1 - 1, d, y1), scaled(kSteel, 0.45f));
}

// A threaded spigot.
void drawThread(Canvas& canvas, float cx, float y0, float y1, float halfWidth)
{
    const auto metal = cylinder(kSteel, cx - halfWidth, cx + halfWidth);
    canvas.fill(rect(cx - halfWidth, y0, cx + halfWidth, y1), [=](float x, float y) {
        const float phase = std::fmod(y - y0, 3.f);
        return scaled(metal(x, y), phase < 1.2f ? 0.62f : 1.f);
    });
}

// A flange: the disc seen slightly from above, with its bolts.
void drawFlange(Canvas& canvas, float cx, float y, float halfWidth, float thickness)
{
    const float ry = halfWidth * 0.22f;
    const auto metal = cylinder(kSteel, cx - halfWidth, cx + halfWidth);
    canvas.fill(ellipse(cx, y + thickness, halfWidth, ry), scaled(kSteel, 0.5f));
    canvas.fill(rect(cx - halfWidth, y, cx + halfWidth, y + thickness), metal);
    canvas.fill(ellipse(cx, y, halfWidth, ry), dome(kSteel, cx, y, halfWidth));
    for (float bolt : {-0.72f, 0.72f}) {
        canvas.fill(ellipse(cx + bolt * halfWidth, y, halfWidth * 0.1f, ry * 0.35f), scaled(kSteel, 0.45f));
        canvas.fill(rect(cx + bolt * halfWidth - halfWidth * 0.06f, y - ry * 0.9f, cx + bolt * halfWidth + halfWidth * 0.06f, y),
                    cylinder(kSteel, cx + bolt * halfWidth - halfWidth * 0.06f, cx + bolt * halfWidth + halfWidth * 0.06f));
    }
}

void drawBackground(Canvas& canvas)
{
    const float h = float(canvas.height());
    canvas.fill([](float, float) { return true; },
                [=](float, float y) { return mixed(kBackgroundTop, kBackgroundBottom, y / h); });
}

void drawShadow(Canvas& canvas, float cx, float y, float halfWidth)
{
    for (int i = 0; i < 4; ++i)
        canvas.fill(ellipse(cx, y, halfWidth * (1.f - i * 0.18f), 3.5f - i * 0.6f),
                    scaled(kBackgroundBottom, 0.94f - i * 0.05f));
}

// The transmitter with a threaded connection, 128 x 147.
Canvas transmitter()
{
    Canvas canvas(128, 147);
    drawBackground(canvas);
    drawShadow(canvas, 64, 139, 26);
    drawNeck(canvas, 64, 84, 106, 11);
    drawHex(canvas, 64, 104, 121, 22);
    drawThread(canvas, 64, 121, 138, 11);
    drawHead(canvas, 60, 50, 40);
    return canvas;
}

// The same transmitter on a flange, 128 x 189.
Canvas transmitterOnFlange()
{
    Canvas canvas(128, 189);
    drawBackground(canvas);
    drawShadow(canvas, 64, 176, 46);
    drawNeck(canvas, 64, 86, 112, 11);
    drawHex(canvas, 64, 108, 124, 22);
    drawNeck(canvas, 64, 124, 150, 15);
    drawFlange(canvas, 64, 150, 46, 14);
    drawHead(canvas, 60, 52, 40);
    return canvas;
}

// The icon: head and connection only, drawn bold enough to read at 16 x 16.
Canvas icon()
{
    Canvas canvas(16, 16);
    canvas.fill(rect(6, 10, 10, 12.5f), cylinder(kSteel, 6, 10));
    canvas.fill(rect(4.5f, 12.5f, 11.5f, 16), cylinder(kSteel, 4.5f, 11.5f));
    canvas.fill(rect(12.5f, 4.5f, 15.5f, 7.5f), scaled(kSteel, 0.8f));
    canvas.fill(circle(8, 6, 6.2f), kDark);
    canvas.fill(circle(8, 6, 5.4f), dome(kHousing, 8, 6, 5.4f));
    canvas.fill(rect(4.5f, 4.5f, 11.5f, 7.8f), kDisplay);
    canvas.fill(rect(5.5f, 5.5f, 10.5f, 6.8f), kSegment);
    return canvas;
}

using Rgb = std::array<std::uint8_t, 3>;

// 256 colours for the pixels by median cut; unused entries stay black.
std::vector<Rgb> palette(const std::vector<Rgb>& pixels)
{
    std::vector<std::vector<Rgb>> boxes{pixels};
    const auto spread = [](const std::vector<Rgb>& box, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            const auto [lo, hi] = std::minmax_element(box.begin(), box.end(),
                                                      [c](const Rgb& a, const Rgb& b) { return a[std::size_t(c)] < b[std::size_t(c)]; });
            if ((*hi)[std::size_t(c)] - (*lo)[std::size_t(c)] > best) best = (*hi)[std::size_t(c)] - (*lo)[std::size_t(c)], channel = c;
        }
        return best;
    };
    while (boxes.size() < 256) {
        std::size_t pick = boxes.size();
        long bestScore = 0;
        int channel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int c = 0;
            const long score = long(spread(boxes[i], c)) * long(boxes[i].size());
            if (score > bestScore) bestScore = score, pick = i, channel = c;
        }
        if (pick == boxes.size()) break;
        spread(boxes[pick], channel);
        std::vector<Rgb>& box = boxes[pick];
        std::sort(box.begin(), box.end(), [channel](const Rgb& a, const Rgb& b) {
            return a[std::size_t(channel)] < b[std::size_t(channel)];
        });
        const std::size_t half = box.size() / 2;
        std::vector<Rgb> upper(box.begin() + std::ptrdiff_t(half), box.end());
        box.resize(half);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> colours(256, Rgb{0, 0, 0});
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::array<long, 3> sum{};
        for (const Rgb& p : boxes[i])
            for (std::size_t c = 0; c < 3; ++c) sum[c] += p[c];
        for (std::size_t c = 0; c < 3; ++c) colours[i][c] = std::uint8_t((sum[c] + long(boxes[i].size() / 2)) / long(boxes[i].size()));
    }
    return colours;
}

std::uint8_t nearest(const std::vector<Rgb>& colours, const Rgb& p)
{
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        long d = 0;
        for (std::size_t c = 0; c < 3; ++c) d += long(colours[i][c] - p[c]) * long(colours[i][c] - p[c]);
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = int(i);
    }
    return std::uint8_t(best);
}

void put16(std::string& out, unsigned v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); }
void put32(std::string& out, std::uint32_t v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }

// The picture as a DIB: header, 256 colours, rows bottom up. An icon's DIB
// is twice as high and ends with its transparency mask.
std::string dib(const Canvas& canvas, bool asIcon)
{
    const int w = canvas.width(), h = canvas.height();
    std::vector<Rgb> pixels;
    std::vector<bool> transparent;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float coverage = 1;
            const Colour c = canvas.pixel(x, y, &coverage);
            const float f = coverage > 0 ? 1.f / coverage : 0.f;  // the painted part's own colour
            transparent.push_back(coverage < 0.5f);
            if (transparent.back()) pixels.push_back({0, 0, 0});  // shown through the mask
            else
                pixels.push_back({std::uint8_t(std::lround(std::min(255.f, c.r * f))),
                                  std::uint8_t(std::lround(std::min(255.f, c.g * f))),
                                  std::uint8_t(std::lround(std::min(255.f, c.b * f)))});
        }
    const std::vector<Rgb> colours = palette(pixels);
    const int rowBytes = (w + 3) / 4 * 4, maskRowBytes = (w + 31) / 32 * 4;
    const std::uint32_t imageBytes = std::uint32_t(rowBytes * h + (asIcon ? maskRowBytes * h : 0));

    std::string out;
    put32(out, 40);
    put32(out, std::uint32_t(w));
    put32(out, std::uint32_t(asIcon ? 2 * h : h));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);  // uncompressed
    put32(out, imageBytes);
    put32(out, 2835), put32(out, 2835);  // 72 dpi
    put32(out, 256), put32(out, 0);
    for (const Rgb& c : colours) out += char(c[2]), out += char(c[1]), out += char(c[0]), out += '\0';
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t at = std::size_t(y * w + x);
            out += char(nearest(colours, pixels[at]));
        }
        out.append(std::size_t(rowBytes - w), '\0');
    }
    if (asIcon)
        for (int y = h - 1; y >= 0; --y) {
            std::string row(std::size_t(maskRowBytes), '\0');
            for (int x = 0; x < w; ++x)
                if (transparent[std::size_t(y * w + x)]) row[std::size_t(x / 8)] = char(row[std::size_t(x / 8)] | (0x80 >> (x % 8)));
            out += row;
        }
    return out;
}

std::string bitmapFile(const Canvas& canvas)
{
    const std::string body = dib(canvas, false);
    std::string out = "BM";
    put32(out, std::uint32_t(14 + body.size()));
    put32(out, 0);
    put32(out, 14 + 40 + 256 * 4);
    return out + body;
}

std::string iconFile(const Canvas& canvas)
{
    const std::string body = dib(canvas, true);
    std::string out;
    put16(out, 0), put16(out, 1), put16(out, 1);  // one icon
    out += char(canvas.width()), out += char(canvas.height()), out += '\0', out += '\0';
    put16(out, 1), put16(out, 8);
    put32(out, std::uint32_t(body.size()));
    put32(out, 6 + 16);
    return out + body;
}

bool write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file) std::cerr << "draw_pictures: cannot write " << path.string() << '\n';
    return bool(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: draw_pictures OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const bool written = write(dir / "103.bmp", bitmapFile(transmitter())) &&
                         write(dir / "104.bmp", bitmapFile(transmitterOnFlange())) &&
                         write(dir / "102.ico", iconFile(icon()));
    return written ? 0 : 1;
}
