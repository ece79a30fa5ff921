#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The scripting object of a web view showing library content: its page puts
// content and tools on the board and starts drags of addresses.
class OvLibraryAPI : public QObject
{
    Q_OBJECT

public:
    // The view drags start from; it owns this object.
    explicit OvLibraryAPI(QWidget *dragSource);

public slots:
    void addObject(const QString &url, int width, int height, int x, int y, bool background);
    void addObject(const QString &url, int width, int height, int x, int y);
    void addObject(const QString &url, int width, int height);
    void addObject(const QString &url, int width);
    void addObject(const QString &url);
    void startDrag(const QString &url);
    // Tools are placed by the board like any address it gets.
    void addTool(const QString &url, int x, int y);
    void addTool(const QString &url, int x);
    void addTool(const QString &url);

private:
    QPointer<QWidget> mDragSource;
};
