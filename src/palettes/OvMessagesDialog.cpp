#include "palettes/OvMessagesDialog.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

OvMessagesDialog::OvMessagesDialog(const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_StaticContents);
    setWindowTitle(title);
    resize(400, 0);
}

void OvMessagesDialog::setMessages(const QStringList &messages)
{
    mMessages = messages;
    if (mMessages.isEmpty())
        return;
    auto *layout = new QVBoxLayout(this);
    const QMargins margins = layout->contentsMargins();
    const int textWidth = width() - margins.left() - margins.right();
    for (const QString &message : mMessages) {
        auto *box = new QPlainTextEdit(message, this);
        box->setReadOnly(true);
        box->setMinimumHeight(qMax(minimumBoxHeight, wholeTextHeight(box, textWidth)));
        box->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(box);
    }
    auto *close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &OvMessagesDialog::dispose);
    layout->addWidget(close);
    // As high as the messages need, so none is cut off; a screen's height
    // at most.
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : layout->totalMinimumSize().height();
    resize(width(), qMin(layout->totalMinimumSize().height(), available));
}

int OvMessagesDialog::wholeTextHeight(const QPlainTextEdit *box, int boxWidth)
{
    // The box's frame and its document's margin on both sides, then the
    // text wrapped at what is left of the width.
    const int frame = 2 * box->frameWidth();
    const int margin = 2 * int(box->document()->documentMargin());
    const int wrapWidth = qMax(1, boxWidth - frame - margin - box->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const QRect text = box->fontMetrics().boundingRect(QRect(0, 0, wrapWidth, 1 << 20),
                                                       Qt::TextWordWrap, box->toPlainText());
    return text.height() + frame + margin + box->fontMetrics().lineSpacing() / 2;
}

void OvMessagesDialog::showList(const QString &title, const QStringList &messages, QWidget *parent)
{
    if (messages.isEmpty())
        return;
    auto *dialog = new OvMessagesDialog(title, parent);
    dialog->setMessages(messages);
    dialog->show();
    // Above the main window, which the status texts shown before may have raised.
    dialog->raise();
    dialog->activateWindow();
}

void OvMessagesDialog::dispose()
{
    deleteLater();
}
