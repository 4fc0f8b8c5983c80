// Loads each DLL named on the command line by its bare name, as a program
// that does nothing against planted DLLs loads one, and says for each
// "loaded NAME PATH" or "missing NAME": the planted-DLL tests' proof that a
// marker beside a program is taken where nothing keeps it out.

#include "saverhost.h"

#include <string>

int wmain(int argc, wchar_t **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring name = argv[i];
        const std::string narrow(name.begin(), name.end());
        const HMODULE module = LoadLibraryW(name.c_str());
        wchar_t path[MAX_PATH] = {};
        if (module && GetModuleFileNameW(module, path, MAX_PATH)) {
            const std::wstring wide = path;
            say("loaded " + narrow + " " + std::string(wide.begin(), wide.end()));
        } else {
            say("missing " + narrow);
        }
    }
    return 0;
}
