#include "readonlyfolder.h"

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : path(path) {}

ReadOnlyFolder::~ReadOnlyFolder() = default;

bool ReadOnlyFolder::possible()
{
    return false;
}
