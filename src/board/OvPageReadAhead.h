#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class OvDocumentProxy;

// Reads the page a user is likely to turn to next while the board waits for
// input, so that the turn finds it in the scene cache: the one after the page
// shown when the last turn went forward, the one before it when it went
// back. It reads once the board has painted the page turned to, never while
// a button is held (a stroke in progress), and only what the page file holds:
// a page that cannot be read is left for the turn itself to report or mend.
// Nothing is written.
class OvPageReadAhead : public QObject
{
    Q_OBJECT

public:
    explicit OvPageReadAhead(QObject *parent = nullptr);

    // The board shows that page of the document; previousIndex is the page it
    // showed before in the same document, or -1.
    void pageShown(OvDocumentProxy *document, int index, int previousIndex);
    // The board view has painted: the page turned to is on the screen.
    void boardPainted();

private:
    void readAhead();

    QPointer<OvDocumentProxy> mDocument;
    int mIndex = -1;
    int mDirection = 1;
    bool mPending = false;
    QTimer mTimer;
};
