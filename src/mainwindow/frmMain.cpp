/*
 * Builds and runs the program's main window: a painted heading with seven menu titles and one
 * shared drop-down, a list pane that filters the drinks by the current view, and a page pane that
 * shows the current drink as a generated page. All layout is worked out in twips and turned into
 * pixels by px, using mTwipsPerPixel, which is taken once at construction. Menu items, Ctrl
 * shortcuts and dialog callbacks go through DoCommand, which counts nesting in mCommandDepth so
 * that command lines sent by another instance wait until no command or modal dialog is running.
 * ReplaceList loads dcDrinks from SQL while mLoadingList silences the grid's row signal, and
 * ShowDrink writes the page file and navigates the page view to it, recording the drink in
 * mShownDrinkID.
 */
#include "frmMain.h"
#include "CodePage.h"
#include "Guarded.h"

#include "CLocalConfig.h"
#include "ColorScheme.h"
#include "BusyPointer.h"
#include "DataFolder.h"
#include "Database.h"
#include "DialogCommands.h"
#include "Dialogs.h"
#include "Documents.h"
#include "DrinkListModel.h"
#include "DrinkPage.h"
#include "FileReplacer.h"
#include "IDrinkList.h"
#include "MenuPictures.h"
#include "Numbers.h"
#include "PageView.h"
#include "ReadThenWrite.h"
#include "ScreenFit.h"
#include "SingleInstance.h"
#include "ZPanel.h"
#include "modZestora.h"
#include "modZestoraUi.h"
#include "modZestoraViews.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
// Design sizes, in twips.
constexpr double kHeadingHeight = 795;
constexpr double kLogoWidth = 3000;
constexpr double kSysHeight = 105;
constexpr double kBaseHeight = 105;
constexpr double kListPaneWidth = 4410;
constexpr double kSetPanelSize = 375;
constexpr double kMargin = 60;
constexpr double kStatusCountWidth = 2400;
constexpr double kStatusHeight = 345;
constexpr double kItemLeft = 60;
constexpr double kItemTop = 60;
constexpr double kItemHeight = 330;
constexpr double kItemBevel = 45;
constexpr double kTitleGap = 30;

// One tooltip and status-line text per menu title, indexed like pnlMenu.
const char *const kMenuDescriptions[7] = {
    "Import, Export and Print", "Add, Edit, Delete", "Change the View", "Search for Drinks",
    "Mark and Unmark", "Tools and Options", "Help",
};

const char kQuickTip[] = "Enter the first few letters of the drink name.";

// The page file the page view shows, in the data folder.
QString pageFilePath() { return DataFolder::file(QStringLiteral("zestora.zsk")); }

// A number read from text, rounded to a 32-bit integer, halves to even.
// Empty when it does not fit.
std::optional<qint32> roundToLong(double v)
{
    // Infinity and NaN are refused before rounding, since no integer can hold them.
    if (!std::isfinite(v))
        return std::nullopt;
    // Under the default rounding mode, nearbyint rounds halves to even, so 2.5 gives 2 and 3.5
    // gives 4.
    const double r = std::nearbyint(v);
    // The range test is made on the rounded value, so 2147483647.4 passes as 2147483647, while
    // 2147483647.6 rounds to 2147483648 and is refused.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(r);
}

// The Marked value of a drink; Null when there is no such drink.
QVariant markOf(qint32 drinkId)
{
    // The value is returned unconverted, so callers can use isNull to tell a missing drink from an
    // unmarked one.
    return sqlScalar(QStringLiteral("SELECT Marked FROM Drinks WHERE ID = ?"), {drinkId});
}

// SQLite refuses GLOB patterns longer than this many bytes.
constexpr int kMaxPatternBytes = 50000;
} // namespace

// Handlers that touch the list or the database run through this, so their errors are passed to
// runGuarded with this window as parent and the critical icon.
template <class F> void frmMain::Guarded(F &&body)
{
    runGuarded(QString(), std::function<void()>(std::forward<F>(body)), this, zp::Icon::Critical);
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Zestora 6.0"));
    setWindowIcon(QIcon(MenuPictures::buildIcon(64)));
    // mTwipsPerPixel must be known before buildControls, because every px call divides by it.
    mTwipsPerPixel = modZestora::TwipsPerPixel(this);
    mLogoWidth = px(kLogoWidth);
    buildControls();
    FitToScreen();
    // The filter is on the whole application, so key presses and clicks in any child of this
    // window reach eventFilter before the child does.
    qApp->installEventFilter(this);
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    // The global list pointer is cleared only while it still points at this window's model.
    if (modZestora::gDrinkList == dcDrinks)
        modZestora::gDrinkList = nullptr;
    DrinkPage::DestroyFacade();
}

// Rounds to the nearest pixel: at 15 twips per pixel, 60 twips give 4 pixels and 3000 twips give
// 200.
int frmMain::px(double tw) const { return qRound(tw / mTwipsPerPixel); }
double frmMain::twips(int pixels) const { return pixels * mTwipsPerPixel; }
double frmMain::tw_left(const QWidget *w) const { return twips(w->x()); }
double frmMain::tw_top(const QWidget *w) const { return twips(w->y()); }
double frmMain::tw_width(const QWidget *w) const { return twips(w->width()); }
double frmMain::tw_height(const QWidget *w) const { return twips(w->height()); }
void frmMain::setTwipGeometry(QWidget *w, double left, double top, double width, double height)
{
    // Widths or heights worked out as negative, as in a window narrower than the design, become 0.
    w->setGeometry(px(left), px(top), qMax(0, px(width)), qMax(0, px(height)));
}

void frmMain::buildControls()
{
    // Names each widget and returns it as a QWidget, which is why the results below are cast back
    // to their own types.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    // The heading.
    pctHeading = named(new QWidget(this), "pctHeading");
    pctHeading->setAutoFillBackground(true);
    pnlLogo = static_cast<ZPanel *>(named(new ZPanel(pctHeading), "pnlLogo"));
    connect(pnlLogo, &ZPanel::clicked, this, &frmMain::pnlLogo_Click);
    pctSys = static_cast<QFrame *>(named(new QFrame(pctHeading), "pctSys"));
    pctBase = static_cast<QFrame *>(named(new QFrame(pctHeading), "pctBase"));
    pctSpacer = static_cast<QFrame *>(named(new QFrame(pctHeading), "pctSpacer"));
    // The three strips paint their own backgrounds, which ApplyMainColors sets to the scheme's
    // background.
    for (QFrame *f : {pctSys, pctBase, pctSpacer}) {
        f->setFrameStyle(QFrame::NoFrame);
        f->setAutoFillBackground(true);
    }
    pctSys->resize(px(kLogoWidth), px(kSysHeight));
    pctBase->resize(px(kLogoWidth), px(kBaseHeight));
    // There are seven title panels, one per menu. Each panel's index tells the shared handlers
    // which title raised the signal.
    for (int i = 0; i < 7; ++i) {
        auto *p = new ZPanel(pctHeading);
        p->setObjectName(QStringLiteral("pnlMenu"));
        p->index = i;
        p->setToolTip(QString::fromLatin1(kMenuDescriptions[i]));
        p->setAlignment(Qt::AlignCenter);
        // Sized for the current title style until ArrangeMenuTitles lays them out for the real
        // window width.
        p->resize(MenuPictures::titleSize(i, mTitleStyle));
        connect(p, &ZPanel::pressed, this, &frmMain::pnlMenu_MouseDown);
        connect(p, &ZPanel::entered, this, &frmMain::pnlMenu_MouseEnter);
        connect(p, &ZPanel::left, this, &frmMain::pnlMenu_MouseExit);
        pnlMenu << p;
    }
    // The strips go to the back so the titles placed over them stay visible.
    pctSys->lower();
    pctBase->lower();
    pctSpacer->lower();

    // The list pane and the page pane.
    splitter = static_cast<QSplitter *>(named(new QSplitter(Qt::Horizontal, this), "splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(5);
    pctList = named(new QWidget(splitter), "pctList");
    // The list pane cannot be dragged narrower than 2400 twips, and setChildrenCollapsible(false)
    // keeps it from vanishing.
    pctList->setMinimumWidth(px(2400));
    pctBrowse = static_cast<QFrame *>(named(new QFrame(pctList), "pctBrowse"));
    pctBrowse->setFrameStyle(QFrame::NoFrame);
    pctBrowse->setAutoFillBackground(true);

    lblQuickSearch = static_cast<QLabel *>(named(new QLabel(QStringLiteral("Quick name search"), pctBrowse), "lblQuickSearch"));
    lblQuickSearch->setToolTip(QString::fromLatin1(kQuickTip));
    lblQuickSearch->adjustSize();
    txtQuickSearch = static_cast<QLineEdit *>(named(new QLineEdit(pctBrowse), "txtQuickSearch"));
    txtQuickSearch->setToolTip(QString::fromLatin1(kQuickTip));
    txtQuickSearch->setClearButtonEnabled(true);
    txtQuickSearch->resize(txtQuickSearch->sizeHint());
    lblQuickSearch->setBuddy(txtQuickSearch);
    connect(txtQuickSearch, &QLineEdit::textChanged, this, &frmMain::txtQuickSearch_Change);

    cmbSelect = static_cast<QComboBox *>(named(new QComboBox(pctBrowse), "cmbSelect"));
    cmbSelect->setMaxVisibleItems(24);
    cmbSelect->resize(cmbSelect->sizeHint());
    connect(cmbSelect, &QComboBox::currentIndexChanged, this, &frmMain::cmbSelect_Click);

    ssoptMarked = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("Show Marked Only"), pctBrowse), "ssoptMarked"));
    ssoptUnmarked = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("Show Unmarked Only"), pctBrowse), "ssoptUnmarked"));
    ssoptMarked->adjustSize();
    ssoptUnmarked->adjustSize();
    ssoptMarked->move(px(kMargin), 0);
    ssoptUnmarked->move(ssoptMarked->x() + ssoptMarked->width() + px(kMargin), 0);
    ssoptMarked->setChecked(true);
    connect(ssoptMarked, &QRadioButton::clicked, this, &frmMain::ssoptMarked_Click);
    connect(ssoptUnmarked, &QRadioButton::clicked, this, &frmMain::ssoptUnmarked_Click);

    // Twenty-seven letter sets: index 0 is the digits and 1 to 26 are 'A' to 'Z', made as char(64
    // + s).
    for (int s = 0; s < 27; ++s) {
        auto *p = new ZPanel(pctBrowse);
        p->setObjectName(QStringLiteral("pnlListSet"));
        p->index = s;
        p->setText(s == 0 ? QStringLiteral("0-9") : QString(QLatin1Char(char(64 + s))));
        p->setAlignment(Qt::AlignCenter);
        p->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        p->resize(px(kSetPanelSize), px(kSetPanelSize));
        p->setCursor(Qt::PointingHandCursor);
        // The three-character "0-9" caption gets a smaller font so it fits the same square as a
        // single letter.
        if (s == 0) {
            QFont f = p->font();
            f.setPointSizeF(f.pointSizeF() * 0.85);
            p->setFont(f);
        }
        connect(p, &ZPanel::clicked, this, &frmMain::pnlListSet_Click);
        connect(p, &ZPanel::entered, this, &frmMain::pnlListSet_MouseEnter);
        connect(p, &ZPanel::left, this, &frmMain::pnlListSet_MouseExit);
        pnlListSet << p;
    }

    dcDrinks = new DrinkListModel(this);
    dcDrinks->setObjectName(QStringLiteral("dcDrinks"));
    gridDrinkNames = static_cast<QTableView *>(named(new QTableView(pctList), "gridDrinkNames"));
    gridDrinkNames->setModel(dcDrinks);
    gridDrinkNames->setProperty("zestoraSchemeGrid", true);
    gridDrinkNames->horizontalHeader()->hide();
    gridDrinkNames->verticalHeader()->hide();
    gridDrinkNames->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6 pixels.
    gridDrinkNames->verticalHeader()->setDefaultSectionSize(gridDrinkNames->fontMetrics().height() + 6);
    gridDrinkNames->horizontalHeader()->setStretchLastSection(true);
    gridDrinkNames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridDrinkNames->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridDrinkNames->setSelectionMode(QAbstractItemView::SingleSelection);
    gridDrinkNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridDrinkNames->setShowGrid(false);
    gridDrinkNames->setWordWrap(false);
    gridDrinkNames->setTabKeyNavigation(false);
    // Column 0 holds the drink ID and stays hidden, so only the name shows.
    gridDrinkNames->setColumnHidden(0, true);
    // A change of current row shows that drink. ReplaceList sets mLoadingList so that the row
    // changes it makes itself are ignored here.
    connect(gridDrinkNames->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmMain::gridDrinkNames_RowColChange);
    // The model becomes the global drink list, and the destructor clears that pointer again.
    modZestora::gDrinkList = dcDrinks;

    wbMain = new zp::PageView(splitter);
    wbMain->setObjectName(QStringLiteral("wbMain"));
    wbMain->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    splitter->addWidget(pctList);
    splitter->addWidget(wbMain);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The first split gives the list pane its design width and the page pane the rest of a
    // 15000-twip window.
    splitter->setSizes({px(kListPaneWidth), px(15000 - kListPaneWidth)});
    // pctList resizes both when the splitter moves and when the window resizes, and the filter
    // runs splitter_Resize for either case.
    pctList->installEventFilter(this);
    connect(splitter, &QSplitter::splitterMoved, this, [this] { splitter_Resize(); });

    // The cover over the page stays hidden: clicks on the page close the
    // drop-down through the event filter instead.
    pnlCover = static_cast<QFrame *>(named(new QFrame(this), "pnlCover"));
    pnlCover->hide();

    // The drop-down, with its first item.
    pnlPopup = static_cast<QFrame *>(named(new QFrame(this), "pnlPopup"));
    pnlPopup->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlPopup->setLineWidth(1);
    pnlPopup->setAutoFillBackground(true);
    pnlPopup->hide();
    auto *item0 = new ZPanel(pnlPopup);
    item0->setObjectName(QStringLiteral("pnlPopupItem"));
    item0->index = 0;
    item0->setContentsMargins(px(120), 0, px(120), 0);
    // Item 0 is built here and never deleted. ShowMenu and AddMenuItem reuse it as the template
    // for every other item.
    setTwipGeometry(item0, kItemLeft, kItemTop, 1500, kItemHeight);
    connect(item0, &ZPanel::clicked, this, &frmMain::pnlPopupItem_Click);
    connect(item0, &ZPanel::entered, this, &frmMain::pnlPopupItem_MouseEnter);
    connect(item0, &ZPanel::left, this, &frmMain::pnlPopupItem_MouseExit);
    pnlPopupItem << item0;

    // The status line.
    sbMain = static_cast<ZPanel *>(named(new ZPanel(this), "sbMain"));
    sbCount = static_cast<ZPanel *>(named(new ZPanel(this), "sbCount"));
    for (ZPanel *p : {sbMain, sbCount}) {
        p->setFrameStyle(QFrame::NoFrame);
        p->setContentsMargins(px(90), 0, px(90), 0);
        p->resize(px(kStatusCountWidth), px(kStatusHeight));
    }
    // A quiet status line: a rule above it and one between its two panels.
    sbMain->setStyleSheet(QStringLiteral("ZPanel { border-top: 1px solid palette(mid); }"));
    sbCount->setStyleSheet(QStringLiteral("ZPanel { border-top: 1px solid palette(mid); border-left: 1px solid palette(mid); }"));
    sbCount->setAlignment(Qt::AlignCenter);
    // sbCount is kept above sbMain where the two meet, so its left rule stays visible.
    sbCount->raise();

    timerQS = new QTimer(this);
    timerQS->setObjectName(QStringLiteral("timerQS"));
    // The timer is single-shot at 250 ms and is started only when idle, so typing runs the query
    // 250 ms after the first key of a burst, not after every key.
    timerQS->setInterval(250);
    timerQS->setSingleShot(true);
    connect(timerQS, &QTimer::timeout, this, &frmMain::timerQS_Timer);

    // The hand-off button: never seen, found by its caption.
    cmdDummy = static_cast<QPushButton *>(named(new QPushButton(QString::fromLatin1(kReadyCaption), this), "cmdDummy"));
    cmdDummy->hide();
    connect(cmdDummy, &QPushButton::clicked, this, &frmMain::cmdDummy_Click);

    // Polls every 200 ms for command lines that had to wait. runPendingCommandLines stops it once
    // they have run.
    mPendingTimer = new QTimer(this);
    mPendingTimer->setInterval(200);
    connect(mPendingTimer, &QTimer::timeout, this, &frmMain::runPendingCommandLines);
}

// ---------------------------------------------------------------------------
// Start-up and the command line
// ---------------------------------------------------------------------------

bool frmMain::Form_Load(const QString &commandLine)
{
    // Only a successful /MAP= request sets this again.
    mStartedFromMap = false;
    // The hourglass until the window shows; a failure is told with the
    // ordinary pointer back.
    std::optional<BusyPointer> busy(std::in_place);
    timerQS->stop();
    try {
        // The facade, options and colours load before anything is drawn with them. Any failure
        // here makes Form_Load return false, and the window is never shown.
        DrinkPage::CreateFacade();
        modZestora::LoadOptions();
        modZestora::LoadColorScheme();
        modZestora::LoadMissingIngColor();
        sbMain->setText(QString());
        const QString section = QString::fromLatin1(CLocalConfig::kSection);
        CLocalConfig config;
        // Both template settings fall back to files in the data folder's Templates folder when the
        // local configuration has no value.
        const QString templatePath = config.Load(section, QStringLiteral("TemplatePath"),
                                                 DataFolder::file(QStringLiteral("Templates/Standard.zst")));
        const QString templateRoot = config.Load(section, QStringLiteral("TemplateRoot"),
                                                 DataFolder::file(QStringLiteral("Templates")) + QLatin1Char('/'));
        DrinkPage::SetTemplate(templatePath, templateRoot);
        mSearchActive = false;
        ApplyMainColors();
        // Titles start just below pctSys and are as tall as the heading less both strips.
        for (ZPanel *p : std::as_const(pnlMenu)) {
            p->move(p->x(), px(tw_height(pctSys)));
            p->resize(p->width(), px(kHeadingHeight - tw_height(pctSys) - tw_height(pctBase)));
        }
        // -1 means that no letter set is highlighted.
        mListSet = -1;
        modZestora::LoadStartView();
        // mLoaded is set before the first layout, and runPendingCommandLines refuses to run
        // anything until it is.
        mLoaded = true;
        Form_Resize();
    } catch (const ZError &e) {
        busy.reset();
        zp::Dialogs::message(e.description(), zp::Buttons::OK, QStringLiteral("Zestora"), zp::Icon::Critical);
        return false;
    } catch (const std::exception &e) {
        busy.reset();
        zp::Dialogs::message(QString::fromLocal8Bit(e.what()), zp::Buttons::OK, QStringLiteral("Zestora"), zp::Icon::Critical);
        return false;
    }
    // The start view's command fills the list and the page. It runs outside the try, so its errors
    // are reported through DoCommand's guard, not through the start-up messages.
    DoCommand(modZestora::ViewCommand(modZestora::gView));
    show();
    busy.reset();
    // A command line given at start-up takes the same path as one sent by another instance, after
    // the window is visible.
    if (!commandLine.isEmpty()) {
        cmdDummy->setText(commandLine);
        cmdDummy_Click();
    }
    return true;
}

// SingleInstance derives the key from the data folder path.
QString frmMain::InstanceKey() { return zp::SingleInstance::keyForFolder(DataFolder::path()); }

// The server is created once. listen is called on every call, and its result tells the caller
// whether listening succeeded.
bool frmMain::StartCommandServer()
{
    if (!mCommandServer) {
        mCommandServer = new zp::SingleInstance(InstanceKey(), this);
        connect(mCommandServer, &zp::SingleInstance::commandReceived, this, &frmMain::ReceiveCommandLine);
    }
    return mCommandServer->listen();
}

void frmMain::ReceiveCommandLine(const QString &commandLine)
{
    BringWindowToFront();
    // The line is always queued first and then run from the queue, so the order of arrival is kept
    // whether it runs now or later.
    mPendingCommandLines.append(commandLine);
    runPendingCommandLines();
}

void frmMain::runPendingCommandLines()
{
    // Not while a dialog is open or a command runs: the command line would
    // change the list and the page under them.
    if (mCommandDepth > 0 || QApplication::activeModalWidget() || !mLoaded) {
        // The timer starts only when something is waiting and it is not already running, and it
        // retries every 200 ms.
        if (!mPendingCommandLines.isEmpty() && !mPendingTimer->isActive())
            mPendingTimer->start();
        return;
    }
    mPendingTimer->stop();
    // Waiting lines run in arrival order, each one through the hidden button.
    while (!mPendingCommandLines.isEmpty()) {
        cmdDummy->setText(mPendingCommandLines.takeFirst());
        cmdDummy->click();
    }
}

void frmMain::BringWindowToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void frmMain::cmdDummy_Click()
{
    // Copied out before running, because RunCommandLine trims its argument in place.
    QString commandLine = cmdDummy->text();
    RunCommandLine(commandLine);
    cmdDummy->setText(QString::fromLatin1(kReadyCaption));
}

void frmMain::RunCommandLine(QString &commandLine)
{
    // Leading and trailing spaces go first. The switch is compared in upper case, so "/id=12"
    // works like "/ID=12", and any other text is ignored.
    commandLine = commandLine.trimmed();
    mStartedFromMap = false;
    if (commandLine.left(4).toUpper() == QLatin1String("/ID="))
        ShowDrinkFromId(commandLine);
    else if (commandLine.left(5).toUpper() == QLatin1String("/MAP="))
        ShowDrinkFromMap(commandLine);
}

void frmMain::ShowDrinkFromId(const QString &commandLine)
{
    // Everything after the four characters of "/ID=" is the number.
    const QString t = commandLine.mid(4);
    double v = 0;
    // The whole text must be one number: "1,000" or "12abc" are refused.
    if (!Numbers::parseWhole(t, &v)) {
        zp::Dialogs::message(QStringLiteral("The Drink ID passed in, %1, is not a valid Zestora Drink ID.").arg(t),
                             zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    // A fraction is rounded, so "12.5" shows drink 12, while "3000000000" is out of range and
    // nothing happens.
    const std::optional<qint32> id = roundToLong(v);
    if (!id)
        return; // too large for a drink ID: ends without a word
    try {
        // The status text is set before ShowDrink, so it stays even when showing the page throws.
        sbCount->setText(QStringLiteral("Drink ID %1").arg(*id));
        ShowDrink(*id);
    } catch (const std::exception &) {
        // The command line switches end silently.
    }
}

void frmMain::ShowDrinkFromMap(const QString &commandLine)
{
    // The key is everything after the five characters of "/MAP=".
    const QString key = commandLine.mid(5);
    QFile f(DataFolder::file(QStringLiteral("Zestora.map")));
    // A map file that cannot be opened ends the request without a message.
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A map file has a short line per drink; anything far larger is not one,
    // and is not read into memory.
    constexpr qint64 kMaxMapBytes = qint64(64) << 20;
    if (f.size() > kMaxMapBytes)
        return;
    // The file is decoded whole: whether it is UTF-8 or the old code page is
    // a property of the file, not of a line.
    const QString text = CodePage::decode(f.readAll());
    QString match;
    bool found = false;
    // Each line is checked with its trailing carriage return removed, and lines starting with ';'
    // are skipped as comments.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype p = line.lastIndexOf(QLatin1Char(';'));
        // The key is the text after the last ';' and must match exactly, including case. A line
        // ending in ';' has no key and never matches. For example, "Martini;412;MART01" matches
        // the key MART01.
        if (p >= 0 && p < line.size() - 1 && line.mid(p + 1) == key) {
            match = line.toString();
            found = true;
            break;
        }
    }
    f.close();
    if (!found) {
        zp::Dialogs::message(QStringLiteral("Unable to find %1 in the map file.").arg(key), zp::Buttons::OK,
                             QString(), zp::Icon::None, this);
        return;
    }
    // The drink ID is the field between the last two semicolons. For "Martini;412;MART01", p is
    // 11, q is 7, and numberText is mid(8, 3), which is "412". With only one ';', numberText is
    // empty.
    const int p = match.lastIndexOf(QLatin1Char(';'));
    const int q = p > 0 ? match.lastIndexOf(QLatin1Char(';'), p - 1) : -1;
    const QString numberText = q >= 0 ? match.mid(q + 1, p - q - 1) : QString();
    // The field is read through Numbers::leading, not the whole-text test used for /ID=. A value
    // roundToLong refuses ends the request silently.
    const std::optional<qint32> id = roundToLong(Numbers::leading(numberText));
    if (!id)
        return;
    try {
        sbCount->setText(QStringLiteral("Map ID %1").arg(key));
        ShowDrink(*id);
        // Set only after the drink showed. From then on, a click on the logo minimizes the window.
        mStartedFromMap = true;
    } catch (const std::exception &) {
    }
}

void frmMain::closeEvent(QCloseEvent *e)
{
    // Closing the main window ends the program; nothing is asked or saved.
    e->accept();
    // Quitting the application also ends any other open windows.
    QCoreApplication::quit();
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

void frmMain::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    if (isMinimized())
        return;
    // The original measured the outer width, borders included; the window
    // frame here is the desktop's, so the status line ends at the inner edge.
    const double W = twips(width()) + 120;
    pctHeading->setGeometry(0, 0, width(), px(kHeadingHeight));
    ArrangeMenuTitles();
    pnlLogo->move(0, 0);
    const double logo = tw_width(pnlLogo);
    pctSys->move(px(logo), 0);
    // The strips are resized only when there is positive room to the right of the logo; otherwise
    // they keep their last width.
    if (W - logo > 0)
        pctSys->resize(px(W - logo), pctSys->height());
    pctBase->move(px(logo), px(kHeadingHeight - tw_height(pctBase)));
    if (W - logo > 0)
        pctBase->resize(px(W - logo), pctBase->height());
    // The spacer runs from the end of the last title to the window's right edge, at the titles'
    // top and height.
    const ZPanel *last = pnlMenu.last();
    const int spacerLeft = last->x() + last->width();
    pctSpacer->setGeometry(spacerLeft, last->y(), qMax(0, width() - spacerLeft), last->height());

    // sbCount sits at the bottom with its right edge 130 twips left of W, and sbMain starts at the
    // left edge on the same row.
    setTwipGeometry(sbCount, W - 130 - tw_width(sbCount), modZestora::FormInnerHeight(this) - tw_height(sbCount),
                    tw_width(sbCount), tw_height(sbCount));
    sbMain->move(0, sbCount->y());
    // sbMain gets what is left of W after both borders and sbCount.
    const double mainWidth = W - 2 * modZestora::BorderWidthTwips(this) - tw_width(sbCount);
    if (mainWidth > 0)
        sbMain->resize(px(mainWidth), sbMain->height());
    sbCount->raise();

    // The splitter fills the space between the heading and the status line. When that space is not
    // positive, it keeps its previous height.
    const double splitterHeight = tw_top(sbMain) - kHeadingHeight;
    splitter->setGeometry(0, px(kHeadingHeight), width(), splitterHeight > 0 ? px(splitterHeight) : splitter->height());
    if (pnlPopup->isVisible())
        pnlPopup->raise();
}

bool frmMain::eventFilter(QObject *obj, QEvent *e)
{
    // Returning false lets the resize still reach pctList itself.
    if (obj == pctList && e->type() == QEvent::Resize) {
        splitter_Resize();
        return false;
    }
    auto *w = qobject_cast<QWidget *>(obj);
    // Events of other windows, dialogs included, pass through untouched. Keys and clicks are
    // handled here only inside this window.
    if (!w || !w->isWidgetType() || w->window() != this)
        return QWidget::eventFilter(obj, e);
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Every key press in the window goes to Form_KeyDown first. A true result swallows the key
        // before the focused control sees it.
        return Form_KeyDown(k->key(), k->modifiers());
    }
    if (e->type() == QEvent::MouseButtonPress && pnlPopup->isVisible()) {
        // A click anywhere else in the window closes the drop-down; the
        // titles decide for themselves.
        const bool inPopup = w == pnlPopup || pnlPopup->isAncestorOf(w);
        // Clicks on a title are left to pnlMenu_MouseDown, which toggles the menu itself. Closing
        // the menu here as well would make that click open it again.
        const bool onTitle = std::find(pnlMenu.cbegin(), pnlMenu.cend(), w) != pnlMenu.cend();
        if (!inPopup && !onTitle)
            CloseMenu();
    }
    // Moving into the quick search box closes an open menu, whether by click or by keyboard.
    if (e->type() == QEvent::FocusIn && w == txtQuickSearch)
        CloseMenu();
    return QWidget::eventFilter(obj, e);
}

void frmMain::splitter_Resize()
{
    const double pane0Width = tw_width(pctList);
    const double pane0Height = tw_height(pctList);
    pctBrowse->move(0, 0);
    // The browse area takes the list pane's width. ArrangeListPane then sets its height, which the
    // grid's top and height depend on.
    pctBrowse->resize(px(pane0Width), pctBrowse->height());
    ArrangeListPane();
    gridDrinkNames->move(0, px(tw_height(pctBrowse)));
    gridDrinkNames->resize(px(pane0Width), gridDrinkNames->height());
    if (pane0Height - tw_height(pctBrowse) > 0) {
        gridDrinkNames->resize(gridDrinkNames->width(), px(pane0Height - tw_height(pctBrowse)));
        SizeListColumns();
    }
    // The (hidden) cover over the page pane leaves its scroll bar free.
    const double b = twips(splitter->handleWidth());
    const double pane1Width = tw_width(wbMain);
    setTwipGeometry(pnlCover, b + tw_left(wbMain), kHeadingHeight + tw_top(wbMain),
                    qMax(0.0, pane1Width - modZestora::ScrollBarWidthTwips(this) - b), tw_height(wbMain));
    RefreshListPane();
}

void frmMain::ArrangeListPane()
{
    const int v = modZestora::gView;
    const double browseWidth = tw_width(pctBrowse);
    // View 6, View All, shows only the quick search label and box.
    if (v == 6) {
        for (ZPanel *p : std::as_const(pnlListSet))
            p->hide();
        cmbSelect->hide();
        ssoptMarked->hide();
        ssoptUnmarked->hide();
        lblQuickSearch->show();
        txtQuickSearch->show();
        const double boxHeight = tw_height(txtQuickSearch);
        const double labelWidth = tw_width(lblQuickSearch);
        lblQuickSearch->move(px(kMargin), px(kMargin + (boxHeight - tw_height(lblQuickSearch)) / 2));
        txtQuickSearch->move(px(tw_left(lblQuickSearch) + labelWidth + kMargin), px(kMargin));
        // The box is widened only when the label plus 180 twips fit in the pane; otherwise it
        // keeps its width.
        if (labelWidth + 180 < browseWidth)
            txtQuickSearch->resize(px(browseWidth - 180 - labelWidth), txtQuickSearch->height());
        pctBrowse->resize(pctBrowse->width(), px(tw_top(txtQuickSearch) + boxHeight + kMargin));
    } else if (v >= 1 && v <= 3) {
        for (ZPanel *p : std::as_const(pnlListSet))
            p->hide();
        lblQuickSearch->hide();
        txtQuickSearch->hide();
        ssoptMarked->hide();
        ssoptUnmarked->hide();
        cmbSelect->show();
        cmbSelect->move(px(kMargin), px(kMargin));
        if (browseWidth > 120)
            cmbSelect->resize(px(browseWidth - 120), cmbSelect->height());
        pctBrowse->resize(pctBrowse->width(), px(tw_top(cmbSelect) + tw_height(cmbSelect) + kMargin));
    } else if (v == 0 || v == 4 || v == 5) {
        lblQuickSearch->hide();
        txtQuickSearch->hide();
        cmbSelect->hide();
        double y = kMargin;
        if (v == 4) {
            ssoptMarked->move(ssoptMarked->x(), px(kMargin));
            ssoptUnmarked->move(ssoptUnmarked->x(), px(kMargin));
            ssoptMarked->show();
            ssoptUnmarked->show();
            y = tw_height(ssoptMarked) + kMargin;
        } else {
            ssoptMarked->hide();
            ssoptUnmarked->hide();
        }
        double x = kMargin;
        for (ZPanel *p : std::as_const(pnlListSet)) {
            p->show();
            const double w = tw_width(p);
            // A set moves to the next row when it would reach the right margin. At 3000 twips
            // wide, the sets start at x = 60, 495, ... 2235, so six fit in a row and the seventh
            // starts a new one.
            if (browseWidth <= x + w + kMargin) {
                y += tw_height(p) + kMargin;
                x = kMargin;
            }
            p->move(px(x), px(y));
            x += w + kMargin;
        }
        // The browse area ends one set height plus a margin below the last row.
        pctBrowse->resize(pctBrowse->width(), px(y + tw_height(pnlListSet[0]) + kMargin));
    } else {
        // Any other view value leaves the pane as it is.
        return;
    }
    // The grid is placed below the browse area again, because that area's height changes with the
    // view.
    gridDrinkNames->move(0, px(tw_height(pctBrowse)));
    const double pane0Height = tw_height(pctList);
    if (pane0Height - tw_height(pctBrowse) > 0)
        gridDrinkNames->resize(gridDrinkNames->width(), px(pane0Height - tw_height(pctBrowse)));
}

void frmMain::FitToScreen()
{
    // The design size where the screen's free area holds it, otherwise as
    // much of it as fits there, frame included; the smallest size too.
    const QRect area = zp::ScreenFit::freeArea(this);
    const QSize room = zp::ScreenFit::room(this);
    // Narrower than this the titles no longer fit beside the logo's slice.
    const int narrowest = MenuPictures::logoSliceWidth(px(kHeadingHeight))
                          + MenuPictures::titlesWidth(MenuPictures::TitleStyle::Bare);
    // The minimum size is the larger of 9000 twips and what the bare titles need beside the logo's
    // slice, but never more than the room on the screen.
    setMinimumSize(QSize(qMax(px(9000), narrowest), px(6000)).boundedTo(room));
    const QSize size = QSize(px(15000), px(10200)).boundedTo(room);
    resize(size);
    // The window is centred in the free area of the screen.
    move(area.x() + (room.width() - size.width()) / 2, area.y() + (room.height() - size.height()) / 2);
}

void frmMain::ArrangeMenuTitles()
{
    // The titles keep their design places while the heading has room for
    // them. In a narrower window they close up, then leave out their glyphs,
    // and at last the logo leaves out its name, so that every title stays
    // whole inside the window.
    using MenuPictures::TitleStyle;
    const int W = width();
    TitleStyle style = TitleStyle::Full;
    int logo = px(kLogoWidth);
    int titles = MenuPictures::titlesWidth(TitleStyle::Full);
    // Full titles are used only when they fit beside the full logo. Otherwise the titles go bare,
    // and the logo takes what is left, but no less than its slice width and no more than its
    // design width.
    if (W - logo < titles) {
        style = TitleStyle::Bare;
        titles = MenuPictures::titlesWidth(TitleStyle::Bare);
        logo = qBound(MenuPictures::logoSliceWidth(px(kHeadingHeight)), W - titles, logo);
    }
    // The slack is shared out: up to kTitleGap goes between titles, the six gaps are taken from
    // it, and the margin before the first title comes from what remains. With 100 pixels of slack
    // at 15 twips per pixel, the gap is 2 and the margin is min(4, 100 - 12) = 4.
    const int slack = qMax(0, W - logo - titles);
    const int gap = qMin(px(kTitleGap), slack / 7);
    const int margin = qMin(px(kMargin), slack - 6 * gap);

    // The pictures are rebuilt only when the style or the logo width changed, since each build is
    // made for one size.
    if (style != mTitleStyle || logo != mLogoWidth) {
        mTitleStyle = style;
        mLogoWidth = logo;
        // Nothing is drawn before the colours are known.
        if (!ilToolbar.isEmpty())
            DrawHeadingPictures();
    }
    pnlLogo->resize(mLogoWidth, px(kHeadingHeight));
    int x = logo + margin;
    for (int i = 0; i < 7; ++i) {
        ZPanel *p = pnlMenu[i];
        const int w = MenuPictures::titleSize(i, style).width();
        p->setGeometry(x, p->y(), w, p->height());
        x += w + gap;
    }
}

void frmMain::DrawHeadingPictures()
{
    const QColor back = modZestora::ResolveColor(modZestora::gBackgroundColor);
    const QColor text = modZestora::ResolveColor(modZestora::gTextColor);
    const QColor high = modZestora::ResolveColor(modZestora::gHighlightColor);
    // The pictures are built at the screen's pixel ratio so they stay sharp on high-density
    // screens.
    const qreal dpr = devicePixelRatioF();
    ilToolbar = MenuPictures::buildToolbar(text, high, back, dpr, mTitleStyle);
    pnlLogo->setPixmap(MenuPictures::buildLogo(QSize(mLogoWidth, px(kHeadingHeight)), text, back, dpr));
    pnlLogo->resize(mLogoWidth, px(kHeadingHeight));
    // The remembered picture of each title is applied again, because ilToolbar was just replaced.
    for (int i = 0; i < 7; ++i)
        setTitlePicture(i, mTitlePicture[i]);
}

void frmMain::SizeListColumns()
{
    // Only the name shows; the ID column has no width.
    gridDrinkNames->setColumnHidden(0, true);
    // The name column takes the whole viewport width.
    gridDrinkNames->setColumnWidth(1, gridDrinkNames->viewport()->width());
}

void frmMain::RefreshListPane()
{
    pctBrowse->update();
    gridDrinkNames->viewport()->update();
}

void frmMain::ApplyMainColors()
{
    modZestora::ApplyColorScheme(this);
    const QColor back = modZestora::ResolveColor(modZestora::gBackgroundColor);
    const QColor text = modZestora::ResolveColor(modZestora::gTextColor);
    const QColor high = modZestora::ResolveColor(modZestora::gHighlightColor);
    for (QWidget *w : {static_cast<QWidget *>(pctSys), static_cast<QWidget *>(pctBase),
                       static_cast<QWidget *>(pctSpacer), static_cast<QWidget *>(pnlLogo), pctHeading}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, back);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    DrawHeadingPictures();
    // Each title has three pictures in ilToolbar: title i uses 3i+1 plain, 3i+2 while its menu is
    // open and 3i+3 under the pointer. The open menu's title keeps its open picture through a
    // change of colours.
    for (int i = 0; i < 7; ++i)
        setTitlePicture(i, (mOpenMenu == i && pnlPopup->isVisible()) ? 3 * i + 2 : 3 * i + 1);
    for (ZPanel *p : std::as_const(pnlPopupItem))
        p->setColors(back, text);
    // The selected set keeps its look through a change of colours.
    if (mListSet >= 0 && mListSet < pnlListSet.size()) {
        pnlListSet[mListSet]->setColors(high, modZestora::ResolveColor(modZestora::GridSelectedTextColor()));
        pnlListSet[mListSet]->setBold(true);
    }
}

// ---------------------------------------------------------------------------
// The list and its views
// ---------------------------------------------------------------------------

int frmMain::currentRow() const
{
    // Returns -1 for an empty list and row 0 when the grid has no current index.
    if (dcDrinks->Rows() == 0)
        return -1;
    const int r = gridDrinkNames->currentIndex().row();
    return r >= 0 ? r : 0;
}

qint32 frmMain::currentDrinkID() const { return dcDrinks->drinkId(currentRow()); }

void frmMain::ReplaceList(const QString &sql, const QVariantList &params, int keepRow)
{
    // The query is remembered before the load, so it is kept even when the load fails.
    mListSQL = sql;
    mListParams = params;
    // mLoadingList is set while the model reloads and the current index moves, and it is cleared
    // before a failure is rethrown so the grid does not stay deaf to row changes.
    mLoadingList = true;
    try {
        dcDrinks->load(sql, params);
    } catch (...) {
        mLoadingList = false;
        throw;
    }
    gridDrinkNames->setColumnHidden(0, true);
    if (dcDrinks->Rows() > 0) {
        // keepRow is clamped to the new list. In a list of 5 rows, keepRow 7 lands on row 4, so
        // deleting the last drink lands on the new last one.
        const int row = qBound(0, keepRow, dcDrinks->Rows() - 1);
        gridDrinkNames->setCurrentIndex(dcDrinks->index(row, 1));
        gridDrinkNames->scrollTo(dcDrinks->index(row, 1));
    }
    mLoadingList = false;
    // The count follows every new list, also where the page stays as it is.
    ShowListPosition();
}

QString frmMain::QuickSearchSQL(QVariantList *params) const
{
    // While a search is active, the quick search filters only the search results.
    const QString table = mSearchActive ? QStringLiteral("SearchResults") : QStringLiteral("Drinks");
    params->clear();
    // An empty box lists the whole table.
    if (mQuickText.isEmpty())
        return QStringLiteral("SELECT ID, Name FROM %1 ORDER BY Name").arg(table);
    // The typed text is a bound value: quotes in it are just characters,
    // and its wildcards keep the meaning they have in every name search.
    const QString pattern = mQuickText + QLatin1Char('*');
    // A pattern whose GLOB form is longer than kMaxPatternBytes gives an empty list through WHERE
    // 0, instead of a statement SQLite would refuse.
    if (jetLikeToGlob(pattern).toUtf8().size() > kMaxPatternBytes)
        return QStringLiteral("SELECT ID, Name FROM %1 WHERE 0 ORDER BY Name").arg(table);
    // jetLikeMatch adds its bound values to params and returns the test on the Name column.
    const QString test = jetLikeMatch(QStringLiteral("Name"), pattern, *params);
    return QStringLiteral("SELECT ID, Name FROM %1 WHERE %2 ORDER BY Name").arg(table, test);
}

void frmMain::ListAgain(int keepRow)
{
    const int v = modZestora::gView;
    // The mark filter applies only in view 4.
    const bool marked = v == 4 ? ssoptMarked->isChecked() : false;
    qint32 choice = mListSet;
    // In views 1 to 3, the choice is the combo's item data, and with no item chosen nothing is
    // listed again.
    if (v >= 1 && v <= 3) {
        if (cmbSelect->currentIndex() < 0)
            return;
        choice = cmbSelect->currentData().toInt();
    }
    if (v == 6 && !mQuickText.isEmpty()) {
        // The list keeps following the quick search box.
        QVariantList params;
        const QString sql = QuickSearchSQL(&params);
        ReplaceList(sql, params, keepRow);
        return;
    }
    ReplaceList(modZestora::BuildViewSQL(v, choice, mSearchActive, marked), {}, keepRow);
}

void frmMain::pnlListSet_Click(int index)
{
    Guarded([&] {
        const QColor back = modZestora::ResolveColor(modZestora::gBackgroundColor);
        const QColor text = modZestora::ResolveColor(modZestora::gTextColor);
        // The previous set goes back to plain colours before the new one is highlighted.
        if (mListSet >= 0 && mListSet < pnlListSet.size()) {
            pnlListSet[mListSet]->setColors(back, text);
            pnlListSet[mListSet]->setBold(false);
        }
        mListSet = static_cast<qint16>(index);
        pnlListSet[index]->setColors(modZestora::ResolveColor(modZestora::gHighlightColor),
                                     modZestora::ResolveColor(modZestora::GridSelectedTextColor()));
        pnlListSet[index]->setBold(true);
        const bool marked = modZestora::gView == 4 ? ssoptMarked->isChecked() : false;
        ReplaceList(modZestora::BuildViewSQL(modZestora::gView, index, mSearchActive, marked));
        ShowCurrentDrink();
        SizeListColumns();
    });
}

void frmMain::pnlListSet_MouseEnter(int index)
{
    // The selected set keeps its highlight while the pointer passes over it.
    if (index == mListSet)
        return;
    pnlListSet[index]->setColors(modZestora::ResolveColor(modZestora::gAccentColor),
                                 modZestora::ResolveColor(modZestora::gTextColor));
    pnlListSet[index]->setBold(true);
}

void frmMain::pnlListSet_MouseExit(int index)
{
    if (index == mListSet)
        return;
    pnlListSet[index]->setColors(modZestora::ResolveColor(modZestora::gBackgroundColor),
                                 modZestora::ResolveColor(modZestora::gTextColor));
    pnlListSet[index]->setBold(false);
}

void frmMain::cmbSelect_Click()
{
    CloseMenu();
    if (cmbSelect->currentIndex() < 0)
        return;
    Guarded([&] {
        // Views 1 to 3 have no mark filter, so marked is always false here.
        ReplaceList(modZestora::BuildViewSQL(modZestora::gView, cmbSelect->currentData().toInt(), mSearchActive, false));
        RefreshListPane();
        ShowCurrentDrink();
    });
}

void frmMain::ssoptMarked_Click()
{
    CloseMenu();
    Guarded([&] {
        ReplaceList(modZestora::BuildViewSQL(modZestora::gView, mListSet, mSearchActive, ssoptMarked->isChecked()));
        ShowCurrentDrink();
    });
}

// Both options run the same query, which reads ssoptMarked. That option is unchecked once the
// other one is chosen.
void frmMain::ssoptUnmarked_Click() { ssoptMarked_Click(); }

void frmMain::gridDrinkNames_RowColChange()
{
    // Row changes made by ReplaceList itself are ignored, because its callers show the page
    // themselves.
    if (mLoadingList)
        return;
    CloseMenu();
    Guarded([&] { ShowCurrentDrink(); });
}

void frmMain::txtQuickSearch_Change()
{
    CloseMenu();
    // The text is stored now, and the timer's query reads mQuickText when it fires.
    mQuickText = txtQuickSearch->text();
    // Fast typing runs one query for several characters.
    if (!timerQS->isActive())
        timerQS->start();
}

void frmMain::timerQS_Timer()
{
    timerQS->stop();
    if (modZestora::gView != 6)
        return; // the view changed while the timer ran
    Guarded([&] {
        QVariantList params;
        const QString sql = QuickSearchSQL(&params);
        ReplaceList(sql, params);
        ShowCurrentDrink();
    });
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

void frmMain::ShowListPosition()
{
    const int rows = dcDrinks->Rows();
    // The position is one-based, as in "Drink 3 of 40", and the text is empty for an empty list.
    sbCount->setText(rows > 0 ? QStringLiteral("Drink %1 of %2").arg(currentRow() + 1).arg(rows) : QString());
}

void frmMain::ShowCurrentDrink()
{
    ShowListPosition();
    // An empty list asks DrinkPage for drink 0.
    ShowDrink(dcDrinks->Rows() > 0 ? dcDrinks->drinkId(currentRow()) : 0);
}

void frmMain::ShowDrink(qint32 drinkId)
{
    // Nothing is shown before Form_Load has created the facade.
    if (!DrinkPage::HaveFacade())
        return;
    const QString page = DrinkPage::Html(drinkId);
    const QString path = pageFilePath();
    // The byte order mark settles the encoding for the view: an old
    // template's own charset declaration must not make it read the UTF-8
    // page as another code page. The page is made again for every drink
    // shown, so it need not wait for the disk.
    QString why;
    if (!FileReplacer::write(path, "\xEF\xBB\xBF" + page.toUtf8() + "\r\n", &why, FileReplacer::Sync::Skip))
        throw ZError(kObjectErrorBase + 3100, QStringLiteral("The page file %1 could not be written: %2").arg(path, why));
    // mShownDrinkID changes only after the page file was written. A thrown ZError leaves the
    // previous drink recorded.
    mShownDrinkID = drinkId;
    wbMain->Navigate(path);
}

// ---------------------------------------------------------------------------
// The menu bar
// ---------------------------------------------------------------------------

void frmMain::setTitlePicture(int title, int picture)
{
    // The picture number is remembered even while ilToolbar is still empty, so DrawHeadingPictures
    // can apply it later. Numbers outside 1 to the list size only change the record.
    mTitlePicture[title] = picture;
    if (picture >= 1 && picture <= ilToolbar.size())
        pnlMenu[title]->setPixmap(ilToolbar[picture - 1]);
}

void frmMain::ShowMenu(int i)
{
    // CloseMenu resets every title to its plain picture before this title is set open.
    CloseMenu();
    mOpenMenu = i;
    setTitlePicture(i, 3 * i + 2);
    // Item 0 is reused, so the bold mark a View menu gave it is cleared first.
    pnlPopupItem[0]->setBold(false);
    // The items of the last menu go. When the pointer moved straight from
    // one of them onto this title, the toolkit still holds that item until
    // this enter handler has returned: take them out of the window now and
    // delete them once the event is done.
    while (pnlPopupItem.size() > 1) {
        ZPanel *old = pnlPopupItem.takeLast();
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    // mMenuItemCount counts the items filled so far: AddMenuItem reuses item 0 for the first one
    // and creates the rest.
    mMenuItemCount = 0;

    switch (i) {
    case 0:
        AddMenuItem(QStringLiteral("Drink Import..."), 1, false);
        AddMenuItem(QStringLiteral("Updates Online..."), 7, false);
        // An empty caption with command -1 makes a separator.
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Drink Export..."), 2, false);
        AddMenuItem(QStringLiteral("Export to Maitre'D..."), 3, false);
        AddMenuItem(QStringLiteral("Export to XML..."), 8, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Print Drinks (Ctrl-P)"), 4, false);
        AddMenuItem(QStringLiteral("Print Marked Drinks..."), 5, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Exit"), 6, false);
        break;
    case 1:
        AddMenuItem(QStringLiteral("Add (Ctrl-A)..."), 101, false);
        AddMenuItem(QStringLiteral("Edit (Ctrl-E)..."), 102, false);
        AddMenuItem(QStringLiteral("Copy Current Drink"), 103, false);
        AddMenuItem(QStringLiteral("Delete (Ctrl-D)"), 104, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Copy to Clipboard (Ctrl-C)"), 105, false);
        AddMenuItem(QStringLiteral("Append to Clipboard (Ctrl-X)"), 106, false);
        break;
    case 2: {
        const int v = modZestora::gView;
        // The View menu shows the current view in bold.
        AddMenuItem(QStringLiteral("By Name"), 201, v == 0);
        AddMenuItem(QStringLiteral("By Liquor"), 202, v == 1);
        AddMenuItem(QStringLiteral("By Glassware"), 203, v == 2);
        AddMenuItem(QStringLiteral("By Category"), 204, v == 3);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("View Marked"), 205, v == 4);
        AddMenuItem(QStringLiteral("Liquor Cabinet View"), 206, v == 5);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("View All (Ctrl-V)"), 207, v == 6);
        break;
    }
    case 3:
        AddMenuItem(QStringLiteral("By Name..."), 301, false);
        AddMenuItem(QStringLiteral("By Ingredient..."), 302, false);
        AddMenuItem(QStringLiteral("By Recipe..."), 303, false);
        AddMenuItem(QStringLiteral("By Glass..."), 304, false);
        AddMenuItem(QStringLiteral("By Category..."), 305, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Advanced Search (Ctrl-S)..."), 306, false);
        AddMenuItem(QStringLiteral("Find Similar Drinks..."), 307, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Clear Search (Show All)"), 308, false);
        break;
    case 4: {
        // The mark of the drink on the page, which the first item acts on.
        bool marked = false;
        if (mShownDrinkID > 0) {
            try {
                marked = fromDbBool(markOf(mShownDrinkID));
            } catch (const std::exception &) {
            }
        }
        AddMenuItem(marked ? QStringLiteral("Unmark Drink (Ctrl-M)") : QStringLiteral("Mark Drink (Ctrl-M)"), 401, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Mark All in Current List"), 402, false);
        AddMenuItem(QStringLiteral("Unmark All"), 403, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Convert to Category..."), 404, false);
        break;
    }
    case 5:
        AddMenuItem(QStringLiteral("Liquor Cabinet..."), 501, false);
        AddMenuItem(QStringLiteral("Shopping List..."), 502, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Edit Ingredients..."), 503, false);
        AddMenuItem(QStringLiteral("Ingredient Categories..."), 504, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Drink Prices..."), 505, false);
        AddMenuItem(QStringLiteral("Drink Categories..."), 506, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Unit Conversions..."), 507, false);
        AddMenuItem(QStringLiteral("Templates..."), 510, false);
        AddMenuItem(QStringLiteral("Options..."), 508, false);
        AddMenuItem(QStringLiteral("Colors..."), 509, false);
        break;
    default:
        AddMenuItem(QStringLiteral("Contents (F1)..."), 601, false);
        AddMenuItem(QStringLiteral("Search..."), 602, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("Beer Guide..."), 603, false);
        AddMenuItem(QStringLiteral("Liquor Glossary..."), 604, false);
        AddMenuItem(QString(), -1, false);
        AddMenuItem(QStringLiteral("About Zestora..."), 605, false);
        break;
    }

    // Lay the items out one under the other.
    const ZPanel *first = pnlPopupItem[0];
    const double itemLeft = tw_left(first);
    for (int k = 0; k < pnlPopupItem.size(); ++k) {
        ZPanel *item = pnlPopupItem[k];
        double h = kItemHeight;
        // A separator is two bevels, 90 twips, high and drawn as a sunken line.
        if (item->command == -1) {
            item->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            h = 2 * kItemBevel;
        } else {
            item->setFrameStyle(QFrame::NoFrame);
        }
        // Each item starts where the previous one ends, and the first one at kItemTop.
        const double top = k == 0 ? kItemTop : tw_top(pnlPopupItem[k - 1]) + tw_height(pnlPopupItem[k - 1]);
        setTwipGeometry(item, itemLeft, top, tw_width(item), h);
        item->show();
    }
    // The widest caption, as wide as its item needs to show it.
    int textWidth = 0;
    for (const ZPanel *item : std::as_const(pnlPopupItem)) {
        const int w = QFontMetrics(item->font()).horizontalAdvance(item->text());
        const QMargins m = item->contentsMargins();
        // The width an item needs counts its caption, both side margins and the frame on both
        // sides.
        textWidth = qMax(textWidth, w + m.left() + m.right() + 2 * item->frameWidth());
    }
    const ZPanel *title = pnlMenu[i];
    const ZPanel *lastItem = pnlPopupItem.last();
    // The drop-down is 60 twips taller than its last item's bottom and 120 twips wider than the
    // widest item.
    const double popupHeight = tw_top(lastItem) + tw_height(lastItem) + 60;
    const double popupWidth = twips(textWidth) + 120;
    // A drop-down that would pass the window's right edge moves left.
    double left = twips(title->x());
    // For example, a title at 14000 twips in a 15000-twip window with a 2500-twip drop-down gives
    // a left edge of 12500. The left edge is never below 0.
    left = qMin(left, twips(width()) - popupWidth);
    left = qMax(0.0, left);
    setTwipGeometry(pnlPopup, left, twips(title->y()) + twips(title->height()), popupWidth, popupHeight);
    const QColor back = modZestora::ResolveColor(modZestora::gBackgroundColor);
    const QColor text = modZestora::ResolveColor(modZestora::gTextColor);
    for (ZPanel *item : std::as_const(pnlPopupItem)) {
        // Every item is stretched to the drop-down's width, less its left offset and 60 twips.
        item->resize(px(popupWidth - tw_left(item) - 60), item->height());
        item->setColors(back, text);
    }
    pnlPopup->show();
    pnlPopup->raise();
}

void frmMain::AddMenuItem(const QString &caption, int command, bool bold)
{
    // A new item copies item 0's font, margins and geometry, and ShowMenu places it afterwards.
    if (mMenuItemCount >= pnlPopupItem.size()) {
        const ZPanel *first = pnlPopupItem[0];
        auto *item = new ZPanel(pnlPopup);
        item->setObjectName(QStringLiteral("pnlPopupItem"));
        item->index = mMenuItemCount;
        item->setFont(first->font());
        item->setContentsMargins(first->contentsMargins());
        item->setGeometry(first->geometry());
        connect(item, &ZPanel::clicked, this, &frmMain::pnlPopupItem_Click);
        connect(item, &ZPanel::entered, this, &frmMain::pnlPopupItem_MouseEnter);
        connect(item, &ZPanel::left, this, &frmMain::pnlPopupItem_MouseExit);
        pnlPopupItem << item;
    }
    ZPanel *item = pnlPopupItem[mMenuItemCount];
    item->setText(caption);
    item->command = command;
    item->setBold(bold);
    ++mMenuItemCount;
}

void frmMain::CloseMenu()
{
    if (!pnlPopup->isVisible())
        return;
    pnlPopup->hide();
    mOpenMenu = -1;
    for (int i = 0; i < 7; ++i)
        setTitlePicture(i, 3 * i + 1);
}

void frmMain::pnlMenu_MouseDown(int index)
{
    // A press on any title closes an open menu and otherwise opens this one, so a title works as a
    // toggle.
    if (pnlPopup->isVisible())
        CloseMenu();
    else
        ShowMenu(index);
}

void frmMain::pnlMenu_MouseEnter(int index)
{
    // While a menu is open, moving onto another title opens that title's menu. Otherwise the title
    // shows its hover picture.
    if (pnlPopup->isVisible())
        ShowMenu(index);
    else
        setTitlePicture(index, 3 * index + 3);
    sbMain->setText(QString::fromLatin1(kMenuDescriptions[index]));
}

void frmMain::pnlMenu_MouseExit(int index)
{
    // The open menu's title keeps its open picture when the pointer leaves it.
    if (!pnlPopup->isVisible())
        setTitlePicture(index, 3 * index + 1);
    sbMain->setText(QString());
}

void frmMain::pnlPopupItem_Click(int index)
{
    // Separators and out-of-range indexes do nothing, and the menu stays open.
    if (index < 0 || index >= pnlPopupItem.size())
        return;
    const int command = pnlPopupItem[index]->command;
    if (command <= 0)
        return;
    // The menu closes before the command runs, so a dialog never opens over it.
    CloseMenu();
    DoCommand(static_cast<qint16>(command));
}

void frmMain::pnlPopupItem_MouseEnter(int index)
{
    if (index >= 0 && index < pnlPopupItem.size())
        pnlPopupItem[index]->setColors(modZestora::ResolveColor(modZestora::gAccentColor),
                                       modZestora::ResolveColor(modZestora::gTextColor));
}

void frmMain::pnlPopupItem_MouseExit(int index)
{
    if (index >= 0 && index < pnlPopupItem.size())
        pnlPopupItem[index]->setColors(modZestora::ResolveColor(modZestora::gBackgroundColor),
                                       modZestora::ResolveColor(modZestora::gTextColor));
}

void frmMain::pnlLogo_Click()
{
    CloseMenu();
    if (mStartedFromMap)
        showMinimized();
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

bool frmMain::Form_KeyDown(int key, Qt::KeyboardModifiers shift)
{
    // The keypad flag is dropped, so Ctrl with a keypad key is tested like plain Ctrl.
    shift &= ~Qt::KeypadModifier;
    // A modifier key pressed alone counts as held: platforms differ in
    // whether its own press carries its flag.
    switch (key) {
    case Qt::Key_Control: shift |= Qt::ControlModifier; break;
    case Qt::Key_Shift: shift |= Qt::ShiftModifier; break;
    case Qt::Key_Alt: shift |= Qt::AltModifier; break;
    case Qt::Key_Meta: shift |= Qt::MetaModifier; break;
    default: break;
    }
    // Only Ctrl held alone counts: Ctrl+Shift+C is not Copy and goes on to the focused control.
    if (shift == Qt::ControlModifier) {
        qint16 command = 0;
        switch (key) {
        case Qt::Key_C: command = 105; break;
        case Qt::Key_X: command = 106; break;
        case Qt::Key_P: command = 4; break;
        case Qt::Key_A: command = 101; break;
        case Qt::Key_E: command = 102; break;
        case Qt::Key_D: command = 104; break;
        case Qt::Key_V: command = 207; break;
        case Qt::Key_S: command = 306; break;
        case Qt::Key_M: command = 401; break;
        // Other Ctrl keys are left to the focused control.
        default: return false;
        }
        // The window's keys win over the focused control's own Ctrl keys.
        DoCommand(command);
        return true;
    }
    // Any other key hides the drop-down but is not consumed.
    if (pnlPopup->isVisible())
        pnlPopup->hide();
    if (key == Qt::Key_F1 && shift == Qt::NoModifier) {
        DoCommand(601);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The command dispatcher
// ---------------------------------------------------------------------------

void frmMain::DoCommand(qint16 command)
{
    // mCommandDepth counts nested commands, since a dialog can run another command through
    // host.doCommand. Waiting command lines are scheduled through a zero timer only after the
    // outermost command returns.
    ++mCommandDepth;
    Guarded([&] { runCommand(command); });
    --mCommandDepth;
    // After Exit the list pane is not refreshed.
    if (command != 6)
        RefreshListPane();
    if (mCommandDepth == 0 && !mPendingCommandLines.isEmpty())
        QTimer::singleShot(0, this, &frmMain::runPendingCommandLines);
}

void frmMain::runCommand(qint16 command)
{
    // The commands that open a dialog, and what the window refreshes after
    // each, are kept together in DialogCommands.
    if (DialogCommands::IsDialogCommand(command)) {
        // The host gives DialogCommands the callbacks it uses on this window.
        DialogCommandHost host;
        host.parent = this;
        host.listRows = [this] { return dcDrinks->Rows(); };
        host.listCurrentDrinkID = [this] { return currentDrinkID(); };
        host.showCurrentDrink = [this] { ShowCurrentDrink(); };
        host.listAgain = [this](bool keepCurrentDrink) {
            // The drink is remembered before the list reloads, so it can be found again
            // afterwards.
            const qint32 id = dcDrinks->Rows() > 0 ? currentDrinkID() : 0;
            ListAgain();
            if (!keepCurrentDrink)
                return;
            for (int r = 0; id != 0 && r < dcDrinks->Rows(); ++r) {
                if (dcDrinks->drinkId(r) == id) {
                    // mLoadingList keeps this move from showing the page through the row signal,
                    // and the page is shown below only if it differs.
                    mLoadingList = true;
                    gridDrinkNames->setCurrentIndex(dcDrinks->index(r, 1));
                    gridDrinkNames->scrollTo(dcDrinks->index(r, 1));
                    mLoadingList = false;
                    ShowListPosition();
                    break;
                }
            }
            // The list starts at its first row when that drink has left it
            // (or it had none); the page then follows, so that the page is
            // the drink the status line counts and Ctrl+M marks.
            if ((dcDrinks->Rows() > 0 ? currentDrinkID() : 0) != mShownDrinkID)
                ShowCurrentDrink();
        };
        host.setSearchActive = [this](bool on) { mSearchActive = on; };
        host.applyMainColors = [this] { ApplyMainColors(); };
        host.doCommand = [this](qint16 c) { DoCommand(c); };
        DialogCommands::Run(command, host);
        return;
    }
    // The rest act on the window itself.
    switch (command) {
    case 6: close(); break;
    case 104: DeleteCurrentDrink(); break;
    case 105: CopyToClipboard(false); break;
    case 106: CopyToClipboard(true); break;
    case 201:
    case 202:
    case 203:
    case 204:
    case 205:
    case 206:
    case 207: ViewCommand(command); break;
    // Clearing the search lists the view again from Drinks.
    case 308:
        mSearchActive = false;
        ListAgain();
        ShowCurrentDrink();
        break;
    case 401: MarkShownDrink(); break;
    case 402: MarkAll(true); break;
    case 403: MarkAll(false); break;
    case 601: OpenHelpDocument(QStringLiteral("Help/index.html"), QStringLiteral("user guide")); break;
    case 602: modZestora::ShowHelpSearch(); break;
    case 603: OpenHelpDocument(QStringLiteral("Help/beerguide.html"), QStringLiteral("beer guide")); break;
    case 604: OpenHelpDocument(QStringLiteral("Help/glossary.html"), QStringLiteral("liquor glossary")); break;
    default: break;
    }
}

void frmMain::ViewCommand(qint16 command)
{
    // Commands 201 to 207 map to views 0 to 6: 201 is By Name (view 0) and 207 is View All (view
    // 6).
    const qint32 v = command - 201;
    modZestora::gView = v;
    modZestora::SaveLastView();
    if (v >= 1 && v <= 3) {
        modZestora::FillSelector(v, cmbSelect);
        ArrangeListPane();
        // When index 0 is already current, setting it again would emit no signal, so
        // cmbSelect_Click is called directly. Otherwise the index change runs it.
        if (cmbSelect->count() > 0) {
            if (cmbSelect->currentIndex() == 0)
                cmbSelect_Click();
            else
                cmbSelect->setCurrentIndex(0);
        }
        SizeListColumns();
        return;
    }
    ArrangeListPane();
    switch (v) {
    case 0:
    // Views 0 and 5 start at letter set 0, the digits.
    case 5: pnlListSet_Click(0); break;
    case 4:
        ssoptMarked->setChecked(true);
        pnlListSet_Click(0);
        break;
    default: {
        // View All lists everything, and the quick search box is emptied without its signal.
        ReplaceList(modZestora::BuildViewSQL(6, mListSet, mSearchActive, false));
        SizeListColumns();
        {
            // Emptying the box lists everything already; no second query.
            const QSignalBlocker block(txtQuickSearch);
            txtQuickSearch->clear();
        }
        mQuickText.clear();
        timerQS->stop();
        ShowCurrentDrink();
        return;
    }
    }
    SizeListColumns();
}

void frmMain::DeleteCurrentDrink()
{
    if (dcDrinks->Rows() == 0)
        return;
    const int row = currentRow();
    const qint32 id = dcDrinks->drinkId(row);
    const QString name = dcDrinks->drinkName(row);
    const zp::Answer a = zp::Dialogs::message(
        QStringLiteral("Are you sure you want to delete \"%1\"?\r\nThis cannot be undone.").arg(name),
        zp::Buttons::YesNoCancel, QStringLiteral("Delete Drink"), zp::Icon::Critical, this);
    // Only Yes deletes; No and Cancel both leave the drink in place.
    if (a != zp::Answer::Yes)
        return;
    {
        // The drink goes whole or not at all.
        Transaction t;
        sqlExec(QStringLiteral("DELETE FROM DrinkTypeRel WHERE DrinkID = ?"), {id});
        sqlExec(QStringLiteral("DELETE FROM DrinkRel WHERE DrinkID = ?"), {id});
        sqlExec(QStringLiteral("DELETE FROM Drinks WHERE ID = ?"), {id});
        sqlExec(QStringLiteral("DELETE FROM SearchResults WHERE ID = ?"), {id});
        t.commit();
    }
    // The list keeps its place: the drink after the deleted one is current.
    ListAgain(row);
    ShowCurrentDrink();
}

void frmMain::CopyToClipboard(bool append)
{
    QClipboard *cb = QGuiApplication::clipboard();
    // Appending first reads the clipboard's text, and that text is written back with the drink's
    // text after it.
    const QString before = append ? cb->text() : QString();
    qint32 id = 0;
    if (dcDrinks->Rows() > 0)
        id = currentDrinkID();
    else
        sbCount->setText(QString());
    const QString text = id != 0 ? DrinkPage::PlainText(id) : QString();
    cb->clear();
    cb->setText(before + text);
}

void frmMain::MarkShownDrink()
{
    // The drink on the page, whatever printing or export did to the
    // current-drink object since.
    if (mShownDrinkID > 0) {
        // The mark is flipped from its stored value. A drink that no longer exists gives Null, and
        // nothing is changed.
        const QVariant mark = markOf(mShownDrinkID);
        if (!mark.isNull())
            DrinkPage::SetMark(!fromDbBool(mark), mShownDrinkID);
    }
    // The status line and the page follow the list's current row again:
    // after a command line showed a drink of its own, the next mark then
    // acts on the drink the list shows.
    ShowCurrentDrink();
}

void frmMain::MarkAll(bool mark)
{
    // An empty list marks nothing and leaves the page as it is.
    if (dcDrinks->Rows() == 0)
        return;
    {
        const BusyPointer busy;
        // Only the drinks listed, all of them or none. When every one of them
        // has the mark already, reading tells and no write lock is taken.
        const int n = dcDrinks->Rows();
        // someDiffers reports whether any listed drink's Marked value differs from the target. It
        // returns on the first row found, so one differing drink in a thousand is enough to start
        // the write.
        const auto someDiffers = [&] {
            for (int r = 0; r < n; ++r)
                if (sqlScalar(QStringLiteral("SELECT 1 FROM Drinks WHERE ID = ? AND Marked IS NOT ?"),
                              {dcDrinks->drinkId(r), dbBool(mark)})
                        .isValid())
                    return true;
            return false;
        };
        Database::readThenWrite(someDiffers, [&] {
            QSqlQuery q(Database::db());
            if (!q.prepare(QStringLiteral("UPDATE Drinks SET Marked = ? WHERE ID = ?")))
                throw DbError(q.lastError().text());
            // One prepared statement is bound and run for each listed drink, and the first failing
            // row throws DbError.
            for (int r = 0; r < n; ++r) {
                q.bindValue(0, dbBool(mark));
                q.bindValue(1, dcDrinks->drinkId(r));
                if (!q.exec())
                    throw DbError(q.lastError().text());
            }
        });
    }
    // The page is shown again once the busy pointer has ended, so the page reflects the new mark.
    ShowCurrentDrink();
}

void frmMain::OpenHelpDocument(const QString &relativePath, const QString &what)
{
    const QString path = DataFolder::file(relativePath);
    // A missing file is reported with its full path, and nothing is opened.
    if (!QFile::exists(path)) {
        zp::Dialogs::message(QStringLiteral("The %1 is not installed.  The file %2 is missing.").arg(what, path),
                             zp::Buttons::OK, QString(), zp::Icon::Information, this);
        return;
    }
    if (!zp::openDocument(path))
        zp::Dialogs::message(QStringLiteral("The %1 could not be opened.").arg(what), zp::Buttons::OK, QString(),
                             zp::Icon::Information, this);
}
