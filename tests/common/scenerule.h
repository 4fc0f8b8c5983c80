#ifndef SCENERULE_H
#define SCENERULE_H

#include <algorithm>
#include <cstdint>
#include <set>

// The rule behind scenepixels::looksLikeScene, in plain C++ so that the
// start-up benchmark, which links no Qt, judges its pixels by the same rule:
// lit, shaded balls over black, as opposed to a blank, one flat colour, a
// plain window or whatever was there before the saver. Pixels are 0xRRGGBB.
namespace scenepixels {

class SceneRule
{
public:
    // background: a colour that must be gone (the desktop's or a host
    // window's); 0 for none. Gone means: from every whole edge of the
    // picture, where a window too small or misplaced leaves it along a row or
    // a column, and all but a few pixels in 1000 anywhere, where the scene's
    // own shading, scaled up from a smaller drawing, may pass through that
    // very colour (sway's grey: up to 0.07% seen on a slow run, a few of them
    // on the picture's edge where a grey ball touched it).
    explicit SceneRule(std::uint32_t background = 0) : background(background & 0xffffff) {}

    // The edges a pixel lies on, if any: or-ed together in a corner.
    enum Edge : unsigned { Top = 1, Bottom = 2, Left = 4, Right = 8 };

    void add(std::uint32_t pixel, unsigned edges = 0)
    {
        pixel &= 0xffffff;
        ++pixels;
        if (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) > 60)
            ++lit;
        const bool left = background != 0 && pixel == background;
        leftOver += left;
        for (int edge = 0; edge < 4; ++edge) {
            if (edges & (1u << edge)) {
                ++edgePixels[edge];
                edgeLeftOver[edge] += left;
            }
        }
        if (colours.size() < 1000)
            colours.insert(pixel);
    }

    // A small picture has fewer pixels to shade: colours are asked for in
    // proportion, up to 200 for anything of 160x120 and more.
    bool isScene() const
    {
        if (pixels == 0)
            return false;
        const double share = litShare();
        const long long wanted = std::min<long long>(200, std::max<long long>(20, pixels / 100));
        const bool backgroundGone = !backgroundAlongAnEdge() && leftOver * 250 <= pixels;
        return backgroundGone && share > 0.05 && share < 0.98 && (long long)(colours.size()) >= wanted;
    }

    // Whether a whole edge of the picture is the background colour.
    bool backgroundAlongAnEdge() const
    {
        for (int edge = 0; edge < 4; ++edge) {
            if (edgePixels[edge] > 0 && edgeLeftOver[edge] == edgePixels[edge])
                return true;
        }
        return false;
    }

    double litShare() const { return pixels ? double(lit) / double(pixels) : 0.0; }
    int colourCount() const { return int(colours.size()); }
    long long backgroundPixels() const { return leftOver; }

private:
    std::uint32_t background;
    long long pixels = 0;
    long long lit = 0;
    long long leftOver = 0;
    long long edgePixels[4] = {};
    long long edgeLeftOver[4] = {};
    std::set<std::uint32_t> colours;
};

} // namespace scenepixels

#endif // SCENERULE_H
