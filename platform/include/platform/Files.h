#pragma once
// File-system helpers standing in for the module path and directory search of
// the original platform. Paths may be written with '\' (as the game's data and
// code spell them); every function here turns them into native paths itself.

#include <string>
#include <vector>

namespace platform {

// Full path of the running program, e.g. "/opt/tessaril/bin/Tessaril".
std::string ExecutablePath();

// Folder holding the running program, without a trailing separator
// ("/opt/tessaril/bin"); the empty string if it cannot be found.
std::string ExecutableFolder();

// The path with every '\' turned into '/'. Names keep their case.
std::string NativePath(std::string path);

// Names (files and folders alike) of the folder's entries, without "." and "..",
// sorted by name in byte order so that every machine sees the same order.
// A trailing "*" component ("Resources\\Prefabs\\*") means "every entry of the
// folder". A folder that does not exist or cannot be read gives an empty list.
std::vector<std::string> ListDirectory(const std::string& folder);

// True if something (file or folder) exists at the path.
bool FileExists(const std::string& path);

// True if the path names a folder.
bool IsDirectory(const std::string& path);

// True if the path itself is a symbolic link (whatever it points to).
bool IsSymbolicLink(const std::string& path);

// What became of reading a whole file.
enum class FileRead {
    Read,       // the text holds every byte of the file
    Missing,    // nothing exists at the path
    Folder,     // the path names a folder
    Unreadable, // it exists but cannot be opened or read (permissions, I/O)
};

// Reads the whole file into `text` (left empty unless the result is Read).
FileRead ReadFileText(const std::string& path, std::string& text);

// Writes `text` as the file's whole content so that a reader at any moment
// sees either the old file or the new one, never a part: the text goes to a
// temporary file beside it, which then replaces the file in one rename. False
// (the old file untouched, the temporary removed) when any step fails.
bool ReplaceFileText(const std::string& path, const std::string& text);

// A few words for a failed read, e.g. "is a folder", for diagnostic lines.
const char* DescribeFileRead(FileRead result);

// Makes the running program's folder the working directory, as a desktop
// launcher does, so that paths relative to the program work from any shell
// folder. False (the directory unchanged) when the folder cannot be entered.
bool MakeProgramFolderCurrent();

} // namespace platform
