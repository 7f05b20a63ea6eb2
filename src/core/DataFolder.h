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

// Whether a file the user names for the program to write (an export, a
// list file, a printed PDF) is one of the program's own files, which no
// such output may replace: the open recipe database and its journals, the
// settings file, and the files the program keeps in the data folder (the
// database, the picture and glass archives, the page file and its glass
// pictures, the map file, extracted pictures, the shipped files, and
// everything in its Templates, Help and Downloads folders). A name counts
// also in other letter case and when the file does not exist yet (a
// journal). A file that exists counts by its device and inode, so also when
// reached through a symbolic link, as another hard link, or through another
// mount of its folder (a bind mount); a name that does not exist yet counts
// by the device and inode of the folder it would be created in, together
// with the name. Any other name in the data folder ("mydrinks.zdx") is the
// user's.
bool isProgramFile(const QString &filePath);
// Why output the user named may not go to the file, or an empty text when
// it may: one of the program's own files ("It is one of Zestora's own
// files."), or a name that leads, through every link on the way (those the
// user chose, and /proc/self/fd/N, which is what /dev/stdout is when the
// output goes into a pipe), to a named or unnamed pipe, a socket or a
// device ("It is not a regular file."), which no file may take the place
// of, or into links that loop or go on further than the system follows
// (the system's reason). Every writer of a file the user names asks this
// before anything else, before any question about replacing the file.
QString outputRefusal(const QString &filePath);

inline constexpr const char *kDatabaseFile = "drinks.db";

} // namespace DataFolder
