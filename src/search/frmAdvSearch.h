#pragma once
// The advanced search: up to five condition rows (field, comparison, value,
// and And/Or to the next row), saved searches, and the search itself, which
// writes the drinks found into SearchResults. The search launcher creates
// the dialog, shows it modally and reads WasCanceled; Search hides it once a
// search has finished, Cancel and the close box hide it as cancelled.
#include "IZSForm.h"
#include "SearchQueries.h"
#include "SearchUi.h"
#include "ZForm.h"

#include <QColor>
#include <QList>
#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
namespace Ui { class frmAdvSearch; }

class frmAdvSearch : public ZForm, public IZSForm {
    Q_OBJECT
public:
    static constexpr int kRows = 5;

    explicit frmAdvSearch(QWidget *parent = nullptr);
    ~frmAdvSearch() override;

    // IZSForm: true until a search has finished.
    bool WasCanceled() override { return m_Canceled; }
    // The dialog has one mode only.
    void Setup(qint32 &mode) override { Q_UNUSED(mode); }

    // The controls of condition row n (1 to 5; conjunctions 1 to 4).
    QComboBox *cmbField(int n) const { return m_cmbField[n - 1]; }
    QComboBox *cmbComp(int n) const { return m_cmbComp[n - 1]; }
    QComboBox *cmbVal(int n) const { return m_cmbVal[n - 1]; }
    QLineEdit *txtVal(int n) const { return m_txtVal[n - 1]; }
    QComboBox *cmbOp(int n) const { return m_cmbOp[n - 1]; }

    // The used rows (those with a field chosen), as the search reads them.
    // Throws ZError when a list value is missing.
    QList<SearchQueries::Condition> Conditions() const;

    Ui::frmAdvSearch *ui() const { return m_ui.get(); }

public slots:
    // cmbField1_Click to cmbField5_Click: a field was chosen in row n, by
    // the user or by code; sets the row up for that field.
    void cmbField_Click(int n);
    // Empties every row and selects "<<Unsaved Search>>".
    void cmdClear_Click();
    void cmdCancel_Click();
    void cmdOK_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmbSavedSearch_Click();

protected:
    void closeRequested() override;

private:
    using LookupItem = search::LookupItem;
    using LookupList = search::LookupList;

    void Form_Load();
    const LookupList *LookupFor(const QString &field) const;
    void ClearRows();
    QStringList Tokens() const;
    void ReplayTokens(const QStringList &tokens);
    void SetBusy(bool busy);
    static void SetBackColor(QWidget *w, const QColor &c);

    std::unique_ptr<Ui::frmAdvSearch> m_ui;
    std::array<QComboBox *, kRows> m_cmbField{};
    std::array<QComboBox *, kRows> m_cmbComp{};
    std::array<QComboBox *, kRows> m_cmbVal{};
    std::array<QLineEdit *, kRows> m_txtVal{};
    std::array<QComboBox *, kRows - 1> m_cmbOp{};

    // The lookup lists, read once at load, alphabetical; copied into a
    // row's value list when its field needs one.
    LookupList lstCat, lstGlass, lstRating, lstBuild, lstGarnish;

    QColor m_rowColor; // the back colour of row 1's field list
    bool m_Canceled = true;
    bool m_Searching = false;
};
