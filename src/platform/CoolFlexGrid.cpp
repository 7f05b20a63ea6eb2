/*
 * Implements the flex-style grid on top of QTableWidget. Grid coordinates include a caption row,
 * which is drawn as the horizontal header while FixedRows is above 0, and tableRow and gridRow
 * convert between grid rows and table rows. Every move of the current cell, by the user or by
 * code, goes through moveTo, which raises LeaveCell, lets a handler redirect the move, then raises
 * EnterCell. The delegate supplies a line edit or a combo editor for each column kind and toggles
 * check cells itself. Each change the grid makes to its own table is wrapped in ++/--m_quiet, so
 * currentChanged, itemChanged and editor opening ignore it, and each shape change ends with
 * restyleAll, clampCurrent and syncView, in that order.
 */
#include "CoolFlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

// ------------------------------------------------------------------ delegate

// Gives each column kind its in-cell editor and makes a whole check cell
// clickable.
class CoolFlexDelegate : public QStyledItemDelegate {
public:
    // The grid is both the Qt parent and the source of column kinds, combo items and the edit
    // length that every editor is built from.
    explicit CoolFlexDelegate(CoolFlexGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // A QPointer, so it turns null when the editor widget is deleted; commitEdit and activeEditor
    // read it.
    QPointer<QWidget> m_editor;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        QWidget *w = nullptr;
        // Check columns return no editor, so double clicks and typing never open one there;
        // toggling is handled in editorEvent instead.
        switch (m_grid->ColType(index.column())) {
        case CoolFlexGrid::eCheckbox:
            return nullptr;
        case CoolFlexGrid::eCombobox: {
            auto *cb = new QComboBox(parent);
            cb->setFrame(false);
            const auto &info = m_grid->m_columns.at(index.column());
            // itemData is read with value(i), so an item added without data carries an invalid
            // QVariant.
            for (int i = 0; i < info.items.size(); ++i)
                cb->addItem(info.items.at(i), info.itemData.value(i));
            // A choice counts at once, not only when the cell is left.
            auto *self = const_cast<CoolFlexDelegate *>(this);
            // Without this commit a choice would reach the cell only when the editor closed, and
            // forms reading the grid earlier would see the old text.
            QObject::connect(cb, &QComboBox::activated, self, [self, cb] { emit self->commitData(cb); });
            w = cb;
            break;
        }
        case CoolFlexGrid::eTextbox: {
            auto *le = new QLineEdit(parent);
            le->setFrame(false);
            // A length of 0 means no cap, so the line edit keeps its default maximum.
            if (m_grid->EditTextLenght() > 0)
                le->setMaxLength(m_grid->EditTextLenght());
            w = le;
            break;
        }
        }
        // createEditor is const by its override signature, hence the const_cast to record the
        // editor that commitEdit needs.
        const_cast<CoolFlexDelegate *>(this)->m_editor = w;
        return w;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // The slot is cleared only if the editor being destroyed is the one recorded, so a newer
        // editor opened before the old one went away stays recorded.
        if (m_editor == editor)
            const_cast<CoolFlexDelegate *>(this)->m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            // Stays -1 when the cell's text matches no item, which leaves the combo blank;
            // setModelData then writes nothing back.
            int i = -1;
            for (int k = 0; k < cb->count(); ++k) {
                if (cb->itemText(k) == text) { // exact, as the cell shows it
                    i = k;
                    break;
                }
            }
            // The combo's signals stay blocked while its index is set, so loading the cell is not
            // taken for a choice.
            QSignalBlocker block(cb);
            cb->setCurrentIndex(i);
        } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
            // The text is set only when it differs, so an editor that already shows the cell keeps
            // its cursor.
            if (le->text() != text)
                le->setText(text);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            // With no item chosen the cell keeps both its text and its data.
            if (cb->currentIndex() < 0)
                return;
            const QString text = cb->currentText();
            const QVariant data = cb->currentData();
            // An unchanged text and data pair writes nothing, so the model reports no change.
            if (index.data(Qt::EditRole).toString() == text && index.data(Qt::UserRole) == data)
                return;
            // Text and data are written as two separate setData calls, text first, and each one
            // changes the item.
            model->setData(index, text, Qt::EditRole);
            model->setData(index, data, Qt::UserRole);
        } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
            // As with the combo, nothing is written when the text is the same.
            if (index.data(Qt::EditRole).toString() != le->text())
                model->setData(index, le->text(), Qt::EditRole);
        }
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Only enabled, checkable cells of a check column are handled here; fixed cells lose the
        // checkable flag in styleItem, so they fall through to the base class.
        const Qt::ItemFlags f = index.flags();
        if (m_grid->ColType(index.column()) != CoolFlexGrid::eCheckbox || !(f & Qt::ItemIsUserCheckable)
            || !(f & Qt::ItemIsEnabled))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto *me = static_cast<QMouseEvent *>(event);
            // A release with another button, or after the pointer left the cell, toggles nothing.
            if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
                return false;
            toggle(model, index);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // Swallowing the double click stops the base class from acting on it a second time
            // after the release already toggled.
            return true; // a check cell has no editor to open
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Only Space and Select toggle; other keys go on to the view, for example to move the
            // current cell.
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            toggle(model, index);
            return true;
        }
        default:
            return false;
        }
    }

private:
    static void toggle(QAbstractItemModel *model, const QModelIndex &index)
    {
        // Any state other than Checked, such as partially checked, counts as off, so the cell
        // becomes Checked.
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(index, static_cast<int>(on ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
    }

    CoolFlexGrid *m_grid;
};

// ---------------------------------------------------------------------- grid

namespace {
// Picks readable text for a background: a lightness of 0.3 gives white, and 0.5 or more gives
// black.
QColor contrastText(const QColor &back)
{
    return back.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}
} // namespace

CoolFlexGrid::CoolFlexGrid(QWidget *parent) : QTableWidget(parent)
{
    // The colour-scheme routine reads this property and leaves the grid's colours alone.
    setProperty("zestoraKeepColors", true);
    m_delegate = new CoolFlexDelegate(this);
    setItemDelegate(m_delegate);
    // The fixed colour starts as the palette's button colour until setBackColorFixed changes it.
    m_backColorFixed = palette().color(QPalette::Button);

    verticalHeader()->hide();
    // Rows get a fixed height of the font height plus 10 pixels, and the user cannot resize them.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setSortingEnabled(false);

    connect(this, &QTableWidget::itemChanged, this, &CoolFlexGrid::onItemChanged);

    // Sets up the default shape under m_quiet: 2 columns and 1 table row, which with the caption
    // row gives Rows() of 2, matching m_fixedRows, m_fixedCols and m_row/m_col of 1.
    ++m_quiet;
    setColumnCount(2);
    m_columns.resize(2);
    setRowCount(1);
    --m_quiet;
    applyHeaderStyle();
    applyEditTriggers();
    restyleAll();
    syncView();
}

CoolFlexGrid::~CoolFlexGrid() = default;

double CoolFlexGrid::twipsPerPixel() const
{
    const int dpi = logicalDpiX();
    // Without a positive dpi the grid assumes 96: 96 dpi gives 15 twips per pixel, and 120 dpi
    // gives 12.
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

// ---- shape

int CoolFlexGrid::Rows() const { return rowCount() + headerRows(); }

void CoolFlexGrid::setRows(int rows)
{
    // Grid rows include the caption row; for example, setRows(5) with FixedRows 1 leaves 4 table
    // rows.
    rows = qMax(rows, m_fixedRows);
    if (rows == Rows())
        return;
    ++m_quiet;
    setRowCount(rows - headerRows());
    --m_quiet;
    restyleAll();
    // After shrinking, the current cell is pulled back onto an existing scrollable cell before the
    // view is synced.
    clampCurrent();
    syncView();
}

int CoolFlexGrid::Cols() const { return columnCount(); }

void CoolFlexGrid::setCols(int cols)
{
    cols = qMax(cols, m_fixedCols);
    if (cols == Cols())
        return;
    ++m_quiet;
    setColumnCount(cols);
    m_columns.resize(cols);
    --m_quiet;
    restyleAll();
    clampCurrent();
    syncView();
}

void CoolFlexGrid::setFixedRows(int n)
{
    // Only a switch between 0 and more than 0 changes the table, because just one caption row can
    // be the header; other counts only restyle the rows.
    n = qBound(0, n, Rows());
    if (n == m_fixedRows)
        return;
    const bool hadHeader = headerRows() == 1;
    const bool header = n > 0;
    ++m_quiet;
    // The header texts become items of a new first table row, so Rows() stays the same while
    // rowCount() grows by one.
    if (hadHeader && !header) {
        // The caption row becomes an ordinary first row.
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem *h = takeHorizontalHeaderItem(c)) {
                setItem(0, c, new QTableWidgetItem(h->text()));
                delete h;
            }
        }
    } else if (!hadHeader && header && rowCount() > 0) {
        // Only row 0's texts move into the header; its check states and CellData go with the
        // removed row.
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem *it = item(0, c);
            setHorizontalHeaderItem(c, new QTableWidgetItem(it ? it->text() : QString()));
        }
        removeRow(0);
    }
    // From here on, headerRows() and the row mapping follow the new count.
    m_fixedRows = n;
    horizontalHeader()->setVisible(header);
    --m_quiet;
    restyleAll();
    clampCurrent();
    syncView();
}

void CoolFlexGrid::setFixedCols(int n)
{
    n = qBound(0, n, Cols());
    if (n == m_fixedCols)
        return;
    // Fixed columns are ordinary table columns, so only their styling and the current cell change.
    m_fixedCols = n;
    restyleAll();
    clampCurrent();
    syncView();
}

// ---- current cell

void CoolFlexGrid::setRow(int row) { setCurrent(row, m_col); }
void CoolFlexGrid::setCol(int col) { setCurrent(m_row, col); }

void CoolFlexGrid::setCurrent(int row, int col)
{
    const int rows = Rows();
    const int cols = Cols();
    if (rows <= 0 || cols <= 0)
        return;
    // Clamps into the scrollable range when there is one: with Rows 5 and FixedRows 1, row 9
    // becomes 4 and row 0 becomes 1.
    row = rows > m_fixedRows ? qBound(m_fixedRows, row, rows - 1) : qBound(0, row, rows - 1);
    col = cols > m_fixedCols ? qBound(m_fixedCols, col, cols - 1) : qBound(0, col, cols - 1);
    moveTo(row, col);
}

void CoolFlexGrid::moveTo(int row, int col)
{
    // Re-entering the cell that is already current raises no events; it only reselects it and may
    // open its editor.
    if (row == m_row && col == m_col && !m_inLeave) {
        syncView();
        openEditorIfFocused();
        return;
    }
    // A setRow or setCol from inside a LeaveCell handler arrives here; the outer moveTo reads the
    // target once the signal returns.
    if (m_inLeave) {
        // A LeaveCell handler chose where the move goes.
        m_redirected = true;
        m_redirectRow = row;
        m_redirectCol = col;
        return;
    }
    const int oldRow = m_row;
    const int oldCol = m_col;
    m_inLeave = true;
    m_redirected = false;
    // The guard resets m_inLeave even if a handler leaves the emit by an exception.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_inLeave};
    emit LeaveCell();
    m_inLeave = false;
    const bool redirected = m_redirected;
    if (redirected) {
        row = m_redirectRow;
        col = m_redirectCol;
        m_redirected = false;
    }
    m_row = row;
    m_col = col;
    // Clamping here covers a redirect out of range and a handler that changed the grid's shape.
    clampCurrent();
    syncView();
    // A redirect back to the cell being left gives a LeaveCell without an EnterCell.
    if (m_row != oldRow || m_col != oldCol)
        emit EnterCell(m_row, m_col, TextMatrix(m_row, m_col));
    openEditorIfFocused();
    if (redirected) {
        // The mouse press that started the move goes on selecting the cell it
        // hit; put the selection back on the current cell once it is done.
        QMetaObject::invokeMethod(this, [this] { syncView(); }, Qt::QueuedConnection);
    }
}

void CoolFlexGrid::clampCurrent()
{
    const int rows = Rows();
    const int cols = Cols();
    // When no scrollable row exists, the row is clamped to 0 through rows - 1, and qMax keeps an
    // empty grid at 0.
    m_row = rows > m_fixedRows ? qBound(m_fixedRows, m_row, rows - 1) : qBound(0, m_row, qMax(0, rows - 1));
    m_col = cols > m_fixedCols ? qBound(m_fixedCols, m_col, cols - 1) : qBound(0, m_col, qMax(0, cols - 1));
}

void CoolFlexGrid::syncView()
{
    ++m_quiet;
    if (m_row >= m_fixedRows && m_row < Rows() && m_col >= m_fixedCols && m_col < Cols()) {
        // The view's current index and selection are set under m_quiet, so currentChanged does not
        // call moveTo again.
        const QModelIndex idx = model()->index(tableRow(m_row), m_col);
        if (currentIndex() != idx || !selectionModel()->isSelected(idx))
            selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    } else if (currentIndex().isValid()) {
        // With no scrollable cell, the view is left with no current cell.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
    --m_quiet;
}

void CoolFlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base writes the edit of the cell being left into it first.
    QTableWidget::currentChanged(current, previous);
    // Changes the grid makes itself are skipped; user moves are turned into grid rows and go
    // through moveTo.
    if (m_quiet || !current.isValid())
        return;
    moveTo(gridRow(current.row()), current.column());
}

bool CoolFlexGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The view asks again for the editor that entering the cell opened.
    if (!event && state() == EditingState && index == currentIndex())
        return true;
    // An editor only ever opens on the current cell: after a LeaveCell handler
    // kept the user in a cell, the view may still ask for the cell it was
    // heading to.
    if (trigger != NoEditTriggers && index.isValid() && ColType(index.column()) != eCheckbox
        && m_row >= m_fixedRows && m_row < Rows() && m_col >= m_fixedCols && m_col < Cols()) {
        const QModelIndex cur = model()->index(tableRow(m_row), m_col);
        if (index != cur) {
            // An editor already open on the current cell stays open instead of moving to the cell
            // the view asked for.
            if (state() == EditingState)
                return true;
            return QTableWidget::edit(cur, AllEditTriggers, nullptr);
        }
    }
    return QTableWidget::edit(index, trigger, event);
}

void CoolFlexGrid::openEditorIfFocused()
{
    // Nothing opens while editing is off, while the grid changes itself, or while an editor is
    // already open.
    if (!m_editEnable || m_quiet || state() == EditingState)
        return;
    if (m_row < m_fixedRows || m_row >= Rows() || m_col < m_fixedCols || m_col >= Cols())
        return;
    if (ColType(m_col) == eCheckbox || isColumnHidden(m_col))
        return;
    QWidget *fw = QApplication::focusWidget();
    // The editor opens only when the keyboard focus is in the grid or in one of its children, so a
    // move made by code elsewhere does not take the focus.
    if (!fw || (fw != this && !isAncestorOf(fw)))
        return;
    QTableWidget::edit(model()->index(tableRow(m_row), m_col), AllEditTriggers, nullptr);
}

// ---- cells

bool CoolFlexGrid::validCell(int row, int col) const
{
    return row >= 0 && row < Rows() && col >= 0 && col < Cols();
}

const QTableWidgetItem *CoolFlexGrid::cellItem(int row, int col) const
{
    if (!validCell(row, col))
        return nullptr;
    // With a caption row, row 0 is read from the header items.
    if (row == 0 && headerRows() == 1)
        return horizontalHeaderItem(col);
    return item(tableRow(row), col);
}

QTableWidgetItem *CoolFlexGrid::cellItem(int row, int col, bool create)
{
    if (!validCell(row, col))
        return nullptr;
    // Header items are created bare; only body items are styled.
    if (row == 0 && headerRows() == 1) {
        QTableWidgetItem *h = horizontalHeaderItem(col);
        if (!h && create) {
            h = new QTableWidgetItem;
            setHorizontalHeaderItem(col, h);
        }
        return h;
    }
    QTableWidgetItem *it = item(tableRow(row), col);
    if (!it && create) {
        it = new QTableWidgetItem;
        // A new body item is styled before it is inserted, and it is inserted under m_quiet, so
        // adding it raises no check-click event.
        styleItem(it, row, col);
        ++m_quiet;
        setItem(tableRow(row), col, it);
        --m_quiet;
    }
    return it;
}

void CoolFlexGrid::styleItem(QTableWidgetItem *it, int row, int col) const
{
    const bool fixed = isFixed(row, col);
    const ColTypes kind = ColType(col);
    if (fixed) {
        // Fixed cells can be neither selected, edited nor checked, and they show the fixed
        // colours.
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(m_backColorFixed);
        it->setForeground(contrastText(m_backColorFixed));
        if (it->data(Qt::CheckStateRole).isValid())
            it->setData(Qt::CheckStateRole, QVariant());
        return;
    }
    // Brushes left over from a fixed styling are removed, so the palette shows through again.
    if (it->background().style() != Qt::NoBrush)
        it->setBackground(QBrush());
    if (it->foreground().style() != Qt::NoBrush)
        it->setForeground(QBrush());
    if (kind == eCheckbox) {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A check cell without a state gets Unchecked, so its box is drawn.
        if (!it->data(Qt::CheckStateRole).isValid())
            it->setData(Qt::CheckStateRole, static_cast<int>(Qt::Unchecked));
    } else {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        if (it->data(Qt::CheckStateRole).isValid())
            it->setData(Qt::CheckStateRole, QVariant());
    }
}

void CoolFlexGrid::restyleAll()
{
    ++m_quiet;
    const int rows = Rows();
    const int cols = Cols();
    for (int c = 0; c < cols; ++c) {
        // Check cells and fixed cells need an item to show their box or
        // colour; other cells get theirs when first written.
        const bool allRows = ColType(c) == eCheckbox || c < m_fixedCols;
        // Starting at headerRows() leaves the header items untouched.
        for (int r = headerRows(); r < rows; ++r) {
            QTableWidgetItem *it = item(tableRow(r), c);
            if (!it && (allRows || r < m_fixedRows))
                it = cellItem(r, c, true);
            if (it)
                styleItem(it, r, c);
        }
    }
    --m_quiet;
}

QString CoolFlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    // Scrollable cells of a check column read "C" or "U", and a missing item reads "U"; fixed
    // cells in that column read their text.
    if (!isFixed(row, col) && ColType(col) == eCheckbox)
        return it && it->data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("C") : QStringLiteral("U");
    return it ? it->text() : QString();
}

void CoolFlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return;
    ++m_quiet;
    QTableWidgetItem *it = cellItem(row, col, true);
    // Writing to a check cell changes only its state and leaves its CellData as it was.
    if (!isFixed(row, col) && ColType(col) == eCheckbox) {
        it->setData(Qt::CheckStateRole, static_cast<int>(text == QLatin1String("C") ? Qt::Checked : Qt::Unchecked));
    } else {
        it->setText(text);
        if (it->data(Qt::UserRole).isValid())
            it->setData(Qt::UserRole, QVariant());
    }
    --m_quiet;
}

QVariant CoolFlexGrid::CellData(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->data(Qt::UserRole) : QVariant();
}

void CoolFlexGrid::setCellData(int row, int col, const QVariant &data)
{
    if (!validCell(row, col))
        return;
    ++m_quiet;
    cellItem(row, col, true)->setData(Qt::UserRole, data);
    --m_quiet;
}

void CoolFlexGrid::Clear()
{
    ++m_quiet;
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem *h = horizontalHeaderItem(c))
            h->setText(QString());
    clearContents();
    --m_quiet;
    // restyleAll recreates the items that check and fixed cells need.
    restyleAll();
}

// ---- columns

int CoolFlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols() || isColumnHidden(col))
        return 0;
    // For example, 100 pixels at 96 dpi read as 1500 twips.
    return qRound(columnWidth(col) * twipsPerPixel());
}

void CoolFlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        return;
    // 1500 twips at 96 dpi give 100 pixels; 7 twips round to 0 pixels, which hides the column.
    const int px = twips > 0 ? qRound(twips / twipsPerPixel()) : 0;
    if (px <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, px);
}

CoolFlexGrid::ColTypes CoolFlexGrid::ColType(int col) const
{
    // Columns outside the list read as text columns.
    return col >= 0 && col < m_columns.size() ? m_columns.at(col).kind : eTextbox;
}

void CoolFlexGrid::ColType(int col, ColTypes kind)
{
    if (col < 0 || col >= m_columns.size() || m_columns[col].kind == kind)
        return;
    m_columns[col].kind = kind;
    // Only an actual change of kind restyles every cell, which adds or removes check boxes.
    restyleAll();
}

void CoolFlexGrid::ComboBoxClear(int col)
{
    if (col < 0 || col >= m_columns.size())
        return;
    // items and itemData are kept parallel; an editor copies them when it is created, so a change
    // shows from the next editor opened.
    m_columns[col].items.clear();
    m_columns[col].itemData.clear();
}

void CoolFlexGrid::ComboBoxAddItem(int col, const QString &text, const QVariant &data)
{
    if (col < 0 || col >= m_columns.size())
        return;
    m_columns[col].items << text;
    m_columns[col].itemData << data;
}

QStringList CoolFlexGrid::ComboBoxItems(int col) const
{
    return col >= 0 && col < m_columns.size() ? m_columns.at(col).items : QStringList();
}

QVariant CoolFlexGrid::ComboBoxItemData(int col, int index) const
{
    // value(index) gives an invalid QVariant for an index out of range.
    return col >= 0 && col < m_columns.size() ? m_columns.at(col).itemData.value(index) : QVariant();
}

// ---- behaviour and look

void CoolFlexGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    // Once updates are enabled again, the viewport is repainted in one go.
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void CoolFlexGrid::setEditEnable(bool on)
{
    m_editEnable = on;
    applyEditTriggers();
}

// A negative length is stored as 0, which means no limit.
void CoolFlexGrid::setEditTextLenght(int chars) { m_editTextLength = qMax(0, chars); }

void CoolFlexGrid::applyEditTriggers()
{
    // With editing off no trigger opens an editor, but editorEvent still toggles check cells.
    setEditTriggers(m_editEnable ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked)
                                 : QAbstractItemView::NoEditTriggers);
}

void CoolFlexGrid::setBackColorFixed(const QColor &c)
{
    // An invalid or unchanged colour is ignored.
    if (!c.isValid() || c == m_backColorFixed)
        return;
    m_backColorFixed = c;
    applyHeaderStyle();
    restyleAll();
}

void CoolFlexGrid::applyHeaderStyle()
{
    const QColor text = contrastText(m_backColorFixed);
    // The caption row is drawn by the header, so its colours come from this style sheet rather
    // than from items; the borders use the fixed colour darkened to 140.
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; padding: 2px 4px;"
                       " border: none; border-right: 1px solid %3; border-bottom: 1px solid %3; }")
            .arg(m_backColorFixed.name(), text.name(), m_backColorFixed.darker(140).name()));
}

void CoolFlexGrid::commitEdit()
{
    // commitData makes the view call the delegate's setModelData for that editor.
    if (m_delegate->m_editor)
        commitData(m_delegate->m_editor);
}

QWidget *CoolFlexGrid::activeEditor() const { return m_delegate->m_editor; }

void CoolFlexGrid::onItemChanged(QTableWidgetItem *it)
{
    // Only changes made outside m_quiet, such as a toggle through the delegate, get past this
    // check.
    if (m_quiet || !it)
        return;
    const int row = gridRow(it->row());
    const int col = it->column();
    // Fixed cells, cells of other column kinds and header items (row -1 here) raise no check-click
    // event.
    if (row < 0 || isFixed(row, col) || ColType(col) != eCheckbox)
        return;
    emit CellCheckBoxClick(row, col);
}
