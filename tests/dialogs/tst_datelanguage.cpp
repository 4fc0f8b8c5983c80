/*
 * Runs the build-date line under a German system locale and compares whole sentences. Only the
 * weekday and month turn German; the words around them stay English because no translator is
 * installed. The first slot checks the locale itself, so a run in the wrong environment shows
 * there as the cause of the mismatches that follow.
 */
#include "dialogs/builddate.h"

#include <QLocale>
#include <QtTest>

// The build-date line names the weekday and the month in the system's
// language, run here in German (LC_ALL=de_DE.UTF-8): the same words whichever
// Qt the program was built with.
class TestDateLanguage : public QObject
{
    Q_OBJECT

private slots:
    void systemLanguageIsGerman()
    {
        QCOMPARE(QLocale::system().language(), QLocale::German);
    }

    // The seven rows cover each weekday once, and between them the today, yesterday and counted
    // forms.
    void dateLine_data()
    {
        QTest::addColumn<QDate>("built");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");

        QTest::newRow("Saturday, today") << QDate(2020, 10, 10) << 0
                                         << QStringLiteral("Built today, Samstag, 10 Oktober 2020");
        QTest::newRow("Sunday, yesterday") << QDate(2020, 6, 7) << 1
                                           << QStringLiteral("Built yesterday, Sonntag, 7 Juni 2020");
        // The umlaut is written as an escape, so the expected text does not depend on the source
        // file's encoding.
        QTest::newRow("Monday, March") << QDate(2021, 3, 1) << 10
                                       << QStringLiteral("Built on Montag, 1 M\u00e4rz 2021, 10 days ago");
        QTest::newRow("Tuesday") << QDate(2021, 2, 2) << 2
                                 << QStringLiteral("Built on Dienstag, 2 Februar 2021, 2 days ago");
        QTest::newRow("Wednesday, May") << QDate(2021, 5, 5) << 2
                                        << QStringLiteral("Built on Mittwoch, 5 Mai 2021, 2 days ago");
        QTest::newRow("Thursday, December") << QDate(2020, 12, 31) << 1
                                            << QStringLiteral("Built yesterday, Donnerstag, 31 Dezember 2020");
        QTest::newRow("Friday, January") << QDate(2023, 1, 13) << -3
                                         << QStringLiteral("Built on Freitag, 13 Januar 2023, -3 days ago");
    }

    // The opening day is derived from the build day: 1 March 2021 plus 10 gives 11 March, hence
    // "10 days ago" on whatever day the test runs.
    void dateLine()
    {
        QFETCH(QDate, built);
        QFETCH(int, days);
        QFETCH(QString, expected);
        QCOMPARE(buildDateLine(built, built.addDays(days)), expected);
    }
};

QTEST_GUILESS_MAIN(TestDateLanguage)
#include "tst_datelanguage.moc"
