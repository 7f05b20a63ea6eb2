#pragma once
#include <QString>

// The data folder takes the place of the program folder: the database, the
// page file, extracted pictures, the map file and downloads all live here.
namespace DataFolder {

// $ZESTORA_HOME when set, else the per-user application data folder.
QString path();
// A file or folder inside the data folder ("drinks.db", "Templates/Standard.zst").
QString file(const QString &relative);
// Whether the file is in the data folder or one of its subfolders.
bool contains(const QString &filePath);
// Where the shipped files are: $ZESTORA_SHIPPED when set, else
// <executable>/../share/zestora, else the folder the build wrote them to.
QString shippedPath();

// Creates the data folder when needed and copies the shipped database,
// templates, pictures, picture archives and help into it when they are
// missing there. An existing file is never overwritten. Returns false with
// a reason when the folder cannot be created or a copy fails.
bool prepare(QString *error);

inline constexpr const char *kDatabaseFile = "drinks.db";

} // namespace DataFolder
