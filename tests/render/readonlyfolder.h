#ifndef READONLYFOLDER_H
#define READONLYFOLDER_H

#include <QString>

// Makes a folder read-only for as long as it lives, root or not. Where
// folders cannot be made read-only (Windows programs under wine write
// wherever the Unix user may), possible() is false.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    static bool possible();
    bool holds() const { return made; }

private:
    QString path;
    bool made = false;
};

#endif // READONLYFOLDER_H
