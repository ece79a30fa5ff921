/*
 * Collects text fields and one file and joins them into a multipart form body. body() may lengthen
 * the boundary, and contentType() reads the same member, so the header has to be asked for after
 * the body or the two could disagree. Fields are written in the order added, with the file last.
 */
#include "importexport/OvMultipartForm.h"

#include <QRandomGenerator>

namespace {
const QByteArray lineEnd = QByteArrayLiteral("\r\n");

QByteArray disposition(const QString &name)
{
    return QByteArrayLiteral("Content-Disposition: form-data; name=\"") + name.toUtf8() + '"';
}
} // namespace

OvMultipartForm::OvMultipartForm(const QByteArray &boundary)
    : mBoundary(boundary)
{
}

void OvMultipartForm::addField(const QString &name, const QString &value)
{
    mFields.append({name, value});
}

void OvMultipartForm::setFile(const QString &fieldName, const QString &fileName, const QByteArray &bytes)
{
    mFileField = fieldName;
    mFileName = fileName;
    mFileBytes = bytes;
}

bool OvMultipartForm::occursInContent(const QByteArray &boundary) const
{
    if (mFileBytes.contains(boundary) || mFileName.toUtf8().contains(boundary))
        return true;
    for (const auto &field : mFields) {
        if (field.second.toUtf8().contains(boundary))
            return true;
    }
    return false;
}

QByteArray OvMultipartForm::body()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Random letters are added to the boundary until the content no longer holds it. sizeof counts
    // the closing zero byte as well, so 63 - 1 = 62 gives indices from 0 to 61.
    while (occursInContent(mBoundary))
        mBoundary += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];

    QByteArray text;
    for (const auto &field : mFields) {
        text += "--" + mBoundary + lineEnd;
        // Two line ends in a row make the blank line that parts a part's headers from its value.
        text += disposition(field.first) + lineEnd + lineEnd + field.second.toUtf8() + lineEnd;
    }
    text += "--" + mBoundary + lineEnd;
    text += disposition(mFileField) + "; filename=\"" + mFileName.toUtf8() + '"' + lineEnd;
    text += "Content-Type: application/octet-stream" + lineEnd + lineEnd;
    // The file's bytes go in unchanged, and the two dashes after the last boundary mark the end of
    // the whole body.
    return text + mFileBytes + lineEnd + "--" + mBoundary + "--" + lineEnd;
}

QByteArray OvMultipartForm::contentType() const
{
    return QByteArrayLiteral("multipart/form-data; boundary=") + mBoundary;
}
