#pragma once
// The drink editor: adds, edits or copies one drink on six pages
// (Ingredients, Recipe, Glassware, Categories, Pricing, Picture) and saves
// it with its ingredient lines and categories. The opener loads it, calls
// Setup, shows it modally; Save and Cancel unload it.
#include "Money.h"
#include "ZForm.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <memory>
#include <optional>

namespace Ui { class frmAddEdit; }
class KeyedCursor;
class QComboBox;
class QLineEdit;
class QListWidget;
class ZTabButton;

class frmAddEdit : public ZForm {
    Q_OBJECT
public:
    explicit frmAddEdit(QWidget *parent = nullptr);
    ~frmAddEdit() override;

    // add = (false, false, 0), edit = (true, false, id), copy = (true, true, id).
    void Setup(bool bEditMode, bool bIsCopy, qint32 lID);

    Ui::frmAddEdit *ui() const { return m_ui.get(); }
    ZTabButton *tabButton(int i) const { return pnlOpt.value(i); }
    // The drink the save writes: the edited drink, 0 for a new one, -1 for
    // a copy; after a save, the identifier the drink was stored under.
    qint32 drinkID() const { return m_DrinkID; }
    const QString &originalName() const { return m_OriginalName; }
    const QString &imagePath() const { return m_ImagePath; }

    // The text the picture box shows for a picture kept in the image archive.
    static QString internalImageText() { return QStringLiteral("Zestora Internal Image"); }

public slots:
    void pnlOpt_Click(int Index);
    void pnlOpt_MouseEnter(int Index);
    void pnlOpt_MouseExit(int Index);
    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdCancel_Click();
    void cmdSave_Click();

    void cmdAddIng_Click();
    void cmdRemoveIng_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdEditIng_Click();

    void cmdResetCost_Click();
    void cmdResetPrice_Click();
    void cmdPriceSettings_Click();

    void lstGlass_Click();
    void cmdBrowse_Click();

protected:
    void closeRequested() override { cmdCancel_Click(); }

private:
    // ---- frame
    void Form_Load();
    void InitForm();
    qint16 GetCurrentTab() const;
    static quint32 selectedTabTextColor();
    void SelectTab(int index);
    void setupGrid(class CoolFlexGrid *grid, const QList<double> &widths, const QStringList &captions);

    // ---- ingredient lines
    void FillIngredientTree();
    QString AmountText() const;
    QString MetricAmountText() const;
    float OuncesOf() const;
    void swapLines(int a, int b);
    void removeLine(int row);
    void removeAllLines();
    QHash<qint32, qint64> noteIngredientUse() const;
    void refreshLinesAfterMaintenance(const QHash<qint32, qint64> &use);

    // ---- loading
    void LoadDrink();
    static void SelectComboItem(QComboBox *cmb, qint32 id);
    static void SelectListItem(QListWidget *lst, qint32 id);
    void showDrinkPicture(const QPixmap &picture);
    void showDrinkPictureText(const QString &text);
    void fillPriceBreakdown(Money drinkCost);

    // ---- cost and price
    void RecalcCosts();
    void LoadPriceSettings();
    static void setResetAmount(QLineEdit *box, std::optional<Money> &stored, const Money &amount);

    // ---- saving
    void SaveDrink();
    bool ValidateDrink();
    void DeleteDrinkRows();
    qint32 SaveDrinkRow();
    bool CheckAmountBox(QLineEdit *box, const std::optional<Money> &stored, const QString &what);
    static QVariant AmountToStore(const QLineEdit *box, const std::optional<Money> &stored);
    void SaveDrinkIngredients();
    void SaveDrinkCategories();
    qint32 GetGarnishID();
    qint32 GetBuildID();
    qint32 GetRatingID();
    qint32 lookupID(QLineEdit *box, QComboBox *list, const QString &table);
    qint32 ingredientForLine(int row);

    std::unique_ptr<Ui::frmAddEdit> m_ui;
    QList<ZTabButton *> pnlOpt;
    QList<QWidget *> pnlDisp;
    QList<QPixmap> ilToolbar; // the 18 tab pictures; picture n is ilToolbar[n - 1]

    bool m_EditMode = false;
    bool m_IsCopy = false;
    qint32 m_DrinkID = 0;
    QString m_OriginalName;
    QString m_ImagePath;
    bool m_InSearchResults = false;
    bool m_Marked = false;
    qint32 m_LiqCab = 0;
    // The stored price and cost of the loaded drink, to four places, for as
    // long as their boxes are untouched (typed into or Reset): the boxes show
    // them to the cent only, and a save must not round 9.005 to 9.01 behind
    // the user's back.
    std::optional<Money> m_StoredPrice;
    std::optional<Money> m_StoredCost;
    std::unique_ptr<KeyedCursor> m_GlassTable;
    QString m_MarkupOpt;
    QString m_MarkupPct;
    qint16 m_RoundTo = -1;
    QString m_MinPrice;
};
