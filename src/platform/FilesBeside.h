#pragma once
// Names for writing a file in one step: the new contents go to a hidden
// temporary file beside it, which then takes its name by one rename.
#include <QString>

namespace zp {

// The template (for QTemporaryFile) of a hidden temporary file beside the
// file: "<folder>/.<name>.XXXXXX", in the same folder so that the rename
// stays on one file system. A name near the file system's limit leaves no
// room for the dot and the suffix: the template then takes as much of the
// name as fits, cut between two characters.
QString hiddenTempTemplate(const QString &file);

// The file a name the user chose leads to: the name itself, or for a
// symbolic link the file at the end of every link on the way (a dangling
// chain: the file its last link would name). A link the user made is
// followed on purpose, as an editor would. A link of the system's own
// whose target is no name in any folder ("pipe:[n]" in /proc/<pid>/fd,
// what /dev/stdout is when the output goes into a pipe) is the last name
// that reaches the file: that link itself.
QString fileNamedBy(const QString &path);

// What a writer does with a symbolic link at the name it writes: follows
// it to the file it leads to (a name the user chose), or replaces the link
// itself and never touches what it leads to (the program's own files).
enum class LinkAtName { Followed, Replaced };

// Why no file may take the place of what the name leads to, or an empty
// text when one may: a named pipe, a socket or a device is "not a regular
// file", and renaming a file over it would take it away from whoever uses
// it (a reader waiting at a pipe would get nothing and wait on). A link is
// followed all the way, as the system follows it to open the name, so a
// pipe reached only through /proc/<pid>/fd counts as one; with
// LinkAtName::Replaced the link itself is what stands there. Links that
// loop, or go on further than the system follows, lead to no file at all:
// the system's reason ("Too many levels of symbolic links"). A regular
// file, a folder (which no rename replaces, and which writers name as
// such), a link to be replaced or nothing at all: empty.
QString notAFileReason(const QString &name, LinkAtName link = LinkAtName::Followed);

} // namespace zp
