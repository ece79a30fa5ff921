#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What a board item does when it is clicked in presentation mode. The page
// file and item copies keep an action as the string list of save(), whose
// first element is the link type. Not done yet: playing the action.
class OvGraphicsItemAction : public QObject
{
    Q_OBJECT

public:
    enum LinkType { PlayAudio = 0, MoveToPage = 1, LinkToWebPage = 2 };

    explicit OvGraphicsItemAction(int linkType, QObject *parent = nullptr);

    int linkType() const { return mLinkType; }
    virtual QStringList save() = 0;
    // Runs the action: a click on its item in presentation mode.
    virtual void play() {}
    // The file or target the action refers to.
    virtual QString path() const { return QString(); }
    // The action is being taken off its item.
    virtual void actionRemoved() {}

private:
    int mLinkType;
};
