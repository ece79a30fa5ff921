/*
 * Keeps the recent search texts in one string list model, which feeds the menu, the inline
 * completion and the settings. The model is filled from the settings when the box is built;
 * outside private browsing searchNow puts the text at its head, and clear empties it, both
 * reporting the change to the auto saver. The menu is rebuilt whenever it is about to open, and
 * picking an old search there fills the line and runs searchNow just as Return does.
 */
#include "browser/WBToolbarSearch.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvSettingsFile.h"
#include "browser/OvAutoSaver.h"

#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>
#include <QUrlQuery>
#include <QWebSettings>

namespace {
const char *const settingsGroup = "toolbarsearch";
const char *const recentSearchesKey = "recentSearches";
const char *const maximumSavedKey = "maximumSaved";
} // namespace

WBToolbarSearch::WBToolbarSearch(QWidget *parent)
    : WBSearchLineEdit(parent)
    , mAutoSaver(new OvAutoSaver(this))
    , mStringListModel(new QStringListModel(this))
{
    QMenu *m = menu();
    connect(m, &QMenu::aboutToShow, this, &WBToolbarSearch::aboutToShowMenu);
    connect(m, &QMenu::triggered, this, &WBToolbarSearch::triggeredMenuAction);

    // The completer works on the model itself, so later changes of the list reach it without
    // further wiring.
    auto *completer = new QCompleter(mStringListModel, this);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    lineEdit()->setCompleter(completer);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &WBToolbarSearch::searchNow);
    setInactiveText(tr("Search"));
    load();
}

WBToolbarSearch::~WBToolbarSearch()
{
    // The saver is a child and is deleted only in the QObject destructor, when this class's part
    // is already gone, so a pending change has to be flushed here.
    mAutoSaver->saveIfNecessary();
}

QStringList WBToolbarSearch::recentSearches() const
{
    return mStringListModel->stringList();
}

QUrl WBToolbarSearch::searchUrl(const QString &text)
{
    QUrl url(OvSettings::settings()->webSearchAddress->get().toString());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), text);
    query.addQueryItem(QStringLiteral("ie"), QStringLiteral("UTF-8"));
    query.addQueryItem(QStringLiteral("oe"), QStringLiteral("UTF-8"));
    query.addQueryItem(QStringLiteral("client"), QStringLiteral("olvane-browser"));
    // This replaces any query the configured address carries, so parameters written there are
    // lost.
    url.setQuery(query);
    return url;
}

void WBToolbarSearch::load()
{
    OvSettingsFile settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    mStringListModel->setStringList(settings.value(QLatin1String(recentSearchesKey)).toStringList());
    // Without a stored limit the present one stays, 10 at first.
    mMaxSavedSearches = settings.value(QLatin1String(maximumSavedKey), mMaxSavedSearches).toInt();
    settings.endGroup();
}

void WBToolbarSearch::save()
{
    OvSettingsFile settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QLatin1String(recentSearchesKey), mStringListModel->stringList());
    settings.setValue(QLatin1String(maximumSavedKey), mMaxSavedSearches);
    settings.endGroup();
}

void WBToolbarSearch::searchNow()
{
    const QString text = lineEdit()->text();
    QStringList list = mStringListModel->stringList();
    // Removing before prepending moves a repeated search to the front: c searched with a, b, c
    // stored gives c, a, b.
    list.removeOne(text);
    list.prepend(text);
    if (list.size() >= mMaxSavedSearches)
        list.removeLast();
    // In private browsing the search still runs, but neither the model nor the settings learn of
    // it.
    if (!QWebSettings::globalSettings()->testAttribute(QWebSettings::PrivateBrowsingEnabled)) {
        mStringListModel->setStringList(list);
        mAutoSaver->changeOccurred();
    }
    emit search(searchUrl(text));
}

void WBToolbarSearch::aboutToShowMenu()
{
    lineEdit()->selectAll();
    QMenu *m = menu();
    m->clear();
    const QStringList list = mStringListModel->stringList();
    if (list.isEmpty()) {
        m->addAction(tr("No Recent Searches"));
        return;
    }
    QAction *heading = m->addAction(tr("Recent Searches"));
    heading->setEnabled(false);
    for (const QString &text : list)
        m->addAction(text)->setData(text);
    m->addSeparator();
    m->addAction(tr("Clear Recent Searches"), this, &WBToolbarSearch::clear);
}

void WBToolbarSearch::triggeredMenuAction(QAction *action)
{
    const QVariant data = action->data();
    // Only the recent searches carry data; the other entries stop here, and the clearing entry has
    // its own connection.
    if (data.canConvert<QString>() && data.isValid()) {
        lineEdit()->setText(data.toString());
        searchNow();
    }
}

void WBToolbarSearch::clear()
{
    mStringListModel->setStringList(QStringList());
    mAutoSaver->changeOccurred();
}
