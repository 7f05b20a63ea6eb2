#pragma once
// The program's one view of the current drink (modZestora::gFacade): it
// answers questions about the current drink, marks drinks, holds the display
// template and renders a drink as a page, as plain text, as an exchange
// record, as a point-of-sale record and as an XML element.
//
// Every rendering and every move (currentDrinkID(id), SetDrinkMark with an
// identifier) makes that drink the current one, and nothing moves it back.
// A rendering of an identifier that names no drink leaves no current drink;
// currentDrinkID(id) then takes the lowest identifier, and SetDrinkMark
// keeps the current drink as it was.
//
// Made once the database is open. Reads go to the database each time, so a
// drink changed by the editor is seen at once. A failing statement raises
// DbError (callers catch it at the edge of the event loop); the page goes
// on past failures once the drink's own fields are read, and the marking
// and the answers about a missing current drink never raise.
#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// One ingredient line of a drink, as the DrinkIngredients query gives it.
struct DrinkIngredientLine {
    qint32 IngID = 0;
    qint32 Seq = 0;
    QString Ingredient;
    QString amount;       // as entered, US measures
    QString MetricAmount; // the same in metric measures
    QVariant measure;     // ounces; Null when unknown
    Money unitprice;
    double ozperunit = 0;
    QString UnitType;
    bool Selected = false;
};

// What the exchange, point-of-sale and XML renderings are made of: the
// drink's row, the names its glass, build and garnish stand for (none for a
// Null identifier or one that names no row), its categories by name and its
// ingredient lines in entered order. Of each line the renderings use the
// ingredient's name, the two amounts and the measure.
// The columns of a drink's row that every rendering reads.
struct DrinkColumns {
    qint32 ID = 0;
    QVariant Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID;
};

struct DrinkRecord : DrinkColumns {
    std::optional<QString> GlassName, BuildName, GarnishName;
    QStringList Categories;
    QList<DrinkIngredientLine> Lines;
};

class CDrinkFacade {
public:
    // Positions on the drink with the lowest identifier (none when the
    // Drinks table is empty). The template starts empty.
    CDrinkFacade();

    // The renderings. Each returns "" (the page: the blank page) for a
    // negative identifier or one that names no drink.
    QString drinkAsPlainText(qint32 drinkID);
    QString drinkAsZDX(qint32 drinkID);
    QString drinkAsMaitreD(qint32 drinkID, qint32 recordNumber, bool includeRecipe);
    QString drinkAsXML(qint32 drinkID);
    QString drinkAsHTML(qint32 drinkID);

    // The same three renderings of a drink read beforehand; drinkAsZDX and
    // the others are these over the drink they read. An exchange record of a
    // drink without categories carries the fallback category's name.
    static QString zdxText(const DrinkRecord &drink, const QString &fallbackCategory);
    static QString maitreDText(const DrinkRecord &drink, qint32 recordNumber, bool includeRecipe);
    static QString xmlText(const DrinkRecord &drink);
    // The name of category 0, "Unknown / Other" when it has no row.
    static QString fallbackCategoryName();

    // The records of many drinks at once, for the export: the drinks, their
    // categories and their ingredient lines each read in one ordered pass.
    // One entry per identifier, in the same order; none for an identifier
    // that names no drink. Takes at most kRecordBatch identifiers (each is
    // a bound value). Raises DbError.
    static constexpr int kRecordBatch = 500;
    static QList<std::optional<DrinkRecord>> readDrinkRecords(const QList<qint32> &drinkIDs);
    // The three statements readDrinkRecords runs for a batch of n drinks
    // (each takes the n identifiers as its values), for the benchmarks.
    static QStringList drinkRecordQueries(int n);

    // Leaves the current drink where a rendering of the identifier leaves
    // it, for a caller that rendered records read with readDrinkRecords.
    void followRendering(qint32 drinkID) { seekForRendering(drinkID); }

    // The current drink's ingredient lines in entered order. Raises DbError
    // when there is no current drink.
    QList<DrinkIngredientLine> currentDrinkIngredients();

    // The current drink's identifier; raises DbError when there is none.
    qint32 currentDrinkID();
    // Makes the drink current; an identifier that names no drink makes the
    // drink with the lowest identifier current.
    void currentDrinkID(qint32 drinkID);
    bool hasCurrentDrink();

    QString currentDrinkName();  // trimmed; "" without a current drink
    bool currentDrinkMark();     // false without a current drink or on any error

    QString currentHTMLTemplatePath() const { return m_templatePath; }
    // Loads the template file; a missing, unreadable or oversized file
    // leaves no template (path and text empty), without a message.
    void currentHTMLTemplatePath(const QString &path);
    QString currentHTMLTemplateRoot() const { return m_templateRoot; }
    // The folder of the template's pictures; a "/" is added when missing.
    void currentHTMLTemplateRoot(const QString &root);
    QString currentHTMLTemplateText() const { return m_templateText; }

    // The same setters in Qt's spelling.
    void setCurrentDrinkID(qint32 drinkID) { currentDrinkID(drinkID); }
    void setCurrentHTMLTemplatePath(const QString &path) { currentHTMLTemplatePath(path); }
    void setCurrentHTMLTemplateRoot(const QString &root) { currentHTMLTemplateRoot(root); }

    // Sets the mark of the drink (identifier > 0: that drink, which becomes
    // current; else the current drink). Any failure changes nothing and
    // says nothing; an identifier that names no drink leaves the current
    // drink where it was.
    void SetDrinkMark(bool mark, qint32 drinkID);

    // Placeholders that no one calls; they answer 0.
    double GetDrinkCost(qint32 drinkID);
    double GetDrinkPrice(qint32 drinkID);

    // GlassType of the current drink; 24 when it is Null or there is no
    // current drink.
    qint32 currentDrinkGlassID();
    // The glass's name, "Unknown Glass Type" for a Null glass or one with no
    // Glassware row. Raises DbError when there is no current drink (as do
    // the three below).
    QString currentDrinkGlassName();
    QString currentDrinkBuildName();   // "" when none or no such row
    QString currentDrinkGarnishName(); // "" when none or no such row
    QString currentDrinkRecipe();

    // Attribute text for XML: every character above 127 or below 32 and each
    // of " & \ / > < as a numeric reference with at least four digits of its
    // Unicode code point ("&#0034;", "&#0233;", "&#128512;"). Characters that
    // XML 1.0 does not allow at all (control characters other than tab, line
    // feed and carriage return; unpaired surrogates; U+FFFE, U+FFFF) become
    // "&#65533;", so the file stays well-formed.
    static QString XMLEscape(const QString &text);

    // Six upper-case hex digits red, green, blue. A system colour is resolved
    // to its current value, which is written back into the variable (the
    // page passes the scheme globals, which then hold plain RGB values).
    static QString ColorToHTML(quint32 &colour);

    // Text made safe for HTML: & < > " as character references; a CR LF
    // line break becomes a single LF.
    static QString HtmlEscape(const QString &text);

    // The glass picture files of the page, written alternately.
    static constexpr const char *kGlassFileA = "glassa.bmp";
    static constexpr const char *kGlassFileB = "glassb.bmp";

private:
    struct DrinkRow : DrinkColumns {
        QVariant ImageFilePath, Marked;
    };

    // Reads the drink and makes it current; none: no current drink.
    std::optional<DrinkRow> seekDrink(qint32 drinkID);
    // The drink a rendering asks for: none for a negative identifier (the
    // current drink stays), else seekDrink.
    std::optional<DrinkRow> seekForRendering(qint32 drinkID)
    {
        return drinkID < 0 ? std::nullopt : seekDrink(drinkID);
    }
    // The current drink as stored now; none when there is no current drink
    // (or it has been deleted meanwhile).
    std::optional<DrinkRow> currentRow();
    DrinkRow requireCurrent(); // raises DbError "No current record."

    static QList<DrinkIngredientLine> ingredientsOf(qint32 drinkID);
    // The row of a rendering, without the names, categories and lines.
    static DrinkRecord recordOf(const DrinkRow &row);
    static QStringList categoriesOf(qint32 drinkID);

    // Lookups by identifier: the name, or nullopt when the value is Null or
    // names no row.
    static std::optional<QString> lookupName(const char *sql, const QVariant &id);
    static std::optional<QString> GlassNameOf(const QVariant &glassID);
    static std::optional<QString> BuildNameOf(const QVariant &buildID);
    static std::optional<QString> GarnishNameOf(const QVariant &garnishID);

    // The page.
    QString BlankPage();
    QString NoTemplatePage(const DrinkRow &row);
    QString FillTemplate(const DrinkRow &row);
    QString GetDrinkImagePath(const DrinkRow &row);
    QString writeGlassPicture(qint32 glass);

    // The point-of-sale recipe lines.
    static QStringList wrapRecipe(const QString &recipe, int width);

    std::optional<qint32> m_current;
    QString m_templatePath;
    QString m_templateRoot;
    QString m_templateText;
    bool m_glassToggle = true;
};
