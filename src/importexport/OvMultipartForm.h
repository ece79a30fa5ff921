#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A "multipart/form-data" body of text fields and one file, with CR LF
// line ends. The boundary is the one asked for unless it occurs in the
// content, which it would cut; then a longer one that does not is taken.
class OvMultipartForm
{
public:
    explicit OvMultipartForm(const QByteArray &boundary);

    void addField(const QString &name, const QString &value);
    void setFile(const QString &fieldName, const QString &fileName, const QByteArray &bytes);

    // The body; fixes the boundary.
    QByteArray body();
    QByteArray boundary() const { return mBoundary; }
    // "multipart/form-data; boundary=" and the boundary.
    QByteArray contentType() const;

private:
    bool occursInContent(const QByteArray &boundary) const;

    QByteArray mBoundary;
    QList<QPair<QString, QString>> mFields;
    QString mFileField;
    QString mFileName;
    QByteArray mFileBytes;
};
