#pragma once
// "Print": prints chosen drinks as cards, several to a page in a grid of
// rows and columns, on a printer the user picks. The Print tab holds the
// printer and the drink list; the Layout tab the saved layouts and the page
// and card settings. Beside them, always in view, the page sketch and the
// card preview.
//
// The opener constructs the dialog (which fills the printer list), calls
// Setup, shows it modally only when Setup returned true, and deletes it.
// Print and Cancel hide it. Printing and previewing move the shared current
// drink; nothing moves it back.
#include "CardDrawing.h"
#include "PrintGeometry.h"
#include "ZForm.h"

#include <QList>
#include <QPixmap>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQuery;
class ZPrintTab;
class ZUpDown;

namespace Ui { class frmPrint; }
namespace zp {
class Printer;
class TwipsSurface;
} // namespace zp

class frmPrint : public ZForm {
    Q_OBJECT
public:
    // Form_Load: the printer list, the look of the dialog, the first tab.
    explicit frmPrint(QWidget *parent = nullptr);
    ~frmPrint() override;

    // Fills the drink list with the marked drinks (true) or the drinks of
    // the main window's list (false), then applies the default settings and
    // the first saved layout. False when there is nothing to print; the user
    // has been told why.
    bool Setup(bool marked);

    // The card size and the cards on a page for the present settings.
    float CardWidth() const;
    float CardHeight() const;
    qint16 CardsPerPage() const;

    void DrawPageSketch();
    void DrawCardPreview();

    // Prints the selected drinks on the dialog's printer.
    void PrintDrinks();
    // Makes the drink current and draws its card into the rectangle.
    void PrintCard(zp::Printer &printer, qint32 drinkID, float left, float top, float right, float bottom);

    static float ToTwips(float length, bool metric) { return PrintGeometry::ToTwips(length, metric); }

    qint16 SelectedTab() const;
    void SelectTab(int index);

    const CardFont &cardFont(int element) const { return m_CardFonts.at(element); }
    zp::Printer *printer() const { return m_Printer.get(); }
    Ui::frmPrint *ui() const { return m_ui.get(); }

public slots:
    void lstDrinks_Click();
    void cmdSelectAll_Click();
    void cmdClearSelect_Click();
    void cmbPrinter_Click();
    void pnlOpt_Click(int Index);
    void pnlOpt_MouseDown(int Index);
    void pnlOpt_MouseUp(int Index);
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdCancel_Click();

    // Layouts.
    void cmbLayout_Click();
    void cmdSave_Click();
    void cmdNewLayout_Click();
    void cmdDeleteLayout_Click();

    // Page and card settings.
    void chkMetric_Click();
    void optPort_Click();
    void optLand_Click();
    void txtMarTop_Change();
    void txtMarBottom_Change();
    void txtMarLeft_Change();
    void txtMarRight_Change();
    void txtRows_Change();
    void txtCols_Change();
    void txtRowSpacing_Change();
    void txtColSpacing_Change();
    void txtGlassPH_Change();
    void txtMark_Change();
    void chkPrint_Click(int Index);
    void cmbGlassPrint_Click();
    void cmdFont_Click(int Index);
    void udTop_DownClick();
    void udTop_UpClick();
    void udBottom_DownClick();
    void udBottom_UpClick();
    void udLeft_DownClick();
    void udLeft_UpClick();
    void udRight_DownClick();
    void udRight_UpClick();
    void udRowSpacing_DownClick();
    void udRowSpacing_UpClick();
    void udColSpacing_DownClick();
    void udColSpacing_UpClick();
    void udGlassPH_DownClick();
    void udGlassPH_UpClick();

protected:
    // Not during a print run: the opener would delete the dialog under it.
    void closeRequested() override
    {
        if (!m_busy)
            cmdCancel_Click();
    }

private:
    void LoadMarkedDrinks(QSqlQuery &rs);
    void LoadMainListDrinks();
    void FillDrinkList(QList<std::pair<QString, qint32>> drinks);
    void SetDefaultPage();
    void SetDefaultLook();
    void FillLayoutList();
    void SaveLayout();
    void LoadLayout(qint32 key);
    void ConvertLength(QLineEdit *txt, bool toMetric);
    void StepLength(QLineEdit *txt, bool up);

    PrintGeometry::PageSettings pageSettings() const;
    CardLook currentLook() const;
    // The paper of the dialog's printer as a portrait page.
    void portraitPaper(double *width, double *height) const;
    QList<qint32> selectedDrinks() const;
    // Checks the layout and the selection; false after telling the user.
    bool readyToPrint();
    // One print run onto the printer; false when the user cancelled it.
    bool RunPrint(zp::Printer &printer, const QList<qint32> &drinks);
    void setBusy(bool busy);
    void cannotDisplay(zp::TwipsSurface &s);
    qint32 currentDrinkOrZero() const;

    std::unique_ptr<Ui::frmPrint> m_ui;
    std::unique_ptr<zp::Printer> m_Printer;
    std::array<CardFont, ceCount> m_CardFonts;
    bool m_NoRedraw = false;
    bool m_InBulkSelect = false;
    bool m_NoPrinter = false;
    bool m_busy = false;

    QList<ZPrintTab *> pnlOpt;
    QList<QWidget *> pnlDisp;
    QList<QCheckBox *> chkPrint;
    QList<QLabel *> lblMeas;
    QList<QPushButton *> cmdFont;
    QList<QPixmap> ilToolbar;
};
