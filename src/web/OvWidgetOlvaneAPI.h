#pragma once

#include "browser/sDownloadFileDesc.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QGraphicsSceneDragDropEvent;
class QMimeData;
class OvDatastoreAPI;
class OvGraphicsScene;
class OvGraphicsWidgetItem;
class OvWidgetMessageAPI;

// The board as a web page's script sees it: the window object "pelorin".
// It chooses tools and colours, draws on its page, moves the board, puts
// content on the page, keeps the widget's preferences and readies what is
// dropped onto the widget. Whatever changes the board acts only while its
// page is the one the board shows; page operations act on its own page,
// widget operations on its widget.
class OvWidgetOlvaneAPI : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int pageCount READ pageCount)
    Q_PROPERTY(int currentPageNumber READ currentPageNumber)
    Q_PROPERTY(QString uuid READ uuid)
    Q_PROPERTY(QString lang READ lang)
    Q_PROPERTY(QObject *messages READ messages)
    Q_PROPERTY(QObject *datastore READ datastore)

public:
    // The longest file metadata a widget may send, in characters.
    static constexpr int maximumMetadataLength = 16 * 1024 * 1024;

    // Without a scene the object works on the page its widget lies on; a
    // W3C widget also gets its message channel and document datastore.
    OvWidgetOlvaneAPI(OvGraphicsScene *scene, OvGraphicsWidgetItem *widget, QObject *parent = nullptr);
    ~OvWidgetOlvaneAPI() override;

    int pageCount() const;
    int currentPageNumber() const;
    // The widget's uuid without braces.
    QString uuid() const;
    // The system locale as "fr-CH".
    QString lang() const;
    QObject *messages() const;
    QObject *datastore() const;

    // The widget's storage folder followed by "/objects/".
    QString objectsPath() const;
    static bool isSupportedContentType(const QString &contentType);
    // What the page is told of a dropped or downloaded file.
    QString createMimeText(bool ready, const QString &contentType, const QString &filePath) const;
    void addDownloadId(int id) { mPendingDownloadIds.append(id); }
    bool takeDownloadId(int id) { return mPendingDownloadIds.removeOne(id); }

public slots:
    void setScene(OvGraphicsScene *scene);

    void setTool(const QString &toolName);
    void setPenColor(const QString &colorName);
    void setMarkerColor(const QString &colorName);
    QString pageThumbnail(int pageNumber);
    void zoom(qreal factor, qreal x, qreal y);
    void move(qreal dx, qreal dy);
    void moveTo(qreal x, qreal y);
    void drawLineTo(qreal x, qreal y, qreal width);
    void eraseLineTo(qreal x, qreal y, qreal width);
    void clear();
    void setBackground(bool dark, bool crossed);
    void addObject(const QString &url, int width, int height, int x, int y, bool background);
    void addObject(const QString &url, int width, int height, int x, int y);
    void addObject(const QString &url, int width, int height);
    void addObject(const QString &url, int width);
    void addObject(const QString &url);
    void resize(qreal width, qreal height);
    QString locale();
    void setPreference(const QString &key, const QString &value);
    QString preference(const QString &key, const QString &defaultValue);
    QString preference(const QString &key);
    QStringList preferenceKeys();
    void showMessage(const QString &message);
    void loadUrl(const QString &url);
    void connectionError(const QString &error);
    bool currentToolIsSelector();
    bool isSelected();
    QString widgetScale();
    void updateFontFamilyPreference(const QString &family);
    void updateFontSizePreference(const QString &size);
    void updateFontBoldPreference();
    void updateFontItalicPreference();
    QString fontFamilyPreference();
    QString fontSizePreference();
    bool fontBoldPreference();
    bool fontItalicPreference();
    void centerOn(qreal x, qreal y);
    void addText(const QString &text, qreal x, qreal y, int size, const QString &font, bool bold, bool italic);
    void addText(const QString &text, qreal x, qreal y, int size, const QString &font, bool bold);
    void addText(const QString &text, qreal x, qreal y, int size, const QString &font);
    void addText(const QString &text, qreal x, qreal y, int size);
    void addText(const QString &text, qreal x, qreal y);
    void returnStatus(const QString &method, const QString &status);
    void usedMethods(const QStringList &methods);
    void response(bool correct);
    void sendFileMetadata(const QString &xml);
    void enableDropOnWidget(bool enable);
    void enableDropOnWidget();
    // Copies a dropped local file into the package's "objects" folder, or
    // asks the download queue for a dropped address, and tells the page.
    void ProcessDropEvent(QGraphicsSceneDragDropEvent *event);
    bool isDropableData(const QMimeData *mimeData) const;
    bool isDarkBackground();
    // Deletes a file of the package the widget's page lies in; the path can
    // name nothing outside it.
    bool removeFile(const QString &path);
    // Stores a download this widget asked for in "objects" and hands it to
    // the widget as a drop.
    void onDownloadFinished(bool success, sDownloadFileDesc request, QByteArray data);

private:
    OvGraphicsScene *workScene() const;
    // The page the board shows is this object's page.
    bool isOnActiveScene() const;
    // The colour a pen or marker text names: "2" to "5" the palette's
    // first to fourth, else a colour name; invalid when neither.
    static void paletteColors(const QString &text, bool marker, QColor &onDark, QColor &onLight);
    // A local file address from a page that is not one of its package's
    // local pages is not placed.
    bool mayPlace(const QString &url) const;
    // The local folder of the package the widget's page lies in, ending in
    // "/"; empty when the page lies in no ".wgt" folder.
    QString packageFolder() const;
    // "objects/<file>" for a file of the widget's storage folder.
    QString pathInStorageFolder(const QString &filePath) const;
    void callDropHook(const QString &filePath, const QString &contentType);

    QPointer<OvGraphicsScene> mScene;
    QPointer<OvGraphicsWidgetItem> mWidget;
    OvWidgetMessageAPI *mMessages = nullptr;
    QPointer<OvDatastoreAPI> mDatastore;
    QList<int> mPendingDownloadIds;
    // Handed to the view with a drop; the event does not own it.
    std::unique_ptr<QMimeData> mDropMimeData;
    // A finished download replayed as a drop is already what the page gets.
    bool mReplayingDrop = false;
};
