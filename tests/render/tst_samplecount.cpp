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
};

QTEST_GUILESS_MAIN(TestSampleCount)
#include "tst_samplecount.moc"
