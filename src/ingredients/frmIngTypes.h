#pragma once
// "Edit Ingredient Types": the ingredient types and their sub types as one
// tree. Names are edited in place; nothing reaches the database until Save,
// which writes the renames and additions, then the deletions, all in one
// transaction. Cancel and the close box write nothing. Every showing reloads
// the tree from the database.
#include "ZForm.h"

#include <QStringList>
#include <memory>

namespace Ui { class frmIngTypes; }
class QTreeWidgetItem;

class frmIngTypes : public ZForm {
    Q_OBJECT
public:
    explicit frmIngTypes(QWidget *parent = nullptr);
    ~frmIngTypes() override;

    // Node data: the key ("C" + IngTypeID or "S" + IngSubTypeID; new nodes
    // get a number no node of their letter carries) and the tag (the stored
    // id, "-1" for a node not saved yet).
    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int TagRole = Qt::UserRole + 2;

    // The keys of the stored nodes deleted since the tree was loaded.
    const QStringList &PendingDeletes() const { return m_PendingDeletes; }

    // Checks a finished label edit of node: a name that another node with
    // the same parent already has (compared exactly) is refused, and the
    // node keeps its old text.
    void tvIngTypes_AfterLabelEdit(QTreeWidgetItem *node, bool &cancel, const QString &newText);

    Ui::frmIngTypes *ui() const { return m_ui.get(); }

public slots:
    void cmdAddType_Click();
    void cmdAddSubType_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeRequested() override { cmdCancel_Click(); }

private:
    void Form_Activate();
    void LoadTree();
    void DeleteSelectedNode();
    void SaveTree();
    // Writes the tree as it shows, inside the save's change.
    void WriteTree();
    QTreeWidgetItem *SelectedNode() const;
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, QChar letter);
    QString UnusedKey(QChar letter) const;

    std::unique_ptr<Ui::frmIngTypes> m_ui;
    QObject *m_delegate = nullptr;
    QStringList m_PendingDeletes;
};
