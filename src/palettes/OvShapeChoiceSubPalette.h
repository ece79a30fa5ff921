#pragma once

#include "palettes/OvAbstractSubPalette.h"

#include <QVector>

#include <functional>

class OvShapeFactory;
class Ui_MainWindow;

// What the three shape-family sub-palettes of the drawing palette share: a
// row of choices, each a copy of a main-window action, of which the last one
// chosen sits on the drawing palette's button and is drawn by the shape
// factory for the palette's user. Each family gives its table.
class OvShapeChoiceSubPalette : public OvAbstractSubPalette
{
    Q_OBJECT

public:
    struct Choice {
        QAction *formAction; // null without a main window
        std::function<void(OvShapeFactory *, int user)> select;
        QString arrowImage;
    };

    // Selects the action's shape for the user and shows its arrow icon on
    // the drawing palette's button; an action of another palette only
    // resets the arrow icon.
    void applyAction(QAction *action, int user) override;

    // The main window's action of that member; null without a main window.
    static QAction *formAction(QAction *Ui_MainWindow::*member);

public slots:
    // A choice: it goes onto the drawing palette's button, is selected for
    // the user, and the sub-palette closes.
    void buttonClicked();

protected:
    // Focus taken on a click (the shape families) or left to the toolkit.
    OvShapeChoiceSubPalette(Qt::Orientation orientation, QWidget *parent, int user, bool takesFocus);
    // Makes the actions and buttons; otherArrowImage is the arrow icon at
    // creation and for actions not in the table.
    void setChoices(const QVector<Choice> &choices, const QString &otherArrowImage);

private:
    const int mUser;
    QVector<Choice> mChoices;
    QString mOtherArrowImage;
};
