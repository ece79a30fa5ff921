#pragma once

#include "storage/OvPolygonElementRun.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

// A page file put together by the thread that owns its scene, to be written
// to the file afterwards by any thread: the bytes the page writer made, with
// the runs of polygon elements still to be formatted in their places, which
// is most of the work of a drawn page. It holds values only (the runs keep
// shared copies of their polygons), so the scene may change or go meanwhile.
class OvPageFileText
{
public:
    explicit OvPageFileText(const QString &path);
    OvPageFileText(const OvPageFileText &) = delete;
    OvPageFileText &operator=(const OvPageFileText &) = delete;

    QString path() const { return mPath; }

    // What the page writer writes into, on the thread that puts the text
    // together; the bytes go after those written before.
    class Device : public QIODevice
    {
    public:
        explicit Device(OvPageFileText &text);
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char *data, qint64 maxSize) override;
        qint64 writeData(const char *data, qint64 size) override;

    private:
        OvPageFileText &mText;
    };

    void appendRun(OvPolygonElementRun &&run);

    // Writes the file in one step; false, with what stood at the path left
    // as it was, when it cannot be written.
    bool save() const;

private:
    // Bytes, then the run that follows them, if any.
    struct Part
    {
        QByteArray bytes;
        std::unique_ptr<OvPolygonElementRun> run;
    };
    const QString mPath;
    std::vector<Part> mParts;
};
