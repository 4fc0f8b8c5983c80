#include "readonlyfolder.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Root writes into any folder: a test run as root gives up that power for
// the calling thread while the folder is read-only, in the effective set
// only, so that it can take it back.
bool setDacOverride(bool on)
{
    __user_cap_header_struct header = { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    if (!(data[0].permitted & bit))
        return true;   // not root: the folder's mode is enough
    data[0].effective = on ? (data[0].effective | bit) : (data[0].effective & ~bit);
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : path(path)
{
    made = ::chmod(QFile::encodeName(path).constData(), 0555) == 0 && setDacOverride(false);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    setDacOverride(true);
    ::chmod(QFile::encodeName(path).constData(), 0755);
}

bool ReadOnlyFolder::possible()
{
    return true;
}
