// Fuzz target of the folder tree file "folders.xml": any bytes as the file.
// The tree read from it must be written without failing and read back the
// same, so that one damaged file can never stop a later start.
#include "OvFuzzFixture.h"

#include "documents/OvDocumentTreeModel.h"
#include "storage/OvFoldersXmlAdaptor.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

// Every folder of the tree as "/"-joined names, depth first in row order.
QStringList folderPaths(const OvDocumentTreeModel &model)
{
    QStringList paths;
    QList<QPair<QModelIndex, QString>> open{{QModelIndex(), QString()}};
    while (!open.isEmpty()) {
        const auto [parent, prefix] = open.takeLast();
        const QStringList names = model.nodeNameList(parent);
        for (int row = model.rowCount(parent) - 1; row >= 0; --row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (!model.isFolder(index))
                continue;
            const QString path = prefix + QLatin1Char('/') + names.at(row);
            paths << path;
            open.append({index, path});
        }
    }
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OvFuzzFixture &fixture = OvFuzzFixture::instance();
    const QString damaged = fixture.folder() + QStringLiteral("/damaged.xml");
    const QString rewritten = fixture.folder() + QStringLiteral("/rewritten.xml");
    {
        QFile file(damaged);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    OvDocumentTreeModel model;
    OvFoldersXmlAdaptor::read(&model, damaged);
    if (!OvFoldersXmlAdaptor::write(&model, rewritten))
        std::abort();
    OvDocumentTreeModel again;
    OvFoldersXmlAdaptor::read(&again, rewritten);
    if (folderPaths(again) != folderPaths(model))
        std::abort();
    fixture.clean();
    return 0;
}
