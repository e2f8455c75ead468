#pragma once

// Answering the settings dialog (and the pickers it opens) from a test, as
// a user would: it runs modally, so the answers are queued before it opens.

#include "settings/voappsettingdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Acts on the settings dialog once it runs, then closes it with Save or with
// the title bar's close button.
inline void answerSettings(const std::function<void(VoAppSettingDialog *)> &choose, bool save)
{
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<VoAppSettingDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        choose(dialog);
        dialog->findChild<QPushButton *>(save ? "pushBtn_ok" : "ButtonClose")->click();
    });
}

inline void choose(VoAppSettingDialog *dialog, const char *box, int index)
{
    dialog->findChild<QComboBox *>(box)->setCurrentIndex(index);
}

// Picks a file in the file picker the button opens, typed into its name
// field; filters, if given, receives the picker's name filters.
inline void pickFile(QWidget *dialog, const char *button, const QString &path, QStringList *filters = nullptr)
{
    auto *answer = new QTimer(dialog);
    QObject::connect(answer, &QTimer::timeout, [answer, path, filters] {
        auto *picker = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!picker || !picker->isVisible())
            return;
        answer->stop();
        if (filters)
            *filters = picker->nameFilters();
        picker->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        static_cast<QDialog *>(picker)->accept();
    });
    answer->start(50);
    QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
}
