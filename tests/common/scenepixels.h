#ifndef SCENEPIXELS_H
#define SCENEPIXELS_H

#include <QImage>
#include <QString>

// The one rule the tests use for "the scene is drawn here", on pixels
// however they were read (an X grab, grim, a framebuffer): lit, shaded balls
// over black, as opposed to a blank, one flat colour, a plain window or
// whatever was there before the saver.
namespace scenepixels {

// True when image shows the scene. A background given (the desktop's or a
// host window's colour) must be gone from the picture's edges and, but for a
// few scattered pixels of the scene's own shading, from the rest. why, when
// given, says what was seen.
bool looksLikeScene(const QImage &image, QRgb background = 0, QString *why = nullptr);

// No background colour given.
constexpr QRgb noBackground = 0;

} // namespace scenepixels

#endif // SCENEPIXELS_H
