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
// followed on purpose, as an editor would.
QString fileNamedBy(const QString &path);

// Why no file may take the place of what stands at the name, or an empty
// text when one may: a named pipe, a socket or a device is "not a regular
// file", and renaming a file over it would take it away from whoever uses
// it (a reader waiting at a pipe would get nothing and wait on). A link at
// the name is not followed: callers pass the file a link the user chose
// leads to (fileNamedBy). A regular file, a link, a folder (which no rename
// replaces, and which writers name as such) or nothing at all: empty.
QString notAFileReason(const QString &name);

} // namespace zp
