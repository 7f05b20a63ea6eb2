#pragma once
// The main window: the heading with the logo and the seven menu titles, the
// drink list with its views beside the page of the current drink, and the
// status line. Every menu command and Ctrl key runs through DoCommand.
// Positions are worked out in twips (15 to a pixel at 96 dpi) by
// Form_Resize, splitter_Resize and ArrangeListPane.
#include "MenuPictures.h"

#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <array>

class DrinkListModel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableView;
class QTimer;
class ZPanel;
namespace zp {
class PageView;
class SingleInstance;
} // namespace zp

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The start-up: creates the current-drink object, loads options and
    // colours, lists the start view, shows the window and runs the command
    // line. False (after telling the user) when it could not start.
    bool Form_Load(const QString &commandLine = QString());

    // Runs one menu command by its number (File 1-8, Edit 101-106, View
    // 201-207, Search 301-308, Mark 401-404, Tools 501-510, Help 601-605).
    void DoCommand(qint16 command);

    // The channel on which later copies of the program hand over their
    // command lines: one per user and data folder.
    static QString InstanceKey();
    // Listens for later copies. False when another copy listens already.
    bool StartCommandServer();
    // A command line handed over by a later copy: brought to the front and
    // run through the hidden "Ready for command" button, at once or, while a
    // dialog is open or a command runs, as soon as the window is free.
    void ReceiveCommandLine(const QString &commandLine);

    // What the status panel and tests read.
    QString listSQL() const { return mListSQL; }
    QVariantList listParams() const { return mListParams; }
    qint32 shownDrinkID() const { return mShownDrinkID; }
    bool searchActive() const { return mSearchActive; }
    int listSet() const { return mListSet; }
    DrinkListModel *listModel() const { return dcDrinks; }

    void ShowCurrentDrink();
    // "Drink n of rows" for the current row of the list, blank for an empty list.
    void ShowListPosition();
    void ApplyMainColors();

    static constexpr const char *kReadyCaption = "Ready for command";

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private slots:
    void cmdDummy_Click();
    void pnlListSet_Click(int index);
    void pnlListSet_MouseEnter(int index);
    void pnlListSet_MouseExit(int index);
    void cmbSelect_Click();
    void ssoptMarked_Click();
    void ssoptUnmarked_Click();
    void gridDrinkNames_RowColChange();
    void txtQuickSearch_Change();
    void timerQS_Timer();
    void pnlMenu_MouseDown(int index);
    void pnlMenu_MouseEnter(int index);
    void pnlMenu_MouseExit(int index);
    void pnlPopupItem_Click(int index);
    void pnlPopupItem_MouseEnter(int index);
    void pnlPopupItem_MouseExit(int index);
    void pnlLogo_Click();
    void splitter_Resize();

private:
    void buildControls();
    void FitToScreen();
    void Form_Resize();
    void ArrangeMenuTitles();
    void DrawHeadingPictures();
    void ArrangeListPane();
    void SizeListColumns();
    void RefreshListPane();

    // The list: replaced by one statement, read back by row.
    void ReplaceList(const QString &sql, const QVariantList &params = {}, int keepRow = 0);
    void ListAgain(int keepRow = 0);
    QString QuickSearchSQL(QVariantList *params) const;
    int currentRow() const;
    qint32 currentDrinkID() const;

    void ShowDrink(qint32 drinkId);
    void RunCommandLine(QString &commandLine);
    void ShowDrinkFromId(const QString &commandLine);
    void ShowDrinkFromMap(const QString &commandLine);
    void BringWindowToFront();
    void runPendingCommandLines();

    void ShowMenu(int index);
    void AddMenuItem(const QString &caption, int command, bool bold);
    void CloseMenu();
    void setTitlePicture(int title, int picture);

    void runCommand(qint16 command);
    void ViewCommand(qint16 command);
    void DeleteCurrentDrink();
    void CopyToClipboard(bool append);
    void MarkShownDrink();
    void MarkAll(bool mark);
    void OpenHelpDocument(const QString &relativePath, const QString &what);
    bool Form_KeyDown(int key, Qt::KeyboardModifiers shift);

    // Runs a handler body; failures are told to the user.
    template <class F> void Guarded(F &&body);

    int px(double twips) const;
    double twips(int pixels) const;
    void setTwipGeometry(QWidget *w, double left, double top, double width, double height);
    double tw_left(const QWidget *w) const;
    double tw_top(const QWidget *w) const;
    double tw_width(const QWidget *w) const;
    double tw_height(const QWidget *w) const;

    // Controls, named as the rest of the program knows them.
    QWidget *pctHeading = nullptr;
    ZPanel *pnlLogo = nullptr;
    QFrame *pctSys = nullptr;
    QFrame *pctBase = nullptr;
    QFrame *pctSpacer = nullptr;
    QList<ZPanel *> pnlMenu;
    QFrame *pnlPopup = nullptr;
    QList<ZPanel *> pnlPopupItem;
    QFrame *pnlCover = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *pctList = nullptr;
    QFrame *pctBrowse = nullptr;
    QLabel *lblQuickSearch = nullptr;
    QLineEdit *txtQuickSearch = nullptr;
    QComboBox *cmbSelect = nullptr;
    QRadioButton *ssoptMarked = nullptr;
    QRadioButton *ssoptUnmarked = nullptr;
    QList<ZPanel *> pnlListSet;
    QTableView *gridDrinkNames = nullptr;
    DrinkListModel *dcDrinks = nullptr;
    zp::PageView *wbMain = nullptr;
    ZPanel *sbMain = nullptr;
    ZPanel *sbCount = nullptr;
    QTimer *timerQS = nullptr;
    QPushButton *cmdDummy = nullptr;
    QList<QPixmap> ilToolbar;
    MenuPictures::TitleStyle mTitleStyle = MenuPictures::TitleStyle::Full;
    int mLogoWidth = 0;
    std::array<int, 7> mTitlePicture{1, 4, 7, 10, 13, 16, 19};

    // State.
    bool mStartedFromMap = false;
    bool mSearchActive = false;
    qint16 mListSet = -1;
    QString mListSQL;
    QVariantList mListParams;
    QString mQuickText;
    int mMenuItemCount = 0;
    int mOpenMenu = -1;
    qint32 mShownDrinkID = 0;
    bool mLoadingList = false;
    int mCommandDepth = 0;
    bool mLoaded = false;
    double mTwipsPerPixel = 15.0;
    QStringList mPendingCommandLines;
    QTimer *mPendingTimer = nullptr;
    zp::SingleInstance *mCommandServer = nullptr;
};
