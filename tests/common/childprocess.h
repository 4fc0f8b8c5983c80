#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QProcess>

#include <csignal>
#include <functional>
#include <type_traits>
#include <utility>
#include <sys/prctl.h>

namespace childprocess {

// Asks the kernel to kill this process when its parent dies; run in the
// child between fork and exec.
inline void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// QProcess runs code in the child in one of two ways: Qt 5 calls its virtual
// setupChildProcess, Qt 6 a function given to setChildProcessModifier. The
// base below does whichever the QProcess at hand offers.
template <typename Process, typename = void>
class DyingWithParent : public Process
{
protected:
    void setupChildProcess() override { dieWithParent(); }
};

template <typename Process>
class DyingWithParent<Process, std::void_t<decltype(std::declval<Process &>().setChildProcessModifier(
                                   std::function<void()>()))>> : public Process
{
public:
    DyingWithParent() { this->setChildProcessModifier(dieWithParent); }
};

} // namespace childprocess

// A process that the kernel kills when the test program dies, so a test that
// crashes or aborts leaves no X server or saver running behind it.
class ChildProcess : public childprocess::DyingWithParent<QProcess>
{
};

#endif // CHILDPROCESS_H
