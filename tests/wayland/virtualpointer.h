#ifndef VIRTUALPOINTER_H
#define VIRTUALPOINTER_H

#include "common/childprocess.h"

class CompositorSession;

// A pointer device on the compositor, driven by the tests' own
// blobmere-vpointer (wlroots' virtual-pointer protocol): it exists, and the compositor draws its pointer, for
// the object's lifetime. Each call returns once the compositor has taken
// the event.
class VirtualPointer
{
public:
    explicit VirtualPointer(const CompositorSession &session);
    ~VirtualPointer();

    bool isReady() const { return ready; }
    bool moveTo(const QPoint &layoutPosition);
    bool click();

private:
    bool send(const QByteArray &line);

    ChildProcess tool;
    bool ready = false;
};

#endif // VIRTUALPOINTER_H
