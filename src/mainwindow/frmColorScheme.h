#pragma once
// The colour scheme dialog: choose the scheme the whole program uses and
// keep the rows of ColorSchemes (new, rename, recolour, delete). It unloads
// itself on OK and on Cancel; OK saves the chosen scheme's ID as the
// ColorScheme setting and loads its colours into the globals.
#include "ZForm.h"

#include <QList>
#include <QString>
#include <memory>

class QFrame;
namespace Ui { class frmColorScheme; }

class frmColorScheme : public ZForm {
    Q_OBJECT
public:
    explicit frmColorScheme(QWidget *parent = nullptr);
    ~frmColorScheme() override;

    Ui::frmColorScheme *ui() const { return m_ui.get(); }

    // One scheme as the dialog holds it. Colours keep their stored value,
    // system colours included, so that renaming the default scheme does not
    // turn its system colours into fixed ones.
    struct SchemeRecord {
        qint32 ID = 0;
        QString Name;
        quint32 TextColor = 0;
        quint32 HighlightColor = 0;
        quint32 AccentColor = 0;
        quint32 BackgroundColor = 0;
    };

public slots:
    void lstColor_Click();
    void txtName_Change();
    void pnlText_Click();
    void pnlHighlight_Click();
    void pnlAccent_Click();
    void pnlBackground_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeRequested() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Panel { PanelText, PanelHighlight, PanelAccent, PanelBackground, PanelCount };

    void Form_Load();
    void SetDirty(bool dirty);
    void PickPanelColor(Panel panel);
    void SetPanelColor(Panel panel, quint32 value);
    QFrame *PanelWidget(Panel panel) const;
    // The index in mSchemes of the selected list item, or -1.
    int SelectedScheme() const;
    void AddListItem(int index, bool select);

    std::unique_ptr<Ui::frmColorScheme> m_ui;
    QList<SchemeRecord> mSchemes;
    quint32 mPanelColor[PanelCount] = {};
    bool mNewScheme = false;
    bool mDirty = false;
    bool mLoading = false;
};
