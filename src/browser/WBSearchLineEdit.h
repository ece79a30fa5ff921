#pragma once

#include "browser/WBExLineEdit.h"

class QMenu;
class WBSearchButton;

// A search field: a magnifier button (with an optional menu) on the left and
// a greyed hint shown while the field is empty and unfocused.
class WBSearchLineEdit : public WBExLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString inactiveText READ inactiveText WRITE setInactiveText)

public:
    explicit WBSearchLineEdit(QWidget *parent = nullptr);

    QString inactiveText() const { return mInactiveText; }
    void setInactiveText(const QString &text);
    // Made on the first call.
    QMenu *menu() const;
    void setMenu(QMenu *menu);
    WBSearchButton *searchButton() const { return mSearchButton; }
    void updateGeometries();
    void setVisible(bool visible) override;

signals:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    WBSearchButton *mSearchButton;
    QString mInactiveText;
};
