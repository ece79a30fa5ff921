#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

class QDomElement;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
struct sTeacherGuideElement;

// What the editions of the page guide and of the resources guide do alike
// with the entries under their add rows: make an entry of the add row's
// kind, and gather the elements of an add row's entries.
class OvTGEntries
{
    Q_DECLARE_TR_FUNCTIONS(OvTGEntries)

public:
    OvTGEntries() = delete;

    // Whether a page whose guide holds that many entries takes one more: a
    // page keeps only so many when it is read again. When it does not, the
    // teacher is told so.
    static bool hasRoom(int entries);

    // A new entry row under the add row with the entry of its kind (an
    // action, a media, a link or a file) filled from the attributes when
    // given; edited calls back at each edit of the entry by the user. Null,
    // with a critical diagnostic and no row left, for any other kind; null
    // too for a new entry (no attributes) while the page shown has no room.
    static QWidget *add(QTreeWidgetItem *addRow, int kind, const QMap<QString, QString> *attributes,
                        const std::function<void()> &edited);
    // The elements of the add row's entries, in row order; the caller owns
    // them.
    static QVector<sTeacherGuideElement *> collect(QTreeWidgetItem *addRow);
    // Takes out the file entries without title nor file.
    static void dropBlankFiles(QTreeWidgetItem *fileAddRow);
    // Lays out an edition's tree: add rows and entries in the first column,
    // their buttons in a narrow second one, no selection.
    static void prepareTree(QTreeWidget *tree);
    // The attributes of a page's element, by name.
    static QMap<QString, QString> attributesOf(const QDomElement &element);
};
