#pragma once

#include "library/OvFeature.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>
#include <QVariant>

struct sTeacherGuideFile;

// In-memory handle of one stored document: its folder, its metadata and its
// page count. It reads and writes no file itself; the persistence manager
// does. Created without a QObject parent: a node of the documents tree owns it.
class OvDocumentProxy : public QObject
{
    Q_OBJECT

public:
    // Namespace of the document format's own elements and of document ids.
    static const QString documentNamespaceUri;

    // Metadata keys.
    static const QString subjectKey;
    static const QString lessonKey;
    static const QString idKey;
    static const QString sizeKey;
    static const QString versionKey;
    static const QString updatedAtKey;
    static const QString dateKey;
    static const QString versionCreationKey;
    static const QString sessionTitleKey;
    static const QString sessionAuthorsKey;
    static const QString sessionObjectivesKey;
    static const QString sessionKeywordsKey;
    static const QString sessionGradeLevelKey;
    static const QString sessionSubjectsKey;
    static const QString sessionTypeKey;
    static const QString sessionLicenceKey;
    static const QString defaultBackgroundImageKey;
    static const QString defaultBackgroundImageDispositionKey;

    OvDocumentProxy();
    explicit OvDocumentProxy(const QString &persistencePath);
    // A document read from its folder: the metadata stored there, and a new
    // document's defaults only for what it lacks.
    OvDocumentProxy(const QString &persistencePath, const QMap<QString, QVariant> &stored);
    // Copies path, metadata, modified flag and page count; neither the
    // default background nor the title-page files.
    OvDocumentProxy(const OvDocumentProxy &other);
    ~OvDocumentProxy() override;

    OvDocumentProxy &operator=(const OvDocumentProxy &) = delete;

    QString persistencePath() const;
    void setPersistencePath(const QString &persistencePath);
    bool isSameDocument(const OvDocumentProxy *other) const;

    int pageCount() const;
    void setPageCount(int count);
    int incPageCount();
    int decPageCount();

    QVariant metaData(const QString &key) const;
    void setMetaData(const QString &key, const QVariant &value);
    // Told of every real change of a document's "UpdatedAt" stamp: the
    // document manager, while it exists. Null tells no one.
    using UpdateListener = void (*)(OvDocumentProxy *document);
    static void setUpdateListener(UpdateListener listener);
    QHash<QString, QVariant> metaDatas() const;

    QString name() const;
    QString groupName() const;

    QSize defaultDocumentSize() const;
    void setDefaultDocumentSize(const QSize &size);
    void setDefaultDocumentSize(int width, int height);

    QUuid uuid() const;
    void setUuid(const QUuid &uuid);

    QDateTime documentDate() const;
    // A number that orders documents as their documentDate does (a date that
    // cannot be read before every other). The stored text is read once, since
    // the documents tree compares it at every document it places.
    qint64 documentDateOrder() const;
    QDateTime lastUpdate() const;

    bool isModified() const;

    bool hasDefaultImageBackground() const;
    void setHasDefaultImageBackground(bool hasBackground);
    const OvFeature &defaultImageBackground() const;
    void setDefaultImageBackground(const OvFeature &feature);

    QList<sTeacherGuideFile *> teacherGuideFiles() const;
    void addTeacherGuideFile(sTeacherGuideFile *file);
    void clearTeacherGuideFiles();

    // The page size of the setting Board/DefaultPageSize.
    static QSize settingsDefaultPageSize();

signals:
    void defaultDocumentSizeChanged();

private:
    static UpdateListener sUpdateListener;

    void init(const QMap<QString, QVariant> &stored = {});
    QDateTime dateOf(const QString &key) const;

    QString mPersistencePath;
    QHash<QString, QVariant> mMetaDatas;
    // documentDateOrder of the stored date, until that changes.
    mutable qint64 mDateOrder = 0;
    mutable bool mDateOrderKnown = false;
    bool mIsModified = false;
    int mPageCount = 0;
    bool mHasDefaultImageBackground = false;
    OvFeature mDefaultImageBackground;
    QList<sTeacherGuideFile *> mTeacherGuideFiles;
};
