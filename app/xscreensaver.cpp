#include "app/xscreensaver.h"

#include <QStringList>

namespace {

bool isRootOption(const QString &argument)
{
    return argument == QLatin1String("--root") || argument == QLatin1String("-root");
}

bool isWindowIdOption(const QString &argument)
{
    return argument == QLatin1String("--window-id") || argument == QLatin1String("-window-id");
}

bool allOf(const QString &digits, bool (*isDigit)(QChar))
{
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isDecimalDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

} // namespace

bool isXScreenSaverCommandLine(const QStringList &arguments)
{
    return arguments.size() >= 2
        && (isRootOption(arguments.at(1)) || isWindowIdOption(arguments.at(1)));
}

bool parseWindowId(const QString &text, quint32 *window)
{
    const QString trimmed = text.trimmed();
    const bool hex = trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? trimmed.mid(2) : trimmed;
    // toULongLong alone would take a sign, and "0x" where decimal is meant.
    if (!allOf(digits, hex ? isHexDigit : isDecimalDigit))
        return false;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, hex ? 16 : 10);
    if (!ok || value == 0 || value > 0xffffffffULL)
        return false;
    *window = quint32(value);
    return true;
}

XScreenSaverWindow findXScreenSaverWindow(const QStringList &arguments,
                                          const QString &xscreensaverWindow,
                                          quint32 rootWindow)
{
    XScreenSaverWindow found;
    bool root = false;
    QString windowIdText;
    bool windowIdGiven = false;
    for (int i = 1; i < arguments.size(); ++i) {
        if (isRootOption(arguments.at(i))) {
            root = true;
        } else if (isWindowIdOption(arguments.at(i))) {
            if (i + 1 == arguments.size()) {
                found.error = QStringLiteral("%1 needs a window id").arg(arguments.at(i));
                return found;
            }
            windowIdGiven = true;
            windowIdText = arguments.at(++i);
        }
    }

    if (windowIdGiven) {
        if (!parseWindowId(windowIdText, &found.window))
            found.error = QStringLiteral("bad window id \"%1\"").arg(windowIdText);
    } else if (root && !xscreensaverWindow.isEmpty()) {
        if (!parseWindowId(xscreensaverWindow, &found.window))
            found.error = QStringLiteral("bad XSCREENSAVER_WINDOW \"%1\"").arg(xscreensaverWindow);
    } else if (root) {
        found.window = rootWindow;
        if (rootWindow == 0)
            found.error = QStringLiteral("no root window to draw on");
    } else {
        found.error = QStringLiteral("no window given");
    }
    return found;
}
