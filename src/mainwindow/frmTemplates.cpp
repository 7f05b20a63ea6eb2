#include "frmTemplates.h"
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
#include <QStringDecoder>

using namespace modZestora;

namespace {
class TemplateItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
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

const QLatin1String kDescMarker("<meta name=\"description\" content=\"");
const QLatin1String kDescEnd("\">");

// Windows-1252 at 0x80..0x9F; the five unassigned bytes stay as the C1
// controls of the same number, as Windows itself reads them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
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
    if (gFacade && !gFacade->currentHTMLTemplatePath().isEmpty())
        current = TemplateNameOf(gFacade->currentHTMLTemplatePath());
    mTemplateCount = -1;
    ApplyColorScheme(this);
    ScanTemplateFolder(DataFolder::file(QStringLiteral("Templates")), true);
    for (int i = 0; i <= mTemplateCount; ++i) {
        auto *item = new TemplateItem(mTemplates.at(i).name);
        item->setData(Qt::UserRole, i);
        m_ui->lstTemplates->addItem(item);
        // Templates of the same name in different folders all match; the
        // last one stays selected.
        if (mTemplates.at(i).name == current)
            m_ui->lstTemplates->setCurrentItem(item);
    }
}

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
    ++mDepth;
    for (const QString &name : folders)
        ScanTemplateFolder(d + name, true);
    --mDepth;
}

void frmTemplates::AddTemplate(const QString &path)
{
    if (path.right(4).toUpper() != QLatin1String(".ZST"))
        return;
    ++mTemplateCount;
    TemplateRecord r;
    r.path = path;
    r.description = ReadTemplateDescription(path);
    r.name = TemplateNameOf(path);
    mTemplates.append(r);
}

QString frmTemplates::DecodeTemplateText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text.append(b >= 0x80 && b <= 0x9F ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

QString frmTemplates::DescriptionOf(const QString &html)
{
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
    const QByteArray bytes = f.read(kMaxTemplateBytes);
    if (f.error() != QFileDevice::NoError)
        return QString();
    return DescriptionOf(DecodeTemplateText(bytes));
}

QString frmTemplates::TemplateNameOf(const QString &path)
{
    const QString stem = path.left(path.size() - 4);
    return stem.mid(stem.lastIndexOf(QLatin1Char('/')) + 1);
}

void frmTemplates::lstTemplates_Click()
{
    const QList<QListWidgetItem *> sel = m_ui->lstTemplates->selectedItems();
    if (sel.isEmpty())
        return;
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
        const QString root = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        const QString section = QString::fromLatin1(CLocalConfig::kSection);
        CLocalConfig().Save(section, QStringLiteral("TemplatePath"), path);
        CLocalConfig().Save(section, QStringLiteral("TemplateRoot"), root);
        if (gFacade) {
            gFacade->currentHTMLTemplatePath(path);
            gFacade->currentHTMLTemplateRoot(root);
        }
        Unload();
    } catch (const std::exception &e) {
        DialogCommands::ReportError(e, this);
    }
}

void frmTemplates::cmdCancel_Click() { Unload(); }

void frmTemplates::closeRequested() { cmdCancel_Click(); }
