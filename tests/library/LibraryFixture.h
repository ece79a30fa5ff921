#pragma once

#include "library/OvFeature.h"
#include "library/OvFeaturesController.h"
#include "library/OvFeaturesModel.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// The settings and the library's folders of one test program: the folders
// installed with the program
// point into a folder of the test, the user's own folders, the data folder
// and the trash are the settings' defaults inside the test's home. Every
// folder starts empty.
struct LibraryFolders
{
    LibraryFolders()
    {
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
        for (const QString &key : applicationKeys()) {
            const QString folder = installation.filePath(key.section(QLatin1Char('/'), 1));
            QDir().mkpath(folder);
            OvSettings::settings()->setValue(key, folder);
        }
        clear();
    }

    // The settings of the folders installed with the program.
    static QStringList applicationKeys()
    {
        return {QStringLiteral("Library/AudiosDirectory"),
                QStringLiteral("Library/VideosDirectory"),
                QStringLiteral("Library/ImageDirectory"),
                QStringLiteral("Library/AnimationsDirectory"),
                QStringLiteral("Library/InteractivitiesDirectory"),
                QStringLiteral("Library/ApplicationsDirectory"),
                QStringLiteral("Library/ShapeDirectory")};
    }

    // Empties every folder of the library and the library's own files.
    static void clear()
    {
        for (const QString &folder : userFolders())
            emptyFolder(folder);
        for (const QString &key : applicationKeys())
            emptyFolder(OvSettings::settings()->value(key).toString());
        QFile::remove(OvSettings::userDataDirectory() + QStringLiteral("/favorites.dat"));
        QFile::remove(OvSettings::userDataDirectory() + QStringLiteral("/trashRegister"));
    }

    static QStringList userFolders()
    {
        return {OvSettings::userAudioDirectory(),       OvSettings::userVideoDirectory(),
                OvSettings::userImageDirectory(),       OvSettings::userAnimationDirectory(),
                OvSettings::userInteractiveDirectory(), OvSettings::userApplicationDirectory(),
                OvSettings::userBookmarkDirectory(),    OvSettings::userTrashDirPath(),
                OvSettings::userSearchDirectory()};
    }

    // The installed folder of a key of applicationKeys ("Library/ImageDirectory").
    static QString applicationFolder(const QString &key) { return OvSettings::settings()->value(key).toString(); }

    static void emptyFolder(const QString &folder)
    {
        if (folder.isEmpty())
            return;
        QDir dir(folder);
        const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir() && !entry.isSymLink()) {
                QFile(entry.absoluteFilePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QDir(entry.absoluteFilePath()).removeRecursively();
            } else {
                QFile::remove(entry.absoluteFilePath());
            }
        }
    }

    // Writes a file with its folders.
    static QString write(const QString &path, const QByteArray &bytes = QByteArray("x"))
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A small picture in a colour.
    static QString writePicture(const QString &path, const QColor &color = Qt::red, const QSize &size = QSize(8, 6))
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        if (!image.save(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir installation;
};

// The virtual paths of the elements, in list order.
inline QStringList virtualPaths(const QList<OvFeature> &elements)
{
    QStringList paths;
    for (const OvFeature &element : elements)
        paths << element.fullVirtualPath();
    return paths;
}

// The rows of a view of the library model, as virtual paths.
inline QStringList rowsOf(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, 0).data(OvFeaturesModel::FeatureRole).value<OvFeature>().fullVirtualPath();
    return rows;
}

// A library over empty folders, scanned, whose list a test fills with
// elements of its own.
struct ElementLibrary
{
    ElementLibrary()
        : controller(std::make_unique<OvFeaturesController>())
    {
        QSignalSpy finished(controller.get(), &OvFeaturesController::scanFinished);
        if (!finished.wait(10000))
            qFatal("the library's scan did not end");
    }

    // The fixed elements and these.
    void fill(const QList<OvFeature> &elements)
    {
        controller->resetElementList();
        for (const OvFeature &element : elements)
            controller->model()->addItem(element);
    }

    static OvFeature element(const QString &virtualPath, OvFeatureElementType type,
                             const QString &fullPath = QStringLiteral("/f"))
    {
        return OvFeature(virtualPath, QImage(), virtualPath.section(QLatin1Char('/'), -1),
                         QUrl::fromLocalFile(fullPath), type, 3);
    }

    LibraryFolders folders;
    std::unique_ptr<OvFeaturesController> controller;
};

// Permission checks that even the superuser passes through: the calling
// thread, and the threads it starts meanwhile, lose the power to read and
// write past them for as long as this lives.
class WithoutFilePowers
{
public:
    WithoutFilePowers()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header, saved);
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header, reduced);
    }
    ~WithoutFilePowers() { syscall(SYS_capset, &header, saved); }

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
};
