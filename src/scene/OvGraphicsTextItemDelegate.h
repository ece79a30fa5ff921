#pragma once

#include "delegates/OvGraphicsItemDelegate.h"

#include <QFont>
#include <QList>

class QAction;
class QColorDialog;
class QFontDialog;
class QMenu;
class QTextCharFormat;
class DelegateButton;
class OvCellPropertiesPalette;
class OvCreateHyperLinkPalette;
class OvCreateTablePalette;
class OvGraphicsProxyWidget;
class OvGraphicsTextItem;

// The delegate of every text item: the formatting tool bar under the item,
// the character and paragraph formatting behind its buttons, the source
// view, and the table, link and cell-width palettes hosted on the item.
class OvGraphicsTextItemDelegate : public OvGraphicsItemDelegate
{
    Q_OBJECT

public:
    OvGraphicsTextItemDelegate(OvGraphicsTextItem *item, QObject *parent = nullptr);
    ~OvGraphicsTextItemDelegate() override;

    QVariant itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    void positionHandles() override;
    void decorateMenu(QMenu *menu) override;

    OvCreateTablePalette *tablePalette() const { return mTablePalette; }
    OvCreateHyperLinkPalette *linkPalette() const { return mLinkPalette; }
    OvCellPropertiesPalette *cellPropertiesPalette() const { return mCellPropertiesPalette; }
    // The three palettes' proxies on the item, in the order table, link, cell.
    QList<OvGraphicsProxyWidget *> paletteProxies() const { return mPaletteProxies; }
    QMenu *tableMenu() const { return mTableMenu; }
    QList<DelegateButton *> toolBarButtons() const { return mButtons; }
    // The buttons that the source view disables, in the tool bar's declared order.
    QList<DelegateButton *> formatButtons() const;

    // Board/FontFamily, bold and italic from Board/FontIsBold and
    // Board/FontIsItalic, and the point size Board/FontPointSize when above 0.
    static QFont defaultFont();
    // The list styles one indentation deeper and one shallower.
    static int nextListStyle(int style);
    static int previousListStyle(int style);
    // The address a confirmed link points to: "http://" is put in front only
    // of an address without a scheme.
    static QString linkAddress(const QString &address);

    // Point sizes of the cursor's runs (the whole text without selection)
    // grown by value, or multiplied by it.
    void changeSize(qreal value, bool multiply);
    void scaleTextSize(qreal factor);
    void insertList(int style);

public slots:
    void contentsChanged();
    virtual void setEditable(bool editable);
    void remove(bool canUndo = true) override;
    void alternHtmlMode();
    void pickFont();
    void setFontBold();
    void setFontItalic();
    void setFontUnderline();
    void pickColor();
    void decreaseSize();
    void increaseSize();
    void pickBackgroundColor();
    void setTableSize();
    void setCellProperties();
    void insertTable();
    void addIndent();
    void removeIndent();
    void insertOrderedList();
    void insertUnorderedList();
    void setAlignmentToLeft();
    void setAlignmentToCenter();
    void setAlignmentToRight();
    void addLink();
    void insertLink();
    void insertColumnOnRight();
    void insertColumnOnLeft();
    void insertRowOnBottom();
    void insertRowOnTop();
    void deleteColumn();
    void deleteRow();
    void applyCellProperties();
    void distributeColumn();
    void showMenuTable();

protected:
    void buildButtons() override;

private:
    OvGraphicsTextItem *textItem() const { return mTextItem; }
    // True when the item lies in a scene shown by at least one view.
    bool hasSceneWithView() const;
    void setFormatButtonsEnabled(bool enabled);
    // Runs a table operation on the item when it lies in a scene with a view, then focuses it.
    void editTable(void (*operation)(OvGraphicsTextItem *));
    void buildTableMenu();
    void customizeFontDialog(QFontDialog *dialog);
    QColorDialog *makeColorDialog(const QString &title);
    void showOnlyPalette(QWidget *palette);
    void changeIndent(int step);
    // Merges format into the selection, or into the word under the cursor without one.
    void mergeIntoSelectionOrWord(const QTextCharFormat &format);

    OvGraphicsTextItem *mTextItem;
    QList<DelegateButton *> mButtons;
    OvCreateTablePalette *mTablePalette;
    OvCreateHyperLinkPalette *mLinkPalette;
    OvCellPropertiesPalette *mCellPropertiesPalette;
    QList<OvGraphicsProxyWidget *> mPaletteProxies;
    QAction *mEditableAction = nullptr;
    QMenu *mTableMenu = nullptr;
    int mFontSizeStep = 5;
};
