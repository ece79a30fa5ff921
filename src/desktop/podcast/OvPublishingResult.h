#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// What became of a publication, told to the user in the program's message
// bubble once no dialog covers it: a result that came while the user was
// answering another publisher's dialog would fade under it unseen.
class OvPublishingResult : public QObject
{
    Q_OBJECT

public:
    static void show(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OvPublishingResult(const QString &message, QWidget *cover);
    void coverGone();

    QString mMessage;
    QPointer<QWidget> mCover;
};
