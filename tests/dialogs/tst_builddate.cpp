/*
 * Checks both steps from the compiler's date text to the sentence the user reads: text into a
 * QDate, then two dates into a line. All but one of the tests are table-driven: a _data slot fills
 * rows, and Qt Test runs the slot of the same name once per row. The line tests are handed both
 * dates, so their results do not depend on the day they run; compilerDateIsAPastDay alone reads
 * the clock. The weekday and month names expected here are English, so the system locale must
 * supply those.
 */
#include "dialogs/builddate.h"
#include "markingtranslator.h"

#include <QtTest>

// The compiler's date text becomes a QDate, and the settings dialog's first
// line counts calendar days from it.
class TestBuildDate : public QObject
{
    Q_OBJECT

private slots:
    // A default QDate is invalid and stands for text that must be refused. The accepted rows have
    // an English three-letter month, a day of one or two digits and a four-digit year.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");

        QTest::newRow("Saturday 10 October 2020") << "Oct 10 2020" << QDate(2020, 10, 10);
        // The compiler's __DATE__ pads a one-digit day with a blank, so two blanks in a row must
        // not count as an empty field between month and day.
        QTest::newRow("padded day") << "Oct  1 2020" << QDate(2020, 10, 1);
        QTest::newRow("unpadded day") << "Oct 1 2020" << QDate(2020, 10, 1);
        QTest::newRow("29 February of a leap year") << "Feb 29 2024" << QDate(2024, 2, 29);
        const char *const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        // Day 28 exists in every month, so one pattern serves all twelve; month 2 takes months[1]
        // and expects 28 February 2021.
        for (int month = 1; month <= 12; ++month) {
            QTest::addRow("month %s", months[month - 1])
                << QStringLiteral("%1 28 2021").arg(QLatin1String(months[month - 1]))
                << QDate(2021, month, 28);
        }

        QTest::newRow("lower-case month") << "oct 10 2020" << QDate();
        QTest::newRow("upper-case month") << "OCT 10 2020" << QDate();
        QTest::newRow("full month name") << "October 10 2020" << QDate();
        QTest::newRow("day not a number") << "Oct xx 2020" << QDate();
        QTest::newRow("year not a number") << "Oct 10 yyyy" << QDate();
        // Three well-formed fields are not enough: the day must also exist in that month and year.
        QTest::newRow("no such day") << "Feb 30 2021" << QDate();
        QTest::newRow("29 February of a common year") << "Feb 29 2021" << QDate();
        QTest::newRow("two fields") << "Oct 10" << QDate();
        QTest::newRow("one field") << "Oct" << QDate();
        QTest::newRow("blanks only") << "   " << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    // Validity is compared first, so a refused text passes with any invalid date, and the exact
    // day matters only where one is expected.
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const QDate date = parseBuildDate(text);
        QCOMPARE(date.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(date, expected);
    }

    // Equality with today is allowed because the test may run on the day it was compiled. The
    // lower bound catches a date that is valid but misread, such as one with the wrong century.
    void compilerDateIsAPastDay()
    {
        const QDate built = buildDate();
        QVERIFY(built.isValid());
        QVERIFY(built <= QDate::currentDate());
        QVERIFY(built >= QDate(2020, 1, 1));
    }

    void dateLine_data()
    {
        QTest::addColumn<QDateTime>("builtAt");
        QTest::addColumn<QDateTime>("openedAt");
        QTest::addColumn<QString>("expected");

        const QDateTime built(QDate(2020, 10, 10), QTime(12, 0));
        const QString day = QStringLiteral("Saturday, 10 October 2020");
        QTest::newRow("same day") << built << built.addSecs(3600)
                                  << QStringLiteral("Built today, ") + day;
        QTest::newRow("next day") << built << built.addDays(1)
                                  << QStringLiteral("Built yesterday, ") + day;
        QTest::newRow("two days later") << built << built.addDays(2)
                                        << QStringLiteral("Built on %1, 2 days ago").arg(day);
        QTest::newRow("a year later") << built << built.addDays(365)
                                      << QStringLiteral("Built on %1, 365 days ago").arg(day);
        // A negative count takes the general form with its sign kept; it is neither clamped to
        // zero nor reported as today.
        QTest::newRow("clock before the build") << built << built.addDays(-3)
                                                << QStringLiteral("Built on %1, -3 days ago").arg(day);
        // Calendar days, not hours: two minutes apart, across midnight.
        QTest::newRow("late evening, early morning")
            << QDateTime(QDate(2020, 10, 10), QTime(23, 59)) << QDateTime(QDate(2020, 10, 11), QTime(0, 1))
            << QStringLiteral("Built yesterday, ") + day;
        QTest::newRow("early morning, late evening")
            << QDateTime(QDate(2020, 10, 10), QTime(0, 1)) << QDateTime(QDate(2020, 10, 10), QTime(23, 59))
            << QStringLiteral("Built today, ") + day;
        // The day count must run on across New Year: 31 December to 1 January is one day, although
        // day, month and year all change.
        QTest::newRow("across the year")
            << QDateTime(QDate(2020, 12, 31), QTime(22, 0)) << QDateTime(QDate(2021, 1, 1), QTime(7, 0))
            << QStringLiteral("Built yesterday, Thursday, 31 December 2020");
        QTest::newRow("single-digit day")
            << QDateTime(QDate(2021, 3, 1), QTime(9, 0)) << QDateTime(QDate(2021, 3, 11), QTime(9, 0))
            << QStringLiteral("Built on Monday, 1 March 2021, 10 days ago");
    }

    // The times of day are dropped here by date(), so 23:59 and 00:01 on the next day reach the
    // function as dates one day apart.
    void dateLine()
    {
        QFETCH(QDateTime, builtAt);
        QFETCH(QDateTime, openedAt);
        QFETCH(QString, expected);
        QCOMPARE(buildDateLine(builtAt.date(), openedAt.date()), expected);
    }

    // Each form is looked up whole under the settings dialog's context; the
    // date and the number are filled in after translation.
    void dateLineTranslated_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");

        const QString day = QStringLiteral("Saturday, 10 October 2020");
        // The marks enclose the finished sentence because the form is marked while it still holds
        // %1, and the date goes in afterwards. A sentence joined from separately translated pieces
        // would carry marks in the middle.
        QTest::newRow("today") << 0 << "Built today, %1"
                               << MarkingTranslator::mark(QStringLiteral("Built today, ") + day);
        QTest::newRow("yesterday") << 1 << "Built yesterday, %1"
                                   << MarkingTranslator::mark(QStringLiteral("Built yesterday, ") + day);
        QTest::newRow("days ago") << 2 << "Built on %1, %2 days ago"
                                  << MarkingTranslator::mark(QStringLiteral("Built on %1, 2 days ago").arg(day));
    }

    void dateLineTranslated()
    {
        QFETCH(int, days);
        QFETCH(QString, source);
        QFETCH(QString, expected);

        MarkingTranslator translator;
        // Installing succeeds only because the translator overrides isEmpty(); a QTranslator with
        // nothing loaded counts as empty and makes this call return false.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QDate built(2020, 10, 10);
        const QString line = buildDateLine(built, built.addDays(days));
        // Removed before the comparisons, so the record holds only what building the line looked
        // up.
        QCoreApplication::removeTranslator(&translator);

        // One context and one source text: looking up the other two forms as well would fail here,
        // even if the line came out right.
        QCOMPARE(translator.lookedUp.keys(), QList<QString>{ QStringLiteral("QtSettings") });
        QCOMPARE(translator.lookedUp.value(QStringLiteral("QtSettings")), QSet<QString>{ source });
        QCOMPARE(line, expected);
    }
};

// No widgets are needed, but the core application object this creates is, since translators are
// installed on it.
QTEST_GUILESS_MAIN(TestBuildDate)
#include "tst_builddate.moc"
