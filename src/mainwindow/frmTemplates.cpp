/*
 * Builds the template chooser. Form_Load remembers the name of the template in use, scans the data
 * folder's Templates tree depth first into mTemplates, then adds one list item per record, storing
 * the record's index in Qt::UserRole. Selecting an item reads that index back to show the record's
 * path and description. Select saves the path and its folder to the settings and the current-drink
 * object, then unloads. AddTemplate raises mTemplateCount for each record it appends, so the count
 * stays one below the size of mTemplates; mScanned and mDepth bound the recursive scan.
 */
#include "frmTemplates.h"
#include "CodePage.h"
#include "ui_frmTemplates.h"

#include "BusyPointer.h"
#include "CDrinkFacade.h"
#include "CLocalConfig.h"
#include "ColorScheme.h"
#include "DataFolder.h"
#include "DialogCommands.h"
#include "Dialogs.h"
#include "modZestora.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace modZestora;

namespace {
class TemplateItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // Names are compared without regard to case, and only names that differ in case alone fall
    // back to the case-sensitive order: "Apple" and "apple" compare equal at first, then "Apple"
    // comes first because 'A' sorts before 'a'.
    bool operator<(const QListWidgetItem &other) const override
    {
        const int c = text().compare(other.text(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text() < other.text();
    }
};

// A template is a small HTML file; reading stops here so that a stray huge
// file in the folder cannot stall the dialog.
constexpr qint64 kMaxTemplateBytes = 8 * 1024 * 1024;
// Deeper than any sensible folder tree.
constexpr int kMaxDepth = 32;

// The search matches this exact attribute order and quoting, ignoring only letter case, so a
// description element written any other way yields no description.
const QLatin1String kDescMarker("<meta name=\"description\" content=\"");
const QLatin1String kDescEnd("\">");

} // namespace

frmTemplates::frmTemplates(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmTemplates>())
{
    m_ui->setupUi(this);
    connect(m_ui->lstTemplates, &QListWidget::itemSelectionChanged, this, &frmTemplates::lstTemplates_Click);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmTemplates::cmdSave_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmTemplates::cmdCancel_Click);
    Form_Load();
}

frmTemplates::~frmTemplates() = default;

void frmTemplates::Form_Load()
{
    QString current;
    // With no current-drink object, or no template path set, current stays empty.
    if (gFacade && !gFacade->currentHTMLTemplatePath().isEmpty())
        current = TemplateNameOf(gFacade->currentHTMLTemplatePath());
    // Reset to -1 so that the loop below, which runs up to mTemplateCount inclusive, covers
    // exactly the records the scan appends.
    mTemplateCount = -1;
    ApplyColorScheme(this);
    ScanTemplateFolder(DataFolder::file(QStringLiteral("Templates")), true);
    for (int i = 0; i <= mTemplateCount; ++i) {
        auto *item = new TemplateItem(mTemplates.at(i).name);
        // The item keeps its record's index rather than its row, because the list's rows can
        // differ from record order. lstTemplates_Click and cmdSave_Click look the record up by
        // this value.
        item->setData(Qt::UserRole, i);
        m_ui->lstTemplates->addItem(item);
        // Templates of the same name in different folders all match; the
        // last one stays selected.
        if (mTemplates.at(i).name == current)
            m_ui->lstTemplates->setCurrentItem(item);
    }
}

// "Templates" becomes "Templates/" and "Templates/" is returned as is, so names can be appended to
// the result directly.
QString frmTemplates::WithBackslash(const QString &folder)
{
    // The folder with its closing separator ("/" here).
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void frmTemplates::ScanTemplateFolder(const QString &folder, bool recurse)
{
    const BusyPointer busy;
    const QString d = WithBackslash(folder);
    const QFileInfo info(d);
    // Symbolic links are never followed, and a folder reached twice is
    // scanned once: a link or mount loop cannot run the scan forever.
    const QString real = info.canonicalFilePath();
    // An empty canonical path means the folder does not exist, so a missing Templates folder lists
    // nothing. Recursion stops once mDepth passes kMaxDepth.
    if (real.isEmpty() || mScanned.contains(real) || mDepth > kMaxDepth)
        return;
    mScanned.insert(real);

    const QDir dir(d);
    const QDir::Filters common = QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot;
    // Files first, then the subfolders, depth first.
    const QStringList files = dir.entryList(QDir::Files | common, QDir::Name);
    for (const QString &name : files)
        AddTemplate(d + name);
    if (!recurse)
        return;
    const QStringList folders = dir.entryList(QDir::Dirs | common, QDir::Name);
    // mDepth counts the levels below the root folder. It drops again after the loop, so each
    // sibling folder is scanned at the same depth.
    ++mDepth;
    for (const QString &name : folders)
        ScanTemplateFolder(d + name, true);
    --mDepth;
}

void frmTemplates::AddTemplate(const QString &path)
{
    // The extension test ignores case, so "Sour.ZST" and "sour.zst" both count. Any other file is
    // skipped without raising mTemplateCount.
    if (path.right(4).toUpper() != QLatin1String(".ZST"))
        return;
    ++mTemplateCount;
    TemplateRecord r;
    r.path = path;
    r.description = ReadTemplateDescription(path);
    r.name = TemplateNameOf(path);
    mTemplates.append(r);
}

QString frmTemplates::DescriptionOf(const QString &html)
{
    // For <META NAME="description" content="Tall drinks"> the marker is found, from points just
    // past its opening quote, and the text up to the closing quote is "Tall drinks".
    const qsizetype start = html.indexOf(kDescMarker, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype from = start + kDescMarker.size();
    const qsizetype end = html.indexOf(kDescEnd, from);
    if (end < 0)
        return QString();
    return html.mid(from, end - from);
}

QString frmTemplates::ReadTemplateDescription(const QString &path)
{
    // A template that cannot be read is listed with an empty description.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // At most kMaxTemplateBytes are read, so a description beyond that point is not found.
    const QByteArray bytes = f.read(kMaxTemplateBytes);
    if (f.error() != QFileDevice::NoError)
        return QString();
    return DescriptionOf(CodePage::decode(bytes));
}

QString frmTemplates::TemplateNameOf(const QString &path)
{
    // Drops the last four characters, the extension AddTemplate requires, then everything up to
    // the last '/': "/data/Templates/Sub/Plain.zst" gives "Plain".
    const QString stem = path.left(path.size() - 4);
    return stem.mid(stem.lastIndexOf(QLatin1Char('/')) + 1);
}

void frmTemplates::lstTemplates_Click()
{
    const QList<QListWidgetItem *> sel = m_ui->lstTemplates->selectedItems();
    if (sel.isEmpty())
        return;
    // The stored index is bounds-checked before it is used to reach mTemplates.
    const int i = sel.first()->data(Qt::UserRole).toInt();
    if (i < 0 || i >= mTemplates.size())
        return;
    m_ui->lblLocation->setText(mTemplates.at(i).path);
    m_ui->lblDesc->setText(mTemplates.at(i).description);
}

void frmTemplates::cmdSave_Click()
{
    try {
        const QList<QListWidgetItem *> sel = m_ui->lstTemplates->selectedItems();
        const int i = sel.isEmpty() ? -1 : sel.first()->data(Qt::UserRole).toInt();
        if (i < 0 || i >= mTemplates.size()) {
            zp::Dialogs::message(tr("Please select a template to use."), zp::Buttons::OK, QString(),
                                 zp::Icon::None, this);
            return;
        }
        const QString path = mTemplates.at(i).path;
        // The root keeps its trailing '/': for ".../Templates/Sub/Plain.zst" it is
        // ".../Templates/Sub/".
        const QString root = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        const QString section = QString::fromLatin1(CLocalConfig::kSection);
        // The settings are written before the current-drink object changes. If a save throws, the
        // object keeps its old template, the error is reported and the dialog stays open.
        CLocalConfig().Save(section, QStringLiteral("TemplatePath"), path);
        CLocalConfig().Save(section, QStringLiteral("TemplateRoot"), root);
        if (gFacade) {
            gFacade->currentHTMLTemplatePath(path);
            gFacade->currentHTMLTemplateRoot(root);
        }
        // Reached only when saving succeeded.
        Unload();
    } catch (const std::exception &e) {
        DialogCommands::ReportError(e, this);
    }
}

void frmTemplates::cmdCancel_Click() { Unload(); }

void frmTemplates::closeRequested() { cmdCancel_Click(); }
