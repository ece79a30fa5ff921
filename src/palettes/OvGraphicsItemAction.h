#pragma once

#include <QObject>

// What a board item does when it is clicked in presentation mode. Not done
// yet: playing, saving and the concrete actions (sound, page, web page).
class OvGraphicsItemAction : public QObject
{
    Q_OBJECT

public:
    enum LinkType { PlayAudio = 0, MoveToPage = 1, LinkToWebPage = 2 };

    explicit OvGraphicsItemAction(int linkType, QObject *parent = nullptr);

    int linkType() const { return mLinkType; }
    // The file or target the action refers to.
    virtual QString path() const { return QString(); }
    // The action is being taken off its item.
    virtual void actionRemoved() {}

private:
    int mLinkType;
};
