#include "virtualpointer.h"
#include "common/builtpath.h"

#include "common/environmententries.h"
#include "compositorsession.h"

#include <QPoint>
#include <QProcessEnvironment>

VirtualPointer::VirtualPointer(const CompositorSession &session)
{
    tool.setProcessEnvironment(withEntries(QProcessEnvironment::systemEnvironment(), session.clientEnvironment()));
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QRect layout = session.layoutRect();
    tool.start(builtPath(BLOBMERE_VPOINTER),
               { QString::number(layout.width()), QString::number(layout.height()) });
    ready = tool.waitForStarted(10000);
}

VirtualPointer::~VirtualPointer()
{
    if (tool.state() == QProcess::NotRunning)
        return;
    tool.closeWriteChannel();
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished(5000);
    }
}

bool VirtualPointer::moveTo(const QPoint &layoutPosition)
{
    return send(QStringLiteral("move %1 %2\n").arg(layoutPosition.x()).arg(layoutPosition.y())
                    .toLatin1());
}

bool VirtualPointer::click()
{
    return send("click\n");
}

bool VirtualPointer::send(const QByteArray &line)
{
    if (!ready || tool.write(line) != line.size())
        return false;
    while (!tool.canReadLine()) {
        if (!tool.waitForReadyRead(10000))
            return false;
    }
    return tool.readLine() == "ok\n";
}
