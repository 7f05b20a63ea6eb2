#pragma once
// A private world for one test executable: temporary data and settings
// folders, the en_US locale, message boxes that never block, and the recipe
// database built from the shipped files or from the bare schema.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

class TestEnv {
public:
    TestEnv();
    ~TestEnv();

    QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }
    QString configDir() const { return m_dir.path() + QStringLiteral("/config"); }
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }

    // A fresh copy of the shipped database (schema and seed), opened.
    void openShipped();
    // The schema alone, no rows at all, opened: fixtures add their own.
    void openEmpty();
    // The schema plus the given SQL script, opened.
    void openWith(const QString &sqlScript);
    // Removes the settings file, so every setting reads its default.
    void clearSettings();
    // Closes the database and leaves the data folder there but empty, as
    // before the program's first start. False when the folder cannot be made.
    bool emptyDataFolder();

    static QString shippedDatabase();
    static QString schemaFile();
    static QString seedFile();
    // Runs an SQL script on a database file with the SQLite library itself.
    static void runScript(const QString &dbFile, const QString &sql);
    static QString readFile(const QString &path);

private:
    void openFile(const QString &path);
    QTemporaryDir m_dir;
};

// Shorthands for checks on the open database.
int countRows(const QString &sql, const QVariantList &params = {});
QStringList column(const QString &sql, const QVariantList &params = {});
