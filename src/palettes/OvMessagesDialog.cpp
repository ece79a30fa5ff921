#include "palettes/OvMessagesDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    for (const QString &message : mMessages) {
        auto *box = new QPlainTextEdit(message, this);
        box->setReadOnly(true);
        box->setMinimumHeight(55);
        box->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(box);
    }
    auto *close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &OvMessagesDialog::dispose);
    layout->addWidget(close);
}

void OvMessagesDialog::dispose()
{
    deleteLater();
}
