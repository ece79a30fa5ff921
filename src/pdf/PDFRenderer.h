#pragma once

#include <QAtomicInt>
#include <QByteArray>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

class QPainter;

// Draws the pages of one PDF file. Every page item of a file shares the one
// renderer that the registry holds under the file's uuid; the items count
// themselves as its users and the last one to leave deletes it.
class PDFRenderer : public QObject
{
    Q_OBJECT

public:
    ~PDFRenderer() override;

    // A PDF file larger than this is not read (nor is anything but a
    // regular file): the whole file is held in memory.
    static constexpr qint64 maximumFileBytes = 1024 * 1024 * 1024;

    // The renderer registered for the uuid, else a new one over fileName.
    // Never null; the renderer is invalid when the file cannot be read.
    static PDFRenderer *rendererForUuid(const QUuid &uuid, const QString &fileName);

    void addUser();
    // The last user deletes the renderer and takes it out of the registry.
    void removeUser();
    int userCount() const { return mUserCount.loadAcquire(); }

    int dpi() const { return mDpi; }
    void setDPI(int dpi) { mDpi = dpi; }
    QUuid fileUuid() const { return mFileUuid; }
    void setFileUuid(const QUuid &uuid) { mFileUuid = uuid; }
    QByteArray fileData() const { return mFileData; }
    void setFileData(const QByteArray &data) { mFileData = data; }

    virtual bool isValid() const = 0;
    virtual int pageCount() const = 0;
    // Pages count from 1; the size is in pixels at dpi().
    virtual QSizeF pageSize(int pageNumber) const = 0;
    virtual int pageRotation(int pageNumber) const = 0;
    virtual QString title() const = 0;
    // While on, a page drawn whole is followed by the next pages, drawn
    // ahead at the same scale while the caller works on the first: what a
    // document printed page after page asks for next.
    virtual void setReadAhead(bool) {}

public slots:
    // Draws the page, or its part inside clip (page coordinates), with the painter.
    virtual void render(QPainter *painter, int pageNumber, const QRectF &clipRect = QRectF()) = 0;

protected:
    PDFRenderer() = default;

private:
    QAtomicInt mUserCount;
    QByteArray mFileData;
    QUuid mFileUuid;
    int mDpi = 96;
};
