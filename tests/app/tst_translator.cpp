#include "app/translator.h"

#include <QCoreApplication>
#include <QtTest>

class TestTranslator : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void load_data();
    void load();
    void untranslatedTextsShowAsWritten_data();
    void untranslatedTextsShowAsWritten();
};

static QString toolTip(const QString &inner)
{
    return "<html><head/><body><p>" + inner + "</p></body></html>";
}

void TestTranslator::cleanup()
{
    QCoreApplication::removeTranslator(&g_translator);
}

void TestTranslator::load_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");

    QTest::newRow("0 japanese") << 0 << ":/translate/tr_ja_JA" << true << "PelmoraMainWindow"
                                << toolTip("打开文件") << toolTip("再生ファイルく");
    QTest::newRow("1 english") << 1 << ":/translate/tr_en_US" << true << "PelmoraMainWindow"
                               << toolTip("打开文件") << toolTip("Open File");
    QTest::newRow("7 out of range is english") << 7 << ":/translate/tr_en_US" << true
                                               << "VoTitleBar" << "还原" << "Restore";
    QTest::newRow("2 chinese has no file") << 2 << ":/translate/tr_zh_CN" << false
                                           << "PelmoraMainWindow" << toolTip("打开文件")
                                           << toolTip("打开文件");
    QTest::newRow("japanese dialog") << 0 << ":/translate/tr_ja_JA" << true
                                     << "VoAppSettingDialog" << "抓拍路径：" << "キャプチャ保存先：";
    QTest::newRow("english menu entry") << 1 << ":/translate/tr_en_US" << true
                                        << "PelmoraMainWindow" << "保持画面比例"
                                        << "Keep Original Size";
}

void TestTranslator::load()
{
    QFETCH(int, language);
    QFETCH(QString, path);
    QFETCH(bool, loaded);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);

    QTest::ignoreMessage(QtWarningMsg, loaded ? "load translate true" : "load translate false");
    QCOMPARE(loadTranslator(language), path);
    QCOMPARE(g_translator.isEmpty(), !loaded);

    QCoreApplication::installTranslator(&g_translator);
    QCOMPARE(QCoreApplication::translate(context.toUtf8(), source.toUtf8()), shown);
}

void TestTranslator::untranslatedTextsShowAsWritten_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("source");

    QTest::newRow("G Sensor in english") << 1 << "G Sensor";
    QTest::newRow("G Sensor in japanese") << 0 << "G Sensor";
    QTest::newRow("max speed in japanese") << 0 << "最高速度";
}

void TestTranslator::untranslatedTextsShowAsWritten()
{
    QFETCH(int, language);
    QFETCH(QString, source);

    QTest::ignoreMessage(QtWarningMsg, "load translate true");
    loadTranslator(language);
    QCoreApplication::installTranslator(&g_translator);
    QCOMPARE(QCoreApplication::translate("PelmoraMainWindow", source.toUtf8()), source);
}

QTEST_GUILESS_MAIN(TestTranslator)
#include "tst_translator.moc"
