/*
 * Walks a menu's actions in order, collecting their texts or looking one up by exact,
 * case-sensitive comparison.
 */
#pragma once

// Reading the item menus of the delegates without opening them.

#include <QAction>
#include <QMenu>
#include <QStringList>

inline QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions)
        texts << action->text();
    return texts;
}

// With duplicate texts the first match wins; null means that no action has the text.
inline QAction *entry(const QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}
