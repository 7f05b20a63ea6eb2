// The editable grid stand-in: shape, captions, cell kinds, widths in twips
// and the order of its cell events.
#include "TestEnv.h"

#include "CoolFlexGrid.h"
#include "IngTestSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class tst_coolflexgrid : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<QWidget> window;
    CoolFlexGrid *grid = nullptr;
    QStringList events;

    // A 4 x 4 grid: caption row, three data rows, no fixed column, editable.
    void makeGrid()
    {
        window = std::make_unique<QWidget>();
        auto *lay = new QVBoxLayout(window.get());
        grid = new CoolFlexGrid(window.get());
        lay->addWidget(grid);
        window->resize(500, 300);
        grid->setCols(4);
        grid->setFixedCols(0);
        grid->setRows(4);
        grid->setEditEnable(true);
        for (int c = 0; c < 4; ++c) {
            grid->setTextMatrix(0, c, QStringLiteral("Cap%1").arg(c));
            for (int r = 1; r < 4; ++r)
                grid->setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        }
        events.clear();
        connect(grid, &CoolFlexGrid::LeaveCell, this,
                [this] { events << QStringLiteral("leave %1,%2 %3").arg(grid->Row()).arg(grid->Col()).arg(grid->Text()); });
        connect(grid, &CoolFlexGrid::EnterCell, this, [this](int r, int c, const QString &v) {
            events << QStringLiteral("enter %1,%2 %3").arg(r).arg(c).arg(v);
        });
        showActive(window.get());
        grid->setFocus();
    }

    QTableWidgetItem *viewCell(int row, int col) { return grid->item(row - 1, col); }

private slots:
    void init() { makeGrid(); }
    void cleanup()
    {
        window.reset();
        grid = nullptr;
    }

    void shapeCaptionsAndText()
    {
        QCOMPARE(grid->Rows(), 4);
        QCOMPARE(grid->Cols(), 4);
        // Row 0 is the caption row, shown as the header and kept in view.
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("Cap2"));
        QCOMPARE(grid->TextMatrix(0, 2), QString("Cap2"));
        QCOMPARE(grid->TextMatrix(3, 1), QString("r3c1"));
        QCOMPARE(grid->TextMatrix(9, 9), QString());
        grid->setTextMatrix(9, 9, "ignored");
        // A hidden value rides with a cell until its text is written again.
        grid->setCellData(2, 2, 42);
        QCOMPARE(grid->CellData(2, 2).toInt(), 42);
        grid->setTextMatrix(2, 2, "x");
        QVERIFY(!grid->CellData(2, 2).isValid());
        // The current cell never sits on the caption row while rows exist.
        QCOMPARE(grid->Row(), 1);
        grid->setRow(0);
        QCOMPARE(grid->Row(), 1);
        grid->setCurrent(3, 2);
        grid->setRows(2);
        QCOMPARE(grid->Row(), 1);
        grid->setRows(1);
        QCOMPARE(grid->Row(), 0);
        QCOMPARE(grid->TextMatrix(0, 1), QString("Cap1"));
        grid->Clear();
        QCOMPARE(grid->TextMatrix(0, 1), QString());
        QCOMPARE(grid->Rows(), 1);
        // Without a fixed row, row 0 is an ordinary row.
        grid->setRows(3);
        grid->setTextMatrix(0, 0, "head");
        grid->setFixedRows(0);
        QVERIFY(grid->horizontalHeader()->isHidden());
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->TextMatrix(0, 0), QString("head"));
    }

    void columnWidthsInTwips()
    {
        const double tpp = grid->twipsPerPixel();
        grid->setColWidth(1, 1500);
        QCOMPARE(grid->columnWidth(1), qRound(1500 / tpp));
        QCOMPARE(grid->ColWidth(1), qRound(qRound(1500 / tpp) * tpp));
        grid->setColWidth(0, 0);
        QVERIFY(grid->isColumnHidden(0));
        QCOMPARE(grid->ColWidth(0), 0);
        grid->setColWidth(0, 600);
        QVERIFY(!grid->isColumnHidden(0));
    }

    void checkCells()
    {
        grid->ColType(2, CoolFlexGrid::eCheckbox);
        QSignalSpy clicks(grid, &CoolFlexGrid::CellCheckBoxClick);
        QCOMPARE(grid->TextMatrix(1, 2), QString("U"));
        grid->setTextMatrix(1, 2, "C");
        QCOMPARE(grid->TextMatrix(1, 2), QString("C"));
        grid->setTextMatrix(1, 2, "yes");
        QCOMPARE(grid->TextMatrix(1, 2), QString("U"));
        QCOMPARE(clicks.count(), 0); // writes from code are not clicks

        // A click anywhere in the cell toggles it, also with editing off.
        grid->setEditEnable(false);
        const QRect rect = grid->visualItemRect(viewCell(3, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(rect.width() / 4, 0));
        QCOMPARE(grid->TextMatrix(3, 2), QString("C"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 3);
        QCOMPARE(clicks.at(0).at(1).toInt(), 2);
        QCOMPARE(grid->Row(), 3);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(grid->TextMatrix(3, 2), QString("U"));
        QCOMPARE(clicks.count(), 2);
        QVERIFY(!grid->activeEditor());
    }

    void comboCellWritesTextAndData()
    {
        grid->ColType(1, CoolFlexGrid::eCombobox);
        grid->ComboBoxAddItem(1, "Gin", 7);
        grid->ComboBoxAddItem(1, "Rum", 9);
        QCOMPARE(grid->ComboBoxItems(1), QStringList({"Gin", "Rum"}));
        grid->setTextMatrix(2, 1, "Gin");
        grid->setCurrent(2, 1);
        auto *cb = qobject_cast<QComboBox *>(grid->activeEditor());
        QVERIFY(cb);
        QCOMPARE(cb->currentText(), QString("Gin"));
        QTest::keyClick(cb, Qt::Key_Down); // choosing counts at once
        QCOMPARE(grid->TextMatrix(2, 1), QString("Rum"));
        QCOMPARE(grid->CellData(2, 1).toInt(), 9);
        grid->ComboBoxClear(1);
        QVERIFY(grid->ComboBoxItems(1).isEmpty());
    }

    void cellEventsInOrder()
    {
        // From code: leave (still on the old cell), then enter.
        grid->setCurrent(1, 1);
        events.clear();
        grid->setCurrent(2, 3);
        QCOMPARE(events, QStringList({"leave 1,1 r1c1", "enter 2,3 r2c3"}));

        // By the user: the text typed in the cell being left is in it when
        // LeaveCell runs.
        events.clear();
        QLineEdit *ed = openLineEditor(grid);
        QVERIFY(ed);
        typeInto(ed, "typed", Qt::Key_Tab);
        QCOMPARE(events, QStringList({"leave 2,3 typed", "enter 3,0 r3c0"}));
        QCOMPARE(grid->TextMatrix(2, 3), QString("typed"));

        events.clear();
        QTest::keyClick(openLineEditor(grid), Qt::Key_Up);
        QCOMPARE(events, QStringList({"leave 3,0 r3c0", "enter 2,0 r2c0"}));

        // Reshaping the grid raises nothing.
        events.clear();
        grid->setRows(6);
        grid->setCols(5);
        grid->Clear();
        QVERIFY(events.isEmpty());
    }

    void leaveCellHandlerKeepsTheUserInTheCell()
    {
        grid->setCurrent(1, 1);
        auto keep = connect(grid, &CoolFlexGrid::LeaveCell, this, [this] {
            if (grid->Col() == 1 && grid->Text().isEmpty())
                grid->setCol(1);
        });
        events.clear();
        QLineEdit *ed = openLineEditor(grid);
        QVERIFY(ed);
        typeInto(ed, "", Qt::Key_Tab);
        disconnect(keep);
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(grid->Col(), 1);
        QCOMPARE(events, QStringList({"leave 1,1 "}));
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 1);
        // The user is back in the cell's editor, not in the one he tabbed to.
        QLineEdit *again = openLineEditor(grid);
        QVERIFY(again);
        QVERIFY(grid->visualItemRect(viewCell(1, 1)).contains(again->geometry().center()));
        QCoreApplication::processEvents();
        QVERIFY(grid->selectionModel()->isSelected(grid->model()->index(0, 1)));
    }

    void fixedCellsAndEditingOff()
    {
        grid->setFixedCols(1);
        QVERIFY(!(viewCell(2, 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(viewCell(2, 0)->background().color(), grid->BackColorFixed());
        grid->setCurrent(2, 0);
        QCOMPARE(grid->Col(), 1); // fixed cells never become current
        grid->setBackColorFixed(QColor(10, 20, 30));
        QCOMPARE(viewCell(3, 0)->background().color(), QColor(10, 20, 30));

        grid->setEditEnable(false);
        grid->setCurrent(3, 2);
        QVERIFY(!grid->activeEditor());
        QTest::keyClicks(grid, "abc");
        QCOMPARE(grid->TextMatrix(3, 2), QString("r3c2"));
        QVERIFY(grid->property("zestoraKeepColors").toBool());
    }
};

QTEST_MAIN(tst_coolflexgrid)
#include "tst_coolflexgrid.moc"
