#include "render/scenechoice.h"

#include "render/openglcheck.h"
#include "render/qtblobmere.h"

namespace {

bool widgetFoundItCannotDraw = false;

} // namespace

bool sceneDrawable(QScreen *screen)
{
    if (widgetFoundItCannotDraw)
        return false;
    const QString missing = missingForContext(probeOpenGL(screen));
    if (missing.isEmpty())
        return true;
    reportSceneUnavailable(missing);
    return false;
}

QtBlobmere *chooseScene(QScreen *screen, const std::function<QtBlobmere *()> &makeWidget,
                        std::function<void()> standIn)
{
    if (!sceneDrawable(screen)) {
        standIn();
        return nullptr;
    }
    QtBlobmere *widget = makeWidget();
    // The widget says so once, queued, after its context was made.
    QObject::connect(widget, &QtBlobmere::cannotDraw, widget, [standIn = std::move(standIn)] {
        // Set before standIn runs, so that a sceneDrawable call from within it already gets false.
        // If the widget is destroyed first, the connection goes with it and neither happens.
        widgetFoundItCannotDraw = true;
        standIn();
    });
    return widget;
}
