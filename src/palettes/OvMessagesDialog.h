#pragma once

#include <QStringList>
#include <QWidget>

// A small tool window over the others that lists messages, each in a
// read-only box, with a Close button that deletes it.
class OvMessagesDialog : public QWidget
{
    Q_OBJECT

public:
    OvMessagesDialog(const QString &title, QWidget *parent);

    // Builds one box per message and the Close button; an empty list leaves
    // the window without content. Called once per window.
    void setMessages(const QStringList &messages);

public slots:
    void dispose();

private:
    QStringList mMessages;
};
