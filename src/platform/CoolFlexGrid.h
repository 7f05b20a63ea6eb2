#pragma once
// CoolFlexGrid: the editable grid of the program's forms (ingredient
// maintenance, the drink editor's ingredient and price tables, the shopping
// list, the update list), over QTableWidget. It knows nothing of drinks.
//
// Coordinates are those of a flex grid: rows and columns count from 0 and
// include the fixed (caption) rows and columns. With FixedRows 1 (the
// default) row 0 is the caption row: it is drawn as the table's column
// header, stays in view while the rows scroll, and TextMatrix(0, c) reads and
// writes its captions. Fixed rows after the first and fixed columns are
// ordinary rows and columns painted in BackColorFixed that cannot be edited
// or become current.
//
// Cells come in three kinds, set per column with ColType:
//   eTextbox  - text, edited in place with a line edit (EditTextLenght caps
//               the length when above 0);
//   eCombobox - a drop-down list of the items given by ComboBoxAddItem for
//               that column; choosing an item writes its text into the cell
//               and its data into the cell's CellData;
//   eCheckbox - a check box; TextMatrix reads "C" when ticked and "U" when
//               not, and writing "C" ticks it (anything else clears it). A
//               click on the cell or the space bar toggles it, also with
//               EditEnable off, and raises CellCheckBoxClick.
// Each cell may also carry a hidden value (CellData), which writing the
// cell's text through TextMatrix clears.
//
// The current cell (Row, Col) moves by the user's clicks and keys or by
// setting Row and Col in code; either way the grid first raises LeaveCell,
// while Row and Col still name the cell being left (its edit already written
// into it), then moves and raises EnterCell for the new cell. A LeaveCell
// handler that sets Row or Col sends the move there instead: this is how a
// form keeps the user in a cell whose text it refused. Changing Rows, Cols,
// FixedRows or FixedCols and Clear raise no cell events. Whenever the grid
// has a scrollable cell, Row and Col stay on one (never on a fixed cell or
// outside the grid).
//
// With EditEnable on, entering a text or list cell while the grid has the
// keyboard focus opens its editor, as a typing grid does; typing, F2 and a
// double click open it too. Out-of-range cells read as "" and writes to them
// are ignored.
//
// The grid keeps its own colours: the colour-scheme routine leaves it alone
// (dynamic property "zestoraKeepColors"). Column widths are in twips, 1440
// to the logical inch (15 to a pixel at 96 dpi); a width of 0 hides the
// column.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

class CoolFlexDelegate;

class CoolFlexGrid : public QTableWidget {
    Q_OBJECT
public:
    enum ColTypes { eTextbox = 0, eCheckbox = 1, eCombobox = 2 };

    explicit CoolFlexGrid(QWidget *parent = nullptr);
    ~CoolFlexGrid() override;

    // ---- shape (defaults: 2 rows, 2 columns, 1 fixed row, 1 fixed column)
    int Rows() const;
    void setRows(int rows);  // never fewer than FixedRows
    int Cols() const;
    void setCols(int cols);  // never fewer than FixedCols
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // ---- the current cell
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // Moves to (row, col) in one step: one LeaveCell, one EnterCell.
    void setCurrent(int row, int col);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }

    // ---- cells
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    QVariant CellData(int row, int col) const;
    void setCellData(int row, int col, const QVariant &data);
    // Empties every cell, captions included; rows and columns stay.
    void Clear();

    // ---- columns
    int ColWidth(int col) const;           // twips; 0 for a hidden column
    void setColWidth(int col, int twips);  // 0 or less hides the column
    ColTypes ColType(int col) const;
    void ColType(int col, ColTypes kind);
    void ComboBoxClear(int col);
    void ComboBoxAddItem(int col, const QString &text, const QVariant &data = QVariant());
    QStringList ComboBoxItems(int col) const;
    QVariant ComboBoxItemData(int col, int index) const;

    // ---- behaviour and look
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);           // off while many cells change
    bool EditEnable() const { return m_editEnable; }
    void setEditEnable(bool on);
    int EditTextLenght() const { return m_editTextLength; }
    void setEditTextLenght(int chars); // 0: no limit
    bool GridEnabled() const { return isEnabled(); }
    void setGridEnabled(bool on) { setEnabled(on); }
    QColor BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(const QColor &c);

    // Writes the text of an open in-cell editor into its cell. Forms call it
    // before they read the grid for a save, so that the cell being typed in
    // counts even when the user never left it.
    void commitEdit();
    // The in-cell editor that is open now, if any (tests and forms).
    QWidget *activeEditor() const;

    // Twips per pixel of this grid's screen.
    double twipsPerPixel() const;

    using QTableWidget::edit;

signals:
    // The current cell has become (Rowsel, Colsel); Value is its text.
    void EnterCell(int Rowsel, int Colsel, const QString &Value);
    // The current cell (Row, Col) is about to be left.
    void LeaveCell();
    // The user ticked or cleared the check box of cell (Row, Col).
    void CellCheckBoxClick(int Row, int Col);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    friend class CoolFlexDelegate;
    int headerRows() const { return m_fixedRows > 0 ? 1 : 0; }
    int tableRow(int row) const { return row - headerRows(); }
    int gridRow(int tableRow) const { return tableRow + headerRows(); }
    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    bool validCell(int row, int col) const;
    QTableWidgetItem *cellItem(int row, int col, bool create);
    const QTableWidgetItem *cellItem(int row, int col) const;
    void styleItem(QTableWidgetItem *it, int row, int col) const;
    void restyleAll();
    void applyHeaderStyle();
    void applyEditTriggers();
    void moveTo(int row, int col);
    void clampCurrent();
    void syncView();
    void openEditorIfFocused();
    void onItemChanged(QTableWidgetItem *it);

    struct ColumnInfo {
        ColTypes kind = eTextbox;
        QStringList items;
        QVariantList itemData;
    };
    QList<ColumnInfo> m_columns;
    CoolFlexDelegate *m_delegate = nullptr;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    bool m_redraw = true;
    bool m_editEnable = false;
    int m_editTextLength = 0;
    QColor m_backColorFixed;
    int m_quiet = 0;         // programmatic change in progress: no events
    bool m_inLeave = false;  // a LeaveCell handler is running
    bool m_redirected = false;
    int m_redirectRow = 0;
    int m_redirectCol = 0;
};
