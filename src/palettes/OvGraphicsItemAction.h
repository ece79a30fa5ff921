#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What a board item does when it is clicked in presentation mode: play a
// sound, go to a page of the document or open a web page. The page file and
// item copies keep an action as the string list of save(), whose first
// element is the link type as decimal text.
class OvGraphicsItemAction : public QObject
{
    Q_OBJECT

public:
    enum LinkType { PlayAudio = 0, MoveToPage = 1, LinkToWebPage = 2 };

    explicit OvGraphicsItemAction(int linkType, QObject *parent = nullptr);

    int linkType() const { return mLinkType; }
    virtual void play() = 0;
    virtual QStringList save() = 0;
    // The action is being taken off its item.
    virtual void actionRemoved() {}
    // The file the action depends on.
    virtual QString path() const { return QString(); }

private:
    int mLinkType;
};
