#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsWebView>
#include <QMap>
#include <QPixmap>
#include <QUrl>

// A web widget on a board page, read from its package. Not done yet: reading
// the package (start page, role flags, preferences), the loading text box and
// the scripting bridge; every widget counts as page content.
class OvGraphicsWidgetItem : public QGraphicsWebView, public OvItem, public OvGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::W3CWidgetItemType };

    explicit OvGraphicsWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent = nullptr);
    ~OvGraphicsWidgetItem() override;

    int type() const override { return Type; }

    // The kind of a package by its file name: 0 W3C, 1 Apple, 2 neither.
    static int widgetType(const QUrl &url);

    // Bit 0 of the role flags: the widget may live on a page.
    bool canBeContent() const { return mRoleFlags & 1; }
    void loadMainHtml();
    void showLoadingIndicator();
    // An empty key is ignored; a changed value marks the page modified.
    void setPreference(const QString &key, const QString &value);
    QString preference(const QString &key) const { return mPreferences.value(key); }
    QMap<QString, QString> preferences() const { return mPreferences; }
    // An entry of the widget's document datastore; an empty key is ignored.
    void setDatastoreEntry(const QString &key, const QString &value);
    QMap<QString, QString> datastoreEntries() const { return mDatastoreEntries; }

    // The start page: a path inside the package, or a full "http://" address.
    // Only the "content" element of a W3C configuration is read so far.
    QString startFile() const;
    // The start page as an address: a full "http://" address as it is,
    // otherwise the page inside the package.
    QUrl startFileUrl() const;
    // Paints the widget at its size into a new transparent picture, which
    // becomes its snapshot.
    QPixmap takeSnapshot();
    void setSnapshot(const QPixmap &snapshot) { mSnapshot = snapshot; }
    QPixmap snapshot() const { return mSnapshot; }
    bool isFrozen() const { return mFrozen; }
    // True when the library holds an entry of kind 16 for the widget's
    // source; the library is not consulted yet, so never.
    bool isKind16LibraryEntry() const { return false; }

    QUrl widgetUrl() const { return mWidgetUrl; }
    // The widget's package as stored in its document; the package it was
    // read from until the board stores it.
    virtual QUrl mainHtml() const { return mMainHtml.isEmpty() ? mWidgetUrl : mMainHtml; }
    virtual void setMainHtml(const QUrl &url) { mMainHtml = url; }
    // The file its snapshot picture is written to.
    virtual void setSnapshotPath(const QUrl &path) { mSnapshotPath = path; }
    QUrl snapshotPath() const { return mSnapshotPath; }
    // The page shown in place of a frozen widget: "etc/freezedWidgetWrapper.html"
    // of the application folder.
    static QString freezedWidgetFilePath();

    void setUuid(const QUuid &uuid) override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

public slots:
    // Takes a fresh snapshot and shows it instead of the live page; the
    // snapshot is not drawn in place of the page yet.
    void freeze();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // Stores a new or changed pair and marks the page modified.
    void storeEntry(QMap<QString, QString> &entries, const QString &key, const QString &value);

    QUrl mWidgetUrl;
    QUrl mMainHtml;
    QUrl mSnapshotPath;
    int mRoleFlags = 1;
    QMap<QString, QString> mPreferences;
    QMap<QString, QString> mDatastoreEntries;
    QPixmap mSnapshot;
    bool mFrozen = false;
};
