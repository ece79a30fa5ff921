/*
 * Turns a drag over the label into a file path. Entering swaps the text for a prompt, leaving
 * restores the initial text, and dropping resolves the path, shows the result and emits it. The
 * path rules are static, so a listener can repeat the audio test on what it receives.
 */
#include "palettes/OvCreateLinkLabel.h"

#include "app/OvFileSystemUtils.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

OvCreateLinkLabel::OvCreateLinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
    , mInitialText(text)
{
    setAcceptDrops(true);
    setMinimumSize(200, 200);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("border-style: dashed; border-color:#999999;border-radius: 10px; border-width: 2px "));
}

QString OvCreateLinkLabel::droppedPath(const QMimeData *data)
{
    if (data->hasUrls()) {
        // value(0) gives an empty URL for an empty list, and a web address has no local file; both
        // fall through to the text.
        const QString file = data->urls().value(0).toLocalFile();
        if (!file.isEmpty())
            return file;
    }
    if (data->hasText()) {
        const QString text = data->text().trimmed();
        return text.startsWith(QLatin1String("file:")) ? QUrl(text).toLocalFile() : text;
    }
    return QString();
}

bool OvCreateLinkLabel::isAudioFile(const QString &path)
{
    // The type comes from the name alone, so isFile() has to turn down a folder called song.mp3.
    return !path.isEmpty() && OvFileSystemUtils::mimeTypeFromFileName(path).contains(QLatin1String("audio"))
        && QFileInfo(path).isFile();
}

void OvCreateLinkLabel::dragEnterEvent(QDragEnterEvent *event)
{
    setText(tr("<drop content>"));
    setBackgroundRole(QPalette::Highlight);
    event->acceptProposedAction();
}

void OvCreateLinkLabel::dragLeaveEvent(QDragLeaveEvent *event)
{
    setText(mInitialText);
    event->accept();
}

void OvCreateLinkLabel::dropEvent(QDropEvent *event)
{
    setBackgroundRole(QPalette::NoRole);
    QString path = droppedPath(event->mimeData());
    if (isAudioFile(path))
        setText(QFileInfo(path).completeBaseName());
    else
        setText(tr("Dropped file isn't reconized to be an audio file"));
    emit droppedFile(path);
    event->acceptProposedAction();
}
