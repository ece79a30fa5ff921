#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

// Types the path into the file dialog's name field, as a user would.
// QFileDialog::selectFile leaves that field as it is once it has the focus,
// which it gets as soon as the shown dialog becomes the active window: a file
// chosen that way is then lost and accept() keeps the dialog open, sooner or
// later as the machine's load orders the dialog's first events.
inline void typeFileName(QFileDialog *dialog, const QString &path)
{
    QLineEdit *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
}
