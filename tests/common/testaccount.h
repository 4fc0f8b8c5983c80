#ifndef TESTACCOUNT_H
#define TESTACCOUNT_H

#include <QStringList>

#include <sys/types.h>

// Programs that refuse root (XScreenSaver's daemon, sway) run, in tests run
// as root, as an ordinary user of the tests' own, made on first use and
// kept. Run as anyone else, the tests run them as themselves. Tests running
// side by side share the account safely: each gives it folders of its own,
// runs its programs with an environment of its own and ends them by process
// id, never by user.
class TestAccount
{
public:
    // Finds or makes the account; error() says why when there is none.
    TestAccount();

    QString error() const { return failure; }
    bool isOther() const { return other; }   // another user than the test's own

    // Makes path the account's, with the given mode.
    bool giveTo(const QString &path, mode_t mode) const;

    // The program and arguments that run command as the account with exactly
    // this environment and no other; the command dies with the test.
    QString program() const;
    QStringList arguments(const QStringList &environment, const QStringList &command) const;

private:
    uid_t uid = 0;
    gid_t gid = 0;
    bool other = false;
    QString failure;
};

#endif // TESTACCOUNT_H
