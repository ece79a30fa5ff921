/*
 * Gathers actions from three sources in order, favourite tools, widget packages and then catalogue
 * tools as filler, and lays them out as a grid of buttons. Each action carries the URL of its tool
 * or package as data, and one shared slot hands that URL to the board controller. The settings and
 * the folder are read only in the constructor.
 */
#include "palettes/OvFavoriteToolPalette.h"

#include "app/OvApplication.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "palettes/OvActionPaletteButton.h"
#include "tools/OvToolsManager.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QLayout>
#include <QUrl>

namespace {
constexpr int columns = 4;
// Fewer entries than this are topped up with catalogue tools.
constexpr int leastEntries = 4;

QString toolText(const OvToolDescriptor &tool)
{
    return tool.label + QLatin1Char(' ') + tool.version;
}
} // namespace

OvFavoriteToolPalette::OvFavoriteToolPalette(QWidget *parent)
    : OvActionPalette(Qt::Horizontal, parent)
{
    // The grid sits in a container because the palette already has a layout. The container is
    // transparent so that the palette's panel shows behind the buttons.
    auto *container = new QWidget(this);
    container->setStyleSheet(QStringLiteral("QWidget {background-color: transparent}"));
    auto *grid = new QGridLayout(container);
    layout()->addWidget(container);

    QList<QAction *> entries;
    const OvToolsManager *catalogue = OvToolsManager::manager();
    const QStringList favorites = OvSettings::settings()->appFavoriteToolURIs->get().toStringList();
    for (const QString &id : favorites) {
        const OvToolDescriptor tool = catalogue->toolByID(id);
        // A favourite for which the catalogue gives no label or no icon gets no button.
        if (!tool.label.isEmpty() && !tool.icon().isNull())
            entries << addEntry(toolText(tool), QUrl(tool.id), QIcon(tool.icon()));
    }

    // Each direct sub-folder is a widget package; links are not followed.
    const QFileInfoList packages = QDir(OvSettings::userInteractiveFavoritesDirectory())
                                       .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &package : packages) {
        const QUrl url = QUrl::fromLocalFile(package.absoluteFilePath());
        entries << addEntry(OvGraphicsWidgetItem::widgetName(url), url,
                            QIcon(OvGraphicsWidgetItem::iconFilePath(url)));
    }

    // One favourite and one package, for example, leave room for two more tools. Favourites are
    // taken out first, so none appears twice and one skipped above does not return here. Each pass
    // removes an ID, so the loop ends even when the catalogue runs out before four are reached.
    if (entries.size() < leastEntries) {
        QStringList others = catalogue->allToolIDs();
        for (const QString &id : favorites)
            others.removeAll(id);
        while (!others.isEmpty() && entries.size() < leastEntries) {
            const OvToolDescriptor tool = catalogue->toolByID(others.takeFirst());
            if (!tool.label.isEmpty())
                entries << addEntry(toolText(tool), QUrl(tool.id), QIcon(tool.icon()));
        }
    }

    // Before the buttons, which take their size from it.
    setButtonIconSize(QSize(128, 128));
    for (QAction *entry : qAsConst(entries)) {
        // The number of actions placed so far is the next cell: entry 5, counted from 0, goes to
        // row 1, column 1. The action must therefore be appended after its button is placed.
        const int at = mActions.size();
        grid->addWidget(createPaletteButton(entry, container), at / columns, at % columns);
        mActions.append(entry);
    }

    setClosable(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    groupActions();
    adjustSizeAndPosition(true, true);
}

QAction *OvFavoriteToolPalette::addEntry(const QString &text, const QUrl &url, const QIcon &icon)
{
    auto *action = new QAction(icon, text, this);
    action->setData(url);
    connect(action, &QAction::triggered, this, &OvFavoriteToolPalette::addFavorite);
    return action;
}

// Relies on the sender to know which entry was clicked, so a direct call does nothing.
void OvFavoriteToolPalette::addFavorite()
{
    const auto *action = qobject_cast<QAction *>(sender());
    if (!action || action->data().isNull() || !OvApplication::boardController)
        return;
    OvApplication::boardController->downloadURL(action->data().toUrl(), QString(), QPointF(0, 0), QSize(), false,
                                                false);
}
