#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include "platform/qtcompat.h"

#include <csignal>
#include <sys/prctl.h>

// A process that the kernel kills when the test program dies, so a test that
// crashes or aborts leaves no X server or saver running behind it.
class ChildProcess : public qtcompat::ProcessWithChildSetup
{
public:
    ChildProcess()
        : ProcessWithChildSetup([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); })
    {
    }
};

#endif // CHILDPROCESS_H
