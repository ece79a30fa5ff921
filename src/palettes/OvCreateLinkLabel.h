#pragma once

#include <QLabel>
#include <QString>

class QMimeData;

// The dashed drop area of the create-link palette's sound page: an audio
// file dropped on it (from the library or the file manager) is announced
// with its path, and the label shows its name.
class OvCreateLinkLabel : public QLabel
{
    Q_OBJECT

public:
    OvCreateLinkLabel(const QString &text, QWidget *parent = nullptr);

    // The local file a drop names: its first URL's local file, else its text
    // (a "file:" address taken as a file); empty for pictures and other data.
    static QString droppedPath(const QMimeData *data);
    // An existing file whose MIME type by its name is an audio type.
    static bool isAudioFile(const QString &path);

signals:
    // Every drop, audio or not: the last path dropped is the one that counts.
    void droppedFile(QString &path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString mInitialText;
};
