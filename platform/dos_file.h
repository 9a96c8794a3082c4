#pragma once
// DOS file names on a file system that tells letter case apart. DOS finds a
// file whatever the case of its name, so a module asked for as BUGTHEME.MOD
// is found as bugtheme.mod or BugTheme.Mod too.
#include <string>

// The path to open for the DOS file name `name` (a name without a folder is
// looked for in the current directory): `name` itself when a file of that
// exact name exists, else the folder's entry whose name equals it ignoring
// the case of ASCII letters (the first in byte order when several do), else
// `name` unchanged, which then fails to open.
std::string ResolveDosFileName(const std::string& name);

// The name of the latest ResolveDosFileName call when it found no file, with the folder
// it looked in as an absolute path; both empty when that name was found.
struct MissingDosFile {
  std::string name;
  std::string folder;
};
const MissingDosFile& LastMissingDosFile();
