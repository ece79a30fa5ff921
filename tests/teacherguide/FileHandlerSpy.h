#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's handler of local files while it lives: the
// addresses it was asked to open.
class FileHandlerSpy : public QObject
{
    Q_OBJECT

public:
    FileHandlerSpy() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FileHandlerSpy() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};
