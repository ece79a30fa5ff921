/*
 * Runs three palettes through their common base type, so one test body serves all of them. A click
 * on a palette button is followed along its whole path: the shape factory gets the kind for that
 * user, the button that opened the palette takes over action and icon, and the palette hides. Each
 * test function and table row works on a new board made by init(). The palettes are locals of the
 * tests or children of a local window, so they are gone before cleanup() deletes the board.
 */
#include "../board/BoardFixture.h"

#include "app/OvSettings.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "delegates/OvShapeFactory.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvDrawingPolygonPalette.h"
#include "palettes/OvRegularShapesPalette.h"
#include "palettes/OvShapesPalette.h"

#include <QAction>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The three shape families of the drawing palette on the board the
// application makes: what each choice tells the shape factory, what it puts
// on the drawing palette's button, and when a family closes.
class tst_OvShapeChoiceSubPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<BoardFixture> mBoard;

    // Asks the current board each time, since init() replaces it and a kept pointer would outlive
    // its factory.
    OvShapeFactory *factory() const { return mBoard->board.shapeFactory(); }

    // Maps the family number of the tables to a palette: 0, 1, and anything else for the polygon
    // palette. The caller takes ownership. The user number is fixed at construction and decides
    // whose shape choice a click changes.
    static OvShapeChoiceSubPalette *makeFamily(int family, QWidget *parent, int user)
    {
        switch (family) {
        case 0:
            return new OvShapesPalette(Qt::Horizontal, parent, user);
        case 1:
            return new OvRegularShapesPalette(Qt::Horizontal, parent, user);
        default:
            return new OvDrawingPolygonPalette(Qt::Horizontal, parent, user);
        }
    }
    // Icons cannot be compared directly, so both are drawn at the same 48 x 48 size and compared
    // pixel by pixel.
    static QImage picture(const QIcon &icon) { return icon.pixmap(QSize(48, 48)).toImage(); }
    static bool shows(const QIcon &icon, const QString &path) { return picture(icon) == picture(QIcon(path)); }

private slots:
    void initTestCase()
    {
        // Comes before the settings are set up, so that paths asked for from then on lie in the
        // test locations.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }

    void init()
    {
        // A new board means a new shape factory, so a kind chosen in one row cannot make the next
        // row pass.
        mBoard = std::make_unique<BoardFixture>();
        mBoard->showNewDocument(1);
    }

    void cleanup() { mBoard.reset(); }

    // The index is the position of the button within its family, so reordering a palette's buttons
    // breaks these rows. The action names are compared letter by letter as object names and must
    // keep their spelling. A vertex count of 0 means that no regular polygon is expected, and the
    // test then creates no shape.
    void eachChoiceTellsTheFactoryAndShowsItsArrow_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("formAction");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<QString>("arrow");
        const QString d = QStringLiteral(":images/drawingPalette/");
        QTest::newRow("ellipse") << 0 << 0 << "actionEllipse" << int(OvShapeFactory::Ellipse) << 0 << d + "ellipseArrow.png";
        QTest::newRow("circle") << 0 << 1 << "actionCircle" << int(OvShapeFactory::Circle) << 0 << d + "shapeArrow.png";
        QTest::newRow("rectangle") << 0 << 2 << "actionRectangle" << int(OvShapeFactory::Rectangle) << 0
                                   << d + "rectangleArrow.png";
        QTest::newRow("square") << 0 << 3 << "actionSquare" << int(OvShapeFactory::Square) << 0 << d + "squareArrow.png";
        QTest::newRow("regular triangle") << 1 << 0 << "actionRegularTriangle" << int(OvShapeFactory::RegularPolygon)
                                          << 3 << d + "triangleArrow.png";
        // The square shape, not a regular polygon of four.
        QTest::newRow("regular square") << 1 << 1 << "actionRegularSquare" << int(OvShapeFactory::Square) << 0
                                        << d + "squareArrow.png";
        QTest::newRow("pentagon") << 1 << 2 << "actionRegularPentagone" << int(OvShapeFactory::RegularPolygon) << 5
                                  << d + "PentaArrow.png";
        QTest::newRow("hexagon") << 1 << 3 << "actionRegularHexagone" << int(OvShapeFactory::RegularPolygon) << 6
                                 << d + "hexaArrow.png";
        QTest::newRow("heptagon") << 1 << 4 << "actionRegularHeptagone" << int(OvShapeFactory::RegularPolygon) << 7
                                  << d + "heptaArrow.png";
        QTest::newRow("octagon") << 1 << 5 << "actionRegularOctogone" << int(OvShapeFactory::RegularPolygon) << 8
                                 << d + "octoArrow.png";
        QTest::newRow("polygon") << 2 << 0 << "actionPolygon" << int(OvShapeFactory::Polygon) << 0 << d + "polyArrow.png";
        QTest::newRow("line") << 2 << 1 << "actionSmartLine" << int(OvShapeFactory::Line) << 0 << d + "lineArrow.png";
        QTest::newRow("freehand") << 2 << 2 << "actionSmartPen" << int(OvShapeFactory::Pen) << 0
                                  << d + "freeHandArrow.png";
    }
    void eachChoiceTellsTheFactoryAndShowsItsArrow()
    {
        QFETCH(int, family);
        QFETCH(int, index);
        QFETCH(QString, formAction);
        QFETCH(int, kind);
        QFETCH(int, vertices);
        QFETCH(QString, arrow);
        // Not 0, so that the check on user 0 below can show that the choice is kept per user.
        const int user = 2;
        QWidget *board = mBoard->board.controlContainer();
        // The board widget is also the parent, but the palette is deleted here first and takes
        // itself off the parent's list, so it is not deleted twice.
        std::unique_ptr<OvShapeChoiceSubPalette> palette(makeFamily(family, board, user));
        OvActionPaletteButton opener(nullptr, board, 50, 50);
        palette->setParentButton(&opener);
        // Giving the palette its opening button must not show it; only popUp() does.
        QVERIFY(palette->isHidden());
        palette->popUp();

        OvActionPaletteButton *choice = palette->buttons().at(index);
        QCOMPARE(choice->defaultAction()->objectName(), formAction);
        // Runs the whole chain before it returns, so the checks below need no waiting.
        choice->click();

        QCOMPARE(factory()->shapeKind(user), kind);
        // Another user's choice stays untouched.
        QCOMPARE(factory()->shapeKind(0), int(OvShapeFactory::NoShape));
        if (vertices) {
            // The created item belongs to the caller and is in no scene, so it is deleted here.
            std::unique_ptr<OvAbstractGraphicsItem> shape(factory()->createShape(user));
            // The cast gives null for another type of item, which the next check turns into a
            // failure before the vertices are read.
            auto *regular = dynamic_cast<OvEditableGraphicsRegularShapeItem *>(shape.get());
            QVERIFY(regular);
            QCOMPARE(regular->nVertices(), vertices);
        }
        QCOMPARE(opener.defaultAction(), choice->defaultAction());
        // The opening button carries the chosen action and no other.
        QCOMPARE(opener.actions(), QList<QAction *>{choice->defaultAction()});
        QVERIFY(shows(opener.icon(), arrow));
        QVERIFY(shows(palette->arrowIcon(), arrow));
        QVERIFY(palette->isHidden());
    }

    // The arrow expected for each family is that of its first choice, the one at index 0 in the
    // table above.
    void anotherPalettesActionOnlyResetsTheArrow_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("arrow");
        QTest::newRow("shapes") << 0 << ":images/drawingPalette/ellipseArrow.png";
        QTest::newRow("regular shapes") << 1 << ":images/drawingPalette/triangleArrow.png";
        QTest::newRow("polygon") << 2 << ":images/drawingPalette/polyArrow.png";
    }
    void anotherPalettesActionOnlyResetsTheArrow()
    {
        QFETCH(int, family);
        QFETCH(QString, arrow);
        // Has neither a parent nor an opening button, so a choice also has to work without them.
        std::unique_ptr<OvShapeChoiceSubPalette> palette(makeFamily(family, nullptr, 1));
        QVERIFY(shows(palette->arrowIcon(), arrow));
        // The last button stands for another arrow than the first, so a reset to the first can be
        // seen: square, octagon or freehand instead of ellipse, triangle or polygon.
        palette->buttons().last()->click();
        const int chosen = factory()->shapeKind(1);
        QAction stranger(nullptr);
        // An action the palette does not hold, and then none at all, must leave the factory's kind
        // as it was and only put the first arrow back.
        palette->applyAction(&stranger, 1);
        palette->applyAction(nullptr, 1);
        QCOMPARE(factory()->shapeKind(1), chosen);
        QVERIFY(shows(palette->arrowIcon(), arrow));
    }

    void theButtonKeepsOnlyTheLastChoiceAndReopeningReappliesIt()
    {
        OvShapesPalette palette(Qt::Vertical, nullptr, 0);
        // Starts with the first action, which the choices below have to replace rather than join.
        OvActionPaletteButton opener(palette.actions().first(), nullptr, 50, 50);
        palette.setParentButton(&opener);
        // Circle, square and then rectangle: out of order, so that neither the highest index nor
        // the first click can pass for the last choice. Each round opens the palette again because
        // a choice closes it.
        for (int i : {1, 3, 2}) {
            palette.popUp();
            palette.buttons().at(i)->click();
        }
        QCOMPARE(opener.actions(), QList<QAction *>{palette.actions().at(2)});

        // As the drawing palette does when its button opens the family.
        factory()->desactivate(0);
        palette.popUp();
        // Reopening alone chooses nothing. Applying the action kept on the button brings the
        // rectangle back after the factory was deactivated for user 0.
        palette.applyAction(opener.defaultAction(), 0);
        QCOMPARE(factory()->shapeKind(0), int(OvShapeFactory::Rectangle));
    }

    void theShapeFamiliesCloseWhenTheFocusLeavesThePolygonFamilyDoesNot()
    {
        QWidget window;
        window.resize(600, 400);
        // The window owns this field and the three palettes, and deletes them with itself.
        auto *elsewhere = new QLineEdit(&window);
        auto *shapes = new OvShapesPalette(Qt::Horizontal, &window, 0);
        auto *regular = new OvRegularShapesPalette(Qt::Horizontal, &window, 0);
        auto *polygon = new OvDrawingPolygonPalette(Qt::Horizontal, &window, 0);
        window.show();
        // Keyboard focus is given only within an active window, so the focus checks below would
        // fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The polygon palette keeps the policy of a plain QWidget, so a click does not give it the
        // focus.
        QCOMPARE(polygon->focusPolicy(), QWidget(nullptr).focusPolicy());

        for (OvShapeChoiceSubPalette *palette : {static_cast<OvShapeChoiceSubPalette *>(shapes),
                                                 static_cast<OvShapeChoiceSubPalette *>(regular),
                                                 static_cast<OvShapeChoiceSubPalette *>(polygon)}) {
            // One flag serves both checks: the palette that takes the focus on a click is also the
            // one that hides when it loses it.
            const bool takesFocus = palette != polygon;
            palette->move(0, 100);
            palette->show();
            // A click on its background, off the buttons.
            QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(2, 2));
            QCOMPARE(palette->hasFocus(), takesFocus);
            elsewhere->setFocus();
            // For the two shape families this waits until the loss of focus has closed the
            // palette. For the polygon palette it expects the palette still open, as the focus was
            // never there to leave.
            QTRY_COMPARE(palette->isHidden(), takesFocus);
            palette->hide();
        }
    }
};

QTEST_MAIN(tst_OvShapeChoiceSubPalette)
#include "tst_OvShapeChoiceSubPalette.moc"
