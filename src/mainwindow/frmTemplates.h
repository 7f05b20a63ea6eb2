#pragma once
// The display template chooser: lists every template (*.zst, any letter
// case) under the data folder's Templates folder and its subfolders, shows
// the location and description of the selected one, and on Select makes it
// the template in use (settings TemplatePath and TemplateRoot, and the
// current-drink object). It unloads itself on Select and on Cancel.
#include "ZForm.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace Ui { class frmTemplates; }

class frmTemplates : public ZForm {
    Q_OBJECT
public:
    explicit frmTemplates(QWidget *parent = nullptr);
    ~frmTemplates() override;

    Ui::frmTemplates *ui() const { return m_ui.get(); }

    struct TemplateRecord {
        QString path;        // the full path of the file
        QString name;        // the file name without its extension
        QString description; // the content of the description meta element
    };
    const QList<TemplateRecord> &templates() const { return mTemplates; }

    // The rules the chooser reads templates by, open for the tests.
    // The description: the text after the first <meta name="description"
    // content=" (any letter case) up to the next "> ; "" when either is missing.
    static QString DescriptionOf(const QString &html);
    static QString ReadTemplateDescription(const QString &path);
    static QString TemplateNameOf(const QString &path);

public slots:
    void lstTemplates_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void closeRequested() override;

private:
    void Form_Load();
    void ScanTemplateFolder(const QString &folder, bool recurse);
    void AddTemplate(const QString &path);
    static QString WithBackslash(const QString &folder);

    std::unique_ptr<Ui::frmTemplates> m_ui;
    QList<TemplateRecord> mTemplates;
    int mTemplateCount = -1;
    // Folders already scanned (by their real path), so that a folder reached
    // twice, through a bind mount or similar, is not listed again or looped.
    QSet<QString> mScanned;
    int mDepth = 0;
};
