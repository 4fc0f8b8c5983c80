#include "app/mode.h"

#include "app/xscreensaver.h"

#include <QStringList>

Mode selectMode(const QStringList &arguments)
{
    if (arguments.size() < 2 || arguments.at(1).size() < 2)
        return Mode::Configure;

    const QChar selector = arguments.at(1).at(1).toLower();
    if (selector == QLatin1Char('p'))
        return Mode::Preview;
    if (selector == QLatin1Char('s'))
        return Mode::Show;
    return Mode::Configure;
}

CommandLine readCommandLine(const QStringList &arguments)
{
    CommandLine line;
    line.arguments = arguments;
    line.mode = selectMode(arguments);
    line.xscreensaver = isXScreenSaverCommandLine(arguments);
    return line;
}

bool showsDialogs(const QStringList &arguments, bool hostsFollowXScreenSaver)
{
    return showsDialogs(readCommandLine(arguments), hostsFollowXScreenSaver);
}

bool showsDialogs(const CommandLine &commandLine, bool hostsFollowXScreenSaver)
{
    if (hostsFollowXScreenSaver && commandLine.xscreensaver)
        return false;
    return commandLine.mode == Mode::Configure;
}

std::uintptr_t configureOwner(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return 0;
    const QString &argument = arguments.at(1);
    if (argument.size() < 4 || argument.at(2) != QLatin1Char(':'))
        return 0;
    const QString digits = argument.mid(3);
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qulonglong handle = digits.toULongLong(&ok, 10);
    if (!ok || handle == 0 || handle > 0xffffffffULL)
        return 0;
    return std::uintptr_t(handle);
}
