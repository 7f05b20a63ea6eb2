/*
 * Builds the add-ingredient dialog. It loads the types into cmbType, and each type change refills
 * cmbSubType with that type's sub types. Save runs CheckEntries, which refuses an empty name, a
 * missing type or sub type, unreadable ounces or price, or a name Ingredients already holds.
 * InsertIngredient then writes the row under the id from nextKey. m_canceled is cleared only after
 * a successful insert, and both Save and Cancel hide the dialog rather than destroy it, so the
 * caller can still read WasCanceled and IngName afterwards.
 */
#include "frmIngAdd.h"
#include "ui_frmIngAdd.h"

#include "Database.h"
#include "Dialogs.h"
#include "IngredientOps.h"
#include "Numbers.h"
#include "ZError.h"
#include "modZestora.h"

frmIngAdd::frmIngAdd(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmIngAdd>())
{
    // The dialog keeps the colours of its design: no colour scheme here.
    m_ui->setupUi(this);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmIngAdd::cmdSave_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmIngAdd::cmdCancel_Click);
    connect(m_ui->cmbType, &QComboBox::currentIndexChanged, this, &frmIngAdd::cmbType_Click);

    // Stays true until cmdSave_Click stores a row, so every other way out of the dialog reports a
    // cancel.
    m_canceled = true;
    IngredientOps::Guarded(this, QString(), [this] {
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT IngTypeID, IngType FROM IngTypes ORDER BY IngType"));
        // The blocker keeps cmbType_Click from running once for each added type; the sub types are
        // filled once, below.
        QSignalBlocker block(m_ui->cmbType);
        while (q.next())
            m_ui->cmbType->addItem(dbText(q.value(1)), q.value(0).toInt());
    });
    // Selecting the first type fills its sub types.
    m_ui->cmbType->setCurrentIndex(-1);
    if (m_ui->cmbType->count() > 0)
        m_ui->cmbType->setCurrentIndex(0);
    m_ui->txtName->setFocus();
    adjustSize();
}

frmIngAdd::~frmIngAdd() = default;

QString frmIngAdd::IngName() const { return m_ui->txtName->text(); }

void frmIngAdd::cmbType_Click()
{
    const int i = m_ui->cmbType->currentIndex();
    // The -1 set in the constructor arrives here too; there is no type to look up then.
    if (i < 0)
        return;
    const int typeId = m_ui->cmbType->itemData(i).toInt();
    IngredientOps::Guarded(this, QString(), [&] {
        QSqlQuery q = sqlQuery(
            QStringLiteral("SELECT IngSubTypeID, Name FROM IngSubTypes WHERE IngTypeID = ? ORDER BY Name"), {typeId});
        // The list is cleared only after the query has run, so a query that throws leaves the
        // previous sub types in place.
        m_ui->cmbSubType->clear();
        while (q.next())
            m_ui->cmbSubType->addItem(dbText(q.value(1)), q.value(0).toInt());
        if (m_ui->cmbSubType->count() > 0)
            m_ui->cmbSubType->setCurrentIndex(0);
    });
}

bool frmIngAdd::CheckEntries()
{
    auto refuse = [this](const QString &text, QWidget *field) {
        zp::Dialogs::message(text, zp::Buttons::OK, QString(), zp::Icon::None, this);
        field->setFocus();
        return false;
    };
    const QString name = m_ui->txtName->text();
    if (name.isEmpty())
        return refuse(QStringLiteral("Please enter the ingredient name."), m_ui->txtName);
    if (m_ui->cmbType->currentIndex() < 0)
        return refuse(QStringLiteral("Please select the ingredient type."), m_ui->cmbType);
    if (m_ui->cmbSubType->currentIndex() < 0)
        return refuse(QStringLiteral("Please select the ingredient sub type."), m_ui->cmbSubType);
    const QString oz = m_ui->txtOzPerUnit->text();
    // An empty ounces field is accepted, and InsertIngredient then leaves OzPerUnit unset.
    if (!oz.isEmpty() && !Numbers::parseWhole(oz, nullptr))
        return refuse(QStringLiteral("Please enter only numbers for the Ounces or Pieces per unit."),
                      m_ui->txtOzPerUnit);
    // A price that is not an amount would otherwise be stored as nothing.
    const QString price = m_ui->txtUnitPrice->text();
    if (!price.isEmpty() && !IngredientOps::ParseCurrency(price, nullptr))
        return refuse(modZestora::UnreadableNumberText(QStringLiteral("unit price"), price), m_ui->txtUnitPrice);
    // A name found through the cursor keyed on Ingredient is refused before anything is written,
    // and the name field gets the focus.
    KeyedCursor byName(QStringLiteral("Ingredients"), QStringLiteral("Ingredient"));
    if (byName.seek(name))
        return refuse(QStringLiteral("The ingredient name you have entered, \"") + name
                          + QStringLiteral("\" is already in the list.  Please enter a different name."),
                      m_ui->txtName);
    return true;
}

void frmIngAdd::InsertIngredient()
{
    // The id is taken before the new row is started and is written explicitly as the key.
    const qint64 id = nextKey(QStringLiteral("Ingredients"), QStringLiteral("ID"));
    KeyedCursor rs(QStringLiteral("Ingredients"), QStringLiteral("ID"));
    rs.addNew();
    rs.setValue(QStringLiteral("ID"), id);
    rs.setValue(QStringLiteral("Ingredient"), m_ui->txtName->text());
    rs.setValue(QStringLiteral("Type"), m_ui->cmbType->currentData().toInt());
    rs.setValue(QStringLiteral("SubType"), m_ui->cmbSubType->currentData().toInt());
    rs.setValue(QStringLiteral("Selected"), dbBool(m_ui->chkSelected->isChecked()));
    if (!m_ui->txtUnitType->text().isEmpty())
        rs.setValue(QStringLiteral("UnitType"), m_ui->txtUnitType->text());
    if (!m_ui->txtOzPerUnit->text().isEmpty())
        rs.setValue(QStringLiteral("OzPerUnit"), Numbers::leading(m_ui->txtOzPerUnit->text()));
    // The price is parsed again because CheckEntries kept no value; the throw stops the row before
    // update() if the text does not read as money.
    if (!m_ui->txtUnitPrice->text().isEmpty()) {
        Money price;
        if (!IngredientOps::ParseCurrency(m_ui->txtUnitPrice->text(), &price))
            throw ZError(0, QStringLiteral("\"%1\" is not an amount of money.").arg(m_ui->txtUnitPrice->text()));
        rs.setValue(QStringLiteral("unitprice"), price.toVariant());
    }
    rs.update();
}

void frmIngAdd::cmdSave_Click()
{
    // A throw from the insert skips the lines after it, so m_canceled stays true and the dialog
    // stays open with the failure text.
    IngredientOps::Guarded(this, QStringLiteral("The ingredient could not be added."), [this] {
        if (!CheckEntries())
            return;
        InsertIngredient();
        m_canceled = false;
        hide();
    });
}

// Only hides; m_canceled keeps its value, which is true unless a save has already succeeded.
void frmIngAdd::cmdCancel_Click() { hide(); }
