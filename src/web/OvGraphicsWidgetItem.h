#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "scene/OvResizableGraphicsItem.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsWebView>
#include <QMap>
#include <QPixmap>
#include <QUrl>

class OvWebPage;
class OvWidgetOlvaneAPI;

// A web widget on a board page, read from its package by the kind that
// derives from it.
class OvGraphicsWidgetItem : public QGraphicsWebView,
                             public OvItem,
                             public OvResizableGraphicsItem,
                             public OvGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::W3CWidgetItemType };

    // The widest and highest a widget gets, whatever its package or a page
    // file says: a page shows nothing larger.
    static constexpr int maximumSide = 8192;
    // The most pixels a snapshot holds (64 MB in memory); a larger widget's
    // snapshot is drawn smaller and shown stretched over it.
    static constexpr qint64 maximumSnapshotPixels = 4096 * 4096;

    explicit OvGraphicsWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent = nullptr);
    ~OvGraphicsWidgetItem() override;

    int type() const override { return Type; }

    // Bit 0 of the role sets: the widget may live on a page, or be a tool.
    bool canBeContent() const { return mContentRoles & 1; }
    bool canBeTool() const { return mToolRoles & 1; }
    // The size the package asks for; an invalid size when it names none.
    QSize nominalSize() const { return mNominalSize; }
    // Never smaller than the package's minimum; the page is laid out at the
    // new size and the page marked modified.
    void resize(const QSizeF &size) override;
    void resize(qreal width, qreal height) override { resize(QSizeF(width, height)); }
    QSizeF size() const override { return QGraphicsWebView::size(); }
    // From the package: the user may resize the widget by its frame; the
    // user may freeze it.
    bool isResizable() const { return mResizable; }
    bool isFreezable() const { return mFreezable; }
    // Loads the start page again and shows "Loading ..." until its first
    // layout.
    void loadMainHtml();
    void showLoadingIndicator();
    bool isLoaded() const { return mLoaded; }
    bool hasLoadedSuccessfully() const { return mLoaded && !mLoadFailed; }
    // An empty key is ignored; a changed value marks the page modified.
    void setPreference(const QString &key, const QString &value);
    QString preference(const QString &key) const { return mPreferences.value(key); }
    QMap<QString, QString> preferences() const { return mPreferences; }
    // An entry of the widget's document datastore; an empty key is ignored.
    void setDatastoreEntry(const QString &key, const QString &value);
    QMap<QString, QString> datastoreEntries() const { return mDatastoreEntries; }
    // Removals do not mark the page modified: the next real change, or the
    // page's own save, writes the maps out.
    void removePreference(const QString &key) { mPreferences.remove(key); }
    void removeAllPreferences() { mPreferences.clear(); }
    void removeDatastoreEntry(const QString &key) { mDatastoreEntries.remove(key); }
    void removeAllDatastoreEntries() { mDatastoreEntries.clear(); }

    // The start page: a path inside the package, or a full "http://" address;
    // empty when the package has none.
    QString startFile() const { return mStartFile; }
    QUrl startFileUrl() const { return mStartFileUrl; }
    // True for the page at the start file, a page of the package folder and,
    // for a remote start file, a page of its origin: the pages that get the
    // scripting objects. A link or redirect elsewhere gets none.
    bool isOwnPage(const QUrl &url) const;
    // A new page for the widget's code, wherever it is shown: confined to
    // the package's files, loading through the program's network layer,
    // without plug-ins, Java or clipboard.
    OvWebPage *createWidgetPage(QObject *parent) const;
    // Paints the widget at its size into a new transparent picture, which
    // becomes its snapshot; a frozen widget keeps the one it shows.
    QPixmap takeSnapshot();
    void setSnapshot(const QPixmap &snapshot) { mSnapshot = snapshot; }
    QPixmap snapshot() const { return mSnapshot; }
    bool isFrozen() const { return mFrozen; }
    // True when the library's element for the widget's source file is of
    // kind 16; such a widget keeps a strip above its page out of its bounds
    // while it is not selected.
    bool isKind16LibraryEntry() const;
    QRectF boundingRect() const override;

    // 0 for a W3C package, 1 for an Apple package, 2 for anything else, by
    // the file name of the URL.
    static int widgetType(const QUrl &packageUrl);
    // "<name> <version>", the name alone without a version; empty when the
    // package names none.
    static QString widgetName(const QUrl &packageUrl);
    // The package's icon, else the default widget icon.
    static QString iconFilePath(const QUrl &packageUrl);

    QUrl widgetUrl() const { return mWidgetUrl; }
    // The folder the widget owns: its package as stored in its document.
    virtual QUrl storageFolderUrl() const { return mStorageFolderUrl; }
    virtual void setStorageFolderUrl(const QUrl &url) { mStorageFolderUrl = url; }
    // The file its snapshot picture is written to.
    virtual void setSnapshotFileUrl(const QUrl &url) { mSnapshotFileUrl = url; }
    virtual QUrl snapshotFileUrl() const { return mSnapshotFileUrl; }
    // Deletes the storage folder and the snapshot file, when they lie in the
    // document of the widget's page.
    void clearSource() override;
    // The page shown in place of a frozen widget: "etc/freezedWidgetWrapper.html"
    // of the application folder.
    static QString freezedWidgetFilePath();
    // The text of that page, read once: an empty file is read again at the
    // next call, one that cannot be opened gives an empty text for the run.
    static QString freezedWidgetPage();

    void setUuid(const QUuid &uuid) override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

    // The page's hooks: each runs the widget's handler when it has one.
    void sendJSClickEvent();
    void sendJSEnterEvent();
    void sendJSLeaveEvent();
    // Runs before the widget leaves the page.
    void sendJSRemoveEvent();
    // Runs the installation's inline widget scripts in the page, in order.
    virtual void injectInlineJavaScript();

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    // Gives the widget's own page the inline scripts and its scripting
    // object "pelorin".
    virtual void javaScriptWindowObjectCleared();
    // Takes a fresh snapshot, which the widget shows until it is thawed.
    void freeze();
    void unFreeze();
    void sendJSChangeBackgroundEvent();

protected:
    // What a kind calls once it has read its package: the page's links stay
    // in the widget, its size requests resize it, its first layout ends the
    // loading indicator.
    void initialize();
    // What the kind read from its package.
    void setRoles(int contentRoles, int toolRoles);
    // The package folder bounds the pages that get the scripting objects.
    void setStartFile(const QString &packageFolder, const QString &startFile, const QUrl &startFileUrl);
    // Makes the nominal size the smallest the widget gets and its size.
    void setPackageSizes(const QSize &nominal, const QSize &minimum);
    void setPackageFlags(bool resizable, bool freezable);

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    // The scripting object may put the dropped files into the package
    // first; the page then gets the drop.
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    void drawSnapshot(QPainter *painter) const;
    void runHook(const QString &script);
    void placeLoadingIndicator();
    // Stores a new or changed pair and marks the page modified.
    void storeEntry(QMap<QString, QString> &entries, const QString &key, const QString &value);

    QUrl mWidgetUrl;
    QUrl mStorageFolderUrl;
    QUrl mSnapshotFileUrl;
    bool mResizable = false;
    bool mFreezable = true;
    int mContentRoles = 0;
    int mToolRoles = 0;
    QSize mNominalSize;
    QSize mMinimumSize;
    QString mPackageFolder;
    QString mStartFile;
    QUrl mStartFileUrl;
    OvWidgetOlvaneAPI *mOlvaneApi = nullptr;
    QMap<QString, QString> mPreferences;
    QMap<QString, QString> mDatastoreEntries;
    QPixmap mSnapshot;
    bool mFrozen = false;
    bool mLoaded = false;
    bool mLoadFailed = false;
    // A press the page refused drags the whole widget.
    bool mMoving = false;
    QPointF mLastScenePosition;
    QGraphicsProxyWidget *mLoadingIndicator = nullptr;
};
