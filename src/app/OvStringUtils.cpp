#include "OvStringUtils.h"

#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

int lastNumberOf(const QString &name)
{
    static const QRegularExpression numberBeforeDot(QStringLiteral("\\D(\\d+)\\."));
    QRegularExpressionMatch match;
    if (name.lastIndexOf(numberBeforeDot, -1, &match) < 0)
        return -1;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

QStringList sortByLastDigit(const QStringList &names)
{
    QStringList unique = names;
    unique.removeDuplicates();
    QVector<QPair<int, QString>> keyed;
    keyed.reserve(unique.size());
    for (const QString &name : qAsConst(unique))
        keyed.append({lastNumberOf(name), name});
    std::sort(keyed.begin(), keyed.end());
    QStringList result;
    result.reserve(keyed.size());
    for (const auto &entry : qAsConst(keyed))
        result << entry.second;
    return result;
}

QString toCanonicalUuid(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

QString toUtcIsoDateTime(const QDateTime &dateTime)
{
    return dateTime.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QDateTime fromUtcIsoDate(const QString &text)
{
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return QDateTime();
    return dateTime.toLocalTime();
}

int treeWidgetItemHeight(QTreeWidget *tree, QTreeWidgetItem *item)
{
    if (!tree || !item)
        return 0;
    int height = tree->visualItemRect(item).height();
    if (item->isExpanded()) {
        for (int i = 0; i < item->childCount(); ++i)
            height += treeWidgetItemHeight(tree, item->child(i));
    }
    return height;
}

namespace {

// Whether the bytes are UTF-8 as the toolkit decodes it without mending
// anything: no broken, overlong or cut-off sequence, no surrogate, nothing
// beyond U+10FFFF.
bool isCleanUtf8(const QByteArray &bytes)
{
    const auto *c = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *end = c + bytes.size();
    while (c < end) {
        if (*c < 0x80) {
            ++c;
            continue;
        }
        int following;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (*c >= 0xC2 && *c <= 0xDF) {
            following = 1;
        } else if (*c >= 0xE0 && *c <= 0xEF) {
            following = 2;
            if (*c == 0xE0)
                low = 0xA0;
            else if (*c == 0xED)
                high = 0x9F;
        } else if (*c >= 0xF0 && *c <= 0xF4) {
            following = 3;
            if (*c == 0xF0)
                low = 0x90;
            else if (*c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - c <= following || c[1] < low || c[1] > high)
            return false;
        for (int i = 2; i <= following; ++i) {
            if (c[i] < 0x80 || c[i] > 0xBF)
                return false;
        }
        c += following + 1;
    }
    return true;
}

} // namespace

QByteArray utf8WithoutNul(const QByteArray &bytes)
{
    if (!isCleanUtf8(bytes))
        return QString::fromUtf8(bytes.constData(), bytes.size()).remove(QChar(0)).toUtf8();
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (text.contains('\0'))
        text.resize(int(std::remove(text.begin(), text.end(), '\0') - text.begin()));
    return text;
}
