#ifndef SAVERHOST_H
#define SAVERHOST_H

// What the test programs that play Windows' part towards the saver share:
// their answers on standard output, and the saver started as Windows starts
// it.

#include <windows.h>

#include <cstdio>
#include <string>

// One line of answer, at once: the test waits for it.
inline void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// "SAVER ARGUMENTS"; says "nostart ERROR" and ends this program when the
// saver cannot be started.
inline PROCESS_INFORMATION startSaver(const std::wstring &saver, const std::wstring &arguments)
{
    std::wstring commandLine = L"\"" + saver + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(saver.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        say("nostart " + std::to_string(GetLastError()));
        ExitProcess(1);
    }
    return process;
}

#endif // SAVERHOST_H
