#include "render/framecost.h"
#include "render/samplecount.h"

#include <QtTest>

class TestSampleCount : public QObject
{
    Q_OBJECT

private slots:
    void softwareRenderersDrawWithoutSamples_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<int>("samples");

        QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << 0;
        QTest::newRow("softpipe") << QByteArray("softpipe") << 0;
        QTest::newRow("swrast") << QByteArray("swrast") << 0;
        QTest::newRow("upper case") << QByteArray("LLVMPIPE (LLVM 11.0.0, 128 bits)") << 0;
        QTest::newRow("classic rasterizer, which smooths edges") << QByteArray("Software Rasterizer") << 4;
        QTest::newRow("a GPU") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << 4;
        QTest::newRow("a GPU through a virtual machine") << QByteArray("virgl (llvmpipe on the host)") << 4;
        QTest::newRow("Windows' own") << QByteArray("GDI Generic") << 4;
        QTest::newRow("unknown") << QByteArray() << 4;
    }

    void softwareRenderersDrawWithoutSamples()
    {
        QFETCH(QByteArray, renderer);
        QFETCH(int, samples);
        QCOMPARE(sceneSampleCount(renderer), samples);
    }

    // What a first frame is expected to cost: on a software renderer its
    // pixels times the scene's cost of one, shared by llvmpipe's threads;
    // unknown (0) on anything else.
    void softwareRenderersExpectTheirCost_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("threads");
        QTest::addColumn<double>("expectedMs");

        const QByteArray llvmpipe("llvmpipe (LLVM 15.0.6, 256 bits)");
        // 1000 ns a pixel on one thread: a million pixels take 1000 ms.
        QTest::newRow("llvmpipe, one thread") << llvmpipe << QSize(1000, 1000) << 1 << 1000.0;
        QTest::newRow("llvmpipe, four threads") << llvmpipe << QSize(1000, 1000) << 4 << 250.0;
        QTest::newRow("llvmpipe, no thread count") << llvmpipe << QSize(1000, 1000) << 0 << 1000.0;
        QTest::newRow("llvmpipe, a quarter of the pixels") << llvmpipe << QSize(500, 500) << 1 << 250.0;
        QTest::newRow("softpipe, threads do not share") << QByteArray("softpipe") << QSize(100, 100) << 8 << 500.0;
        QTest::newRow("swrast") << QByteArray("swrast") << QSize(100, 100) << 1 << 500.0;
        QTest::newRow("a GPU") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << QSize(3840, 2160) << 1 << 0.0;
        QTest::newRow("unknown") << QByteArray() << QSize(3840, 2160) << 1 << 0.0;
        QTest::newRow("no pixels") << llvmpipe << QSize(0, 0) << 1 << 0.0;
    }

    void softwareRenderersExpectTheirCost()
    {
        QFETCH(QByteArray, renderer);
        QFETCH(QSize, pixels);
        QFETCH(int, threads);
        QFETCH(double, expectedMs);
        QCOMPARE(expectedFrameMs(renderer, pixels, 1000.0, threads), expectedMs);
    }

    void threadsFollowLP_NUM_THREADS_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("threads");   // -1: one per processor

        QTest::newRow("unset") << QByteArray() << -1;
        QTest::newRow("2") << QByteArray("2") << 2;
        QTest::newRow("0: the drawing thread alone") << QByteArray("0") << 1;
        QTest::newRow("not a number") << QByteArray("many") << -1;
    }

    void threadsFollowLP_NUM_THREADS()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, threads);
        if (value.isEmpty())
            qunsetenv("LP_NUM_THREADS");
        else
            qputenv("LP_NUM_THREADS", value);
        QCOMPARE(softwareRendererThreads(), threads < 0 ? QThread::idealThreadCount() : threads);
        qunsetenv("LP_NUM_THREADS");
    }
};

QTEST_GUILESS_MAIN(TestSampleCount)
#include "tst_samplecount.moc"
