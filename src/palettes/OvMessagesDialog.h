#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

// A small tool window over the others that lists messages, each in a
// read-only box high enough to show it whole, with a Close button that
// deletes it.
class OvMessagesDialog : public QWidget
{
    Q_OBJECT

public:
    OvMessagesDialog(const QString &title, QWidget *parent);

    // Builds one box per message and the Close button; an empty list leaves
    // the window without content. Called once per window.
    void setMessages(const QStringList &messages);

    // Opens a window of the messages over parent; none for no messages.
    static void showList(const QString &title, const QStringList &messages, QWidget *parent);

public slots:
    void dispose();

private:
    // The height a box needs to show its text whole at that width.
    static int wholeTextHeight(const QPlainTextEdit *box, int boxWidth);

    static constexpr int minimumBoxHeight = 55;
    QStringList mMessages;
};
