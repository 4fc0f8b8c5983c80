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
