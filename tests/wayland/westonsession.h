#ifndef WESTONSESSION_H
#define WESTONSESSION_H

#include "compositorsession.h"

#include <memory>

class VirtualDisplay;
class XSession;

// Weston, the reference compositor, with its desktop shell (a panel along
// the top, a grey desktop) on outputs of one size side by side: its x11
// backend, drawing with pixman, each output a window of a private Xvfb
// placed where the output is in Weston's layout, so that the X server's
// picture is the layout's and X input (XTest) reaches Weston as a seat's.
class WestonSession : public CompositorSession
{
public:
    WestonSession(int outputCount, const QSize &outputSize);
    ~WestonSession() override;

    bool pressKey(const QString &key) const override;
    bool movePointer(const QPoint &layoutPosition) override;
    QImage grab(const QRect &rect) const override;
    QRgb desktopColour() const override;

private:
    bool placeOutputs(const QDeadlineTimer &deadline);

    std::unique_ptr<VirtualDisplay> server;
    std::unique_ptr<XSession> x;
};

#endif // WESTONSESSION_H
