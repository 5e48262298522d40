#pragma once
// What every helper program shares: where the program folder is, ending what it started when it is
// told to end, and opening its result unless the main program asked it not to.

#include <string>

#include "settings/program_folder.h"

namespace velmo::helper {

// The program folder the main program handed over in VELMO_HOME.
ProgramFolder programFolder();

// A termination signal (the main program's cancel, Ctrl-C) ends the office session this helper runs,
// then the helper.
void endWorkOnTermination();

// VELMO_OPEN_RESULT=0: the main program opens nothing (a batch run from the command line).
bool shouldOpenResult();

// Opens a folder or an e-book the way the desktop does, when shouldOpenResult(); failures are ignored,
// as the helper has nobody to tell.
void openFolder(const std::string& folder);
void showBook(const std::string& book);

// A progress line: what the helper's window title would say. It goes to standard error.
void progressTitle(const std::string& title);

// Deletes every file of the folder (subfolders stay).
void deleteFilesIn(const std::string& folder);

}  // namespace velmo::helper
