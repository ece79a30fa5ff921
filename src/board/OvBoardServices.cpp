/*
 * Gives the board's code one shared object to ask about the scene, views, users, keyboard and
 * downloads, and to send requests to. Callers go through instance(), which hands out the installed
 * object or, while there is none, a plain one. The answers here are mostly neutral ones: null
 * pointers, invalid values, false, or requests that do nothing, so a caller must check what it
 * gets. Real logic is found in the on-screen keyboard toggle and in working out which split user a
 * horizontal position belongs to.
 */
#include "board/OvBoardServices.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"

#include <QAction>

#include <QGraphicsView>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

// Not owned: the pointer turns null by itself when the object is deleted.
QPointer<OvBoardServices> installed;

} // namespace

OvBoardServices::OvBoardServices(QObject *parent)
    : QObject(parent)
{
}

OvBoardServices::~OvBoardServices()
{
    // Another instance, such as the fallback in instance(), may die without unseating the
    // installed one. Clearing here also keeps instance() from returning this object while the rest
    // of its destruction runs.
    if (installed == this)
        installed = nullptr;
}

OvBoardServices *OvBoardServices::instance()
{
    static OvBoardServices standIns;
    return installed ? installed.data() : &standIns;
}

void OvBoardServices::install(OvBoardServices *services)
{
    // Replaces the previous object without deleting it; null brings the fallback back.
    installed = services;
}

OvGraphicsScene *OvBoardServices::activeScene() const
{
    return nullptr;
}

int OvBoardServices::activeSceneIndex() const
{
    return -1;
}

OvDocumentProxy *OvBoardServices::selectedDocument() const
{
    return nullptr;
}

QGraphicsView *OvBoardServices::controlView() const
{
    return nullptr;
}

QGraphicsView *OvBoardServices::displayView() const
{
    return nullptr;
}

QWidget *OvBoardServices::controlContainer() const
{
    return nullptr;
}

qreal OvBoardServices::systemScaleFactor() const
{
    // A factor of one leaves sizes unchanged when they are multiplied or divided by it.
    return 1.0;
}

qreal OvBoardServices::currentZoom() const
{
    return 1.0;
}

QColor OvBoardServices::penColorOnDarkBackground(int) const
{
    return QColor();
}

QColor OvBoardServices::penColorOnLightBackground(int) const
{
    return QColor();
}

QColor OvBoardServices::markerColorOnDarkBackground(int) const
{
    return QColor();
}

QColor OvBoardServices::markerColorOnLightBackground(int) const
{
    return QColor();
}

void OvBoardServices::applyPageSize(const QSize &) {}

void OvBoardServices::setCacheEnabled(bool) {}

void OvBoardServices::notifyPageChanged() {}

void OvBoardServices::moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *) {}

void OvBoardServices::firstScene() {}

void OvBoardServices::lastScene() {}

void OvBoardServices::previousScene() {}

void OvBoardServices::nextScene() {}

void OvBoardServices::activateScene(int) {}

OvGraphicsItem *OvBoardServices::duplicateItem(OvItem *, bool, int)
{
    return nullptr;
}

OvCreateLinkPalette *OvBoardServices::createLinkPalette()
{
    return nullptr;
}

void OvBoardServices::returnToCreationMode(QGraphicsItem *) {}

QAbstractButton *OvBoardServices::groupButton() const
{
    return nullptr;
}

QString OvBoardServices::groupButtonText() const
{
    return QString();
}

QString OvBoardServices::ungroupButtonText() const
{
    return QString();
}

void OvBoardServices::setDisabled(bool) {}

void OvBoardServices::insertThumbPage(int) {}

QWidget *OvBoardServices::mainWindow() const
{
    return nullptr;
}

QModelIndex OvBoardServices::firstSelectedTreeIndex() const
{
    return QModelIndex();
}

QAction *OvBoardServices::virtualKeyboardAction() const
{
    return nullptr;
}

QAction *OvBoardServices::polygonAction() const
{
    return nullptr;
}

bool OvBoardServices::isKeyboardActive() const
{
    return false;
}

void OvBoardServices::autoShowKeyboard(bool show)
{
    // The action is triggered, not set to a state, so triggering it when the keyboard is already
    // as wanted would reverse it.
    if (!OvSettings::settings()->appAutoShowKeyboard->get().toBool() || isKeyboardActive() == show)
        return;
    if (QAction *keyboard = virtualKeyboardAction())
        keyboard->trigger();
}

QUndoStack *OvBoardServices::undoStack() const
{
    return nullptr;
}

int OvBoardServices::splitMode() const
{
    return 0;
}

bool OvBoardServices::hasDisplayScreen() const
{
    return false;
}

int OvBoardServices::userIndexAt(qreal x, qreal offset) const
{
    return userIndexAt(x, offset, splitMode());
}

// Cuts the primary screen into splitMode + 1 equal strips, so splitMode is the number of users
// minus one and must not be negative. On a 1920 wide screen with splitMode 3 a strip is 480; x
// 1000 with offset 0 gives 2.08, user 2.
int OvBoardServices::userIndexAt(qreal x, qreal offset, int splitMode)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    const int width = screenWidth / (splitMode + 1);
    // A screen narrower than the number of users has no strips: all is user 0.
    if (width <= 0)
        return 0;
    const qreal index = (offset + x) / width;
    // Written as a negation so that NaN also ends here and never reaches the cast to int.
    if (!(index > 0))
        return 0;
    // Also catches the pixels left over by the integer division: 1000 / 3 is 333, so x 999 gives 3
    // and is held to user 2.
    if (index >= splitMode)
        return splitMode;
    return int(index);
}

int OvBoardServices::userIndexAtSceneX(const QGraphicsScene *scene, qreal x) const
{
    // Without this, the fallback below would put 0 in the middle of the screen, which with two
    // users is already user 1.
    if (x == 0)
        return 0;
    const QGraphicsView *view = controlView();
    if (view && scene && view->scene() == scene) {
        // Scene to viewport coordinates, so scrolling and zoom count.
        const qreal viewX = view->viewportTransform().map(QPointF(x, 0)).x();
        return viewX > 0 ? userIndexAt(viewX, 0) : 0;
    }
    // For other scenes, x is measured from the middle of the screen: at 1920 with two users, -100
    // becomes 860, user 0, and 100 becomes 1060, user 1.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int halfWidth = screen ? screen->geometry().width() / 2 : 0;
    return userIndexAt(x, qreal(halfWidth));
}

bool OvBoardServices::isPresentationMode() const
{
    return false;
}

QPoint OvBoardServices::controlViewScroll() const
{
    return QPoint();
}

int OvBoardServices::toolBarHeight() const
{
    return 0;
}

void OvBoardServices::showMessage(const QString &, bool) {}

void OvBoardServices::setDownloadWindowShown(bool) {}

void OvBoardServices::setDownloadsTabShown(bool) {}

bool OvBoardServices::warning(const QString &, const QString &)
{
    return false;
}

bool OvBoardServices::chooseDocumentName(const QString &, const QStringList &, QString &)
{
    // The name passed by reference stays as the caller set it.
    return false;
}

QStringList OvBoardServices::widgetInlineJavaScripts() const
{
    return QStringList();
}

QNetworkAccessManager *OvBoardServices::networkAccessManager() const
{
    return nullptr;
}

int OvBoardServices::libraryElementKind(const QString &) const
{
    return -1;
}

void OvBoardServices::showInternet() {}

void OvBoardServices::loadUrl(const QString &) {}

bool OvBoardServices::isVerbose() const
{
    return false;
}

void OvBoardServices::setPenColors(int, const QColor &, const QColor &) {}

void OvBoardServices::setMarkerColors(int, const QColor &, const QColor &) {}

void OvBoardServices::zoomBoard(qreal, const QPointF &) {}

void OvBoardServices::handScroll(qreal, qreal) {}

void OvBoardServices::centerOn(const QPointF &) {}

void OvBoardServices::downloadUrl(const QUrl &, const QPointF &, const QSize &, bool) {}

void OvBoardServices::displayMetadata(const QMap<QString, QString> &) {}

QUrl OvBoardServices::pageThumbnailUrl(int) const
{
    return QUrl();
}

int OvBoardServices::queueDownload(const sDownloadFileDesc &)
{
    return 0;
}
