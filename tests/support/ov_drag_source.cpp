// A window of another program that files are dragged from, as a file
// manager offers them: "ov_drag_source X Y FILE..." shows an orange-yellow
// square of 100 by 100 at (X, Y) of the screen (the test waits until the
// screen shows it); a drag that starts on it offers the files as
// text/uri-list through the window system's drag and drop. When the drag
// ends it prints "dropped copy", "dropped move" or "refused", and ends half a
// minute later (or when it is ended), once the files were handed over.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget
{
public:
    explicit DragSource(const QList<QUrl> &urls)
        : mUrls(urls)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
        setWindowTitle(QStringLiteral("ov-drag-source"));
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(255, 200, 0));
        setPalette(colours);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { mPressedAt = event->pos(); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (mDragging || !(event->buttons() & Qt::LeftButton)
            || (event->pos() - mPressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        mDragging = true;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls(mUrls);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction ? "dropped copy"
                                                    : action == Qt::MoveAction ? "dropped move" : "refused");
        std::fflush(stdout);
        // The program it was dropped on asks for the files after the drop:
        // the window stays a while to hand them over.
        QTimer::singleShot(30000, qApp, &QCoreApplication::quit);
    }

private:
    QList<QUrl> mUrls;
    QPoint mPressedAt;
    bool mDragging = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: ov_drag_source X Y FILE...\n");
        return 2;
    }
    QList<QUrl> urls;
    for (const QString &file : arguments.mid(3))
        urls << QUrl::fromLocalFile(file);
    DragSource source(urls);
    source.setGeometry(arguments.at(1).toInt(), arguments.at(2).toInt(), 100, 100);
    source.show();
    return application.exec();
}
