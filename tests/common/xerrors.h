#ifndef XERRORS_H
#define XERRORS_H

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

// X errors that Qt reports from its own connection, for tests that must see
// none. Qt 6 tells of them only among the xcb platform's debug messages,
// which watch() turns on; the rest of those goes unprinted.
namespace xerrors {

inline QStringList &seen()
{
    static QStringList errors;
    return errors;
}

inline QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void note(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("XCB error")))
        seen().append(message);
    else if (type == QtDebugMsg && qstrcmp(context.category, "qt.qpa.xcb") == 0)
        return;
    previousHandler()(type, context, message);
}

inline void watch()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.xcb.debug=true"));
    previousHandler() = qInstallMessageHandler(note);
}

inline void stopWatching()
{
    qInstallMessageHandler(previousHandler());
}

} // namespace xerrors

#endif // XERRORS_H
